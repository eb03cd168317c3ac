// The small panels beside the run preview: the choice lists, the options bar's texts and hints, the problems chip
// and selection line, the number scrub field on a headless GUI, the capture panel's take buttons and the Throws
// tab's row text.
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/dialog_rows.h"
#include "tolvo-editor/app/options_bar.h"
#include "tolvo-editor/views/shared/overlay_boxes.h"
#include "tolvo-editor/app/problem_rows.h"
#include "tolvo-editor/app/problems_chip.h"
#include "tolvo-editor/views/shared/throw_rows.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/services/play/game.h"
#include "tolvo-editor/views/preview/choices.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/views/ui/bot_selection.h"
#include "tolvo-editor/views/ui/scrub_field.h"
#include "tolvo-editor/views/world/view_state.h"

#include "base/json/parse.h"
#include "base/json/readers.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

using editor::testing::make_app;
using editor::ui::ScrubResult;

base::json::Value json(std::string_view text)
{
    auto raw = base::json::parse(text);
    return base::json::read_json_value(raw.value().root()).value();
}

class SmallPanels : public editor::testing::HeadlessGui {
protected:
    // One frame with `draw` inside the window "t" at the top left corner.
    void frame_in_window(const std::function<void()>& draw)
    {
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 300));
        ImGui::Begin("t");
        draw();
        ImGui::End();
        ImGui::Render();
    }
    // Activates the item of that label in the window "t" (as a keyboard press would) and draws two frames.
    void activate(const char* label, const std::function<void()>& draw)
    {
        ImGui::ActivateItem(ImHashStr(label, 0, ImHashStr("t")));
        frame_in_window(draw);
        frame_in_window(draw);
    }
};

TEST_F(SmallPanels, TheChoiceListsSetTheirValueOnlyWhenItDiffers)
{
    std::uint8_t difficulty = 0;
    bool changed = false;
    const auto difficulties = [&] { changed = editor::preview::difficulty_choices(difficulty) || changed; };
    frame_in_window(difficulties);
    activate("Smart", difficulties);
    EXPECT_EQ(difficulty, 5);
    EXPECT_TRUE(changed);
    changed = false;
    activate("Smart", difficulties);
    EXPECT_FALSE(changed); // the entry already chosen
    EXPECT_EQ(difficulty, 5);

    double speed = 2;
    const auto speeds = [&] { editor::preview::speed_choices(speed); };
    frame_in_window(speeds);
    activate("0.5×", speeds);
    EXPECT_EQ(speed, 0.5);
    speed = std::numeric_limits<double>::quiet_NaN();
    changed = false;
    const auto nan_speeds = [&] { changed = editor::preview::speed_choices(speed) || changed; };
    activate("1×", nan_speeds);
    EXPECT_EQ(speed, 1.0);
    EXPECT_TRUE(changed); // a NaN always differs

    // 15 s (from a hand-edited settings file) is no entry, but the closed list still names it.
    float seconds = 15;
    EXPECT_EQ(editor::settings_dialog::autosave_face(seconds), "15 s after the last change");
    EXPECT_EQ(editor::settings_dialog::autosave_face(-1), "Off: only when you save");
    const auto autosaves = [&] { editor::settings_dialog::autosave_choices(seconds); };
    frame_in_window(autosaves);
    activate("Off: only when you save", autosaves);
    EXPECT_EQ(seconds, 0.0f);
}

TEST_F(SmallPanels, TheArenaChipAndTheEventsToggle)
{
    auto app = make_app();
    editor::app::replace_document(app, base::json::Value {});
    EXPECT_EQ(editor::view::arena_chip(app).name, "No arena open");
    EXPECT_EQ(editor::view::arena_chip(app).map, "");
    EXPECT_FALSE(editor::view::arena_chip(app).unsaved);

    editor::app::replace_document(app, json(R"({"Name":"","Map":"de_mirage","Events":[{},{},{}]})"));
    EXPECT_EQ(editor::view::arena_chip(app).name, "Untitled");
    EXPECT_EQ(editor::view::arena_chip(app).map, "Mirage");
    EXPECT_EQ(editor::view::events_toggle_text(app), "Events 3");
    editor::app::replace_document(app, json(R"({"Name":"Mid"})"));
    EXPECT_EQ(editor::view::events_toggle_text(app), "Events");

    EXPECT_EQ(editor::view::chip_width(100, 50), 190);
    EXPECT_EQ(editor::view::chip_width(900, 50), 420);
}

