// The bot view's shown variant and the guide checklist's buttons, on an open arena of their own (and of an App, for
// what a new document does to the bot view).
#include "tolvo-editor/app/hint_actions.h"
#include "tolvo-editor/app/wire_timeline.h"
#include "tolvo-editor/app/wire_world.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/views/shared/botview.h"
#include "tolvo-editor/views/world/map_load.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/tests/box_map.h"
#include "tolvo-editor/tests/fake_host.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/derived_rebuild.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/tests/panel_fakes.h"
#include "cs2-render/load/map_loader.h"
#include "sim/timeline/schedule.h"
#include "arena-format/json/access.h"

#include "base/json/parse.h"
#include "base/json/value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using editor::ObjectKind;
using editor::app::App;
using editor::testing::make_app;

base::json::Value parse_value(std::string_view text)
{
    auto raw = base::json::parse(text).value();
    return base::json::read_json_value(raw.root()).value();
}

constexpr std::string_view arena_text = R"({"Id":"a1","Template":"peek-duels",
    "Bots":[{"Id":"b1","Variants":[{"Id":"v1"},{"Id":"v2"}]},{"Id":"b2"}],
    "Zones":[{"Id":"shared"},{"Id":"z2"}],"Targets":[{"Id":"shared"}]})";

App app_with_arena()
{
    App app = make_app();
    editor::app::replace_document(app, parse_value(arena_text));
    return app;
}

// The open arena with the bot view and the timeline that show it.
struct Shown {
    editor::OpenDocument document;
    editor::views::BotView bot_view;
    editor::timeline_ui::TimelineView timeline;

    Shown() { editor::install(document, parse_value(arena_text)); }
};

