#pragma once
// Vector arithmetic on V3 for the simulation code (sums, differences, scaling, dot and cross products, lengths) and
// its angle unit.
#include "arena-format/values.h"

#include <cmath>

namespace arena {

// Angles are written in degrees; the trigonometry takes radians.
inline constexpr double radians_per_degree = 0.017453292519943295;

// -1, 0 or 1.
inline double sign(double x)
{
    return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
}

inline V3 operator+(const V3& a, const V3& b)
{
    return { a.x + b.x, a.y + b.y, a.z + b.z };
}
inline V3 operator-(const V3& a, const V3& b)
{
    return { a.x - b.x, a.y - b.y, a.z - b.z };
}
inline V3 operator-(const V3& a)
{
    return { -a.x, -a.y, -a.z };
}
inline V3 operator*(const V3& a, double k)
{
    return { a.x * k, a.y * k, a.z * k };
}
inline V3 operator*(double k, const V3& a)
{
    return a * k;
}
inline double dot(const V3& a, const V3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline V3 cross(const V3& a, const V3& b)
{
    return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
}
inline double length(const V3& a)
{
    return std::sqrt(dot(a, a));
}
// The horizontal part (z dropped) and its length.
inline V3 horizontal(const V3& a)
{
    return { a.x, a.y, 0 };
}
inline double horizontal_length(const V3& a)
{
    return std::sqrt(a.x * a.x + a.y * a.y);
}
// The horizontal unit vector along `a`, or zero.
inline V3 unit_horizontal(const V3& a)
{
    double l = horizontal_length(a);
    return l > 0 ? V3 { a.x / l, a.y / l, 0 } : V3 {};
}

} // namespace arena
