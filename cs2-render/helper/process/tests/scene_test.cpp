// The scene that draws a job's pictures, on the software driver: placed models, the aim ring,
// the baked-lighting choice, and the gun's flash and thrown shells seen through the player's eyes.
#include "cs2-render/helper/process/scene/scene.h"

#include "cs2-render/helper/process/tests/helper_run.h"

#include "cs2-render/gpu/tests/renderer_fixture.h"
#include "cs2-render/load/install.h"
#include "cs2-render/load/map_loader.h"

#include "cs2-assets/tests/kv3_build.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

using namespace render::scene;
namespace fs = std::filesystem;
namespace vm = render::pose::viewmodel;

// Paints the ring over a flat grey picture and reads single pixels outwards from the centre. At
// 720 rows the samples find black, green and black bands between roughly 12 and 17 pixels; at 540
// rows each edge moves in by 540 / 720 = 0.75, so 12.5 is black in both sizes but 11.5 turns from
// untouched grey to green.
TEST(SceneAimRing, BandsScaleWithThePictureHeight)
{
    struct Case {
        std::uint32_t width, height;
        float distance; // from the centre, along the row below it
        std::array<int, 3> colour;
    };
    constexpr std::array<int, 3> green{200, 245, 60}, black{0, 0, 0}, grey{90, 90, 90};
    const Case cases[] = {
        {1280, 720, 12.5f, black}, {1280, 720, 13.5f, green}, {1280, 720, 15.5f, green},
        {1280, 720, 16.5f, black}, {1280, 720, 17.5f, grey},  {1280, 720, 11.5f, grey},
        {960, 540, 11.5f, green},  {960, 540, 10.5f, green},  {960, 540, 12.5f, black},
        {960, 540, 9.5f, black},   {960, 540, 13.5f, grey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " at " << c.distance);
        // Every byte starts at 90, so a grey reading means the ring left that pixel alone.
        Picture picture{c.width, c.height, std::vector<std::uint8_t>(std::size_t(c.width) * c.height * 4, 90)};
        draw_aim_ring(picture);
        // Half a pixel comes off because a pixel's centre lies at its index plus 0.5: for 1280
        // wide and a distance of 12.5, x is 640 + 12.5 - 0.5 = 652, whose centre is 12.5 from the
        // middle.
        const std::size_t x = std::size_t(float(c.width) / 2 + c.distance - 0.5f), y = c.height / 2;
        const std::uint8_t* p = &picture.rgba[(y * c.width + x) * 4];
        EXPECT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), c.colour);
    }
}

constexpr const char* shell_model = "weapons/models/shared/shells/shell_762.vmdl";

