// The Arena settings window: the locks and the tags and category its rows commit through, and its texts, on small
// documents, and the sections drawn on a headless GUI context, where
// rows are pressed by their ids and the edited arena is read back by the launcher's strict reader.
#include "tolvo-editor/document/choices.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/tests/step_names.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/objects/arena_settings.h"
#include "tolvo-editor/document/settings_writers.h"
#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/document/tests/json_text.h"
#include "tolvo-editor/views/settings_window/locks.h"
#include "tolvo-editor/views/settings_window/pickers.h"
#include "tolvo-editor/views/settings_window/sections.h"
#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/app/wire_panels.h"
#include "tolvo-editor/services/api/answers.h"
#include "tolvo-editor/services/backend/backend.h"
#include "tolvo-editor/views/settings_window/writers.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/tests/drawn_glyphs.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/tests/panel_fakes.h"

#include "arena-format/document.h"
#include "arena-format/json/access.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using base::json::Value;
using editor::test::parse_value;
using editor::test::text_of;
namespace panel = editor::arena_panel;
namespace locks = editor::locks;

TEST(WinAndFailRules, TheFailZonesLine)
{
    EXPECT_FALSE(panel::fail_zones_line(parse_value(R"({"Zones":[{"Role":"Finish"}],"Walls":[{"Role":"Marker"}]})")));
    const Value arena = parse_value(
        R"({"Zones":[{},{"Role":"Keep","Name":"Box"},{"Role":"Wake"}],"Walls":[{"Role":"Marker"},{"Role":3}]})");
    auto line = panel::fail_zones_line(arena);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->substr(0, std::string("… or they enter ").size()), "… or they enter ");
    EXPECT_NE(line->find(", leave Box, cross "), std::string::npos) << *line;
    EXPECT_EQ(line->back(), '.');
}

TEST(SettingReaders, TheWaitPair)
{
    const auto wait = [](const char* arena) {
        return editor::arena::ArenaSettingsRef(parse_value(arena)).pacing().wait();
    };
    EXPECT_EQ(wait(R"({"Pacing":{"Wait":[5]}})"), (std::pair<double, double>{0.6, 2}));
    EXPECT_EQ(wait(R"({"Pacing":{"Wait":[1,"x"]}})"), (std::pair<double, double>{1, 2}));
}

