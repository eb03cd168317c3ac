#pragma once
// Entity lumps: the key values of each entity (a KV3 object or the binary key-value blob), the typed readers of
// single keys, and the walk over a world's lump tree that turns entities into placed models, interactive entities
// (doors, breakables, vents, windows, glass) and the map's lights and environment. The Workshop reader takes the
// plain entity list with its outputs instead.
#include "cs2-assets/anim/pose.h"
#include "cs2-assets/asset_error.h"
#include "cs2-assets/kv3/value.h"
#include "cs2-assets/resource/resource.h"

#include "base/result.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace assets {
struct GameFiles;
}

namespace assets::map {

using Vec3 = std::array<float, 3>;
using Vec4 = std::array<float, 4>;
using Matrix4 = anim::Matrix4;

inline constexpr Matrix4 identity_matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Key name (ASCII-lowercased) -> value; a later entry of the same name replaces an earlier one.
using EntityKeyValues = std::unordered_map<std::string, kv3::Value>;

struct MaterialOverride {
    std::uint32_t sub_scene_object = 0;
    std::uint32_t draw_call = 0xffffffffu; // all ones: every draw call
    std::string material;                  // lower-cased; an empty one never applies
};

// One thing to draw: a scene object or aggregate of a world node, or an entity's model.
struct DrawItem {
    Matrix4 transform = identity_matrix;
    std::optional<kv3::Value> aggregate; // the whole m_aggregateSceneObjects element for aggregates
    Vec4 tint{1, 1, 1, 1};
    std::string model; // lower-cased
    std::string skin;
    std::vector<MaterialOverride> overrides;
    bool lightmapped = false; // only world-node items keep lightmap coordinates
};

// What one world read may take on in all, whatever its files claim. A world can name the same node, lump or model
// over and over, so each limit bounds the sum over every file read, and is met before the memory or time is spent.
// Draw items of the world's nodes and entity lumps together (real maps place some tens of thousands).
inline constexpr std::size_t max_draw_items = 262144;
// Entries of the world's node list; a repeated entry is read again.
inline constexpr std::size_t max_world_nodes = 4096;
// Entity lumps read, a child counted each time it is reached.
inline constexpr std::size_t max_entity_lumps = 4096;
// Vertices and indices of all the world's meshes together, every placing of a model counted: 4 Mi vertices and
// 4 Mi triangles, some three times the 1.5 million triangles of the largest collision meshes real maps carry, and
// 176 MiB of vertices and 48 MiB of indices once placed in world space.
inline constexpr std::uint64_t max_world_vertices = std::uint64_t{4} << 20;
inline constexpr std::uint64_t max_world_indices = std::uint64_t{12} << 20;
// Bytes that the world's reads take in and decode together: node and lump files, and every model file with its
// buffers each time it is read (once per run of the items that place it). Most of it is let go once read, so this
// bounds the work of a read, not its memory.
inline constexpr std::uint64_t max_world_decoded_bytes = std::uint64_t{4} << 30;
// What the world read holds in memory at once beside its meshes: the files being read with their values and
// buffers (the world's own, a node or lump with the keys of the entity being read on the caller's thread, a model
// or material on each pool thread, the collision), and what stays to the end (the world's values, the copies its
// draw items keep of names and aggregates, the items themselves, the placed meshes' own records and the
// materials). Real world nodes decode to some tens of MB and their values to some seven times that; models and
// materials to far less.
inline constexpr std::uint64_t max_world_held_bytes = std::uint64_t{448} << 20;

// The limits of one world read; the reader takes these unless told otherwise. A caller that must answer quickly
// (the fuzzing build, whose inputs each have seconds) passes smaller ones.
struct WorldLimits {
    std::size_t draw_items = max_draw_items;
    std::size_t world_nodes = max_world_nodes;
    std::size_t entity_lumps = max_entity_lumps;
    std::uint64_t vertices = max_world_vertices;
    std::uint64_t indices = max_world_indices;
    std::uint64_t decoded_bytes = max_world_decoded_bytes;
    std::uint64_t held_bytes = max_world_held_bytes;
};

// What the world read holds for each draw item and for each placed mesh beside their names and geometry, in its
// held bytes: the item with its slot of results and its place in the runs of its model (twice over while the list
// grows), and the mesh's record with the six lists' own headers and its material's name.
inline constexpr std::uint64_t held_bytes_per_draw_item = 768;
inline constexpr std::uint64_t held_bytes_per_mesh = 512;

// The running totals of one world read against those limits, shared by the threads that read its models. A take
// fails with the limit's text once its total passes the limit; after the first failure of the world every take
// fails too, so the other threads stop at their next one. A stop asked for through `stop` is a failure of
// the same kind, "the read was stopped", met at the next take.
// Its room ("the world's reads and kept copies", of the held bytes) is what the reads take out of, as they make it:
// a read under a budget of its own beneath the room gives back what it took when it ends; what stays to the end is
// taken from the room itself. A refusal of the room fails the world with its text ("the world's reads and kept
// copies take more than <n> bytes in memory") when the world's file, a node or a lump meets it; a draw item's
// model and meshes take through an `ItemCharge` instead, where the geometry limits and the room refuse only that
// item.
class WorldBudget {
public:
    explicit WorldBudget(WorldLimits limits = {}, std::stop_token stop = {})
        : room_(std::string(room_name), limits.held_bytes), limits_(limits), stop_(std::move(stop))
    {
    }

