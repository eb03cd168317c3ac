// The run preview's Fire event menu as the editor draws it: the stand-in row's button opens it, a pick in one of its
// submenus becomes the run's input at the playhead, and its Damage field.
#include "tolvo-editor/app/preview_host.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/tests/drawn_glyphs.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/views/preview/preview.h"
#include "tolvo-editor/document/selection.h"
#include "tolvo-editor/gui/key_events.h"
#include "arena-format/json/access.h"

#include "base/json/parse.h"
#include "base/json/readers.h"

#include <gtest/gtest.h>

namespace {

base::json::Value json(std::string_view text)
{
    auto raw = base::json::parse(text);
    return base::json::read_json_value(raw.value().root()).value();
}

class FireEventMenu : public editor::testing::HeadlessGui {
protected:
    editor::app::App app = editor::testing::make_app();

    void SetUp() override
    {
        HeadlessGui::SetUp();
        app.game_files.cs2_notice.reset(); // no folder prompt: the editor itself
        editor::app::replace_document(app,
            json(R"({"Id":"a","Map":"de_test","Name":"n","Format":2,)"
                 R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":-500,"Z":0},"Yaw":90}]},)"
                 R"("Walls":[{"Id":"w1","From":{"X":0,"Y":0,"Z":0},"To":{"X":10,"Y":0,"Z":0}},)"
                 R"({"Id":"w2","From":{"X":0,"Y":10,"Z":0},"To":{"X":10,"Y":10,"Z":0}}],)"
                 R"("Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v"}]},)"
                 R"({"Id":"b2","Pos":{"X":50,"Y":0,"Z":0},"Variants":[{"Id":"v"}]}]})"));
        editor::app::start_preview(app, true, 5);
        ASSERT_TRUE(app.run_preview.preview);
        app.run_preview.preview->playing = false;
        for (int i = 0; i < 3; ++i)
            frame(app);
    }

    editor::preview::Preview& preview() { return *app.run_preview.preview; }

    // The innermost open popup (the menu, then each submenu opened from it).
    static ImGuiWindow* open_popup()
    {
        const auto& stack = ImGui::GetCurrentContext()->OpenPopupStack;
        return stack.Size > 0 ? stack.back().Window : nullptr;
    }
    // The menu itself.
    static ImGuiWindow* menu()
    {
        const auto& stack = ImGui::GetCurrentContext()->OpenPopupStack;
        return stack.Size > 0 ? stack[0].Window : nullptr;
    }

    // A point of the window at which the toolkit hovers the item of that label, found by sweeping the window's left
    // part from the top down; none when no point reaches it.
    std::optional<ImVec2> item(ImGuiWindow* window, const char* label)
    {
        if (!window)
            return std::nullopt;
        const ImGuiID id = ImHashStr(label, 0, window->ID);
        for (float x = window->Pos.x + 14; x < window->Pos.x + std::min(window->Size.x, 120.0f); x += 40)
            for (float y = window->Pos.y + 3; y < window->Pos.y + window->Size.y; y += 4) {
                ImGui::GetIO().MousePos = ImVec2(x, y);
                frame(app);
                if (ImGui::GetCurrentContext()->HoveredId == id)
                    return ImVec2(x, y);
            }
        return std::nullopt;
    }

    // The middle points of the items of a window, top to bottom, found by sweeping its left part downwards: each run
    // of points at which the toolkit hovers an item is one item (the spacing between items hovers none).
    std::vector<ImVec2> items_down(ImGuiWindow* window)
    {
        std::vector<ImVec2> middles;
        if (!window)
            return middles;
        // A submenu near the display's bottom is moved up once it has its size: the sweep starts after that.
        ImGui::GetIO().MousePos = ImVec2(window->Pos.x + 14, window->Pos.y + 3);
        frame(app);
        frame(app);
        const float x = window->Pos.x + 14;
        const float top = window->Pos.y;
        const float bottom = window->Pos.y + window->Size.y;
        std::optional<float> run_top;
        for (float y = top + 3; y < bottom; y += 2) {
            ImGui::GetIO().MousePos = ImVec2(x, y);
            frame(app);
            const bool hovering = ImGui::GetCurrentContext()->HoveredId != 0;
            if (hovering && !run_top)
                run_top = y;
            if (!hovering && run_top) {
                middles.push_back(ImVec2(x, (*run_top + y - 2) / 2));
                run_top.reset();
            }
        }
        return middles;
    }

    // Opens the menu from the stand-in row's button.
    void open_menu()
    {
        const auto at = item(ImGui::FindWindowByName("preview_bar"), "Fire event…");
        ASSERT_TRUE(at);
        click(app, *at);
        ASSERT_TRUE(popup_open());
    }

