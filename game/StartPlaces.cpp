#include "StartPlaces.h"

#include "Contact.h"

#include <cmath>
#include <numbers>

namespace {

StartPlaces::Place turned(StartPlaces::Place start, float degrees)
{
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    // Headings turn anticlockwise seen from above, like the floor's (x, z) turned by -a.
    return {start.x * c + start.z * s, -start.x * s + start.z * c, std::fmod(start.heading + degrees, 360.0f)};
}

bool crowded(const StartPlaces::Place& place, const std::vector<StartPlaces::Place>& earlier)
{
    for (const StartPlaces::Place& other : earlier)
        if (distance({place.x, place.z}, {other.x, other.z}) < StartPlaces::minimumSpacing)
            return true;
    return false;
}

} // namespace

std::vector<StartPlaces::Place> StartPlaces::arrange(Place levelStart, int count,
                                                     const std::function<bool(const Place&)>& blocked)
{
    std::vector<Place> places{levelStart};
    for (int i = 1; i < count; ++i) {
        const Place base = turned(levelStart, 360.0f * float(i) / float(count));
        Place chosen = base;
        const Point2 side = leftOnFloor(base.heading);
        for (int k = 0; k <= sidewaysTries; ++k) {
            const float shift = minimumSpacing * float((k + 1) / 2) * (k % 2 ? 1.0f : -1.0f);
            const Place candidate{base.x + side.x * shift, base.z + side.z * shift, base.heading};
            if (!crowded(candidate, places) && !blocked(candidate)) {
                chosen = candidate;
                break;
            }
        }
        places.push_back(chosen);
    }
    return places;
}
