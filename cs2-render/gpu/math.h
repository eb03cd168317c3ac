#pragma once
// The small vector and matrix math of the renderer: 32-bit floats, 4 x 4 matrices column-major and applied to
// column vectors, as the shaders read them.
#include <array>
#include <cmath>

namespace render {

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3, Vec3) = default;
};

inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float length(Vec3 a) { return std::sqrt(dot(a, a)); }
// a / |a|; the zero vector stays zero.
inline Vec3 normalize(Vec3 a)
{
    const float l = length(a);
    return l > 0 ? a * (1.0f / l) : a;
}

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    friend bool operator==(Vec4, Vec4) = default;
};

// Column-major: m[column * 4 + row].
struct Mat4 {
    std::array<float, 16> m{};

    static Mat4 identity()
    {
        Mat4 out;
        out.m[0] = out.m[5] = out.m[10] = out.m[15] = 1;
        return out;
    }
    float at(int row, int column) const { return m[column * 4 + row]; }
    float& at(int row, int column) { return m[column * 4 + row]; }

    friend Mat4 operator*(const Mat4& a, const Mat4& b)
    {
        Mat4 out;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                float sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += a.at(r, k) * b.at(k, c);
                out.at(r, c) = sum;
            }
        return out;
    }
    friend Vec4 operator*(const Mat4& a, Vec4 v)
    {
        const float in[4] = {v.x, v.y, v.z, v.w};
        float out[4];
        for (int r = 0; r < 4; ++r)
            out[r] = a.at(r, 0) * in[0] + a.at(r, 1) * in[1] + a.at(r, 2) * in[2] + a.at(r, 3) * in[3];
        return {out[0], out[1], out[2], out[3]};
    }
};

// The full inverse (cofactors over the determinant); a singular matrix gives all zeros.
Mat4 inverse(const Mat4& a);

} // namespace render
