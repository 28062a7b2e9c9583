#pragma once

// Plane geometry of the contact tests, in the floor's (x, z) coordinates.
// Tests against a segment compare with <=, tests between circles with <.

class Item;
class Wall;

struct Point2 {
    float x = 0, z = 0;
};

// The direction a heading in degrees faces (heading 0 faces -Z), and the one to
// its left: d(a) = (-sin a, -cos a) and n(a) = (-cos a, sin a).
Point2 forwardOnFloor(float headingDeg);
Point2 leftOnFloor(float headingDeg);

struct Circle {
    Point2 centre;
    float radius = 0;
};

// Distance from p to the segment a-b; a segment of length 0 gives the distance to a.
float distanceToSegment(Point2 p, Point2 a, Point2 b);
// Distance between two points.
float distance(Point2 a, Point2 b);

// A rectangle given by two perpendicular centre lines, each with the half extent
// that the other line is widened by.
struct CrossShape {
    Point2 longA, longB;
    float longHalfWidth; // allowed distance from the long line
    Point2 crossA, crossB;
    float crossHalfWidth; // allowed distance from the cross line
};

// The circle reaches the rectangle: its distance to the long line is <= longHalfWidth + radius
// and to the cross line <= crossHalfWidth + radius.
bool circleHitsCross(const Circle& c, const CrossShape& shape);
// Centres closer than the sum of the radii (strictly).
bool circlesOverlap(const Circle& a, const Circle& b);

// The snake's head is three circles, the first around the whole head: the head
// meets a shape when its first circle does and one of the other two does.
bool headMeets(const Circle (&head)[3], const Circle& c);
bool headMeets(const Circle (&head)[3], const CrossShape& shape);

// The rectangle a wall covers on the floor.
CrossShape wallShape(const Wall& wall);
// The circle an item covers on the floor.
Circle itemCircle(const Item& item);
// The snake head's three contact circles for a head whose base point is at
// position facing headingDeg, from the head's length and the tube radius.
void headCirclesAt(Point2 position, float headingDeg, float headLength, float radius, Circle (&out)[3]);
