#pragma once

#include <cmath>
#include <numbers>

// A point or direction in scene units; the floor is the X-Z plane, Y is up.
struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline constexpr float degToRad = std::numbers::pi_v<float> / 180.0f;
inline constexpr float radToDeg = 180.0f / std::numbers::pi_v<float>;

// The forward direction of a heading in degrees: heading 0 moves towards -Z.
inline Vec3 forwardOf(float headingDeg)
{
    float a = headingDeg * degToRad;
    return {-std::sin(a), 0, -std::cos(a)};
}

// The left-hand direction of a heading: forwardOf(heading + 90).
inline Vec3 leftOf(float headingDeg)
{
    float a = headingDeg * degToRad;
    return {-std::cos(a), 0, std::sin(a)};
}
