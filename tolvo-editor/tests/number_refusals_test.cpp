// Every number field of the panels says why it keeps its value: text that is no number typed into any of them, and
// a negative fade time of a prop, are refused with the field's name and the value it keeps; the other cells store what
// their row's rule makes of any value.
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/tests/json_value.h"
#include "tolvo-editor/tests/timeline_bench.h"
#include "tolvo-editor/tests/web_state_setup.h"
#include "tolvo-editor/app/wire_panels.h"
#include "tolvo-editor/app/wire_ui.h"
#include "tolvo-editor/views/bot_panel/bot_panel.h"
#include "tolvo-editor/views/bot_panel/release_section.h"
#include "tolvo-editor/views/bot_panel/skill_section.h"
#include "tolvo-editor/views/bot_panel/variants_section.h"
#include "tolvo-editor/views/events/panel.h"
#include "tolvo-editor/views/settings_window/sections.h"
#include "tolvo-editor/views/timeline_ui/key_inspector.h"
#include "tolvo-editor/views/ui/inspector.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/views/ui/scrub_field.h"
#include "tolvo-editor/views/ui/targets_panel.h"
#include "tolvo-editor/document/target_checks.h"

#include "arena-format/json/access.h"
#include "base/json/parse.h"
#include "base/json/writer.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using editor::ObjectKind;

base::json::Value parse(std::string_view text)
{
    auto raw = base::json::parse(text).value();
    return base::json::read_json_value(raw.root()).value();
}

// One way a value comes into every number cell of a draw: typed, dragged or stepped with the arrow keys.
struct Way {
    enum Kind { Typed, Dragged, Stepped } kind;
    const char* typed = "";  // Typed
    float points = 0;        // Dragged: how far the handle goes right (negative: left)
    bool up = false;         // Stepped: Shift+Arrow Up, else Shift+Arrow Down
};

class NumberRefusals : public editor::testing::HeadlessGui {
protected:
    static constexpr int enter_key = 302;
    static constexpr int backspace_key = 303;
    editor::app::App app = editor::testing::make_app();
    std::vector<std::string> said;
    // The key inspector is one line: wide enough that none of its fields is clipped.
    float window_width = 820;

    void open(std::string_view arena, ObjectKind kind = ObjectKind::None, std::size_t index = 0)
    {
        editor::app::replace_document(app, parse(arena));
        editor::select(app.document, index, kind);
    }

