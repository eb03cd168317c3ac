#pragma once
// A small synthetic CS2 map in the game's compiled formats: a room with a checkerboard floor, four walls and
// crates, a sun, a sky, fog, a post-processing volume with its tone curve and grading volume, world physics, a
// spawn, a breakable crate, and one character with its skeleton and a short clip. The crates can be made many and
// finely divided so that the map reaches any triangle count (the world reader's benchmark).
#include "tools/cs2_files/bytes.h"
#include "tools/cs2_files/vpk_writer.h"

#include "cs2-assets/kv3/value.h"
#include "cs2-assets/mesh/bone_transform.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace cs2_files {

struct SyntheticMapOptions {
    std::string map = "mf_synthetic";
    int floor_tiles = 8;         // tiles along each side of the checkerboard
    int crates = 3;              // crates placed by the world node
    int crate_subdivision = 1;   // each crate face is divided into n x n quads
    bool barn_light = false;     // a reddish barn light 200 units over (-150, 150), facing the floor
};

// The names the synthetic map uses.
struct SyntheticNames {
    static constexpr const char* floor_model = "models/synthetic/floor.vmdl";
    static constexpr const char* wall_model = "models/synthetic/wall.vmdl";
    static constexpr const char* crate_model = "models/synthetic/crate.vmdl";
    static constexpr const char* character_model = "models/synthetic/agent.vmdl";
    static constexpr const char* skeleton = "animation/skeletons/synthetic/agent_worldmodel.vnmskel";
    static constexpr const char* clip = "animation/synthetic/agent_wave.vnmclip";
    static constexpr const char* post_processing = "postprocess/synthetic.vpost";
    static constexpr const char* light_material = "materials/synthetic/floor_light.vmat";
    static constexpr const char* dark_material = "materials/synthetic/floor_dark.vmat";
    static constexpr const char* wall_material = "materials/synthetic/wall.vmat";
    static constexpr const char* crate_material = "materials/synthetic/crate.vmat";
    static constexpr const char* agent_material = "materials/synthetic/agent.vmat";
    static constexpr const char* sky_material = "materials/skybox/synthetic_sky.vmat";
};

// Every file of the map and its shared content, by compiled name ("..._c"), in a fixed order.
std::vector<VpkFile> synthetic_map_files(const SyntheticMapOptions& options);

// The player's and bots' models an install holds besides the map, so that an editor opening an arena on it loads
// every model it asks for with no model chosen: each side's default agent (the synthetic character under that
// name) and the world models of the weapons in `default_weapon_models`, a small box on one bone of the character's
// skeleton. By compiled name; the agent's own files come with the map.
inline constexpr const char* default_agent_models[] = {"agents/models/tm_phoenix/tm_phoenix.vmdl",
                                                        "agents/models/ctm_sas/ctm_sas.vmdl"};
inline constexpr const char* default_weapon_models[] = {
    "weapons/models/ak47/weapon_rif_ak47.vmdl",
    "weapons/models/m4a1_silencer/weapon_rif_m4a1_silencer.vmdl",
    "weapons/models/awp/weapon_snip_awp.vmdl",
    "weapons/models/deagle/weapon_pist_deagle.vmdl",
    "weapons/models/knife/knife_default_t/weapon_knife_default_t.vmdl",
    "weapons/models/knife/knife_default_ct/weapon_knife_default_ct.vmdl",
};
std::vector<VpkFile> default_character_files();

// The files written as loose files below `folder` (the game folder a GameFiles looks in); returns nothing.
void write_loose_files(const std::vector<VpkFile>& files, const std::filesystem::path& folder);

// Pieces the map is built from, for tests that vary one of them.
struct MeshSpec {
    struct Draw {
        std::string material;
        std::vector<std::array<float, 3>> positions;
        std::vector<std::array<float, 3>> normals;
        std::vector<std::array<float, 2>> uvs;
        std::vector<std::uint32_t> indices;
        std::vector<std::array<std::uint8_t, 4>> blend_indices; // empty: no bone data
        std::vector<std::array<std::uint8_t, 4>> blend_weights;
    };
    std::vector<Draw> draws;
};
// A model resource with one embedded mesh holding `mesh`'s draws, its DATA value extended by `extra_data`
// members (a skeleton, remapping table, skeleton references) and an optional physics block.
Bytes model_resource(const MeshSpec& mesh, const assets::kv3::Value& extra_data,
                     const assets::kv3::Value* physics = nullptr);
// A resource with only a DATA block.
Bytes data_resource(const assets::kv3::Value& data);
// An axis-aligned box from `low` to `high`, each face divided into n x n quads.
MeshSpec::Draw box_draw(std::array<float, 3> low, std::array<float, 3> high, int n, const std::string& material);

// The words of a rotation packed the way clips store them (48 bits, the largest component left out).
std::array<std::uint16_t, 3> pack_rotation(std::array<float, 4> q);
// A clip DATA value of `frames` (one list of transforms a frame, each track animated in rotation and translation
// within the given range) lasting `duration` seconds.
assets::kv3::Value clip_data(const std::vector<std::vector<assets::mesh::BoneTransform>>& frames, float duration,
                             const std::string& skeleton, float range_start = -64, float range_length = 128);

} // namespace cs2_files
