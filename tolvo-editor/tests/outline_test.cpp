// The Outline and Arenas tabs, the arena overview's cards and the arena settings body, drawn headless.
#include "tolvo-editor/tests/drawn_glyphs.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/tests/panel_fakes.h"
#include "tolvo-editor/views/settings_window/arena_settings_body.h"
#include "tolvo-editor/views/ui/arena_overview.h"
#include "tolvo-editor/views/ui/arenas_tab.h"
#include "tolvo-editor/views/ui/outline.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/lookup.h"
#include "tolvo-editor/document/templates.h"

#include "base/json/parse.h"
#include "base/json/writer.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

namespace {

using editor::ObjectKind;
namespace action = editor::outline::action;

base::json::Value parse(std::string_view text)
{
    auto raw = base::json::parse(text).value();
    return base::json::read_json_value(raw.root()).value();
}

bool has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

class Outline : public editor::testing::HeadlessGui {
protected:
    editor::testing::OutlineObjects objects;
    editor::OpenDocument& document = objects.document;
    void open(std::string_view arena) { editor::install(document, parse(arena)); }
    std::string shown() { return drawn_text([&] { editor::outline::outline_tab(objects.tab); }); }
};

TEST_F(Outline, ANewArenaShowsTheTwoNotesAndEveryAddButton)
{
    open(R"({"Name":"x","Player":{"Spawns":[]}})");
    const std::string text = shown();
    EXPECT_TRUE(has(text, "Player spawn") && has(text, "None yet: press 1 and click the map (needed to save)") &&
                has(text, "Bots") && has(text, "None yet: press B and click the map"))
        << text;
    EXPECT_FALSE(has(text, "Zones") || has(text, "Walls")) << text;
    for (const char* button : {"+ Zone", "+ Wall", "+ Point", "+ Path", "+ Smoke", "+ Molotov", "+ Door", "+ Vent / glass",
                               "+ Prop", "+ Targets", "+ Bomb"})
        EXPECT_TRUE(has(text, button)) << button << "\n" << text;
}

// In a tab of the usual width and a narrow one, nothing runs past the right edge: an ADD button that does not fit
// after the last one starts the next row, whole, and a long name ends in "…" before its row's detail.
TEST_F(Outline, EveryRowEndsWithinTheTab)
{
    const std::string long_name = "Anastasia the patient holder of the long corridor by the market";
    struct Case {
        const char* name;
        std::string bot_name;
    };
    for (const Case& c : {Case{"AddButtons", "Ana"}, Case{"LongName", long_name}}) {
        open(R"({"Name":"x","Player":{"Spawns":[{"Id":"s1"}]},"Bots":[{"Id":"b1","Name":")" + c.bot_name + R"("}]})");
        for (const float width : {330.0f, 240.0f}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(int(width)));
            ImGui::GetIO().DeltaTime = 1.0f / 60;
            ImGui::NewFrame();
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(width, 800));
            ImGui::Begin("outline", nullptr, ImGuiWindowFlags_NoDecoration);
            ImGui::LogToBuffer();
            editor::outline::outline_tab(objects.tab);
            const std::string text = ImGui::GetCurrentContext()->LogBuffer.c_str();
            ImGui::LogFinish();
            const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
            const float reached = ImGui::GetCurrentWindow()->DC.CursorMaxPos.x;
            ImGui::End();
            ImGui::Render();
            EXPECT_LE(reached, right + 0.5f) << "a row runs past the tab's right edge";
            // Every button is still offered, and the log reads the whole name.
            for (const char* button : {"+ Door", "+ Vent / glass", "+ Prop", "+ Targets", "+ Bomb"})
                EXPECT_TRUE(has(text, button)) << button << "\n" << text;
            EXPECT_TRUE(has(text, c.bot_name)) << text;
        }
    }
}