// A name too long for the chip ends in an ellipsis at a letter's boundary and fits; one that fits is left whole.
TEST_F(SmallPanels, TheArenaChipClipsALongNameToItsWidth)
{
    ImGui::NewFrame();
    struct Case {
        std::string name;
        float width;
        bool clipped;
    };
    std::string long_cyrillic;
    for (int i = 0; i < 150; ++i)
        long_cyrillic += "Ж";
    for (const Case& row : {Case{std::string(300, 'W'), 340, true}, Case{long_cyrillic, 200, true},
                            Case{"Mid peek", 340, false}, Case{"Mid peek", 24, true}}) {
        const std::string shown = editor::ui::clipped_text(row.name, row.width);
        EXPECT_LE(ImGui::CalcTextSize(shown.c_str()).x, row.width) << row.name;
        if (!row.clipped) {
            EXPECT_EQ(shown, row.name);
            continue;
        }
        ASSERT_GE(shown.size(), 3u);
        EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026") << shown;
        const std::string kept = shown.substr(0, shown.size() - 3);
        EXPECT_EQ(row.name.substr(0, kept.size()), kept);
        EXPECT_EQ(kept.size() % (row.name == long_cyrillic ? 2 : 1), 0u) << "cut inside a letter";
        // As long as fits: one more letter would not.
        const std::size_t next = kept.size() + (row.name == long_cyrillic ? 2 : 1);
        if (next <= row.name.size()) {
            EXPECT_GT(ImGui::CalcTextSize((row.name.substr(0, next) + "\u2026").c_str()).x, row.width);
        }
    }
    // Where not even one letter fits, the ellipsis alone still says that there is a name.
    EXPECT_EQ(editor::ui::clipped_text("Mid peek", 2), "\u2026");
    ImGui::EndFrame();
}

// The Prop tool's model choice shows the model new props get; an index past the list reads as the first, Cube.
TEST_F(SmallPanels, ThePropToolsModelChoiceNamesTheModel)
{
    auto app = make_app();
    const auto shown = [&] { return drawn_text([&] { editor::view::prop_tool_line(app); }); };
    EXPECT_NE(shown().find("Cube"), std::string::npos);
    app.outline.new_prop_model = 9;
    EXPECT_NE(shown().find("CardboardBox"), std::string::npos);
    app.outline.new_prop_model = 12;
    const std::string past = shown();
    EXPECT_NE(past.find("Cube"), std::string::npos) << past;
    EXPECT_EQ(past.find("CardboardBox"), std::string::npos) << past;
}