TEST(PracticeLocks, TurningLocksOnAndOff)
{
    struct Case {
        const char* name;
        const char* arena;
        const char* lock;
        bool on;
        const char* after;
    };
    const Case cases[] = {
        {"every copy and non-strings go", R"({"Locks":["Wait","Wait",3]})", "Wait", false, "{}"},
        {"on again moves it last", R"({"Locks":["Blood","Wait"]})", "Blood", true, R"({"Locks":["Wait","Blood"]})"},
        {"unknown names stay", R"({"Locks":["Custom"]})", "XRay", true, R"({"Locks":["Custom","XRay"]})"},
        {"the loadout's own lock goes off too", R"({"Player":{"Loadout":{"Locked":true}}})", "Weapon", false,
         R"({"Player":{"Loadout":{"Locked":false}}})"},
        {"Locks goes at its place", R"({"Name":"a","Events":[]})", "Hud", true,
         R"({"Name":"a","Locks":["Hud"],"Events":[]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value arena = parse_value(c.arena);
        editor::arena::set_lock(arena, c.lock, c.on);
        EXPECT_EQ(text_of(arena), c.after);
    }
    EXPECT_TRUE(locks::has_lock(parse_value(R"({"Player":{"Loadout":{"Locked":true}}})"), "Weapon"));
    EXPECT_FALSE(locks::has_lock(parse_value(R"({"Player":{"Loadout":{"Locked":true}}})"), "Blood"));
}

TEST(PracticeLocks, EffectsAndChecks)
{
    struct Case {
        const char* arena;
        const char* lock;
        const char* effect;
    };
    const Case cases[] = {
        {R"({"Pacing":{"AtOnce":1}})", "AtOnce", "Always 1 bot at once."},
        {R"({"Pacing":{"AtOnce":3,"Together":true}})", "AtOnce",
         "Always 3 bots at once. Under Together every bot comes out at the start anyway."},
        {R"({"Pacing":{"AtOnce":3,"Together":1}})", "AtOnce", "Always 3 bots at once."},
        {R"({"Pacing":{"Wait":[1,"x",2.5]}})", "Wait", "Bots wait 1.0 – 2.5 s before they move."},
        {R"({"Pacing":{"Wait":[]}})", "Wait", "Bots wait the arena's time before they move."},
        {"{}", "Wait", "Bots wait 0.6 – 2.0 s before they move."},
        {R"({"Ranking":{"Difficulty":3}})", "Difficulty",
         "Practice runs use Normal (the arena has no ranked difficulty)."},
        {R"({"Ranking":{"Difficulty":"Hard"}})", "Difficulty", "Practice runs use Hard, the ranked difficulty."},
        {R"({"Player":{"Loadout":{"Primary":"weapon_ak47"}}})", "Weapon", "The player keeps the AK-47."},
        {"{}", "Custom", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arena);
        EXPECT_EQ(locks::lock_effect(parse_value(c.arena), c.lock), c.effect);
    }
    const auto codes = [](const char* arena) {
        std::vector<std::string> out;
        std::vector<editor::validate::ProblemEntry> notes;
        locks::check_locks(parse_value(arena), notes);
        for (const editor::validate::ProblemEntry& note : notes) {
            EXPECT_EQ(note.level, 0);
            EXPECT_FALSE(note.object_id);
            out.push_back(note.code);
        }
        return out;
    };
    EXPECT_EQ(codes(R"({"Locks":["Difficulty","InfiniteAmmo","ShowPath"],"Player":{"Ammo":"InfiniteClip"}})"),
              (std::vector<std::string>{"lock_difficulty_default", "lock_ammo_infinite", "lock_showpath_nothing"}));
    // A difficulty of any type counts as present; a reserve that is infinite is not a magazine.
    EXPECT_TRUE(codes(R"({"Locks":["Difficulty","InfiniteAmmo"],"Ranking":{"Difficulty":3},)"
                      R"("Player":{"Ammo":"InfiniteReserve"}})")
                    .empty());
}

contract::TrainingFilters catalogue()
{
    contract::TrainingFilters filters;
    filters.categories = {{"aim", "Aim"}, {"utility", "Utility"}};
    filters.tags = {{"smokes", "Smokes"}, {"mirage", "Mirage"}, {"hidden", "Hidden"}, {"aim", "Aim"}};
    filters.blocked = {"hidden"};
    return filters;
}

TEST(TagsAndCategory, AddingRemovingAndTheCategory)
{
    const contract::TrainingFilters filters = catalogue();
    Value arena = parse_value(R"({"Name":"a","Tags":["Aim"," aim",""],"Brief":"b"})");
    const auto tags = [](const Value& arena) { return editor::arena::ArenaSettingsRef(arena).tags(); };
    EXPECT_EQ(tags(arena), (std::vector<std::string>{"aim", "aim"}));
    auto added = panel::add_tag(arena, "  Smokes ", nullptr);
    EXPECT_EQ(added.outcome, panel::AddedTag::Outcome::Tag);
    EXPECT_EQ(text_of(*::arena::json::field(arena, "Tags")), R"(["aim","smokes"])");
    EXPECT_EQ(panel::add_tag(arena, "   ", &filters).outcome, panel::AddedTag::Outcome::Nothing);

    // A category typed as a tag becomes the category, first, and replaces the other category tag.
    added = panel::add_tag(arena, "Utility", &filters);
    EXPECT_EQ(added.outcome, panel::AddedTag::Outcome::Category);
    EXPECT_EQ(added.text, "utility");
    EXPECT_EQ(text_of(*::arena::json::field(arena, "Tags")), R"(["utility","smokes"])");
    EXPECT_EQ(panel::category_of(tags(arena), std::nullopt, &filters),
              std::optional(std::pair<std::string, bool>{"utility", false}));

    // An implied category stays implied when the category is cleared.
    arena = parse_value(R"({"Tags":["smokes"],"Ranking":{"Ranked":"aim"}})");
    EXPECT_EQ(panel::category_of(tags(arena), "aim", &filters),
              std::optional(std::pair<std::string, bool>{"aim", true}));
    panel::set_category(arena, std::nullopt, filters);
    EXPECT_EQ(text_of(*::arena::json::field(arena, "Tags")), R"(["smokes"])");

    // Suggestions leave out what the arena has, categories and blocked tags.
    std::vector<std::string> keys;
    for (const auto& entry : panel::tag_suggestions("", {"SMOKES"}, filters))
        keys.push_back(entry.key);
    EXPECT_EQ(keys, std::vector<std::string>{"mirage"});

}

TEST(TagsAndCategory, ATypedTagAndItsSearchAreLoweredBeyondAscii)
{
    // Tags are filtered by players in lower case, whatever the alphabet they are typed in.
    Value arena = parse_value(R"({"Name":"a"})");
    const auto added = panel::add_tag(arena, " ÉQUIPE Ärger ", nullptr);
    EXPECT_EQ(added.outcome, panel::AddedTag::Outcome::Tag);
    EXPECT_EQ(added.text, "équipe ärger");
    EXPECT_EQ(text_of(*::arena::json::field(arena, "Tags")), R"(["équipe ärger"])");

    contract::TrainingFilters filters;
    filters.tags = {{"entry", "Équipe d'entrée"}, {"mirage", "Mirage"}};
    std::vector<std::string> keys;
    for (const auto& entry : panel::tag_suggestions("ÉQUIPE", {}, filters))
        keys.push_back(entry.key);
    EXPECT_EQ(keys, std::vector<std::string>{"entry"});
}

TEST(SettingTexts, SourceLineLayoutsAndTemplateToast)
{
    EXPECT_FALSE(panel::source_line(parse_value(R"({"Source":{"Title":"   "}})")));
    EXPECT_EQ(panel::source_line(parse_value(R"({"Source":{"Title":"  Box  ","Kind":"WorkshopMap"}})")),
              "From the Workshop map: Box");
    EXPECT_EQ(panel::source_line(parse_value(R"({"Source":{"Title":"Demo"}})")), "From: Demo");
    EXPECT_EQ(panel::layouts_note(parse_value("{}")), "(A)");
    EXPECT_EQ(panel::layouts_note(parse_value(R"({"Bots":[{"Layout":0},{"Layout":2},{"Layout":2},{"Layout":27},)"
                                              R"({"Layout":1.5}]})")),
              "(A · C · L27)");
    EXPECT_EQ(panel::template_saved_text("Mine", 0), "Saved “Mine” to My templates (New arena).");
    EXPECT_EQ(panel::template_saved_text("Mine", 2),
              "Saved “Mine” to My templates (New arena). 2 event rows named parts that aren't in a template and were "
              "left out.");
    EXPECT_EQ(editor::arena_settings::section_by_prefix("win"), 2);
    EXPECT_EQ(editor::arena_settings::section_by_prefix("Win"), 0);
    EXPECT_EQ(editor::arena_settings::section_by_prefix("adv"), 7);
}

TEST(SettingTexts, VotesCardsAndTitles)
{
    EXPECT_FALSE(panel::votes_figure(0, 0));
    EXPECT_EQ(panel::votes_figure(1, 0), "1 vote");
    EXPECT_EQ(panel::votes_figure(2, 2), "4 votes");
    EXPECT_EQ(panel::votes_figure(2, 1), "3 votes");
    EXPECT_EQ(panel::votes_figure(4, 1), "80% · 5");
    EXPECT_EQ(panel::votes_figure(2, 1 + 4), "29% · 7"); // (200 + 3) / 7
    EXPECT_EQ(editor::templates::card_title("Exactly eighteen c"), "Exactly eighteen c");
    EXPECT_EQ(editor::templates::card_title("Nineteen characters"), "Nineteen characte…");
    EXPECT_EQ(editor::templates::card_title("Ééééééééééééééééééé"), "Ééééééééééééééééé…");
    // A copy's number stays on its card.
    EXPECT_EQ(editor::templates::card_title("Nineteen characters (2)"), "Nineteen char… (2)");
    EXPECT_EQ(editor::templates::card_title("Ééééééééééééééééééé (12)"), "Éééééééééééé… (12)");
    EXPECT_EQ(editor::templates::card_title("Short (3)"), "Short (3)");
    EXPECT_EQ(editor::templates::card_icon("blank"), 15);
    EXPECT_EQ(editor::templates::card_icon("my-own"), 15);
    EXPECT_EQ(editor::templates::card_icon("execute-vs-you"), 26);
}

// The sections on a headless GUI: each drawn into a test window, rows pressed by their ids.
class ArenaSettingsWindow : public editor::testing::HeadlessGui {
protected:
    void SetUp() override
    {
        HeadlessGui::SetUp();
        app_.emplace(editor::testing::make_app());
        const auto& from = editor::templates::builtins()[1]; // peek-duels
        editor::app::replace_document(*app_, editor::templates::instantiate_with_id(*from, "0123456789",
                                                                                    "de_mirage", "arena 1"));
    }

    // One frame of a section in a window of its own; `press` names the ids activated in this frame.
    std::string section_frame(std::uint8_t section, std::vector<std::string> press = {})
    {
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(640, 860));
        ImGui::Begin("settings test");
        for (const std::string& id : press)
            ImGui::ActivateItem(ImGui::GetID(id.c_str()));
        ImGui::LogToBuffer();
        editor::app::ArenaSettingsWiring wiring(*app_, section);
        editor::arena_panel::show_section(wiring.inputs(), section);
        std::string text = ImGui::GetCurrentContext()->LogBuffer.c_str();
        ImGui::LogFinish();
        ImGui::End();
        ImGui::Render();
        return text;
    }

    // Presses an entry of the open combo popup by its label.
    void press_in_popup(std::uint8_t section, const char* label)
    {
        ImGuiContext& g = *ImGui::GetCurrentContext();
        ASSERT_GT(g.OpenPopupStack.Size, 0);
        ImGuiWindow* popup = g.OpenPopupStack.back().Window;
        ASSERT_NE(popup, nullptr);
        pending_popup_ = ImHashStr(label, 0, popup->ID);
        section_frame_with_popup(section);
    }

    void section_frame_with_popup(std::uint8_t section)
    {
        // The popup's entries are pressed through the toolkit's activation queue, which the next frame takes.
        ImGui::ActivateItem(pending_popup_);
        section_frame(section);
        section_frame(section);
    }

    std::string document_text() { return text_of(app_->document.arena); }

    std::optional<editor::app::App> app_;
    ImGuiID pending_popup_ = 0;
};

