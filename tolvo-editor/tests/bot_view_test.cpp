// The bot view's shown variant and the guide checklist's buttons, on the open arena of an App.
#include "tolvo-editor/views/shared/botview.h"
#include "tolvo-editor/views/shared/hint_actions.h"
#include "tolvo-editor/tests/fake_host.h"

#include "base/json/parse.h"
#include "base/json/value.h"

#include <gtest/gtest.h>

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
        App app = app_with_arena();
        app.timeline.selected_key = {0, 3, 1};
        app.timeline.key_drag = {0, 3, 1};
        app.document.redraw = app.document.rebuild = false;
        editor::botview::show_variant(app.document, app.bot_view, app.timeline, c.bot, c.variant);
        EXPECT_EQ(app.bot_view.chosen_variants, c.chosen);
        EXPECT_EQ(app.timeline.selected_key.none() && app.timeline.key_drag.none(), c.cleared);
        EXPECT_EQ(app.document.redraw && app.document.rebuild, c.cleared);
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
        editor::select(app.document, 0, ObjectKind::Bot);
        app.document.selection.bots = {"b2"};
        editor::app::ViewActions actions{app};
        run_hint_action(app.document, actions, "step", c.action);
        EXPECT_EQ(app.tool, c.tool);
        EXPECT_EQ(app.toast ? std::optional(app.toast->text) : std::nullopt, c.toast);
        if (c.toast) {
            EXPECT_EQ(app.toast->kind, editor::ToastKind::Info);
        }
        EXPECT_EQ(app.document.selection.kind, c.kind);
        EXPECT_EQ(app.document.selection.index, c.index);
        // A selection made by the button is that one object alone.
        EXPECT_EQ(app.document.selection.bots.empty(), std::holds_alternative<SelectObject>(c.action) &&
                                                           c.kind != ObjectKind::Bot);
    }
}

} // namespace
