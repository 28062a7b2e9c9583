#pragma once

#include "Mesh.h"
#include "Vec3.h"

// A piece of the snake's body between the head and the tail: a straight piece
// or a circular arc. Its front end lies on the body's centre line at floor
// level; the piece extends backwards from there.
class SnakeSegment {
public:
    // Heading at the front end, degrees.
    float angle;
    float radius;
    float textureFactor;
    Vec3 frontPosition;
    int sides = 10;
    // Length along the centre line.
    float length;

    SnakeSegment(const Vec3& front, float angleDeg, float tubeRadius, float texFactor, float pieceLength);
    virtual ~SnakeSegment() = default;

    // Draws the piece at its place, one radius above the floor. Needs a current GL context.
    virtual void draw() const = 0;
    virtual bool isCurve() const = 0;
    // Sets the length (a curve also derives its turned angle from it).
    virtual void setLength(float newLength) = 0;

    // Says that the length or the front end changed. The mesh follows when it is
    // next asked for: a late frame runs hundreds of steps and draws only the last.
    void shapeChanged() { meshStale = true; }
    // The tube of the piece as it is now, remade first if the shape changed.
    const Mesh& mesh() const;

protected:
    // Makes shapeMesh anew, or brings it up to date, from the fields.
    virtual void remakeMesh() const = 0;

    // What mesh() gives; only remakeMesh changes it.
    mutable Mesh shapeMesh;
    // Pushes attributes and matrix and moves to the front end, turned by angle.
    void beginPlacement() const;
    // Pops what beginPlacement pushed.
    void endPlacement() const;

private:
    mutable bool meshStale = true;
};
