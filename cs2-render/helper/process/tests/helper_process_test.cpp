// The render helper as the launcher meets it: its own process on the software driver, job lines written to its
// input and its lines read from its output, on the synthetic install; the pictures it writes are looked at.
#include "cs2-render/helper/process/tests/helper_run.h"

#include "cs2-render/helper/process/plan.h"
#include "cs2-render/helper/process/stills.h"
#include "cs2-render/helper/process/zeduva_clip.h"
#include "cs2-render/helper/protocol.h"

#include "arena-format/document.h"

#include "cs2-assets/tests/kv3_build.h"

#include "base/log_entry.h"
#include "base/utf8.h"
#include "test-support/log_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <fstream>
#include <map>

namespace {

using namespace render::helper;
using render::helper::testing::Decoded;
using render::helper::testing::HelperRun;
using render::helper::testing::job_text;
using render::helper::testing::read_jpeg;
using render::helper::testing::Rgb;
namespace fs = std::filesystem;

class HelperProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        render::helper::testing::write_helper_install(install());
        write_document("arena.json", render::helper::testing::synthetic_arena());
    }
    fs::path install() const { return temp_.path() / "cs2"; }
    void write_document(const std::string& name, const std::string& text)
    {
        std::ofstream(temp_.path() / name, std::ios::binary) << text;
    }
    Job job(std::uint64_t id, Part part, const std::string& out, const std::string& document = "arena.json") const
    {
        return {id,
                install().string(),
                (temp_.path() / document).string(),
                std::nullopt,
                part,
                (temp_.path() / out).string(),
                (temp_.path() / "scratch").string(),
                1024};
    }
    fs::path out(const std::string& name) const { return temp_.path() / name; }
    platform::testing::TempFolder temp_;
};

// The lines without the map loader's rising fractions, which depend on the loader's pace, and without the
// keep-alive's repeats of the stage last reported, which depend on the machine's.
std::vector<std::string> without_map_progress(const std::vector<std::string>& lines)
{
    std::vector<std::string> kept;
    std::string last_stage;
    for (const auto& line : lines) {
        const bool stage = line.find("\"stage\":") != std::string::npos;
        if (stage && line == last_stage)
            continue;
        last_stage = stage ? line : std::string();
        if (line.find("\"stage\":\"map\"") == std::string::npos || line.find("\"frac\":0.0}") != std::string::npos)
            kept.push_back(line);
    }
    return kept;
}

int brightness(Rgb c)
{
    return (c.r + c.g + c.b) / 3;
}

// The still's camera as the helper places it, to find where a point of the room lands in the picture.
render::Camera still_camera(const std::string& name)
{
    auto checked = arena::read_document(render::helper::testing::synthetic_arena());
    EXPECT_TRUE(checked);
    for (const auto& still : render::stills::arena_stills(checked->arena, sim::bvh::Bvh::build({})))
        if (still.id == name)
            return still.camera;
    ADD_FAILURE() << "no still " << name;
    return {};
}

Rgb at_point(const Decoded& picture, const render::Camera& camera, render::Vec3 point)
{
    auto screen = camera.world_to_screen(point);
    EXPECT_TRUE(screen);
    if (!screen)
        return {};
    return picture.at(std::uint32_t(screen->first), std::uint32_t(screen->second));
}

// The synthetic arena with a zeduva thrown from one corner of the room across to the other, with its recorded
// flight: released at the eye, up over the middle and down on the target in 2 s.
std::string flown_zeduva_arena(const std::string& id)
{
    std::string text = render::helper::testing::synthetic_arena();
    text.insert(text.size() - 1, R"(,"Zeduvas":[{"Id":")" + id +
                                     R"(","StandPos":{"X":-300,"Y":-300,"Z":0},"ThrowYaw":45,"ThrowPitch":10,)"
                                     R"("ReleasePos":{"X":-300,"Y":-300,"Z":64},"Target":{"X":100,"Y":100,"Z":0},)"
                                     R"("Flight":{"Det":2,"Path":[[0,-300,-300,64],[1,-100,-100,120],[2,100,100,0]]}}])");
    return text;
}