TEST_F(SmallPanels, TheToolHintFollowsWhatTheToolIsInTheMiddleOf)
{
    auto app = make_app();
    editor::app::replace_document(
        app, json(R"({"Name":"a","Player":{"SpawnPick":"Random"},"Points":[{"Id":"p1"}],"Zones":[{"Id":"z1"}]})"));
    app.view_state = std::make_shared<editor::view::ViewState>();
    struct Case {
        const char* name;
        editor::BasicTool tool;
        std::function<void(editor::app::App&)> set_up;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"ZoneFirstCorner", editor::BasicTool::Zone,
         [](auto& a) { a.view_state->pending = editor::view::PendingPoint{editor::BasicTool::Zone, {}}; },
         "Click the opposite corner. Esc cancels."},
        {"WallFirstCorner", editor::BasicTool::Wall,
         [](auto& a) { a.view_state->pending = editor::view::PendingPoint{editor::BasicTool::Wall, {}}; },
         "Click where the wall ends. Esc cancels."},
        {"PathDrawn", editor::BasicTool::Path, [](auto& a) { a.pointer.path_in_progress = 2; },
         "Click the floor: the path's next point. Enter or Esc ends the path."},
        {"RandomSpawns", editor::BasicTool::Spawn, [](auto&) {},
         "Click the floor: another player spawn (one is picked at random per run), facing the way the camera looks."},
        {"PickingForAPoint", editor::BasicTool::Select, [](auto& a) { a.pointer.picking_wake_bots = "p1"; },
         "Click the bots that come out when the player sees this point (click again to undo). Esc or Done ends."},
        {"PickingForAZone", editor::BasicTool::Bot, [](auto& a) { a.pointer.picking_wake_bots = "z1"; },
         "Click the bots that come out when the player enters this zone (click again to undo). Esc or Done ends."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.view_state->pending.reset();
        app.pointer.path_in_progress = 0;
        app.pointer.picking_wake_bots.reset();
        app.tool = c.tool;
        c.set_up(app);
        EXPECT_EQ(editor::view::tool_hint(app), c.expected);
    }

    app.pointer.picking_wake_bots.reset();
    app.tool = editor::BasicTool::Bot;
    for (const auto& [layout, suffix] : std::vector<std::pair<std::int64_t, std::string>>{
             {0, "rest."}, {1, " New bots go into layout B."}, {27, " New bots go into layout L27."}}) {
        app.document.layout = layout;
        const std::string hint = editor::view::tool_hint(app);
        EXPECT_TRUE(hint.starts_with("Click the floor: a bot that ")) << hint;
        EXPECT_TRUE(hint.ends_with(suffix)) << hint;
    }
}

// The options bar in windows of the editor's usual and smallest widths: the hints end within the row, in "…" where
// they do not fit (the selection's keeping up to half the room), and are whole where they do.
TEST_F(SmallPanels, TheHintsOfTheOptionsBarEndWithinTheRow)
{
    auto app = make_app();
    editor::app::replace_document(
        app, json(R"({"Name":"a","Map":"de_mirage","Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}}]})"));
    app.tool = editor::BasicTool::Bot;
    app.document.selection = {editor::ObjectKind::Bot, 0, {}};
    const std::optional<std::string> selection = editor::view::selection_hint(app);
    ASSERT_TRUE(selection);
    for (const float width : {960.0f, 1440.0f, 6000.0f}) {
        SCOPED_TRACE(width);
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(width, 32));
        ImGui::Begin("options", nullptr, ImGuiWindowFlags_NoDecoration);
        editor::view::options_bar(app);
        const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
        const float last = ImGui::GetItemRectMax().x;
        const float last_width = ImGui::GetItemRectSize().x;
        const float whole_width = ImGui::CalcTextSize(selection->c_str()).x;
        ImGui::End();
        ImGui::Render();
        EXPECT_LE(last, right + 0.5f) << "the row runs off the right edge";
        if (width > 5000)
            EXPECT_FLOAT_EQ(last_width, whole_width) << "a hint that fits is cut";
        else
            EXPECT_GT(last_width, 100) << "the selection's hint keeps its share";
    }
}

TEST_F(SmallPanels, TheSelectionHintAndLine)
{
    auto app = make_app();
    editor::app::replace_document(
        app, json(R"({"Name":"a","Routes":[{"Id":"r1"}],"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}}]})"));
    EXPECT_FALSE(editor::view::selection_hint(app));
    EXPECT_FALSE(editor::ui::selection_line(app.document));
    // A route has no handles and is no spawn, bot or zone.
    app.document.selection = {editor::ObjectKind::Route, 0, {}};
    EXPECT_FALSE(editor::view::selection_hint(app));
    EXPECT_TRUE(editor::ui::selection_line(app.document).value_or("").ends_with(" selected"));
    // A deleted object: no line.
    app.document.selection = {editor::ObjectKind::Route, 4, {}};
    EXPECT_FALSE(editor::ui::selection_line(app.document));
}

