// The bot layer of the world view's overlay, drawn through the view's own overlay call into one GUI frame: which
// bots show a marker and a path, the picked bot's start randomness, other variants, look keys and pose at the
// playhead, and what the bots do at the playhead (a grenade's burst as the shared wire sphere, a tracer that stops
// at the map), each read back by the colours and places of the vertices drawn.
#include "tolvo-editor/services/play/game.h"
#include "tolvo-editor/tests/box_map.h"
#include "tolvo-editor/tests/drawn_glyphs.h"
#include "tolvo-editor/views/world/playhead_overlay.h"
#include "arena-format/json/access.h"
#include "tolvo-editor/tests/world_fixture.h"
#include "tolvo-editor/views/world/overlay.h"
#include "tolvo-editor/views/world/overlay_paths.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/document/derived_rebuild.h"
#include "tolvo-editor/document/edit.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace editor {
namespace {

class OverlayBots : public ::testing::Test {
protected:
    OverlayBots() { testing::look_down(app_.camera); }

    std::set<ImU32> colours() const { return testing::overlay_colours(app_.in()); }
    static ImU32 table(int r, int g, int b, int a)
    {
        return overlay::straight({std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), std::uint8_t(a)});
    }
    static ImU32 at_alpha(std::uint32_t rgb, int a) { return overlay::straight(overlay::premultiply(rgb, std::uint8_t(a))); }

    // The vertices one frame of the overlay draws in `colour`.
    std::vector<ImVec2> vertices_in(ImU32 colour) const
    {
        const testing::OneFrame frame;
        ImDrawList* list = ImGui::GetForegroundDrawList();
        overlay::draw_overlay(app_.in(), 0, 0, list);
        std::vector<ImVec2> out;
        for (const ImDrawVert& v : list->VtxBuffer)
            if (v.col == colour)
                out.push_back(v.pos);
        return out;
    }

    testing::WorldParts app_;
};

// A keyed walk of 100 units in a second: its shown path is cyan (walking speed).
constexpr std::string_view walk = R"({"Id":"v1","Timeline":{"Pos":[{"T":1,"V":{"X":100,"Y":0,"Z":0}}]}})";

TEST_F(OverlayBots, WhichBotsShowAMarkerAndAPath)
{
    const ImU32 red = overlay::opaque(0xFF5A5A), grey = overlay::opaque(0x5C5C5C), path = overlay::opaque(0x2ED3C6);
    app_.open(R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"r","Frames":[]}]}]})");
    EXPECT_FALSE(colours().contains(red)) << "a bot that only plays a recording shows nothing until picked";
    select(app_.document, 0, ObjectKind::Bot);
    EXPECT_TRUE(colours().contains(red));

    app_.open(std::string(R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[)") + std::string(walk) + "]}]}");
    auto drawn = colours();
    EXPECT_TRUE(drawn.contains(red));
    EXPECT_TRUE(drawn.contains(path)) << "the shown variant's path, without picking the bot";
    // A sample a frame along a straight walk, seen from above: its stretch at walking speed is one line.
    EXPECT_EQ(vertices_in(path).size(), 4u);

    struct Case {
        std::string layout;
        bool shown;
    };
    for (const Case& c : {Case{"2", false}, Case{"1.0", true}, Case{"-1", false}, Case{"0", true}}) {
        app_.open(std::string(R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Layout":)") + c.layout +
                  R"(,"Variants":[)" + std::string(walk) + "]}]}");
        drawn = colours();
        EXPECT_EQ(drawn.contains(red), c.shown) << c.layout;
        EXPECT_EQ(drawn.contains(grey), !c.shown) << c.layout;
        EXPECT_EQ(drawn.contains(path), c.shown) << "a bot of another layout has no path: " << c.layout;
    }
    app_.settings.hidden_layers = {"bot"};
    drawn = colours();
    EXPECT_FALSE(drawn.contains(red) || drawn.contains(grey) || drawn.contains(path));
}

TEST_F(OverlayBots, ThePickedBotsRandomnessAndItsOtherVariants)
{
    const ImU32 offset = table(128, 194, 229, 229), offset_max = table(153, 64, 64, 153);
    const ImU32 reach = table(242, 214, 73, 242), other = table(85, 88, 91, 140);
    struct Case {
        std::string randomness;
        bool inner, outer, line;
    };
    for (const Case& c : {Case{R"({"Offset":20,"OffsetMax":30,"Reach":0.5})", true, true, true},
                          Case{R"({"Offset":30,"OffsetMax":20})", true, false, false},
                          Case{R"({"Offset":0,"Reach":0.5})", false, false, true}}) {
        app_.open(std::string(R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Randomness":)") + c.randomness +
                  R"(,"Variants":[)" + std::string(walk) +
                  R"(,{"Id":"v2","Timeline":{"Pos":[{"T":1,"V":{"X":0,"Y":100,"Z":0}}]}}]}]})");
        auto drawn = colours();
        EXPECT_FALSE(drawn.contains(offset) || drawn.contains(reach) || drawn.contains(other))
            << "only for the picked bot: " << c.randomness;
        select(app_.document, 0, ObjectKind::Bot);
        drawn = colours();
        EXPECT_EQ(drawn.contains(offset), c.inner) << c.randomness;
        EXPECT_EQ(drawn.contains(offset_max), c.outer) << c.randomness;
        EXPECT_EQ(drawn.contains(reach), c.line) << c.randomness;
        EXPECT_TRUE(drawn.contains(other)) << "the variant not shown, faint";
    }
    // The reach line runs from the path's end (100, 0) half way back to its start: it ends at x = 50.
    const auto end = app_.camera.world_to_screen({100, 0, 3});
    const auto half = app_.camera.world_to_screen({50, 0, 3});
    ASSERT_TRUE(end && half);
    float lowest = 1e9f;
    for (const ImVec2& v : vertices_in(reach))
        lowest = std::min(lowest, v.x);
    EXPECT_NEAR(lowest, half->first, 4);
}

