/*
 * Turns mouse positions into an accumulated rotation. Begin stores where the drag starts; each
 * Drag scales the previous and the new position to -1..1, gets the rotation between them from
 * RotationBetween, and lets Add compose it onto current_. SetSize has to come before the first
 * Drag, which divides by the size.
 */
#include "Trackball.h"

#include <algorithm>
#include <cmath>

namespace {

bool finite(const Quaternion& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

} // namespace

void Trackball::SetSize(int width, int height)
{
    width_ = width;
    height_ = height;
}

void Trackball::Reset()
{
    // The last mouse position stays, so a drag in progress goes on from there without a jump.
    current_ = Quaternion{};
    additions_ = 0;
}

void Trackball::Begin(int x, int y)
{
    lastX_ = x;
    lastY_ = y;
}

float Trackball::ProjectToBall(float d)
{
    // Ball and sheet meet here without a step: at d = 0.566 both formulas give a height of about
    // 0.566.
    const float edge = radius * 0.70710677f;
    if (d < edge)
        return std::sqrt(radius * radius - d * d);
    return edge * edge / d;
}

Quaternion Trackball::RotationBetween(float p1x, float p1y, float p2x, float p2y)
{
    if (p1x == p2x && p1y == p2y)
        return Quaternion{};
    const float a1[3] = {p1x, p1y, ProjectToBall(std::sqrt(p1x * p1x + p1y * p1y))};
    const float a2[3] = {p2x, p2y, ProjectToBall(std::sqrt(p2x * p2x + p2y * p2y))};
    // The axis is a2 x a1.
    float axis[3] = {a2[1] * a1[2] - a2[2] * a1[1], a2[2] * a1[0] - a2[0] * a1[2], a2[0] * a1[1] - a2[1] * a1[0]};
    const float dx = a1[0] - a2[0], dy = a1[1] - a2[1], dz = a1[2] - a2[2];
    float t = std::sqrt(dx * dx + dy * dy + dz * dz) / (2.0f * radius);
    // Points on the sheet can lie further apart than the ball's diameter, and asin of more than 1
    // is NaN. From (1, 0) to (-1, 0) the chord is 2, t is 1.25 and becomes 1, a half turn.
    t = std::clamp(t, -1.0f, 1.0f);
    const float phi = 2.0f * std::asin(t);
    float length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    if (length != 0)
        for (float& a : axis)
            a /= length;
    const float s = std::sin(phi / 2.0f);
    return Quaternion{axis[0] * s, axis[1] * s, axis[2] * s, std::cos(phi / 2.0f)};
}

Quaternion Trackball::Compose(const Quaternion& q1, const Quaternion& q2)
{
    // xyz = q1.xyz * q2.w + q2.xyz * q1.w + q2.xyz x q1.xyz
    Quaternion q;
    q.x = q1.x * q2.w + q2.x * q1.w + (q2.y * q1.z - q2.z * q1.y);
    q.y = q1.y * q2.w + q2.y * q1.w + (q2.z * q1.x - q2.x * q1.z);
    q.z = q1.z * q2.w + q2.z * q1.w + (q2.x * q1.y - q2.y * q1.x);
    q.w = q1.w * q2.w - (q1.x * q2.x + q1.y * q2.y + q1.z * q2.z);
    return q;
}

bool Trackball::Add(const Quaternion& increment)
{
    if (!finite(increment))
        return false;
    Quaternion q = Compose(increment, current_);
    if (!finite(q))
        return false;
    // The 98th addition gets here with the count above 97.
    if (++additions_ > renormaliseEvery) {
        additions_ = 0;
        // Rounding lets the length drift from 1 over many additions; the
        // matrix below is a pure rotation only for a unit quaternion.
        float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        if (!(length > 0) || !std::isfinite(length))
            return false;
        q = Quaternion{q.x / length, q.y / length, q.z / length, q.w / length};
    }
    current_ = q;
    return true;
}

Matrix4Rows Trackball::Matrix(const Quaternion& q)
{
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    // For x = y = 0 and z = w = 0.707, a quarter turn, the first row is (0, 1, 0, 0) and the
    // second (-1, 0, 0, 0).
    return Matrix4Rows{1 - 2 * (y * y + z * z), 2 * (x * y + w * z),     2 * (x * z - w * y),     0,
                       2 * (x * y - w * z),     1 - 2 * (x * x + z * z), 2 * (y * z + w * x),     0,
                       2 * (x * z + w * y),     2 * (y * z - w * x),     1 - 2 * (x * x + y * y), 0,
                       0,                       0,                       0,                       1};
}

Matrix4Rows Trackball::Drag(int x, int y)
{
    moved_ = false;
    if (x != lastX_ || y != lastY_) {
        const float w = float(width_), h = float(height_);
        // In a window 400 wide, x = 300 becomes 0.5; y is flipped to point up.
        Quaternion increment = RotationBetween(2.0f * float(lastX_) / w - 1.0f, 1.0f - 2.0f * float(lastY_) / h,
                                               2.0f * float(x) / w - 1.0f, 1.0f - 2.0f * float(y) / h);
        moved_ = Add(increment);
    }
    // Moves on even when the increment was refused, so the next step starts here.
    lastX_ = x;
    lastY_ = y;
    return Matrix(current_);
}