TEST_F(ArenaSettingsWindow, WinAndFailRulesEditedInTheWindowPassTheStrictReader)
{
    std::string text = section_frame(2);
    EXPECT_NE(text.find("The player wins when"), std::string::npos) << text;
    EXPECT_NE(text.find("they die  ×"), std::string::npos) << text;
    const std::uint64_t revision = app_->document.revision;

    // The win combo opens and "they kill … bots" is picked: Kills with the default count.
    section_frame(2, {"##win"});
    section_frame(2);
    press_in_popup(2, "they kill … bots");
    EXPECT_EQ(editor::writers::win_kind_of(app_->document.arena), "Kills");
    EXPECT_EQ(editor::writers::win_count_of(app_->document.arena), 20);
    EXPECT_GT(app_->document.revision, revision);

    // The "they die" chip removes the rule; the fail menu adds "they take damage".
    section_frame(2, {"they die  ×##fail0"});
    section_frame(2);
    EXPECT_TRUE(editor::writers::fail_rules(app_->document.arena).empty());
    text = section_frame(2);
    EXPECT_NE(text.find("nothing (zones and walls still can)"), std::string::npos) << text;
    section_frame(2, {"+ or …##fail_add"});
    section_frame(2);
    press_in_popup(2, "they take damage");
    EXPECT_EQ(editor::writers::fail_rules(app_->document.arena), std::vector<std::string>{"DamageTaken"});

    // A draw-it entry only switches the tool and says what to do.
    section_frame(2, {"+ or …##fail_add"});
    section_frame(2);
    const std::string before = document_text();
    press_in_popup(2, "they cross a wall… (draw it)");
    EXPECT_EQ(app_->tool, editor::Tool(editor::BasicTool::Wall));
    ASSERT_TRUE(app_->toast);
    EXPECT_EQ(app_->toast->text, "Click where the wall starts, then where it ends.");
    EXPECT_EQ(document_text(), before);

    const std::string saved = document_text();
    auto checked = arena::read_document(saved);
    ASSERT_TRUE(checked) << (checked ? "" : checked.error().front()) << "\n" << saved;
    const Value* rules = ::arena::json::field(app_->document.arena, "Rules");
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(text_of(*::arena::json::field(*rules, "Win")), R"({"When":"Kills","N":20})");
    EXPECT_EQ(text_of(*::arena::json::field(*rules, "Fail")), R"(["DamageTaken"])");
}