TEST_F(HelperProcess, DrawsThePlannedStillsAndAShortCutThenKeepsTheMapForTheNextJob)
{
    HelperRun helper;
    auto hello = helper.next();
    ASSERT_TRUE(hello);
    EXPECT_TRUE(hello->starts_with(R"({"hello":{"protocol":1,"renderer":8,"adapter":"llvmpipe)")) << *hello;
    EXPECT_TRUE(hello->ends_with(R"(,"backend":"Vulkan"}})")) << *hello;

    helper.write(job_text(job(1, Part::all, "entry")));
    const std::vector<std::string> first = without_map_progress(helper.until_end(1));
    const std::vector<std::string> expected = {
        R"({"job":1,"stage":"map","frac":0.0})",
        R"({"job":1,"stage":"simulate","frac":0.0})",
        // The synthetic room's collision is closed above, so no overview camera sees into it; the kill at 0.1 s
        // gives no view of its own, which would show the clip's first moment as the start still does.
        R"({"job":1,"plan":{"stills":[{"id":"start","kind":"start"}],)"
        R"("poster":"start","gameplay":)"
        R"({"frames":6,"fps":30,"seconds":0.2,"cut":{"first":0,"frames":6},"marks":[0.1],"difficulty":"Normal",)"
        R"("kills":1}}})",
        R"({"job":1,"stage":"models","frac":0.0})",
        R"({"job":1,"still":"start"})",
    };
    ASSERT_GE(first.size(), expected.size() + 2);
    EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + long(expected.size())), expected);
    // A "models" report before each still drawn, unless the same stage was reported under half a second ago.
    std::vector<std::string> stills;
    for (const auto& line : first)
        if (line.find("\"still\":") != std::string::npos)
            stills.push_back(line);
    EXPECT_EQ(stills, (std::vector<std::string>{R"({"job":1,"still":"start"})"}));
    EXPECT_EQ(first[first.size() - 2], R"({"job":1,"frames":6})");
    EXPECT_EQ(first.back(), R"({"job":1,"done":true})");

    for (const char* name : {"start"}) {
        SCOPED_TRACE(name);
        auto still = read_jpeg(out("entry") / (std::string(name) + ".jpg"));
        auto thumb = read_jpeg(out("entry") / (std::string(name) + ".thumb.jpg"));
        ASSERT_TRUE(still && thumb);
        EXPECT_EQ(std::pair(still->width, still->height), std::pair(1280u, 720u));
        EXPECT_EQ(std::pair(thumb->width, thumb->height), std::pair(320u, 180u));
        EXPECT_FALSE(fs::exists(out("entry") / (std::string(name) + ".jpg.part")));
    }
    for (std::uint32_t n = 0; n < 6; ++n) {
        auto frame = read_jpeg(frame_path(out("entry"), n));
        ASSERT_TRUE(frame) << n;
        EXPECT_EQ(std::pair(frame->width, frame->height), std::pair(960u, 540u));
    }

    // The start still, drawn from the clip's first moment at the spawn: the sky above the walls, the floor's checker
    // in front, the bot's marker where the spawn's camera projects the bot.
    auto aim = read_jpeg(out("entry") / "start.jpg");
    ASSERT_TRUE(aim);
    const render::Camera camera = still_camera("start");
    const Rgb sky = aim->at(640, 20);
    EXPECT_GT(sky.b, sky.r) << "the sky is blue";
    EXPECT_GT(brightness(sky), 170);
    // Two neighbouring floor tiles in front of the camera: one of the light, one of the dark material.
    const Rgb light = at_point(*aim, camera, {-192, -64, 0});
    const Rgb dark = at_point(*aim, camera, {-64, -64, 0});
    EXPECT_GT(std::abs(brightness(light) - brightness(dark)), 40)
        << brightness(light) << " against " << brightness(dark);
    const Rgb marker = at_point(*aim, camera, {200, 200, 36});
    EXPECT_GT(marker.r, marker.g + 40) << "the marker is red";
    EXPECT_GT(marker.r, marker.b + 40);
    const Rgb beside = at_point(*aim, camera, {260, 140, 36});
    EXPECT_LT(beside.r, beside.g + 40) << "beside the marker the wall shows";

    // The same document again: the map is kept, the clip decision too, and the poster is already on disk.
    helper.write(job_text(job(2, Part::poster, "entry")));
    const auto second = helper.until_end(2);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_TRUE(second[0].starts_with(R"({"job":2,"plan":{"stills":[{"id":"start")")) << second[0];
    EXPECT_EQ(second[1], R"({"job":2,"still":"start"})");
    EXPECT_EQ(second[2], R"({"job":2,"done":true})");
    EXPECT_EQ(helper.finish(), 0);
    EXPECT_EQ(helper.errors().find("validation: "), std::string::npos) << helper.errors();
    if (const char* keep = std::getenv("HELPER_TEST_PICTURES"))
        fs::copy(out("entry"), keep, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

TEST_F(HelperProcess, StopsOnACancelAndAnswersBrokenLinesWithoutEndingTheHelper)
{
    write_document("damaged.json", render::helper::testing::synthetic_arena().substr(0, 120));
    std::string missing = render::helper::testing::synthetic_arena();
    missing.replace(missing.find("mf_synthetic"), 12, "de_missing");
    write_document("missing.json", missing);
    write_document("long.json", render::helper::testing::synthetic_arena(1.0));

    HelperRun helper;
    ASSERT_TRUE(helper.next());
    helper.write(R"({"cancel":3})");
    helper.write(job_text(job(3, Part::all, "entry3")));
    EXPECT_EQ(helper.until_end(3), std::vector<std::string>{R"({"job":3,"cancelled":true})"});
    EXPECT_FALSE(fs::exists(out("entry3")));

    helper.write(job_text(job(4, Part::all, "entry4", "damaged.json")));
    const auto damaged = helper.until_end(4);
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_TRUE(damaged[0].starts_with(R"({"job":4,"failed":"refused","detail":"not a valid arena: )")) << damaged[0];

    helper.write("   ");
    helper.write("not a line of the protocol");
    helper.write(R"({"job":5,"part":"sideways"})");
    EXPECT_EQ(helper.until_end(5), std::vector<std::string>{R"({"job":5,"failed":"failed","detail":)"
                                                            R"("unreadable job: data did not match any variant of )"
                                                            R"(untagged enum Input"})"});

    Job no_install = job(6, Part::all, "entry6");
    no_install.install = (temp_.path() / "nowhere").string();
    helper.write(job_text(no_install));
    EXPECT_EQ(helper.until_end(6), std::vector<std::string>{R"({"job":6,"failed":"failed","detail":"no CS2 install at )" +
                                                            no_install.install + R"("})"});
    helper.write(job_text(job(7, Part::all, "entry7", "missing.json")));
    EXPECT_EQ(helper.until_end(7), std::vector<std::string>{R"({"job":7,"failed":"no_map","detail":"de_missing"})"});

    // A cancel while the job draws: it stops before its next picture.
    helper.write(job_text(job(8, Part::all, "entry8", "long.json")));
    std::vector<std::string> lines;
    while (auto line = helper.next()) {
        lines.push_back(*line);
        if (line->find("\"still\":") != std::string::npos)
            break;
    }
    helper.write(R"({"cancel":8})");
    const auto rest = helper.until_end(8);
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(rest.back(), R"({"job":8,"cancelled":true})");
    std::size_t frames = 0;
    for (std::uint32_t n = 0; n < 30; ++n)
        frames += fs::exists(frame_path(out("entry8"), n));
    EXPECT_LT(frames, 30u) << "the clip was not finished";

    // A zeduva of the arena: its stills, and its clip refused for its flight.
    std::string with_zeduva = render::helper::testing::synthetic_arena();
    with_zeduva.insert(with_zeduva.size() - 1, R"(,"Zeduvas":[{"Id":"z1","StandPos":{"X":-300,"Y":-300,"Z":0},)"
                                               R"("ThrowYaw":45,"ThrowPitch":10,"Target":{"X":100,"Y":100,"Z":0}}])");
    write_document("zeduva.json", with_zeduva);
    Job throw_job = job(11, Part::all, "entry11", "zeduva.json");
    throw_job.zeduva = "z1";
    helper.write(job_text(throw_job));
    const auto thrown = helper.until_end(11);
    ASSERT_GE(thrown.size(), 3u);
    EXPECT_EQ(thrown.front(), R"({"job":11,"plan":{"stills":[{"id":"stand","kind":"stand"},{"id":"aim","kind":"aim"},)"
                              R"({"id":"landing","kind":"landing"}],"poster":"aim",)"
                              R"("gameplay_refused":"the zeduva has no recorded flight"}})");
    EXPECT_EQ(thrown.back(), R"({"job":11,"done":true})");
    auto aim = read_jpeg(out("entry11") / "aim.jpg");
    ASSERT_TRUE(aim);
    const Rgb ring = aim->at(640 + 13, 360);
    EXPECT_EQ(std::tuple(ring.r > 170, ring.g > 210, ring.b < 110), std::tuple(true, true, true))
        << ring.r << "," << ring.g << "," << ring.b << ": the aim ring";
    // With a recorded flight from its release to its target, the zeduva's clip is planned: the throw, the chase
    // and the landing, all of it the cut (the poster part draws none of it).
    write_document("flight.json", flown_zeduva_arena("z3"));
    Job flight_job = job(13, Part::poster, "entry13", "flight.json");
    flight_job.zeduva = "z3";
    helper.write(job_text(flight_job));
    const auto flown = helper.until_end(13);
    ASSERT_GE(flown.size(), 2u);
    EXPECT_TRUE(flown.front().starts_with(R"({"job":13,"plan":{"stills":[{"id":"stand","kind":"stand"},)")) << flown.front();
    EXPECT_NE(flown.front().find(R"("poster":"aim","gameplay":{"frames":)"), std::string::npos) << flown.front();
    EXPECT_NE(flown.front().find(R"(,"fps":30,)"), std::string::npos) << flown.front();
    EXPECT_NE(flown.front().find(R"("cut":{"first":0,"frames":)"), std::string::npos) << flown.front();
    EXPECT_NE(flown.front().find(R"("marks":[1.9)"), std::string::npos) << flown.front();
    EXPECT_EQ(flown.back(), R"({"job":13,"done":true})");

    throw_job.zeduva = "z2";
    throw_job.job = 12;
    helper.write(job_text(throw_job));
    EXPECT_EQ(helper.until_end(12), std::vector<std::string>{R"({"job":12,"failed":"failed",)"
                                                             R"("detail":"the arena has no zeduva z2 to draw"})"});

    EXPECT_EQ(helper.finish(), 0);
    if (const char* keep = std::getenv("HELPER_TEST_PICTURES"))
        fs::copy(out("entry11"), keep, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    EXPECT_NE(helper.errors().find("WARN cs2_render::helper: render helper: a line it cannot read ("),
              std::string::npos)
        << helper.errors();
    EXPECT_NE(helper.errors().find("): not a line of the protocol\n"), std::string::npos);
    EXPECT_EQ(helper.errors().find("validation: "), std::string::npos) << helper.errors();
}

// A picture that cannot be written may be a passing fault of the disk or of a permission: the helper ends with exit
// code 2 and no end line, so that the launcher tries the job again later instead of giving its pictures up for
// good; the pictures already written stay and the next helper adds only what is missing.
TEST_F(HelperProcess, APictureThatCannotBeWrittenEndsTheHelperAndTheNextAddsWhatIsMissing)
{
    struct Case {
        const char* name;
        fs::path blocked; // a folder where the picture's temporary file would go
        std::string message;
    };
    const fs::path entry = out("entry9");
    const Case cases[] = {
        {"still", entry / "start.jpg.part", "writing " + (entry / "start.jpg").string() + ": Is a directory"},
        {"frame", entry / "gameplay" / "000003.jpg.part", "writing frame 3: Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(entry);
        fs::create_directories(c.blocked);
        {
            HelperRun helper;
            ASSERT_TRUE(helper.next());
            helper.write(job_text(job(9, Part::all, "entry9")));
            while (auto line = helper.next()) {
                const bool ended = line->starts_with(R"({"job":9,"failed")") || line->starts_with(R"({"job":9,"done")");
                EXPECT_FALSE(ended) << *line;
                if (ended)
                    break;
            }
            EXPECT_EQ(helper.finish(), 2);
            EXPECT_NE(helper.errors().find("render helper: job 9: " + c.message + "\n"), std::string::npos)
                << helper.errors();
        }
        const bool first_still_kept = fs::exists(entry / "start.jpg");
        fs::remove_all(c.blocked);
        HelperRun again;
        ASSERT_TRUE(again.next());
        again.write(job_text(job(10, Part::all, "entry9")));
        EXPECT_EQ(again.until_end(10).back(), R"({"job":10,"done":true})");
        EXPECT_EQ(again.finish(), 0);
        for (std::uint32_t n = 0; n < 6; ++n)
            EXPECT_TRUE(fs::exists(frame_path(entry, n))) << n;
        EXPECT_EQ(first_still_kept, std::string(c.name) == "frame") << "the pictures written before the fault stay";
    }
}

std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST_F(HelperProcess, BotsStandAsTheirAgentsAndAModelThatFailsIsTriedOnceForAllJobs)
{
    // The bot off the room's diagonal, where the map's own preview of the character stands.
    const std::string shown = render::helper::testing::synthetic_arena(
        0.2, std::string(R"("Pos":{"X":250,"Y":100,"Z":0},"Yaw":225,"Agent":")") +
                 render::helper::testing::synthetic_agent + "\"");
    write_document("shown.json", shown);
    std::string missing = shown;
    missing.replace(missing.find(render::helper::testing::synthetic_agent),
                    std::string_view(render::helper::testing::synthetic_agent).size(),
                    "agents/models/nowhere/none.vmdl");
    write_document("missing.json", missing);

    HelperRun helper;
    ASSERT_TRUE(helper.next());
    helper.write(job_text(job(1, Part::lead, "shown", "shown.json")));
    EXPECT_EQ(helper.until_end(1).back(), R"({"job":1,"done":true})");
    // Every picture of the job (the stills and the clip's frames) without the model, which is asked for once.
    helper.write(job_text(job(2, Part::all, "missing", "missing.json")));
    const auto second = helper.until_end(2);
    EXPECT_EQ(second.back(), R"({"job":2,"done":true})");
    EXPECT_EQ(second[second.size() - 2], R"({"job":2,"frames":6})");
    // The next job of the same map draws without it too, and does not ask for it again.
    helper.write(job_text(job(3, Part::poster, "again", "missing.json")));
    EXPECT_EQ(helper.until_end(3).back(), R"({"job":3,"done":true})");
    EXPECT_EQ(helper.finish(), 0);
    if (const char* keep = std::getenv("HELPER_TEST_PICTURES"))
        for (const char* entry : {"shown", "missing"})
            fs::copy(out(entry), fs::path(keep) / entry, fs::copy_options::recursive | fs::copy_options::overwrite_existing);

    // Above the marker's post, at the height of the agent's head: the agent's red where it stands, and what stands
    // behind it where it could not be loaded.
    const render::Camera camera = still_camera("start");
    auto with = read_jpeg(out("shown") / "start.jpg");
    auto without = read_jpeg(out("missing") / "start.jpg");
    ASSERT_TRUE(with && without);
    const Rgb head = at_point(*with, camera, {250, 100, 88});
    const Rgb behind = at_point(*without, camera, {250, 100, 88});
    EXPECT_GT(head.r, head.g + 40) << head.r << "," << head.g << "," << head.b << ": the agent's head";
    EXPECT_GT(std::abs(head.g - behind.g) + std::abs(head.b - behind.b), 40)
        << behind.r << "," << behind.g << "," << behind.b << ": no agent";
    EXPECT_EQ(count_of(helper.errors(), "WARN cs2_render::scene: agents/models/nowhere/none.vmdl: "), 1u)
        << helper.errors();
    EXPECT_EQ(helper.errors().find("validation: "), std::string::npos) << helper.errors();
}

TEST_F(HelperProcess, TheFirstPersonViewModelIsTriedOncePerScene)
{
    // A locked rifle: the clip's pictures show it in the player's hands, when the game files hold the arms.
    // Two recorded shots: their tracers, impact marks and dust are drawn over the clip's pictures.
    std::string armed = render::helper::testing::synthetic_arena(0.2, R"("Pos":{"X":200,"Y":200,"Z":0},"Yaw":225)",
                                                                 R"("Loadout":{"Primary":"weapon_ak47","Locked":true},)");
    armed.replace(armed.find(R"("Frames":[)"), 10, R"("Fire":[{"T":0.0},{"T":0.1}],"Frames":[)");
    write_document("armed.json", armed);

    // A second install whose game files hold arms, a rifle and the view-model skeleton (the synthetic character's).
    const fs::path with_arms = temp_.path() / "cs2-arms";
    {
        using Names = cs2_files::SyntheticNames;
        render::load::testing::InstallOptions options;
        const std::string agent = std::string(Names::character_model) + "_c";
        options.copies = {{agent, "weapons/models/shared/arms/weapon_arms.vmdl_c"},
                          {std::string(Names::skeleton) + "_c", "animation/skeletons/characters/viewmodel.vnmskel_c"}};
        // The rifle's firing clip names its muzzle flash: a particle system whose primary flash is a bright texture.
        using namespace kv3_build;
        const Value event = obj({{"_class", text("CNmParticleEvent")},
                                 {"m_hParticleSystem", text("particles/ak_muzzleflash.vpcf")},
                                 {"m_tags", text("muzzleflash")}});
        // The rifle: a bar held before the eye, its end below and right of the picture's middle.
        options.extra = {
            {"weapons/models/ak47/weapon_rif_ak47.vmdl_c",
             render::helper::testing::box_model({6, -1.5f, -6}, {26, 1.5f, -3})},
            {"animation/anims/viewmodel/rifle/rifle_ak/shoot1_ak.vnmclip_c",
             cs2_files::data_resource(obj({{"m_events", arr({event})}}))},
            {"particles/ak_muzzleflash.vpcf_c",
             cs2_files::data_resource(obj({{"m_children", arr({text("particles/ak_primaryflash.vpcf")})}}))},
            {"particles/ak_primaryflash.vpcf_c",
             cs2_files::data_resource(obj({{"m_texture", text("materials/particle/flash.vtex")}}))},
            {"materials/particle/flash.vtex_c", render::load::testing::bc1_texture(8, {255, 240, 200})},
        };
        render::load::testing::write_synthetic_install(with_arms, options);
    }

    HelperRun helper;
    ASSERT_TRUE(helper.next());
    helper.write(job_text(job(1, Part::lead, "armed1", "armed.json")));
    EXPECT_EQ(helper.until_end(1).back(), R"({"job":1,"done":true})");
    helper.write(job_text(job(2, Part::lead, "armed2", "armed.json")));
    EXPECT_EQ(helper.until_end(2).back(), R"({"job":2,"done":true})");
    Job held = job(3, Part::lead, "armed3", "armed.json");
    held.install = with_arms.string();
    helper.write(job_text(held));
    EXPECT_EQ(helper.until_end(3).back(), R"({"job":3,"done":true})");
    EXPECT_EQ(helper.finish(), 0);
    if (const char* keep = std::getenv("HELPER_TEST_PICTURES"))
        for (const char* entry : {"armed1", "armed3"})
            fs::copy(out(entry), fs::path(keep) / entry, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const char* entry : {"armed1", "armed2"}) {
        auto frame = read_jpeg(frame_path(out(entry), 0));
        ASSERT_TRUE(frame) << entry;
    }
    // With a gun in the hands its muzzle is found and the flash (the rifle's flash sheet, a bright square here)
    // shows before it in the frame drawn at the shot's own moment and in the next, under 50 ms after the shot,
    // and is gone in the one after: the shots at 0 and 0.1 s light frames 0, 1, 3 and 4. Only the flash is that
    // bright around the bar's end.
    auto flash_pixels = [&](std::uint32_t n) {
        auto frame = read_jpeg(frame_path(out("armed3"), n));
        EXPECT_TRUE(frame);
        std::size_t bright = 0;
        if (frame)
            for (std::uint32_t y = frame->height / 2; y < frame->height * 7 / 8; ++y)
                for (std::uint32_t x = frame->width * 3 / 8; x < frame->width * 5 / 8; ++x)
                    bright += brightness(frame->at(x, y)) > 240 ? 1 : 0;
        return bright;
    };
    const std::size_t lit[] = {flash_pixels(0), flash_pixels(1), flash_pixels(2), flash_pixels(3), flash_pixels(4)};
    for (std::uint32_t n : {0u, 1u, 3u, 4u})
        EXPECT_GT(lit[n], 500u) << "frame " << n << ": the flash";
    EXPECT_LT(lit[2], 50u) << "frame 2: the flash is over";
    // Without the arms the frames show no view model, and no muzzle to fly a tracer from.
    auto without = read_jpeg(frame_path(out("armed1"), 0));
    auto with = read_jpeg(frame_path(out("armed3"), 0));
    ASSERT_TRUE(without && with);
    std::size_t differ = 0;
    for (std::uint32_t y = 0; y < with->height; ++y)
        for (std::uint32_t x = 0; x < with->width; ++x)
            differ += std::abs(brightness(with->at(x, y)) - brightness(without->at(x, y))) > 60 ? 1 : 0;
    EXPECT_GT(differ, 5000u) << "the rifle and its flash";
    // The synthetic install has neither the arms nor the view-model skeleton: one warning each for the scene.
    EXPECT_EQ(count_of(helper.errors(), "WARN cs2_render::scene: weapons/models/shared/arms/weapon_arms.vmdl: "), 1u)
        << helper.errors();
    EXPECT_EQ(count_of(helper.errors(), "WARN cs2_render::scene: animation/skeletons/characters/viewmodel.vnmskel: "),
              1u)
        << helper.errors();
    EXPECT_EQ(helper.errors().find("validation: "), std::string::npos) << helper.errors();
}

// Files standing in for pictures already drawn, so that a job draws only the frames a test looks at.
void fill_in_pictures(const fs::path& out, std::uint32_t frames, const std::vector<std::uint32_t>& drawn)
{
    fs::create_directories(out / "gameplay");
    for (const char* still : {"stand", "aim", "landing"})
        for (const char* suffix : {".jpg", ".thumb.jpg"})
            std::ofstream(out / (std::string(still) + suffix)) << "drawn before";
    for (std::uint32_t n = 0; n < frames; ++n)
        if (std::find(drawn.begin(), drawn.end(), n) == drawn.end())
            std::ofstream(frame_path(out, n)) << "drawn before";
}

TEST_F(HelperProcess, AZeduvasClipShowsTheThrowInFirstPersonAndTheGrenadesModelInTheAir)
{
    const std::string thrown = flown_zeduva_arena("z");
    write_document("thrown.json", thrown);
    // The clip as the helper plans it (the room holds nothing between the grenade and its cameras).
    auto read = arena::read_document(thrown);
    ASSERT_TRUE(read);
    auto plan = render::gameplay::zeduva::plan_zeduva(read->arena, "z", sim::bvh::Bvh::build({}), std::nullopt);
    ASSERT_TRUE(plan) << plan.error();
    const auto total = std::uint32_t(std::lround(render::gameplay::zeduva::clip_seconds(*plan) * 30));

    // A second install holding the grenade's world model, first-person arms, the view-model skeleton and the
    // grenade's pin-pull and throw clips (the synthetic character stands in for each model). The throw clip's
    // release comes 0.5 s in; over its first half it holds the arms 40 units out before the eye, where they are
    // seen, and then back around the eye, where no face of them is.
    const fs::path with_grenade = temp_.path() / "cs2-grenade";
    {
        using Names = cs2_files::SyntheticNames;
        using namespace kv3_build;
        render::load::testing::InstallOptions options;
        const std::string agent = std::string(Names::character_model) + "_c";
        options.copies = {{agent, "weapons/models/grenade/smokegrenade/weapon_smokegrenade.vmdl_c"},
                          {agent, "weapons/models/shared/arms/weapon_arms.vmdl_c"},
                          {std::string(Names::skeleton) + "_c", "animation/skeletons/characters/viewmodel.vnmskel_c"}};
        const assets::mesh::BoneTransform up{{0, 0, 0, 1}, {0, 0, 32}, 1}, out{{0, 0, 0, 1}, {40, 0, -48}, 1};
        std::vector<std::vector<assets::mesh::BoneTransform>> throw_frames;
        for (int f = 0; f <= 10; ++f)
            throw_frames.push_back({{}, f <= 5 ? out : assets::mesh::BoneTransform{}, up, up});
        Value throw_clip = cs2_files::clip_data(throw_frames, 1.0f, Names::skeleton);
        auto members = *throw_clip.get_if<assets::kv3::Object>();
        members.push_back({assets::kv3::make_text("m_events"),
                           arr({obj({{"_class", text("CNmIDEvent")},
                                     {"m_flStartTimeSeconds", real(0.5)},
                                     {"m_ID", text("Grenade.Throw")}})})});
        const std::string clips = "animation/anims/viewmodel/grenade/grenade_smokegrenade/";
        options.extra = {
            {clips + "pullpin_smoke.vnmclip_c",
             cs2_files::data_resource(cs2_files::clip_data({{{}, {}, up, up}}, 0.2f, Names::skeleton))},
            {clips + "throw_overhand_smoke.vnmclip_c", cs2_files::data_resource(Value(std::move(members)))},
        };
        render::load::testing::write_synthetic_install(with_grenade, options);
    }
    // 0.53 s before the release the default timing would still pull the pin; these clips throw from 0.6 s before
    // it. 0.13 s after the release the grenade is 38 units out.
    constexpr std::uint32_t aiming = 10, throwing = 32, flying = 52;
    fill_in_pictures(out("plain"), total, {throwing, flying});
    fill_in_pictures(out("grenade"), total, {aiming, throwing, flying});

    HelperRun helper;
    ASSERT_TRUE(helper.next());
    Job plain = job(1, Part::all, "plain", "thrown.json");
    plain.zeduva = "z";
    helper.write(job_text(plain));
    const auto first = without_map_progress(helper.until_end(1));
    ASSERT_EQ(first.size(), 7u);
    EXPECT_EQ(first[0], R"({"job":1,"stage":"map","frac":0.0})");
    EXPECT_NE(first[1].find(R"("poster":"aim","gameplay":{"frames":)" + std::to_string(total) + ","), std::string::npos)
        << first[1];
    EXPECT_EQ(std::vector<std::string>(first.begin() + 2, first.end()),
              (std::vector<std::string>{R"({"job":1,"still":"stand"})", R"({"job":1,"still":"aim"})",
                                        R"({"job":1,"still":"landing"})",
                                        R"({"job":1,"frames":)" + std::to_string(total) + "}",
                                        R"({"job":1,"done":true})"}));
    Job held = job(2, Part::all, "grenade", "thrown.json");
    held.zeduva = "z";
    held.install = with_grenade.string();
    helper.write(job_text(held));
    const auto second = helper.until_end(2);
    ASSERT_GE(second.size(), 2u);
    EXPECT_EQ(second[second.size() - 2], R"({"job":2,"frames":)" + std::to_string(total) + "}");
    EXPECT_EQ(second.back(), R"({"job":2,"done":true})");
    EXPECT_EQ(helper.finish(), 0);
    if (const char* keep = std::getenv("HELPER_TEST_PICTURES"))
        for (const char* entry : {"plain", "grenade"})
            fs::copy(out(entry), fs::path(keep) / entry, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // Without the model the grenade is not drawn, after one warning for the model.
    EXPECT_EQ(count_of(helper.errors(),
                       "WARN cs2_render::scene: weapons/models/grenade/smokegrenade/weapon_smokegrenade.vmdl: "),
              1u)
        << helper.errors();
    EXPECT_EQ(helper.errors().find("validation: "), std::string::npos) << helper.errors();

    std::map<std::string, std::map<std::uint32_t, Decoded>> frames;
    for (const char* entry : {"plain", "grenade"})
        for (std::uint32_t n : {throwing, flying}) {
            auto picture = read_jpeg(frame_path(out(entry), n));
            ASSERT_TRUE(picture) << entry << " " << n;
            frames[entry].emplace(n, std::move(*picture));
        }
    auto red = [](Rgb c) { return c.r > c.g + 60 && c.r > c.b + 60; };
    auto shown = [](Rgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); };
    // Aiming, the ring around the picture's centre (its band 9.75 to 12 pixels out at this height).
    auto aim = read_jpeg(frame_path(out("grenade"), aiming));
    ASSERT_TRUE(aim);
    const Rgb band = aim->at(480 + 11, 270);
    EXPECT_EQ(std::tuple(band.g > band.r, band.g > band.b + 40), std::tuple(true, true)) << shown(band);
    // The throw clip's arms before the eye, timed by the clip: only with the clips in the game files.
    EXPECT_TRUE(red(frames["grenade"][throwing].at(480, 270))) << shown(frames["grenade"][throwing].at(480, 270));
    EXPECT_FALSE(red(frames["plain"][throwing].at(480, 270))) << shown(frames["plain"][throwing].at(480, 270));

    // In the air: the model's first box, 16 units along its tumbled axis; without the model nothing where the
    // grenade is (no marker stands in for it).
    const auto state = render::gameplay::zeduva::frame_state(*plan, flying, 960, 540);
    const auto place = render::gameplay::zeduva::grenade_place(*plan, state);
    ASSERT_TRUE(state.grenade && place);
    const render::Vec3 box{place->at(0, 3) + 16 * place->at(0, 2), place->at(1, 3) + 16 * place->at(1, 2),
                           place->at(2, 3) + 16 * place->at(2, 2)};
    const Rgb model = at_point(frames["grenade"][flying], state.camera, box);
    const Rgb no_model = at_point(frames["plain"][flying], state.camera, box);
    EXPECT_TRUE(red(model)) << shown(model);
    EXPECT_FALSE(red(no_model)) << shown(no_model);
    const Rgb sphere = at_point(frames["plain"][flying], state.camera, *state.grenade);
    EXPECT_NE(std::tuple(sphere.r > 150, sphere.g > 190, sphere.b < 130), std::tuple(true, true, true)) << shown(sphere);
}

// A document is read only when the job line names a regular file no longer than an arena may be: a pipe that nothing
// writes to (whose plain open waits for ever) and a link to an endless device are refused without waiting on them,
// and a file of more than the longest document (here sparse, on no disk) is refused as too long unread. A document
// that cannot be read names its path after "reading", as every reading failure of a job does.
TEST_F(HelperProcess, ADocumentThatIsNoFileOrLongerThanAnArenaIsRefusedUnread)
{
    const fs::path pipe = temp_.path() / "pipe.json";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << std::strerror(errno);
    fs::create_symlink("/dev/zero", temp_.path() / "zero.json");
    std::ofstream(temp_.path() / "long.json", std::ios::binary) << "{";
    fs::resize_file(temp_.path() / "long.json", arena::longest_document + 1);
    struct Case {
        std::string document;
        std::string answer;
    };
    const auto unread = [&](const std::string& name, const std::string& why) {
        return R"({"job":1,"failed":"failed","detail":"reading )" + (temp_.path() / name).string() + ": " + why +
               R"("})";
    };
    const Case cases[] = {
        {"pipe.json", unread("pipe.json", "not a regular file")},
        {"zero.json", unread("zero.json", "not a regular file")},
        {"missing.json", unread("missing.json", std::strerror(ENOENT))},
        {"long.json",
         R"({"job":1,"failed":"refused","detail":"not a valid arena: the text is too long: more than 64 MiB"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        HelperRun helper;
        ASSERT_TRUE(helper.next());
        helper.write(job_text(job(1, Part::all, "entry", c.document)));
        std::optional<std::string> line;
        while ((line = helper.next(std::chrono::seconds(30))) && line->find("\"stage\"") != std::string::npos) {
        }
        // A helper still waiting on the pipe is let go, so that a failing case ends.
        if (!line && c.document == "pipe.json")
            ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        EXPECT_EQ(line, std::optional<std::string>(c.answer));
        EXPECT_EQ(helper.finish(), 0);
    }
}