    // One frame of `draw` in a tall window; what the fields refused in it is kept in `said`.
    void frame_of(const std::function<void()>& draw)
    {
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(window_width, 2400));
        ImGui::Begin("boxes", nullptr, ImGuiWindowFlags_NoScrollbar);
        draw();
        ImGui::End();
        ImGui::Render();
        for (std::string& text : editor::ui::take_field_refusals(*ImGui::GetCurrentContext()))
            said.push_back(std::move(text));
        if (app.toast && (said.empty() || said.back() != app.toast->text))
            said.push_back(app.toast->text);
        app.toast.reset();
    }

    // The number boxes the last frame showed, top to bottom: each is the framed field's 22-high area of its own.
    static std::vector<ImRect> number_boxes()
    {
        std::vector<ImRect> boxes;
        const ImGuiWindow* root = ImGui::FindWindowByName("boxes");
        for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
            if (window->Active && window != root && window->RootWindow == root && window->Size.y == 22)
                boxes.push_back(window->Rect());
        std::sort(boxes.begin(), boxes.end(), [](const ImRect& a, const ImRect& b) {
            return a.Min.y != b.Min.y ? a.Min.y < b.Min.y : a.Min.x < b.Min.x;
        });
        return boxes;
    }

    // Types `typed` into every number box that `draw` shows, one at a time (a click near its right end, the text,
    // Enter). Gives how many boxes it typed into.
    std::size_t type_into_every_box(const std::function<void()>& draw, const char* typed)
    {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_Enter] = enter_key;
        frame_of(draw);
        const std::size_t count = number_boxes().size();
        for (std::size_t i = 0; i < count; ++i) {
            const auto boxes = number_boxes();
            if (i >= boxes.size())
                break;
            io.MousePos = ImVec2(boxes[i].Max.x - 6, boxes[i].GetCenter().y);
            frame_of(draw);
            io.MouseDown[0] = true;
            frame_of(draw);
            io.MouseDown[0] = false;
            frame_of(draw);
            frame_of(draw);
            // Nothing to type: the box's text is deleted instead.
            io.KeyMap[ImGuiKey_Backspace] = backspace_key;
            io.KeysDown[backspace_key] = *typed == '\0';
            for (const char* c = typed; *c; ++c)
                io.AddInputCharacter(static_cast<unsigned>(*c));
            frame_of(draw);
            io.KeysDown[backspace_key] = false;
            io.KeysDown[enter_key] = true;
            frame_of(draw);
            io.KeysDown[enter_key] = false;
            frame_of(draw);
        }
        io.MousePos = ImVec2(-100, -100);
        frame_of(draw);
        return count;
    }

    // Drags the handle of each number box that `draw` shows, one at a time, `points` to the right (left when
    // negative) in four moves. Gives how many boxes it dragged.
    std::size_t drag_every_box(const std::function<void()>& draw, float points)
    {
        ImGuiIO& io = ImGui::GetIO();
        frame_of(draw);
        const std::size_t count = number_boxes().size();
        for (std::size_t i = 0; i < count; ++i) {
            const auto boxes = number_boxes();
            if (i >= boxes.size())
                break;
            io.MousePos = ImVec2(boxes[i].Min.x + 6, boxes[i].GetCenter().y);
            frame_of(draw);
            io.MouseDown[0] = true;
            frame_of(draw);
            for (int step = 0; step < 4; ++step) {
                io.MousePos.x += points / 4;
                frame_of(draw);
            }
            io.MouseDown[0] = false;
            frame_of(draw);
            io.MousePos = ImVec2(-100, -100);
            frame_of(draw);
        }
        return count;
    }

    // Steps each number box that `draw` shows once with Shift and Arrow Up (or Down), then leaves it with Enter.
    // Gives the text each box showed right after its step, top to bottom.
    std::vector<std::string> step_every_box(const std::function<void()>& draw, bool up)
    {
        constexpr int up_key = 304, down_key = 305;
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_Enter] = enter_key;
        io.KeyMap[ImGuiKey_UpArrow] = up_key;
        io.KeyMap[ImGuiKey_DownArrow] = down_key;
        std::vector<std::string> shown;
        frame_of(draw);
        const std::size_t count = number_boxes().size();
        for (std::size_t i = 0; i < count; ++i) {
            const auto boxes = number_boxes();
            if (i >= boxes.size())
                break;
            io.MousePos = ImVec2(boxes[i].Max.x - 6, boxes[i].GetCenter().y);
            frame_of(draw);
            io.MouseDown[0] = true;
            frame_of(draw);
            io.MouseDown[0] = false;
            frame_of(draw);
            frame_of(draw);
            io.KeyShift = true;
            io.KeysDown[up ? up_key : down_key] = true;
            frame_of(draw);
            io.KeysDown[up ? up_key : down_key] = false;
            io.KeyShift = false;
            const ImGuiInputTextState& state = ImGui::GetCurrentContext()->InputTextState;
            std::string text(static_cast<std::size_t>(state.CurLenW) * 4 + 1, '\0');
            text.resize(static_cast<std::size_t>(ImTextStrToUtf8(text.data(), static_cast<int>(text.size()),
                                                                 state.TextW.Data, state.TextW.Data + state.CurLenW)));
            shown.push_back(std::move(text));
            frame_of(draw);
            io.KeysDown[enter_key] = true;
            frame_of(draw);
            io.KeysDown[enter_key] = false;
            frame_of(draw);
        }
        io.MousePos = ImVec2(-100, -100);
        frame_of(draw);
        return shown;
    }

    // Gives `way`'s value to each number box of `draw` in turn; a step gives the text each box showed after it.
    std::vector<std::string> enter_every_box(const std::function<void()>& draw, const Way& way)
    {
        switch (way.kind) {
        case Way::Typed:
            EXPECT_GT(type_into_every_box(draw, way.typed), 0u);
            break;
        case Way::Dragged:
            EXPECT_GT(drag_every_box(draw, way.points), 0u);
            break;
        case Way::Stepped:
            return step_every_box(draw, way.up);
        }
        return {};
    }

    // Types `typed` into each drag field of `draw`'s window in turn, as a text box (the field that takes the keyboard
    // turns into one), and Enter. Gives how many drag fields took the text.
    std::size_t type_into_every_drag(const std::function<void()>& draw, const char* typed)
    {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_Enter] = enter_key;
        std::size_t drags = 0;
        for (int nth = 0; nth < 48; ++nth) {
            frame_of([&] {
                ImGui::SetKeyboardFocusHere(nth);
                draw();
            });
            frame_of(draw);
            // Other items take the keyboard too (a text field, or a check box, which stays inactive): only the drag
            // fields are typed into.
            const ImGuiContext& g = *ImGui::GetCurrentContext();
            if (g.ActiveId == 0 || g.TempInputId != g.ActiveId)
                continue;
            ++drags;
            for (const char* c = typed; *c; ++c)
                io.AddInputCharacter(static_cast<unsigned>(*c));
            frame_of(draw);
            io.KeysDown[enter_key] = true;
            frame_of(draw);
            io.KeysDown[enter_key] = false;
            frame_of(draw);
        }
        ImGui::ClearActiveID();
        frame_of(draw);
        return drags;
    }

    std::function<void()> properties()
    {
        return [this] {
            editor::app::PropertiesWiring wired(app);
            editor::ui::properties_tab(wired.tab());
        };
    }
};

struct Case {
    const char* name;
    const char* arena;
    ObjectKind kind;
    std::vector<const char*> refusals; // each must be said, among the others
};

TEST_F(NumberRefusals, TextThatIsNoNumberIsRefusedWithWhyInEveryPropertiesField)
{
    const Case cases[] = {
        {"zone", R"({"Zones":[{"Id":"z1","Role":"Fail","Shape":"Box","Min":{"X":-32,"Y":-32,"Z":0},
                  "Max":{"X":32,"Y":32,"Z":128}}]})",
         ObjectKind::Zone,
         {"\u201cabc\u201d is not a number: W stays 64 u.", "\u201cabc\u201d is not a number: the yaw stays 0 \u00b0."}},
        {"point", R"({"Points":[{"Id":"p1","Pos":{"X":0,"Y":0,"Z":0},"Radius":16}]})", ObjectKind::Point,
         {"\u201cabc\u201d is not a number: the radius stays 16 u."}},
        {"wall", R"({"Walls":[{"Id":"w1","From":{"X":0,"Y":0,"Z":0},"To":{"X":100,"Y":0,"Z":0},"Height":96}]})",
         ObjectKind::Wall, {"\u201cabc\u201d is not a number: the height stays 96 u."}},
        {"target set", R"({"Targets":[{"Id":"t1","Grid":{"Origin":{"X":0,"Y":0,"Z":64},"Rows":2,"Cols":3,"Spacing":32},
                           "Size":8}]})",
         ObjectKind::Target,
         {"\u201cabc\u201d is not a number: the row count stays 2.", "\u201cabc\u201d is not a number: the size stays 8 u."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        said.clear();
        open(c.arena, c.kind);
        const std::size_t boxes = type_into_every_box(properties(), "abc");
        std::string all;
        for (const std::string& text : said)
            all += text + "\n";
        EXPECT_GT(boxes, 0u);
        // Every box said why it kept its value, none as a nameless value.
        EXPECT_EQ(said.size(), boxes) << all;
        for (const std::string& text : said)
            EXPECT_EQ(text.find("the value stays"), std::string::npos) << text;
        for (const char* refusal : c.refusals)
            EXPECT_NE(std::find(said.begin(), said.end(), refusal), said.end()) << refusal << "\n" << all;
    }
}

