/*
 * Derives the due time from the first uncopied change and the latest one.
 */
#include "RecoverySchedule.h"

#include <algorithm>

void RecoverySchedule::Changed(std::int64_t now)
{
    if (!firstUncopied_)
        firstUncopied_ = now;
    lastChange_ = now;
}

void RecoverySchedule::Written()
{
    firstUncopied_.reset();
}

std::optional<std::int64_t> RecoverySchedule::DueAt() const
{
    if (!firstUncopied_)
        return std::nullopt;
    // Changes at 0 and 29000 give min(32000, 30000) = 30000.
    return std::min(lastChange_ + quietDelayMs, *firstUncopied_ + maxWaitMs);
}