    static constexpr const char* room_name = "the world's reads and kept copies";

    // The file's bytes and what each of its KV3 blocks decodes to, from the blocks' headers.
    base::Result<void, AssetError> take_resource(const resource::Resource& resource);
    base::Result<void, AssetError> take_bytes(std::uint64_t bytes);
    // Copies that are kept to the end of the read: counted toward the decoded bytes and held in the room.
    base::Result<void, AssetError> take_kept(std::uint64_t bytes);
    // Memory kept to the end of the read, held in the room alone.
    base::Result<void, AssetError> hold(std::uint64_t bytes);
    // Room for one more draw item beside the `held` ones, its own memory held in the room.
    base::Result<void, AssetError> take_draw_item(std::size_t held);
    // One more entity lump; passing that limit fails only the lump walk, not the world.
    base::Result<void, AssetError> take_lump();
    // The limit of bytes, draw items or the room that failed the world, or the stop, if one did.
    std::optional<AssetError> exceeded() const;
    // Fails with "the read was stopped" once the stop was asked for: the read's steps look here before they begin.
    base::Result<void, AssetError> check_stop();
    // `error` unchanged, unless it is the room's refusal (met by a read beneath it): then the world's, so that the
    // other reads stop and the world fails with it.
    AssetError met(AssetError error);
    // Whether `error` is the room's refusal, met by a read beneath it.
    bool is_room_refusal(const AssetError& error) const;

    // Takes made for one draw item (`ItemCharge`): a passed limit refuses the take with its text without failing
    // the world, and takes nothing.
    std::optional<AssetError> try_geometry(std::uint64_t vertices, std::uint64_t indices);
    void give_back_geometry(std::uint64_t vertices, std::uint64_t indices);
    std::optional<AssetError> try_hold(std::uint64_t bytes);

    // The room the reads take out of; a read's own budget goes beneath it.
    base::MemoryBudget& room() { return room_; }
    const WorldLimits& limits() const { return limits_; }

private:
    enum Passed : int { none, bytes, draw_items, room_full, stopped };
    base::Result<void, AssetError> pass(Passed which);

    base::MemoryBudget room_;
    std::atomic<std::uint64_t> bytes_{0};
    std::atomic<std::uint64_t> vertices_{0};
    std::atomic<std::uint64_t> indices_{0};
    std::atomic<std::size_t> lumps_{0};
    std::atomic<int> passed_{none};
    WorldLimits limits_;
    std::stop_token stop_;
};

// What one draw item takes of the world's geometry and room while it is placed. A geometry limit or the room met
// here refuses that item alone: what it took is given back when the charge ends unless it is kept, so the world
// keeps the items that fit and holds nothing of the ones refused. Passing the decoded bytes or a stop still fails
// the world.
class ItemCharge {
public:
    explicit ItemCharge(WorldBudget& budget) : budget_(budget) {}
    ~ItemCharge();
    ItemCharge(const ItemCharge&) = delete;
    ItemCharge& operator=(const ItemCharge&) = delete;

