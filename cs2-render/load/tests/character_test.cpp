// The character loader on the synthetic agent: geometry in the map's vertex layout with skin records, merged draw
// ranges, the rig on its skeleton, and the failures.
#include "cs2-render/load/character.h"

#include "cs2-render/load/tests/synthetic_install.h"

#include "cs2-assets/vpk/package.h"

#include <gtest/gtest.h>

namespace {

namespace load = render::load;
using Names = cs2_files::SyntheticNames;

TEST(Character, LoadsTheSyntheticAgent)
{
    platform::testing::TempFolder temp;
    const auto files_list = load::testing::synthetic_install_files({});
    auto package = assets::vpk::open_package(cs2_files::write_vpk(cs2_files::build_vpk(files_list, 2), temp.path(), "pak01"));
    ASSERT_TRUE(package);
    assets::GameFiles files;
    files.packages = {*package};

    for (bool bc : {true, false}) {
        SCOPED_TRACE(bc);
        auto agent = load::load_character(files, Names::character_model, 256, bc);
        ASSERT_TRUE(agent) << agent.error();
        EXPECT_EQ(agent->path, Names::character_model);
        EXPECT_EQ(agent->model.vertices.size(), 3u * 24);
        EXPECT_EQ(agent->model.skin.size(), agent->model.vertices.size());
        ASSERT_EQ(agent->model.ranges.size(), 1u) << "three boxes of one material, one range";
        EXPECT_EQ(agent->model.ranges[0].index_count, 3u * 36);
        EXPECT_EQ(agent->triangle_count, 3u * 12);
        EXPECT_EQ(agent->model.textures.size(), 1u);
        EXPECT_EQ(agent->model.materials[0].albedo, std::optional<std::uint32_t>(0));
        EXPECT_EQ(agent->model.vertices[0].color[0], 255);
        EXPECT_EQ(agent->skeleton.bone_names.size(), 4u);
        EXPECT_EQ(agent->model.bone_count, 3u);
        // The top box follows the arm bone (model bone 2), the bottom one the pelvis.
        EXPECT_EQ(agent->model.skin.back().joints[0], 2);
        EXPECT_EQ(agent->model.skin.front().joints[0], 0);
        EXPECT_EQ(agent->model.skin.front().weights[0], 255);
        EXPECT_EQ(agent->rig.bone_map[2], std::optional<std::size_t>(3));
    }

    auto missing = load::load_character(files, "models/synthetic/nobody.vmdl", 2048, true);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "models/synthetic/nobody.vmdl isn't in the game files");
}

// The joints of the skin records index the bones the GPU holds for each instance: a remapping table that names a
// bone beyond the model's skeleton must not send a vertex outside them.
TEST(Character, JointsStayWithinTheModelsBones)
{
    using namespace assets::kv3;
    auto member = [](const char* name, Value v) { return Member{make_text(name), std::move(v)}; };
    auto ints = [](std::initializer_list<std::int64_t> values) {
        Array out;
        for (auto v : values)
            out.emplace_back(v);
        return Value(std::move(out));
    };
    cs2_files::MeshSpec mesh;
    for (int part = 0; part < 2; ++part) {
        auto draw = cs2_files::box_draw({-8, -8, 32.0f * part}, {8, 8, 32.0f * part + 32}, 1, Names::agent_material);
        draw.blend_indices.assign(draw.positions.size(), {static_cast<std::uint8_t>(part), 1, 0, 0});
        draw.blend_weights.assign(draw.positions.size(), {128, 127, 0, 0});
        mesh.draws.push_back(std::move(draw));
    }
    Array names{Value(make_text("pelvis")), Value(make_text("spine_0"))};
    Object skeleton{member("m_boneName", Value(std::move(names))), member("m_nParent", ints({-1, 0}))};
    // Mesh bone 0 is model bone 1; mesh bone 1 names bone 40000 of a two-bone model.
    Object data{member("m_modelSkeleton", Value(std::move(skeleton))), member("m_remappingTable", ints({1, 40000})),
                member("m_remappingTableStarts", ints({0})),
                member("m_vecNmSkeletonRefs", Value(Array{Value(make_text(Names::skeleton))}))};
    const std::string name = "models/synthetic/stray_bones.vmdl";
    platform::testing::TempFolder temp;
    load::testing::InstallOptions options;
    options.extra.push_back({name + "_c", cs2_files::model_resource(mesh, Value(std::move(data)))});
    const auto files_list = load::testing::synthetic_install_files(options);
    auto package = assets::vpk::open_package(cs2_files::write_vpk(cs2_files::build_vpk(files_list, 2), temp.path(), "pak01"));
    ASSERT_TRUE(package);
    assets::GameFiles files;
    files.packages = {*package};

    auto model = load::load_character(files, name, 256, false);
    ASSERT_TRUE(model) << model.error();
    ASSERT_EQ(model->model.bone_count, 2u);
    ASSERT_FALSE(model->model.skin.empty());
    std::size_t stray = 0;
    for (const auto& skin : model->model.skin)
        for (auto joint : skin.joints)
            stray += joint >= model->model.bone_count;
    EXPECT_EQ(stray, 0u) << "joints beyond the model's bones";
    EXPECT_EQ(model->model.skin.front().joints[0], 1) << "a bone the model has keeps its place";
}

} // namespace
