#pragma once
// A map's compiled world read whole: every surface as a world-space mesh with its material and tint, the
// materials, collision, environment and interactive entities from the entity lumps, the baked lightmaps and the sun,
// with a warning for everything that could not be read. Models and materials are read on the data-parallel pool;
// the result is the same whatever the number of threads, except which draw items a world past its room leaves out
// (those that met it first); past the geometry limits the items kept are the ones that fit in draw-item order.
#include "cs2-assets/asset_error.h"
#include "cs2-assets/map/entities.h"
#include "cs2-assets/material/material.h"
#include "cs2-assets/mesh/draw_call.h"
#include "cs2-assets/physics/collision.h"

#include "base/result.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace assets {

// Where a long read reports its stages; called from the caller's thread and from pool threads at once.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void report(std::string_view stage, float fraction) = 0;
};

// A sink that drops every report (the 3D skybox's load).
class IgnoreProgress final : public ProgressSink {
public:
    void report(std::string_view, float) override {}
};

} // namespace assets

namespace assets::map {

using Vec2 = std::array<float, 2>;

struct WorldMesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv0;
    std::vector<std::array<std::uint8_t, 4>> colours;
    std::vector<Vec2> lightmap_uvs;
    std::vector<std::uint32_t> indices;
    Vec4 tint{1, 1, 1, 1};
    std::uint32_t material = 0;
    std::uint32_t model = 0;
};

struct Lightmaps {
    std::string irradiance;
    std::optional<std::string> direct_light_shadows;
    std::optional<std::string> directional_irradiance;
};

struct World {
    std::string name;
    std::vector<WorldMesh> meshes;
    std::vector<material::Material> materials;
    std::vector<std::string> models;
    std::vector<physics::CollisionGroup> collision;
    MapEnvironment environment;
    std::vector<InteractiveEntity> entities;
    std::vector<std::string> warnings;
    std::optional<Lightmaps> lightmaps;
    std::optional<Vec3> sun_direction;
    std::optional<Vec3> sun_colour;
};

struct MeshPart {
    Matrix4 transform = identity_matrix;
    std::string material;
    mesh::DrawCall draw;
    Vec4 tint{1, 1, 1, 1};
};

struct WorldOptions {
    // Threads of the data-parallel steps; 0 takes every core.
    std::size_t threads = 0;
    WorldLimits limits;
    // A stop asked for here ends the read at its next step or take with "the read was stopped".
    std::stop_token stop = {};
};

// The world of `map` (the folder name under "maps/"). Fails only when the world or one of its nodes exists but
// cannot be read, when the world is missing ("<path> not found: is <map> installed?"), or when its files add up
// past one of the limits of a world read (entities.h), with that limit's text. Draw items whose meshes would pass
// the geometry limits, or whose reads would pass the room, are left out instead, the world keeping what fit, with
// one warning per limit: "<limit's text>: <n> draw items are not drawn".
base::Result<World, AssetError> read_world(const GameFiles& files, std::string_view map, ProgressSink& progress,
                                           const WorldOptions& options = {});

// The most one world read under `limits` takes of the heap beyond the packages it reads from, whatever its files
// say: what it holds at once of its reads and kept copies (`WorldLimits::held_bytes`, the room every read takes out
// of), its geometry (each vertex read with its position, normal, two pairs of texture coordinates and colour, 44
// bytes, and the normals of the part being placed made anew; each index), and the tables that the limits bound on
// their own (the parsed files' block tables, the numbering of materials and models, the merge's own lists).
inline constexpr std::uint64_t read_world_bytes_per_vertex = 64;
inline constexpr std::uint64_t read_world_bytes_per_index = 8;
inline constexpr std::uint64_t read_world_tables_bytes = std::uint64_t{96} << 20;
constexpr std::uint64_t read_world_heap_ceiling(const WorldLimits& limits)
{
    return limits.held_bytes + limits.vertices * read_world_bytes_per_vertex +
           limits.indices * read_world_bytes_per_index + read_world_tables_bytes;
}
static_assert(read_world_heap_ceiling(WorldLimits{}) <= std::uint64_t{1} << 30, "one world read stays under 1 GiB");

// A stored 3x4 row-major transform (flat or as rows) as a column-major matrix; the identity for fewer than 12
// numbers.
Matrix4 read_transform(const kv3::Value& value);

// The model an item places, its file and buffers charged to `budget`; "model not found" when it is missing. Fails
// with the budget's text once it is passed, before reading anything. What the model holds (its values and buffers)
// is taken from `room`, a budget beneath the world's room that the caller lets go with the model; its file is
// taken and given back while it is read. A refusal of the room is returned with the room's text and fails only
// the items that place the model.
base::Result<mesh::Model, AssetError> read_item_model(const GameFiles& files, std::string_view name,
                                                      WorldBudget& budget, base::MemoryBudget& room);

// The mesh parts of one draw item out of its model (overrides, then the skin, then the draw call's own material),
// each draw call's vertices and indices charged to the item's `charge` before it is placed.
base::Result<std::vector<MeshPart>, AssetError> place_item_meshes(const mesh::Model& model, const DrawItem& item,
                                                                  ItemCharge& charge);

// The vertices and indices a draw item places, as its model's draw calls state them and their indices reach.
struct ItemGeometry {
    std::uint64_t vertices = 0;
    std::uint64_t indices = 0;
};
ItemGeometry count_item_geometry(const mesh::Model& model, const DrawItem& item);

// Counts the item as done, reports every 64th one and the last, and puts the item's model name before an error.
base::Result<std::vector<MeshPart>, AssetError> finish_item(base::Result<std::vector<MeshPart>, AssetError> parts,
                                                            const DrawItem& item, std::atomic<std::size_t>& done,
                                                            std::size_t total, ProgressSink& progress);

// Normals through the inverse transpose `normal_matrix` (nine floats, column order), made unit length; (0, 0, 1)
// where that is impossible.
std::vector<Vec3> transform_normals(const std::vector<Vec3>& normals, const std::array<float, 9>& normal_matrix);

// The string elements of an array, lower-cased.
std::vector<std::string> read_string_list(const kv3::Value& value);

InteractiveEntity attach_entity_bounds(InteractiveEntity entity, const std::map<std::size_t, Bounds>& bounds);

} // namespace assets::map
