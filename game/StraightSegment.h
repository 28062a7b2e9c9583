#pragma once

#include "Contact.h"
#include "SnakeSegment.h"

// A straight piece from frontPosition backwards by length along the reverse of its heading.
class StraightSegment : public SnakeSegment {
public:
    StraightSegment(float pieceLength, const Vec3& front, float angleDeg, float tubeRadius, float texFactor);

    void draw() const override;
    bool isCurve() const override { return false; }
    void setLength(float newLength) override { length = newLength; }

    // The contact rectangle: the centre line widened by the tube radius, and the
    // cross line through its midpoint widened by half the length.
    CrossShape contactShape() const;

protected:
    // Moves only the far ring of the tube built at construction to the current length.
    void remakeMesh() const override;
};