TEST_F(NumberRefusals, TextThatIsNoNumberIsRefusedWithWhyInTheWindowsAndTheKeys)
{
    open(R"({"Id":"a1","Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1",
             "Randomness":{"Waits":0.4},"Timeline":{"Pos":[{"T":1,"V":{"X":200,"Y":0,"Z":0}}]}}]}],
             "Events":[{"When":{"On":"Timer","S":5},"Do":[{"Do":"Message","Text":"Hi","After":2}]}]})");
    struct Window {
        const char* name;
        std::function<void()> draw;
        std::vector<const char*> refusals;
    };
    editor::testing::TimelineBench bench;
    bench.open_bots(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{"Fps":30,
        "Pos":[{"T":1,"V":{"X":200,"Y":0,"Z":0}}]}}]})");
    const auto shown = editor::botview::variant_timeline(bench.motions(), 0);
    ASSERT_TRUE(shown);
    editor::botview::Timeline copy = *shown;
    editor::timeline_ui::InspectorRequests requests;
    const Window windows[] = {
        {"events", [&] { editor::app::EventsWiring events(app); editor::events_panel::show_window(events.inputs()); },
         {"\u201cabc\u201d is not a number: the time after the event stays 2 s."}},
        {"player settings",
         [&] { editor::app::ArenaSettingsWiring wired(app, 1); editor::arena_panel::show_section(wired.inputs(), 1); },
         {"\u201cabc\u201d is not a number: the health stays 100 HP.",
          "\u201cabc\u201d is not a number: the countdown stays 0 s."}},
        {"pacing settings",
         [&] { editor::app::ArenaSettingsWiring wired(app, 3); editor::arena_panel::show_section(wired.inputs(), 3); },
         {"\u201cabc\u201d is not a number: the shortest wait stays 0.6 s.",
          "\u201cabc\u201d is not a number: the gap after a kill stays 0.8 s."}},
        {"bot variants",
         [&] {
             editor::app::BotPanelWiring wired(app);
             editor::bot_panel::show(wired.inputs(), 0, ::arena::json::array_at_path(app.document.arena, "Bots")[0]);
         },
         {"\u201cabc\u201d is not a number: the shortest wait stays 0.6 s.",
          "\u201cabc\u201d is not a number: the health stays 100 HP."}},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        said.clear();
        bench.actions.toasts.clear();
        editor::select(app.document, 0, ObjectKind::Bot);
        const std::size_t boxes = type_into_every_box(w.draw, "abc");
        said.insert(said.end(), bench.actions.toasts.begin(), bench.actions.toasts.end());
        std::string all;
        for (const std::string& text : said)
            all += text + "\n";
        EXPECT_GT(boxes, 0u);
        EXPECT_EQ(said.size(), boxes) << all;
        for (const std::string& text : said)
            EXPECT_EQ(text.find("the value stays"), std::string::npos) << text;
        for (const char* refusal : w.refusals)
            EXPECT_NE(std::find(said.begin(), said.end(), refusal), said.end()) << refusal << "\n" << all;
    }
}

// The key inspector and the props panel keep the toolkit's drag fields; turned into a text box, such a field refuses
// text that is no number, and a prop's negative fade time, with why, and takes a number.
TEST_F(NumberRefusals, TheDragFieldsOfTheKeysAndThePropsRefuseASlipWithWhy)
{
    editor::testing::TimelineBench bench;
    bench.open_bots(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{"Fps":30,
        "Pos":[{"T":1,"V":{"X":200,"Y":0,"Z":0}}]}}]})");
    const auto shown = editor::botview::variant_timeline(bench.motions(), 0);
    ASSERT_TRUE(shown);
    editor::botview::Timeline copy = *shown;
    editor::botview::Timeline timed = copy;
    timed.timed = true;
    editor::timeline_ui::InspectorRequests requests;
    const auto key = [&] { editor::timeline_ui::key_inspector(bench.inputs, 0, 0, 0, copy, 30, requests); };
    const auto timed_key = [&] { editor::timeline_ui::key_inspector(bench.inputs, 0, 0, 0, timed, 30, requests); };
    open(R"({"Props":[{"Id":"pr1","Model":"crate","Pos":{"X":4,"Y":0,"Z":0},"Kind":"Bhop","T1":0.2}]})",
         ObjectKind::Prop);
    struct Case {
        const char* name;
        std::function<void()> draw;
        const char* typed;
        std::vector<const char*> refusals;
        bool every_field = false; // every drag field refuses the text
    };
    const Case cases[] = {
        {"position key", key, "-",
         {"\u201c-\u201d is not a number: X stays 200 u.", "\u201c-\u201d is not a number: the wait stays 0 s."}, true},
        {"timed position key", timed_key, ".", {"\u201c.\u201d is not a number: the frame stays 30."}, true},
        // A negative number is the key's X; its wait takes 0 for it (the test of the key's wait below).
        {"negative numbers", key, "-10", {}},
        {"prop", properties(), "-",
         {"\u201c-\u201d is not a number: X stays 4 u.", "\u201c-\u201d is not a number: the scale stays 1.",
          "\u201c-\u201d is not a number: the fade time stays 0.2 s."}, true},
        // A prop's times are brought within their rows' ranges, a negative one too (below).
        {"negative numbers of a prop", properties(), "-10", {}},
    };
    window_width = 2000;
    ImGui::GetIO().DisplaySize = ImVec2(2000, 2400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        said.clear();
        bench.actions.toasts.clear();
        const std::size_t drags = type_into_every_drag(c.draw, c.typed);
        std::string all;
        for (const std::string& text : said)
            all += text + "\n";
        EXPECT_GT(drags, 0u);
        if (c.every_field) {
            EXPECT_EQ(said.size(), drags) << all;
        }
        // A case that names no refusal is one where nothing is refused.
        if (c.refusals.empty()) {
            EXPECT_TRUE(said.empty()) << all;
        }
        for (const char* refusal : c.refusals)
            EXPECT_NE(std::find(said.begin(), said.end(), refusal), said.end()) << refusal << "\n" << all;
    }
    // The position key took the -10 typed into its X, and so did the prop's; its fade time is 0 for it, its time
    // back 0.01, the least of their rows, and neither said anything of it.
    EXPECT_EQ(copy.pos[0].v.x, -10);
    const base::json::Value& prop = ::arena::json::array_at_path(app.document.arena, "Props")[0];
    EXPECT_EQ(editor::testing::text_at(prop, "T1"), "0");
    EXPECT_EQ(editor::testing::text_at(prop, "T2"), "0.01");
    EXPECT_EQ(::arena::json::number_field(*::arena::json::field(prop, "Pos"), "X"), -10);
}