TEST_F(SmallPanels, TheProblemsChipCountsErrorsAndWarnings)
{
    using editor::view::ChipSection;
    const std::uint32_t grey = IM_COL32(0x8a, 0x8a, 0x8a, 0xff);
    const std::uint32_t dot = IM_COL32(0x5e, 0x5e, 0x5e, 0xff);
    EXPECT_EQ(editor::view::problems_chip_sections(0, 0), (std::vector<ChipSection>{{"No problems", grey}}));
    EXPECT_EQ(editor::view::problems_chip_sections(0, 1),
              (std::vector<ChipSection>{{"0 errors", grey}, {" · ", dot}, {"1 warning", IM_COL32(0xe8, 0xa3, 0x3d, 0xff)}}));
    EXPECT_EQ(editor::view::problems_chip_sections(1, 3),
              (std::vector<ChipSection>{{"1 error", IM_COL32(0xec, 0x5b, 0x62, 0xff)}, {" · ", dot},
                                        {"3 warnings", IM_COL32(0xe8, 0xa3, 0x3d, 0xff)}}));
    EXPECT_EQ(editor::view::problems_chip_tooltip(0), "Problems in this arena. Click for the list.");
    EXPECT_TRUE(editor::view::problems_chip_tooltip(2).starts_with("Problems: an arena with errors"));

    // The chip toggles the Problems window, also with no problems at all.
    auto app = make_app();
    app.game_files.cs2_notice.reset();
    frame(app);
    const ImGuiID chip = ImHashStr("###problems_chip", 0, ImHashStr("status"));
    for (const bool expected : {true, false}) {
        ImGui::ActivateItem(chip);
        frame(app);
        frame(app);
        EXPECT_EQ(app.checks.problems_open, expected);
    }
}

// An arena opened in a frame is checked in the next one: until then the chip and the Problems window say so, instead
// of "no problems" or the list of the arena before.
TEST_F(SmallPanels, AnArenaOpenedInAFrameIsCheckingUntilTheNext)
{
    auto app = make_app();
    app.game_files.cs2_notice.reset();
    frame(app);
    ASSERT_FALSE(app.checks.problems.empty()) << "the first arena's own list";
    const auto drawn = [&](const std::function<void()>& before) {
        return drawn_text([&] {
            before();
            editor::view::problems_chip(app, 600);
            editor::app::problems_window(app);
        });
    };
    const std::string opening = drawn([&] {
        editor::app::replace_document(
            app, json(R"({"Name":"a","Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":0,"Z":0}}]}})"));
    });
    EXPECT_NE(opening.find("Checking…"), std::string::npos) << opening;
    EXPECT_NE(opening.find("Checking the arena…"), std::string::npos) << opening;
    EXPECT_EQ(opening.find("No problems"), std::string::npos) << opening;
    EXPECT_EQ(opening.find("no player spawn"), std::string::npos) << "the arena before's list: " << opening;
    frame(app);
    const std::string checked = drawn([] {});
    EXPECT_EQ(checked.find("Checking"), std::string::npos) << checked;
    EXPECT_NE(checked.find("1 error"), std::string::npos) << checked;
    EXPECT_NE(checked.find("can't be won"), std::string::npos) << checked;
}

TEST_F(SmallPanels, TheScrubFieldsTextsAndTypedNumbers)
{
    EXPECT_EQ(editor::ui::rounded_text(0.12345, 2), "0.12");
    EXPECT_EQ(editor::ui::rounded_text(0.12345, 3), "0.123");
    EXPECT_EQ(editor::ui::rounded_text(2.0, 2), "2");
    EXPECT_EQ(editor::ui::rounded_text(1.5, 2), "1.5");
    EXPECT_EQ(editor::ui::rounded_text(-0.001, 2), "0");
    EXPECT_EQ(editor::ui::typed_number(" 1,25 "), 1.25);
    EXPECT_FALSE(editor::ui::typed_number("abc"));
    EXPECT_FALSE(editor::ui::typed_number("inf"));
    EXPECT_FALSE(editor::ui::typed_number(""));
    EXPECT_FALSE(editor::ui::typed_number("1.5x"));
    // Only decimal writing is a number here: the C reader's hexadecimal forms are not.
    EXPECT_FALSE(editor::ui::typed_number("0x10"));
    EXPECT_FALSE(editor::ui::typed_number("0x1,8p1"));
    EXPECT_EQ(editor::ui::typed_number("+2.5"), 2.5);
    EXPECT_EQ(editor::ui::typed_number(".5"), 0.5);
}