// An input line longer than any job line is skipped with a warning, unread past its first MiB; the next line is
// read as usual.
TEST_F(HelperProcess, AnOverlongInputLineIsDroppedWithAWarning)
{
    HelperRun helper;
    ASSERT_TRUE(helper.next());
    helper.write(R"({"job":9,"pad":")" + std::string(3 << 20, 'x') + R"("})");
    helper.write(R"({"job":10,"part":"sideways"})");
    const auto lines = helper.until_end(10);
    ASSERT_EQ(lines.size(), 1u) << "no answer for the long line's job 9: " << lines.front().substr(0, 80);
    EXPECT_TRUE(lines[0].starts_with(R"({"job":10,"failed":"failed")")) << lines[0];
    EXPECT_EQ(helper.finish(), 0);
    EXPECT_NE(helper.errors().find("render helper: a line it cannot read (longer than 1048576 bytes): "
                                   R"({"job":9,"pad":"xxx)"),
              std::string::npos)
        << helper.errors();
}

// The helper's log goes into the launcher's: whatever an input line holds, each of its entries is one line of
// UTF-8 led by its level. (A line that is no UTF-8 ends the helper; a line feed ends a line.)
TEST_F(HelperProcess, EachLogEntryIsOneLineWhateverTheInputLinesHold)
{
    HelperRun helper;
    ASSERT_TRUE(helper.next());
    std::size_t written = 0;
    for (const auto& crafted : test_support::crafted_outside_texts()) {
        if (!base::is_valid_utf8(crafted.text) || crafted.text.find('\n') != std::string::npos)
            continue;
        helper.write(crafted.text);
        ++written;
    }
    helper.write(R"({"job":10,"part":"sideways"})");
    ASSERT_EQ(helper.until_end(10).size(), 1u);
    EXPECT_EQ(helper.finish(), 0);
    const std::string errors = helper.errors();
    std::size_t refused = 0;
    for (std::string_view line : test_support::log_lines(errors)) {
        EXPECT_TRUE(line.starts_with("WARN ") || line.starts_with("ERROR ") || line.starts_with("INFO ") ||
                    line.starts_with("DEBUG "))
            << "a line that no entry leads: " << line.substr(0, 200);
        refused += line.find("render helper: a line it cannot read") != std::string_view::npos;
    }
    EXPECT_EQ(refused, written) << errors.substr(0, 4000);
    EXPECT_EQ(test_support::one_line_faults(errors, base::log_entry_limit + 64), "");
}

