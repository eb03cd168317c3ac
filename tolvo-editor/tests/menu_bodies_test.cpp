// The insides of the shared menus and the information rows on a headless GUI: what each menu lists and what a click
// on each entry puts where its caller looks, which menus close on a click, the timeline strip's "+", and the
// read-only rows' values and the one place the votes explanation shows.
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/tests/timeline_bench.h"
#include "tolvo-editor/views/settings_window/rows.h"
#include "tolvo-editor/views/timeline_ui/timeline_area.h"
#include "tolvo-editor/views/ui/info_rows.h"
#include "tolvo-editor/views/ui/menu_bodies.h"
#include "tolvo-editor/views/shared/name_list_menu.h"

#include "tolvo-editor/tests/json_value.h"
#include "base/json/writer.h"
#include "contract/training_filters.h"
#include "arena-format/json/access.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

namespace menus = editor::menus;

// Draws menu and row functions as the body of a plain ImGui window and reads back their text, or
// what a click wrote into an optional or a queue owned by the test. Clicks go through a fixture
// that runs whole frames with a set pointer and button; a sweep down the column turns the entries
// into an ordered list of picks. Popup tests also need the frame counter, because a popup must be
// opened in exactly one frame and have been drawn before its window can be measured. What a click
// stored has to be emptied before the next one, or an old pick would count as new.
bool has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

class MenuBodies : public editor::testing::HeadlessGui {
protected:
    // Compared with ImGui's frame count, which NewFrame raises by one: set to the count plus one,
    // it names the next frame to be drawn. The initial -1 matches no frame.
    int opened_at = -1; // the frame whose body opens the popup under test
    // One frame of `body` in a window at the top-left corner with the pointer at `at`, its button down or not.
    template <typename Body> void body_frame(Body&& body, ImVec2 at, bool down)
    {
        // Input goes in before NewFrame, which is where ImGui reads it. The time step must be
        // above zero, or ImGui asserts.
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 1.0f / 60;
        io.MousePos = at;
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        // With the window pinned to the origin, body coordinates equal screen coordinates, so a
        // pointer position can be given without looking the window up.
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 400));
        ImGui::Begin("body", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        body();
        ImGui::End();
        ImGui::Render();
    }
    // Clicks down the body's column, 4 points apart; `taken` turns what a click left in the caller's slot into a
    // text (empty for nothing) and clears the slot. Gives the texts in order, each run of equal ones once.
    template <typename Body, typename Taken> std::vector<std::string> picks_down(Body&& body, Taken&& taken)
    {
        std::vector<std::string> out;
        // Steps of 4 are finer than an entry is high, so none is skipped and each is hit several
        // times: one 20 points high gets five clicks, which the comparison with the last text
        // folds into one.
        for (float y = 2; y < 300; y += 4) {
            std::string picked;
            // Hover, press, release: the widget must be under the pointer before the press, and
            // most ImGui widgets report on release. The slot is read after each of the three
            // frames, so a pick counts whichever frame made it.
            for (bool down : {false, true, false}) {
                body_frame(body, ImVec2(40, y), down);
                if (std::string now = taken(); !now.empty())
                    picked = now;
            }
            // Clicks that pick nothing are dropped and don't end a run, so two neighbouring
            // entries that leave the same text would show up as one.
            if (!picked.empty() && (out.empty() || out.back() != picked))
                out.push_back(picked);
        }
        return out;
    }
};

// The names a pick stores, in menu order. They differ from the drawn labels: "Wide" is listed as
// "Wide swing", "Shoulder" as "Shoulder (bait)".
const std::vector<std::string> kinds = {"Wide",   "Jiggle",   "JumpPeek", "Wackamole",
                                        "Turtle", "Shoulder", "Hold",     "Sidestep"};