TEST_F(ArenaSettingsWindow, EverySectionDrawsItsRows)
{
    struct Case {
        std::uint8_t section;
        const char* shows;
    };
    const Case cases[] = {
        {0, "TAGS"}, {1, "auto bunnyhop"}, {2, "restart the arena"}, {3, "Shooting a hidden bot makes it come out"},
        {4, "throw utility"}, {6, "Practice settings the player can't change in this arena:"}, {7, "Save as template"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        const std::string text = section_frame(c.section);
        EXPECT_NE(text.find(c.shows), std::string::npos) << text;
    }
    // Drawing alone changes nothing.
    EXPECT_EQ(app_->document.revision, app_->document.recorded_revision);
}

TEST_F(ArenaSettingsWindow, ATagTypedWithBlanksAndCapitalsIsAddedTrimmedAndLowered)
{
    // Without the service's catalogue no suggestion stands in the way: Enter adds what was typed.
    constexpr int enter_key = 257;
    ImGui::GetIO().KeyMap[ImGuiKey_Enter] = enter_key;
    // The field is found the way a pointer finds it: the point of the window over which it is hovered.
    section_frame(0);
    ImGuiWindow* window = ImGui::FindWindowByName("settings test");
    ASSERT_NE(window, nullptr);
    const ImGuiID field = ImHashStr("##tag_field", 0, window->ID);
    std::optional<ImVec2> over;
    for (float y = 4; y < 860 && !over; y += 6)
        for (float x = 4; x < 640 && !over; x += 12) {
            ImGui::GetIO().MousePos = ImVec2(x, y);
            section_frame(0);
            if (ImGui::GetCurrentContext()->HoveredIdPreviousFrame == field)
                over = ImVec2(x, y);
        }
    ASSERT_TRUE(over.has_value());
    ImGui::GetIO().MouseDown[0] = true;
    section_frame(0);
    ImGui::GetIO().MouseDown[0] = false;
    section_frame(0);
    ImGui::GetIO().AddInputCharactersUTF8("  Smokes ");
    section_frame(0);
    ImGui::GetIO().KeysDown[enter_key] = true;
    section_frame(0);
    ImGui::GetIO().KeysDown[enter_key] = false;
    section_frame(0);
    const Value* tags = ::arena::json::field(app_->document.arena, "Tags");
    ASSERT_NE(tags, nullptr) << document_text();
    EXPECT_NE(text_of(*tags).find("\"smokes\""), std::string::npos) << text_of(*tags);
    EXPECT_EQ(text_of(*tags).find("Smokes"), std::string::npos) << text_of(*tags);
    EXPECT_TRUE(arena::read_document(document_text()));
}

TEST_F(ArenaSettingsWindow, PacingCheckboxesAndLocksWriteThroughTheQueue)
{
    const std::uint64_t revision = app_->document.revision;
    section_frame(3, {"Shooting a hidden bot makes it come out"});
    section_frame(3);
    EXPECT_EQ(text_of(*::arena::json::lookup_path(app_->document.arena, "Pacing.WakeOnDamage")), "false");
    EXPECT_EQ(app_->document.revision, revision + 1);

    section_frame(6, {"Blood##lock_Blood"});
    section_frame(6);
    EXPECT_TRUE(editor::locks::has_lock(app_->document.arena, "Blood"));
    const std::string text = section_frame(6);
    EXPECT_NE(text.find("Blood stays on."), std::string::npos) << text;
    EXPECT_TRUE(arena::read_document(document_text()));
}

// The weapon combos of the live window: the player's weapon shows its face, a pick writes the item, "None" takes it
// away, a pistol is no primary; the bots' weapon offers every weapon, pistols too.
TEST_F(ArenaSettingsWindow, TheWeaponCombosWriteWhatIsPicked)
{
    std::string text = section_frame(1);
    EXPECT_NE(text.find("AK-47"), std::string::npos) << text;
    // A pistol is no entry of the primaries: pressing one changes nothing.
    const std::uint64_t revision = app_->document.revision;
    section_frame(1, {"##p_primary"});
    section_frame(1);
    press_in_popup(1, "Desert Eagle##weapon_deagle");
    EXPECT_EQ(app_->document.revision, revision);
    section_frame(1, {"##p_primary"});
    section_frame(1);
    press_in_popup(1, "AWP##weapon_awp");
    EXPECT_EQ(text_of(*::arena::json::lookup_path(app_->document.arena, "Player.Loadout.Primary")), R"("weapon_awp")");
    EXPECT_EQ(app_->document.revision, revision + 1);
    text = section_frame(1);
    EXPECT_NE(text.find("AWP"), std::string::npos) << text;

    section_frame(1, {"##p_primary"});
    section_frame(1);
    press_in_popup(1, "None");
    EXPECT_EQ(::arena::json::lookup_path(app_->document.arena, "Player.Loadout.Primary"), nullptr) << document_text();

    // The bots may use a pistol.
    section_frame(4, {"##bot_weapon"});
    section_frame(4);
    press_in_popup(4, "Desert Eagle##weapon_deagle");
    EXPECT_EQ(text_of(*::arena::json::lookup_path(app_->document.arena, "Skill.Weapon")), R"("weapon_deagle")");
    EXPECT_TRUE(arena::read_document(document_text()));
}

TEST_F(ArenaSettingsWindow, ThePlayAsMenuFollowsThePosition)
{
    const std::vector<std::string> players = {"same", "same"};
    std::optional<std::size_t> chosen = 1;
    const auto draw = [&](const char* press) {
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::Begin("menu test");
        if (press)
            ImGui::ActivateItem(ImGui::GetID(press));
        editor::arena_panel::play_as_menu(chosen, players);
        ImGui::End();
        ImGui::Render();
    };
    draw(nullptr);
    // The first "same" sits under its position's id; a click on it moves the choice by position.
    ImGui::GetIO().DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    ImGui::Begin("menu test");
    ImGui::PushID(0);
    const ImGuiID first = ImGui::GetID("same");
    ImGui::PopID();
    const ImGuiID nobody = ImGui::GetID("Nobody (all players are bots)");
    ImGui::End();
    ImGui::EndFrame();
    ImGui::ActivateItem(first);
    draw(nullptr);
    draw(nullptr);
    EXPECT_EQ(chosen, 0u);
    ImGui::ActivateItem(nobody);
    draw(nullptr);
    draw(nullptr);
    EXPECT_FALSE(chosen);
}

TEST_F(ArenaSettingsWindow, ARandomSpawnSwitchesToTheSpawnToolAndTheTimeLimitTurnsOn)
{
    // Three spawns and the first spawn: the note counts the two that runs never use.
    for (const char* id : {"s1", "s2", "s3"})
        editor::arena::array_at_path_mut(app_->document.arena, "Player.Spawns")
            ->push_back(parse_value(std::string(R"({"Id":")") + id + R"(","Pos":{"X":0,"Y":0,"Z":0},"Yaw":0})"));
    std::string text = section_frame(1);
    EXPECT_NE(text.find("Runs start at the first spawn: the other 2 are unused."), std::string::npos) << text;
    EXPECT_NE(text.find("the first of 3 spawns"), std::string::npos) << text;

    section_frame(1, {"##starts"});
    section_frame(1);
    press_in_popup(1, "a random spawn");
    EXPECT_EQ(::arena::json::str_field(*::arena::json::field(app_->document.arena, "Player"), "SpawnPick"), "Random");
    EXPECT_EQ(app_->tool, editor::Tool(editor::BasicTool::Spawn));
    ASSERT_TRUE(app_->toast);
    EXPECT_EQ(app_->toast->text, "Click the floor for each spawn: one is picked at random per run.");
    text = section_frame(1);
    EXPECT_NE(text.find("a random one of 3 spawns"), std::string::npos) << text;
    EXPECT_EQ(text.find("are unused"), std::string::npos) << text;

    // The time limit's checkbox writes 60; the cell shows from the next frame.
    section_frame(2, {"none##time_limit_on"});
    section_frame(2);
    EXPECT_EQ(text_of(*::arena::json::lookup_path(app_->document.arena, "Rules.TimeLimit")), "60");
    EXPECT_TRUE(arena::read_document(document_text()));
}

TEST_F(ArenaSettingsWindow, SaveAsTemplateWritesTheUsersTemplate)
{
    section_frame(7, {"Save as template…"});
    section_frame(7);
    ASSERT_TRUE(app_->windows.window_memory.contains("save_tpl_name"));
    EXPECT_EQ(app_->windows.window_memory.at("save_tpl_name"), "arena 1");
    app_->windows.window_memory["save_tpl_name"] = "  Mine ";
    section_frame(7, {"Save##save_tpl"});
    section_frame(7);
    EXPECT_FALSE(app_->windows.window_memory.contains("save_tpl_name"));
    ASSERT_TRUE(app_->toast);
    EXPECT_EQ(app_->toast->text, "Saved “Mine” to My templates (New arena).");
    const auto mine = app_->templates->user_templates();
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine.front()->title, "Mine");
    // The same name again makes a copy, and the toast names it as the list shows it.
    section_frame(7, {"Save as template…"});
    section_frame(7);
    app_->windows.window_memory["save_tpl_name"] = "Mine";
    section_frame(7, {"Save##save_tpl"});
    section_frame(7);
    ASSERT_TRUE(app_->toast);
    EXPECT_EQ(app_->toast->text, "Saved “Mine (2)” to My templates (New arena).");
    EXPECT_EQ(app_->templates->user_templates().size(), 2u);

    // A blank name closes the row and saves nothing.
    section_frame(7, {"Save as template…"});
    section_frame(7);
    app_->windows.window_memory["save_tpl_name"] = "   ";
    section_frame(7, {"Cancel"});
    section_frame(7);
    EXPECT_FALSE(app_->windows.window_memory.contains("save_tpl_name"));
    EXPECT_EQ(app_->templates->user_templates().size(), 2u);
}

TEST_F(ArenaSettingsWindow, ARevisionTheServiceHasNotGivenIsNotShown)
{
    // The service's copy as the editor opens it, with or without the revision it carries.
    const auto open = [&](const char* revision) {
        const std::string text = std::string(R"({"Id":"s1","Map":"de_box","Name":"Served","Format":2,)") + revision +
                                 R"("Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0},"Yaw":0}]}})";
        editor::api::FetchedDocument fetched;
        fetched.document = parse_value(text);
        const std::uint64_t ticket = editor::backend::next_open_ticket(app_->backend);
        editor::app::apply_answer(*app_, app_->backend.state().account_generation,
                                  editor::api::answer::OpenDocument{fetched, ticket, false});
        ASSERT_EQ(::arena::json::str_field(app_->document.arena, "Id"), "s1");
    };

    open(R"("Revision":3,)");
    std::string text = section_frame(7);
    EXPECT_NE(text.find("r3"), std::string::npos) << text;

    // Without one nothing says revision 0, until the service answers a save with the revision it took.
    open("");
    text = section_frame(7);
    EXPECT_EQ(text.find("r0"), std::string::npos) << text;

    contract::ArenaSaved saved;
    saved.id = "s1";
    saved.revision = 4;
    editor::app::apply_answer(*app_, app_->backend.state().account_generation,
                              editor::api::answer::Saved{saved, "s1", text_of(app_->document.arena)});
    text = section_frame(7);
    EXPECT_NE(text.find("r4"), std::string::npos) << text;
}

