// The world reader: the synthetic map read whole, progress stages, the same result on one thread and on all, and
// the edge cases of nodes, overrides, transforms and failures.
#include "cs2-assets/map/world.h"

#include "cs2-assets/anim/animation.h"
#include "cs2-assets/anim/character.h"
#include "cs2-assets/lighting/tonemap.h"
#include "loose_files.h"
#include "test-support/weighing.h"
#include "tools/cs2_files/map_writer.h"
#include "tools/cs2_files/mesh_writer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stop_token>

namespace {

using namespace kv3_build;
using assets::map::Vec3;
using Names = cs2_files::SyntheticNames;

struct Reports final : assets::ProgressSink {
    std::mutex mutex;
    std::vector<std::pair<std::string, float>> seen;
    void report(std::string_view stage, float fraction) override
    {
        std::lock_guard lock(mutex);
        seen.emplace_back(std::string(stage), fraction);
    }
};

struct SyntheticMap : LooseFiles {
    explicit SyntheticMap(cs2_files::SyntheticMapOptions options = {})
    {
        cs2_files::write_loose_files(cs2_files::synthetic_map_files(options), temp.path());
    }
};

std::size_t triangles(const assets::map::World& world)
{
    std::size_t n = 0;
    for (const auto& mesh : world.meshes)
        n += mesh.indices.size() / 3;
    return n;
}

TEST(World, ReadsTheSyntheticMapWhole)
{
    SyntheticMap files;
    Reports reports;
    auto world = assets::map::read_world(files.files, "mf_synthetic", reports);
    ASSERT_TRUE(world) << world.error().to_string();
    EXPECT_EQ(world->name, "mf_synthetic");
    EXPECT_EQ(world->warnings, std::vector<std::string>{});

    // Floor (two checker colours), four walls, three crates, the breakable crate and the character (three boxes).
    EXPECT_EQ(world->models, (std::vector<std::string>{Names::floor_model, Names::wall_model, Names::crate_model,
                                                       Names::character_model}));
    ASSERT_EQ(world->meshes.size(), 2u + 4 + 3 + 1 + 3);
    EXPECT_EQ(triangles(*world), 8u * 8 * 2 + 4 * 12 + 4 * 12 + 3 * 12);
    std::vector<std::string> materials;
    for (const auto& m : world->materials)
        materials.push_back(m.name);
    EXPECT_EQ(materials, (std::vector<std::string>{Names::light_material, Names::dark_material, Names::crate_material,
                                                   Names::wall_material, Names::agent_material}));
    // The override of scene object 1 puts the crate material on the first wall; the breakable crate's skin "dark"
    // gives it the dark floor material; entity models carry no lightmap coordinates.
    EXPECT_EQ(world->meshes[2].material, 2u);
    EXPECT_EQ(world->meshes[3].material, 3u);
    EXPECT_EQ(world->meshes[9].material, 1u);
    EXPECT_EQ(world->meshes[9].model, 2u);
    EXPECT_FALSE(world->meshes[0].lightmap_uvs.empty());
    EXPECT_EQ(world->meshes[0].lightmap_uvs[2], (assets::map::Vec2{0.5f * 0.5f, 0.5f * 0.25f}));
    EXPECT_TRUE(world->meshes[9].lightmap_uvs.empty());
    EXPECT_EQ(world->meshes[6].tint, (assets::map::Vec4{1, 0.9f, 0.8f, 1}));
    ASSERT_TRUE(world->lightmaps);
    EXPECT_EQ(world->lightmaps->irradiance, "maps/mf_synthetic/lightmaps/irradiance.vtex");
    EXPECT_EQ(world->lightmaps->direct_light_shadows, "maps/mf_synthetic/lightmaps/direct_light_shadows.vtex");

    // The wall turned 90 degrees about Z: its outward +Y normal now points along -X, positions moved to x = 512.
    const auto& wall = world->meshes[4];
    EXPECT_NEAR(wall.positions[0][0], 512 + 8, 1e-3);
    bool found = false;
    for (const auto& n : wall.normals)
        found |= std::abs(n[0] + 1) < 1e-5 && std::abs(n[1]) < 1e-5;
    EXPECT_TRUE(found);

    // Sun, sky, fog, post-processing and its tone map.
    ASSERT_TRUE(world->sun_direction && world->sun_colour);
    EXPECT_NEAR((*world->sun_direction)[2], std::sin(50 * 3.14159265 / 180), 1e-4);
    EXPECT_NEAR((*world->sun_colour)[1], 244.0 / 255, 1e-6);
    const auto& env = world->environment;
    ASSERT_TRUE(env.sky);
    EXPECT_EQ(env.sky->material, Names::sky_material);
    EXPECT_EQ(env.sky->yaw, 90);
    ASSERT_TRUE(env.gradient_fog && env.cubemap_fog);
    EXPECT_FLOAT_EQ(env.gradient_fog->max_opacity, 0.5f);
    ASSERT_TRUE(env.cubemap_fog->height);
    EXPECT_EQ(env.cubemap_fog->height->end, 512);
    ASSERT_EQ(env.lights.size(), 1u);
    EXPECT_EQ(env.lights[0].range, 700);
    ASSERT_TRUE(env.environment_light);
    EXPECT_EQ(env.environment_light->brightness, 2.5f);
    ASSERT_TRUE(env.post_processing);
    auto post = assets::read_resource_context(files.files, env.post_processing->resource);
    ASSERT_TRUE(post && *post);
    auto tonemap = assets::lighting::read_tonemap(*assets::resource::read_kv3_block(**post, "DATA"));
    EXPECT_FLOAT_EQ(tonemap.curve.white_point, 11.2f);
    EXPECT_EQ(tonemap.exposure_scale, 2);
    ASSERT_TRUE(tonemap.color_correction);
    EXPECT_EQ(tonemap.color_correction->edge, 16u);

    // The breakable crate with its bounds; the character is no interactive entity (no health, no such name).
    ASSERT_EQ(world->entities.size(), 1u);
    EXPECT_EQ(world->entities[0].targetname, "crate_break");
    ASSERT_TRUE(world->entities[0].bounds);
    EXPECT_EQ(world->entities[0].bounds->min, (Vec3{168, -232, 0}));
    EXPECT_EQ(world->entities[0].bounds->max, (Vec3{232, -168, 64}));

    // Collision: the shell and the crate hull block the player; the grenade clip does not.
    ASSERT_EQ(world->collision.size(), 2u);
    EXPECT_EQ(world->collision[0].tags, (std::vector<std::string>{"default", "playerclip"}));
    EXPECT_EQ(world->collision[0].triangles.size() / 3, 12u + 12u);
    EXPECT_TRUE(world->collision[0].blocks_player());
    EXPECT_FALSE(world->collision[1].blocks_player());

    // Stages in order, the model stage once at the end (10 items, fewer than 64).
    std::vector<std::string> stages;
    for (const auto& [stage, fraction] : reports.seen)
        stages.push_back(stage);
    EXPECT_EQ(stages, (std::vector<std::string>{"Reading the world", "Reading entities", "Building geometry (10 / 10 models)",
                                                "Reading materials", "Reading collision"}));
    EXPECT_FLOAT_EQ(reports.seen[2].second, 0.68f);
}

void expect_same(const assets::map::World& a, const assets::map::World& b)
{
    ASSERT_EQ(a.meshes.size(), b.meshes.size());
    for (std::size_t i = 0; i < a.meshes.size(); ++i) {
        EXPECT_EQ(a.meshes[i].positions, b.meshes[i].positions);
        EXPECT_EQ(a.meshes[i].normals, b.meshes[i].normals);
        EXPECT_EQ(a.meshes[i].indices, b.meshes[i].indices);
        EXPECT_EQ(a.meshes[i].material, b.meshes[i].material);
        EXPECT_EQ(a.meshes[i].model, b.meshes[i].model);
    }
    ASSERT_EQ(a.materials.size(), b.materials.size());
    for (std::size_t i = 0; i < a.materials.size(); ++i)
        EXPECT_EQ(a.materials[i].name, b.materials[i].name);
    EXPECT_EQ(a.warnings, b.warnings);
    EXPECT_EQ(a.models, b.models);
}

TEST(World, OneThreadAndAllCoresAgree)
{
    SyntheticMap files({.crates = 150, .crate_subdivision = 2});
    Reports one_reports, all_reports;
    auto one = assets::map::read_world(files.files, "mf_synthetic", one_reports, {.threads = 1, .limits = {}});
    auto all = assets::map::read_world(files.files, "mf_synthetic", all_reports);
    ASSERT_TRUE(one && all);
    expect_same(*one, *all);
    // 157 items report at 64, 128 and 157, in whatever order the pool finishes them.
    std::vector<std::string> geometry;
    for (const auto& [stage, fraction] : all_reports.seen)
        if (stage.starts_with("Building"))
            geometry.push_back(stage);
    std::sort(geometry.begin(), geometry.end());
    EXPECT_EQ(geometry, (std::vector<std::string>{"Building geometry (128 / 157 models)", "Building geometry (157 / 157 models)",
                                                  "Building geometry (64 / 157 models)"}));
}

Value node_with(std::initializer_list<Value> objects, std::initializer_list<Value> overrides = {})
{
    return obj({{"m_sceneObjects", arr(objects)}, {"m_materialOverrides", arr(overrides)}});
}

Value world_of(std::initializer_list<Value> nodes, std::initializer_list<Value> lumps = {})
{
    return obj({{"m_worldNodes", arr(nodes)}, {"m_entityLumps", arr(lumps)}});
}

Value node_ref(const std::string& prefix)
{
    return obj({{"m_worldNodePrefix", text(prefix)}});
}

TEST(World, NodesOverridesAndTransforms)
{
    LooseFiles files;
    files.add(Names::crate_model, cs2_files::model_resource({{cs2_files::box_draw({0, 0, 0}, {1, 1, 1}, 1, "materials/own.vmat")}},
                                                            obj({})));
    auto mirror = arr({real(-1), real(0), real(0), real(10), real(0), real(1), real(0), real(0), real(0), real(0), real(1), real(0)});
    auto flat = arr({real(0), real(0), real(0), real(0), real(0), real(0), real(0), real(0), real(0), real(0), real(0), real(0)});
    files.add_data("maps/t/n1.vwnod",
                   node_with({obj({{"m_renderableModel", text("")}}),
                              obj({{"m_renderableModel", text("Models/Synthetic/Crate.vmdl")}, {"m_vTransform", mirror}}),
                              obj({{"m_renderableModel", text(Names::crate_model)}, {"m_vTransform", flat}, {"m_vTintColor", arr({num(0), num(0), num(0), num(0)})}}),
                              obj({{"m_renderableModel", text("models/missing.vmdl")}})},
                             {obj({{"m_nSceneObjectIndex", num(1)}, {"m_pMaterial", text("Materials/Other.vmat")}}),
                              obj({{"m_nSceneObjectIndex", num(2)}, {"m_pMaterial", text("")}}),
                              obj({{"m_nSceneObjectIndex", num(0)}, {"m_pMaterial", text("materials/never.vmat")}})}));
    files.add_data("maps/t/world.vwrld", world_of({node_ref("maps\\t\\n1"), node_ref("maps/t/gone")}, {text("maps/t/bad.vents"), num(4)}));
    files.add("maps/t/bad.vents", cs2_files::Bytes(3, 1));
    Reports reports;
    auto world = assets::map::read_world(files.files, "t", reports);
    ASSERT_TRUE(world) << world.error().to_string();
    EXPECT_EQ(world->warnings, (std::vector<std::string>{"world node maps/t/gone missing",
                                                         "entities maps/t/bad.vents: parsing maps/t/bad.vents: resource too short",
                                                         "models/missing.vmdl: model not found", "no world_physics"}));
    ASSERT_EQ(world->meshes.size(), 2u);
    EXPECT_EQ(world->materials.at(world->meshes[0].material).name, "materials/other.vmat");
    EXPECT_EQ(world->materials.at(world->meshes[1].material).name, "materials/own.vmat");
    EXPECT_EQ(world->meshes[1].tint, (assets::map::Vec4{1, 1, 1, 1}));
    // Mirrored: the first triangle's winding is reversed; flattened: every normal is (0, 0, 1).
    auto unmirrored = cs2_files::box_draw({0, 0, 0}, {1, 1, 1}, 1, "");
    EXPECT_EQ(world->meshes[0].indices[1], unmirrored.indices[2]);
    EXPECT_EQ(world->meshes[0].positions[0][0], 10);
    for (const auto& n : world->meshes[1].normals)
        EXPECT_EQ(n, (Vec3{0, 0, 1}));
    EXPECT_FALSE(world->lightmaps);
    EXPECT_FALSE(world->sun_direction);
}

TEST(World, RefusesWhatCannotBeRead)
{
    LooseFiles files;
    files.add_data("maps/broken_node/world.vwrld", world_of({node_ref("maps/broken_node/n")}));
    files.add("maps/broken_node/n.vwnod", cs2_files::Bytes(40, 0));
    files.add("maps/broken_world/world.vwrld", cs2_files::build_resource({{"DATA", cs2_files::Bytes(12, 9)}}, 1));
    struct Case {
        const char* map;
        std::string error;
    };
    const Case cases[] = {
        {"absent", "maps/absent/world.vwrld not found: is absent installed?"},
        {"broken_node", "parsing maps/broken_node/n.vwnod: "},
        {"broken_world", "DATA block: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        Reports reports;
        auto world = assets::map::read_world(files.files, c.map, reports);
        ASSERT_FALSE(world);
        EXPECT_TRUE(world.error().to_string().starts_with(c.error)) << world.error().to_string();
    }
}

TEST(World, ReadsStoredTransforms)
{
    auto rows = arr({arr({num(1), num(2), num(3), num(4)}), arr({num(5), num(6), num(7), num(8)}),
                     arr({num(9), num(10), num(11), num(12)})});
    auto flat = arr({num(1), num(2), num(3), num(4), num(5), num(6), num(7), num(8), num(9), num(10), num(11), num(12), num(99)});
    const assets::map::Matrix4 expected{1, 5, 9, 0, 2, 6, 10, 0, 3, 7, 11, 0, 4, 8, 12, 1};
    EXPECT_EQ(assets::map::read_transform(rows), expected);
    EXPECT_EQ(assets::map::read_transform(flat), expected);
    EXPECT_EQ(assets::map::read_transform(arr({num(1), num(2)})), assets::map::identity_matrix);
    auto strings = arr({text("x"), num(2), num(3), num(4), num(5), num(6), num(7), num(8), num(9), num(10), num(11), num(12)});
    EXPECT_EQ(assets::map::read_transform(strings)[0], 0);
}

// Each file of the synthetic map damaged in turn (cut to its first bytes): what fails the world, what only warns,
// and what the readers of characters and clips refuse.
TEST(World, DamagedFilesOfTheSyntheticMap)
{
    const auto files = cs2_files::synthetic_map_files({});
    struct Case {
        const char* file;
        std::size_t keep;          // bytes kept of the file
        const char* world_error;   // the read fails with this beginning
        const char* warning;       // or a warning with this beginning
        std::size_t meshes;        // meshes left when it warns
    };
    const Case cases[] = {
        {"maps/mf_synthetic/world.vwrld_c", 10, "parsing maps/mf_synthetic/world.vwrld: resource too short", nullptr, 0},
        {"maps/mf_synthetic/worldnodes/node000.vwnod_c", 40, "parsing maps/mf_synthetic/worldnodes/node000.vwnod: ", nullptr, 0},
        {"maps/mf_synthetic/entities/default_ents.vents_c", 20,
         nullptr, "entities maps/mf_synthetic/entities/default_ents.vents: parsing maps/mf_synthetic/entities/default_ents.vents: ", 9},
        {"models/synthetic/crate.vmdl_c", 100, nullptr, "models/synthetic/crate.vmdl: parsing models/synthetic/crate.vmdl: ", 2u + 4 + 3},
        {"models/synthetic/wall.vmdl_c", 300, nullptr, "models/synthetic/wall.vmdl: ", 2u + 4 + 3 + 1 + 3 - 4},
        {"maps/mf_synthetic/world_physics.vmdl_c", 50, nullptr, "world_physics: parsing maps/mf_synthetic/world_physics.vmdl: ", 13},
        {"materials/synthetic/crate.vmat_c", 5, nullptr, nullptr, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        LooseFiles loose;
        auto damaged = files;
        bool found = false;
        for (auto& file : damaged)
            if (file.name == c.file) {
                file.contents.resize(c.keep);
                found = true;
            }
        ASSERT_TRUE(found);
        cs2_files::write_loose_files(damaged, loose.temp.path());
        Reports reports;
        auto world = assets::map::read_world(loose.files, "mf_synthetic", reports);
        if (c.world_error) {
            ASSERT_FALSE(world);
            EXPECT_TRUE(world.error().to_string().starts_with(c.world_error)) << world.error().to_string();
            continue;
        }
        ASSERT_TRUE(world) << world.error().to_string();
        EXPECT_EQ(world->meshes.size(), c.meshes);
        if (!c.warning) {
            EXPECT_TRUE(world->warnings.empty());
            continue;
        }
        ASSERT_FALSE(world->warnings.empty());
        for (const auto& w : world->warnings)
            EXPECT_TRUE(w.starts_with(c.warning)) << w;
    }

    // The character's files.
    LooseFiles loose;
    auto damaged = files;
    for (auto& file : damaged) {
        if (file.name == std::string(Names::character_model) + "_c" || file.name == std::string(Names::skeleton) + "_c")
            file.contents.resize(30);
        if (file.name == std::string(Names::clip) + "_c")
            file.contents.resize(file.contents.size() / 2);
    }
    cs2_files::write_loose_files(damaged, loose.temp.path());
    EXPECT_EQ(assets::anim::load_character_model(loose.files, Names::character_model).error().to_string(),
              "parsing models/synthetic/agent.vmdl: block DATA outside the resource");
    EXPECT_TRUE(assets::anim::load_skeleton(loose.files, Names::skeleton).error().to_string().starts_with("parsing "));
    EXPECT_TRUE(assets::anim::load_clip(loose.files, Names::clip).error().to_string().starts_with("parsing "));
}

TEST(World, ReadsTheMapOutOfItsPackage)
{
    platform::testing::TempFolder temp;
    auto path = cs2_files::write_vpk(cs2_files::build_vpk(cs2_files::synthetic_map_files({}), 2), temp.path(), "mf_synthetic");
    auto package = assets::vpk::open_package(path);
    ASSERT_TRUE(package) << package.error().to_string();
    assets::GameFiles files;
    files.packages.push_back(*package);
    Reports reports;
    auto world = assets::map::read_world(files, "mf_synthetic", reports);
    ASSERT_TRUE(world) << world.error().to_string();
    EXPECT_EQ(world->meshes.size(), 13u);
    EXPECT_EQ(world->warnings, std::vector<std::string>{});
}

// A model file of one embedded mesh: one vertex and one index buffer, and one scene object of `draw_calls`.
cs2_files::Bytes one_mesh_model(const cs2_files::VbibBuffer& vertex_buffer, const cs2_files::VbibBuffer& index_buffer,
                                Value draw_calls)
{
    auto mesh = obj({{"m_sceneObjects", arr({obj({{"m_drawCalls", std::move(draw_calls)}})})}});
    auto control = obj({{"embedded_meshes", arr({obj({{"vbib_block", num(2)}, {"data_block", num(3)}, {"mesh_index", num(0)}})})}});
    return cs2_files::build_resource({{"DATA", cs2_files::encode_kv3(obj({}), {})},
                                      {"CTRL", cs2_files::encode_kv3(control, {})},
                                      {"VBIB", cs2_files::build_vbib({vertex_buffer}, {index_buffer})},
                                      {"MDAT", cs2_files::encode_kv3(mesh, {})}},
                                     1);
}

// A model of one draw call whose buffers are zstd runs of zero bytes: `vertices` vertices (a position each) and
// `indices` indices, all 0 unless `last_vertex` asks for the indices 0, vertices - 1, 0. A file of a few KB that
// decodes to as much as asked. With `missing_vertex_buffer` the draw call names a vertex buffer the mesh lacks, and
// fails only once its indices are read.
cs2_files::Bytes zero_model(std::uint32_t vertices, std::uint32_t indices, bool last_vertex = false,
                            bool missing_vertex_buffer = false)
{
    constexpr std::uint32_t plain = 1u << 26, zstd = 1u << 27;
    cs2_files::VbibBuffer vertex_buffer{vertices, 12 | plain | zstd, {{"POSITION", 0, 6, 0}},
                                        cs2_files::zstd_run_frame(std::uint64_t{12} * vertices, 0)};
    cs2_files::VbibBuffer index_buffer{indices, 4 | plain | zstd, {}, cs2_files::zstd_run_frame(std::uint64_t{4} * indices, 0)};
    if (last_vertex) {
        index_buffer = {3, 4 | plain, {}, {}};
        for (std::uint32_t i : {0u, vertices - 1, 0u})
            cs2_files::put_u32(index_buffer.data, i);
        indices = 3;
    }
    auto call = obj({{"m_nPrimitiveType", text("RENDER_PRIM_TRIANGLES")},
                     {"m_nIndexCount", num(indices)},
                     {"m_indexBuffer", obj({{"m_hBuffer", num(0)}})},
                     {"m_vertexBuffers", arr({obj({{"m_hBuffer", num(missing_vertex_buffer ? 1 : 0)}})})},
                     {"m_material", text("materials/zero.vmat")}});
    return one_mesh_model(vertex_buffer, index_buffer, arr({call}));
}

// A model of one draw call over `vertices` vertices that carry every attribute a draw call reads (position,
// normal, both texture coordinates, colour and bone data: 52 bytes a vertex), all zero, with three indices
// 0, vertices - 1, 0 that reach them all. A file of a few KB.
cs2_files::Bytes rich_model(std::uint32_t vertices)
{
    constexpr std::uint32_t plain = 1u << 26, zstd = 1u << 27, stride = 52;
    cs2_files::VbibBuffer vertex_buffer{vertices, stride | plain | zstd,
                                        {{"POSITION", 0, 6, 0}, {"NORMAL", 0, 6, 12}, {"TEXCOORD", 0, 16, 24},
                                         {"TEXCOORD", 3, 16, 32}, {"TEXCOORD", 4, 28, 40}, {"BLENDINDICES", 0, 30, 44},
                                         {"BLENDWEIGHT", 0, 28, 48}},
                                        cs2_files::zstd_run_frame(std::uint64_t{stride} * vertices, 0)};
    cs2_files::VbibBuffer index_buffer{3, 4 | plain, {}, {}};
    for (std::uint32_t i : {0u, vertices - 1, 0u})
        cs2_files::put_u32(index_buffer.data, i);
    auto call = obj({{"m_nPrimitiveType", text("RENDER_PRIM_TRIANGLES")},
                     {"m_nIndexCount", num(3)},
                     {"m_indexBuffer", obj({{"m_hBuffer", num(0)}})},
                     {"m_vertexBuffers", arr({obj({{"m_hBuffer", num(0)}})})},
                     {"m_material", text("materials/rich.vmat")}});
    return one_mesh_model(vertex_buffer, index_buffer, arr({call}));
}

// A lightmapped world whose node places 16 times a model of a 16th of `vertices` and 16 times one of a 16th of
// `indices`, so that its meshes hold exactly that many (each placing of the one adds the other's three indices or
// one vertex), and keeps beside them one aggregate of `fragments` values.
constexpr int geometry_placings = 16;

void add_geometry_world(LooseFiles& files, const std::string& map, std::uint64_t vertices, std::uint64_t indices,
                        std::size_t fragments)
{
    constexpr int placings = geometry_placings;
    const std::string folder = "maps/" + map;
    files.add(folder + "/vertices.vmdl", rich_model(static_cast<std::uint32_t>(vertices / placings - 1)));
    files.add(folder + "/indices.vmdl", zero_model(3, static_cast<std::uint32_t>(indices / placings - 3)));
    assets::kv3::Array objects;
    for (int k = 0; k < placings; ++k)
        for (const char* model : {"/vertices.vmdl", "/indices.vmdl"})
            objects.push_back(obj({{"m_renderableModel", text(folder + model)}}));
    const assets::kv3::Array values(fragments, Value(true));
    auto aggregate = obj({{"m_renderableModel", text("models/absent.vmdl")}, {"m_fragmentTransforms", Value(values)}});
    files.add_data(folder + "/node.vwnod",
                   obj({{"m_sceneObjects", Value(std::move(objects))}, {"m_aggregateSceneObjects", arr({aggregate})}}));
    auto lighting = obj({{"m_bHasLightmaps", Value(true)},
                         {"m_lightMaps", arr({text(folder + "/lightmaps/irradiance.vtex")})}});
    files.add_data(folder + "/world.vwrld",
                   obj({{"m_worldNodes", arr({node_ref(folder + "/node")})}, {"m_worldLightingInfo", lighting}}));
}

// The largest world the reader's own limits take, its meshes at their vertices and indices with all that a vertex
// carries and a large aggregate kept beside them, is read whole within one ceiling under 1 GiB; a world that the
// limits of before let through (32 Mi vertices: its read took 2.2 GB) is read in part within the same ceiling, the
// draw items past the vertices left out with one warning.
TEST(World, OneReadOfTheLargestWorldTheLimitsTakeStaysUnderItsCeiling)
{
    WEIGHS_MEMORY();
    const assets::map::WorldLimits limits;
    struct Case {
        const char* map;
        std::uint64_t vertices, indices;
        std::size_t fragments; // of the aggregate kept beside the meshes
        std::string left_out;  // the start of the warning of the items left out; empty: the world is read whole
    };
    const Case cases[] = {
        // The aggregate as large as a block's values take, with room for the node's other values.
        {"largest", limits.vertices, limits.indices,
         static_cast<std::size_t>(assets::kv3::max_value_bytes / sizeof(Value)) - (std::size_t{1} << 20), ""},
        {"before", std::uint64_t{32} << 20, limits.indices, 0,
         fmt::format("the world's meshes hold more than {} vertices: ", limits.vertices)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        LooseFiles files;
        add_geometry_world(files, c.map, c.vertices, c.indices, c.fragments);
        assets::IgnoreProgress progress;
        std::uint64_t vertices = 0, indices = 0, lit = 0;
        std::vector<std::string> warnings;
        test_support::HeapTaken heap;
        {
            auto world = assets::map::read_world(files.files, c.map, progress, {.threads = 2, .limits = limits});
            ASSERT_TRUE(world) << world.error().to_string();
            for (const auto& mesh : world->meshes) {
                vertices += mesh.positions.size();
                indices += mesh.indices.size();
                lit += mesh.lightmap_uvs.size();
            }
            warnings = world->warnings;
        }
        EXPECT_LT(heap.bytes(), assets::map::read_world_heap_ceiling(limits)) << "bytes of heap at the peak";
        const auto left_out = std::find_if(warnings.begin(), warnings.end(), [](const std::string& w) {
            return w.starts_with("the world's meshes");
        });
        if (c.left_out.empty()) {
            EXPECT_EQ(vertices, c.vertices);
            EXPECT_EQ(indices, c.indices);
            // Every vertex of the rich model keeps its lightmap coordinates; the index model's single ones have none.
            EXPECT_EQ(lit, c.vertices - geometry_placings);
            EXPECT_EQ(left_out, warnings.end()) << *left_out;
            continue;
        }
        // The vertex models are placed 16 times at 2 Mi vertices each: at most two fit beside the index models.
        EXPECT_LE(vertices, limits.vertices);
        EXPECT_GE(vertices, limits.vertices / 2);
        ASSERT_NE(left_out, warnings.end());
        EXPECT_TRUE(left_out->starts_with(c.left_out) && left_out->ends_with(" draw items are not drawn")) << *left_out;
        EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                                [](const std::string& w) { return w.ends_with("not drawn"); }),
                  1);
    }
}

// A world of `nodes` references to one node of `objects` scene objects, placing the models in turn.
void add_repeated_world(LooseFiles& files, const std::string& map, std::size_t nodes, std::size_t objects,
                        const std::vector<std::string>& models)
{
    assets::kv3::Array scene_objects;
    for (std::size_t k = 0; k < objects; ++k)
        scene_objects.push_back(obj({{"m_renderableModel", text(models[k % models.size()])}}));
    files.add_data("maps/" + map + "/node.vwnod", obj({{"m_sceneObjects", Value(std::move(scene_objects))}}));
    assets::kv3::Array references(nodes, node_ref("maps/" + map + "/node"));
    files.add_data("maps/" + map + "/world.vwrld", obj({{"m_worldNodes", Value(std::move(references))}}));
}

// Mesh and byte limits of their own, so that the inputs that pass them stay small.
constexpr assets::map::WorldLimits tight_limits{.vertices = std::uint64_t{8} << 20,
                                                .indices = std::uint64_t{16} << 20,
                                                .decoded_bytes = std::uint64_t{1} << 30};

// Placings of small models whose meshes add up past the world's vertices or indices: the world keeps the items that
// fit (all alike, so as many whatever the threads), leaves out the rest with one warning, and the memory taken stays
// near the limit instead of growing with the repeats. A model whose draw call fails after its indices are read
// fails each item alone, and gives back what it took, so that its placings never add up to a limit.
TEST(World, DrawItemsPastTheGeometryLimitsAreLeftOutWithOneWarning)
{
    WEIGHS_MEMORY();
    LooseFiles files;
    files.add("models/indices.vmdl", zero_model(3, 4u << 20));
    files.add("models/vertices.vmdl", zero_model(1u << 20, 0, true));
    files.add("models/failing.vmdl", zero_model(3, 4u << 20, false, true));
    struct Case {
        const char* map;
        std::size_t objects;
        std::vector<std::string> models; // placed in turn
        std::size_t meshes;              // kept
        std::string left_out;            // the warning of the items left out, if any
        std::size_t item_warnings;       // of items of the last model, failing on their own
        long peak_mib; // at most: what is kept up to the limit, the models being read and the quarantine
    };
    const Case cases[] = {
        {"indices", 64, {"models/indices.vmdl"}, 4,
         "the world's meshes hold more than 16777216 indices: 60 draw items are not drawn", 0, 448},
        {"vertices", 32, {"models/vertices.vmdl"}, 8,
         "the world's meshes hold more than 8388608 vertices: 24 draw items are not drawn", 0, 640},
        {"failing", 64, {"models/failing.vmdl"}, 0, "", 64, 448},
        // The items left out are told of before the ones that failed on their own, however many those are.
        {"absent", 64, {"models/indices.vmdl", "models/absent.vmdl"}, 4,
         "the world's meshes hold more than 16777216 indices: 28 draw items are not drawn", 32, 448},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        add_repeated_world(files, c.map, 1, c.objects, c.models);
        assets::IgnoreProgress progress;
        test_support::reset_peak();
        const long before = test_support::peak_kib();
        auto world = assets::map::read_world(files.files, c.map, progress, {.threads = 2, .limits = tight_limits});
        const long peak = test_support::peak_kib();
        EXPECT_LT(peak - before, c.peak_mib * 1024) << peak / 1024 << " MiB";
        ASSERT_TRUE(world) << world.error().to_string();
        EXPECT_EQ(world->meshes.size(), c.meshes);
        std::vector<std::string> expected;
        if (!c.left_out.empty())
            expected.push_back(c.left_out);
        expected.resize(expected.size() + c.item_warnings);
        expected.push_back("no world_physics");
        ASSERT_EQ(world->warnings.size(), expected.size());
        for (std::size_t w = 0; w < expected.size(); ++w) {
            if (expected[w].empty()) {
                EXPECT_TRUE(world->warnings[w].starts_with(c.models.back() + ": ")) << world->warnings[w];
            } else {
                EXPECT_EQ(world->warnings[w], expected[w]);
            }
        }
    }
}

// Placings of a large and a small model in turn past the world's vertices: the items kept are the ones that fit
// in draw-item order, each in turn while it fits, whatever the threads and whichever model's run is read first.
TEST(World, TheItemsKeptPastTheGeometryLimitsAreTheSameWhateverTheThreads)
{
    LooseFiles files;
    files.add("models/large.vmdl", zero_model(1u << 20, 0, true));
    files.add("models/small.vmdl", zero_model(1u << 18, 0, true));
    add_repeated_world(files, "turns", 1, 40, {"models/large.vmdl", "models/small.vmdl"});
    // Six turns take 7.5 Mi of the 8 Mi vertices; past them only two small placings fit.
    std::vector<std::size_t> expected;
    for (int k = 0; k < 6; ++k)
        expected.insert(expected.end(), {1u << 20, 1u << 18});
    expected.insert(expected.end(), {1u << 18, 1u << 18});
    for (const std::size_t threads : {1, 4, 4}) {
        SCOPED_TRACE(threads);
        assets::IgnoreProgress progress;
        auto world = assets::map::read_world(files.files, "turns", progress, {.threads = threads, .limits = tight_limits});
        ASSERT_TRUE(world) << world.error().to_string();
        std::vector<std::size_t> kept;
        for (const auto& mesh : world->meshes)
            kept.push_back(mesh.positions.size());
        EXPECT_EQ(kept, expected);
        EXPECT_EQ(world->warnings,
                  (std::vector<std::string>{"the world's meshes hold more than 8388608 vertices: 26 draw items are not drawn",
                                            "no world_physics"}));
    }
}

// Small files whose draw items, nodes or decoded bytes add up past what one world may hold: the read is refused
// with the limit's text, and the memory taken stays near the limit instead of growing with the repeats.
TEST(World, RefusesWorldsThatAddUpPastTheirLimits)
{
    WEIGHS_MEMORY();
    const assets::map::WorldLimits tight = tight_limits;
    LooseFiles files;
    // Models of 64 MiB of vertices each for a draw call with no indices: nothing to show, much to read.
    std::vector<std::string> unused;
    for (int m = 0; m < 17; ++m) {
        unused.push_back("models/unused" + std::to_string(m) + ".vmdl");
        files.add(unused.back(), zero_model((64u << 20) / 12, 0));
    }
    struct Case {
        const char* map;
        std::size_t nodes, objects;
        std::vector<std::string> models;
        std::string error;
        long peak_mib; // at most: what is kept up to the limit, the models being read and the sanitizer's quarantine
    };
    const Case cases[] = {
        {"unused", 1, 17, unused, "the world's files decode to more than 1073741824 bytes", 640},
        {"items", 4096, 65, {"models/absent.vmdl"}, "the world has more than 262144 draw items", 448},
        {"nodes", 4097, 0, {"models/absent.vmdl"}, "the world lists more than 4096 world nodes", 448},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        add_repeated_world(files, c.map, c.nodes, c.objects, c.models);
        assets::IgnoreProgress progress;
        test_support::reset_peak();
        const long before = test_support::peak_kib();
        auto world = assets::map::read_world(files.files, c.map, progress, {.threads = 2, .limits = tight});
        const long peak = test_support::peak_kib();
        EXPECT_LT(peak - before, c.peak_mib * 1024) << peak / 1024 << " MiB";
        if (world) {
            ADD_FAILURE() << "read: " << world->meshes.size() << " meshes, " << world->warnings.size() << " warnings";
            continue;
        }
        EXPECT_EQ(world.error().to_string(), c.error);
    }
}

// Models whose buffers decode to hundreds of MB from files of a few KB, placed with no draw call to show: each read
// on a pool thread took up to a 1 GiB of its own. They take out of the world's one room now, a model past it alone
// left out with the room's text in one warning, and models that pass it together only when read at once giving
// their part back once their run is placed.
TEST(World, TheModelsReadAtOnceShareTheWorldsRoom)
{
    WEIGHS_MEMORY();
    const assets::map::WorldLimits limits;
    const std::uint64_t room = limits.held_bytes;
    struct Case {
        const char* map;
        std::size_t models;
        std::uint64_t buffer_bytes; // of each model
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"past", 2, std::uint64_t{600} << 20,
         {fmt::format("the world's reads and kept copies take more than {} bytes in memory: 2 draw items are not drawn",
                      room),
          "no world_physics"}},
        {"together", 12, std::uint64_t{96} << 20, {"no world_physics"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        LooseFiles files;
        std::vector<std::string> models;
        for (std::size_t m = 0; m < c.models; ++m) {
            models.push_back("models/" + std::string(c.map) + std::to_string(m) + ".vmdl");
            files.add(models.back(), zero_model(static_cast<std::uint32_t>(c.buffer_bytes / 12), 0));
        }
        add_repeated_world(files, c.map, 1, c.models, models);
        assets::IgnoreProgress progress;
        test_support::HeapTaken heap;
        {
            auto world = assets::map::read_world(files.files, c.map, progress, {.threads = 2, .limits = limits});
            ASSERT_TRUE(world) << world.error().to_string();
            EXPECT_EQ(world->warnings, c.warnings);
        }
        EXPECT_LT(heap.bytes(), room + (std::uint64_t{64} << 20)) << "bytes of heap at the peak";
    }
}

// An entity's keys are copied out of its lump's values while the entity is read, lists and all: a lump of one
// entity whose key holds 4 Mi values (128 MiB) made as much again beside them, unseen by the world's room. The copy
// is taken from the room before it is made, and with the lump's values it passes a room of 256 MiB.
TEST(World, AnEntitysKeysTakeTheirCopyFromTheRoomBeforeItIsMade)
{
    WEIGHS_MEMORY();
    const assets::map::WorldLimits limits{.held_bytes = std::uint64_t{256} << 20};
    LooseFiles files;
    const assets::kv3::Array big(std::size_t{4} << 20, Value(true));
    auto keys = obj({{"keyValues3Data",
                      obj({{"values", obj({{"classname", text("info_target")}, {"big", Value(big)}})}})}});
    files.add_data("maps/keys/entities.vents", obj({{"m_entityKeyValues", arr({keys})}}));
    files.add_data("maps/keys/world.vwrld", world_of({}, {text("maps/keys/entities.vents")}));
    assets::IgnoreProgress progress;
    test_support::HeapTaken heap;
    {
        auto world = assets::map::read_world(files.files, "keys", progress, {.threads = 2, .limits = limits});
        ASSERT_FALSE(world) << world->warnings.size() << " warnings";
        EXPECT_EQ(world.error().to_string(),
                  fmt::format("the world's reads and kept copies take more than {} bytes in memory", limits.held_bytes));
    }
    EXPECT_LT(heap.bytes(), limits.held_bytes + (std::uint64_t{64} << 20)) << "bytes of heap at the peak";
}

// A model of `calls` draw calls over one vertex each, from a file of a few KB: each placing makes that many meshes.
cs2_files::Bytes many_calls_model(std::size_t calls)
{
    constexpr std::uint32_t plain = 1u << 26;
    cs2_files::VbibBuffer vertex_buffer{1, 12 | plain, {{"POSITION", 0, 6, 0}}, cs2_files::Bytes(12, 0)};
    cs2_files::VbibBuffer index_buffer{3, 4 | plain, {}, cs2_files::Bytes(12, 0)};
    auto call = obj({{"m_nPrimitiveType", text("RENDER_PRIM_TRIANGLES")},
                     {"m_nIndexCount", num(3)},
                     {"m_indexBuffer", obj({{"m_hBuffer", num(0)}})},
                     {"m_vertexBuffers", arr({obj({{"m_hBuffer", num(0)}})})}});
    return one_mesh_model(vertex_buffer, index_buffer, Value(assets::kv3::Array(calls, call)));
}

// Meshes of one vertex each cost their records and lists far more than their geometry: a world that places a model
// of 4096 draw calls 256 times meets the world's room, within the ceiling. The placings that fit are drawn, each
// whole, and the rest are left out with one warning; the materials and the collision are still read.
TEST(World, ManyMeshesOfOneVertexMeetTheRoomWithinTheCeiling)
{
    WEIGHS_MEMORY();
    const assets::map::WorldLimits limits;
    LooseFiles files;
    files.add("models/calls.vmdl", many_calls_model(4096));
    add_repeated_world(files, "calls", 1, 256, {"models/calls.vmdl"});
    assets::IgnoreProgress progress;
    test_support::HeapTaken heap;
    {
        auto world = assets::map::read_world(files.files, "calls", progress, {.threads = 2, .limits = limits});
        ASSERT_TRUE(world) << world.error().to_string();
        EXPECT_GT(world->meshes.size(), 0u);
        EXPECT_EQ(world->meshes.size() % 4096, 0u) << "a placing is drawn whole or not at all";
        const std::size_t drawn = world->meshes.size() / 4096;
        ASSERT_EQ(world->warnings.size(), 2u);
        EXPECT_EQ(world->warnings[0],
                  fmt::format("the world's reads and kept copies take more than {} bytes in memory: {} draw items are "
                              "not drawn",
                              limits.held_bytes, 256 - drawn));
        EXPECT_EQ(world->warnings[1], "no world_physics");
        EXPECT_EQ(world->materials.size(), 1u);
    }
    EXPECT_LT(heap.bytes(), assets::map::read_world_heap_ceiling(limits)) << "bytes of heap at the peak";
}

// A KV3 file keeps a text once however many values name it, but each draw item keeps its own copy of its model's,
// skin's and overriding material's names, each placed draw call of its material's and each entity that can be
// broken or opened of its target name: those copies count toward
// what the world's files decode to, before they are made (here 256 items or overrides naming one text of 1 MiB took
// 256 MiB for them and as much again for the items' warnings, and 8 placings of 64 draw calls 600 MiB).
TEST(World, NamesCopiedForEachItemMeetTheDecodeLimit)
{
    WEIGHS_MEMORY();
    const assets::map::WorldLimits tight{.decoded_bytes = std::uint64_t{64} << 20};
    const std::string long_name = "models/" + std::string(1 << 20, 'n') + ".vmdl";
    LooseFiles files;
    assets::kv3::Array named, plain, overrides, entities, breakables;
    for (int k = 0; k < 256; ++k) {
        breakables.push_back(obj({{"keyValues3Data",
                                   obj({{"values", obj({{"classname", text("func_breakable")}, {"targetname", text(long_name)}})}})}}));
        named.push_back(obj({{"m_renderableModel", text(long_name)}}));
        overrides.push_back(obj({{"m_nSceneObjectIndex", num(0)}, {"m_pMaterial", text(long_name)}}));
        entities.push_back(obj({{"keyValues3Data",
                                 obj({{"values", obj({{"classname", text("prop_static")}, {"model", text(long_name)}})}})}}));
    }
    plain.push_back(obj({{"m_renderableModel", text("models/absent.vmdl")}, {"m_skin", text(long_name)}}));
    // A model whose draw calls all name the long text, placed eight times.
    cs2_files::MeshSpec spec;
    for (int d = 0; d < 64; ++d)
        spec.draws.push_back(cs2_files::box_draw({0, 0, 0}, {1, 1, 1}, 1, long_name));
    files.add("models/named.vmdl", cs2_files::model_resource(spec, obj({})));
    assets::kv3::Array placed(8, obj({{"m_renderableModel", text("models/named.vmdl")}}));
    struct Case {
        const char* map;
        Value node;
        Value lump;
    };
    const Case cases[] = {
        {"models", obj({{"m_sceneObjects", Value(named)}}), obj({})},
        {"overrides", obj({{"m_sceneObjects", Value(plain)}, {"m_materialOverrides", Value(overrides)}}), obj({})},
        {"props", obj({}), obj({{"m_entityKeyValues", Value(entities)}})},
        {"materials", obj({{"m_sceneObjects", Value(placed)}}), obj({})},
        {"targets", obj({}), obj({{"m_entityKeyValues", Value(breakables)}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        const std::string folder = std::string("maps/") + c.map;
        files.add_data(folder + "/node.vwnod", c.node);
        files.add_data(folder + "/entities.vents", c.lump);
        files.add_data(folder + "/world.vwrld",
                       world_of({node_ref(folder + "/node")}, {text(folder + "/entities.vents")}));
        assets::IgnoreProgress progress;
        test_support::reset_peak();
        const long before = test_support::peak_kib();
        auto world = assets::map::read_world(files.files, c.map, progress, {.threads = 2, .limits = tight});
        EXPECT_LT(test_support::peak_kib() - before, 128 * 1024) << "KiB of peak memory taken";
        if (world) {
            ADD_FAILURE() << "read: " << world->meshes.size() << " meshes, " << world->warnings.size() << " warnings";
            continue;
        }
        EXPECT_EQ(world.error().to_string(), "the world's files decode to more than 67108864 bytes");
    }
}

// Each aggregate of a node is copied whole into its draw item, with its fragments' list: a node of one aggregate of a
// million fragment values (a block of 1 MB, 32 MiB of values) named 32 times by its world kept 1 GiB of copies while
// its file was charged 1 MB a read. The copies count toward what the world's files decode to, before they are made.
TEST(World, AggregatesCopiedForEachItemMeetTheDecodeLimit)
{
    WEIGHS_MEMORY();
    const assets::map::WorldLimits tight{.decoded_bytes = std::uint64_t{256} << 20};
    LooseFiles files;
    const assets::kv3::Array fragments(std::size_t{1} << 20, Value(true));
    files.add_data("maps/aggregates/node.vwnod",
                   obj({{"m_aggregateSceneObjects", arr({obj({{"m_renderableModel", text("models/absent.vmdl")},
                                                               {"m_fragmentTransforms", Value(fragments)}})})}}));
    const assets::kv3::Array references(32, node_ref("maps/aggregates/node"));
    files.add_data("maps/aggregates/world.vwrld", obj({{"m_worldNodes", Value(references)}}));
    assets::IgnoreProgress progress;
    test_support::HeapTaken heap;
    auto world = assets::map::read_world(files.files, "aggregates", progress, {.threads = 2, .limits = tight});
    // The copies up to the limit, beside one read of the node with its values.
    EXPECT_LT(heap.bytes(), tight.decoded_bytes + (std::uint64_t{64} << 20)) << "bytes of heap at the peak";
    ASSERT_FALSE(world) << world->warnings.size() << " warnings";
    EXPECT_EQ(world.error().to_string(), "the world's files decode to more than 268435456 bytes");
}

// The editor closing while a map loads: a stop asked for in the middle of the models ends the read with the stop's
// text instead of a world, the models after it failing at their first take.
TEST(World, AStopAskedForWhileTheModelsAreReadEndsTheRead)
{
    LooseFiles files;
    files.add("models/a.vmdl", zero_model(3, 3));
    files.add("models/b.vmdl", zero_model(3, 3));
    add_repeated_world(files, "stopped", 1, 1024, {"models/a.vmdl", "models/b.vmdl"});
    struct StopAtTheModels final : assets::ProgressSink {
        std::stop_source stop;
        void report(std::string_view stage, float) override
        {
            if (stage.starts_with("Building geometry"))
                stop.request_stop();
        }
    } progress;
    auto world = assets::map::read_world(files.files, "stopped", progress,
                                         {.threads = 2, .limits = {}, .stop = progress.stop.get_token()});
    ASSERT_FALSE(world) << world->meshes.size() << " meshes";
    EXPECT_EQ(world.error().to_string(), "the read was stopped");
}

// A lump that names itself as its child three times reaches 3^8 lumps at the deepest level: the walk stops at the
// limit with a warning, and what it read before stays.
TEST(World, EntityLumpsThatNameThemselvesStopAtTheLimit)
{
    LooseFiles files;
    const std::string lump = "maps/loop/entities/loop.vents";
    auto keys = obj({{"keyValues3Data", obj({{"values", obj({{"classname", text("prop_static")}, {"model", text("models/absent.vmdl")}})}})}});
    files.add_data(lump, obj({{"m_entityKeyValues", arr({keys})}, {"m_childLumps", arr({text(lump), text(lump), text(lump)})}}));
    files.add_data("maps/loop/world.vwrld", world_of({}, {text(lump)}));
    Reports reports;
    auto world = assets::map::read_world(files.files, "loop", reports);
    ASSERT_TRUE(world) << world.error().to_string();
    ASSERT_FALSE(world->warnings.empty());
    EXPECT_EQ(world->warnings.front(), "entities " + lump + ": the entity lumps reach more than 4096 lumps");
    // Every lump read before the limit placed its entity's model, and each of them failed on its own.
    EXPECT_EQ(world->warnings.size(), 1u + 4096 + 1);
    EXPECT_EQ(world->warnings[1], "models/absent.vmdl: model not found");
    EXPECT_EQ(world->warnings.back(), "no world_physics");
}

} // namespace
