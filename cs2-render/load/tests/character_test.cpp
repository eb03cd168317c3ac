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

} // namespace
