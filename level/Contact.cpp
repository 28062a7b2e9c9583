/*
 * Reduces walls, items and the snake's head to circles and centre lines on the floor, and decides
 * contact from distances between them. wallShape, itemCircle and headCirclesAt build the shapes
 * from positions and headings; the two headMeets overloads then test the three head circles
 * against a circle or a rectangle. No state is kept, and height plays no part.
 */
#include "Contact.h"

#include "Item.h"
#include "Wall.h"

#include <cmath>
#include <numbers>

namespace {
constexpr float degToRad = std::numbers::pi_v<float> / 180.0f;
}

// Heading 90 gives (-1, 0), facing -X; leftOnFloor then gives (0, 1), which is +Z.
Point2 forwardOnFloor(float headingDeg)
{
    float a = headingDeg * degToRad;
    return {-std::sin(a), -std::cos(a)};
}

Point2 leftOnFloor(float headingDeg)
{
    float a = headingDeg * degToRad;
    return {-std::cos(a), std::sin(a)};
}

float distance(Point2 a, Point2 b)
{
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

float distanceToSegment(Point2 p, Point2 a, Point2 b)
{
    float vx = b.x - a.x, vz = b.z - a.z;
    float l = std::sqrt(vx * vx + vz * vz);
    // With a zero-length segment the direction stays (0, 0), which makes t 0 and picks a without
    // dividing by zero.
    if (l > 0) {
        vx /= l;
        vz /= l;
    }
    // The direction has unit length, so t is the distance along the segment from a to the foot of
    // the perpendicular, and can be compared with l directly.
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

// Both tests are needed, since each line alone accepts points beyond the rectangle's edge in one
// direction. With half width 1 and radius 0.5, a centre 1.4 to the side of the long line's middle
// touches; at 1.6 it does not.
bool circleHitsCross(const Circle& c, const CrossShape& shape)
{
    return distanceToSegment(c.centre, shape.longA, shape.longB) <= shape.longHalfWidth + c.radius
        && distanceToSegment(c.centre, shape.crossA, shape.crossB) <= shape.crossHalfWidth + c.radius;
}

bool circlesOverlap(const Circle& a, const Circle& b)
{
    return distance(a.centre, b.centre) < a.radius + b.radius;
}

bool headMeets(const Circle (&head)[3], const Circle& c)
{
    return circlesOverlap(head[0], c) && (circlesOverlap(head[1], c) || circlesOverlap(head[2], c));
}

bool headMeets(const Circle (&head)[3], const CrossShape& shape)
{
    return circleHitsCross(head[0], shape) && (circleHitsCross(head[1], shape) || circleHitsCross(head[2], shape));
}

// Depth runs along the heading and Width across it. A wall at the origin with heading 0, Depth 4
// and Width 2 has its long line from (0, -2) to (0, 2) with half width 1, and its cross line from
// (-1, 0) to (1, 0) with half width 2.
CrossShape wallShape(const Wall& wall)
{
    Point2 d = forwardOnFloor(wall.OrientationAngle);
    Point2 n = leftOnFloor(wall.OrientationAngle);
    float hd = wall.Depth / 2, hw = wall.Width / 2;
    return CrossShape{{wall.x + d.x * hd, wall.z + d.z * hd}, {wall.x - d.x * hd, wall.z - d.z * hd}, hw,
                      {wall.x + n.x * hw, wall.z + n.z * hw}, {wall.x - n.x * hw, wall.z - n.z * hw}, hd};
}

Circle itemCircle(const Item& item)
{
    return Circle{{item.x, item.z}, item.size};
}

void headCirclesAt(Point2 position, float headingDeg, float headLength, float radius, Circle (&out)[3])
{
    // In the order the game has always computed them, so that no result moves by a rounding.
    Point2 d = forwardOnFloor(headingDeg);
    const float h = headLength;
    out[0] = {{position.x + d.x * h * 0.5f, position.z + d.z * h * 0.5f}, h * 0.5f};
    out[1] = {{position.x + d.x * h * 0.4f, position.z + d.z * h * 0.4f}, radius};
    out[2] = {{position.x + d.x * (h - 0.6f * radius), position.z + d.z * (h - 0.6f * radius)}, 0.6f * radius};
}
