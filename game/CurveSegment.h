#pragma once

#include "Contact.h"
#include "SnakeSegment.h"

// A circular arc of the body. Its length is always bendRadius times the angle
// turned so far; a curve with turnAngle 0 is a marker of length 0 that only
// records where a new part of the body starts.
class CurveSegment : public SnakeSegment {
public:
    // Where the curve began: the front end at construction.
    Vec3 startPosition;
    float bendRadius;
    // Signed angle of the whole turn, degrees: positive to the left, 0 for a marker.
    float turnAngle;
    // Signed angle turned so far, same sign as turnAngle.
    float turnedAngle;

    // Stores the fields; the bend radius equals the tube radius and the length follows
    // from turnedAngle.
    CurveSegment(const Vec3& front, float angleDeg, float tubeRadius, float texFactor, float turnAngleDeg,
                 float turnedAngleDeg);

    void draw() const override;
    bool isCurve() const override { return true; }
    // Sets the length and the turned angle length / bendRadius, signed like turnAngle (+ for 0).
    void setLength(float newLength) override;

    // The contact circle: tube radius around the point half-way along the arc's chord.
    Circle contactCircle() const;

protected:
    // Makes the mesh anew from the turned angle (none for 0).
    void remakeMesh() const override;
};