TEST(BotView, ShowVariantRemembersItByIdsAndLetsTheTimelineGo)
{
    struct Case {
        const char* name;
        std::size_t bot;
        std::size_t variant;
        std::map<std::string, std::string> chosen;
        bool cleared; // the timeline's key and drag let go, the view redrawn
    };
    const Case cases[] = {
        {"second variant", 0, 1, {{"b1", "v2"}}, true},
        {"variant past the end only clears", 0, 2, {}, true},
        {"bot without variants", 1, 0, {}, true},
        {"missing bot does nothing", 2, 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shown shown;
        shown.timeline.selected_key = {0, 3, 1};
        shown.timeline.key_drag = {0, 3, 1};
        shown.document.redraw = shown.document.rebuild = false;
        editor::botview::show_variant(shown.document, shown.bot_view, shown.timeline, c.bot, c.variant);
        EXPECT_EQ(shown.bot_view.chosen_variants, c.chosen);
        EXPECT_EQ(shown.timeline.selected_key.none() && shown.timeline.key_drag.none(), c.cleared);
        EXPECT_EQ(shown.document.redraw && shown.document.rebuild, c.cleared);
    }
}

TEST(BotView, ANewDocumentForgetsTheShownVariants)
{
    App app = app_with_arena();
    editor::botview::show_variant(app.document, app.bot_view, app.timeline, 0, 1);
    ASSERT_FALSE(app.bot_view.chosen_variants.empty());
    editor::app::replace_document(app, parse_value(arena_text));
    EXPECT_TRUE(app.bot_view.chosen_variants.empty());
}

// Which generation a bot's entries were last made at, as a picture of every bot reads it for each bot in each frame
// that draws them: after the rebuild at the document's revision it comes from the slots, with no bot searched for;
// before it, from the entries found by their Ids. Either way it is the latest of the bot's entries.
TEST(BotView, ABotsLatestEntryIsReadFromTheSlotsAfterTheRebuild)
{
    editor::OpenDocument document;
    editor::views::BotView bot_view;
    editor::install(document, parse_value(R"({"Id":"a1","Bots":[
        {"Id":"b1","Pos":{"X":100,"Y":0,"Z":0},"Yaw":0,"Variants":[{"Id":"v1","Recipe":{"Kind":"Hold"}}]},
        {"Id":"b2","Pos":{"X":200,"Y":0,"Z":0},"Yaw":0,"Variants":[{"Id":"v1","Recipe":{"Kind":"Hold"}},
                                                                 {"Id":"v2","Recipe":{"Kind":"Hold"}}]},
        {"Id":"b3","Pos":{"X":300,"Y":0,"Z":0},"Yaw":0}]})"));
    editor::arena::DerivedMotions state;
    editor::arena::CompiledMotions& cache = editor::botview::compiled_motions(bot_view);
    const auto motions = [&] { return editor::botview::Motions{document.arena, bot_view, 0, nullptr, document.revision}; };
    const auto rebuild = [&] {
        editor::arena::rebuild_document_motions(state, cache, document, 0, nullptr, 0, false, 0);
        editor::commit_edits(document);
    };
    // The latest `made` of each bot's entries, found by the bot's and its variants' Ids.
    const auto latest = [&](std::size_t b) {
        const auto bots = editor::arena::bots_of(document.arena);
        std::uint64_t made = 0;
        for (const auto& variant : ::arena::json::variants_of(bots[b])) {
            const auto entry = cache.find({std::string(::arena::json::id_of(bots[b])), std::string(::arena::json::id_of(variant))});
            EXPECT_NE(entry, cache.end());
            if (entry != cache.end())
                made = std::max(made, entry->second.made);
        }
        return made;
    };
    const auto turn = [&](std::size_t b, int yaw) {
        auto edit = editor::begin_edit(document, "Turn");
        (*edit.arena().get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>())[b]
            .get_if<base::json::Object>()
            ->insert_or_assign("Yaw", base::json::Value(yaw));
    };
    rebuild();
    rebuild();
    struct Case {
        const char* name;
        std::function<void()> change;
        bool rebuilt; // the motions rebuilt at the document's revision after it
    };
    const Case cases[] = {
        {"as opened", [] {}, true},
        {"one bot turned", [&] { turn(1, 90); }, true},
        {"another turned, not yet rebuilt", [&] { turn(0, 45); }, false},
        {"then rebuilt", [] {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        if (c.rebuilt)
            rebuild();
        for (std::size_t b = 0; b < 3; ++b) {
            SCOPED_TRACE(b);
            const std::uint64_t lookups = bot_view.timeline_cache->lookups;
            const std::uint64_t made = editor::botview::bot_made(motions(), b);
            if (c.rebuilt) {
                EXPECT_EQ(bot_view.timeline_cache->lookups, lookups) << "no bot searched for";
            }
            EXPECT_EQ(made, latest(b));
        }
    }
}

// The view reads each bot's entry by its place under the document's revision: after bots are added, removed,
// reordered or given other Ids, each place reads its own bot's motion again, never the one of who was there before.
TEST(BotView, EachBotReadsItsOwnMotionAfterTheBotsChange)
{
    constexpr std::string_view spread = R"({"Id":"a1","Bots":[
        {"Id":"b1","Pos":{"X":100,"Y":0,"Z":0},"Yaw":0,"Variants":[{"Id":"v1","Recipe":{"Kind":"Hold"}}]},
        {"Id":"b2","Pos":{"X":200,"Y":0,"Z":0},"Yaw":0,"Variants":[{"Id":"v1","Recipe":{"Kind":"Hold"}}]},
        {"Id":"b3","Pos":{"X":300,"Y":0,"Z":0},"Yaw":0,"Variants":[{"Id":"v1","Recipe":{"Kind":"Hold"}}]}]})";
    using Bots = base::json::Array;
    struct Case {
        const char* name;
        std::function<void(Bots&)> change;
    };
    const Case cases[] = {
        {"reordered", [](Bots& bots) { std::swap(bots[0], bots[2]); }},
        {"first removed", [](Bots& bots) { bots.erase(bots.begin()); }},
        {"one added in front",
         [](Bots& bots) {
             bots.insert(bots.begin(), parse_value(R"({"Id":"b0","Pos":{"X":50,"Y":0,"Z":0},"Yaw":0,)"
                                                   R"("Variants":[{"Id":"v1","Recipe":{"Kind":"Hold"}}]})"));
         }},
        {"Ids swapped",
         [](Bots& bots) {
             bots[0].get_if<base::json::Object>()->insert_or_assign("Id", base::json::Value("b2"));
             bots[1].get_if<base::json::Object>()->insert_or_assign("Id", base::json::Value("b1"));
         }},
        {"moved without a new Id",
         [](Bots& bots) { bots[1].get_if<base::json::Object>()->insert_or_assign("Pos", parse_value(R"({"X":250,"Y":0,"Z":0})")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor::OpenDocument document;
        editor::views::BotView bot_view;
        editor::install(document, parse_value(spread));
        const auto motions = [&] {
            return editor::botview::Motions{document.arena, bot_view, 0, nullptr, document.revision};
        };
        const auto xs = [&] {
            std::vector<float> out;
            for (std::size_t b = 0; b < editor::arena::bots_of(document.arena).size(); ++b) {
                const auto pose = editor::botview::pose_at_playhead(motions(), b, 0.0);
                EXPECT_TRUE(editor::botview::shown_track(motions(), b)) << b;
                out.push_back(pose ? pose->x : -1);
            }
            return out;
        };
        xs();
        {
            auto edit = editor::begin_edit(document, "Change bots");
            c.change(*editor::arena::bots_mut(edit.arena()));
        }
        std::vector<float> wanted;
        for (const base::json::Value& bot : editor::arena::bots_of(document.arena))
            wanted.push_back(static_cast<float>(editor::arena::BotRef(bot).position()->x));
        EXPECT_EQ(xs(), wanted);
    }
}

TEST(HintActions, ToolAndSelectButtons)
{
    using namespace editor::guide;
    struct Case {
        const char* name;
        HintAction action;
        editor::Tool tool;
        std::optional<std::string> toast;
        ObjectKind kind;
        std::size_t index;
    };
    const Case cases[] = {
        {"tool", UseTool{"Bot"}, editor::BasicTool::Bot, std::nullopt, ObjectKind::Bot, 0},
        {"checkpoint explains itself", UseTool{"Checkpoint"}, editor::BasicTool::Zone,
         "Draw the zone (two corners), then pick Checkpoint.", ObjectKind::Bot, 0},
        {"lower-case checkpoint is no tool", UseTool{"checkpoint"}, editor::BasicTool::Select, std::nullopt,
         ObjectKind::Bot, 0},
        {"select", SelectObject{"z2"}, editor::BasicTool::Select, std::nullopt, ObjectKind::Zone, 1},
        {"a target's id wins", SelectObject{"shared"}, editor::BasicTool::Select, std::nullopt, ObjectKind::Target, 0},
        {"an unknown id keeps the selection", SelectObject{"nope"}, editor::BasicTool::Select, std::nullopt,
         ObjectKind::Bot, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        App app = app_with_arena();
        editor::OpenDocument& document = app.document;
        editor::select(document, 0, ObjectKind::Bot);
        document.selection.bots = {"b2"};
        app.toast.reset();
        run_hint_action(app, "step", c.action);
        EXPECT_EQ(app.tool, c.tool);
        EXPECT_EQ(app.toast ? std::optional(app.toast->text) : std::nullopt, c.toast);
        if (c.toast) {
            EXPECT_EQ(app.toast->kind, editor::ToastKind::Info);
        }
        EXPECT_EQ(document.selection.kind, c.kind);
        EXPECT_EQ(document.selection.index, c.index);
        // A selection made by the button is that one object alone.
        EXPECT_EQ(document.selection.bots.empty(), std::holds_alternative<SelectObject>(c.action) &&
                                                       c.kind != ObjectKind::Bot);
    }
}

} // namespace

namespace {

// A map whose one floor is the top of a slab at z = 100, delivered as the map loader delivers a finished load.
void load_slab_map(App& app)
{
    std::vector<sim::bvh::Triangle> triangles;
    editor::testing::add_box(triangles, {-2000, -2000, 80}, {2000, 2000, 100});
    auto map = std::make_unique<render::load::LoadedMap>();
    map->name = "slab";
    map->pick_bvh = sim::bvh::Bvh::build(triangles);
    map->collision_bvh = sim::bvh::Bvh::build(triangles);
    editor::app::WorldWire wire(app);
    editor::view::ViewState& view = wire.in().view;
    if (!view.channel)
        view.channel = std::make_shared<render::load::MapLoadChannel>();
    view.channel->send(render::load::MapLoadMessage{
        app.loaded_map.map_generation, render::load::MapLoadMessage::Finished(std::move(map))});
    editor::view::poll_map_load(wire.in());
}

} // namespace

TEST(BotView, UntimedKeysAndRecipesFollowTheLoadedMapsFloor)
{
    // The keys aim at z = 0, under the slab, and the recipe's bot stands in the air above it: over the map both walk
    // on its top instead.
    App app = make_app();
    editor::app::replace_document(app, parse_value(R"({"Id":"a1","Template":"peek-duels","Bots":[
        {"Id":"b1","Pos":{"X":0,"Y":0,"Z":100},"Variants":[{"Id":"keys","Timeline":{"Pos":[
            {"T":3,"V":{"X":300,"Y":0,"Z":0}}]}}]},
        {"Id":"b2","Pos":{"X":0,"Y":200,"Z":140},"Variants":[{"Id":"walk","Recipe":{"Kind":"Jiggle",
            "To":{"X":150,"Y":200,"Z":0}}}]}]})"));
    const auto before = editor::botview::shown_track(editor::app::motions_of(app), 0);
    ASSERT_TRUE(before);
    EXPECT_NEAR(before->frames.back().z, 0, 0.5) << "without a map the keys are followed as written";

    load_slab_map(app);
    ASSERT_NE(app.loaded_map.map_state, 0u);
    for (std::size_t bot : {0u, 1u}) {
        const auto track = editor::botview::shown_track(editor::app::motions_of(app), bot);
        ASSERT_TRUE(track) << bot;
        ASSERT_FALSE(track->frames.empty()) << bot;
        for (std::size_t i = 0; i < track->frames.size(); ++i)
            EXPECT_NEAR(track->frames[i].z, 100, 1) << "bot " << bot << " frame " << i;
        // The world view's inputs show the same motions.
        const auto shown = editor::botview::shown_track(editor::app::WorldWire(app).in().motions(), bot);
        ASSERT_TRUE(shown) << bot;
        EXPECT_NEAR(shown->frames.back().z, 100, 1) << bot;
    }
}

namespace {

class BotViewOnMap : public editor::testing::HeadlessGui {};

// A solid prop set down on the map stands in a bot's way: the bot's cached motion is made again around it, and
// again when the prop goes.
TEST_F(BotViewOnMap, ASolidPropOnTheMapRebuildsTheBotsMotion)
{
    App app = make_app();
    editor::app::replace_document(app, parse_value(R"({"Id":"a1","Template":"peek-duels","Bots":[
        {"Id":"b1","Pos":{"X":0,"Y":0,"Z":100},"Variants":[{"Id":"keys","Timeline":{"Pos":[
            {"T":3,"V":{"X":600,"Y":0,"Z":100}}]}}]}]})"));
    load_slab_map(app);
    frame(app);
    // Where the bot is two and a half seconds in: on the open slab well past the middle.
    const auto x_at = [&] {
        const auto pose = editor::botview::pose_at_playhead(editor::app::motions_of(app), 0, 2.5);
        return pose ? pose->x : -1.0f;
    };
    EXPECT_GT(x_at(), 400) << "the open slab lets the bot through";

    {
        auto edit = editor::begin_edit(app.document, "Add prop");
        editor::arena::set_field(edit.arena(), "Props", parse_value(R"([{"Id":"c1","Size":{"X":40,"Y":800,"Z":200},
            "Pos":{"X":300,"Y":0,"Z":100}}])"));
    }
    frame(app);
    const float held = x_at();
    EXPECT_GT(held, 200);
    EXPECT_LT(held, 300) << "the prop stands between the bot and its key";

    {
        auto edit = editor::begin_edit(app.document, "Delete prop");
        editor::arena::set_field(edit.arena(), "Props", parse_value("[]"));
    }
    frame(app);
    EXPECT_GT(x_at(), 400);
}