// Builds a synthetic install in a temporary folder, loads its map into the renderer and sets a
// scene over it. Without a device SetUp returns early and scene_ stays empty, which is why each
// test asserts it first.
class SceneDrawn : public render::gpu::testing::RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        if (!device_)
            return;
        // The synthetic install with a rifle in the player's hands: the character's copy as the arms, a bar held
        // before the eye as the rifle, whose firing clip names a bright flash sheet and a box as its shell.
        using Names = cs2_files::SyntheticNames;
        using namespace kv3_build;
        render::load::testing::InstallOptions options;
        const std::string agent = std::string(Names::character_model) + "_c";
        options.copies = {{agent, std::string(render::helper::testing::synthetic_agent) + "_c"},
                          {agent, "weapons/models/shared/arms/weapon_arms.vmdl_c"},
                          {std::string(Names::skeleton) + "_c", "animation/skeletons/characters/viewmodel.vnmskel_c"}};
        // One particle event of the firing clip. The shell's event is marked by its config and the
        // flash's by its tags, so each leaves the other field empty.
        const auto event = [](const char* system, const char* tags, const char* config) {
            return obj({{"_class", text("CNmParticleEvent")},
                        {"m_hParticleSystem", text(system)},
                        {"m_tags", text(tags)},
                        {"m_config", text(config)}});
        };
        // The files form two chains that start at the clip. The shell's particle system names the
        // box model directly; the flash's system has no texture of its own, only a child system
        // that names the sheet. References inside the files lack the "_c" that the stored file
        // names carry.
        options.extra = {
            {"weapons/models/ak47/weapon_rif_ak47.vmdl_c", render::helper::testing::box_model({6, -1.5f, -6}, {26, 1.5f, -3})},
            {std::string(shell_model) + "_c", render::helper::testing::box_model({-2, -1, -1}, {2, 1, 1})},
            {"animation/anims/viewmodel/rifle/rifle_ak/shoot1_ak.vnmclip_c",
             cs2_files::data_resource(obj({{"m_events", arr({event("particles/ak_shell.vpcf", "", "shell_eject"),
                                                             event("particles/ak_muzzleflash.vpcf", "muzzleflash",
                                                                   "")})}}))},
            {"particles/ak_shell.vpcf_c", cs2_files::data_resource(obj({{"m_model", text(shell_model)}}))},
            {"particles/ak_muzzleflash.vpcf_c",
             cs2_files::data_resource(obj({{"m_children", arr({text("particles/ak_primaryflash.vpcf")})}}))},
            {"particles/ak_primaryflash.vpcf_c",
             cs2_files::data_resource(obj({{"m_texture", text("materials/particle/flash.vtex")}}))},
            {"materials/particle/flash.vtex_c", render::load::testing::bc1_texture(8, {255, 240, 200})},
        };
        render::load::testing::write_synthetic_install(temp_.path(), options);

        // The block compression answer comes from the device and goes unchanged to the map, the
        // figures, the rig and the scene, so that all of them agree on it.
        render::load::MapLoadRequest request{temp_.path(), "mf_synthetic", temp_.path() / "scratch", 1024,
                                             device_->block_compression()};
        auto map = render::load::load_map(request, cache_, {});
        ASSERT_TRUE(map) << map.error();
        // The renderer takes the map while it is still whole; the collision tree is moved out of
        // it only afterwards.
        render::load::install_loaded_map(*renderer_, *map);
        world_.emplace(std::move(map->collision_bvh));

        files_ = render::helper::testing::synthetic_game_files(temp_.path(), cache_);
        ASSERT_TRUE(files_);
        figures_.emplace(files_, 1024, device_->block_compression());
        rig_.emplace(files_, 1024, device_->block_compression());
        // The scene gets the addresses of the figures, the rig and the world, so these three have
        // to be in place before it and must not be emplaced again while it lives.
        scene_.emplace(*renderer_, &*figures_, &*rig_, &*world_, device_->block_compression());
    }

    // Draws at the fixture's size and appends each path the scene reports to loads_. That list is
    // not cleared between draws, so a test can count loads over several pictures. A failed draw is
    // recorded as a test failure and gives an empty picture.
    Picture draw(const SceneDesc& desc)
    {
        auto picture = scene_->draw(desc, width, height, 0, [&](std::string_view path) { loads_.emplace_back(path); });
        EXPECT_TRUE(picture) << picture.error();
        return picture ? std::move(*picture) : Picture{};
    }
    // Fractions are cut off, so (240.7, 135.2) reads the pixel at byte (135 * 480 + 240) * 4 =
    // 260160. The pixel has to lie inside the 480 x 270 picture.
    std::array<int, 3> at(const Picture& picture, std::pair<float, float> pixel) const
    {
        const std::size_t i = (std::size_t(pixel.second) * width + std::size_t(pixel.first)) * 4;
        return {picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]};
    }
    // The player at the room's corner, looking across it, the rifle in the hands.
    SceneDesc through_the_eyes() const
    {
        SceneDesc desc;
        desc.camera.fov_y = 1.287f;
        desc.camera.eye = {-300, -300, 64};
        // The target is as high as the eye and equally far along x and y, so the view is level at
        // a yaw of 45 degrees. The eye is set first because the direction is taken from it.
        desc.camera.look_at({300, 300, 64});
        desc.view_model.weapon = vm::find_view_model("weapon_ak47", {});
        desc.view_model.mode = ViewModelMode::ArmsAndWeapon;
        return desc;
    }
    // The direction is the camera's yaw as a level unit vector, about (0.71, 0.71, 0) here. Shots
    // differ only in their age, in seconds.
    render::effects::FiringInstance shot(float age) const
    {
        const SceneDesc desc = through_the_eyes();
        const float yaw = desc.camera.yaw * float(std::numbers::pi / 180);
        return {"weapon_ak47", age, 7, desc.camera.eye, {std::cos(yaw), std::sin(yaw), 0}};
    }
    // Writes a picture for looking at when the environment variable names a folder. The result of
    // the write is dropped, so a failed write does not fail the test.
    void keep(const char* name, const Picture& picture)
    {
        if (const char* folder = std::getenv("HELPER_TEST_PICTURES"))
            (void)render::helper::write_jpeg(fs::path(folder) / name, picture, 90);
    }

    // The members below are destroyed in reverse order, so the scene goes before the rig, figures
    // and world it points to.
    static constexpr std::uint32_t width = 480, height = 270;
    platform::testing::TempFolder temp_;
    render::load::ArchiveCache cache_;
    std::optional<sim::bvh::Bvh> world_;
    std::shared_ptr<const assets::GameFiles> files_;
    std::optional<FigureModels> figures_;
    std::optional<ViewModelRig> rig_;
    std::optional<Scene> scene_;
    std::vector<std::string> loads_;
};

