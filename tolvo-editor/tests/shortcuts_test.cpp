// The keyboard shortcuts on the editor's own key events: the guards of an open dialog and a focused text field, the
// keys of the tools and the selection, and key names as scripts write them.
#include "tolvo-editor/gui/key_events.h"
#include "tolvo-editor/app/keys/shortcuts.h"
#include "tolvo-editor/app/wire_timeline.h"
#include "tolvo-editor/app/preview_host.h"
#include "tolvo-editor/views/preview/preview.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/views/ui/bot_selection.h"

#include "arena-format/json/access.h"
#include "tolvo-editor/views/dock/dock.h"
#include "tolvo-editor/services/play/game.h"

#include "tolvo-editor/document/tests/json_text.h"

#include "base/json/parse.h"

#include <gtest/gtest.h>

namespace {

using editor::test::parse_value;

namespace keys = editor::keys;
using editor::testing::make_app;

TEST(KeyNames, AsScriptsWriteThem)
{
    struct Case {
        const char* text;
        std::optional<keys::KeyEvent> expected;
    };
    const std::vector<Case> cases = {
        {"ctrl+s", keys::KeyEvent{'S', false, true}},
        {"Ctrl+Shift+Z", keys::KeyEvent{'Z', false, true, true}},
        {"?", keys::KeyEvent{keys::slash, false, false, true}},
        {"shift+/", keys::KeyEvent{keys::slash, false, false, true}},
        {"/", keys::KeyEvent{keys::slash}},
        {"esc", keys::KeyEvent{keys::escape}},
        {"enter", keys::KeyEvent{keys::enter}},
        {"del", keys::KeyEvent{keys::del}},
        {"1", keys::KeyEvent{'1'}},
        {"v", keys::KeyEvent{'V'}},
        {"alt+f5", keys::KeyEvent{keys::f5, false, false, false, true}},
        {"ctrl+", std::nullopt},
        {"hyper", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keys::parse_key(c.text), c.expected) << c.text;
    const std::vector<keys::KeyEvent> events = {{'R', true}, {keys::keypad_enter}};
    EXPECT_FALSE(keys::pressed(events, 'R')); // a repeat is no press
    EXPECT_TRUE(keys::pressed(events, keys::enter));
}

editor::app::App app_with_bot()
{
    auto app = make_app();
    app.game_files.cs2_notice.reset();
    auto arena = parse_value(R"({"Format": 2, "Player": {"Spawns": [{"Pos": {"X": 0, "Y": 0, "Z": 0}}]},
        "Bots": [{"Id": "b1", "Pos": {"X": 100, "Y": 0, "Z": 0}, "Yaw": 170}, {"Id": "b2", "Pos": {"X": 0, "Y": 0,
        "Z": 0}, "Yaw": 0}], "Walls": [{"Id": "w1"}]})");
    editor::app::replace_document(app, std::move(arena));
    select(app.document, 0, editor::ObjectKind::Bot);
    return app;
}

double yaw_of_bot(const editor::app::App& app, std::size_t i)
{
    return ::arena::json::number_field(::arena::json::array_field(app.document.arena, "Bots")[i], "Yaw").value_or(-999);
}

void press(editor::app::App& app, std::vector<keys::KeyEvent> events, bool text_focused = false)
{
    app.dock_state.frame_keys = std::move(events);
    keys::handle_shortcuts(app, text_focused);
}

std::string toast_text(const editor::app::App& app) { return app.toast ? app.toast->text : std::string(); }

TEST(Shortcuts, ToolsAndTurning)
{
    auto app = app_with_bot();
    press(app, {{'B'}});
    EXPECT_EQ(app.tool, editor::Tool(editor::BasicTool::Bot));
    press(app, {{'1'}});
    EXPECT_EQ(app.tool, editor::Tool(editor::BasicTool::Spawn));
    press(app, {{'V'}});
    EXPECT_EQ(app.tool, editor::Tool(editor::BasicTool::Select));

    press(app, {{'R'}}); // 170 + 15 wraps to -175
    EXPECT_DOUBLE_EQ(yaw_of_bot(app, 0), -175);
    press(app, {{'R', true}, {'R', true}}); // held R keeps turning
    EXPECT_DOUBLE_EQ(yaw_of_bot(app, 0), -145);
    press(app, {{'F', false, true}}); // Ctrl: one degree
    EXPECT_DOUBLE_EQ(yaw_of_bot(app, 0), -146);
    const auto eye = app.camera.eye;
    press(app, {{'G', true}}); // a held G flies once, not on its repeats
    EXPECT_EQ(app.camera.eye.x, eye.x);
    press(app, {{'G'}});
    EXPECT_FLOAT_EQ(app.camera.eye.x, 100 - 220 * std::cos(-146 * 0.017453292f));
    EXPECT_FLOAT_EQ(app.camera.eye.z, 124);

    select(app.document, 0, editor::ObjectKind::Wall);
    const auto revision = app.document.revision;
    press(app, {{'R'}}); // walls are not turnable
    EXPECT_EQ(app.document.revision, revision);
}

TEST(Shortcuts, DialogsAndTextFieldsHoldMostKeys)
{
    auto app = app_with_bot();
    app.modal = editor::app::AboutModal{};
    press(app, {{'B'}, {'N', false, true}});
    EXPECT_EQ(app.tool, editor::Tool(editor::BasicTool::Select));
    EXPECT_EQ(toast_text(app), ""); // Ctrl+N does nothing with a dialog open
    press(app, {{'S', false, true}}); // Ctrl+S always
    EXPECT_EQ(toast_text(app), "Sign in first.");

    app.modal.reset();
    app.toast.reset();
    press(app, {{'N', false, true}}, true); // Ctrl+N also in a text field
    EXPECT_EQ(toast_text(app), "Sign in first.");
    const auto revision = app.document.revision;
    press(app, {{'Z', false, true}, {'R'}}, true); // Ctrl+Z in a text field is the field's, not the arena's
    EXPECT_EQ(app.document.revision, revision);

    app.pointer.path_in_progress = 3;
    press(app, {{keys::enter}}, true); // Enter in a text field is the field's
    EXPECT_EQ(app.pointer.path_in_progress, 3u);
    app.modal = editor::app::AboutModal{};
    press(app, {{keys::enter}}); // and ends the path even with a dialog open
    EXPECT_EQ(app.pointer.path_in_progress, 0u);
    EXPECT_EQ(toast_text(app), "Path done.");
}

TEST(Shortcuts, SelectionKeys)
{
    auto app = app_with_bot();
    press(app, {{'A', false, true}}); // every bot of the layout shown
    EXPECT_EQ(app.document.selection.kind, editor::ObjectKind::Bot);
    EXPECT_EQ(app.document.selection.bots, (std::vector<std::string>{"b1", "b2"}));
    // The status bar names the whole pick, as Properties does, not the first bot alone.
    EXPECT_EQ(editor::ui::selection_line(app.document), std::optional<std::string>("2 bots selected"));

    press(app, {{keys::del}}); // both picked bots go in one edit
    EXPECT_TRUE(::arena::json::array_field(app.document.arena, "Bots").empty());
    press(app, {{'Z', false, true}});
    EXPECT_EQ(::arena::json::array_field(app.document.arena, "Bots").size(), 2u);

    select(app.document, 1, editor::ObjectKind::Bot);
    press(app, {{keys::del}}); // one bot: gone at once (Undo brings it back); only recorded objects are asked about
    EXPECT_FALSE(app.modal);
    EXPECT_EQ(::arena::json::array_field(app.document.arena, "Bots").size(), 1u);

    press(app, {{keys::escape}});
    EXPECT_EQ(app.document.selection.kind, editor::ObjectKind::None);
    press(app, {{keys::slash, false, false, true}});
    ASSERT_TRUE(app.modal);
    EXPECT_TRUE(std::holds_alternative<editor::app::ShortcutsModal>(*app.modal));
    app.modal.reset();
    editor::dock::close_tab(app.settings.dock, editor::DockTab::Arenas);
    press(app, {{keys::slash}}); // the arena list comes back, with the keyboard in its search field
    EXPECT_EQ(editor::dock::area_of(app.settings.dock, editor::DockTab::Arenas), 0u);
    EXPECT_TRUE(app.arena_lists.focus_find_arena);
}

TEST(Shortcuts, TheTimelinesKeysGoToTheTimelineBehindTheGuards)
{
    auto app = app_with_bot();
    app.settings.timeline_open = true;
    app.timeline.playhead = 0.5;
    app.modal = editor::app::AboutModal{};
    press(app, {{keys::right}}); // held by the dialog
    EXPECT_EQ(app.timeline.playhead, 0.5);
    app.modal.reset();
    press(app, {{keys::right}}, true); // and by a text field
    EXPECT_EQ(app.timeline.playhead, 0.5);
    press(app, {{keys::right}});
    EXPECT_DOUBLE_EQ(app.timeline.playhead, 16.0 / 30);

    // With a key in hand Delete takes the key, not the bot.
    editor::botview::key_at_playhead(editor::app::motion_edit_of(app), 0, 3, 1, app.timeline.playhead);
    app.timeline.selected_key = {0, 0, 3};
    press(app, {{keys::del}});
    EXPECT_TRUE(app.timeline.selected_key.none());
    EXPECT_FALSE(app.modal);
    EXPECT_EQ(::arena::json::array_field(app.document.arena, "Bots").size(), 2u);
    EXPECT_EQ(app.document.selection.kind, editor::ObjectKind::Bot);
}

TEST(Shortcuts, SavingSaysWhyAnArenaIsNotSaved)
{
    auto app = make_app();
    editor::app::replace_document(app, base::json::Object{});
    press(app, {{'S', false, true}}); // no arena open: nothing
    EXPECT_EQ(toast_text(app), "");
    // The format the save itself asks for: the whole number 2, not a number of that value.
    for (const char* format : {"1", "2.0"}) {
        editor::app::replace_document(app, parse_value(std::string(R"({"Format": )") + format +
                                                       R"(, "Player": {"Spawns": [{}]}})"));
        app.toast.reset();
        press(app, {{'S', false, true}});
        EXPECT_EQ(toast_text(app), "Not saved: the arena is in the old format.") << format;
    }
    editor::app::replace_document(app, parse_value(R"({"Format": 2})"));
    press(app, {{'S', false, true}});
    EXPECT_EQ(toast_text(app), "Not saved: the arena needs a player spawn.");
    // A document that may be saved, but no session to save it with.
    editor::app::replace_document(app, parse_value(R"({"Format": 2, "Player": {"Spawns": [{}]}})"));
    press(app, {{'S', false, true}});
    EXPECT_EQ(toast_text(app), "Sign in first.");
}

} // namespace

