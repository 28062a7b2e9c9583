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

void XmlAttributeMap::assign(std::span<const std::pair<std::string_view, std::string_view>> pairs)
{
    entries_.clear();
    const std::size_t count = pairs.size();
    if (count == 0)
        return;
    // Sort positions by name, stably, so that the last of equal names is known.
    constexpr std::size_t smallCount = 32;
    std::uint32_t smallOrder[smallCount];
    std::vector<std::uint32_t> largeOrder;
    std::uint32_t* order = smallOrder;
    if (count > smallCount) {
        largeOrder.resize(count);
        order = largeOrder.data();
    }
    for (std::size_t i = 0; i < count; ++i)
        order[i] = static_cast<std::uint32_t>(i);
    // Names compare by their first eight bytes as one big-endian number, and
    // byte-wise only when those are equal.
    std::uint64_t smallKeys[smallCount];
    std::vector<std::uint64_t> largeKeys;
    std::uint64_t* keys = smallKeys;
    if (count > smallCount) {
        largeKeys.resize(count);
        keys = largeKeys.data();
    }
    for (std::size_t i = 0; i < count; ++i) {
        std::string_view name = pairs[i].first;
        std::uint64_t key = 0;
        if (name.size() >= 8 && std::endian::native == std::endian::little) {
            std::memcpy(&key, name.data(), 8);
            key = __builtin_bswap64(key);
        } else {
            for (std::size_t b = 0; b < 8; ++b)
                key = (key << 8) | (b < name.size() ? static_cast<unsigned char>(name[b]) : 0u);
        }
        keys[i] = key;
    }
    auto less = [&](std::uint32_t a, std::uint32_t b) {
        if (keys[a] != keys[b])
            return keys[a] < keys[b];
        return pairs[a].first < pairs[b].first;
    };
    if (count <= smallCount) {
        for (std::size_t i = 1; i < count; ++i) {
            std::uint32_t moving = order[i];
            std::size_t j = i;
            for (; j > 0 && less(moving, order[j - 1]); --j)
                order[j] = order[j - 1];
            order[j] = moving;
        }
    } else {
        std::stable_sort(order, order + count, less);
    }
    entries_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& pair = pairs[order[i]];
        if (i + 1 < count && pairs[order[i + 1]].first == pair.first)
            continue;
        entries_.emplace_back(std::string(pair.first), std::string(pair.second));
    }
}

const std::string* XmlAttributeMap::find(std::string_view name) const
{
    // Elements carry a handful of attributes: comparing lengths first is
    // cheaper than a binary search of byte-wise comparisons.
    if (entries_.size() <= 16) {
        for (const Entry& entry : entries_)
            if (entry.first.size() == name.size() && (name.empty() || entry.first[0] == name[0]) &&
                std::memcmp(entry.first.data(), name.data(), name.size()) == 0)
                return &entry.second;
        return nullptr;
    }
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
    std::size_t fractionDigits = 0;
    std::uint64_t mantissa = 0;
    while (i < text.size() && isDigit(text[i])) {
        if (digits < 19)
            mantissa = mantissa * 10 + static_cast<unsigned>(text[i] - '0');
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            if (digits < 19)
                mantissa = mantissa * 10 + static_cast<unsigned>(text[i] - '0');
            ++i;
            ++digits;
            ++fractionDigits;
        }
    }
    bool plain = digits > 0;
    if (plain && i < text.size()) {
        char next = text[i];
        if (next == 'e' || next == 'E' || next == 'x' || next == 'X')
            plain = false;
    }
    if (plain && digits <= 15 && fractionDigits <= 22) {
        // Both the digits (below 2^53) and the power of ten are exact doubles,
        // so one correctly rounded division gives the correctly rounded value.
        static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        double value = static_cast<double>(mantissa) / powersOfTen[fractionDigits];
        return negative ? -value : value;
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