TEST_F(Outline, LayoutsFoldsAndHiddenKinds)
{
    open(R"({"Bots":[{"Id":"b1"},{"Id":"b2","Layout":2}],"Zones":[{"Id":"z1","Role":"Keep"}]})");
    std::string text = shown();
    EXPECT_TRUE(has(text, "Layout A") && has(text, "Layout C") && has(text, "1 · shown")) << text;
    EXPECT_FALSE(has(text, "+ Zone")) << text; // zones exist: no add button
    EXPECT_TRUE(has(text, "+ Smoke")) << text; // world objects are always offered

    editor::select(document, 0, ObjectKind::Zone);
    editor::outline::apply_action(objects.tab, action::ToggleShown {ObjectKind::Zone});
    EXPECT_EQ(objects.settings.hidden_layers, (std::vector<std::string> {"zone"}));
    EXPECT_EQ(document.selection.kind, ObjectKind::None);
    editor::outline::apply_action(objects.tab, action::ToggleFold {"bot_layout_2"});
    EXPECT_EQ(objects.settings.folded_layers, (std::vector<std::string> {"bot_layout_2"}));
    EXPECT_EQ(objects.actions.saves, 2); // each change of the layers is saved
    editor::outline::apply_action(objects.tab, action::ToggleFold {"zone"});
    text = shown();
    EXPECT_FALSE(has(text, "Keep-inside zone 1")) << text; // folded
    editor::outline::apply_action(objects.tab, action::ShowLayout {2});
    EXPECT_EQ(document.layout, 2);

    EXPECT_EQ(editor::outline::layout_label(-1), "Layout A");
    EXPECT_EQ(editor::outline::layout_label(25), "Layout Z");
    EXPECT_EQ(editor::outline::layout_label(26), "Layout L26");
}

// A rename starts from the name the row shows, all of it selected, so that typing replaces it and Enter keeps it:
// an object without a Name shows its default title.
TEST_F(Outline, ARenameStartsWithTheShownNameSelected)
{
    open(R"({"Zones":[{"Id":"z1","Role":"Keep"}],"Routes":[{"Id":"r1","Name":"Long A"}]})");
    struct Case {
        const char* name;
        ObjectKind kind;
    };
    for (const Case& c : {Case{"without a Name", ObjectKind::Zone}, Case{"with a Name", ObjectKind::Route}}) {
        SCOPED_TRACE(c.name);
        const std::string title =
            editor::labels::describe_object(c.kind, *editor::objects_of_kind(document.arena, c.kind)[0], 0);
        editor::outline::apply_action(objects.tab, action::StartRename {c.kind, 0});
        ASSERT_TRUE(objects.outline.pending_rename);
        EXPECT_EQ(objects.outline.pending_rename->text, title);
        shown();
        shown();
        const ImGuiInputTextState& state = ImGui::GetCurrentContext()->InputTextState;
        ASSERT_NE(ImGui::GetCurrentContext()->ActiveId, 0u) << "the field has the keyboard";
        EXPECT_EQ(std::string(state.TextA.Data), title);
        EXPECT_EQ(std::min(state.Stb.select_start, state.Stb.select_end), 0);
        EXPECT_EQ(std::max(state.Stb.select_start, state.Stb.select_end), state.CurLenW) << "all of it selected";
        editor::outline::apply_action(objects.tab, action::FinishRename {false});
        shown();
    }
}

