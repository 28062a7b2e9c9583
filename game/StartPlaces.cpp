/*
 * Spreads the starts of a game by turning the level's start in equal shares, then searching
 * outwards in square rings when a turned place is taken. Each start is tested against those
 * already chosen, so earlier snakes keep their places and later ones give way.
 */
#include "StartPlaces.h"

#include "Contact.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

// A quarter turn takes (3, 0) to (0, -3); a heading of 300 turned by 120 becomes 60.
StartPlaces::Place turned(StartPlaces::Place start, float degrees)
{
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    // Headings turn anticlockwise seen from above, like the floor's (x, z) turned by -a.
    return {start.x * c + start.z * s, -start.x * s + start.z * c, std::fmod(start.heading + degrees, 360.0f)};
}

// Exactly minimumSpacing apart is enough.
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
    // The level's own start goes in untested, so even a count of zero yields one place.
    std::vector<Place> places{levelStart};
    for (int i = 1; i < count; ++i) {
        const Place base = turned(levelStart, 360.0f * float(i) / float(count));
        Place chosen = base;
        const Point2 side = leftOnFloor(base.heading);
        const Point2 ahead = forwardOnFloor(base.heading);
        bool found = false;
        // Ring 0 is the turned place itself.
        for (int ring = 0; ring <= rings && !found; ++ring) {
            // Sideways first, then along the heading, then both: the nearest places of each ring in a fixed order.
            for (int a = -ring; a <= ring && !found; ++a) {
                for (int b = -ring; b <= ring && !found; ++b) {
                    // Inner cells were tried in earlier rings; ring 1 leaves 8 candidates, ring 2
                    // leaves 16.
                    if (std::max(std::abs(a), std::abs(b)) != ring)
                        continue;
                    const float across = minimumSpacing * float(a), along = minimumSpacing * float(b);
                    const Place candidate{base.x + side.x * across + ahead.x * along,
                                          base.z + side.z * across + ahead.z * along, base.heading};
                    if (!crowded(candidate, places) && !blocked(candidate)) {
                        chosen = candidate;
                        found = true;
                    }
                }
            }
        }
        places.push_back(chosen);
    }
    return places;
}
