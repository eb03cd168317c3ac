// The figures of a picture on the software driver with the validation layer on: the arena's bots as figures, their
// models loaded once, drawn where the bots stand, and the models trimmed to the most recently used.
#include "cs2-render/helper/process/scene/figures.h"

#include "cs2-render/helper/process/tests/helper_run.h"

#include "cs2-render/gpu/readback.h"
#include "cs2-render/gpu/tests/renderer_fixture.h"
#include "cs2-render/load/install.h"
#include "cs2-render/load/map_loader.h"



#include <gtest/gtest.h>

namespace {

using namespace render::scene;
namespace fs = std::filesystem;

using render::helper::testing::json_value;

// Bots are first turned from the arena's JSON into figures, then FigureModels loads the figures'
// models into the renderer and the picture is read back to look at single pixels. The callback
// given to prepare records each path it is called with, so the tests count loads without looking
// inside the cache. A picture shows the figures of the prepare before it, and trim between
// pictures decides which models stay.
constexpr std::size_t kept_after_a_job = 16;

TEST(SceneFigures, EnabledBotsWithTheirWeapons)
{
    // Each bot covers one case: a leans on defaults, b is disabled, c brings its own agent and an
    // empty weapon, and d has no position.
    const auto arena = json_value(R"({"Skill":{"Weapon":"weapon_awp"},"Bots":[
        {"Id":"a","Pos":{"X":1,"Y":2,"Z":3},"Yaw":-90,"Team":"CT"},
        {"Id":"b","Pos":{"X":4,"Y":5,"Z":6},"Enabled":false},
        {"Id":"c","Pos":{"X":7,"Y":8,"Z":9},"Yaw":725,"Weapon":"","Skill":{"Weapon":"weapon_deagle"},
         "Agent":"agents/models/tm_leet/tm_leet.vmdl"},
        {"Id":"d","Weapon":"weapon_m4a1"}]})");
    const auto figures = bots_as_figures(arena);
    ASSERT_EQ(figures.size(), 2u) << "a disabled bot and one without a place are left out";
    // Bot a names no agent, so it gets the one for its team, CT.
    EXPECT_EQ(figures[0].agent, "agents/models/ctm_sas/ctm_sas.vmdl");
    EXPECT_EQ(figures[0].weapon, std::optional<std::string>("weapon_awp")) << "the arena's skill";
    // Yaw is wrapped into one positive turn: -90 + 360 = 270 here, and 725 - 720 = 5 for bot c.
    EXPECT_EQ(figures[0].yaw, 270);
    EXPECT_EQ((std::array{figures[0].position.x, figures[0].position.y, figures[0].position.z}),
              (std::array{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(figures[1].agent, "agents/models/tm_leet/tm_leet.vmdl");
    // The empty Weapon falls through to the bot's own Skill, which wins over the arena's
    // weapon_awp.
    EXPECT_EQ(figures[1].weapon, std::optional<std::string>("weapon_deagle")) << "an empty text counts as none";
    EXPECT_EQ(figures[1].yaw, 5);
    // With neither an arena skill nor anything on the bot, the last fallback is the AK-47.
    EXPECT_EQ(bot_weapon(nullptr, json_value("{}")), "weapon_ak47");
    EXPECT_EQ(bot_weapon(nullptr, json_value(R"({"Weapon":"weapon_p90"})")), "weapon_p90");
}

class FiguresDrawn : public render::gpu::testing::RendererTest {
protected:
    void SetUp() override
    {
        // The base goes first because the tests use its renderer and device; the install must be
        // on disk before a test opens game files or loads the map.
        RendererTest::SetUp();
        render::helper::testing::write_helper_install(temp_.path());
    }
    std::shared_ptr<const assets::GameFiles> game_files()
    {
        return render::helper::testing::synthetic_game_files(temp_.path(), cache_);
    }
    std::vector<std::uint8_t> draw(const render::Camera& camera)
    {
        renderer_->render_frame(camera, width, height, 4, render::gpu::ViewSwitches{0x00010101}, 0);
        auto picture = render::gpu::read_frame(*renderer_);
        // A fatal assertion needs a function returning void, so a failed readback is recorded here
        // and an empty picture returned.
        EXPECT_TRUE(picture);
        return picture ? picture->pixels : std::vector<std::uint8_t>{};
    }
    static constexpr std::uint32_t width = 320, height = 180;
    // Declared before the cache, so destroyed after it: the folder outlives the archives cached
    // from it.
    platform::testing::TempFolder temp_;
    render::load::ArchiveCache cache_;
};

TEST_F(FiguresDrawn, AFigureStandsWhereItsBotIs)
{
    render::load::MapLoadRequest request{temp_.path(), "mf_synthetic", temp_.path() / "scratch", 1024,
                                         device_->block_compression()};
    auto map = render::load::load_map(request, cache_, {});
    ASSERT_TRUE(map) << map.error();
    render::load::install_loaded_map(*renderer_, *map);

    render::Camera camera;
    // The same size as draw uses, so that world_to_screen gives coordinates in the picture's own
    // pixels.
    camera.width = float(width);
    camera.height = float(height);
    camera.fov_y = 1.287f;
    // Off the room's diagonal, where the map's own preview of the character stands.
    camera.eye = {-100, -100, 64};
    // Aimed at the middle of the place where the figure will stand, about 304 units away.
    camera.look_at({200, -150, 48});

    FigureModels models(game_files(), 1024, device_->block_compression());
    // Drawn before any figure is prepared, as the background to compare with.
    const auto empty = draw(camera);
    Figure figure;
    figure.agent = render::helper::testing::synthetic_agent;
    figure.position = {200, -150, 0};
    std::vector<std::string> loads;
    models.prepare(*renderer_, std::vector<Figure>{figure}, [&](std::string_view path) { loads.emplace_back(path); });
    const auto shown = draw(camera);
    models.prepare(*renderer_, std::vector<Figure>{figure}, [&](std::string_view path) { loads.emplace_back(path); });
    EXPECT_EQ(loads, std::vector<std::string>{figure.agent}) << "loaded once";

    auto pixel = [&](const std::vector<std::uint8_t>& rgba, render::Vec3 point) {
        auto at = camera.world_to_screen(point);
        EXPECT_TRUE(at);
        // Rows of four-byte pixels: x 160, y 90 starts at byte (90 * 320 + 160) * 4 = 115840.
        const std::size_t i = (std::size_t(at->second) * width + std::size_t(at->first)) * 4;
        return std::array{int(rgba[i]), int(rgba[i + 1]), int(rgba[i + 2])};
    };
    // Three heights up the body, so a figure that is sunk, floating or cut short fails at one of
    // them.
    for (float z : {16.0f, 48.0f, 80.0f}) {
        SCOPED_TRACE(z);
        const auto body = pixel(shown, {200, -150, z});
        const auto behind = pixel(empty, {200, -150, z});
        EXPECT_GT(body[0], body[1] + 40) << body[0] << "," << body[1] << "," << body[2] << ": the agent's red";
        // Red alone could come from the room; the change in green and blue shows that the figure
        // covers what was there.
        EXPECT_GT(std::abs(body[1] - behind[1]) + std::abs(body[2] - behind[2]), 40)
            << behind[0] << "," << behind[1] << "," << behind[2] << ": what stands behind it";
    }

    // Trimmed to none: the model is dropped, and the next picture loads it again.
    models.trim(*renderer_, 0);
    EXPECT_TRUE(models.recency().empty());
    models.prepare(*renderer_, std::vector<Figure>{figure}, [&](std::string_view path) { loads.emplace_back(path); });
    // One load from the first prepare and one after the trim.
    EXPECT_EQ(loads.size(), 2u);
}

// A model the game files refuse is read once for as long as those files are the scene's: each picture of a job and
// each job after it draws without it, without reading it again.
TEST_F(FiguresDrawn, AModelTheFilesRefuseIsReadOnceForAllJobs)
{
    FigureModels models(game_files(), 1024, device_->block_compression());
    Figure missing;
    missing.agent = "agents/models/none/none.vmdl";
    missing.position = {200, -150, 0};
    Figure found = missing;
    found.agent = render::helper::testing::synthetic_agent;
    // The refused model comes first, so the test also shows that its failure does not keep the
    // next figure from loading.
    const std::vector<Figure> figures{missing, found};
    std::vector<std::string> loads;
    // Two jobs of two pictures ask for two models each, eight requests in all, yet only two loads
    // may be recorded.
    for (int job = 0; job < 2; ++job) {
        for (int picture = 0; picture < 2; ++picture)
            models.prepare(*renderer_, figures, [&](std::string_view path) { loads.emplace_back(path); });
        // The limit is well above the two models used, so the good one stays loaded, and the
        // refusal must outlast the trim too.
        models.trim(*renderer_, kept_after_a_job);
    }
    EXPECT_EQ(loads, (std::vector<std::string>{missing.agent, found.agent}));
}

} // namespace
