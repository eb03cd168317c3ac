/*
 * Reads bone transforms from KV3 arrays and does the arithmetic to pose them. Local transforms are
 * composed down the parent chain into model space, and from there turned into matrices or their
 * inverses. Rotations are quaternions stored as x, y, z, w, and the formulas rely on them having
 * unit length, which is why they are normalised on reading and again after each composition.
 */
#include "cs2-assets/anim/pose.h"

#include "base/matrix4.h"

#include <cmath>

namespace {

using assets::mesh::BoneTransform;
using Quaternion = std::array<float, 4>;

float number(const assets::kv3::Value& value)
{
    return static_cast<float>(value.as_f64().value_or(0));
}

Quaternion normalised(Quaternion q)
{
    const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    // A zero rotation has no direction to keep; it reads as no rotation.
    if (!(length > 0) || !std::isfinite(length))
        return {0, 0, 0, 1};
    return {q[0] / length, q[1] / length, q[2] / length, q[3] / length};
}

// The Hamilton product a x b.
Quaternion multiply(const Quaternion& a, const Quaternion& b)
{
    return {a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1],
            a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0],
            a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3],
            a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2]};
}

// Valid for unit quaternions only. A quarter turn about z, (0, 0, 0.7071, 0.7071), takes (1, 0, 0)
// to (0, 1, 0): t is (0, 1.4142, 0), which cancels x and brings y to 1.
std::array<float, 3> rotate(const Quaternion& q, const std::array<float, 3>& v)
{
    // v + 2 w (u x v) + 2 u x (u x v), u the vector part.
    const std::array<float, 3> u{q[0], q[1], q[2]};
    const std::array<float, 3> t{2 * (u[1] * v[2] - u[2] * v[1]), 2 * (u[2] * v[0] - u[0] * v[2]),
                                 2 * (u[0] * v[1] - u[1] * v[0])};
    return {v[0] + q[3] * t[0] + (u[1] * t[2] - u[2] * t[1]), v[1] + q[3] * t[1] + (u[2] * t[0] - u[0] * t[2]),
            v[2] + q[3] * t[2] + (u[0] * t[1] - u[1] * t[0])};
}


} // namespace

BoneTransform assets::anim::read_bone_transform(const kv3::Value& value)
{
    const auto elements = value.as_list();
    if (elements.size() < 8)
        return {};
    BoneTransform transform;
    transform.translation = {number(elements[0]), number(elements[1]), number(elements[2])};
    transform.scale = number(elements[3]);
    transform.rotation = normalised({number(elements[4]), number(elements[5]), number(elements[6]), number(elements[7])});
    return transform;
}

// Unreadable elements become default transforms instead of being dropped, so the result keeps the
// length and positions of the list.
std::vector<BoneTransform> assets::anim::read_bone_transforms(const kv3::Value& value)
{
    std::vector<BoneTransform> out;
    out.reserve(value.as_list().size());
    for (const auto& element : value.as_list())
        out.push_back(read_bone_transform(element));
    return out;
}

// One pass is enough because a parent is finished before its children. The output is cleared
// first, so the locals must not be a view into that same vector.
void assets::anim::to_model_space(std::span<const BoneTransform> locals, std::span<const std::int32_t> parents,
                                  std::vector<BoneTransform>& out)
{
    out.clear();
    out.reserve(locals.size());
    for (std::size_t i = 0; i < locals.size(); ++i) {
        const BoneTransform& local = locals[i];
        const std::int64_t parent = i < parents.size() ? parents[i] : -1;
        // A parent at or after this bone isn't in the output yet, so the bone is treated as a
        // root. This also covers a bone naming itself and keeps cycles from being followed.
        if (parent < 0 || static_cast<std::size_t>(parent) >= i) {
            out.push_back(local);
            continue;
        }
        const BoneTransform& p = out[static_cast<std::size_t>(parent)];
        BoneTransform model;
        model.rotation = normalised(multiply(p.rotation, local.rotation));
        // The parent's scale and rotation act on the child's offset before the parent's position
        // is added. Under an unrotated parent at (10, 0, 0) with scale 2, a child at (1, 0, 0)
        // lands at (12, 0, 0).
        const auto moved = rotate(p.rotation, {local.translation[0] * p.scale, local.translation[1] * p.scale,
                                               local.translation[2] * p.scale});
        model.translation = {p.translation[0] + moved[0], p.translation[1] + moved[1], p.translation[2] + moved[2]};
        model.scale = p.scale * local.scale;
        out.push_back(model);
    }
}

// The layout is column by column, so the translation sits in elements 12 to 14.
assets::anim::Matrix4 assets::anim::to_matrix(const BoneTransform& t)
{
    const auto [x, y, z, w] = t.rotation;
    const float s = t.scale;
    // Columns of the rotation matrix, each times the scale, then the translation.
    return {(1 - 2 * (y * y + z * z)) * s, 2 * (x * y + z * w) * s, 2 * (x * z - y * w) * s, 0,
            2 * (x * y - z * w) * s, (1 - 2 * (x * x + z * z)) * s, 2 * (y * z + x * w) * s, 0,
            2 * (x * z + y * w) * s, 2 * (y * z - x * w) * s, (1 - 2 * (x * x + y * y)) * s, 0,
            t.translation[0], t.translation[1], t.translation[2], 1};
}

// Each bone yields one matrix even when inversion fails, so matrices added to an empty list keep
// the bones' numbering.
void assets::anim::inverse_bind_matrices(std::span<const BoneTransform> model_space, std::vector<Matrix4>& out)
{
    for (const auto& transform : model_space) {
        // A bone scaled to nothing has no inverse; zeros keep it from moving any vertex.
        out.push_back(base::invert_matrix4(to_matrix(transform)).value_or(Matrix4{}));
    }
}