TEST_F(SceneDrawn, APlacedModelStandsAtItsTransformAndAMissingOneIsLeftOut)
{
    ASSERT_TRUE(scene_);
    SceneDesc desc;
    desc.camera.fov_y = 1.287f;
    desc.camera.eye = {-100, -100, 64};
    desc.camera.look_at({200, -150, 48});
    // The same view without models serves as the background that the later pixels are compared
    // with.
    const Picture empty = draw(desc);
    EXPECT_TRUE(loads_.empty()) << "the map alone loads nothing";

    render::Mat4 place = render::Mat4::identity();
    // Column 3 of the matrix holds the translation; the model stands on z = 0.
    place.at(0, 3) = 200;
    place.at(1, 3) = -150;
    desc.placed = {{place, render::helper::testing::synthetic_agent}, {place, "models/nowhere/none.vmdl"}};
    const Picture shown = draw(desc);
    keep("placed.jpg", shown);
    (void)draw(desc);
    EXPECT_EQ(loads_, (std::vector<std::string>{render::helper::testing::synthetic_agent, "models/nowhere/none.vmdl"}))
        << "each tried once, the failure remembered";

    // The projection needs the picture's size, which the description's camera is not given here.
    render::Camera sized = desc.camera;
    sized.width = float(width);
    sized.height = float(height);
    // Three heights on the model's vertical axis show that it stands upright at its place, not
    // merely that something red is near.
    for (float z : {16.0f, 48.0f, 80.0f}) {
        SCOPED_TRACE(z);
        const auto pixel = sized.world_to_screen({200, -150, z});
        ASSERT_TRUE(pixel);
        const auto body = at(shown, *pixel), behind = at(empty, *pixel);
        EXPECT_GT(body[0], body[1] + 40) << body[0] << "," << body[1] << "," << body[2] << ": the model's red";
        EXPECT_GT(std::abs(body[1] - behind[1]) + std::abs(body[2] - behind[2]), 40) << "what stands behind it";
    }
}

TEST_F(SceneDrawn, BakedLightingOnlyWithBlockCompressionAndLightmaps)
{
    ASSERT_TRUE(scene_);
    // Compared with the device's answer instead of true, so the test holds on a driver with or
    // without block compression.
    EXPECT_EQ(scene_->baked_lighting(), device_->block_compression()) << "the synthetic map brings its lightmaps";
    EXPECT_FALSE(baked_lighting_option(false, *renderer_));
    // A second renderer on the same device, so the missing map is the only thing that can turn the
    // option off.
    auto bare = render::gpu::Renderer::create(device_);
    EXPECT_FALSE(baked_lighting_option(true, *bare)) << "no map installed";
}