TEST_F(ArenaSettingsWindow, TheWindowListsTheSectionsAndOpensOne)
{
    app_->game_files.cs2_notice.reset();
    app_->windows.arena_settings_section = 3;
    frame(*app_);
    EXPECT_TRUE(shown("Arena settings###arena_settings_window"));
    const std::string text = drawn_text([&] { editor::app::draw_arena_settings_body(*app_); });
    EXPECT_NE(text.find("When bots come out, in what order, and how many at a time."), std::string::npos) << text;

    // The options bar's toggle closes the window, and opens it again on General.
    const ImGuiID toggle = ImHashStr("Arena settings##arena_settings_toggle", 0, ImHashStr("options"));
    for (std::uint8_t expected : {std::uint8_t{255}, std::uint8_t{0}}) {
        ImGui::ActivateItem(toggle);
        frame(*app_);
        frame(*app_);
        EXPECT_EQ(app_->windows.arena_settings_section, expected);
    }
}

} // namespace

namespace {

// The Solutions section on objects of its own: what its buttons ask of the game link.
class RecordingSolutions final : public editor::arena_settings::SolutionActions {
public:
    void fetch_last_clear(std::optional<std::string> rerecord) override
    {
        calls.push_back("fetch " + rerecord.value_or("-"));
    }
    void show_solution(std::optional<std::string> id) override { calls.push_back("show " + id.value_or("-")); }
    void watch_solution(const std::string& id) override { calls.push_back("watch " + id); }

