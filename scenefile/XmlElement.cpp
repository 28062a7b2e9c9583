#include "XmlElement.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

namespace {

bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The six digits at p + 2 .. p + 7 as a number, eight bytes handled at once;
// false when one of them is not a digit.
bool sixDecimals(const char* p, std::uint64_t& value)
{
    if constexpr (std::endian::native != std::endian::little)
        return false;
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    // The two bytes in front of the decimals read as "00".
    word = (word & ~std::uint64_t{0xffff}) | 0x3030;
    word -= 0x3030303030303030;
    if (((word + 0x7676767676767676) | word) & 0x8080808080808080)
        return false;
    // Pairs, then fours, then eight digits, first byte most significant.
    word = (word * 10) + (word >> 8);
    word = (((word & 0x000000ff000000ff) * (100 + (1000000ull << 32))) +
            (((word >> 16) & 0x000000ff000000ff) * (1 + (10000ull << 32)))) >> 32;
    value = word;
    return true;
}

// strtod in the "C" locale, whatever locale the program runs in: files use "."
// as their decimal separator everywhere.
double strtodC(const std::string& text)
{
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text.c_str(), nullptr, cLocale);
}

} // namespace

const std::string_view* XmlAttributes::find(std::string_view name) const
{
    for (const XmlAttribute* a = end(); a != begin();) {
        --a;
        if (a->name == name)
            return &a->value;
    }
    return nullptr;
}

std::string_view XmlAttributes::get(std::string_view name) const
{
    const std::string_view* value = find(name);
    return value ? *value : std::string_view();
}

std::vector<XmlAttribute> XmlAttributes::byName() const
{
    std::vector<XmlAttribute> sorted(begin(), end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const XmlAttribute& a, const XmlAttribute& b) { return a.name < b.name; });
    // Of equal names, stable sorting leaves the later one last.
    std::vector<XmlAttribute> unique;
    unique.reserve(sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        if (i + 1 == sorted.size() || sorted[i + 1].name != sorted[i].name)
            unique.push_back(sorted[i]);
    return unique;
}

bool XmlElement::operator==(const XmlElement& other) const
{
    return name == other.name && text == other.text && line == other.line && attributes == other.attributes &&
           std::equal(children.begin(), children.end(), other.children.begin(), other.children.end());
}

void xmlReadFields(const XmlElement& element, std::span<const XmlField> fields, std::span<const XmlField> moreFields)
{
    const std::size_t firstCount = fields.size();
    const std::size_t count = firstCount + moreFields.size();
    auto field = [&](std::size_t i) -> const XmlField& {
        return i < firstCount ? fields[i] : moreFields[i - firstCount];
    };
    for (std::size_t i = 0; i < count; ++i) {
        if (field(i).asFloat)
            *field(i).asFloat = 0;
        else
            *field(i).asInt = 0;
    }
    std::size_t expected = 0;
    for (const XmlAttribute& attribute : element.attributes) {
        std::size_t i = expected;
        for (std::size_t tried = 0; tried < count; ++tried) {
            const XmlField& candidate = field(i);
            if (++i == count)
                i = 0;
            if (candidate.name.size() != attribute.name.size() ||
                std::memcmp(candidate.name.data(), attribute.name.data(), candidate.name.size()) != 0)
                continue;
            if (candidate.asFloat)
                *candidate.asFloat = static_cast<float>(xmlToDouble(attribute.value));
            else
                *candidate.asInt = xmlToInt(attribute.value);
            expected = i;
            break;
        }
    }
}

double xmlToDouble(std::string_view text)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && isCSpace(*p))
        ++p;
    // Fast path for the plain decimals that files hold; anything else (exponents,
    // hex, inf, nan, no digits) goes to the C library itself.
    const char* const start = p;
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    const char* const numberStart = p;
    static constexpr double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::uint64_t decimals;
    if (end - numberStart >= 8 && end[-7] == '.' && sixDecimals(end - 8, decimals)) {
        // The writer's own form, digits and six decimals: the same exact digits
        // and division as below, with the decimals converted at once.
        std::uint64_t mantissa = 0;
        const char* q = numberStart;
        while (q != end - 7 && isDigit(*q))
            mantissa = mantissa * 10 + static_cast<unsigned>(*q++ - '0');
        if (q == end - 7 && q - numberStart <= 9) {
            double value = static_cast<double>(mantissa * 1000000 + decimals) / 1e6;
            return negative ? -value : value;
        }
    }
    // Wraps around past 19 digits, but is used only for 15 or fewer.
    std::uint64_t mantissa = 0;
    while (p != end && isDigit(*p))
        mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
    std::size_t digits = static_cast<std::size_t>(p - numberStart);
    std::size_t fractionDigits = 0;
    if (p != end && *p == '.') {
        const char* fractionStart = ++p;
        while (p != end && isDigit(*p))
            mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
        fractionDigits = static_cast<std::size_t>(p - fractionStart);
        digits += fractionDigits;
    }
    bool plain = digits > 0 && !(p != end && (*p == 'e' || *p == 'E' || *p == 'x' || *p == 'X'));
    if (plain && digits <= 15) {
        // Both the digits (below 2^53) and the power of ten are exact doubles,
        // so one correctly rounded division gives the correctly rounded value.
        double value = static_cast<double>(mantissa) / powersOfTen[fractionDigits];
        return negative ? -value : value;
    }
    if (plain) {
        double value = 0;
        auto result = std::from_chars(numberStart, p, value);
        if (result.ec == std::errc())
            return negative ? -value : value;
    }
    return strtodC(std::string(start, end));
}

int xmlToInt(std::string_view text)
{
    // atoi is (int)strtol: base 10, saturating at the long range, then narrowed.
    std::size_t i = 0;
    while (i < text.size() && isCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    unsigned long long magnitude = 0;
    bool overflow = false;
    const unsigned long long limit = negative ? static_cast<unsigned long long>(LONG_MAX) + 1
                                              : static_cast<unsigned long long>(LONG_MAX);
    for (; i < text.size() && isDigit(text[i]); ++i) {
        if (overflow)
            continue;
        unsigned digit = static_cast<unsigned>(text[i] - '0');
        if (magnitude > (limit - digit) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    long value;
    if (overflow)
        value = negative ? LONG_MIN : LONG_MAX;
    else if (negative)
        value = magnitude == limit ? LONG_MIN : -static_cast<long>(magnitude);
    else
        value = static_cast<long>(magnitude);
    return static_cast<int>(value);
}