TEST_F(SceneDrawn, TheFlashShowsAtTheShotsOwnMomentAndTheShellFliesOutToTheRight)
{
    ASSERT_TRUE(scene_);
    const SceneDesc idle = through_the_eyes();
    const Picture still = draw(idle);
    // The arms are drawn before any shot, giving a reference that no flash can have touched.
    SceneDesc arms = idle;
    arms.view_model.mode = ViewModelMode::ArmsOnly;
    const Picture arms_alone = draw(arms);

    // At the moment of the shot (age 0): the flash before the barrel, brighter than the same picture without it.
    SceneDesc fired = idle;
    fired.effects = {shot(0)};
    const Picture flash = draw(fired);
    keep("flash.jpg", flash);
    auto brightness = [](std::array<int, 3> c) { return c[0] + c[1] + c[2]; };
    // Counts pixels whose three channels together rise by more than 60. The 1000 asked for are
    // under one percent of the picture's 129600.
    std::size_t brighter = 0;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            brighter += brightness(at(flash, {float(x), float(y)})) > brightness(at(still, {float(x), float(y)})) + 60;
    EXPECT_GT(brighter, 1000u) << "the flash";

    // The next picture without a muzzle (the arms alone) has no flash left over from the one before.
    EXPECT_EQ(draw(arms).rgba, arms_alone.rgba) << "no flash sprites kept";

    // 50 ms on the flash is over and the shell, thrown to the right and up, is drawn where its placement says.
    fired.effects = {shot(0.05f)};
    const Picture shell = draw(fired);
    keep("shell.jpg", shell);
    render::Camera sized = idle.camera;
    sized.width = float(width);
    sized.height = float(height);
    // The weapon in the hands is drawn with its own field of view, so the shell is placed with the
    // world's camera but projected with this one.
    render::Camera first_person = sized;
    first_person.fov_y = first_person_fov;
    // The muzzle about where the rig finds it: the front of the bar, 27 units out, 1 right and 5.5 below the eye.
    const float yaw = sized.yaw * float(std::numbers::pi / 180);
    // Right is forward turned a quarter clockwise seen from above: (0.71, 0.71) becomes (0.71,
    // -0.71).
    const render::Vec3 forward{std::cos(yaw), std::sin(yaw), 0}, right{forward.y, -forward.x, 0};
    const render::Vec3 muzzle = sized.eye + forward * 27.0f + right * 1.0f + render::Vec3{0, 0, -5.5f};
    const auto placements = render::effects::shell_placements(fired.effects, muzzle, sized);
    ASSERT_EQ(placements.size(), 1u);
    const render::Vec3 centre{placements[0].at(0, 3), placements[0].at(1, 3), placements[0].at(2, 3)};
    // The dot product keeps only the sideways part of the way from the muzzle, so flight forwards
    // or upwards does not count.
    EXPECT_GT(dot(centre - muzzle, right), 8.0f) << "to the right of the muzzle";
    const auto pixel = first_person.world_to_screen(centre);
    ASSERT_TRUE(pixel);
    EXPECT_GT(pixel->first, float(width) / 2) << "right of the picture's middle";
    // The same pixel is read with and without the shot, so the red can only come from the shell.
    const auto thrown = at(shell, *pixel), empty = at(still, *pixel);
    EXPECT_GT(thrown[0], thrown[1] + 40) << thrown[0] << "," << thrown[1] << "," << thrown[2] << ": the shell's red";
    EXPECT_LT(empty[0], empty[1] + 40) << empty[0] << "," << empty[1] << "," << empty[2] << ": no shell";
    // Both shots, at age 0 and at 50 ms, share one load.
    EXPECT_EQ(std::count(loads_.begin(), loads_.end(), shell_model), 1) << "the shell model loaded once";
}

} // namespace