// No number field keeps a value that is no finite number or lies outside what an arena holds: each says why it
// keeps its value, and the arena stays as it was.
TEST_F(NumberRefusals, NoFieldTakesANumberOutsideWhatAnArenaHolds)
{
    const std::string many_digits(5000, '9');
    struct Typed {
        const char* name;
        std::string typed;
    };
    const Typed typed_cases[] = {
        {"nan", "nan"}, {"inf", "inf"}, {"1e30", "1e30"}, {"1e308", "1e308"}, {"5000 digits", many_digits},
        {"empty", ""},
    };
    // A bot that comes out after a delay, and one that comes out in its turn after a wait.
    const auto arena = [](const char* release) {
        return std::string(R"({"Id":"a1","Points":[{"Id":"p1","Pos":{"X":0,"Y":0,"Z":0},"Radius":16}],
            "Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Release":)") + release + R"(,
            "Randomness":{"Start":[0.5,1],"Speed":0.1},"Variants":[{"Id":"v1","Randomness":{"Waits":0.4},
            "Timeline":{"Pos":[{"T":1,"V":{"X":200,"Y":0,"Z":0}}]}}]}]})";
    };
    const auto bot_panel = [&] {
        editor::app::BotPanelWiring wired(app);
        editor::bot_panel::show(wired.inputs(), 0, ::arena::json::array_at_path(app.document.arena, "Bots")[0]);
    };
    struct Field {
        const char* name;
        std::string arena;
        ObjectKind kind;
        std::function<void()> draw;
    };
    const Field fields[] = {
        {"point", arena("{}"), ObjectKind::Point, properties()},
        {"bot after a delay", arena(R"({"When":"Dance","Delay":1.5})"), ObjectKind::Bot, bot_panel},
        {"bot in its turn", arena(R"({"When":"InTurn"})"), ObjectKind::Bot, bot_panel},
    };
    for (const Field& field : fields)
        for (const Typed& typed : typed_cases) {
            SCOPED_TRACE(std::string(field.name) + ", " + typed.name);
            said.clear();
            open(field.arena, field.kind);
            const std::string before = base::json::to_text(app.document.arena).value();
            const std::size_t boxes = type_into_every_box(field.draw, typed.typed.c_str());
            std::string all;
            for (const std::string& text : said)
                all += text + "\n";
            EXPECT_GT(boxes, 0u);
            EXPECT_EQ(said.size(), boxes) << all;
            EXPECT_EQ(base::json::to_text(app.document.arena).value(), before);
        }
}