// A launcher that stopped reading the helper's output costs the helper its lines, never its life: it goes on
// answering jobs into the closed pipe until its input ends, and then ends as always.
TEST_F(HelperProcess, OutlivesAClosedOutputUntilItsInputEnds)
{
    HelperRun helper;
    ASSERT_TRUE(helper.next());
    helper.close_output();
    Job no_install = job(1, Part::all, "entry1");
    no_install.install = (temp_.path() / "nowhere").string();
    helper.write(job_text(no_install));
    no_install.job = 2;
    helper.write(job_text(no_install));
    ASSERT_EQ(helper.ended_within(std::chrono::milliseconds(1500)), std::nullopt) << helper.errors();
    helper.write(job_text(job(3, Part::poster, "entry3")));
    for (int i = 0; i < 600 && !fs::exists(out("entry3") / "start.jpg"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(fs::exists(out("entry3") / "start.jpg")) << "the job after the lost lines was drawn";
    EXPECT_EQ(helper.finish(), 0) << helper.errors();
}

TEST_F(HelperProcess, RefusesTheSoftwareAdapterWhenTheEnvironmentDoesNotAllowIt)
{
    HelperRun helper(false);
    auto hello = helper.next();
    ASSERT_TRUE(hello);
    EXPECT_TRUE(hello->starts_with(R"({"hello":{"protocol":1,"renderer":8,"error":"no_device",)"
                                   R"("detail":"Software(\"llvmpipe)"))
        << *hello;
    helper.write(job_text(job(1, Part::all, "entry")));
    EXPECT_EQ(helper.until_end(1), std::vector<std::string>{R"({"job":1,"failed":"failed","detail":"no_device"})"});
    EXPECT_EQ(helper.finish(), 0);
}

} // namespace