    std::vector<std::string> calls;
};

class SolutionsSection : public editor::testing::HeadlessGui {
protected:
    editor::OpenDocument document;
    std::map<std::string, std::string, std::less<>> memory;
    std::vector<contract::OwnerNotice> notices;
    editor::testing::RecordingActions actions;
    RecordingSolutions solutions;
    server_link::link::HelloInfo hello;

    void SetUp() override
    {
        HeadlessGui::SetUp();
        hello.features = {"solutions"};
        editor::install(document, parse_value(R"({"Id":"a1","Solutions":[
            {"Id":"s1","Name":"Fresh","RulesRevision":"r2","Seconds":9.5},
            {"Id":"s2","Name":"Old","RulesRevision":"r1","Seconds":12}]})"));
    }

    // Three frames of the section, activating in the second the item `label` (inside the id scope `scope` when
    // given).
    void press(const char* label, std::optional<int> scope = std::nullopt)
    {
        ImGuiID id = 0;
        for (int frame = 0; frame < 3; ++frame) {
            ImGui::GetIO().DeltaTime = 1.0f / 60;
            ImGui::NewFrame();
            ImGui::Begin("solutions");
            if (frame == 0) {
                if (scope)
                    ImGui::PushID(*scope);
                id = ImGui::GetID(label);
                if (scope)
                    ImGui::PopID();
            }
            if (frame == 1)
                ImGui::ActivateItem(id);
            editor::arena_settings::SectionInputs in{
                .document = document,
                .memory = memory,
                .notices = notices,
                .solutions = {.hello = &hello, .shown_solution = "s1", .rules_revision = "r2"},
                .actions = actions,
                .solution_actions = solutions};
            panel::show_section(in, 5);
            ImGui::End();
            ImGui::Render();
        }
    }
};