TEST_F(OverlayBots, LookKeysAndThePoseAtThePlayhead)
{
    app_.open(R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{
                  "Pos":[{"T":1,"V":{"X":100,"Y":0,"Z":0}}],"Yaw":[{"T":0.5,"V":90,"At":{"X":0,"Y":200,"Z":0}}]}}]},
                 {"Id":"b2","Pos":{"X":-200,"Y":0,"Z":0}}]})");
    const ImU32 key = overlay::opaque(0x8FD8FF), picked = overlay::opaque(0xFFE14D);
    EXPECT_FALSE(colours().contains(key)) << "look keys belong to the picked bot";
    select(app_.document, 0, ObjectKind::Bot);
    auto drawn = colours();
    EXPECT_TRUE(drawn.contains(key));
    EXPECT_TRUE(drawn.contains(at_alpha(0x8FD8FF, 127))) << "the line to the aim point";
    app_.timeline.selected_key = {0, 0, 1};
    drawn = colours();
    EXPECT_TRUE(drawn.contains(picked));
    EXPECT_FALSE(drawn.contains(key));

    EXPECT_FALSE(drawn.contains(table(229, 180, 55, 229))) << "no poses while the timeline is closed";
    app_.settings.timeline_open = true;
    drawn = colours();
    EXPECT_TRUE(drawn.contains(table(229, 180, 55, 229))) << "the picked bot's pose";
    EXPECT_TRUE(drawn.contains(table(229, 229, 229, 229))) << "the other bot's pose";
    EXPECT_TRUE(drawn.contains(table(140, 115, 67, 140))) << "the view cone";
}

// Samples are the time, the planned place and the measured one: 8 units beside the plan is still on it.
TEST_F(OverlayBots, APathMeasuredInGame)
{
    app_.open(std::string(R"({"Id":"a1","Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[)") +
              std::string(walk) + "]}]}");
    auto game = std::make_shared<play::GameState>();
    play::GameState::StoredPath stored;
    stored.path.samples = {{0, 0, 0, 0, 0, 0, 0}, {0.5f, 50, 0, 0, 50, 8, 0}, {1, 100, 0, 0, 100, 20, 0}};
    const auto variant = [&] { return ::arena::json::variants_of(::arena::json::array_field(app_.document.arena, "Bots")[0])[0]; };
    stored.fingerprint = play::plan_fingerprint(variant());
    game->check_results[{"a1", "b1", "v1"}] = stored;
    app_.game_link.game = game;
    const ImU32 amber = table(255, 200, 60, 255), grey = table(150, 150, 150, 150), near = table(235, 235, 235, 235);
    const ImU32 label = table(255, 224, 144, 255);
    auto drawn = colours();
    EXPECT_TRUE(drawn.contains(grey)) << "8 units off is on the plan";
    EXPECT_TRUE(drawn.contains(amber)) << "20 units off is not";
    EXPECT_FALSE(drawn.contains(label)) << "the stretches off the plan are marked for the picked bot only";
    select(app_.document, 0, ObjectKind::Bot);
    drawn = colours();
    EXPECT_TRUE(drawn.contains(near));
    EXPECT_FALSE(drawn.contains(grey));
    EXPECT_TRUE(drawn.contains(label));

    game->check_results[{"a1", "b1", "v1"}].fingerprint ^= 1;
    drawn = colours();
    EXPECT_FALSE(drawn.contains(amber) || drawn.contains(near)) << "a plan changed since the check shows no path";
}

TEST_F(OverlayBots, AFlashbangsBurstIsTheSharedWireSphere)
{
    app_.open(R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{
                  "Pos":[{"T":2,"V":{"X":0,"Y":0,"Z":0}}],
                  "Throws":[{"T":0,"Item":"weapon_flashbang","Det":0.25,"Path":[[0,0,0,64],[0.25,100,0,40]]}]}}]}]})");
    // 0.175 s after the pop: radius 100 at alpha 102.
    app_.timeline.playhead = 0.425;
    const ImU32 burst = at_alpha(0xFFFFFF, 102);
    const std::vector<ImVec2> drawn = vertices_in(burst);
    ASSERT_FALSE(drawn.empty());
    {
        const testing::OneFrame frame;
        ImDrawList* list = ImGui::GetForegroundDrawList();
        overlay::draw_wire_sphere(overlay::ViewPainter(app_.camera, 0, 0, list), {100, 0, 40}, 100, burst);
        EXPECT_EQ(drawn.size(), static_cast<std::size_t>(list->VtxBuffer.Size)) << "the same sphere, shape for shape";
    }

    app_.timeline.playhead = 0.6;
    EXPECT_TRUE(vertices_in(at_alpha(0xFFFFFF, 102)).empty()) << "gone at 0.35 s";
}

// A bot's name and health show over it only while it is in sight and near enough to read: with thousands of bots,
// the labels of those off the view or far away would be laid out every frame for nothing.
TEST_F(OverlayBots, ABotsLabelShowsOnlyInSightAndNearEnough)
{
    app_.camera.eye = {0, 0, 100};
    app_.camera.yaw = 0;
    app_.camera.pitch = 0;
    struct Case {
        const char* pos;
        bool labelled;
    };
    for (const Case& c : {Case{R"({"X":500,"Y":0,"Z":0})", true}, Case{R"({"X":3500,"Y":0,"Z":0})", true},
                          Case{R"({"X":6000,"Y":0,"Z":0})", false}, Case{R"({"X":500,"Y":-3000,"Z":0})", false},
                          Case{R"({"X":-500,"Y":0,"Z":0})", false}}) {
        SCOPED_TRACE(c.pos);
        app_.open(std::string(R"({"Bots":[{"Id":"b1","Pos":)") + c.pos +
                  R"(,"Variants":[{"Id":"v1","Timeline":{"Pos":[{"T":1,"V":)" + c.pos + "}]}}]}]}");
        app_.timeline.playhead = 0.5;
        EXPECT_EQ(!vertices_in(overlay::health_colour(100)).empty(), c.labelled);
    }
}

