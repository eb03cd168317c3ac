// The synthetic map loaded from its install, installed on the renderer with a posed character and the editor's
// overlay, and drawn from two cameras on the software driver with the validation layer on, against committed
// pictures.
#include "cs2-render/load/character.h"
#include "cs2-render/load/install.h"
#include "cs2-render/load/map_loader.h"

#include "cs2-render/load/tests/synthetic_install.h"
#include "cs2-render/gpu/readback.h"
#include "cs2-render/gpu/tests/golden.h"
#include "cs2-render/gpu/tests/renderer_fixture.h"
#include "cs2-render/pose/character_set.h"

#include "cs2-assets/discovery.h"

#include <gtest/gtest.h>

namespace {

namespace load = render::load;
namespace gpu = render::gpu;
using Names = cs2_files::SyntheticNames;

class MapRender : public gpu::testing::RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        load::testing::write_synthetic_install(temp_.path());
    }

    // The shared content the character and its clips are read from.
    std::shared_ptr<const assets::GameFiles> base_files()
    {
        auto archives = cache_.game_archives(temp_.path());
        EXPECT_TRUE(archives) << archives.error();
        auto files = std::make_shared<assets::GameFiles>();
        files->packages = *archives;
        return files;
    }

    gpu::testing::Rgba draw(const render::Camera& camera, gpu::ViewSwitches switches)
    {
        renderer_->render_frame(camera, camera_width, camera_height, 4, switches, 0.5f);
        auto picture = gpu::read_frame(*renderer_);
        EXPECT_TRUE(picture.has_value());
        return {camera_width, camera_height, picture ? picture->pixels : std::vector<std::uint8_t>{}};
    }

    static constexpr std::uint32_t camera_width = 192, camera_height = 112;
    platform::testing::TempFolder temp_;
    load::ArchiveCache cache_;
};

render::Camera camera_at(render::Vec3 eye, render::Vec3 target)
{
    render::Camera camera;
    camera.width = float(192);
    camera.height = float(112);
    camera.eye = eye;
    camera.fov_y = 1.0f;
    camera.look_at(target);
    return camera;
}

