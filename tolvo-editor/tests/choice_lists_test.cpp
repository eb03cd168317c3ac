// The small choice lists the panels draw inside their menus, clicked on a headless GUI: what each click leaves for
// the caller (the zone of a target set, the bomb's planter, a recording weapon, the rounds' flags, a problem fix's
// pick) and what a click on the current choice leaves (nothing).
#include "tolvo-editor/app/validation.h"
#include "tolvo-editor/views/shared/problem_rows.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/views/ui/list_rows.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/tests/panel_fakes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using editor::ui::MemberEdit;
using Entries = std::vector<std::pair<std::string, std::string>>;

class ChoiceLists : public editor::testing::HeadlessGui {
protected:
    void SetUp() override
    {
        HeadlessGui::SetUp();
        window_frame([] {}, ImVec2(-1, -1), false); // the font's size is known from the first frame on
    }
    // One frame of `draw` in a window at the top left, the pointer at `at`, its button down or up.
    void window_frame(const std::function<void()>& draw, ImVec2 at, bool down)
    {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        io.MouseDown[0] = down;
        io.DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 400));
        ImGui::Begin("lists", nullptr, ImGuiWindowFlags_NoDecoration);
        draw();
        ImGui::End();
        ImGui::Render();
    }
    // A click at `at`: the pointer comes, presses, lets go.
    void click_at(const std::function<void()>& draw, ImVec2 at)
    {
        window_frame(draw, at, false);
        window_frame(draw, at, true);
        window_frame(draw, at, false);
    }
    // The middle of the list's row `row`, each row one line of text.
    static ImVec2 row_at(std::size_t row)
    {
        const ImGuiStyle& style = ImGui::GetStyle();
        return ImVec2(style.WindowPadding.x + 20, style.WindowPadding.y + ImGui::GetTextLineHeightWithSpacing() * row +
                                                      ImGui::GetFontSize() / 2);
    }
};

TEST_F(ChoiceLists, TheZoneListQueuesAnotherZoneOnly)
{
    const Entries zones = {{"z1", "Zone A"}, {"z2", "Zone B"}};
    std::vector<MemberEdit> edits;
    const auto draw = [&] { editor::ui::zone_choice_list(zones, "z1", edits, 7); };
    click_at(draw, row_at(0));
    EXPECT_TRUE(edits.empty()) << "the current zone changes nothing";
    click_at(draw, row_at(1));
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0], (MemberEdit{7, base::json::Value("z2")}));
}

TEST_F(ChoiceLists, ThePlanterListSpawnsTheBombOrNamesAnotherBot)
{
    const Entries bots = {{"b1", "Bot 1"}, {"b2", "Bot 2"}};
    std::vector<MemberEdit> edits;
    bool no_planter = false;
    const auto draw = [&] { editor::ui::planter_choice_list(no_planter, edits, bots, no_planter ? "" : "b1"); };
    click_at(draw, row_at(1));
    EXPECT_TRUE(edits.empty()) << "the current planter changes nothing";
    click_at(draw, row_at(2));
    click_at(draw, row_at(0));
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[0], (MemberEdit{0, base::json::Value("b2")}));
    EXPECT_EQ(edits[1], (MemberEdit{0, std::nullopt}));
    edits.clear();
    no_planter = true;
    click_at(draw, row_at(0));
    EXPECT_TRUE(edits.empty()) << "a bomb without a planter is spawned already";
}

TEST_F(ChoiceLists, TheWeaponListStoresTheFullNameInTheModesMemberAndSaves)
{
    const std::vector<std::string> names = {"weapon_ak47", "weapon_usp_silencer"};
    editor::Settings settings;
    editor::testing::RecordingActions actions;
    const std::string text = drawn_text([&] { editor::ui::weapon_menu(settings, actions, names, 2); });
    EXPECT_NE(text.find("usp-s"), std::string::npos) << text;
    const std::string weapon = settings.weapon;
    const std::string route_weapon = settings.route_weapon;
    click_at([&] { editor::ui::weapon_menu(settings, actions, names, 2); }, row_at(1));
    EXPECT_EQ(settings.grenade, "weapon_usp_silencer");
    EXPECT_EQ(settings.weapon, weapon);
    EXPECT_EQ(settings.route_weapon, route_weapon);
    EXPECT_EQ(actions.saves, 1);
    click_at([&] { editor::ui::weapon_menu(settings, actions, names, 1); }, row_at(0));
    EXPECT_EQ(settings.route_weapon, "weapon_ak47");
    EXPECT_EQ(actions.saves, 2);
}

TEST_F(ChoiceLists, AllComesBeforeNoneWhichEndsTheRow)
{
    std::vector<bool> flags = {true, false, true};
    const auto draw = [&] { editor::ui::none_all_buttons(flags); };
    const std::string text = drawn_text(draw);
    ASSERT_NE(text.find("None"), std::string::npos) << text;
    EXPECT_LT(text.find("All"), text.find("None")) << text;
    const ImVec2 first = row_at(0);
    click_at(draw, ImVec2(ImGui::GetStyle().WindowPadding.x + 4, first.y));
    EXPECT_EQ(flags, (std::vector<bool>{true, true, true}));
}

TEST_F(ChoiceLists, AFixMenuPicksThroughThePickList)
{
    // The pick list alone: the clicked item's value, the pop-up closed.
    const std::vector<editor::ui::PickItem> items = {{"a1", "First"}, {"a2", "Second"}};
    std::optional<std::string> pending = "older";
    click_at([&] { editor::ui::pick_list(items, pending); }, row_at(1));
    EXPECT_EQ(pending, "a2");

    // A problem row's "Pick another…" opens the list; a pick there becomes the fix's target.
    auto problem = editor::validate::problem_entry(editor::validate::ProblemSeverity::Error, "reference", std::nullopt,
                                                   "Bot 1 comes out on the bot b9.");
    problem.action = editor::validate::ChooseRelease{{{"b2", "Bot 2"}, {"b3", "Bot 3"}}};
    std::optional<editor::problems::RowAction> action;
    const auto row = [&] { editor::problems::row_actions(problem, action, false); };
    click_at(row, row_at(0));
    ASSERT_TRUE(popup_open()) << "the button opens the menu";
    ASSERT_FALSE(action);
    const ImGuiWindow* menu = ImGui::GetCurrentContext()->OpenPopupStack[0].Window;
    ASSERT_TRUE(menu);
    const ImVec2 second(menu->Pos.x + menu->WindowPadding.x + 10,
                        menu->Pos.y + menu->WindowPadding.y + ImGui::GetTextLineHeightWithSpacing() +
                            ImGui::GetFontSize() / 2);
    click_at(row, second);
    ASSERT_TRUE(action);
    const auto* fix = std::get_if<editor::validate::ProblemAction>(&*action);
    ASSERT_TRUE(fix);
    EXPECT_EQ(*fix, editor::validate::ProblemAction(editor::validate::SetReleaseTarget{"b3"}));
    EXPECT_FALSE(popup_open()) << "a pick closes the menu";
}

} // namespace
