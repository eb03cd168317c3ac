// The Events window on a headless GUI: the rows list and the row editor as drawn, edits queued by the row editors
// and applied once, the object fields' texts, and the pick of an event field in the 3D view.
#include "tolvo-editor/views/events/panel.h"
#include "tolvo-editor/document/tests/step_names.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/events.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/tests/panel_bench.h"

#include "base/json/parse.h"
#include "base/json/writer.h"
#include "arena-format/json/access.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ev = editor::events_panel;
using base::json::Value;
using editor::ObjectKind;

Value parse(std::string_view text)
{
    auto raw = base::json::parse(text).value();
    return base::json::read_json_value(raw.root()).value();
}

std::string text_of(const Value& value) { return base::json::to_text(value).value(); }

const char* const arena_text = R"({"Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0}}]},
    "Bots":[{"Id":"b1","Name":"Rat","Variants":[{"Id":"v1"}]},{"Id":"b2"}],
    "Zones":[{"Id":"z1","Name":"Mid"}],"Props":[{"Id":"p1"}],
    "Events":[{"Id":"e1","Enabled":false,"When":{"Event":"ZoneEntered","Zone":"z1"},
               "If":[{"Value":"kills","Op":">=","Than":2}],"Do":[{"Release":"b1"},{"Say":"go"}]},
              {"When":{"Event":"Jump"},"Do":[{"Teleport":"z1"}]}]})";

// The view's pick as the window sees it: waiting for a click from its start until its end.
struct FakeViewPick final : ev::ViewPick {
    bool waiting = false;
    bool picking() const override { return waiting; }
    void start(const ev::EventPick&) override { waiting = true; }
    void end() override { waiting = false; }
};

class EventsWindow : public editor::testing::HeadlessGui {
protected:
    void SetUp() override
    {
        HeadlessGui::SetUp();
        editor::install(document, parse(arena_text));
    }

    // One frame of `draw` in a window of its own, with the ids in `press` activated; the text it logged.
    template <typename Draw>
    std::string window_frame(Draw&& draw, std::vector<std::string> press = {}, std::optional<int> scope = {})
    {
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(1200, 800));
        ImGui::Begin("events test");
        if (scope)
            ImGui::PushID(*scope);
        for (const std::string& id : press)
            ImGui::ActivateItem(ImGui::GetID(id.c_str()));
        if (scope)
            ImGui::PopID();
        ImGui::LogToBuffer();
        draw();
        std::string text = ImGui::GetCurrentContext()->LogBuffer.c_str();
        ImGui::LogFinish();
        ImGui::End();
        ImGui::Render();
        return text;
    }

    // Presses an entry of the open popup (combo or menu) by its label, over the next two frames.
    template <typename Draw>
    void press_in_popup(Draw&& draw, const char* label)
    {
        ImGuiContext& g = *ImGui::GetCurrentContext();
        ASSERT_GT(g.OpenPopupStack.Size, 0);
        ImGuiWindow* popup = g.OpenPopupStack.back().Window;
        ASSERT_NE(popup, nullptr);
        const ImGuiID id = ImHashStr(label, 0, popup->ID);
        ImGui::ActivateItem(id);
        window_frame(draw);
        window_frame(draw);
    }

    editor::OpenDocument document;
    editor::views::Windows windows;
    editor::testing::RecordedActions actions;
    FakeViewPick view_pick;
    ev::EventsInputs events{.document = document, .windows = windows, .actions = actions, .view_pick = view_pick};
};