TEST_F(SmallPanels, DraggingTheScrubLabel)
{
    ImGuiIO& io = ImGui::GetIO();
    double value = 10;
    ScrubResult last;
    ImVec2 origin;
    const auto draw = [&] {
        origin = ImGui::GetCursorScreenPos();
        last = editor::ui::scrub_field("Yaw", "yaw_row", value);
        if (last.kind != ScrubResult::Kind::Nothing)
            value = last.value;
    };
    struct Case {
        const char* name;
        float distance;
        bool shift;
        bool alt;
        double expected;
    };
    for (const Case& c : {Case{"DeadZone", 2, false, false, 10}, Case{"Plain", 100, false, false, 60},
                          Case{"Alt", 100, false, true, 15}, Case{"Shift", 100, true, false, 510}}) {
        SCOPED_TRACE(c.name);
        value = 10;
        io.KeyShift = c.shift;
        io.KeyAlt = c.alt;
        frame_in_window(draw);
        // Over the label's handle, which starts where the row does.
        const ImVec2 at(origin.x + 8, origin.y + 11);
        io.MousePos = at;
        frame_in_window(draw);
        io.MouseDown[0] = true;
        frame_in_window(draw);
        bool live = false;
        const int steps = 4;
        for (int i = 1; i <= steps; ++i) {
            io.MousePos = ImVec2(at.x + c.distance * i / steps, at.y);
            frame_in_window(draw);
            live = live || last.kind == ScrubResult::Kind::Live;
        }
        EXPECT_EQ(live, c.distance > 2);
        io.MouseDown[0] = false;
        frame_in_window(draw);
        EXPECT_EQ(last.kind, ScrubResult::Kind::Final);
        EXPECT_NEAR(value, c.expected, 1e-9);
    }
    io.KeyShift = false;
    io.KeyAlt = false;
    const auto state = editor::ui::scrub_start(*ImGui::GetCurrentContext(),
                                               ImHashStr("scrub0", 0, ImHashStr("yaw_row", 0, ImHashStr("t"))));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->first, 10); // the drag state stays after the drag, with the value the last drag began at
    EXPECT_FALSE(editor::ui::scrub_start(*ImGui::GetCurrentContext(), 12345));
}

