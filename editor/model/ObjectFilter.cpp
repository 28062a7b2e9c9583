/*
 * Splits the filter text into blank-separated words once, in the constructor, and sorts each into
 * a numeric bound on x or z or a lower-case search word. Matches then tests the bounds first and
 * the words after them, and an object passes when none fails. With both lists empty nothing can
 * fail, so it matches.
 */
#include "ObjectFilter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace {

std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

bool contains(std::string_view haystack, const std::string& lowered)
{
    return lower(haystack).find(lowered) != std::string::npos;
}

} // namespace

ObjectFilter::ObjectFilter(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
        std::size_t end = at;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
            ++end;
        if (end == at)
            break;
        std::string word = lower(text.substr(at, end - at));
        at = end;
        if (word.size() >= 3 && (word[0] == 'x' || word[0] == 'z') && (word[1] == '<' || word[1] == '>')) {
            // "z>=0" gives onX false, below false, inclusive true, and the number starts at index
            // 3. "x<=" is too short to be inclusive, so "=" is parsed as the number and fails.
            Bound bound{word[0] == 'x', word[1] == '<', word.size() > 3 && word[2] == '=', 0};
            const char* first = word.data() + (bound.inclusive ? 3 : 2);
            const char* last = word.data() + word.size();
            auto [ptr, ec] = std::from_chars(first, last, bound.limit);
            // The whole rest must be one finite number: "x<3a" and "x<inf" fall through and are
            // searched for as plain text.
            if (ec == std::errc() && ptr == last && std::isfinite(bound.limit)) {
                bounds_.push_back(bound);
                continue;
            }
        }
        words_.push_back(std::move(word));
    }
}

bool ObjectFilter::Matches(std::string_view kind, std::string_view texture, float x, float z) const
{
    for (const Bound& bound : bounds_) {
        const double v = bound.onX ? x : z;
        const bool ok = bound.below ? (bound.inclusive ? v <= bound.limit : v < bound.limit)
                                    : (bound.inclusive ? v >= bound.limit : v > bound.limit);
        if (!ok)
            return false;
    }
    return std::all_of(words_.begin(), words_.end(),
                       [&](const std::string& word) { return contains(kind, word) || contains(texture, word); });
}
