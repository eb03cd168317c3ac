#pragma once
// Which posed instances of a model a frame draws, and in what order: on a software rasterizer a crowd costs what its
// triangles and covered pixels cost, so instances wholly outside the view are left out and the rest are drawn
// nearest first, letting the depth test reject the hidden fragments of those behind before they are shaded.
#include "cs2-render/gpu/load/records.h"
#include "cs2-render/gpu/math.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace render::gpu {

// An axis-aligned box; a default one is empty and grows with what is added.
struct Bounds {
    Vec3 min{1e30f, 1e30f, 1e30f};
    Vec3 max{-1e30f, -1e30f, -1e30f};

    bool empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    void add(Vec3 p);
    void add(const Bounds& other);
};

// The bind-pose box of the vertices one bone moves.
struct BoneBounds {
    std::uint32_t bone = 0;
    Bounds box;
};

// The boxes of the bones that move some vertex of the model, each around the vertices it moves. None when skinning
// can put a vertex where no bone box reaches (a vertex without weights, a weighted bone beyond `bone_count`): the
// instances of such a model are always drawn.
std::optional<std::vector<BoneBounds>> bone_bounds(std::span<const load::MapVertex> vertices,
                                                  std::span<const load::SkinVertex> skin, std::uint32_t bone_count);

// A box holding every vertex of one posed instance, `bones` being its run of skinning matrices. A skinned vertex is
// a weighted mean of its bones' matrices applied to it, so it lies within the union of its bones' moved boxes. None
// when a matrix is not affine (the mean would then not stay inside) or a bone lies beyond the run.
std::optional<Bounds> posed_bounds(std::span<const BoneBounds> bones_bounds, std::span<const Mat4> bones);

// False only when the whole box lies beyond one plane of the view's clip volume (sides and near plane): a box
// partly in view, or one crossing the near plane, counts as seen.
bool may_be_seen(const Bounds& box, const Mat4& view_proj);

// One instance as the ordering sees it: its box, or none when it cannot be bounded (always drawn).
using InstanceBox = std::optional<Bounds>;

// The indices of the instances to draw, the seen ones, nearest box centre to `eye` first; equally near ones keep
// their posing order, and unbounded ones come last.
std::vector<std::uint32_t> draw_order(std::span<const InstanceBox> instances, const Mat4& view_proj, Vec3 eye);

} // namespace render::gpu