// Every number cell of the arena settings and of a bot's randomness stores what its row's rule makes of a value,
// whichever way the value came: typed, dragged or stepped with the arrow keys. The rule rounds and brings the value
// within the row's range, or raises it to 0, and says nothing; a stepped cell then shows what was stored.
TEST_F(NumberRefusals, EveryCellStoresWhatItsRowsRuleMakesOfATypedDraggedOrSteppedValue)
{
    const auto section = [&](int index) {
        return std::function<void()>([this, index] {
            editor::app::ArenaSettingsWiring wired(app, index);
            editor::arena_panel::show_section(wired.inputs(), index);
        });
    };
    const auto randomness = std::function<void()>([this] {
        editor::app::BotPanelWiring wired(app);
        editor::bot_panel::show_variants(wired.inputs(), 0, ::arena::json::array_at_path(app.document.arena, "Bots")[0]);
    });
    constexpr int player = 1, rules = 2, pacing = 3;
    // Each cell of a section gets the same input in turn; then its members are read back.
    const Way type_0 {Way::Typed, "0"}, type_big {Way::Typed, "70.6"}, type_half {Way::Typed, "2.5"},
        type_negative {Way::Typed, "-3"}, type_over {Way::Typed, "1000.4"}, type_fine {Way::Typed, "0.8004"},
        type_fraction {Way::Typed, "1.5"}, drag_right {Way::Dragged, "", 2000}, drag_left {Way::Dragged, "", -2000},
        step_down {Way::Stepped}, step_up {Way::Stepped, "", 0, true};
    struct Case {
        const char* name;
        int draw; // a settings section, or the randomness rows (-1)
        const char* arena;
        Way way;
        const char* path;
        const char* stored;
        std::vector<const char*> shown = {}; // Stepped: each cell's text after the step, top to bottom
    };
    const char* pacing_arena = R"({"Id":"a1","Pacing":{"AtOnce":5,"AfterKill":2,"Wait":[1,3],"SpawnPercent":50,
        "MaxAlive":3,"HoldTimeout":2}})";
    const char* high_pacing = R"({"Id":"a1","Pacing":{"AtOnce":60,"AfterKill":2,"Wait":[1,3],"SpawnPercent":95,
        "MaxAlive":3,"HoldTimeout":2}})";
    const char* player_arena = R"({"Id":"a1","Player":{"Health":50,"Countdown":5}})";
    const char* high_player = R"({"Id":"a1","Player":{"Health":995,"Countdown":25}})";
    const char* rules_arena = R"({"Id":"a1","Rules":{"TimeLimit":20}})";
    const char* bot_arena = R"({"Id":"a1","Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},
        "Randomness":{"Speed":0.1,"OffsetMax":0.5}}]})";
    const Case cases[] = {
        {"pacing, typed 0", pacing, pacing_arena, type_0, "Pacing",
         R"({"AtOnce":1,"AfterKill":0,"Wait":[0,0],"SpawnPercent":1,"MaxAlive":0,"HoldTimeout":0})"},
        {"pacing, typed 70.6", pacing, pacing_arena, type_big, "Pacing",
         R"({"AtOnce":64,"AfterKill":70.6,"Wait":[70.6,70.6],"SpawnPercent":71,"MaxAlive":71,"HoldTimeout":70.6})"},
        {"pacing, typed 2.5", pacing, pacing_arena, type_half, "Pacing",
         R"({"AtOnce":3,"AfterKill":2.5,"Wait":[2.5,2.5],"SpawnPercent":3,"MaxAlive":3,"HoldTimeout":2.5})"},
        {"pacing, typed -3", pacing, pacing_arena, type_negative, "Pacing",
         R"({"AtOnce":1,"AfterKill":0,"Wait":[0,0],"SpawnPercent":1,"MaxAlive":0,"HoldTimeout":0})"},
        {"pacing, typed 0.8004", pacing, pacing_arena, type_fine, "Pacing",
         R"({"AtOnce":1,"AfterKill":0.8,"Wait":[0.8,0.8],"SpawnPercent":1,"MaxAlive":1,"HoldTimeout":0.8})"},
        {"pacing, dragged right", pacing, pacing_arena, drag_right, "Pacing",
         R"({"AtOnce":64,"AfterKill":1002,"Wait":[1001,2001],"SpawnPercent":100,"MaxAlive":1003,"HoldTimeout":1002})"},
        {"pacing, dragged left", pacing, pacing_arena, drag_left, "Pacing",
         R"({"AtOnce":1,"AfterKill":0,"Wait":[0,0],"SpawnPercent":1,"MaxAlive":0,"HoldTimeout":0})"},
        {"pacing, stepped down", pacing, pacing_arena, step_down, "Pacing",
         R"({"AtOnce":1,"AfterKill":0,"Wait":[0,0],"SpawnPercent":40,"MaxAlive":0,"HoldTimeout":0})",
         {"1", "0", "0", "0", "40", "0", "0"}},
        {"pacing, stepped up", pacing, high_pacing, step_up, "Pacing",
         R"({"AtOnce":64,"AfterKill":12,"Wait":[11,21],"SpawnPercent":100,"MaxAlive":13,"HoldTimeout":12})",
         {"64", "12", "11", "21", "100", "13", "12"}},
        {"player, typed 0", player, player_arena, type_0, "Player", R"({"Health":1,"Countdown":0})"},
        {"player, typed 1000.4", player, player_arena, type_over, "Player", R"({"Health":1000,"Countdown":30})"},
        {"player, typed 2.5", player, player_arena, type_half, "Player", R"({"Health":3,"Countdown":2.5})"},
        {"player, typed -3", player, player_arena, type_negative, "Player", R"({"Health":1,"Countdown":0})"},
        {"player, dragged right", player, player_arena, drag_right, "Player", R"({"Health":1000,"Countdown":30})"},
        {"player, dragged left", player, player_arena, drag_left, "Player", R"({"Health":1,"Countdown":0})"},
        {"player, stepped down", player, player_arena, step_down, "Player", R"({"Health":40,"Countdown":0})",
         {"40", "0"}},
        {"player, stepped up", player, high_player, step_up, "Player", R"({"Health":1000,"Countdown":30})",
         {"1000", "30"}},
        {"time limit, typed 2.5", rules, rules_arena, type_half, "Rules.TimeLimit", "3"},
        {"time limit, typed -3", rules, rules_arena, type_negative, "Rules.TimeLimit", "0"},
        {"time limit, dragged left", rules, rules_arena, drag_left, "Rules.TimeLimit", "0"},
        {"time limit, dragged right", rules, rules_arena, drag_right, "Rules.TimeLimit", "1020"},
        {"time limit, stepped down", rules, R"({"Id":"a1","Rules":{"TimeLimit":4}})", step_down, "Rules.TimeLimit", "0",
         {"0"}},
        {"randomness, typed 1.5", -1, bot_arena, type_fraction, "Bots.0.Randomness",
         R"({"Waits":1.5,"Speed":1.5,"Reach":1.5,"Offset":1.5,"OffsetMax":0.5})"},
        {"randomness, typed -3", -1, bot_arena, type_negative, "Bots.0.Randomness",
         R"({"Waits":0,"Speed":0,"Reach":0,"Offset":0})"},
        {"randomness, dragged right", -1, bot_arena, drag_right, "Bots.0.Randomness",
         R"({"Waits":1000.25,"Speed":1000.1,"Reach":1000,"Offset":1000,"OffsetMax":0.5})"},
        {"randomness, dragged left", -1, bot_arena, drag_left, "Bots.0.Randomness",
         R"({"Waits":0,"Speed":0,"OffsetMax":0.5})"},
        {"randomness, stepped up", -1, bot_arena, step_up, "Bots.0.Randomness",
         R"({"Waits":10.25,"Speed":10.1,"Reach":10,"Offset":10,"OffsetMax":0.5})", {"10.25", "10.1", "10", "10"}},
        {"randomness, stepped down", -1, bot_arena, step_down, "Bots.0.Randomness",
         R"({"Waits":0,"Speed":0,"Reach":0,"Offset":0})", {"0", "0", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        said.clear();
        open(c.arena, c.draw < 0 ? ObjectKind::Bot : ObjectKind::None);
        const std::function<void()> draw = c.draw < 0 ? randomness : section(c.draw);
        const std::vector<std::string> shown = enter_every_box(draw, c.way);
        EXPECT_EQ(editor::testing::text_at(app.document.arena, c.path), c.stored);
        if (c.way.kind == Way::Stepped) {
            EXPECT_EQ(shown, std::vector<std::string>(c.shown.begin(), c.shown.end()));
        }
        for (const std::string& text : said)
            ADD_FAILURE() << "said: " << text;
    }
}

// The time cells of the events, of a target set's timing, of a bot's release and of the bomb, and the win's count,
// store what their row's rule makes of a value however it came, as the settings cells do: a time that can't be
// negative is raised to 0 (or to the shortest time shown), a member whose value is its default goes, and nothing is
// said; a stepped cell shows what was stored.
TEST_F(NumberRefusals, TheTimeAndCountCellsOfThePanelsStoreWhatTheirRuleMakesOfAnyValue)
{
    const auto events = std::function<void()>([this] {
        editor::app::EventsWiring wired(app);
        editor::events_panel::show_window(wired.inputs());
    });
    const auto timing = std::function<void()>([this] {
        const base::json::Value set = ::arena::json::array_at_path(app.document.arena, "Targets")[0];
        std::vector<editor::targets_panel::TargetEdit> edits;
        editor::targets_panel::timing_row("target_set0", editor::arena::TargetSetRef(set), 0, edits);
        editor::targets_panel::apply_to_open_document(app.document, std::move(edits));
    });
    const auto release = std::function<void()>([this] {
        editor::app::BotPanelWiring wired(app);
        const base::json::Value bot = ::arena::json::array_at_path(app.document.arena, "Bots")[0];
        editor::bot_panel::show_release(wired.inputs(), 0, bot);
    });
    const auto win = std::function<void()>([this] {
        editor::app::ArenaSettingsWiring wired(app, 2);
        editor::arena_panel::show_section(wired.inputs(), 2);
    });
    const Way type_negative {Way::Typed, "-3"}, type_small {Way::Typed, "0.04"}, type_3 {Way::Typed, "3"},
        type_half {Way::Typed, "2.5"}, type_fine {Way::Typed, "1.23456"}, drag_right {Way::Dragged, "", 2000},
        drag_left {Way::Dragged, "", -2000}, step_down {Way::Stepped}, step_up {Way::Stepped, "", 0, true};
    struct Case {
        const char* name;
        std::function<void()> draw;
        ObjectKind selected;
        const char* arena;
        Way way;
        const char* path;
        const char* stored;
        std::vector<const char*> shown = {}; // Stepped: each cell's text after the step, top to bottom
    };
    // A row with the chance, the trigger's seconds, and two actions: a note shown for a time, and a health.
    const char* row = R"({"Id":"a1","Events":[{"Id":"r1","When":{"Event":"Timer","S":5},"Chance":50,
        "Do":[{"Hud":"hi","S":2,"After":1},{"SetHealth":50}]}]})";
    const char* likely_row = R"({"Id":"a1","Events":[{"Id":"r1","When":{"Event":"Timer","S":5},"Chance":95,
        "Do":[{"Hud":"hi","S":2,"After":1},{"SetHealth":50}]}]})";
    const char* target_set = R"({"Id":"a1","Targets":[{"Id":"t1","Size":8,"Respawn":1,"Lifetime":2}]})";
    const char* in_turn = R"({"Id":"a1","Pacing":{"Wait":[1,3]},"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}}]})";
    const char* delayed = R"({"Id":"a1","Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},
        "Release":{"When":"Dance","Delay":1.5}}]})";
    const char* kills = R"({"Id":"a1","Rules":{"Win":{"When":"Kills","N":5}}})";
    const char* bomb = R"({"Id":"a1","Bomb":{"Site":"A","At":{"X":0,"Y":0,"Z":0},"PlantAt":5,"Timer":30}})";
    const char* short_bomb = R"({"Id":"a1","Bomb":{"Site":"A","At":{"X":0,"Y":0,"Z":0},"PlantAt":5,"Timer":15}})";
    const char* long_bomb = R"({"Id":"a1","Bomb":{"Site":"A","At":{"X":0,"Y":0,"Z":0},"PlantAt":5,"Timer":85}})";
    const Case cases[] = {
        {"events, typed -3", events, ObjectKind::None, row, type_negative, "Events.0",
         R"({"Id":"r1","When":{"Event":"Timer","S":0},"Chance":0,"Do":[{"Hud":"hi","S":0.1},{"SetHealth":1}]})"},
        {"events, typed 0.04", events, ObjectKind::None, row, type_small, "Events.0",
         R"({"Id":"r1","When":{"Event":"Timer","S":0.04},"Chance":0.04,"Do":[{"Hud":"hi","S":0.1,"After":0.04},)"
         R"({"SetHealth":1,"After":0.04}]})"},
        {"events, typed 3", events, ObjectKind::None, row, type_3, "Events.0",
         R"({"Id":"r1","When":{"Event":"Timer","S":3},"Chance":3,"Do":[{"Hud":"hi","After":3},)"
         R"({"SetHealth":3,"After":3}]})"},
        {"events, dragged left", events, ObjectKind::None, row, drag_left, "Events.0",
         R"({"Id":"r1","When":{"Event":"Timer","S":0},"Chance":0,"Do":[{"Hud":"hi","S":0.1},{"SetHealth":1}]})"},
        {"events, dragged right", events, ObjectKind::None, row, drag_right, "Events.0",
         R"({"Id":"r1","When":{"Event":"Timer","S":1005},"Do":[{"Hud":"hi","S":1002,"After":1001},)"
         R"({"SetHealth":1050,"After":1000}]})"},
        {"events, stepped down", events, ObjectKind::None, row, step_down, "Events.0",
         R"({"Id":"r1","When":{"Event":"Timer","S":0},"Chance":40,"Do":[{"Hud":"hi","S":0.1},{"SetHealth":40}]})",
         {"40", "0", "0.1", "0", "40", "0"}},
        {"events, stepped up", events, ObjectKind::None, likely_row, step_up, "Events.0",
         R"({"Id":"r1","When":{"Event":"Timer","S":15},"Do":[{"Hud":"hi","S":12,"After":11},)"
         R"({"SetHealth":60,"After":10}]})",
         {"100", "15", "12", "11", "60", "10"}},
        {"target timing, typed -3", timing, ObjectKind::None, target_set, type_negative, "Targets.0",
         R"({"Id":"t1","Size":8})"},
        {"target timing, typed 2.5", timing, ObjectKind::None, target_set, type_half, "Targets.0",
         R"({"Id":"t1","Size":8,"Respawn":2.5,"Lifetime":2.5})"},
        {"target timing, dragged left", timing, ObjectKind::None, target_set, drag_left, "Targets.0",
         R"({"Id":"t1","Size":8})"},
        {"target timing, dragged right", timing, ObjectKind::None, target_set, drag_right, "Targets.0",
         R"({"Id":"t1","Size":8,"Respawn":1001,"Lifetime":1002})"},
        {"target timing, stepped down", timing, ObjectKind::None, target_set, step_down, "Targets.0",
         R"({"Id":"t1","Size":8})", {"0", "0"}},
        {"target timing, stepped up", timing, ObjectKind::None, target_set, step_up, "Targets.0",
         R"({"Id":"t1","Size":8,"Respawn":11,"Lifetime":12})", {"11", "12"}},
        {"wait, typed -3", release, ObjectKind::Bot, in_turn, type_negative, "Bots.0.Randomness.Start", "[0,0]"},
        {"wait, typed 2.5", release, ObjectKind::Bot, in_turn, type_half, "Bots.0.Randomness.Start", "[2.5,2.5]"},
        {"wait, dragged left", release, ObjectKind::Bot, in_turn, drag_left, "Bots.0.Randomness.Start", "[0,0]"},
        {"wait, dragged right", release, ObjectKind::Bot, in_turn, drag_right, "Bots.0.Randomness.Start",
         "[1001,2001]"},
        {"wait, stepped down", release, ObjectKind::Bot, in_turn, step_down, "Bots.0.Randomness.Start", "[0,0]",
         {"0", "0"}},
        {"wait, stepped up", release, ObjectKind::Bot, in_turn, step_up, "Bots.0.Randomness.Start", "[11,21]",
         {"11", "21"}},
        {"delay, typed -3", release, ObjectKind::Bot, delayed, type_negative, "Bots.0.Release.Delay", "0"},
        {"delay, typed 1.23456", release, ObjectKind::Bot, delayed, type_fine, "Bots.0.Release.Delay", "1.235"},
        {"delay, dragged left", release, ObjectKind::Bot, delayed, drag_left, "Bots.0.Release.Delay", "0"},
        {"delay, stepped down", release, ObjectKind::Bot, delayed, step_down, "Bots.0.Release.Delay", "0", {"0"}},
        {"delay, stepped up", release, ObjectKind::Bot, delayed, step_up, "Bots.0.Release.Delay", "11.5", {"11.5"}},
        {"win count, typed -3", win, ObjectKind::None, kills, type_negative, "Rules.Win", R"({"When":"Kills","N":1})"},
        {"win count, typed 2.5", win, ObjectKind::None, kills, type_half, "Rules.Win", R"({"When":"Kills","N":3})"},
        {"win count, dragged left", win, ObjectKind::None, kills, drag_left, "Rules.Win", R"({"When":"Kills","N":1})"},
        {"win count, stepped down", win, ObjectKind::None, kills, step_down, "Rules.Win", R"({"When":"Kills","N":1})",
         {"1"}},
        {"win count, stepped up", win, ObjectKind::None, kills, step_up, "Rules.Win", R"({"When":"Kills","N":15})",
         {"15"}},
        {"bomb, typed -3", properties(), ObjectKind::Bomb, bomb, type_negative, "Bomb",
         R"({"Site":"A","At":{"X":-3,"Y":-3,"Z":-3},"Timer":10})"},
        {"bomb, typed 120", properties(), ObjectKind::Bomb, bomb, Way {Way::Typed, "120"}, "Bomb",
         R"({"Site":"A","At":{"X":120,"Y":120,"Z":120},"PlantAt":120,"Timer":90})"},
        {"bomb, dragged left", properties(), ObjectKind::Bomb, bomb, drag_left, "Bomb",
         R"({"Site":"A","At":{"X":-1000,"Y":-1000,"Z":-1000},"Timer":10})"},
        {"bomb, stepped down", properties(), ObjectKind::Bomb, short_bomb, step_down, "Bomb",
         R"({"Site":"A","At":{"X":-10,"Y":-10,"Z":-10},"Timer":10})", {"-10", "-10", "-10", "0", "10"}},
        {"bomb, stepped up", properties(), ObjectKind::Bomb, long_bomb, step_up, "Bomb",
         R"({"Site":"A","At":{"X":10,"Y":10,"Z":10},"PlantAt":15,"Timer":90})", {"10", "10", "10", "15", "90"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        said.clear();
        open(c.arena, c.selected);
        const std::vector<std::string> shown = enter_every_box(c.draw, c.way);
        EXPECT_EQ(editor::testing::text_at(app.document.arena, c.path), c.stored);
        if (c.way.kind == Way::Stepped) {
            EXPECT_EQ(shown, std::vector<std::string>(c.shown.begin(), c.shown.end()));
        }
        for (const std::string& text : said)
            ADD_FAILURE() << "said: " << text;
    }
}

// A key's wait takes a typed value within 0 to 60 s on whole ticks of the movement: a negative one is 0, and nothing
// is said.
TEST_F(NumberRefusals, AKeysTypedWaitIsBroughtWithinItsRange)
{
    editor::testing::TimelineBench bench;
    bench.open_bots(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{"Fps":30,
        "Pos":[{"T":1,"V":{"X":200,"Y":0,"Z":0}}]}}]})");
    const auto shown = editor::botview::variant_timeline(bench.motions(), 0);
    ASSERT_TRUE(shown);
    window_width = 2000;
    ImGui::GetIO().DisplaySize = ImVec2(2000, 2400);
    struct Typed {
        const char* typed;
        double wait;
    };
    for (const Typed& c : {Typed{"-3", 0}, Typed{"100", 60}, Typed{"0.3", 0.296875}}) {
        SCOPED_TRACE(c.typed);
        said.clear();
        bench.actions.toasts.clear();
        editor::botview::Timeline copy = *shown;
        copy.pos[0].wait = 1;
        editor::timeline_ui::InspectorRequests requests;
        EXPECT_GT(type_into_every_drag([&] { editor::timeline_ui::key_inspector(bench.inputs, 0, 0, 0, copy, 30, requests); },
                                       c.typed),
                  0u);
        EXPECT_EQ(copy.pos[0].wait.value_or(-1), c.wait);
        said.insert(said.end(), bench.actions.toasts.begin(), bench.actions.toasts.end());
        for (const std::string& text : said)
            ADD_FAILURE() << "said: " << text;
    }
}