namespace {

// F6 plays the arena in game, after the same checks as the Game menu's item: an arena with errors is not sent, and
// the Problems window opens to say why.
TEST(Shortcuts, F6PlaysInGameOnlyAnArenaWithoutErrors)
{
    auto app = make_app();
    editor::app::replace_document(app, parse_value(R"({"Format": 2, "Id": "a1", "Name": "arena 1"})"));
    press(app, {{keys::f6}});
    EXPECT_TRUE(app.checks.problems_open);
    EXPECT_NE(toast_text(app).find("played in game"), std::string::npos) << toast_text(app);
    EXPECT_FALSE(editor::play::game(app).busy_text);
}

TEST(Shortcuts, F2RenamesTheSelectionInTheOutline)
{
    auto app = app_with_bot();
    editor::dock::show_tab(app.settings.dock, editor::DockTab::Play);
    // Every entry that folds the bots' group goes, a repeated one and the catch-all "__none" too.
    app.settings.folded_layers = {"bot", "__none", "zone", "bot"};
    press(app, {{keys::f2}});
    ASSERT_TRUE(app.outline.pending_rename);
    EXPECT_EQ(app.outline.pending_rename->kind, "bot");
    EXPECT_EQ(app.outline.pending_rename->index, 0u);
    // The field starts with the name the row shows, the default title of a bot without a Name.
    EXPECT_EQ(app.outline.pending_rename->text,
              editor::labels::describe_object(editor::ObjectKind::Bot,
                                              ::arena::json::array_at_path(app.document.arena, "Bots")[0], 0));
    EXPECT_FALSE(app.outline.pending_rename->text.empty());
    EXPECT_EQ(app.settings.folded_layers, std::vector<std::string>{"zone"}); // the row is shown to type in
    const editor::Group& group = app.settings.dock.groups[3];
    EXPECT_EQ(group.tabs[group.active], editor::DockTab::Outline);

    // Nothing selected: nothing to rename.
    app.outline.pending_rename.reset();
    press(app, {{keys::escape}});
    press(app, {{keys::f2}});
    EXPECT_FALSE(app.outline.pending_rename);
}

// A whole arena, as a template makes it, with its player spawn placed.
editor::app::App app_with_placed_spawn()
{
    auto app = make_app();
    app.game_files.cs2_notice.reset();
    base::json::Value arena =
        editor::templates::instantiate(*editor::templates::blank_template(), "de_mirage", "arena 1");
    if (base::json::Value* player = arena.get_if<base::json::Object>()->find("Player"))
        player->get_if<base::json::Object>()->insert_or_assign(
            "Spawns", base::json::Array{parse_value(R"({"Pos": {"X": 0, "Y": 0, "Z": 0}, "Yaw": 90})")});
    editor::app::replace_document(app, std::move(arena));
    return app;
}

TEST(Shortcuts, F5SwitchesToThePlayersEyesStartingAPreview)
{
    auto app = app_with_placed_spawn();
    ASSERT_FALSE(app.run_preview.preview);
    press(app, {{keys::f5}});
    ASSERT_TRUE(app.run_preview.preview) << toast_text(app);
    EXPECT_TRUE(editor::app::in_player_view(app));
    press(app, {{keys::f5}});
    EXPECT_FALSE(editor::app::in_player_view(app));
}

// With the timeline open and no bot selected, Space starts the run preview and plays it from its start, whatever
// time a problem's button last asked a paused preview for.
TEST(Shortcuts, SpaceWithTheTimelineOpenPlaysANewPreviewFromItsStart)
{
    auto app = app_with_placed_spawn();
    app.settings.timeline_open = true;
    // What a problem's button left of the preview it opened at a time, paused, before it was closed.
    app.run_preview.preview_seconds = 3;
    app.run_preview.preview_playing = false;
    ASSERT_FALSE(app.run_preview.preview);
    press(app, {{keys::space}});
    editor::app::preview_frame(app);
    ASSERT_TRUE(app.run_preview.preview) << toast_text(app);
    EXPECT_TRUE(app.run_preview.preview->playing);
    EXPECT_LT(app.run_preview.preview->run.target_time, 0.25);
}

} // namespace
