#include "XmlElement.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <locale.h>

namespace {

const std::string emptyText;

bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// strtod in the "C" locale, whatever locale the program runs in: files use "."
// as their decimal separator everywhere.
double strtodC(const std::string& text)
{
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text.c_str(), nullptr, cLocale);
}

} // namespace

void XmlAttributeMap::set(std::string name, std::string value)
{
    auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                               [](const Entry& e, const std::string& n) { return e.first < n; });
    if (it != entries_.end() && it->first == name)
        it->second = std::move(value);
    else
        entries_.emplace(it, std::move(name), std::move(value));
}

const std::string* XmlAttributeMap::find(std::string_view name) const
{
    auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                               [](const Entry& e, std::string_view n) { return std::string_view(e.first) < n; });
    if (it != entries_.end() && it->first == name)
        return &it->second;
    return nullptr;
}

const std::string& XmlAttributeMap::get(std::string_view name) const
{
    const std::string* value = find(name);
    return value ? *value : emptyText;
}

double xmlToDouble(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isCSpace(text[i]))
        ++i;
    // Fast path for the plain decimals that files hold; anything else (exponents,
    // hex, inf, nan, no digits) goes to the C library itself.
    std::size_t start = i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::size_t numberStart = i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    bool plain = digits > 0;
    if (plain && i < text.size()) {
        char next = text[i];
        if (next == 'e' || next == 'E' || next == 'x' || next == 'X')
            plain = false;
    }
    if (plain) {
        double value = 0;
        auto result = std::from_chars(text.data() + numberStart, text.data() + i, value);
        if (result.ec == std::errc())
            return negative ? -value : value;
    }
    return strtodC(std::string(text.substr(start)));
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

float XmlElement::floatAttribute(std::string_view name) const
{
    return static_cast<float>(xmlToDouble(attributes.get(name)));
}

int XmlElement::intAttribute(std::string_view name) const
{
    return xmlToInt(attributes.get(name));
}