TEST_F(MapRender, TheSyntheticMapFromTwoCameras)
{
    load::MapLoadRequest request{temp_.path(), "mf_synthetic", temp_.path() / "scratch", 2048,
                                 device_->block_compression()};
    auto map = load::load_map(request, cache_, {});
    ASSERT_TRUE(map) << map.error();
    ASSERT_EQ(map->warnings, std::vector<std::string>{});
    load::install_loaded_map(*renderer_, *map);
    const auto& installed = renderer_->installed();
    ASSERT_TRUE(installed);
    EXPECT_EQ(installed->lightmaps.size(), 2u);
    EXPECT_NE(installed->sky, nullptr);
    EXPECT_EQ(installed->grading.size(), 16u * 16 * 16 * 4);
    EXPECT_EQ(installed->textures.size(), map->textures.size() + 1) << "the white fallback follows the map's";

    // A bot of the synthetic agent, posed by the idle clip (the arm's wave at its middle) and looking down a little.
    auto files = base_files();
    auto agent = load::load_character(*files, Names::character_model, 2048, device_->block_compression());
    ASSERT_TRUE(agent) << agent.error();
    EXPECT_EQ(agent->warnings, std::vector<std::string>{});
    EXPECT_EQ(agent->triangle_count, 3u * 12);
    renderer_->install_model(agent->path, agent->model);
    render::pose::CharacterSet characters;
    characters.files = files;
    characters.known_clips = assets::list_game_files(*files, "animation/anims/world/", ".vnmclip_c");
    characters.register_model(agent->path, false, agent->rig, agent->skeleton);
    render::pose::BotPose bot;
    bot.model = agent->path;
    bot.position = {-180, 120, 0};
    bot.yaw = 30;
    bot.pitch = 10;
    bot.time = 0.5;
    const render::pose::BotPose bots[] = {bot};
    auto [matrices, batches] = characters.pose_frame(bots);
    ASSERT_EQ(batches.size(), 1u);
    std::vector<gpu::SkinGroup> groups;
    for (const auto& b : batches)
        groups.push_back({b.model, b.instances});
    renderer_->update_skinning(renderer_->characters(), matrices, groups);

    // The editor's marks: a see-through green square on the floor and a red post.
    std::vector<gpu::OverlayVertex> marks;
    auto quad = [&](render::Vec3 a, render::Vec3 b, render::Vec3 c, render::Vec3 d, std::array<float, 4> colour) {
        for (const render::Vec3& p : {a, b, c, a, c, d})
            marks.push_back({{p.x, p.y, p.z}, {colour[0], colour[1], colour[2], colour[3]}});
    };
    quad({-360, -360, 1}, {-240, -360, 1}, {-240, -240, 1}, {-360, -240, 1}, {0.2f, 0.9f, 0.3f, 0.5f});
    quad({200, 200, 0}, {216, 200, 0}, {216, 200, 160}, {200, 200, 160}, {1.0f, 0.2f, 0.2f, 0.8f});
    renderer_->set_overlay(marks);

    // From high over the room's corner away from the sun, facing the walls whose shadows cross the floor.
    const auto above = camera_at({420, 380, 640}, {-200, -160, 0});
    gpu::testing::expect_golden("synthetic_map_above", draw(above, gpu::ViewSwitches{0x00010101}));
    // Low, facing the posed bot, with the collision lines on.
    const auto spawn = camera_at({200, 330, 90}, {-180, 120, 50});
    gpu::testing::expect_golden("synthetic_map_spawn", draw(spawn, gpu::ViewSwitches{0x01010101}));
}

// A barn light hung over the floor lights the floor across its opening's frustum, not only the line straight down
// its axis: the map's lit floor off that line is redder than the same floor in the map without the light.
TEST_F(MapRender, ABarnLightLightsTheFloorAroundItsAxis)
{
    const auto barn_root = temp_.path() / "barn";
    load::testing::InstallOptions options;
    options.map.barn_light = true;
    load::testing::write_synthetic_install(barn_root, options);
    const auto camera = camera_at({420, 380, 640}, {-200, -160, 0});
    auto frame_of = [&](const std::filesystem::path& root) {
        load::ArchiveCache cache;
        load::MapLoadRequest request{root, "mf_synthetic", root / "scratch", 2048, device_->block_compression()};
        auto map = load::load_map(request, cache, {});
        EXPECT_TRUE(map) << map.error();
        if (!map)
            return gpu::testing::Rgba{};
        EXPECT_EQ(map->warnings, std::vector<std::string>{});
        load::install_loaded_map(*renderer_, *map);
        return draw(camera, gpu::ViewSwitches{0x00000101});
    };
    const auto dark = frame_of(temp_.path());
    const auto lit = frame_of(barn_root);
    ASSERT_EQ(lit.pixels.size(), dark.pixels.size());
    auto red_gain = [&](render::Vec3 world) {
        auto s = camera.world_to_screen(world);
        EXPECT_TRUE(s.has_value());
        if (!s)
            return 0;
        const std::size_t at = (std::size_t(s->second) * camera_width + std::size_t(s->first)) * 4;
        return int(lit.pixels[at]) - int(dark.pixels[at]);
    };
    // Under the light, 90 units off its axis across the opening's width and 60 along its height, and both.
    for (render::Vec3 floor : {render::Vec3{-150, 150, 0}, render::Vec3{-60, 150, 0}, render::Vec3{-150, 210, 0},
                               render::Vec3{-70, 90, 0}}) {
        SCOPED_TRACE(floor.x);
        SCOPED_TRACE(floor.y);
        EXPECT_GT(red_gain(floor), 12);
    }
}

} // namespace