    // Hovers the submenu entry of the menu so that its popup opens.
    ImGuiWindow* submenu(const char* label)
    {
        const auto at = item(menu(), label);
        if (!at)
            return nullptr;
        frame(app);
        ImGuiWindow* opened = open_popup();
        return opened != menu() ? opened : nullptr;
    }
};

TEST_F(FireEventMenu, APickedDamageFromABotIsTheRunsInputAtThePlayhead)
{
    app.run_preview.damage_text = " 12.5 ";
    open_menu();
    ImGuiWindow* damage = submenu("The player takes damage");
    ASSERT_TRUE(damage);
    const auto at = item(damage, "12.5 from b2");
    ASSERT_TRUE(at);
    const std::size_t before = preview().run.inputs.size();
    click(app, *at);
    ASSERT_EQ(preview().run.inputs.size(), before + 1);
    const sim::run::RunInput& input = preview().run.inputs.back();
    EXPECT_EQ(input.kind, sim::run::RunInput::Kind::Event);
    sim::events::Occurrence expected;
    expected.kind = arena::EventKind::Damaged;
    expected.number = 12.5;
    expected.bot = "b2";
    EXPECT_EQ(input.event, expected);
    EXPECT_FALSE(popup_open()); // the pick closed the menu
}

TEST_F(FireEventMenu, ADamageTextThatIsNoAmountOffersTwentySeven)
{
    for (const char* text : {"-3", "inf", "abc", ""}) {
        SCOPED_TRACE(text);
        app.run_preview.damage_text = text;
        open_menu();
        ImGuiWindow* damage = submenu("The player takes damage");
        ASSERT_TRUE(damage);
        const auto at = item(damage, "27 from anything");
        ASSERT_TRUE(at);
        click(app, *at);
        ASSERT_FALSE(preview().run.inputs.empty());
        const sim::events::Occurrence& event = preview().run.inputs.back().event;
        EXPECT_EQ(event.kind, arena::EventKind::Damaged);
        EXPECT_EQ(event.number, 27.0);
        EXPECT_FALSE(event.bot);
    }
}

TEST_F(FireEventMenu, AWallPickedFromItsSubmenuNamesOnlyTheWall)
{
    open_menu();
    // The arena has walls but no zone, point or zeduva: only its wall entry is offered.
    for (const char* absent : {"Enters a zone", "Leaves a zone", "Sees a point", "A grenade lands near a zeduva"})
        EXPECT_FALSE(item(menu(), absent)) << absent;
    ImGuiWindow* walls = submenu("Crosses a wall");
    ASSERT_TRUE(walls);
    const auto buttons = items_down(walls);
    ASSERT_EQ(buttons.size(), 2u); // w1 and w2
    click(app, buttons[1]);
    ASSERT_FALSE(preview().run.inputs.empty());
    sim::events::Occurrence expected;
    expected.kind = arena::EventKind::WallCrossed;
    expected.wall = "w2";
    EXPECT_EQ(preview().run.inputs.back().event, expected);
}

// Two walls of one id give two buttons of that caption, and either of them picks the wall.
TEST_F(FireEventMenu, EitherOfTwoWallsOfOneIdPicksIt)
{
    for (std::size_t which : {0u, 1u}) {
        SCOPED_TRACE(which);
        editor::app::replace_document(app,
            json(R"({"Id":"a","Map":"de_test","Name":"n","Format":2,)"
                 R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":-500,"Z":0},"Yaw":90}]},)"
                 R"("Walls":[{"Id":"w1","From":{"X":0,"Y":0,"Z":0},"To":{"X":10,"Y":0,"Z":0}},)"
                 R"({"Id":"w2","From":{"X":0,"Y":10,"Z":0},"To":{"X":10,"Y":10,"Z":0}}],)"
                 R"("Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v"}]}]})"));
        // The install and every edit give a repeated id a new one: the second wall takes the first one's id with
        // neither, as a writer behind the edits would, and says so.
        base::json::Array& listed = *editor::arena::array_at_path_mut(app.document.arena, "Walls");
        listed[1].get_if<base::json::Object>()->insert_or_assign("Id", base::json::Value("w1"));
        app.document.unrecorded_writes = true;
        editor::app::start_preview(app, true, 5);
        ASSERT_TRUE(app.run_preview.preview);
        app.run_preview.preview->playing = false;
        for (int i = 0; i < 3; ++i)
            frame(app);
        open_menu();
        ImGuiWindow* walls = submenu("Crosses a wall");
        ASSERT_TRUE(walls);
        const auto buttons = items_down(walls);
        ASSERT_EQ(buttons.size(), 2u);
        const std::size_t before = preview().run.inputs.size();
        click(app, buttons[which]);
        ASSERT_EQ(preview().run.inputs.size(), before + 1);
        sim::events::Occurrence expected;
        expected.kind = arena::EventKind::WallCrossed;
        expected.wall = "w1";
        EXPECT_EQ(preview().run.inputs.back().event, expected);
        EXPECT_FALSE(popup_open());
    }
}

// The recent events under the timeline are drawn at 10.5 points in their kind's colour.
TEST_F(FireEventMenu, TheRecentEventsAreDrawnAtTheirSize)
{
    editor::preview::move_playhead(preview(), 30);
    frame(app);
    const auto entries = editor::preview::recent_entries(preview().run);
    ASSERT_FALSE(entries.empty());
    const std::string last = editor::preview::recent_texts(entries).back();
    const auto colour = entries.back().colour;
    ImGuiWindow* panel = ImGui::FindWindowByName("preview_bar");
    ASSERT_TRUE(panel);
    const ImDrawList& list = *panel->DrawList;
    const std::vector<ImDrawVert> drawn(list.VtxBuffer.begin(), list.VtxBuffer.end());
    std::vector<ImDrawVert> text;
    drawn_text([&] {
        text = editor::testing::drawn_vertices([&] {
            ImGui::PushFont(editor::gui::fonts().caption);
            ImGui::TextColored(ImVec4(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, 1), "%s",
                               last.c_str());
            ImGui::PopFont();
        });
    });
    EXPECT_TRUE(editor::testing::drawn_among(drawn, text, IM_COL32(colour[0], colour[1], colour[2], 255))) << last;
}

// An amount typed into the Damage field is the editor's, not the run's: it stays through a restart of the run and
// through leaving the preview and starting it again.
TEST_F(FireEventMenu, ATypedDamageAmountOutlivesTheRunItWasTypedIn)
{
    open_menu();
    ImGuiWindow* damage = submenu("The player takes damage");
    ASSERT_TRUE(damage);
    const auto field = item(damage, "##pv_damage");
    ASSERT_TRUE(field);
    click(app, *field);
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ASSERT_TRUE(g.ActiveId != 0 && g.InputTextState.ID == g.ActiveId) << "the field takes the keys";
    for (const char c : std::string_view("12.5"))
        ImGui::GetIO().AddInputCharacter(static_cast<unsigned>(c));
    frame(app);
    ASSERT_TRUE(item(damage, "12.5 from b2")) << "typed into this run's menu";
    const auto offered_again = [&](const char* after) {
        SCOPED_TRACE(after);
        ImGui::ClearActiveID();
        ImGui::ClosePopupToLevel(0, false);
        for (int i = 0; i < 3; ++i)
            frame(app);
        ASSERT_TRUE(app.run_preview.preview);
        open_menu();
        ImGuiWindow* again = submenu("The player takes damage");
        ASSERT_TRUE(again);
        EXPECT_TRUE(item(again, "12.5 from b2"));
        EXPECT_FALSE(item(again, "27 from b2"));
    };
    editor::app::start_preview(app, true, preview().run.seed);
    offered_again("a restart with the same seed");
    editor::app::start_preview(app, false, 0);
    offered_again("a new seed");
    editor::app::close_preview(app);
    frame(app);
    editor::app::start_preview(app, true, 5);
    offered_again("the preview left and started again");
}

// The Damage field is 48 points wide and shows the hint while empty.
TEST_F(FireEventMenu, TheDamageFieldIsFortyEightWide)
{
    open_menu();
    ImGuiWindow* damage = submenu("The player takes damage");
    ASSERT_TRUE(damage);
    const ImGuiID field = ImHashStr("##pv_damage", 0, damage->ID);
    const auto at = item(damage, "##pv_damage");
    ASSERT_TRUE(at);
    ImGui::GetIO().MousePos = *at;
    frame(app);
    ASSERT_EQ(ImGui::GetCurrentContext()->HoveredId, field);
    // Sweep right from the hovered point until the field ends.
    float right = at->x;
    while (right < damage->Pos.x + damage->Size.x) {
        ImGui::GetIO().MousePos = ImVec2(right + 1, at->y);
        frame(app);
        if (ImGui::GetCurrentContext()->HoveredId != field)
            break;
        right += 1;
    }
    float left = at->x;
    while (left > damage->Pos.x) {
        ImGui::GetIO().MousePos = ImVec2(left - 1, at->y);
        frame(app);
        if (ImGui::GetCurrentContext()->HoveredId != field)
            break;
        left -= 1;
    }
    EXPECT_NEAR(right - left + 1, 48.0f, 1.5f);
}

} // namespace