// A bot's crouch chance and health sit on top of the arena's skill and keep only what sets the bot apart: a typed
// value is brought within the box's range first and then weighed against what the bot gets anyway, so that −5 % is
// the 0 % every bot has and leaves nothing behind. Those two boxes say nothing while they do so.
TEST_F(NumberRefusals, TheBotSkillBoxesBringATypedValueWithinTheirRange)
{
    const auto skill = [this] {
        editor::app::BotPanelWiring wired(app);
        editor::bot_panel::show_skill(wired.inputs(), 0, ::arena::json::array_at_path(app.document.arena, "Bots")[0]);
    };
    struct Typed {
        const char* typed;
        const char* skill; // the bot's Skill after both boxes took the text, or nothing
    };
    const Typed cases[] = {
        {"150", R"({"CrouchOnSpot":100,"Health":150})"},
        {"5000", R"({"CrouchOnSpot":100,"Health":1000})"},
        {"0", R"({"Health":1})"},
        {"-5", R"({"Health":1})"},
        {"99.6", R"({"CrouchOnSpot":99.6})"},
        {"12.3456", R"({"CrouchOnSpot":12.346,"Health":12})"},
    };
    for (const Typed& c : cases) {
        SCOPED_TRACE(c.typed);
        said.clear();
        open(R"({"Id":"a1","Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}}]})", ObjectKind::Bot);
        EXPECT_EQ(type_into_every_box(skill, c.typed), 2u);
        const base::json::Value* written =
            ::arena::json::field(::arena::json::array_at_path(app.document.arena, "Bots")[0], "Skill");
        EXPECT_EQ(written ? base::json::to_text(*written).value() : "nothing", c.skill);
        for (const std::string& text : said)
            ADD_FAILURE() << "said: " << text;
    }
}