// A thousand bots in a tab 400 px tall: at the top of the list and scrolled to its end, a frame gives a row's work
// only to the rows in sight, while the list takes the height it takes laid out whole (as when logged, where every
// row is laid out), so the scroll range and what follows the list stay where they were.
TEST_F(Outline, OnlyTheRowsInSightAreGivenWork)
{
    constexpr std::size_t bots = 1000;
    std::string list = R"({"Id":"b0"})";
    for (std::size_t i = 1; i < bots; ++i)
        list += ",{\"Id\":\"b" + std::to_string(i) + "\"}";
    open(R"({"Name":"x","Player":{"Spawns":[{"Id":"s1"}]},"Bots":[)" + list + "]}");
    struct Drawn {
        std::size_t rows = 0;
        float height = 0;
    };
    const auto draw = [&](bool logged, std::optional<float> scroll) {
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(330, 400));
        ImGui::Begin("outline", nullptr, ImGuiWindowFlags_NoDecoration);
        if (scroll)
            ImGui::SetScrollY(*scroll);
        if (logged)
            ImGui::LogToBuffer();
        const std::size_t before = objects.outline.rows_given_work;
        editor::outline::outline_tab(objects.tab);
        const ImGuiWindow& window = *ImGui::GetCurrentWindow();
        const Drawn drawn{objects.outline.rows_given_work - before, window.DC.CursorMaxPos.y - window.DC.CursorStartPos.y};
        if (logged)
            ImGui::LogFinish();
        ImGui::End();
        ImGui::Render();
        return drawn;
    };
    const Drawn whole = draw(true, std::nullopt);
    EXPECT_EQ(whole.rows, bots + 1) << "a logged list lays out every row, the spawn's too";
    const std::size_t in_sight = 400 / 24 + 2;
    const Drawn top = draw(false, std::nullopt);
    EXPECT_GT(top.rows, 0u);
    EXPECT_LE(top.rows, in_sight);
    EXPECT_EQ(top.height, whole.height);
    draw(false, whole.height); // the scroll is taken in the next frame, clamped to the end
    const Drawn end = draw(false, std::nullopt);
    EXPECT_GT(end.rows, 0u) << "the last bots are in sight";
    EXPECT_LE(end.rows, in_sight);
    EXPECT_EQ(end.height, whole.height);
    EXPECT_GT(ImGui::FindWindowByName("outline")->Scroll.y, whole.height - 400 - 1);
}

TEST_F(Outline, RenamingInPlace)
{
    open(R"({"Zones":[{"Id":"z1"}],"Routes":[{"Id":"r1","Name":"old"}]})");
    auto& outline = objects.outline;
    editor::outline::apply_action(objects.tab, action::StartRename {ObjectKind::Route, 0});
    ASSERT_TRUE(outline.pending_rename);
    EXPECT_EQ(outline.pending_rename->text, "old");
    EXPECT_EQ(document.selection.kind, ObjectKind::Route);
    outline.pending_rename->text = "";
    editor::outline::apply_action(objects.tab, action::FinishRename {true});
    EXPECT_FALSE(outline.pending_rename);
    EXPECT_EQ(base::json::to_text(*editor::objects_of_kind(document.arena, ObjectKind::Route)[0]).value(),
              R"({"Id":"r1","Name":""})");
    editor::outline::apply_action(objects.tab, action::StartRename {ObjectKind::Zone, 0});
    outline.pending_rename->text = "Gate";
    const std::string before = base::json::to_text(document.arena).value();
    editor::outline::apply_action(objects.tab, action::FinishRename {false});
    EXPECT_EQ(base::json::to_text(document.arena).value(), before);
}

// A row's Delete names its own object and leaves the selection to the author: only deleting the selected kind
// lets it go, and that is the delete's own business.
TEST_F(Outline, ARowsDeleteAsksForThatObjectAndKeepsTheSelection)
{
    open(R"({"Bots":[{"Id":"b1"},{"Id":"b2"}],"Zones":[{"Id":"z1"}]})");
    editor::select(document, 1, ObjectKind::Bot);
    editor::outline::apply_action(objects.tab, action::Delete {ObjectKind::Zone, 0});
    EXPECT_EQ(objects.panel.calls, std::vector<std::string>{"delete_object zone 0"});
    EXPECT_EQ(document.selection.kind, ObjectKind::Bot);
    EXPECT_EQ(document.selection.index, 1u);
}