// The name over a bot at the playhead is drawn as it reads: an Arabic name with its letters joined, from the right.
TEST_F(OverlayBots, ABotsArabicNameOverItIsDrawnJoinedFromRightToLeft)
{
    app_.camera.eye = {0, 0, 100};
    app_.camera.yaw = 0;
    app_.camera.pitch = 0;
    app_.open(R"({"Bots":[{"Id":"b1","Name":"عمر","Pos":{"X":500,"Y":0,"Z":0},)"
              R"("Variants":[{"Id":"v1","Timeline":{"Pos":[{"T":1,"V":{"X":500,"Y":0,"Z":0}}]}}]}]})");
    app_.timeline.playhead = 0.5;
    const testing::FontsFrame frame(true);
    ImDrawList* list = ImGui::GetForegroundDrawList();
    overlay::draw_overlay(app_.in(), 0, 0, list);
    const std::vector<ImDrawVert> drawn(list->VtxBuffer.begin(), list->VtxBuffer.end());
    const std::u32string letters = testing::drawn_letters(drawn, *ImGui::GetFont());
    std::string codes;
    for (char32_t c : letters)
        codes += " " + std::to_string(static_cast<unsigned>(c));
    // ر م ع: final, medial and initial forms, left to right.
    EXPECT_NE(letters.find(U"\uFEAE\uFEE4\uFECB"), std::u32string::npos) << "drawn:" << codes;
}

