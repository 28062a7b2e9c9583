#pragma once

#include "Contact.h"
#include "SnakeShape.h"
#include "Vec3.h"

#include <GL/gl.h>

#include <deque>
#include <memory>

class CurveSegment;
class SnakeHead;
class SnakeSegment;
class SnakeTail;
class StraightSegment;

// The snake: a tube that moves on at velocity, turns by turningAngle along a
// tight arc on command, keeps its total length by trimming its back, and wraps
// around the floor's edges. The motion needs no GL; only draw does.
class Snake {
public:
    // Total length, head and tail included.
    float length;
    std::unique_ptr<SnakeHead> head;
    std::unique_ptr<SnakeTail> tail;
    // The body from front (next to the head) to back; owning.
    std::deque<std::unique_ptr<SnakeSegment>> segments;
    float velocity;
    // Head contact shape: bounding circle, rear part, tip.
    Circle headCircles[3];
    bool turningLeft = false;
    bool turningRight = false;
    static constexpr float tubeRadius = SnakeShape::radius;
    float radius = tubeRadius;
    float textureFactor = 0.3f;
    float heading;
    float turningAngle;
    // The most recent curve in segments, or null once one straight piece makes the whole body.
    CurveSegment* lastCurve = nullptr;
    // The head's base point: front end of the body, back end of the head.
    Vec3 position;
    Vec3 velocityVector;

    // What tells this snake from others on the floor: the colour its skin is
    // tinted with, and a row of that many dots above its head (0: none).
    Vec3 tint{1, 1, 1};
    int mark = 0;

    // The skin textures of all snakes, set once by the program that draws them.
    static GLuint skinTexture;
    static GLuint headTexture;

    // A straight snake of no body yet at position, growing out of it as it moves.
    Snake(const Vec3& startPosition, float headingDeg, float turningAngleDeg, float totalLength, float speed);
    ~Snake();

    // Moves by elapsedMs: the turn in progress, then straight on for the rest,
    // then trims the back and places the tail.
    void update(int elapsedMs);
    // Carries the head to the opposite edge when it has left the floor of the given size.
    void wrap(float width, float depth);
    // Start a turn; ignored while one is in progress.
    void turnLeft();
    void turnRight();
    // Back to a straight start state; turningAngle and the meshes of head and tail stay.
    void reset(const Vec3& startPosition, float headingDeg, float totalLength, float speed);
    // Draws head, body and tail with the skin textures, blended at alpha below
    // 1 (a ghost: it writes no depth, so it hides nothing behind it). Needs a
    // current GL context.
    void draw(float alpha = 1) const;

    float headLength() const;
    float tailLength() const;
    Vec3 tailPosition() const;
    float tailAngle() const;

    // The head reaches a body piece (bounding circle first, then rear or tip).
    bool headHitsStraight(const StraightSegment& piece) const;
    bool headHitsCurve(const CurveSegment& piece) const;
    // The head reaches a piece more than half a turn's length behind it.
    bool hitsItself() const;
    // The first body piece more than half a turn's length behind the head (the
    // number of pieces when there is none): the nearest the head can reach.
    std::size_t firstReachablePiece() const;
    // A head of these contact circles reaches a body piece from firstPiece on;
    // the pieces within goneFromBack of the body's back end do not count (they
    // will have been trimmed by the time a head gets there).
    bool bodyMeets(const Circle (&circles)[3], std::size_t firstPiece, float goneFromBack = 0) const;
    // The two heads touch: their bounding circles and a rear or tip circle of each overlap.
    bool headMeetsHead(const Snake& other) const;

private:
    void startTurn(bool left);
    void pushMarker(const Vec3& at, float turnAngleDeg);
    void computeHeadCircles();
    void placeTail();
};