TEST(ArenaList, MatchingGroupsAndEmptyTexts)
{
    editor::backend::ArenaRow a;
    a.id = "de12";
    a.name = "Mid Duels";
    a.map = "de_mirage";
    a.category = "aim";
    a.tags = {"entry"};
    editor::backend::ArenaRow b = a;
    b.id = "x9";
    b.name = "Long";
    b.map = "de_dust2";
    b.category.reset();
    using editor::arenas_tab::Filter;
    using editor::arenas_tab::matches;
    EXPECT_TRUE(matches(a, Filter {true, "de_nuke", "DE", "", ""}));  // the name holds "de"
    EXPECT_TRUE(matches(a, Filter {true, "de_nuke", "de1", "", ""})); // the id starts with it
    EXPECT_FALSE(matches(b, Filter {true, "de_nuke", "de", "", ""}));
    EXPECT_FALSE(matches(a, Filter {false, "de_nuke", "", "", ""}));
    EXPECT_FALSE(matches(b, Filter {true, "", "", "aim", ""}));
    EXPECT_TRUE(matches(a, Filter {true, "", "", "aim", "entry"}));
    EXPECT_FALSE(matches(a, Filter {true, "", "", "", "mid"}));
    // The search is trimmed and lowered first, Latin-1 capitals too; an id only matches by its start.
    EXPECT_TRUE(matches(a, Filter {true, "", "  mID DUELS ", "", ""}));
    EXPECT_FALSE(matches(a, Filter {true, "", "e12", "", ""}));
    editor::backend::ArenaRow etage = b;
    etage.name = "Étage";
    EXPECT_TRUE(matches(etage, Filter {true, "", "étage", "", ""}));
    EXPECT_TRUE(matches(etage, Filter {true, "", " ", "", ""})) << "a search of white space only is no search";
    // Letters beyond Latin-1 are lowered too, on both sides; an id starts with the lowered search.
    editor::backend::ArenaRow mirage = b;
    mirage.name = "ΚΕΝΤΡΟ МИРАЖ Łąka";
    mirage.id = "ŁĄKA-1";
    EXPECT_TRUE(matches(mirage, Filter {true, "", "мираж", "", ""}));
    EXPECT_FALSE(matches(mirage, Filter {true, "", "Κέντρο", "", ""})); // an accent makes another letter
    EXPECT_TRUE(matches(mirage, Filter {true, "", "ΚΕΝΤΡΟ", "", ""}));
    EXPECT_TRUE(matches(mirage, Filter {true, "", "łĄKA", "", ""}));
    mirage.name = "Long";
    EXPECT_TRUE(matches(mirage, Filter {true, "", "łąka-", "", ""})); // by the start of its id
    EXPECT_EQ(editor::arenas_tab::map_groups({&a, &b, &a}, "de_mirage"), (std::vector<std::string> {"de_mirage", "de_dust2"}));
    EXPECT_EQ(editor::arenas_tab::map_groups({&a, &b}, "zz"), (std::vector<std::string> {"de_dust2", "de_mirage"}));

    EXPECT_EQ(editor::arenas_tab::empty_text(Filter {false, "de_nuke", "", "", ""}, ""), "No arenas on Nuke yet.");
    EXPECT_EQ(editor::arenas_tab::empty_text(Filter {false, "de_nuke", "MiD", "", ""}, ""),
              "No arena matches \u201cmid\u201d on this map.");
    EXPECT_EQ(editor::arenas_tab::empty_text(Filter {true, "", "", "", ""}, ""), "No arenas yet.");
    EXPECT_EQ(editor::arenas_tab::empty_text(Filter {true, "", "x", "aim", "entry"}, "Aim"),
              "No arena in the category \u201cAim\u201d tagged \u201centry\u201d matches that name.");
    EXPECT_EQ(editor::arenas_tab::empty_text(Filter {true, "", "", "", "entry"}, ""), "No arena tagged \u201centry\u201d.");
    // The search as the list matches it: trimmed, and lower-cased beyond ASCII too; only spaces are no search.
    EXPECT_EQ(editor::arenas_tab::empty_text(Filter {false, "de_nuke", "  \u00c9COLE ", "", ""}, ""),
              "No arena matches \u201c\u00e9cole\u201d on this map.");
    EXPECT_EQ(editor::arenas_tab::empty_text(Filter {true, "", "   ", "", "entry"}, ""), "No arena tagged \u201centry\u201d.");

    using editor::arenas_tab::highlight_range;
    EXPECT_EQ(highlight_range("Mid Duels", "duel"), (std::optional<std::pair<std::size_t, std::size_t>>({4, 8})));
    EXPECT_FALSE(highlight_range("Mid", ""));
    EXPECT_FALSE(highlight_range("Mid", "x"));
}

