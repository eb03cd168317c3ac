// The bot view's shown variant and the guide checklist's buttons, on an open arena of their own (and of an App, for
// what a new document does to the bot view).
#include "tolvo-editor/views/shared/botview.h"
#include "tolvo-editor/views/shared/hint_actions.h"
#include "tolvo-editor/tests/fake_host.h"
#include "tolvo-editor/tests/panel_fakes.h"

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
        Shown shown;
        editor::OpenDocument& document = shown.document;
        editor::select(document, 0, ObjectKind::Bot);
        document.selection.bots = {"b2"};
        editor::testing::RecordingActions actions;
        run_hint_action(document, actions, "step", c.action);
        EXPECT_EQ(actions.tool, c.tool);
        EXPECT_EQ(actions.toasts.empty() ? std::nullopt : std::optional(actions.last_toast()), c.toast);
        if (c.toast) {
            EXPECT_EQ(actions.kinds.back(), editor::ToastKind::Info);
        }
        EXPECT_EQ(document.selection.kind, c.kind);
        EXPECT_EQ(document.selection.index, c.index);
        // A selection made by the button is that one object alone.
        EXPECT_EQ(document.selection.bots.empty(), std::holds_alternative<SelectObject>(c.action) &&
                                                       c.kind != ObjectKind::Bot);
    }
}

} // namespace