// The boxes of a target grid store only a grid the checks take, typed or dragged: rows and columns of at most the
// grid's most cells together, and a count at once no more than the cells; a grid the checks refused would be refused
// by the service too, and every save after it with it.
TEST_F(NumberRefusals, TheTargetGridBoxesStoreOnlyAGridTheChecksTake)
{
    struct Way {
        const char* name;
        const char* typed; // none: each box's handle dragged 2000 points to the right
        std::int64_t rows, cols, at_once;
    };
    const Way ways[] = {
        {"typed 99999", "99999", 341, 3, 64},
        {"typed 0", "0", 1, 1, 1},
        {"typed -5", "-5", 1, 1, 1},
        {"dragged", nullptr, 341, 3, 64},
    };
    ImGuiIO& io = ImGui::GetIO();
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        said.clear();
        open(R"({"Id":"a1","Targets":[{"Id":"t1","Grid":{"Origin":{"X":0,"Y":0,"Z":64},"Rows":2,"Cols":3,
                 "Spacing":32},"Size":8,"AtOnce":4,"Total":5}]})", ObjectKind::Target);
        const auto draw = properties();
        if (way.typed) {
            EXPECT_GT(type_into_every_box(draw, way.typed), 0u);
        } else {
            frame_of(draw);
            const std::size_t count = number_boxes().size();
            ASSERT_GT(count, 0u);
            for (std::size_t i = 0; i < count; ++i) {
                const ImRect box = number_boxes()[i];
                io.MousePos = ImVec2(box.Min.x + 6, box.GetCenter().y);
                frame_of(draw);
                io.MouseDown[0] = true;
                frame_of(draw);
                for (int step = 0; step < 4; ++step) {
                    io.MousePos.x += 500;
                    frame_of(draw);
                }
                io.MouseDown[0] = false;
                frame_of(draw);
                io.MousePos = ImVec2(-100, -100);
                frame_of(draw);
            }
        }
        const base::json::Value& set = ::arena::json::array_at_path(app.document.arena, "Targets")[0];
        const base::json::Value* grid = ::arena::json::field(set, "Grid");
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(::arena::json::number_field(*grid, "Rows"), static_cast<double>(way.rows)) << base::json::to_text(set).value();
        EXPECT_EQ(::arena::json::number_field(*grid, "Cols"), static_cast<double>(way.cols)) << base::json::to_text(set).value();
        EXPECT_EQ(::arena::json::number_field(set, "AtOnce"), static_cast<double>(way.at_once)) << base::json::to_text(set).value();
        std::vector<editor::validate::ProblemEntry> problems;
        editor::targets_panel::check_targets(app.document.arena, problems);
        for (const editor::validate::ProblemEntry& problem : problems)
            EXPECT_LT(problem.level, 2) << problem.message;
    }
}

} // namespace