namespace {

using FieldCheck = bool (*)(const editor::preview::Preview&);

// The bar's seed and Elo fields: a text typed into one and confirmed with Enter is what the next run is started with.
class PreviewBarFields : public FireEventMenu {
protected:
    static constexpr int enter_key = 302;

    // A point at which the toolkit hovers the bar's item of that label, found by sweeping the panel's top rows.
    std::optional<ImVec2> on_the_bar(const char* label)
    {
        ImGuiWindow* window = ImGui::FindWindowByName("preview_bar");
        if (!window)
            return std::nullopt;
        const ImGuiID id = ImHashStr(label, 0, window->ID);
        for (float y = window->Pos.y + 6; y < window->Pos.y + std::min(window->Size.y, 48.0f); y += 6)
            for (float x = window->Pos.x + 6; x < window->Pos.x + window->Size.x; x += 6) {
                ImGui::GetIO().MousePos = ImVec2(x, y);
                frame(app);
                if (ImGui::GetCurrentContext()->HoveredId == id)
                    return ImVec2(x, y);
            }
        return std::nullopt;
    }

    // Clicks into the bar's field (emptied first, so that the typed text is all it holds), types the text and
    // presses Enter.
    void type_and_enter(const char* field, std::string& text, const char* typed)
    {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_Enter] = enter_key;
        text.clear();
        frame(app);
        const auto at = on_the_bar(field);
        ASSERT_TRUE(at) << field;
        click(app, *at);
        ImGuiContext& g = *ImGui::GetCurrentContext();
        ASSERT_TRUE(g.ActiveId != 0 && g.InputTextState.ID == g.ActiveId) << field << " takes the keys";
        for (const char* c = typed; *c; ++c)
            io.AddInputCharacter(static_cast<unsigned>(*c));
        frame(app);
        press_for_one_frame(app, enter_key);
        frame(app);
    }
};