// With thousands of bots their layer is most of a frame's work: a frame over nothing changed adds the layer as it was
// last drawn, and each change of what it shows (an edit, the camera, the variant shown, the selection, the playhead)
// draws the bots again, once.
TEST_F(OverlayBots, AFrameOverNothingChangedDrawsNoBotAgain)
{
    app_.open(std::string(R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[)") + std::string(walk) +
              R"(,{"Id":"v2","Timeline":{"Pos":[{"T":1,"V":{"X":0,"Y":100,"Z":0}}]}}]},)" +
              R"({"Id":"b2","Pos":{"X":200,"Y":0,"Z":0},"Variants":[)" + std::string(walk) + "]}]}");
    const view::DrawnLayer& layer = app_.view_state->bots_layer;
    const ImU32 red = overlay::opaque(0xFF5A5A);
    const auto places = [&] {
        std::vector<std::pair<float, float>> out;
        for (const ImVec2& v : vertices_in(red))
            out.emplace_back(v.x, v.y);
        return out;
    };
    const auto first = places();
    ASSERT_FALSE(first.empty());
    const std::uint64_t drawn = layer.drawn;
    EXPECT_EQ(places(), first) << "the markers of the frame before";
    EXPECT_EQ(layer.drawn, drawn) << "no bot was drawn again";

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Change> changes = {
        {"an edit", [&] {
             *app_.document.arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>()->front()
                  .get_if<base::json::Object>()->find("Pos") = testing::arena_value(R"({"X":50,"Y":0,"Z":0})");
             mark_changed(app_.document);
         }},
        {"the camera", [&] { app_.camera.eye.x += 10; }},
        {"the variant shown", [&] { app_.bot_view.chosen_variants["b1"] = "v2"; }},
        {"the selection", [&] { select(app_.document, 1, ObjectKind::Bot); }},
        {"the playhead", [&] { app_.timeline.playhead = 0.5; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const std::uint64_t before = layer.drawn;
        change.make();
        (void)places();
        EXPECT_EQ(layer.drawn, before + 1);
        (void)places();
        EXPECT_EQ(layer.drawn, before + 1) << "and then no more";
    }
}

// The corners of every triangle a painter holds, in order: where, with what texel and colour.
std::vector<std::tuple<float, float, float, float, ImU32>> layer_vertices(const ImDrawList& list)
{
    std::vector<std::tuple<float, float, float, float, ImU32>> out;
    for (const ImDrawCmd& command : list.CmdBuffer)
        for (unsigned i = command.IdxOffset; i < command.IdxOffset + command.ElemCount; ++i) {
            const ImDrawVert& v = list.VtxBuffer[static_cast<int>(command.VtxOffset + list.IdxBuffer[static_cast<int>(i)])];
            out.emplace_back(v.pos.x, v.pos.y, v.uv.x, v.uv.y, v.col);
        }
    return out;
}

// An arena of `count` bots on rows of 40, 12 units apart, each with one key 40 units above where it stands.
std::string rising_bots(std::size_t count)
{
    std::string bots;
    for (std::size_t k = 0; k < count; ++k) {
        const std::string x = std::to_string(static_cast<int>(k % 40) * 12);
        const std::string y = std::to_string(static_cast<int>(k / 40) * 12);
        bots += std::string(k ? "," : "") + R"({"Id":"b)" + std::to_string(k) + R"(","Pos":{"X":)" + x + R"(,"Y":)" +
                y + R"(,"Z":0},"Variants":[{"Id":"v1","Timeline":{"Pos":[{"T":1,"V":{"X":)" + x + R"(,"Y":)" + y +
                R"(,"Z":40}}]}}]})";
    }
    return R"({"Bots":[)" + bots + "]}";
}

// The kept layer and a fresh drawing of every bot, in one frame: the layer as kept, and the bots drawn through it.
struct KeptAndFresh {
    std::vector<std::tuple<float, float, float, float, ImU32>> kept;
    std::vector<std::tuple<float, float, float, float, ImU32>> fresh;
    std::uint64_t drawn = 0;
};
KeptAndFresh kept_and_fresh(testing::WorldParts& app)
{
    const testing::OneFrame frame;
    ImDrawList* kept = ImGui::GetForegroundDrawList();
    ImDrawList* fresh = ImGui::GetBackgroundDrawList();
    const std::uint64_t before = app.view_state->bot_boxes.bots_drawn;
    overlay::paint_bots(app.in(), 0, 0, *kept);
    KeptAndFresh out;
    out.drawn = app.view_state->bot_boxes.bots_drawn - before;
    overlay::draw_bots(app.in(), overlay::ViewPainter(app.camera, 0, 0, fresh));
    out.kept = layer_vertices(*kept);
    out.fresh = layer_vertices(*fresh);
    return out;
}

// A compile that comes back for one bot of many draws that bot again and lays out the others as they were: the
// layer is then what a drawing of every bot gives, the bot's new path in it.
TEST_F(OverlayBots, AMotionThatCameInDrawsOnlyItsBotAgain)
{
    const auto bot = [](int k) {
        const std::string x = std::to_string(k * 150);
        return R"({"Id":"b)" + std::to_string(k) + R"(","Pos":{"X":)" + x + R"(,"Y":0,"Z":0},"Variants":[)" +
               R"({"Id":"v1","Timeline":{"Pos":[{"T":1,"V":{"X":)" + x + R"(,"Y":100,"Z":0}}]}}]})";
    };
    app_.open(R"({"Bots":[)" + bot(0) + "," + bot(1) + "," + bot(2) + "]}");
    app_.settings.timeline_open = true;
    app_.timeline.playhead = 0.5;
    const KeptAndFresh first = kept_and_fresh(app_);
    ASSERT_FALSE(first.kept.empty());
    EXPECT_EQ(first.kept, first.fresh);
    EXPECT_EQ(first.drawn, 3u);

    // The middle bot's compile came in with a path moved aside, under the same revision.
    arena::CompiledMotions& cache = botview::compiled_motions(app_.bot_view);
    const auto entry = cache.find({"b1", "v1"});
    ASSERT_NE(entry, cache.end());
    ASSERT_TRUE(entry->second.track);
    sim::timeline::Recording moved = *entry->second.track;
    for (auto& frame : moved.frames)
        frame.x += 40;
    entry->second.track = std::make_shared<const sim::timeline::Recording>(std::move(moved));
    entry->second.made = ++cache.generation;

    const std::uint64_t layouts = app_.view_state->bots_layer.drawn;
    const KeptAndFresh second = kept_and_fresh(app_);
    EXPECT_EQ(second.drawn, 1u) << "only the bot whose motion came in";
    EXPECT_EQ(app_.view_state->bots_layer.drawn, layouts + 1);
    EXPECT_EQ(second.kept, second.fresh) << "as a drawing of every bot";
    EXPECT_NE(second.kept, first.kept) << "with the bot's new path";

    const KeptAndFresh third = kept_and_fresh(app_);
    EXPECT_EQ(third.drawn, 0u);
    EXPECT_EQ(third.kept, second.kept);
}

// A compile that comes back for one bot of a thousand, its path of another size (so not written over where it was:
// cut to its first frame, it draws no path, where a path cut to any length that runs straight is still one line),
// lays out again only the stretches of the layer holding that bot's parts, one in each of its passes, and the layer is
// still what a drawing of every bot gives.
TEST_F(OverlayBots, AMotionThatCameInAtAnotherSizeLaysOutOnlyItsBotsStretches)
{
    constexpr std::size_t count = 1000;
    app_.open(rising_bots(count));
    app_.settings.timeline_open = true;
    app_.timeline.playhead = 0.5;
    const view::DrawnLayer& layer = app_.view_state->bots_layer;
    KeptAndFresh shown = kept_and_fresh(app_);
    // The first drawing of an arena is spread over frames.
    for (int frame = 0; frame < 4 && app_.view_state->bot_parts.first_drawing; ++frame)
        shown = kept_and_fresh(app_);
    ASSERT_FALSE(app_.view_state->bot_parts.first_drawing);
    ASSERT_EQ(shown.kept, shown.fresh);

    arena::CompiledMotions& cache = botview::compiled_motions(app_.bot_view);
    const auto entry = cache.find({"b500", "v1"});
    ASSERT_NE(entry, cache.end());
    ASSERT_TRUE(entry->second.track);
    sim::timeline::Recording shorter = *entry->second.track;
    ASSERT_GT(shorter.frames.size(), 4u);
    shorter.frames.resize(1);
    entry->second.track = std::make_shared<const sim::timeline::Recording>(std::move(shorter));
    entry->second.made = ++cache.generation;

    std::size_t held = 0;
    for (const view::DrawnLayer::Piece& piece : layer.pieces)
        held += piece.vertices.size();
    const std::uint64_t before = layer.vertices_laid_out;
    const KeptAndFresh after = kept_and_fresh(app_);
    EXPECT_EQ(after.drawn, 1u);
    EXPECT_EQ(layer.handed.patched_from, 0u) << "laid out, not written over";
    // Three stretches of a thousand bots' three passes: about a quarter of the layer.
    EXPECT_LT(layer.vertices_laid_out - before, held / 3);
    EXPECT_EQ(after.kept, after.fresh) << "as a drawing of every bot";
    EXPECT_NE(after.kept, shown.kept) << "without the bot's path";
}

// A bot drawn again looks its shown variant, keys and track up once for its box and all its parts, and a bot that is
// not drawn again looks up no more than its entries' numbers: a batch of thousands of compiles coming back is drawn in
// one frame, where each search of the lot by the bots' ids costs milliseconds. Timeline open or closed (the ring at
// the playhead then drawn or not), the layer stays what a drawing of every bot gives.
TEST_F(OverlayBots, ABotDrawnAgainLooksItsMotionUpOnce)
{
    constexpr std::size_t count = 3;
    std::string bots;
    for (std::size_t k = 0; k < count; ++k) {
        const std::string x = std::to_string(k * 150);
        bots += std::string(k ? "," : "") + R"({"Id":"b)" + std::to_string(k) + R"(","Pos":{"X":)" + x +
                R"(,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{"Pos":[{"T":1,"V":{"X":)" + x +
                R"(,"Y":100,"Z":0}}]}}]})";
    }
    arena::CompiledMotions& cache = botview::compiled_motions(app_.bot_view);
    struct Case {
        const char* name;
        bool timeline_open;
        std::function<void()> change;
        std::uint64_t drawn;
    };
    const auto came_in = [&] {
        const auto entry = cache.find({"b1", "v1"});
        ASSERT_NE(entry, cache.end());
        entry->second.made = ++cache.generation;
    };
    const std::vector<Case> cases = {
        {"every bot, timeline closed", false, [&] { app_.camera.eye.x += 10; }, count},
        {"every bot, timeline open", true, [&] { app_.camera.eye.x += 10; }, count},
        {"one compile came in, timeline closed", false, came_in, 1},
        {"one compile came in, timeline open", true, came_in, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app_.open(R"({"Bots":[)" + bots + "]}");
        app_.settings.timeline_open = c.timeline_open;
        app_.timeline.playhead = 0.5;
        ASSERT_EQ(kept_and_fresh(app_).drawn, count);
        c.change();
        const std::uint64_t before = app_.bot_view.timeline_cache->lookups;
        {
            const testing::OneFrame frame;
            ImDrawList* kept = ImGui::GetForegroundDrawList();
            const std::uint64_t drawn_before = app_.view_state->bot_boxes.bots_drawn;
            overlay::paint_bots(app_.in(), 0, 0, *kept);
            ASSERT_EQ(app_.view_state->bot_boxes.bots_drawn - drawn_before, c.drawn);
        }
        EXPECT_LE(app_.bot_view.timeline_cache->lookups - before, count + 3 * c.drawn)
            << "each bot's entries' number, and the shown variant, keys and track of each bot drawn";
        const KeptAndFresh after = kept_and_fresh(app_);
        EXPECT_EQ(after.drawn, 0u);
        EXPECT_EQ(after.kept, after.fresh);
    }
}

// An edit of one bot of many, once it is recorded and the motions rebuilt at its revision (as every frame does
// before the view is drawn), draws that bot again and lays out the others as they were; an edit of no bot draws
// none. The layer is then what a drawing of every bot gives.
TEST_F(OverlayBots, AnEditDrawsOnlyTheBotsItTouchedAgain)
{
    const auto bot = [](int k) {
        const std::string x = std::to_string(k * 150);
        return R"({"Id":"b)" + std::to_string(k) + R"(","Name":"Bot","Pos":{"X":)" + x + R"(,"Y":0,"Z":0},"Variants":[)" +
               R"({"Id":"v1","Timeline":{"Pos":[{"T":1,"V":{"X":)" + x + R"(,"Y":100,"Z":0}}]}}]})";
    };
    app_.open(R"({"Name":"n","Bots":[)" + bot(0) + "," + bot(1) + "," + bot(2) + "]}");
    app_.settings.timeline_open = true;
    app_.timeline.playhead = 0.5;
    app_.run_preview.derived_motions = std::make_shared<arena::DerivedMotions>();
    const auto frame = [&] {
        commit_edits(app_.document);
        arena::rebuild_document_motions(*app_.run_preview.derived_motions, botview::compiled_motions(app_.bot_view),
                                        app_.document, app_.loaded_map.world_key, nullptr, 0, false, 0);
        return kept_and_fresh(app_);
    };
    EXPECT_EQ(frame().drawn, 3u);
    // The motions written back are recorded in the next frame, and their bots told apart by what was recorded.
    frame();
    EXPECT_EQ(frame().drawn, 0u);
    const auto bot_at = [](base::json::Value& arena, std::size_t b) -> base::json::Object& {
        return *(*arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>())[b]
                    .get_if<base::json::Object>();
    };
    struct Case {
        const char* name;
        std::function<void(base::json::Value&)> change;
        std::uint64_t drawn;
    };
    const std::vector<Case> cases = {
        {"the middle bot renamed", [&](base::json::Value& a) { bot_at(a, 1).insert_or_assign("Name", base::json::Value(std::string("Middle"))); }, 1},
        {"the arena renamed", [](base::json::Value& a) { a.get_if<base::json::Object>()->insert_or_assign("Name", base::json::Value(std::string("m"))); },
         0},
        // What only the layer's shared part draws: the picked bot's sight trace, worked out again after an edit.
        {"the sight trace worked out again",
         [&](base::json::Value&) { app_.view_state->sight.at = std::chrono::steady_clock::now(); }, 0},
        {"the last bot moved",
         [&](base::json::Value& a) { bot_at(a, 2).insert_or_assign("Pos", testing::arena_value(R"({"X":330,"Y":20,"Z":0})")); },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto edit = begin_edit(app_.document, "Change");
            c.change(edit.arena());
        }
        const KeptAndFresh after = frame();
        EXPECT_EQ(after.drawn, c.drawn);
        EXPECT_EQ(after.kept, after.fresh) << "as a drawing of every bot";
        // A motion compiled again is written back and recorded in the frame after: its bot may be drawn once more.
        const KeptAndFresh recorded = frame();
        EXPECT_LE(recorded.drawn, c.drawn);
        EXPECT_EQ(recorded.kept, recorded.fresh);
        EXPECT_EQ(frame().drawn, 0u) << "and then no more";
    }
}

// What the editor writes into the bots with no edit (each one's compiled motion, written back once compiled) reaches
// the snapshot in the frame after the bots were drawn from it: the bots' items are then new, but nothing any bot is
// drawn from changed since, and no bot is drawn again for it, but the picked one (whose start randomness such writes
// may set). Recorded with an edit, the bots they gave new items are drawn again (the edit may have changed any of
// them); and the layer is what a drawing of every bot gives.
TEST_F(OverlayBots, WritesRecordedWithNoEditDrawNoBotAgain)
{
    const auto bot = [](int k) {
        const std::string x = std::to_string(k * 150);
        return R"({"Id":"b)" + std::to_string(k) + R"(","Name":"Bot","Pos":{"X":)" + x + R"(,"Y":0,"Z":0},"Variants":[)" +
               R"({"Id":"v1","Timeline":{"Pos":[{"T":1,"V":{"X":)" + x + R"(,"Y":100,"Z":0}}]}}]})";
    };
    const auto frame = [&] {
        commit_edits(app_.document);
        arena::rebuild_document_motions(*app_.run_preview.derived_motions, botview::compiled_motions(app_.bot_view),
                                        app_.document, app_.loaded_map.world_key, nullptr, 0, false, 0);
        return kept_and_fresh(app_);
    };
    struct Case {
        const char* name;
        std::optional<std::size_t> picked;
        bool edit_between;
        std::uint64_t drawn;
    };
    for (const Case& c : {Case{"no bot picked", std::nullopt, false, 0}, Case{"a bot picked", 1, false, 1},
                          Case{"an edit of one bot in between", std::nullopt, true, 3}}) {
        SCOPED_TRACE(c.name);
        app_.open(R"({"Name":"n","Bots":[)" + bot(0) + "," + bot(1) + "," + bot(2) + "]}");
        app_.run_preview.derived_motions = std::make_shared<arena::DerivedMotions>();
        if (c.picked)
            select(app_.document, *c.picked, ObjectKind::Bot);
        // Compiled and written back, and drawn from the bots so written.
        ASSERT_EQ(frame().drawn, 3u);
        if (c.edit_between) {
            auto edit = begin_edit(app_.document, "Rename");
            (*(*edit.arena().get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>())[2]
                  .get_if<base::json::Object>())
                .insert_or_assign("Name", base::json::Value(std::string("Renamed")));
        }
        // The writes recorded.
        const std::uint64_t layouts = app_.view_state->bots_layer.drawn;
        const KeptAndFresh recorded = frame();
        EXPECT_EQ(recorded.drawn, c.drawn);
        EXPECT_EQ(app_.view_state->bots_layer.drawn == layouts, c.drawn == 0) << "laid out again only with a bot";
        EXPECT_EQ(recorded.kept, recorded.fresh) << "as a drawing of every bot";
        EXPECT_EQ(frame().drawn, 0u) << "and then no more";
    }
}

// Compiles coming back from the background thread one batch after another: each picture the layer shows once the
// hold lets it follow is the one a drawing of every bot gives.
TEST_F(OverlayBots, CompilesComingBackShowAsEveryBotDrawnWould)
{
    std::string bots;
    for (int k = 0; k < 48; ++k) {
        const std::string x = std::to_string((k % 8) * 120), y = std::to_string((k / 8) * 120);
        bots += std::string(k ? "," : "") + R"({"Id":"b)" + std::to_string(k) + R"(","Pos":{"X":)" + x + R"(,"Y":)" +
                y + R"(,"Z":0},"Variants":[{"Id":"v1","Timeline":{"Pos":[{"T":1,"V":{"X":)" + x + R"(,"Y":)" +
                std::to_string((k / 8) * 120 + 60) + R"(,"Z":0}}]}}]})";
    }
    app_.open(R"({"Bots":[)" + bots + "]}");
    arena::CompiledMotions& cache = botview::compiled_motions(app_.bot_view);
    arena::compile_in_background(cache, nullptr, {});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int compared = 0;
    for (;;) {
        arena::take_compiled(cache, app_.document.arena, nullptr);
        const KeptAndFresh frame = kept_and_fresh(app_);
        const bool following = app_.view_state->bot_parts.generation == cache.generation;
        if (following) {
            EXPECT_EQ(frame.kept, frame.fresh);
            ++compared;
        }
        if ((following && cache.background->outstanding() == 0) || std::chrono::steady_clock::now() > deadline)
            break;
    }
    EXPECT_EQ(cache.background->outstanding(), 0u);
    EXPECT_GT(compared, 0);
    EXPECT_TRUE(std::all_of(cache.begin(), cache.end(), [](const auto& item) { return !item.second.pending; }));
}

// An opening's first drawing of more bots in view than a frame affords is spread over frames: each frame adds the
// next bots (as many as its budget affords, and at least bots_first_drawn_per_frame), asks for the frame after until
// the last, and the last leaves what a drawing of every bot gives. Any later redrawing (the camera moved) draws every
// bot in the one frame.
TEST_F(OverlayBots, AnOpeningsFirstDrawingOfManyBotsIsSpreadOverFrames)
{
    constexpr std::size_t count = overlay::bots_first_drawn_per_frame + 300;
    std::string bots;
    for (std::size_t k = 0; k < count; ++k)
        bots += std::string(k ? "," : "") + R"({"Id":"b)" + std::to_string(k) + R"(","Pos":{"X":)" +
                std::to_string(static_cast<int>(k % 40) * 12) + R"(,"Y":)" + std::to_string(static_cast<int>(k / 40) * 12) +
                R"(,"Z":0}})";
    struct Case {
        const char* name;
        std::chrono::steady_clock::duration budget;
        std::vector<std::size_t> stages; // the bots each frame draws
    };
    const Case cases[] = {
        {"no time to spare: the least a frame draws", {}, {overlay::bots_first_drawn_per_frame, 300}},
        {"time for every bot: one frame", std::chrono::hours(1), {count}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app_.open(R"({"Bots":[)" + bots + "]}");
        view::ViewState::BotParts& kept = app_.view_state->bot_parts;
        kept.first_budget = c.budget;
        for (std::size_t s = 0; s < c.stages.size(); ++s) {
            const KeptAndFresh stage = kept_and_fresh(app_);
            const bool last = s + 1 == c.stages.size();
            EXPECT_EQ(stage.drawn, c.stages[s]) << "frame " << s;
            EXPECT_EQ(kept.left_in_frame.has_value(), !last) << "the window is asked for the next frame until the last";
            if (last) {
                EXPECT_EQ(stage.kept, stage.fresh);
            } else {
                EXPECT_LT(stage.kept.size(), stage.fresh.size());
            }
        }
        EXPECT_EQ(kept_and_fresh(app_).drawn, 0u);
    }

    app_.camera.eye.x += 10;
    const KeptAndFresh moved = kept_and_fresh(app_);
    EXPECT_EQ(moved.drawn, count);
    EXPECT_EQ(moved.kept, moved.fresh);

    // Another arena opened starts a first drawing again; a camera moving all along (every frame draws every bot
    // again) still has every bot in view by the second frame.
    app_.open(R"({"Bots":[)" + bots + "]}");
    const view::ViewState::BotParts& kept = app_.view_state->bot_parts;
    app_.view_state->bot_parts.first_budget = {};
    EXPECT_EQ(kept_and_fresh(app_).drawn, overlay::bots_first_drawn_per_frame);
    app_.camera.eye.x -= 10;
    const KeptAndFresh moving = kept_and_fresh(app_);
    EXPECT_EQ(moving.drawn, count);
    EXPECT_FALSE(kept.left_in_frame);
    EXPECT_EQ(moving.kept, moving.fresh);
}

// The bots a frame draws while their compiles are out are drawn again as the compiles come in: a first drawing then
// draws no more than the least a frame draws, however much time the frame has, and the frame that takes the compiles
// draws the rest with the bots drawn before.
TEST_F(OverlayBots, WhileCompilesAreOutAFirstDrawingDrawsTheLeastAFrameDraws)
{
    constexpr std::size_t count = overlay::bots_first_drawn_per_frame + 300;
    app_.open(rising_bots(count));
    view::ViewState::BotParts& kept = app_.view_state->bot_parts;
    kept.first_budget = std::chrono::hours(1);
    arena::CompiledMotions& cache = botview::compiled_motions(app_.bot_view);
    arena::compile_in_background(cache, nullptr, {});

    const KeptAndFresh first = kept_and_fresh(app_);
    ASSERT_GT(cache.background->outstanding(), 0u) << "the compiles went out with the first drawing";
    EXPECT_EQ(first.drawn, overlay::bots_first_drawn_per_frame);
    EXPECT_TRUE(kept.left_in_frame);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (cache.background->outstanding() > 0 && std::chrono::steady_clock::now() < deadline)
        arena::take_compiled(cache, app_.document.arena, nullptr);
    ASSERT_EQ(cache.background->outstanding(), 0u);
    const KeptAndFresh taken = kept_and_fresh(app_);
    EXPECT_EQ(taken.drawn, count) << "the bots drawn before, with their motions, and all the rest";
    EXPECT_FALSE(kept.left_in_frame);
    EXPECT_EQ(taken.kept, taken.fresh);
}

// The wait of an opened arena's bots for their compiles: it begins with the opening, holds until the rebuild that
// hands the opening's compiles out and on until none is left, and ends for good at its bound; an opening that
// needed no compile does not wait for what the arena before left out.
TEST(CrowdWait, HoldsFromTheOpeningUntilItsCompilesAreInOrItsBound)
{
    using clock = std::chrono::steady_clock;
    const clock::time_point now = clock::now();
    const clock::time_point bound = now + view::longest_crowd_wait;
    struct Case {
        const char* what;
        view::CrowdWait before;
        bool rebuilt;
        std::size_t pending; // the open arena's compiles out after the frame
        clock::time_point at;
        bool armed_after;
        std::optional<clock::time_point> until_after;
    };
    const Case cases[] = {
        {"the opening's rebuild leaves its compiles out", {true, bound}, true, 40, now, false, bound},
        {"the opening needed no compile", {true, bound}, true, 0, now, false, {}},
        {"no rebuild yet (a map loading, an arena the frame took after it)", {true, bound}, false, 0, now, true, bound},
        {"no rebuild until the bound", {true, bound}, false, 0, bound, true, {}},
        {"compiles still out", {false, bound}, false, 12, now + std::chrono::milliseconds(10), false, bound},
        {"the last compile taken", {false, bound}, false, 0, now, false, {}},
        {"the bound reached with compiles out", {false, bound}, true, 12, bound, false, {}},
        {"an edit's compile, no opening", {false, {}}, true, 1, now, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view::CrowdWait wait = c.before;
        view::follow_crowd_wait(wait, c.rebuilt, c.pending, c.at);
        EXPECT_EQ(wait.armed, c.armed_after);
        EXPECT_EQ(wait.until, c.until_after);
    }
    view::ViewState opened;
    const clock::time_point before = clock::now();
    view::arena_replaced(opened);
    EXPECT_TRUE(opened.crowd_wait.armed) << "an opening arms it";
    ASSERT_TRUE(opened.crowd_wait.until) << "and the wait holds from there";
    EXPECT_GE(*opened.crowd_wait.until, before + view::longest_crowd_wait);
    EXPECT_LE(*opened.crowd_wait.until, clock::now() + view::longest_crowd_wait);
}

// The problem dots stand over their objects: a compile coming back draws them again only when one of them stands
// over a recipe's end, which the shown motion places.
TEST_F(OverlayBots, ProblemDotsAreDrawnAgainForACompileOnlyOverARecipesEnd)
{
    app_.open(std::string(R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[)") + std::string(walk) + "]}]}");
    arena::CompiledMotions& cache = botview::compiled_motions(app_.bot_view);
    const std::uint64_t& drawn = app_.view_state->problem_dots_layer.drawn;
    const ImU32 red = table(236, 91, 98, 255);
    app_.problem_marks[{"b1", false}] = 2;
    EXPECT_FALSE(vertices_in(red).empty());
    // The bot's compile comes back: its entry made anew, as the frame takes it.
    const auto came_in = [&] {
        const auto entry = cache.find({"b1", "v1"});
        ASSERT_NE(entry, cache.end());
        entry->second.made = ++cache.generation;
    };
    const std::uint64_t before = drawn;
    came_in();
    EXPECT_FALSE(vertices_in(red).empty());
    EXPECT_EQ(drawn, before) << "a dot over the bot stays where it was";

    app_.problem_marks[{"b1", true}] = 2;
    (void)vertices_in(red);
    EXPECT_EQ(drawn, before + 1) << "the marks changed";
    came_in();
    (void)vertices_in(red);
    EXPECT_EQ(drawn, before + 2) << "a dot over a recipe's end follows the motions";
}

// A bot whose marker, paths and label all lie off the view, or behind the eye, is not drawn at all: with thousands
// of bots a view over a few of them costs those few.
TEST_F(OverlayBots, ABotOffTheViewIsNotDrawn)
{
    app_.camera.eye = {0, 0, 100};
    app_.camera.yaw = 0;
    app_.camera.pitch = 0;
    const auto bot = [](const char* id, int x, int y) {
        const std::string pos = R"({"X":)" + std::to_string(x) + R"(,"Y":)" + std::to_string(y) + R"(,"Z":0})";
        const std::string to = R"({"X":)" + std::to_string(x + 100) + R"(,"Y":)" + std::to_string(y) + R"(,"Z":0})";
        return std::string(R"({"Id":")") + id + R"(","Pos":)" + pos + R"(,"Variants":[{"Id":"v1","Timeline":{"Pos":[)" +
               R"({"T":1,"V":)" + to + "}]}}]}";
    };
    app_.open(R"({"Bots":[)" + bot("ahead", 500, 0) + "," + bot("behind", -500, 0) + "," + bot("aside", 500, -3000) +
              "]}");
    app_.timeline.playhead = 0.5;
    const std::uint64_t& drawn = app_.view_state->bot_boxes.bots_drawn;
    struct Case {
        float yaw;
        const char* seen;
    };
    for (const Case& c : {Case{0, "ahead"}, Case{180, "behind"}, Case{-80, "aside"}}) {
        SCOPED_TRACE(c.seen);
        app_.camera.yaw = c.yaw;
        const std::uint64_t before = drawn;
        EXPECT_FALSE(vertices_in(overlay::health_colour(100)).empty()) << "the one in sight is labelled";
        EXPECT_EQ(drawn, before + 1) << "only the bot in sight is drawn";
    }
}

TEST_F(OverlayBots, ATracerStopsAtTheMap)
{
    app_.open(R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{
                  "Pos":[{"T":1,"V":{"X":0,"Y":0,"Z":0}}],"Yaw":[{"T":0,"V":0}],"Fire":[{"T":0}]}}]}]})");
    app_.timeline.playhead = 0.035; // half way through the shot's fade
    const ImU32 tracer = at_alpha(0xFFE9A0, 127);
    auto farthest = [&] {
        float x = -1e9f;
        for (const ImVec2& v : vertices_in(tracer))
            x = std::max(x, v.x);
        return x;
    };
    const auto wall = app_.camera.world_to_screen({200, 0, 64});
    ASSERT_TRUE(wall);
    EXPECT_GT(farthest(), wall->first + 100) << "no map: the full length";

    std::vector<sim::bvh::Triangle> triangles;
    testing::add_box(triangles, {200, -100, -100}, {220, 100, 300});
    app_.view_state->map.sight = std::make_shared<sim::bvh::Bvh>(sim::bvh::Bvh::build(std::move(triangles)));
    EXPECT_NEAR(farthest(), wall->first, 3) << "the shot ends at the wall";

    EXPECT_FLOAT_EQ(overlay::tracer_fade(-0.0000000005), 1.0f) << "a shot keyed a hair after the playhead";
}