TEST_F(EventsWindow, TheRowsListAndTheSelectedRow)
{
    windows.selected_event_row = 7; // beyond the last row: the last one is shown
    const std::string text = window_frame([&] { ev::events_rows(events); });
    for (const char* shown : {"ROWS · run top to bottom", "e1", "the player enters → wake up +1", "#1",
                              "pick an event → move the player to", "Jump is not an event",
                              "move the player to z1: not a spawn or point of the arena", "+ Event"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    EXPECT_EQ(windows.selected_event_row, 1u);
    // Drawing alone changes nothing.
    EXPECT_EQ(document.revision, document.recorded_revision);

    windows.selected_event_row = 0;
    const std::string first = window_frame([&] { ev::events_rows(events); });
    for (const char* shown : {"on at start", "only the first time", "When", "the player enters", "Mid · z1", "and",
                              "kills", "do", "wake up", "Rat · b1", "then", "say in chat", "+ and …", "+ then …"})
        EXPECT_NE(first.find(shown), std::string::npos) << shown << "\n" << first;
}

TEST_F(EventsWindow, WithoutRowsTheHelpShows)
{
    editor::install(document, parse(R"({"Name":"x"})"));
    const std::string text = window_frame([&] { ev::events_rows(events); });
    EXPECT_NE(text.find("No rows yet."), std::string::npos) << text;
    EXPECT_NE(text.find("Add the first one with + Event."), std::string::npos) << text;
}

TEST_F(EventsWindow, EditorsQueueOneEditThatTheLastControlWins)
{
    const Value arena = document.arena;
    const Value& row = ::arena::json::array_field(arena, "Events")[0];
    ev::PendingEdit edit;
    const auto draw_when = [&] {
        ev::when_editor(events, ev::trigger_kind(row), edit, 0,
                        editor::arena::TriggerRef(*::arena::json::field(row, "When")), arena);
    };
    window_frame(draw_when, {"##kind0"});
    window_frame(draw_when);
    press_in_popup(draw_when, "a bot dies");
    ASSERT_TRUE(edit);
    Value changed = arena;
    (*edit)(changed);
    EXPECT_EQ(text_of(*::arena::json::field(::arena::json::array_field(changed, "Events")[0], "When")),
              R"({"Event":"BotDied"})");

    // A later control of the same frame replaces the queued kind change.
    const auto draw_conditions = [&] {
        ev::condition_editor(editor::arena::ConditionRef(::arena::json::array_field(row, "If")[0]), edit, 0, 0);
    };
    window_frame(draw_conditions, {"##op"}, 0); // each condition line sits under its index
    window_frame(draw_conditions);
    press_in_popup(draw_conditions, "≠");
    ASSERT_TRUE(edit);
    changed = arena;
    (*edit)(changed);
    EXPECT_EQ(text_of(::arena::json::array_field(::arena::json::array_field(changed, "Events")[0], "If")[0]),
              R"({"Value":"kills","Op":"!=","Than":2})");
}

// The Layout filter's closed text names the layout by its letter up to Z and by its number from 26 on.
TEST_F(EventsWindow, TheLayoutFilterShowsItsLayout)
{
    struct Case {
        const char* layout;
        const char* shown;
    };
    const Case cases[] = {{"27", "layout 27"}, {"26", "layout 26"}, {"25", "layout Z"},
                          {"2", "layout C"},   {"-1", "layout A"},  {"0.5", "layout A"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        const Value row = parse(std::string(R"({"When":{"Event":"LayoutCleared","Layout":)") + c.layout + "}}");
        ev::PendingEdit edit;
        const std::string text = window_frame([&] {
            ev::when_editor(events, ev::trigger_kind(row), edit, 0,
                            editor::arena::TriggerRef(*::arena::json::field(row, "When")), document.arena);
        });
        EXPECT_NE(text.find(c.shown), std::string::npos) << text;
        EXPECT_EQ(text.find("layout L"), std::string::npos) << text;
    }
}

TEST_F(EventsWindow, RowControlsMoveOnlyWhereTheyCan)
{
    struct Case {
        std::size_t row, count;
        int icon;
        const char* tooltip;
        std::string after; // the rows' ids after the queued edit, "" when nothing was queued
    };
    const std::vector<Case> cases = {
        {0, 2, 27, "Run it earlier", ""},
        {1, 2, 28, "Run it later (rows run in order)", ""},
        {0, 1, 28, "Run it later (rows run in order)", ""},
        {0, 2, 28, "Run it later (rows run in order)", "#0 e1"},
        {1, 2, 27, "Run it earlier", "#0 e1"},
        {1, 2, 16, "Delete this row", "e1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tooltip + std::to_string(c.row));
        ev::PendingEdit edit;
        const auto draw = [&] { ev::row_controls(c.row, c.count, edit); };
        window_frame(draw);
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(1200, 800));
        ImGui::Begin("events test");
        ImGui::PushID(c.icon);
        ImGui::ActivateItem(ImGui::GetID(c.tooltip));
        ImGui::PopID();
        draw();
        ImGui::End();
        ImGui::Render();
        window_frame(draw);
        if (c.after.empty()) {
            EXPECT_FALSE(edit);
            continue;
        }
        ASSERT_TRUE(edit);
        Value arena = document.arena;
        (*edit)(arena);
        std::string ids;
        const auto rows = ::arena::json::array_field(arena, "Events");
        for (std::size_t i = 0; i < rows.size(); ++i)
            ids += (ids.empty() ? "" : " ") + ev::row_label(rows[i], i);
        EXPECT_EQ(ids, c.after);
    }
}

TEST_F(EventsWindow, AppliedEditsAndAPendingPick)
{
    const ev::EventPick field{0, 1, ""};
    ev::toggle_pick(events, field);
    ASSERT_TRUE(ev::picking_now(events, field));
    // A condition's value leaves the rows' shape alone: the pick goes on.
    Value before = document.arena;
    const std::uint64_t revision = document.revision;
    ev::apply_edit(events, before, {"Set condition value", ev::set_condition_value_edit(0, 0, "deaths")});
    EXPECT_EQ(editor::test::undo_name(document), "Set condition value");
    EXPECT_TRUE(ev::picking_now(events, field));
    EXPECT_EQ(document.revision, revision + 1);
    // An added action moves what the pick's position names: the pick ends.
    before = document.arena;
    ev::apply_edit(events, before, {"Add action", [](Value& arena) { ev::add_action(arena, 0, 0); }});
    EXPECT_FALSE(ev::picking_now(events, field));
    EXPECT_FALSE(windows.event_pick);
    // Deleting the selected last row keeps the selection on a row that exists.
    windows.selected_event_row = 1;
    before = document.arena;
    ev::apply_edit(events, before, {"Delete event", ev::delete_event_edit(1)});
    EXPECT_EQ(windows.selected_event_row, 0u);
    before = document.arena;
    ev::apply_edit(events, before, {"Delete event", ev::delete_event_edit(0)});
    EXPECT_EQ(windows.selected_event_row, 0u);
    EXPECT_EQ(::arena::json::field(document.arena, "Events"), nullptr);
}

TEST_F(EventsWindow, ObjectFieldTexts)
{
    using K = ev::EventRefKind;
    const Value& arena = document.arena;
    const std::vector<K> zones = {K::Zone}, spawns_points = {K::Spawn, K::Point}, doors = {K::Door};
    EXPECT_EQ(ev::picker_text(arena, zones, "z1", std::nullopt), std::make_pair(std::string("Mid · z1"), false));
    EXPECT_EQ(ev::picker_text(arena, zones, "z9", std::nullopt), std::make_pair(std::string("z9 (missing)"), true));
    EXPECT_EQ(ev::picker_text(arena, spawns_points, "", std::nullopt), std::make_pair(std::string("pick a spawn"), true));
    EXPECT_EQ(ev::picker_text(arena, spawns_points, "", ev::SpecialEntry{"where the player stands", Value(true)}),
              std::make_pair(std::string("where the player stands"), false));
    EXPECT_EQ(ev::pick_hover(doors, false), "");
    EXPECT_EQ(ev::pick_hover(ev::action_names(*ev::action_kind_index("Enable")), true),
              "Pick: click the bot or zone or wall or point or path or zeduva or route in the view (picking now)");
    const std::string list = window_frame([&] {
        ev::object_picker(events, arena, doors, "", std::nullopt, ev::EventPick{0, 0, ""}, "door");
    });
    EXPECT_NE(list.find("pick a door"), std::string::npos) << list;
}

TEST_F(EventsWindow, PickingInTheView)
{
    // A zone for the trigger's Zone filter: written, committed, and the pick is over.
    const std::uint64_t revision = document.revision;
    ev::toggle_pick(events, ev::EventPick{1, std::nullopt, "Zone"});
    EXPECT_TRUE(ev::picking_now(events, ev::EventPick{1, std::nullopt, "Zone"}));
    ev::toggle_pick(events, ev::EventPick{1, std::nullopt, "Zone"});
    EXPECT_FALSE(ev::picking_now(events, ev::EventPick{1, std::nullopt, "Zone"}));

    ev::set_event_kind(document.arena, 1, *ev::event_kind_index("ZoneLeft"));
    ev::apply_view_pick(events, ev::EventPick{1, std::nullopt, "Zone"}, ObjectKind::Zone, 0);
    EXPECT_EQ(text_of(*::arena::json::field(::arena::json::array_field(document.arena, "Events")[1], "When")),
              R"({"Event":"ZoneLeft","Zone":"z1"})");
    EXPECT_EQ(document.revision, revision + 1);
    // A prop for a switch-on action; a bot for a thrower.
    ev::add_action(document.arena, 0, *ev::action_kind_index("Enable"));
    ev::apply_view_pick(events, ev::EventPick{0, 2, ""}, ObjectKind::Prop, 0);
    EXPECT_EQ(text_of(::arena::json::array_field(::arena::json::array_field(document.arena, "Events")[0], "Do")[2]),
              R"({"Enable":"p1"})");
    ev::apply_view_pick(events, ev::EventPick{0, 0, ""}, ObjectKind::Bot, 1);
    EXPECT_EQ(text_of(::arena::json::array_field(::arena::json::array_field(document.arena, "Events")[0], "Do")[0]),
              R"({"Release":"b2"})");
    // A zone is no spawn or point: a toast, and nothing changes.
    const std::string before = text_of(document.arena);
    ev::apply_view_pick(events, ev::EventPick{1, 0, ""}, ObjectKind::Zone, 0);
    ASSERT_FALSE(actions.toasts.empty());
    EXPECT_EQ(actions.toasts.back(), "That's not a spawn or point: pick again (target button), or choose from the list.");
    EXPECT_EQ(text_of(document.arena), before);
    // A trigger field whose filter names no kind accepts nothing.
    ev::apply_view_pick(events, ev::EventPick{0, std::nullopt, "Counter"}, ObjectKind::Bot, 0);
    EXPECT_EQ(text_of(document.arena), before);
}

} // namespace

namespace {

class EventsWindowPlace : public editor::testing::HeadlessGui {};

// The Events window first opens over the central view, beside the docked panels: the Properties labels it edits
// beside stay readable.
TEST_F(EventsWindowPlace, TheWindowFirstOpensBesideTheDockedPanels)
{
    auto app = editor::testing::make_app();
    app.game_files.cs2_notice.reset();
    app.windows.events_open = true;
    frame(app);
    frame(app);
    const ImGuiWindow* events = ImGui::FindWindowByName("Events###events_window");
    ASSERT_NE(events, nullptr);
    ASSERT_TRUE(events->Active);
    int panels = 0;
    for (const char* name : {"dockLeft", "dockRight", "dockBottom"}) {
        const ImGuiWindow* panel = ImGui::FindWindowByName(name);
        if (!panel || !panel->Active)
            continue;
        ++panels;
        EXPECT_FALSE(events->Rect().Overlaps(panel->Rect())) << name;
    }
    EXPECT_GT(panels, 0);
}

} // namespace

namespace {

// A floating window moved (or left) off the screen comes back so far that its title bar can be taken again: as it
// opens, and once the author lets go of it.
TEST_F(EventsWindowPlace, AFloatingWindowMovedOffTheScreenStaysReachable)
{
    auto app = editor::testing::make_app();
    app.game_files.cs2_notice.reset();
    app.windows.events_open = true;
    app.windows.arena_settings_section = 0;
    app.checks.problems_open = true;
    frame(app);
    frame(app);
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImRect screen(viewport->Pos, ImVec2(viewport->Pos.x + viewport->Size.x, viewport->Pos.y + viewport->Size.y));
    for (const char* name : {"Events###events_window", "Arena settings###arena_settings_window"})
        for (const ImVec2 to : {ImVec2(5000, 4000), ImVec2(-3000, -2000), ImVec2(1430, 200), ImVec2(200, 895)}) {
            SCOPED_TRACE(std::string(name) + " moved to " + std::to_string(to.x) + ", " + std::to_string(to.y));
            ImGuiWindow* window = ImGui::FindWindowByName(name);
            ASSERT_NE(window, nullptr);
            ImGui::SetWindowPos(window, to);
            frame(app);
            frame(app);
            const ImRect title = window->TitleBarRect();
            EXPECT_GE(title.Min.y, screen.Min.y);
            EXPECT_LE(title.Max.y, screen.Max.y);
            // Enough of the title bar to take hold of.
            const float inside = std::min(title.Max.x, screen.Max.x) - std::max(title.Min.x, screen.Min.x);
            EXPECT_GE(inside, std::min(120.0f, title.GetWidth()));
        }
}

} // namespace