TEST_F(SolutionsSection, ItsButtonsAskTheGameLinkAndRemoveDeletesOneSolution)
{
    press("Use my last clear");
    press("Watch in game", 0);
    press("Fresh", 0);
    // The stale clear is recorded again in place of the old one.
    press("Re-record", 1);
    EXPECT_EQ(solutions.calls, (std::vector<std::string>{"fetch -", "watch s1", "show -", "fetch s2"}));
    EXPECT_TRUE(actions.toasts.empty());

    press("Remove", 1);
    EXPECT_EQ(text_of(*::arena::json::field(document.arena, "Solutions")),
              R"([{"Id":"s1","Name":"Fresh","RulesRevision":"r2","Seconds":9.5}])");
    EXPECT_EQ(editor::test::undo_name(document), "Delete solution");
}

// The card's rows as they are drawn: the help in the hint's size and grey, each name at 11.5, its summary at 10.5 in
// the label grey, the stale badge at 10.5 in orange and the Watch button's text at 11; and every row element says
// what it does when the pointer rests on it.
TEST_F(SolutionsSection, TheRowsShowTheirSizesColoursAndHoverTexts)
{
    using editor::testing::drawn_among;
    using editor::testing::drawn_vertices;
    const auto draw = [&] {
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(560, 260));
        ImGui::Begin("solutions card");
        editor::arena_settings::SectionInputs in{
            .document = document,
            .memory = memory,
            .notices = notices,
            .solutions = {.hello = &hello, .shown_solution = std::nullopt, .rules_revision = "r2"},
            .actions = actions,
            .solution_actions = solutions};
        panel::show_section(in, 5);
        std::vector<ImDrawVert> all(ImGui::GetWindowDrawList()->VtxBuffer.begin(),
                                    ImGui::GetWindowDrawList()->VtxBuffer.end());
        ImGui::End();
        ImGui::Render();
        return all;
    };
    // The same texts drawn alone, in the font each should have, in a window wide enough that none is clipped.
    const auto alone = [&](ImFont* font, const char* text) {
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(1400, 100));
        ImGui::Begin("alone");
        ImGui::PushFont(font);
        std::vector<ImDrawVert> vertices = drawn_vertices([&] { ImGui::TextUnformatted(text); });
        ImGui::PopFont();
        ImGui::End();
        ImGui::Render();
        return vertices;
    };
    const auto& fonts = editor::gui::fonts();
    ImGui::GetIO().MousePos = ImVec2(-100, -100);
    draw();
    const std::vector<ImDrawVert> card = draw();
    const ImU32 text = IM_COL32(0xe3, 0xe3, 0xe3, 0xff);
    EXPECT_TRUE(drawn_among(card, alone(fonts.note, "A recorded clear,"), IM_COL32(138, 138, 138, 255))) << "help";
    EXPECT_TRUE(drawn_among(card, alone(fonts.button, "Fresh"), text)) << "name";
    EXPECT_TRUE(drawn_among(card, alone(fonts.caption, "9.5 s"), IM_COL32(180, 180, 180, 255))) << "summary";
    EXPECT_TRUE(drawn_among(card, alone(fonts.caption, "stale"), IM_COL32(232, 163, 61, 255))) << "badge";
    EXPECT_TRUE(drawn_among(card, alone(fonts.note, "Watch in game"), text)) << "watch";

    std::vector<std::string> tips = {
        "Your game server keeps your last clear (at most 120 s): store it as a solution of this arena",
        "Show its path in the view",
        "Your game server replays the run with its seed and difficulty; a ghost walks the recorded path",
        "Stale: re-record it first",
        "The arena's rules changed since it was recorded: Watch would replay something else. Re-record it: clear the "
        "arena in game, then Use my last clear.",
        "Clear the arena in game (Play in game), then this stores your new clear and removes the stale one",
    };
    std::vector<std::vector<ImDrawVert>> tip_glyphs;
    for (const std::string& tip : tips)
        tip_glyphs.push_back(alone(fonts.body, tip.c_str()));
    std::vector<std::string> seen;
    for (float y = 2; y < 200 && seen.size() < tips.size(); y += 3)
        for (float x = 4; x < 540 && seen.size() < tips.size(); x += 9) {
            ImGui::GetIO().MousePos = ImVec2(x, y);
            draw();
            draw();
            const ImGuiWindow* tooltip = ImGui::FindWindowByName("##Tooltip_00");
            if (!tooltip || !tooltip->Active)
                continue;
            const std::vector<ImDrawVert> shown(tooltip->DrawList->VtxBuffer.begin(), tooltip->DrawList->VtxBuffer.end());
            for (std::size_t i = 0; i < tips.size(); ++i)
                if (std::find(seen.begin(), seen.end(), tips[i]) == seen.end() && drawn_among(shown, tip_glyphs[i], text))
                    seen.push_back(tips[i]);
        }
    std::sort(tips.begin(), tips.end());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, tips);
    EXPECT_TRUE(solutions.calls.empty());
}