// The picked bot's sight trace: red where the player sees it, a dark line where not, the first sighting marked with
// its time; "never seen" when the player sees it nowhere; nothing for lines whose flags do not match their places.
TEST_F(OverlayBots, ThePickedBotsSightTrace)
{
    app_.open(R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}},{"Id":"b2","Pos":{"X":300,"Y":300,"Z":0}}]})");
    select(app_.document, 0, ObjectKind::Bot);
    const ImU32 seen = table(242, 56, 56, 242), shadow = table(0, 0, 0, 110), unseen = table(56, 56, 56, 56);
    const ImU32 dot = table(255, 59, 59, 255), seen_text = table(255, 208, 208, 255), never = table(200, 200, 200, 255);
    auto trace = [&](std::vector<std::array<float, 3>> points, std::vector<bool> flags, std::optional<std::size_t> first,
                     bool never_seen) {
        view::SightLines lines;
        lines.bot = 0;
        lines.positions = std::move(points);
        for (std::size_t i = 0; i < lines.positions.size(); ++i)
            lines.times.push_back(0.25 + 0.5 * static_cast<double>(i));
        lines.seen_by_player.seen = std::move(flags);
        lines.seen_by_player.first = first;
        lines.never_seen = never_seen;
        app_.view_state->sight.lines = std::move(lines);
        app_.view_state->sight.at += std::chrono::milliseconds(1); // worked out again
    };
    // What one frame draws into the view, and the run of letters of `text` drawn alone at the badge's size.
    auto drawn_with_text = [&](std::string_view text, ImU32 colour) {
        const testing::OneFrame frame;
        ImDrawList* list = ImGui::GetForegroundDrawList();
        overlay::draw_overlay(app_.in(), 0, 0, list);
        ImDrawList* alone = ImGui::GetBackgroundDrawList();
        alone->AddText(ImGui::GetFont(), 11.5f, ImVec2(0, 0), colour, text.data(), text.data() + text.size());
        return testing::drawn_among(std::vector<ImDrawVert>(list->VtxBuffer.begin(), list->VtxBuffer.end()),
                                    std::vector<ImDrawVert>(alone->VtxBuffer.begin(), alone->VtxBuffer.end()), colour);
    };

    trace({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}, {false, false, true}, 2, false);
    auto drawn = colours();
    EXPECT_TRUE(drawn.contains(seen) && drawn.contains(shadow) && drawn.contains(unseen) && drawn.contains(dot));
    EXPECT_TRUE(drawn_with_text("seen at 1.25 s", seen_text));
    EXPECT_FALSE(drawn.contains(never));

    trace({{0, 0, 0}, {100, 0, 0}}, {false, false}, std::nullopt, true);
    drawn = colours();
    EXPECT_FALSE(drawn.contains(seen) || drawn.contains(dot) || drawn.contains(seen_text));
    EXPECT_TRUE(drawn_with_text("never seen", never));

    // One place: a ring, red when seen.
    trace({{0, 0, 0}}, {true}, 0, false);
    const auto ring = vertices_in(seen);
    ASSERT_FALSE(ring.empty());
    const auto centre = app_.camera.world_to_screen({0, 0, 3});
    const auto edge = app_.camera.world_to_screen({30, 0, 3});
    ASSERT_TRUE(centre && edge);
    float widest = 0;
    for (const ImVec2& v : ring)
        widest = std::max(widest, std::abs(v.x - centre->first));
    EXPECT_NEAR(widest, edge->first - centre->first, 3);

    // Flags that don't match the places, or lines of another bot than the picked one: nothing at all.
    trace({{0, 0, 0}, {100, 0, 0}}, {true}, 0, false);
    drawn = colours();
    EXPECT_FALSE(drawn.contains(seen) || drawn.contains(dot) || drawn.contains(seen_text));
    trace({{0, 0, 0}, {100, 0, 0}}, {true, true}, 0, false);
    select(app_.document, 1, ObjectKind::Bot);
    drawn = colours();
    EXPECT_FALSE(drawn.contains(seen) || drawn.contains(dot));
}

} // namespace
} // namespace editor
