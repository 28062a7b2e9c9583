#pragma once

#include "Contact.h"
#include "SnakeSegment.h"

// A straight piece from frontPosition backwards by length along the reverse of its heading.
class StraightSegment : public SnakeSegment {
public:
    // Stores the fields and builds the mesh.
    StraightSegment(float pieceLength, const Vec3& front, float angleDeg, float tubeRadius, float texFactor);

    void draw() const override;
    void build() override;
    bool isCurve() const override { return false; }
    // Moves only the far ring to the current length.
    void rebuild() override;
    void setLength(float newLength) override { length = newLength; }

    // The contact rectangle: the centre line widened by the tube radius, and the
    // cross line through its midpoint widened by half the length.
    CrossShape contactShape() const;
};
