/*
 * Contact tests on the floor plane, in x and z only. They all come down to distances between
 * points or from a point to a segment, and the head tests combine three circles.
 */
#include "Contact.h"

#include <cmath>

float distance(Point2 a, Point2 b)
{
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

float distanceToSegment(Point2 p, Point2 a, Point2 b)
{
    float vx = b.x - a.x, vz = b.z - a.z;
    float l = std::sqrt(vx * vx + vz * vz);
    if (l > 0) {
        vx /= l;
        vz /= l;
    }
    // The direction has length 1, so t is a distance along the segment. When a equals b, the
    // direction and t are 0 and a is the nearest point.
    float t = (p.x - a.x) * vx + (p.z - a.z) * vz;
    Point2 nearest;
    if (t <= 0)
        nearest = a;
    else if (t >= l)
        nearest = b;
    else
        nearest = {a.x + t * vx, a.z + t * vz};
    return distance(p, nearest);
}

bool circleHitsCross(const Circle& c, const CrossShape& shape)
{
    // The circle must reach both bands; being near one segment is not enough.
    return distanceToSegment(c.centre, shape.longA, shape.longB) <= shape.longHalfWidth + c.radius
        && distanceToSegment(c.centre, shape.crossA, shape.crossB) <= shape.crossHalfWidth + c.radius;
}

bool circlesOverlap(const Circle& a, const Circle& b)
{
    return distance(a.centre, b.centre) < a.radius + b.radius;
}

bool headMeets(const Circle (&head)[3], const Circle& c)
{
    // The first circle must meet the shape together with at least one of the other two.
    return circlesOverlap(head[0], c) && (circlesOverlap(head[1], c) || circlesOverlap(head[2], c));
}

bool headMeets(const Circle (&head)[3], const CrossShape& shape)
{
    return circleHitsCross(head[0], shape) && (circleHitsCross(head[1], shape) || circleHitsCross(head[2], shape));
}
