/*
 * Cuts a frame's time into bounded steps: 50 ms becomes 20, 20 and 10.
 */
#include "FrameSteps.h"

#include <algorithm>

std::vector<int> FrameSteps::split(int elapsedMs)
{
    if (elapsedMs <= stepMs)
        return {std::max(elapsedMs, 0)};
    const int whole = std::min(elapsedMs / stepMs, maxSteps);
    std::vector<int> steps(whole, stepMs);
    const int rest = elapsedMs % stepMs;
    // A frame at the cap loses its rest.
    if (whole < maxSteps && rest > 0)
        steps.push_back(rest);
    return steps;
}