// A keyed bot at x, walking 300 units along y on the slab, with its one variant "v1".
std::string walking_bot(int i, int x)
{
    const std::string at = std::to_string(x);
    return R"({"Id":"b)" + std::to_string(i) + R"(","Pos":{"X":)" + at + R"(,"Y":0,"Z":100},"Variants":[)" +
           R"({"Id":"v1","Timeline":{"Pos":[{"T":2,"V":{"X":)" + at + R"(,"Y":300,"Z":100}}]}}]})";
}

// Opening an arena on a map compiles each bot's motion once, for all its users at once (the timeline fitted to the
// longest motion, the document's stored motions, the bot view and the world view): one follow of its keys over the
// world per bot. After that each change compiles again what it changed and nothing else, undo and redo included,
// a new collision world compiles every variant, and the compiles of a bot or variant that went are let go.
TEST_F(BotViewOnMap, OpeningAnArenaCompilesEachBotsMotionOnce)
{
    App app = make_app();
    load_slab_map(app);
    frame(app);
    std::string bots;
    constexpr int count = 6;
    for (int i = 0; i < count; ++i)
        bots += std::string(i ? "," : "") + walking_bot(i, i * 40);
    const std::size_t before = sim::timeline::model_schedules_computed();
    editor::app::replace_document(app, parse_value(R"({"Id":"a1","Template":"peek-duels","Bots":[)" + bots + "]}"));
    frame(app);
    for (std::size_t bot = 0; bot < count; ++bot) {
        ASSERT_TRUE(editor::botview::shown_track(editor::app::motions_of(app), bot)) << bot;
        ASSERT_TRUE(editor::botview::shown_track(editor::app::WorldWire(app).in().motions(), bot)) << bot;
    }
    EXPECT_EQ(sim::timeline::model_schedules_computed() - before, std::size_t(count));
    // The stored motions came from that compile too.
    for (const base::json::Value& bot : ::arena::json::array_at_path(app.document.arena, "Bots"))
        EXPECT_TRUE(::arena::json::field(::arena::json::variants_of(bot)[0], "Motion"));

    using Change = std::function<void(App&)>;
    const auto edit_bot = [](std::size_t bot, std::function<void(base::json::Value&)> change) -> Change {
        return [bot, change](App& app) {
            auto edit = editor::begin_edit(app.document, "Change bot");
            change(*editor::arena::bot_at_mut(edit.arena(), bot));
        };
    };
    const auto moved_key = [](base::json::Value& bot) {
        editor::arena::set_field((*editor::arena::variants_mut(bot))[0], "Timeline",
                                 parse_value(R"({"Pos":[{"T":2,"V":{"X":120,"Y":260,"Z":100}}]})"));
    };
    const auto turned = [](base::json::Value& bot) { editor::arena::set_field(bot, "Yaw", parse_value("90")); };
    const auto second_variant = [](base::json::Value& bot) {
        editor::arena::append_variant_last(bot, parse_value(R"({"Id":"v2","Timeline":{"Pos":[
            {"T":3,"V":{"X":160,"Y":-200,"Z":100}}]}})"));
    };
    struct Case {
        const char* name;
        Change change;
        std::size_t compiles; // follows of keys over the world
        std::size_t kept;     // compiled variants kept
    };
    const Case cases[] = {
        {"nothing changed", [](App&) {}, 0, count},
        {"a key of one bot moved", edit_bot(3, moved_key), 1, count},
        {"that undone", [](App& app) { editor::undo(app.document, false); }, 1, count},
        {"and redone", [](App& app) { editor::redo(app.document, false); }, 1, count},
        {"one bot turned", edit_bot(2, turned), 1, count},
        {"a variant added", edit_bot(4, second_variant), 1, count + 1},
        {"that undone, its compile let go", [](App& app) { editor::undo(app.document, false); }, 0, count},
        {"a bot removed, its compile let go",
         [](App& app) {
             auto edit = editor::begin_edit(app.document, "Delete bot");
             base::json::Array& list = *editor::arena::array_at_path_mut(edit.arena(), "Bots");
             list.erase(list.begin());
         },
         0, count - 1},
        {"a solid prop set down: another collision world",
         [](App& app) {
             auto edit = editor::begin_edit(app.document, "Add prop");
             editor::arena::set_field(edit.arena(), "Props", parse_value(R"([{"Id":"c1","Size":{"X":40,"Y":40,"Z":200},
                 "Pos":{"X":-600,"Y":-600,"Z":100}}])"));
         },
         count - 1, count - 1},
        {"the map loaded again",
         [](App& app) {
             ++app.loaded_map.map_generation;
             load_slab_map(app);
         },
         count - 1, count - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t settled = sim::timeline::model_schedules_computed();
        c.change(app);
        frame(app);
        const std::size_t shown = ::arena::json::array_at_path(app.document.arena, "Bots").size();
        for (std::size_t bot = 0; bot < shown; ++bot)
            ASSERT_TRUE(editor::botview::shown_track(editor::app::motions_of(app), bot)) << bot;
        EXPECT_EQ(sim::timeline::model_schedules_computed() - settled, c.compiles);
        EXPECT_EQ(editor::botview::compiled_motions(app.bot_view).size(), c.kept);
    }
}

} // namespace
