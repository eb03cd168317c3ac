#pragma once
// A CS2 install holding the synthetic map: the shared content in game/csgo/pak01_dir.vpk and the map's own files
// in game/csgo/maps/<map>.vpk, with textures for its materials (some block-compressed, some RGBA), a sky cube and
// block-compressed lightmaps added, so that a load has every piece to read.
#include "platform/tests/temp_folder.h"
#include "tools/cs2_files/map_writer.h"
#include "tools/cs2_files/texture_writer.h"
#include "tools/cs2_files/vpk_writer.h"

#include "cs2-assets/kv3/value.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace render::load::testing {

using cs2_files::Bytes;

// One BC1 block of a single colour (RGB 0-255).
inline Bytes bc1_block(int r, int g, int b)
{
    const auto c = static_cast<std::uint16_t>((r * 31 / 255) << 11 | (g * 63 / 255) << 5 | (b * 31 / 255));
    return {static_cast<std::uint8_t>(c & 0xff), static_cast<std::uint8_t>(c >> 8), 0, 0, 0, 0, 0, 0};
}

// A single-level BC1 texture of `size` x `size` in one colour, or a checker of two when `other` is given.
inline Bytes bc1_texture(int size, std::array<int, 3> colour, std::optional<std::array<int, 3>> other = {},
                         int faces = 1)
{
    cs2_files::TextureFile t;
    t.width = t.height = static_cast<std::uint16_t>(size);
    t.format_code = 1;
    t.flags = faces == 6 ? 0x10 : 0;
    Bytes level;
    for (int f = 0; f < faces; ++f)
        for (int y = 0; y < size / 4; ++y)
            for (int x = 0; x < size / 4; ++x) {
                const auto& c = other && (x + y) % 2 ? *other : colour;
                // Cube faces get a little darker toward the bottom face so that the sky shows its orientation.
                const int shade = faces == 6 ? (f == 5 ? 60 : f == 4 ? 100 : 85) : 100;
                const auto block = bc1_block(c[0] * shade / 100, c[1] * shade / 100, c[2] * shade / 100);
                level.insert(level.end(), block.begin(), block.end());
            }
    t.levels = {level};
    return cs2_files::build_texture(t);
}

// A single-level RGBA texture of one colour.
inline Bytes rgba_texture(int width, int height, std::array<int, 4> colour)
{
    cs2_files::TextureFile t;
    t.width = static_cast<std::uint16_t>(width);
    t.height = static_cast<std::uint16_t>(height);
    t.format_code = 4;
    Bytes level;
    for (int i = 0; i < width * height; ++i)
        for (int c : colour)
            level.push_back(static_cast<std::uint8_t>(c));
    t.levels = {level};
    return cs2_files::build_texture(t);
}

inline assets::kv3::Value sky_material_data(const std::string& cube)
{
    using namespace assets::kv3;
    auto member = [](const char* name, Value v) { return Member{make_text(name), std::move(v)}; };
    Object param{member("m_name", Value(make_text("g_tSkyTexture"))), member("m_pValue", Value(make_text(cube)))};
    Object root{member("m_materialName", Value(make_text(cs2_files::SyntheticNames::sky_material))),
                member("m_shaderName", Value(make_text("sky.vfx"))),
                member("m_textureParams", Value(Array{Value(std::move(param))}))};
    return Value(std::move(root));
}

inline constexpr const char* idle_clip = "animation/anims/world/rifle/_default_rifle/idle_rifle.vnmclip";

struct InstallOptions {
    cs2_files::SyntheticMapOptions map;
    bool textures = true;
    // Further files by their compiled name, or, for a name the install already has, the same contents also stored
    // under a second name (first: the existing name, second: the added one).
    std::vector<std::pair<std::string, std::string>> copies;
    std::vector<cs2_files::VpkFile> extra; // more files, by compiled name
};

// The files of the install: the synthetic map's and the added textures, by compiled name.
inline std::vector<cs2_files::VpkFile> synthetic_install_files(const InstallOptions& options)
{
    using Names = cs2_files::SyntheticNames;
    auto files = cs2_files::synthetic_map_files(options.map);
    for (const auto& [existing, added] : options.copies)
        for (const auto& f : std::vector(files))
            if (f.name == existing)
                files.push_back({added, f.contents});
    files.insert(files.end(), options.extra.begin(), options.extra.end());
    if (!options.textures)
        return files;
    const std::string cube = "materials/skybox/synthetic_sky_cube.vtex";
    for (auto& f : files)
        if (f.name == std::string(Names::sky_material) + "_c")
            f.contents = cs2_files::data_resource(sky_material_data(cube));
    auto add = [&](const std::string& name, Bytes bytes) { files.push_back({name + "_c", std::move(bytes)}); };
    add("materials/synthetic/floor_light_color.vtex", bc1_texture(16, {200, 196, 184}, std::array{170, 168, 160}));
    add("materials/synthetic/floor_dark_color.vtex", rgba_texture(4, 4, {92, 96, 104, 255}));
    add("materials/synthetic/wall_color.vtex", rgba_texture(8, 8, {176, 150, 120, 255}));
    add("materials/synthetic/crate_color.vtex", bc1_texture(8, {150, 96, 52}));
    add("materials/synthetic/agent_color.vtex", rgba_texture(4, 4, {200, 60, 50, 255}));
    add(cube, bc1_texture(8, {120, 160, 220}, {}, 6));
    const std::string lightmaps = "maps/" + options.map.map + "/lightmaps/";
    add(lightmaps + "irradiance.vtex", bc1_texture(8, {96, 100, 108}));
    add(lightmaps + "direct_light_shadows.vtex", bc1_texture(8, {0, 0, 0}));
    // The rifle set's idle on the character's skeleton: the arm swings out sideways over the clip's second.
    std::vector<std::vector<assets::mesh::BoneTransform>> frames;
    for (int f = 0; f < 11; ++f) {
        const float half = 90.0f * static_cast<float>(f) / 10 * 3.14159265f / 360;
        frames.push_back({{}, {}, {{0, 0, 0, 1}, {0, 0, 32}, 1}, {{std::sin(half), 0, 0, std::cos(half)}, {0, 0, 32}, 1}});
    }
    add(idle_clip, cs2_files::data_resource(cs2_files::clip_data(frames, 1.0f, Names::skeleton)));
    return files;
}

// Writes the install below `root`: the map's own files in its package, everything else in the base package.
inline void write_synthetic_install(const std::filesystem::path& root, const InstallOptions& options = {})
{
    const auto files = synthetic_install_files(options);
    const std::string prefix = "maps/" + options.map.map + "/";
    std::vector<cs2_files::VpkFile> shared, own;
    for (const auto& f : files)
        (f.name.starts_with(prefix) ? own : shared).push_back(f);
    const auto csgo = root / "game" / "csgo";
    std::filesystem::create_directories(csgo / "maps");
    cs2_files::write_vpk(cs2_files::build_vpk(shared, 2), csgo, "pak01");
    cs2_files::write_vpk(cs2_files::build_vpk(own, 2), csgo / "maps", options.map.map, false);
}

} // namespace render::load::testing