class ArenasSearch : public editor::testing::HeadlessGui {
protected:
    std::vector<editor::backend::ArenaRow> rows;
    editor::backend::ArenaLists lists;
    editor::Settings settings;
    editor::testing::RecordingActions actions;
    editor::arenas_tab::ArenasTab tab {true, "me", rows, std::nullopt, "", lists, settings, "de_mirage", {}, actions};

    void frame_with(int key = -1)
    {
        ImGuiIO& io = ImGui::GetIO();
        if (key >= 0)
            io.KeysDown[key] = true;
        io.DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::Begin("arenas");
        editor::arenas_tab::arenas_tab(tab);
        ImGui::End();
        ImGui::Render();
        if (key >= 0)
            io.KeysDown[key] = false;
    }
};

// The field has given the text back and let go by the time its Escape is seen, so the search is emptied then.
TEST_F(ArenasSearch, EscapeEmptiesTheSearch)
{
    lists.arena_search = "mid";
    lists.focus_find_arena = true;
    frame_with();
    frame_with();
    ImGui::GetIO().AddInputCharactersUTF8("x");
    frame_with();
    ASSERT_NE(lists.arena_search.find('x'), std::string::npos) << lists.arena_search;
    frame_with(escape_key);
    frame_with();
    EXPECT_EQ(lists.arena_search, "");
    EXPECT_FALSE(ImGui::GetCurrentContext()->ActiveId);
}

TEST(ArenaOverview, SectionSummaries)
{
    const auto arena = parse(R"({"Ranking":{"Ranked":"aim","Difficulty":"Hard"},"Tags":[" Entry ","MID",""],
        "Player":{"Team":"CT","Loadout":{"Primary":"weapon_ak47"}},
        "Rules":{"Win":{"When":"Survive","N":30}},
        "Pacing":{"AtOnce":2.0,"MaxAlive":4,"Respawn":"Endless"},
        "Skill":{"CanShoot":false},"Solutions":[{},{}]})");
    using editor::ui::section_summary;
    EXPECT_EQ(section_summary(arena, 0), "Aim · entry, mid");
    EXPECT_EQ(section_summary(arena, 1), "CT · AK-47") << "the weapon by its display name";
    EXPECT_EQ(section_summary(arena, 2), "Win: they survive 30 s");
    EXPECT_EQ(section_summary(arena, 3), "2 at once · 4 alive at most · bots come back");
    EXPECT_EQ(section_summary(arena, 4), "Hard · bots don't shoot");
    EXPECT_EQ(section_summary(arena, 5), "2 recorded");

    const auto bare = parse(R"({"Pacing":{"MaxAlive":0},"Skill":{"CanShoot":true}})");
    EXPECT_EQ(section_summary(bare, 0), "Not ranked");
    EXPECT_EQ(section_summary(bare, 1), "Either");
    EXPECT_EQ(section_summary(bare, 2), "Win: every bot is dead");
    EXPECT_EQ(section_summary(bare, 3), "1 at once");
    EXPECT_EQ(section_summary(bare, 4), "the player chooses");
    EXPECT_EQ(section_summary(bare, 5), "none recorded");
    EXPECT_EQ(section_summary(parse(R"({"Rules":{"Win":{"When":"Kills","N":5}}})"), 2), "Win: they kill 5 kills");
    EXPECT_EQ(section_summary(parse(R"({"Rules":{"Win":{"When":"TimeUp","N":60}}})"), 2),
              "Win: time runs out (kills count) after 60 s");
    EXPECT_EQ(section_summary(parse(R"({"Rules":{"Win":{"When":"Kills"}}})"), 2), "Win: they kill … bots");
    EXPECT_EQ(section_summary(parse(R"({"Rules":{"Win":{"When":"Dance"}}})"), 2), "Win: ?");
    EXPECT_EQ(section_summary(parse(R"({"Player":{"Team":"Spec"}})"), 1), "");

    using editor::ui::origin_line;
    EXPECT_EQ(origin_line("Arena", "Mirage", false, false, true), "Arena · Mirage");
    EXPECT_EQ(origin_line("Arena", "Mirage", true, true, true), "Arena · Mirage · example");
    EXPECT_EQ(origin_line("Duels", "Nuke", false, true, true), "Duels · Nuke · draft");
    EXPECT_EQ(origin_line("Duels", "Nuke", false, false, false), "Duels · Nuke · not saved");

    using editor::ui::steps_folded;
    EXPECT_TRUE(steps_folded(2, 3, 2, true, false));  // only a manual step left
    EXPECT_FALSE(steps_folded(2, 3, 2, true, true));  // ... of an arena made in this run
    EXPECT_TRUE(steps_folded(2, 3, 3, true, true));   // all done
    EXPECT_FALSE(steps_folded(2, 3, 1, false, false));
    EXPECT_FALSE(steps_folded(1, 3, 3, true, false)); // the author's choice stands
    EXPECT_TRUE(steps_folded(0, 3, 0, false, true));
}