// The General section of an arena the service holds, drawn with the player's list and notices as the service gave
// them.
class GeneralSection : public editor::testing::HeadlessGui {
protected:
    editor::OpenDocument document;
    std::map<std::string, std::string, std::less<>> memory;
    std::vector<contract::OwnerNotice> notices;
    std::vector<editor::backend::ArenaRow> rows;
    editor::backend::ArenaOrigin origin;
    editor::testing::RecordingActions actions;
    RecordingSolutions solutions;

    void SetUp() override
    {
        HeadlessGui::SetUp();
        editor::install(document, parse_value(R"({"Id":"a1","Name":"Peek","Format":2})"));
        origin.id = "a1";
        origin.revision = 3;
        editor::backend::ArenaRow row;
        row.id = "a1";
        row.name = "Peek";
        rows.push_back(row);
        contract::OwnerNotice notice;
        notice.subject_id = "a1";
        notice.reason = contract::ShownText{"misleading name", 0};
        notices.push_back(notice);
    }

    // The colours of every vertex the section draws in one frame, and the text it shows.
    std::pair<std::vector<ImU32>, std::string> frame()
    {
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowSize(ImVec2(480, 700));
        ImGui::Begin("general");
        ImGui::LogToBuffer();
        editor::arena_settings::SectionInputs in{
            .document = document, .memory = memory, .origin = &origin, .rows = rows, .notices = notices,
            .actions = actions, .solution_actions = solutions};
        panel::show_section(in, 0);
        std::string text = ImGui::GetCurrentContext()->LogBuffer.c_str();
        ImGui::LogFinish();
        std::vector<ImU32> colours;
        for (const ImDrawVert& vertex : ImGui::GetWindowDrawList()->VtxBuffer)
            colours.push_back(vertex.col);
        ImGui::End();
        ImGui::Render();
        return {colours, text};
    }
};

TEST_F(GeneralSection, TheStaffNoticeOfAnUnpublishedArenaStandsInItsTintedFrame)
{
    const auto has = [](const std::vector<ImU32>& colours, ImU32 colour) {
        return std::find(colours.begin(), colours.end(), colour) != colours.end();
    };
    auto [colours, text] = frame();
    EXPECT_NE(text.find("Staff unpublished this arena: misleading name"), std::string::npos) << text;
    // The frame's colours are premultiplied bytes, drawn as the straight colours the renderer blends.
    EXPECT_TRUE(has(colours, editor::gui::from_premultiplied(28, 20, 7, 31).u32())) << "the frame's fill";
    EXPECT_TRUE(has(colours, editor::gui::from_premultiplied(139, 98, 37, 153).u32())) << "the frame's stroke";
    EXPECT_TRUE(has(colours, IM_COL32(232, 163, 61, 255))) << "the notice's text";

    // Nor does one whose revision the service hasn't given yet.
    origin.revision_unconfirmed = true;
    std::tie(colours, text) = frame();
    EXPECT_EQ(text.find("Staff unpublished"), std::string::npos) << text;
    EXPECT_FALSE(has(colours, IM_COL32(28, 20, 7, 31)));
    origin.revision_unconfirmed = false;

    // A published arena carries no notice, whatever the service once said.
    rows.front().published = true;
    std::tie(colours, text) = frame();
    EXPECT_EQ(text.find("Staff unpublished"), std::string::npos) << text;
    EXPECT_FALSE(has(colours, IM_COL32(28, 20, 7, 31)));
}


TEST_F(GeneralSection, TagChipsAreLetteredAtTheSmallerChipSize)
{
    // The extent of the glyphs drawn in one colour, in the section and in a reference line.
    struct Extent {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        void add(const ImVec2& p)
        {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    };
    const auto extent = [](const ImDrawList& list, ImU32 colour) {
        Extent e;
        for (const ImDrawVert& vertex : list.VtxBuffer)
            if (vertex.col == colour)
                e.add(vertex.pos);
        return e;
    };
    editor::install(document, parse_value(R"({"Id":"a1","Name":"Peek","Format":2,"Tags":["awp"]})"));
    const auto [text, fill] = editor::choices::tag_colors("awp");
    const ImU32 lettering = IM_COL32(text.r, text.g, text.b, text.a);
    const ImU32 reference = IM_COL32(1, 2, 3, 255);

    ImGui::GetIO().DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    ImGui::SetNextWindowSize(ImVec2(480, 700));
    ImGui::Begin("general");
    editor::arena_settings::SectionInputs in{.document = document, .memory = memory, .notices = notices,
                                             .actions = actions, .solution_actions = solutions};
    panel::show_section(in, 0);
    const Extent chip = extent(*ImGui::GetWindowDrawList(), lettering);
    ImFont* small = editor::gui::fonts().caption;
    ImDrawList* foreground = ImGui::GetForegroundDrawList();
    foreground->AddText(small, small->FontSize, ImVec2(10, 10), reference, "awp");
    const Extent expected = extent(*foreground, reference);
    ImGui::End();
    ImGui::Render();

    ASSERT_LT(chip.x0, chip.x1) << "the chip's text is drawn in its tag colour";
    EXPECT_NEAR(chip.x1 - chip.x0, expected.x1 - expected.x0, 0.01f);
    EXPECT_NEAR(chip.y1 - chip.y0, expected.y1 - expected.y0, 0.01f);
}

} // namespace
