#pragma once

#include <array>

// A rotation as a quaternion: axis times sin(angle / 2) in x, y, z and cos(angle / 2) in w.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
};

// A 4x4 matrix stored row by row.
using Matrix4Rows = std::array<float, 16>;

// The preview's virtual trackball: the mouse moves on a sphere of radius 0.8
// that turns into a hyperbolic sheet away from the centre; each drag step adds
// its rotation to the accumulated one. Window positions are in widget pixels,
// y down. An increment that is not finite (a window of size 0) is refused, so
// the rotation can never become NaN.
class Trackball {
public:
    static constexpr float radius = 0.8f;
    // The accumulated rotation is renormalised after this many additions.
    static constexpr int renormaliseEvery = 97;

    // The window size used to normalise positions.
    void SetSize(int width, int height);
    // The accumulated rotation back to none.
    void Reset();
    // Starts a drag at (x, y).
    void Begin(int x, int y);
    // Continues the drag to (x, y): adds the rotation from the previous position
    // (none when the mouse did not move) and returns the accumulated rotation's matrix.
    Matrix4Rows Drag(int x, int y);

    const Quaternion& current() const { return current_; }
    // Whether the last drag step added a rotation.
    bool moved() const { return moved_; }
    // Additions since the last renormalisation.
    int additions() const { return additions_; }

    // The rotation taking the normalised point p1 to p2 (both in -1..1, y up) on the ball.
    static Quaternion RotationBetween(float p1x, float p1y, float p2x, float p2y);
    // The rotation matrix of q (row by row); applied to column vectors it turns
    // the level the way the drag went.
    static Matrix4Rows Matrix(const Quaternion& q);
    // The increment q1 added to the accumulated rotation q2 (no renormalisation).
    static Quaternion Compose(const Quaternion& q1, const Quaternion& q2);

    // Adds increment to the accumulated rotation, renormalising every
    // renormaliseEvery + 1 additions. Returns false, changing nothing, when
    // increment or the result is not finite.
    bool Add(const Quaternion& increment);

private:
    // Height of the ball or sheet over the normalised point at distance d from the centre.
    static float ProjectToBall(float d);

    int width_ = 0;
    int height_ = 0;
    Quaternion current_;
    bool moved_ = false;
    int lastX_ = 0;
    int lastY_ = 0;
    int additions_ = 0;
};