TEST_F(MenuBodies, TheRecipePickersListTheEightKindsAndTheirKeysEntry)
{
    struct Case {
        const char* name;
        void (*body)(std::optional<std::string>&);
        const char* last_text; // none for the kinds alone
    };
    const Case cases[] = {
        {"change recipe", menus::recipe_kind_menu, nullptr},
        {"timeline +", menus::new_variant_menu, "Keys"},
        {"add variant", menus::add_variant_menu, "Keys (timeline)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<std::string> pick;
        const std::string text = drawn_text([&] { c.body(pick); });
        for (std::string_view label : {"Wide swing", "Jiggle", "Jump peek", "Wackamole", "Turtle", "Shoulder (bait)",
                                       "Hold", "Sidestep"})
            EXPECT_TRUE(has(text, label)) << label << "\n" << text;
        if (c.last_text)
            EXPECT_TRUE(has(text, c.last_text)) << text;
        else
            EXPECT_FALSE(has(text, "Keys")) << text;
        // Every entry's click, top to bottom: the stored names, and "Keys" for both texts of the last entry.
        std::vector<std::string> expected = kinds;
        if (c.last_text)
            expected.push_back("Keys");
        // The exchange empties the slot as it reads it. An empty slot becomes the empty text,
        // which the sweep takes as no pick.
        EXPECT_EQ(picks_down([&] { c.body(pick); }, [&] { return std::exchange(pick, std::nullopt).value_or(""); }),
                  expected);
    }
}

TEST_F(MenuBodies, ANameListPutsWhatItsBuilderMakesOfTheClickedName)
{
    const std::vector<std::string> names = {"the first zone", "the second zone", "the third zone"};
    std::optional<std::pair<int, std::string>> out;
    int built = 0;
    // Counts its calls, so the test can tell a list that builds on a click from one that builds
    // for each name it draws.
    const auto build = [&](const std::string& name) { return std::pair{++built, name}; };
    const std::string text = drawn_text([&] { menus::name_list_menu(std::span(names), build, out); });
    for (const std::string& name : names)
        EXPECT_TRUE(has(text, name)) << text;
    EXPECT_FALSE(out);
    EXPECT_EQ(built, 0); // the builder runs only for a click
    const auto picks = picks_down([&] { menus::name_list_menu(std::span(names), build, out); },
                                  [&] { return out ? std::exchange(out, std::nullopt)->second : std::string(); });
    EXPECT_EQ(picks, names);
}

TEST_F(MenuBodies, AKindClickClosesItsMenuAndALayoutClickLeavesThePopupOpen)
{
    // A click on the first entry of each, in a popup of its own.
    std::optional<std::string> kind;
    std::optional<std::int64_t> layout;
    const std::int64_t numbers[] = {0, 2, 27};
    struct Case {
        const char* name;
        // The bodies capture the slots of the test, so a plain function pointer could not hold
        // them.
        std::function<void()> body;
        bool stays_open;
    };
    const Case cases[] = {
        {"recipe kinds", [&] { menus::new_variant_menu(kind); }, false},
        {"layouts", [&] { menus::layout_list(numbers, std::nullopt, layout); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto in_popup = [&] {
            // Opening in one frame only matters: a call in each frame would reopen the popup a
            // click had just closed, and the check for a closed menu could not pass.
            if (ImGui::GetFrameCount() == opened_at)
                ImGui::OpenPopup("menu");
            if (ImGui::BeginPopup("menu")) {
                c.body();
                ImGui::EndPopup();
            }
        };
        opened_at = ImGui::GetFrameCount() + 1;
        body_frame(in_popup, ImVec2(100, 100), false);
        ASSERT_TRUE(popup_open());
        // The stack entry has no window until BeginPopup has run for it, hence the frame before
        // and the null check after.
        const ImGuiWindow* popup = ImGui::GetCurrentContext()->OpenPopupStack[0].Window;
        ASSERT_NE(popup, nullptr);
        // Inside the first row: 30 points from the left edge and 6 below the top padding.
        const ImVec2 first(popup->Pos.x + 30, popup->Pos.y + ImGui::GetStyle().WindowPadding.y + 6);
        for (bool down : {false, true, false})
            body_frame(in_popup, first, down);
        EXPECT_TRUE(kind || layout) << "the first entry was clicked";
        EXPECT_EQ(popup_open(), c.stays_open);
        // A pick left over from this case would satisfy the next one's check that its first entry
        // was clicked.
        kind.reset();
        layout.reset();
        // With no reference window ImGui closes every open popup, so the one the layouts leave
        // open doesn't outlive its case.
        ImGui::ClosePopupsOverWindow(nullptr, false);
    }
}

TEST_F(MenuBodies, LayoutsByLetterTheLastOneNew)
{
    // Zero-based letters, 0 for A up to 25 for Z. A number past the alphabet is written out, 27 as
    // "L27", and a negative one reads as the first layout.
    EXPECT_EQ(menus::layout_short_label(0), "A");
    EXPECT_EQ(menus::layout_short_label(2), "C");
    EXPECT_EQ(menus::layout_short_label(25), "Z");
    EXPECT_EQ(menus::layout_short_label(27), "L27");
    EXPECT_EQ(menus::layout_short_label(-4), "A");
    const std::int64_t numbers[] = {0, 2, 27};
    std::optional<std::int64_t> out;
    const std::string text = drawn_text([&] { menus::layout_list(numbers, 2, out); });
    EXPECT_TRUE(has(text, "A") && has(text, "C") && has(text, "L27 (new)")) << text;
    EXPECT_FALSE(has(text, "A (new)") || has(text, "C (new)")) << text;
    // A click on the current layout still picks it.
    EXPECT_EQ(picks_down([&] { menus::layout_list(numbers, 2, out); },
                         [&] {
                             auto picked = std::exchange(out, std::nullopt);
                             // Layout 0 is a real pick and becomes "0"; only an empty slot becomes
                             // the empty text.
                             return picked ? std::to_string(*picked) : std::string();
                         }),
              (std::vector<std::string>{"0", "2", "27"}));
}

TEST_F(MenuBodies, TheRankedListQueuesOnlyAChange)
{
    struct Case {
        const char* current;
        std::vector<std::string> queued; // by click, top to bottom; "-" a removal
    };
    // A click on the value already set queues nothing: with "aim" current its own entry is missing
    // from the picks and the removal comes last. With nothing ranked there is no removal to queue.
    const Case cases[] = {
        {"", {"aim", "awp", "utility", "movement"}},
        {"aim", {"awp", "utility", "movement", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        std::vector<editor::SettingEdit> edits;
        const auto taken = [&] {
            std::string text;
            for (const editor::SettingEdit& edit : edits) {
                EXPECT_EQ(edit.path, "Ranking");
                EXPECT_EQ(edit.member, "Ranked");
                // An edit without a value is a removal. Should one click queue several edits, the
                // last one gives the text.
                text = edit.value ? *edit.value->get_if<std::string>() : "-";
            }
            edits.clear();
            return text;
        };
        EXPECT_EQ(picks_down([&] { menus::ranked_combo(c.current, edits); }, taken), c.queued);
    }
    // The removal takes the emptied Ranking with it.
    editor::OpenDocument document;
    editor::install(document, editor::testing::arena_value(R"({"Id":"a1","Ranking":{"Ranked":"aim"}})"));
    std::vector<editor::SettingEdit> edits{{"Ranking", "Ranked", std::nullopt}};
    {
        // The settings window applies a row's queue as one step, so.
        auto edit = editor::begin_edit(document, "Ranked");
        // The edit lives only in this inner block, so it has ended before the document is read
        // below.
        for (editor::SettingEdit& queued : edits)
            edit.set(queued.path, queued.member, std::move(queued.value));
    }
    EXPECT_EQ(base::json::to_text(document.arena).value(), R"({"Id":"a1"})");
}

TEST_F(MenuBodies, CategoriesByTheirLabelsAndNoneOnlyWhenThereIsOne)
{
    const std::vector<contract::DictionaryLabel> categories{{"aim_training", "Aim training"}};
    // "aim_training" is in both lists under different labels, which shows the order of lookup;
    // "zzz" below is in neither and is listed by its bare id.
    const std::vector<contract::DictionaryLabel> tags{{"utility_x", "Utility"}, {"aim_training", "Tag label"}};
    const menus::LabelList lists[] = {categories, tags};
    const std::vector<std::string> ids{"aim_training", "utility_x", "zzz"};
    menus::CategoryPick out;
    const std::string text =
        drawn_text([&] { menus::category_combo(true, std::nullopt, ids, lists, out); });
    EXPECT_TRUE(has(text, "None") && has(text, "Aim training") && has(text, "Utility") && has(text, "zzz")) << text;
    EXPECT_FALSE(has(text, "Tag label")) << "the first list that knows an id names it\n" << text;
    struct Case {
        const char* name;
        bool none;
        std::optional<std::string> current;
        std::vector<std::string> asked; // "-" a clear
    };
    // The flag says that no category is set, whatever the current one is. In the last case it is
    // true beside "utility_x": a click on None asks nothing, while "utility_x" can still be
    // picked. In the second the flag is false, so None clears and the current entry asks nothing.
    const Case cases[] = {
        {"no category", true, std::nullopt, {"aim_training", "utility_x", "zzz"}},
        {"utility", false, "utility_x", {"-", "aim_training", "zzz"}},
        {"implied by ranked", true, "utility_x", {"aim_training", "utility_x", "zzz"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto taken = [&] {
            auto asked = std::exchange(out, std::nullopt);
            // Two levels of optional: the outer one empty means nothing was asked, the inner one
            // empty means the category is to be cleared.
            return !asked ? std::string() : *asked ? **asked : std::string("-");
        };
        EXPECT_EQ(picks_down([&] { menus::category_combo(c.none, c.current, ids, lists, out); }, taken), c.asked);
    }
}

TEST_F(MenuBodies, TheTimelineStripsPlusAddsTheKindPicked)
{
    editor::testing::TimelineBench bench;
    bench.open(R"({"Id":"a1","Bots":[{"Id":"b1",
        "Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{"Pos":[{"T":1,"V":{"X":100,"Y":0,"Z":0}}]}}]}]})");
    editor::select(bench.document, 0, editor::ObjectKind::Bot);
    bench.settings.timeline_open = true;
    const auto strip = [&] { editor::timeline_ui::show_timeline_area(bench.inputs); };
    opened_at = ImGui::GetFrameCount() + 1;
    body_frame([&] {
        // Opened in the same window as the strip and just before it, so that the popup's id
        // matches the one the strip looks for.
        if (ImGui::GetFrameCount() == opened_at)
            ImGui::OpenPopup("tl_new_variant");
        strip();
    }, ImVec2(100, 100), false);
    // The popup sizes itself and has its size only from its second frame on; the click position
    // below is measured from its foot.
    body_frame(strip, ImVec2(100, 100), false);
    ASSERT_TRUE(popup_open());
    const ImGuiWindow* popup = ImGui::GetCurrentContext()->OpenPopupStack[0].Window;
    ASSERT_NE(popup, nullptr);
    // "Keys", the last entry, at the popup's foot.
    const ImVec2 keys(popup->Pos.x + 30, popup->Pos.y + popup->Size.y - ImGui::GetStyle().WindowPadding.y - 6);
    for (bool down : {false, true, false})
        body_frame(strip, keys, down);
    EXPECT_FALSE(popup_open());
    const auto variants = ::arena::json::array_field(::arena::json::array_at_path(bench.document.arena, "Bots")[0], "Variants");
    ASSERT_EQ(variants.size(), 2u);
    // The new variant takes the next id and starts with an empty timeline at 30 frames per second:
    // the "Pos" key of "v1" is not carried over.
    EXPECT_EQ(base::json::to_text(variants[1]).value(), R"({"Id":"v2","Name":"Keys","Weight":1,"Timeline":{"Fps":30}})");

    // A bot without variants still has its "+".
    bench.open(R"({"Id":"a1","Bots":[{"Id":"b1"}]})");
    editor::select(bench.document, 0, editor::ObjectKind::Bot);
    const std::string text = drawn_text(strip);
    EXPECT_TRUE(has(text, "none: it holds its spot") && has(text, "+")) << text;
}

TEST_F(MenuBodies, InformationRowsShowTheirValues)
{
    // The length is rounded, not cut: 319.5 reads 320 and 12.4 reads 12.
    EXPECT_EQ(editor::ui::points_value(3, 319.5), "3 · 320 u long");
    EXPECT_EQ(editor::ui::points_value(3, 12.4), "3 · 12 u long");
    EXPECT_EQ(editor::ui::points_value(1, 0), "1 · 0 u long");
    // Only the exact lower-case "blank" reads "Arena"; another type, even "Blank", shows the title
    // passed with it.
    EXPECT_EQ(editor::arena_panel::type_value("blank", "Blank arena"), "Arena");
    EXPECT_EQ(editor::arena_panel::type_value("duel", "Duel"), "Duel");
    EXPECT_EQ(editor::arena_panel::type_value("Blank", "Made blank"), "Made blank");
    std::string text = drawn_text([] { editor::variants::holds_spot_row(); });
    EXPECT_TRUE(has(text, "Holds its spot")) << text;
    text = drawn_text([] { editor::arena_panel::votes_row("87 % · 15 votes"); });
    EXPECT_TRUE(has(text, "87 % · 15 votes")) << text;
}

TEST_F(MenuBodies, TheVotesExplanationShowsOnlyOverItsMark)
{
    const auto row = [] { editor::arena_panel::votes_row("87 % · 15 votes"); };
    const float y = ImGui::GetStyle().WindowPadding.y + 11;
    std::vector<float> explained;
    // One point at a time, because the width of the mark is measured from the first and last
    // positions that bring up the tooltip.
    for (float x = 2; x < 300; x += 1) {
        body_frame(row, ImVec2(x, y), false);
        body_frame(row, ImVec2(x, y), false);
        const ImGuiWindow* tip = ImGui::FindWindowByName("##Tooltip_00");
        // ImGui keeps a tooltip's window after it has gone, so finding it proves nothing; Active
        // says it was drawn in the latest frame.
        if (tip && tip->Active)
            explained.push_back(x);
    }
    ASSERT_FALSE(explained.empty());
    // One 12-point mark, after the 58-point label cell and before the figure.
    EXPECT_GE(explained.front(), 58);
    EXPECT_LE(explained.back() - explained.front(), 12);
    EXPECT_LT(explained.back(), 100);
}

} // namespace
