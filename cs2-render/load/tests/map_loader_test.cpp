// The map loader on a synthetic install: the loaded record, the stages it reports, what fails the load and what
// only warns, the archive cache and the entity registry.
#include "cs2-render/load/map_loader.h"

#include "cs2-render/load/tests/synthetic_install.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

namespace {

namespace load = render::load;
using load::testing::write_synthetic_install;

// Collects the reports of one load. The sink takes the lock because reports may come from several
// threads; `saw` and direct reads of `seen` take none, so they belong after the load has returned.
struct Reports {
    std::mutex mutex;
    std::vector<std::pair<std::string, float>> seen;
    // The returned function holds `this`, so the Reports must outlive the load it is given to. The
    // stage's text is copied because a string_view doesn't keep its characters alive past the
    // call.
    load::ProgressSink sink()
    {
        return [this](std::string_view stage, float fraction) {
            std::lock_guard lock(mutex);
            seen.emplace_back(std::string(stage), fraction);
        };
    }
    bool saw(std::string_view stage)
    {
        return std::any_of(seen.begin(), seen.end(), [&](const auto& s) { return s.first == stage; });
    }
};

// Each test gets its own folder with a freshly written install and an empty archive cache, so no
// test sees archives opened by another.
class MapLoader : public ::testing::Test {
protected:
    void SetUp() override { write_synthetic_install(temp_.path()); }
    // `bc` says whether block-compressed textures may be kept as they are. The request's stop
    // token is left alone here; a test that stops a load sets it on the returned value.
    load::MapLoadRequest request(std::string map = "mf_synthetic", bool bc = true)
    {
        return {temp_.path(), std::move(map), temp_.path() / "scratch", 2048, bc};
    }
    platform::testing::TempFolder temp_;
    load::ArchiveCache cache_;
};

TEST_F(MapLoader, LoadsTheSyntheticMapWhole)
{
    Reports reports;
    auto map = load::load_map(request(), cache_, reports.sink());
    ASSERT_TRUE(map) << map.error();
    EXPECT_EQ(map->name, "mf_synthetic");
    EXPECT_EQ(map->warnings, std::vector<std::string>{});
    EXPECT_EQ(map->texture_failures, 0u);
    // Floor light (BC1, kept), floor dark (RGBA), crate (BC1), wall (RGBA), agent (RGBA): in the materials' order.
    ASSERT_EQ(map->textures.size(), 5u);
    // Kind 0 goes with a texture kept block-compressed, kind 2 with an RGBA one.
    EXPECT_TRUE(map->textures[0].compressed);
    EXPECT_EQ(map->textures[0].kind, 0);
    EXPECT_FALSE(map->textures[1].compressed);
    EXPECT_EQ(map->textures[1].kind, 2);
    ASSERT_EQ(map->materials.size(), 5u);
    EXPECT_EQ(map->materials[0].albedo, std::optional<std::uint32_t>(0));

    // One chunk: the floor's two colours, walls, crates and the character's boxes, all opaque.
    ASSERT_EQ(map->chunks.size(), 1u);
    // The ranges' counts must add up to the whole index list, so no index is left undrawn or
    // counted in two ranges.
    std::size_t indices = 0;
    for (const auto& r : map->chunks[0].ranges)
        indices += r.index_count;
    EXPECT_EQ(indices, map->chunks[0].indices.size());
    // 8 x 8 floor cells of two triangles, then twelve triangles for each box: four walls, four
    // crates and the character's three, so 128 + 48 + 48 + 36 = 260. The picking structure must
    // hold the same number.
    EXPECT_EQ(map->pick_triangle_count, 8u * 8 * 2 + 4 * 12 + 4 * 12 + 3 * 12);
    EXPECT_EQ(map->pick_bvh.triangles().size(), map->pick_triangle_count);
    // The lit map's own vertices carry lightmap coordinates where the world gave them.
    EXPECT_EQ(map->chunks[0].vertices[0].blend[1], 255);

    // The room's shell blocks players; the small grenade clip only shows in the collision lines.
    EXPECT_EQ(map->collision_bvh.triangles().size(), 12u + 12);
    // Three lines for each triangle, with the grenade clip's twelve triangles counted here though
    // the blocking structure above leaves them out: 36 x 3 = 108 lines against 24 triangles.
    EXPECT_EQ(map->collision_lines.size(), (12u + 12 + 12) * 3);
    EXPECT_TRUE(std::any_of(map->collision_lines.begin(), map->collision_lines.end(), [](const auto& l) { return l.player_clip; }));

    EXPECT_NEAR(map->bounds_min.x, -520, 1e-3);
    EXPECT_NEAR(map->bounds_min.y, -520, 1e-3);
    EXPECT_EQ(map->bounds_min.z, 0);
    EXPECT_EQ(map->bounds_max.z, 256);
    ASSERT_TRUE(map->sky);
    EXPECT_EQ(map->sky->texture.layers, 6u);
    EXPECT_FLOAT_EQ(map->sky->yaw, 90);
    EXPECT_FLOAT_EQ(map->sky->tint.x, 1.5f);
    ASSERT_TRUE(map->lighting);
    EXPECT_TRUE(map->lighting->shadows.has_value());
    ASSERT_TRUE(map->post);
    ASSERT_TRUE(map->post->grading);
    EXPECT_EQ(map->post->grading->edge, 16u);
    // The exposure comes out as the product of two factors, 0.5 x 2 = 1.
    EXPECT_FLOAT_EQ(map->post->exposure, 0.5f * 2.0f);
    EXPECT_EQ(map->lights.size(), 1u);
    EXPECT_FLOAT_EQ(map->sun_strength, 2.5f);
    EXPECT_NEAR(length(map->sun_dir), 1.0f, 1e-5);
    ASSERT_TRUE(map->fog.gradient);
    EXPECT_GT(map->package_mb, 0);
    // The load itself registers the map's entities, and the lookup ignores case. Both sides must
    // be the same list, not merely equal ones.
    EXPECT_EQ(load::map_entities("MF_Synthetic"), map->entities);

    // Stages in order, never going back (the texture counts may arrive out of order among themselves).
    std::vector<std::string> expected{"Opening the game files", "Reading the world", "Reading entities",
                                      "Reading materials", "Reading collision", "Loading textures",
                                      "Loading baked lighting", "Building geometry buffers",
                                      "Building picking structures", "Uploading to the GPU"};
    for (const auto& stage : expected)
        EXPECT_TRUE(reports.saw(stage)) << stage;
    for (std::size_t i = 1; i < reports.seen.size(); ++i)
        EXPECT_GE(reports.seen[i].second, reports.seen[i - 1].second) << reports.seen[i].first;
    // The load's last report stays short of 1.
    EXPECT_FLOAT_EQ(reports.seen.back().second, 0.97f);
    EXPECT_FALSE(reports.saw("Reading the 3D skybox")) << "the map names no 3D skybox";
    std::vector<std::string> timed;
    for (const auto& [stage, seconds] : map->timings)
        timed.push_back(stage);
    // Only the first and last timed stages are pinned, so stages between them can be added or
    // split without touching this test.
    EXPECT_EQ(timed.front(), "Opening the game files");
    EXPECT_EQ(timed.back(), "Uploading to the GPU");
}

// Turning block compression off also leaves out the sky, baked lighting, post-processing and
// lights. That is a normal result, not a failure: the load succeeds and warns of nothing.
TEST_F(MapLoader, WithoutBlockCompressionEveryTextureIsDecoded)
{
    auto map = load::load_map(request("mf_synthetic", false), cache_, {});
    ASSERT_TRUE(map) << map.error();
    for (const auto& t : map->textures) {
        EXPECT_FALSE(t.compressed);
        EXPECT_EQ(t.kind, 2);
    }
    EXPECT_FALSE(map->sky);
    EXPECT_FALSE(map->lighting);
    EXPECT_FALSE(map->post);
    EXPECT_TRUE(map->lights.empty());
    EXPECT_TRUE(map->warnings.empty());
    EXPECT_EQ(map->chunks[0].vertices[0].blend[1], 0) << "no baked lighting, no lightmap flag";
}

TEST_F(MapLoader, FatalErrors)
{
    // A folder that bears a package's name must count as a missing map, not be opened as an
    // archive.
    std::filesystem::create_directories(temp_.path() / "game/csgo/maps/a_folder.vpk");
    const auto maps = (temp_.path() / "game/csgo/maps").string();
    // The first three names would lead out of the maps folder (a parent step, an absolute path, a
    // drive prefix) and are refused as names, so their message gives no package path. The other
    // two are valid names, and their message says where the package was looked for.
    struct Case {
        const char* map;
        std::string error;
    };
    const Case cases[] = {
        {"../mf_synthetic", "../mf_synthetic is not a map's name"},
        {"/etc/x", "/etc/x is not a map's name"},
        {"c:x", "c:x is not a map's name"},
        {"de_nowhere", "de_nowhere isn't in your CS2 install (" + maps + "/de_nowhere.vpk)"},
        {"a_folder", "a_folder isn't in your CS2 install (" + maps + "/a_folder.vpk)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        auto map = load::load_map(request(c.map), cache_, {});
        ASSERT_FALSE(map);
        EXPECT_EQ(map.error(), c.error);
    }
    // With a root that holds nothing, the missing base package is what gets reported, although the
    // map's package is missing too.
    platform::testing::TempFolder empty;
    auto map = load::load_map({empty.path(), "mf_synthetic", {}, 2048, true}, cache_, {});
    ASSERT_FALSE(map);
    EXPECT_TRUE(map.error().starts_with("no pak01_dir.vpk under ")) << map.error();
}

TEST_F(MapLoader, TheArchiveCacheKeepsOneRootsArchives)
{
    auto first = cache_.game_archives(temp_.path());
    ASSERT_TRUE(first);
    auto again = cache_.game_archives(temp_.path());
    ASSERT_TRUE(again);
    EXPECT_EQ(first->front(), again->front()) << "the same root reuses the opened archives";
    platform::testing::TempFolder other;
    write_synthetic_install(other.path());
    auto elsewhere = cache_.game_archives(other.path());
    ASSERT_TRUE(elsewhere);
    EXPECT_NE(elsewhere->front(), first->front());
    // Opening the other root pushed out the first one's archives, so coming back opens them anew
    // instead of finding the earlier ones.
    auto back = cache_.game_archives(temp_.path());
    ASSERT_TRUE(back);
    EXPECT_NE(back->front(), first->front()) << "the cache holds one root's archives";
}

TEST_F(MapLoader, RegistryKeepsOneEntryPerNameIgnoringCase)
{
    auto first = load::register_map_entities("de_Registry", {});
    EXPECT_EQ(load::map_entities("DE_REGISTRY"), first);
    // Registering under another casing replaces the entry. The first list was empty and this one
    // has one entity, so the size checked below tells which of them is held.
    auto second = load::register_map_entities("de_registry", {assets::map::InteractiveEntity{}});
    EXPECT_EQ(load::map_entities("de_Registry"), second);
    EXPECT_EQ(load::map_entities("de_registry")->size(), 1u);
    // A name that is only the beginning of a registered one finds nothing, and the answer is null,
    // not an empty list.
    EXPECT_EQ(load::map_entities("de_registr"), nullptr);
}

TEST_F(MapLoader, TheWorkerSendsProgressThenTheMap)
{
    auto channel = std::make_shared<load::MapLoadChannel>();
    auto cache = std::make_shared<load::ArchiveCache>();
    std::atomic<int> repaints{0};
    // Both loads share one channel and one cache, and the sequence number tells their messages
    // apart. The second has no repaint callback, so the repaints counted below are all the first
    // load's.
    auto good = load::start_map_load(7, request(), cache, channel, [&] { ++repaints; });
    auto bad = load::start_map_load(8, request("de_nowhere"), cache, channel, {});
    // Joining both before draining ensures that every message is in the channel and that nothing
    // touches `repaints` any more.
    good.join();
    bad.join();
    auto messages = channel->drain();
    bool map = false, error = false;
    std::size_t progress = 0;
    for (auto& m : messages) {
        if (std::holds_alternative<load::MapLoadMessage::Progress>(m.body)) {
            ++progress;
            continue;
        }
        // A finished message holds either the loaded map or the error's text.
        auto& finished = std::get<load::MapLoadMessage::Finished>(m.body);
        if (m.sequence == 7)
            map = std::holds_alternative<std::unique_ptr<load::LoadedMap>>(finished);
        if (m.sequence == 8)
            error = std::get<std::string>(finished).starts_with("de_nowhere isn't in your CS2 install");
    }
    EXPECT_TRUE(map);
    EXPECT_TRUE(error);
    EXPECT_GT(progress, 5u);
    EXPECT_GT(repaints.load(), 5);
}

// A load told to stop ends at its next step with the stop's text and reports no stage after it, whichever stage it
// was in: the editor closing during a load waits for none of the rest.
TEST_F(MapLoader, AStopEndsTheLoadAtItsNextStep)
{
    for (const char* stage : {"Opening the game files", "Reading the world", "Reading entities", "Loading textures",
                              "Building geometry buffers"}) {
        SCOPED_TRACE(stage);
        std::stop_source stop;
        load::MapLoadRequest asked = request();
        asked.stop = stop.get_token();
        std::mutex mutex;
        std::vector<std::string> after;
        // The stop is checked before the stage is compared, so the report that triggers the stop
        // isn't counted but any later one is, even of the same stage. This matters for the
        // textures, whose stage is reported repeatedly.
        auto map = load::load_map(asked, cache_, [&](std::string_view seen, float) {
            std::lock_guard lock(mutex);
            if (stop.stop_requested())
                after.emplace_back(seen);
            else if (seen == stage)
                stop.request_stop();
        });
        ASSERT_FALSE(map) << map->name;
        EXPECT_EQ(map.error(), "the map load was stopped");
        EXPECT_EQ(after, std::vector<std::string>{});
    }
}

// Whatever escapes the load ends it with the reader's failure, also a throw of no std::exception or of no text.
TEST_F(MapLoader, TheWorkerReportsAnythingThrownAsTheReadersFailure)
{
    // The fault is thrown inside the load's thread through the repaint callback. If the worker let
    // it escape the thread, std::terminate would end the whole test program.
    struct Case {
        const char* name;
        std::function<void()> fault;
        std::string text;
    };
    const Case cases[] = {
        {"a text", [] { throw std::runtime_error("out of room"); }, "the map's reader failed (out of room)"},
        {"no text", [] { throw std::runtime_error(""); }, "the map's reader failed (a panic)"},
        {"no std::exception", [] { throw 42; }, "the map's reader failed (a panic)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto channel = std::make_shared<load::MapLoadChannel>();
        // The first repaint, asked for by the load's first stage, throws; the one after the answer does not.
        auto thrown = std::make_shared<std::atomic<bool>>(false);
        auto repaint = [thrown, fault = c.fault] {
            // `exchange` returns the old value, so only the first call finds false and throws.
            if (!thrown->exchange(true))
                fault();
        };
        load::start_map_load(3, request(), std::make_shared<load::ArchiveCache>(), channel, repaint).join();
        auto messages = channel->drain();
        ASSERT_FALSE(messages.empty());
        // Progress messages may come before it, but the answer must be the last message.
        auto* finished = std::get_if<load::MapLoadMessage::Finished>(&messages.back().body);
        ASSERT_TRUE(finished);
        ASSERT_TRUE(std::holds_alternative<std::string>(*finished));
        EXPECT_EQ(std::get<std::string>(*finished), c.text);
    }
}

} // namespace