TEST_F(SmallPanels, TypingIntoTheScrubBox)
{
    ImGuiIO& io = ImGui::GetIO();
    io.KeyMap[ImGuiKey_UpArrow] = 300;
    io.KeyMap[ImGuiKey_DownArrow] = 301;
    double value = 0.12345;
    ScrubResult last;
    std::vector<ScrubResult> results;
    ImVec2 box_at;
    const auto draw = [&] {
        last = editor::ui::scrub_field("s", "row", value);
        box_at = ImGui::GetItemRectMin(); // the text box is the row's last item
        if (last.kind != ScrubResult::Kind::Nothing)
            results.push_back(last);
    };
    const ImGuiID base = ImHashStr("row", 0, ImHashStr("t"));
    const ImGuiID box = ImHashStr("te", 0, static_cast<ImGuiID>(ImHashData(&base, sizeof(int), ImHashStr("t"))));
    const auto type = [&](const char* text) {
        frame_in_window(draw);
        // A click into the box gives it the keyboard.
        io.MousePos = ImVec2(box_at.x + 10, box_at.y + 5);
        frame_in_window(draw);
        io.MouseDown[0] = true;
        frame_in_window(draw);
        io.MouseDown[0] = false;
        frame_in_window(draw);
        frame_in_window(draw);
        ImGuiInputTextState* state = ImGui::GetInputTextState(box);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(std::string(state->TextA.Data), "0.123"); // the focused box shows three places
        // The text is all selected: typing replaces it.
        for (const char* c = text; *c; ++c)
            io.AddInputCharacter(static_cast<unsigned>(*c));
        frame_in_window(draw);
    };
    // Enter ends the editing, as leaving the box does.
    io.KeyMap[ImGuiKey_Enter] = 302;
    const auto leave = [&] {
        io.KeysDown[302] = true;
        frame_in_window(draw);
        io.KeysDown[302] = false;
        frame_in_window(draw);
    };
    type("1,25");
    leave();
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results.back(), (ScrubResult{ScrubResult::Kind::Final, 1.25}));

    // Text that is no number is said while it is typed, and when the box is left the field reports what it kept
    // and why, so that the row can tell the player.
    for (const char* typed : {"inf", "abc"}) {
        SCOPED_TRACE(typed);
        results.clear();
        value = 0.12345;
        type(typed);
        EXPECT_TRUE(shown("##Tooltip_00")) << "the box says that it keeps the value";
        leave();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results.back(), (ScrubResult{ScrubResult::Kind::NotANumber, 0.12345, typed}));
    }
    results.clear();
    type("2");
    EXPECT_FALSE(shown("##Tooltip_00"));
    leave();
    results.clear();

    // Arrow Up steps the number in the box; text that is no number steps from the value.
    value = 0.12345;
    type("abc");
    io.KeysDown[300] = true;
    frame_in_window(draw);
    io.KeysDown[300] = false;
    ASSERT_FALSE(results.empty());
    EXPECT_NEAR(results.back().value, 1.12345, 1e-12);
    EXPECT_EQ(results.back().kind, ScrubResult::Kind::Final);
    leave();
}

// What the recording box's buttons show is drawn in Boxes.TheTakeButtonsFollowTheRecording; here a click writes its
// word, "Use take 0" with no take chosen included.
TEST_F(SmallPanels, TheTakeButtonsWriteTheirWord)
{
    std::optional<std::string_view> action;
    const auto going_on = [&] { editor::overlays::take_buttons(true, 2, std::nullopt, action); };
    frame_in_window(going_on);
    EXPECT_FALSE(action); // nothing was clicked
    activate("Use take 0", going_on);
    EXPECT_EQ(action, "apply");
    activate("Cancel", going_on);
    EXPECT_EQ(action, "cancel");
    const auto ended = [&] { editor::overlays::take_buttons(false, 2, 1, action); };
    activate("Try again", ended);
    EXPECT_EQ(action, "retry");
}

TEST_F(SmallPanels, TheThrowYourselfRow)
{
    EXPECT_EQ(editor::throws::left_row_text("Window", "Window", "throw it yourself"), "Window: throw it yourself");
    EXPECT_EQ(editor::throws::left_row_text("Smokes", "Window", "throw it yourself"),
              "Smokes · Window: throw it yourself");

    auto app = make_app();
    editor::app::replace_document(app, json(R"({"Id":"a1","Zeduvas":[{"Id":"z1"},{"Id":"z2"}]})"));
    editor::play::ThrowNote note{"Smokes", "Window", "z2", "", "throw it", "a1"};
    editor::app::ViewActions actions{app};
    editor::throws::open_to_record(app.document, actions, note);
    EXPECT_EQ(app.document.selection.kind, editor::ObjectKind::Zeduva);
    EXPECT_EQ(app.document.selection.index, 1u);
    ASSERT_TRUE(app.toast);
    EXPECT_EQ(app.toast->text, "Record it in game: the Record panel.");

    // A zeduva the arena no longer holds leaves the selection as it was, and still shows the toast.
    app.document.selection = {editor::ObjectKind::Zeduva, 0, {}};
    app.toast.reset();
    note.zeduva_id = "gone";
    editor::throws::open_to_record(app.document, actions, note);
    EXPECT_EQ(app.document.selection.index, 0u);
    EXPECT_TRUE(app.toast);
}

} // namespace