// A quick click into a field and a key in the same frame (a slow frame gathers both): the key is the field's, never a
// shortcut's. Ctrl+A would select every bot, Delete would delete the selected one.
TEST_F(PreviewBarFields, AClickIntoAFieldTakesTheKeysOfTheSameFrame)
{
    struct Case {
        const char* name;
        editor::keys::KeyEvent key;
        bool with_the_press; // else with the release, a frame later
    };
    const Case cases[] = {
        {"select all with the press", editor::keys::KeyEvent{'A', false, true}, true},
        {"select all with the release", editor::keys::KeyEvent{'A', false, true}, false},
        {"delete with the press", editor::keys::KeyEvent{editor::keys::del}, true},
    };
    ImGuiIO& io = ImGui::GetIO();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImGui::ClearActiveID();
        editor::select(app.document, 0, editor::ObjectKind::Bot);
        frame(app);
        const auto at = on_the_bar("##pv_seed");
        ASSERT_TRUE(at);
        io.MousePos = *at;
        frame(app);
        io.MouseDown[0] = true;
        if (c.with_the_press)
            app.scripted.script_keys.push_back(c.key);
        frame(app);
        io.MouseDown[0] = false;
        if (!c.with_the_press)
            app.scripted.script_keys.push_back(c.key);
        frame(app);
        const ImGuiContext& g = *ImGui::GetCurrentContext();
        EXPECT_TRUE(g.ActiveId != 0 && g.InputTextState.ID == g.ActiveId) << "the field has the keyboard";
        EXPECT_EQ(app.document.selection.kind, editor::ObjectKind::Bot);
        EXPECT_EQ(app.document.selection.index, 0u);
        EXPECT_TRUE(app.document.selection.bots.empty()) << "one bot selected, not all";
        EXPECT_EQ(::arena::json::array_field(app.document.arena, "Bots").size(), 2u);
        EXPECT_FALSE(app.modal);
    }
}

TEST_F(PreviewBarFields, EnterConfirmsTheSeedAndTheElo)
{
    struct Case {
        const char* field;
        const char* typed;
        FieldCheck stored;
    };
    const Case cases[] = {
        {"##pv_seed", "77", [](const editor::preview::Preview& p) { return p.run.seed == 77; }},
        {"##pv_elo", "1750", [](const editor::preview::Preview& p) { return p.run.elo == 1750.0; }},
        // Hexadecimal is no decimal number: the Elo of the case before stays.
        {"##pv_elo", "0x5DC", [](const editor::preview::Preview& p) { return p.run.elo == 1750.0; }},
    };
    for (const Case& c : cases) {
        // The Elo field is there only while the run plays at Smart.
        preview().run.choice = sim::run::DifficultyChoice::Smart;
        preview().playing = false;
        std::string& text = std::string_view(c.field) == "##pv_seed" ? preview().seed_text : preview().elo_text;
        type_and_enter(c.field, text, c.typed);
        ASSERT_TRUE(app.run_preview.preview);
        EXPECT_TRUE(c.stored(preview())) << c.field << " seed " << preview().run.seed << " Elo " << preview().run.elo;
    }
}

} // namespace
