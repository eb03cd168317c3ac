#pragma once
// A model's physics data turned into collision triangles in world space, grouped by collision attribute with the
// names that tell what each group collides with. Only convex hulls and triangle meshes are read. Never fails:
// malformed data gives fewer or no groups.
#include "cs2-assets/anim/pose.h"
#include "cs2-assets/kv3/value.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace assets::physics {

struct CollisionGroup {
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::uint32_t> triangles; // three a triangle, each below the vertex count
    std::vector<std::string> tags;        // lower-cased
    std::string group_name;               // lower-cased

    // Whether the group stops the player (not a grenade clip, sky, trigger, non-player or NPC-only clip).
    bool blocks_player() const;
};

std::vector<CollisionGroup> read_collision(const kv3::Value& physics, const anim::Matrix4& transform);

// The vertices of a blob (12 bytes a vertex) or an array of number arrays.
std::vector<std::array<float, 3>> read_vertices(const kv3::Value& value);

} // namespace assets::physics