class OverviewAndSettings : public editor::testing::HeadlessGui {
protected:
    editor::testing::PropertiesObjects objects;
};

TEST_F(OverviewAndSettings, TheOverviewAndTheSettingsBody)
{
    editor::install(objects.document, parse(R"({"Name":"","Format":2,"Events":[{},{}]})"));
    const std::string text = drawn_text([&] { editor::ui::arena_overview(objects.tab); });
    EXPECT_TRUE(has(text, "Untitled") && has(text, "Arena · ") && has(text, "Pacing 1 at once") &&
                has(text, "Solutions none recorded"))
        << text;
    EXPECT_EQ(objects.windows.arena_settings_section, 255); // drawing opens nothing

    std::uint8_t section = 3;
    std::vector<std::uint8_t> drawn;
    const std::string body = drawn_text([&] {
        editor::arena_settings::arena_settings_body("", section, [&](std::uint8_t s) { drawn.push_back(s); });
    });
    EXPECT_TRUE(has(body, "Untitled") && has(body, "General") && has(body, "Advanced")) << body;
    EXPECT_EQ(drawn, (std::vector<std::uint8_t> {3}));
    EXPECT_EQ(section, 3);
    EXPECT_EQ(editor::arena_settings::settings_title("Duel"), "Duel");
}

// The next steps of the arena's template: each step's links under it; a manual step that is done keeps its link.
TEST_F(OverviewAndSettings, TheNextStepsShowTheirLinks)
{
    const editor::templates::TemplateLibrary library(std::filesystem::path("no-user-templates"));
    objects.tab.templates = &library;
    editor::install(objects.document, parse(R"({"Id":"a1","Name":"Duel","Format":2,"Template":"peek-duels"})"));
    objects.windows.checklist_fold = 1; // shown
    editor::guide::set_ticked(objects.checks.guide_ticks, "a1", "play", true);
    const std::string text = drawn_text([&] { editor::ui::arena_overview(objects.tab); });
    EXPECT_TRUE(has(text, "NEXT STEPS")) << text;
    EXPECT_TRUE(has(text, "Place")) << "the spawn step is not done: " << text;
    EXPECT_TRUE(has(text, "Preview")) << text;
    EXPECT_TRUE(has(text, "Play in game")) << "the ticked manual step still offers its link: " << text;
}

// A step's links stand on its own row, after its text, when the box has room for them.
TEST_F(OverviewAndSettings, AStepsLinksFollowItsTextOnItsRow)
{
    const editor::templates::TemplateLibrary library(std::filesystem::path("no-user-templates"));
    objects.tab.templates = &library;
    editor::install(objects.document, parse(R"({"Id":"a1","Name":"Duel","Format":2,"Template":"peek-duels"})"));
    objects.windows.checklist_fold = 1; // shown
    for (int i = 0; i < 2; ++i) {
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(600, 800));
        ImGui::Begin("overview");
        editor::ui::arena_overview(objects.tab);
        ImGui::End();
        ImGui::Render();
    }
    const auto step = editor::testing::drawn_word(U"Watch it from the player's eyes", "overview");
    const auto link = editor::testing::drawn_word(U"Preview", "overview");
    ASSERT_TRUE(step && link);
    EXPECT_NEAR(link->y, step->y, 6); // a button's text sits its frame padding down; the next row is 20 or more
    EXPECT_GT(link->x, step->x);
}

} // namespace
