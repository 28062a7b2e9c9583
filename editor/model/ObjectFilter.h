#pragma once

#include <string>
#include <string_view>
#include <vector>

// The Objects panel's filter: words separated by blanks, every one of which an
// object must match. A word "x<3", "x>-2", "z<=5" or "z>=0" compares the
// object's position; any other word is looked for, ignoring case, in the
// object's kind name and its texture's path. The empty filter matches all.
class ObjectFilter {
public:
    explicit ObjectFilter(std::string_view text);

    bool Matches(std::string_view kind, std::string_view texture, float x, float z) const;
    bool empty() const { return words_.empty() && bounds_.empty(); }

private:
    struct Bound {
        bool onX;
        bool below; // the value must lie below (or at, when inclusive) limit
        bool inclusive;
        double limit;
    };
    std::vector<std::string> words_; // lower case
    std::vector<Bound> bounds_;
};
