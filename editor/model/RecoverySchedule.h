#pragma once

#include <cstdint>
#include <optional>

// When the recovery copy is written: a short while after the last change, so
// that a burst of edits makes one copy, but no later than maxWait after the
// first change not yet copied, so that continuous editing is copied too. Times
// are milliseconds of any clock that only goes forward.
class RecoverySchedule {
public:
    static constexpr std::int64_t quietDelayMs = 3000;
    static constexpr std::int64_t maxWaitMs = 30000;

    // An edit happened at now.
    void Changed(std::int64_t now);
    // The copy was written: nothing is due until the next change.
    void Written();
    // When the copy is due (possibly already past), or nothing when every
    // change is copied.
    std::optional<std::int64_t> DueAt() const;

private:
    std::optional<std::int64_t> firstUncopied_;
    std::int64_t lastChange_ = 0;
};