    base::Result<void, AssetError> take_geometry(std::uint64_t vertices, std::uint64_t indices);
    // Memory the item keeps to the end of the read.
    base::Result<void, AssetError> hold(std::uint64_t bytes);
    // A copy the item keeps: counted toward the world's decoded bytes and held.
    base::Result<void, AssetError> take_kept(std::uint64_t bytes);
    // The item is placed: what it took stays taken.
    void keep() { kept_ = true; }
    // The text of the limit that refused the item, if one did.
    const std::optional<AssetError>& refusal() const { return refusal_; }
    std::uint64_t vertices() const { return vertices_; }
    std::uint64_t indices() const { return indices_; }
    std::uint64_t held() const { return held_; }
    WorldBudget& budget() { return budget_; }

private:
    WorldBudget& budget_;
    std::uint64_t vertices_ = 0;
    std::uint64_t indices_ = 0;
    std::uint64_t held_ = 0;
    std::optional<AssetError> refusal_;
    bool kept_ = false;
};

struct EntityConnection {
    std::string output;
    std::string target;
    std::string input;
    std::string override_param;
    float delay = 0;
    std::int32_t times_to_fire = -1;
};

// One entity of a Workshop map's lumps.
struct Entity {
    std::string classname; // lower-cased
    std::vector<EntityConnection> connections;
    std::optional<std::string> targetname;
    std::optional<Vec3> origin;
    std::optional<Vec3> angles;
    EntityKeyValues key_values;
};

struct Bounds {
    Vec3 min{};
    Vec3 max{};
};

struct InteractiveEntity {
    std::string classname;
    std::string targetname;
    std::optional<Bounds> bounds; // filled by the world reader
    Vec3 origin{};
    bool by_class = false;
    std::optional<std::size_t> draw_item;
};

struct SunLight {
    bool present = false;
    Vec3 direction{};
    Vec3 color{};
};

enum class LightKind : std::uint8_t { Barn = 0, Rect = 1, Omni = 2 };

struct MapLight {
    bool baked_shadow = false;
    std::int32_t baked_shadow_index = -1;
    Vec3 position{};
    Vec3 forward{};
    Vec3 up{};
    Vec3 color{1, 1, 1};
    float intensity = 1;
    float range = 512;
    float skirt = 0.1f;
    Vec3 size{1, 1, 1};
    float soft_x = 0.25f;
    float soft_y = 0.25f;
    LightKind kind = LightKind::Omni;
};

struct EnvironmentLight {
    std::int32_t direct_light = 0;
    float brightness = 1;
    std::int32_t baked_shadow_index = -1;
};

struct SkyMaterial {
    std::string material;
    float yaw = 0;
    Vec3 tint{1, 1, 1};
    float brightness_scale = 1;
};

struct SkyboxReference {
    std::string map;
    Vec3 origin{};
};

struct PostProcessingRef {
    std::string resource;
    float min_exposure = 0.25f;
    float max_exposure = 8;
    bool enable_exposure = false;
};

struct HeightFog {
    float start = 0;
    float end = 1;
    float exponent = 1;
};

struct Fog {
    std::optional<Vec3> color;
    std::optional<HeightFog> height;
    float start = 0;
    float end = 10000;
    float falloff_exponent = 1;
    float max_opacity = 1;
};

struct SkyCamera {
    Vec3 origin{};
    float scale = 16;
};

struct MapEnvironment {
    std::vector<MapLight> lights;
    std::optional<SkyMaterial> sky;
    std::optional<SkyboxReference> skybox;
    std::optional<PostProcessingRef> post_processing;
    std::optional<EnvironmentLight> environment_light;
    std::optional<Fog> cubemap_fog;
    std::optional<Fog> gradient_fog;
    std::optional<SkyCamera> sky_camera;
};

// MurmurHash2 (32-bit) of `bytes`.
std::uint32_t murmur_hash2(std::span<const std::uint8_t> bytes, std::uint32_t seed);
// The hash that stands for a key name in the binary key values: MurmurHash2, seed 0x31415926, over the
// ASCII-lowercased name.
std::uint32_t key_name_hash(std::string_view name);

// The key values of one element of m_entityKeyValues: its keyValues3Data values, else its binary blob. Never fails.
EntityKeyValues decode_key_values(const kv3::Value& element);
// The binary key-value blob alone (version 1); entries after a truncation or an unknown type code, or past
// binary_key_values_heap_ceiling, are dropped.
// Named entries are kept under their name; unnamed ones (the game's own lumps hold nothing else) under the key name
// whose key_name_hash they carry, for the names the readers look up.
EntityKeyValues decode_binary_key_values(std::span<const std::uint8_t> blob);
// The heap decode_binary_key_values takes: an entry of its table (a name and a value of some hundred bytes with the
// table's own node) for each value of the blob, which takes eleven bytes or more (colours of names of their own, the
// most, took 13 bytes a byte).
inline constexpr std::uint64_t binary_key_values_heap_ratio = 64;
inline constexpr std::uint64_t binary_key_values_heap_floor = 64 * 1024;
// The most that table takes, whatever the blob's size (a blob may be as long as a block decodes to): each entry is
// counted before it is kept, at 256 bytes with its name and text, and the entries past this are dropped as after a
// truncation. Real entities keep some tens of keys in a few KB.
inline constexpr std::uint64_t binary_key_values_heap_ceiling = std::uint64_t{64} << 20;

std::optional<float> key_number(const EntityKeyValues& keys, std::string_view name);
std::vector<float> key_numbers(const EntityKeyValues& keys, std::string_view name);
bool key_flag(const EntityKeyValues& keys, std::string_view name);

std::optional<Vec3> value_vec3(const kv3::Value& value);
std::optional<Vec3> value_vec3_or_zero(const kv3::Value* value);
// The words of `text` (split at Unicode white space) that read as numbers once leading "[PR#]" markers are gone.
std::vector<float> parse_prefixed_numbers(std::string_view text);
// The same without removing the markers.
std::vector<float> plain_numbers(std::string_view text);
// `text` without its leading "[PR#]" markers.
std::string_view strip_pr_markers(std::string_view text);

// T(origin) x Rz(yaw) x Ry(pitch) x Rx(roll) x S(scales), angles (pitch, yaw, roll) in degrees.
Matrix4 entity_transform(const Vec3& origin, const Vec3& angles, const Vec3& scales);

// Reads the lump `name` and its children (depth first, at most 8 levels below the world's list) into the caller's
// records, each lump charged to `budget` (a fresh one when none is given) before it is read. A missing lump adds
// nothing; a damaged one, or a damaged child, fails, and so does a walk that passes the budget or places more than
// `max_draw_items` items.
base::Result<void, AssetError> read_entity_lump(const GameFiles& files, std::string_view name, std::vector<DrawItem>& items,
                                                SunLight& sun, MapEnvironment& environment,
                                                std::vector<InteractiveEntity>& interactive, std::uint32_t depth,
                                                WorldBudget* budget = nullptr);

std::optional<InteractiveEntity> read_interactive_entity(const EntityKeyValues& keys, const Matrix4& transform);

std::vector<Entity> read_entities(const kv3::Value& data);
Entity read_entity(const kv3::Value& element);
EntityConnection read_connection(const kv3::Value& connection);

// The first path ending in "/<name>.vtex".
std::optional<std::string> find_texture_path(const std::vector<std::string>& paths, std::string_view name);

// The lights, sky, fog and post-processing classes. True when the entity is done; false hands it on to the draw
// item rule.
bool handle_environment_entity(std::string_view classname, const EntityKeyValues& keys, const Matrix4& transform,
                               SunLight& sun, MapEnvironment& environment);
// The colour of a black body of `kelvin`, its largest component 1.
Vec3 temperature_colour(float kelvin);
std::optional<HeightFog> key_height_fog(const EntityKeyValues& keys, bool flag, std::string_view start,
                                        std::string_view end, std::string_view exponent);

} // namespace assets::map
