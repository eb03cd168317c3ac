// The bot panel's variants section and engage rows, and the timeline panel drawn on a headless GUI: the actions a
// row or menu asks for, what they write, the shares and notes the rows show.
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/tests/drawn_glyphs.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/tests/panel_bench.h"
#include "tolvo-editor/tests/timeline_bench.h"
#include "tolvo-editor/views/bot_panel/appearance_section.h"
#include "tolvo-editor/views/bot_panel/bot_panel.h"
#include "tolvo-editor/views/bot_panel/move_chip.h"
#include "tolvo-editor/views/bot_panel/release_section.h"
#include "tolvo-editor/views/bot_panel/skill_section.h"
#include "tolvo-editor/views/bot_panel/variants_section.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/views/timeline_ui/timeline_area.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/views/timeline_ui/track_rows.h"
#include "tolvo-editor/views/timeline_ui/transport.h"
#include "tolvo-editor/views/bot_panel/move_speeds.h"
#include "arena-format/movement/model.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/views/variants/operations.h"

#include "base/json/parse.h"
#include "base/json/writer.h"

#include <gtest/gtest.h>
#include <fmt/format.h>

namespace {

using editor::ObjectKind;
namespace bp = editor::bot_panel;

// Turns JSON text into a value of its own in two steps: the text is parsed, then the parsed root
// is converted. Both results are unwrapped straight away, so callers have to pass valid JSON. The
// helpers and tests below use it for documents as well as for single arguments such as an arena's
// skill.
base::json::Value parse(std::string_view text)
{
    // Kept in a named variable because the root read below belongs to it; it has to outlive the
    // conversion.
    auto raw = base::json::parse(text).value();
    return base::json::read_json_value(raw.root()).value();
}

// The bot panel on its own inputs.
class BotPanel : public editor::testing::HeadlessGui {
protected:
    // Holds the document, the view states, the settings and the recorded actions that the panel
    // code reads and changes; the tests look here for side effects such as saves and toasts.
    editor::testing::PanelBench bench;
    // Declared after the bench, since members are initialised in the order of their declaration
    // and this reference is bound to a part of it.
    bp::PanelInputs& panel = bench.inputs;

    // Opens an arena of these bots, as a new document does: nothing shown or rolled, no key in hand; bot 0 selected.
    void open(std::string_view bots)
    {
        // The argument is the inside of the Bots array: one or more objects separated by commas,
        // without the square brackets.
        editor::install(bench.document, parse(std::string(R"({"Id":"a1","Bots":[)") + std::string(bots) + "]}"));
        // Some tests open a second arena on the same bench, so the choices and the key in hand
        // left by the first one are dropped; otherwise an index from the old bots would be applied
        // to the new ones.
        bench.bot_view.chosen_variants.clear();
        bench.bot_view.roll_preview = {};
        bench.timeline.selected_key = {};
        bench.timeline.key_drag = {};
        editor::select(bench.document, 0, ObjectKind::Bot);
    }
    // Gives the live bot inside the document, not a copy. A test that needs the state of one frame
    // copies it into a const snapshot, as the panel's functions take it. The lookups are not
    // checked for null, so the arena needs a Bots array and the bot must be an object where its
    // members are then read.
    base::json::Value& bot(std::size_t i = 0)
    {
        return bench.document.arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>()->at(i);
    }
    // Compact text with the members in their stored order, so comparing the whole string checks
    // where a member was put as well as its value.
    std::string bot_text(std::size_t i = 0) { return base::json::to_text(bot(i)).value(); }
    // The index of the variant on view for bot 0, the bot that open selects; no value when there
    // is none to show.
    std::optional<std::size_t> shown() const
    {
        return editor::variants::shown_variant(bench.document, bench.bot_view, 0);
    }
    static bool has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }
};

// The timeline panel on its own inputs.
class TimelinePanel : public editor::testing::HeadlessGui {
protected:
    // A bench of its own kind: it brings the inputs of the timeline functions and its own way of
    // opening an arena.
    editor::testing::TimelineBench bench;

    // Bot 0 is selected because the row list gives tracks to the selected bot; a bot that isn't
    // selected has just its own row.
    void open(std::string_view bots)
    {
        bench.open_bots(bots);
        editor::select(bench.document, 0, ObjectKind::Bot);
    }
    static bool has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }
    // One frame of the track rows in a window of 1200 by 400; gives where the rows begin on the screen.
    ImVec2 draw_track_rows(const std::vector<editor::timeline_ui::Row>& rows)
    {
        // One call is one whole ImGui frame, from NewFrame to Render. A test that plays the
        // pointer therefore changes the mouse state in ImGui's IO first and then calls this once
        // for each state the widgets have to see.
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(1200, 400));
        ImGui::Begin("tracks", nullptr, ImGuiWindowFlags_NoDecoration);
        // Read before the rows are drawn, since drawing moves the cursor. The pointer tests add
        // their offsets for ruler, rows and time to this point.
        const ImVec2 origin = ImGui::GetCursorScreenPos();
        editor::timeline_ui::track_rows(bench.inputs, 1100, 300, rows);
        ImGui::End();
        ImGui::Render();
        return origin;
    }
};

// Checks the small pure helpers behind the rows, without opening an arena or drawing a frame.
TEST_F(BotPanel, WeightsSharesAndNotes)
{
    // The three weights count as 2, 0 and 1: a negative weight adds nothing and a missing one
    // stands for 1, which makes 3. A bot without variants totals 0.
    const auto weights = parse(R"({"Variants":[{"Weight":2},{"Weight":-5},{}]})");
    EXPECT_EQ(bp::total_weight(weights), 3);
    EXPECT_EQ(bp::total_weight(parse("{}")), 0);
    EXPECT_EQ(bp::share_text(200.0 / 3), "67 %");
    EXPECT_EQ(bp::share_text(100.0 / 3), "33 %");
    // The exact half shows the rounding rule: 62.5 comes out as 62, so a helper that rounds halves
    // up would fail here.
    EXPECT_EQ(bp::share_text(62.5), "62 %");
    EXPECT_EQ(bp::offset_note(parse(R"({"Randomness":{"Offset":40,"OffsetMax":24}})")),
              "Offset: 40 u asked, 24 u fits without a wall in the way; the game uses 24 u.");
    // The asked offset is above the limit by 0.0000005 only, which counts as equal, so no note
    // appears. Without an OffsetMax, as in the next line, there is nothing to compare with and the
    // note is empty too.
    EXPECT_EQ(bp::offset_note(parse(R"({"Randomness":{"Offset":24.0000005,"OffsetMax":24}})")), "");
    EXPECT_EQ(bp::offset_note(parse(R"({"Randomness":{"Offset":40}})")), "");
    // Presets are recognised with a small tolerance as well: 0.1000000001 still reads as the 0.1
    // of Low. A bot that has no Randomness at all has no preset, which differs from having the
    // lowest one.
    EXPECT_EQ(editor::variants::randomness_preset(parse(R"({"Randomness":{"Waits":0.1000000001}})")), "Low");
    EXPECT_EQ(editor::variants::randomness_preset(parse("{}")), std::nullopt);
}

// Runs a chain of actions in which later steps build on earlier ones, so their order matters. The
// snapshot passed along stays the bot as it was at the start, while the edits have to land in the
// bot that the document holds by then.
TEST_F(BotPanel, VariantActionsWriteTheLiveBot)
{
    open(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Name":"Peek","Weight":2},{"Id":"v2","Recipe":{"Kind":"Wide"},"Motion":{"Steps":[]}}]})");
    const base::json::Value snapshot = bot();
    bp::apply_variant_action(panel, 0, snapshot, bp::SetWeight{0, 37});
    EXPECT_TRUE(has(bot_text(), R"({"Id":"v1","Name":"Peek","Weight":37})")) << bot_text();
    // A name of nothing but spaces counts as no name: the Name member is taken out instead of
    // being stored blank, and the weight of 37 set before stays.
    bp::apply_variant_action(panel, 0, snapshot, bp::RenameVariant{0, "   "});
    EXPECT_TRUE(has(bot_text(), R"({"Id":"v1","Weight":37})")) << bot_text();
    // The spaces around the name are trimmed, and the member returns to its place between Id and
    // Weight rather than to the end of the object.
    bp::apply_variant_action(panel, 0, snapshot, bp::RenameVariant{0, "  Left  "});
    EXPECT_TRUE(has(bot_text(), R"({"Id":"v1","Name":"Left","Weight":37})")) << bot_text();
    // The second variant has no name, so the copy is named after its kind: Wide is shown as "Wide
    // swing", which gives "Wide swing copy". Its id is v3, as v1 and v2 are taken, and the empty
    // Motion is not carried over. The copy sits at index 2 and becomes the variant on view.
    bp::apply_variant_action(panel, 0, snapshot, bp::DuplicateVariant{1});
    EXPECT_TRUE(has(bot_text(), R"({"Id":"v3","Name":"Wide swing copy","Recipe":{"Kind":"Wide"}})")) << bot_text();
    EXPECT_EQ(shown(), 2u);
    bp::apply_variant_action(panel, 0, snapshot, bp::PlayVariant{1});
    EXPECT_EQ(shown(), 1u);
    EXPECT_TRUE(bench.timeline.playing);
    // The count of exactly one save also shows that the weight, name, copy and play actions before
    // it did not save the settings.
    bp::apply_variant_action(panel, 0, snapshot, bp::EditKeys{0});
    EXPECT_TRUE(bench.settings.timeline_open);
    EXPECT_EQ(bench.actions.saves, 1u);
    // By now the live bot has three variants although the snapshot still has two. Deleting index 0
    // moves the others down, so the same index serves three times; with the last one gone the
    // Variants member itself disappears.
    for (int i = 0; i < 3; ++i)
        bp::apply_variant_action(panel, 0, snapshot, bp::DeleteVariant{0});
    EXPECT_FALSE(has(bot_text(), "Variants")) << bot_text();
}

// Follows one member of a nested part through being added, being removed and being refused,
// comparing the whole bot each time so that a member in the wrong place is noticed.
TEST_F(BotPanel, SubMembersAreMadeInOrderAndGoWhenEmpty)
{
    open(R"({"Id":"b1","Layout":1,"Before":[],"Team":"CT"})");
    // The callback is handed the live bot to change. Release doesn't exist yet, so it is made, and
    // it goes between Layout and Before, not at the end.
    bp::edit_bot(bench.document, "Set release delay", 0, [&](base::json::Value& object) {
        editor::arena::set_bot_part_member(object, "Release", "Delay", base::json::Value(2), editor::arena::release_members());
    });
    EXPECT_EQ(bot_text(), R"({"Id":"b1","Layout":1,"Release":{"Delay":2},"Before":[],"Team":"CT"})");
    // No value means the member is removed. Delay was the only one in Release, so the emptied
    // Release goes with it and the bot reads as it did at the start.
    bp::edit_bot(bench.document, "Set release delay", 0, [&](base::json::Value& object) {
        editor::arena::set_bot_part_member(object, "Release", "Delay", std::nullopt, editor::arena::release_members());
    });
    EXPECT_EQ(bot_text(), R"({"Id":"b1","Layout":1,"Before":[],"Team":"CT"})");
    // Here Release is a number instead of an object. The edit leaves it alone, so data of an
    // unexpected shape isn't overwritten by a setting made in the panel.
    open(R"({"Id":"b1","Release":3})");
    bp::edit_bot(bench.document, "Set release delay", 0, [&](base::json::Value& object) {
        editor::arena::set_bot_part_member(object, "Release", "Delay", base::json::Value(2), editor::arena::release_members());
    });
    EXPECT_EQ(bot_text(), R"({"Id":"b1","Release":3})");
}

// The panel's sections under upper-case headings at size 10 in grey, each with a rule to the right edge.
TEST_F(BotPanel, TheSectionHeadingsAreUpperCaseWithARule)
{
    using editor::testing::drawn_among;
    using editor::testing::drawn_vertices;
    // A bot with just an id and a position, so the headings have to appear without any stored
    // settings under them.
    open(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}})");
    const base::json::Value snapshot = bot();
    // Frames with nothing but a large blank come first, to let the window reach a size that holds
    // the panel. ImGui fits a window to what an earlier frame contained, and leaves out items
    // beyond the visible area, which would then be missing from the vertices compared below.
    for (int i = 0; i < 3; ++i)
        drawn_text([] { ImGui::Dummy(ImVec2(400, 900)); });
    std::string text = drawn_text([&] { bp::show(panel, 0, snapshot); });
    for (const char* heading : {"COMES OUT", "MOVEMENT", "WHEN IT SEES YOU", "SKILL"})
        EXPECT_TRUE(has(text, heading)) << heading << " in " << text;

    // The expected word is drawn alone in the heading font and its glyphs are kept as a pattern.
    // It is drawn in the ordinary text colour; the colour wanted in the heading is passed to the
    // comparison separately.
    std::vector<ImDrawVert> title, drawn;
    drawn_text([&] {
        title = drawn_vertices([] {
            ImGui::PushFont(editor::gui::fonts().strong);
            ImGui::TextUnformatted("SKILL");
            ImGui::PopFont();
        });
    });
    // The right edge is taken in the same frame as the heading. The content region is measured
    // from the window's corner, so the window's position is added to get screen coordinates like
    // those of the vertices.
    float right = 0;
    drawn_text([&] {
        drawn = drawn_vertices([] { editor::ui::section_heading("Skill"); });
        right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    });
    EXPECT_TRUE(drawn_among(drawn, title, IM_COL32(0x8a, 0x8a, 0x8a, 0xff)));
    // Finds the furthest point to the right that has the rule's colour. It starts from 0, so a
    // heading without a rule misses the expected edge and fails; one point of slack allows for
    // rounding.
    float rule_end = 0;
    for (const ImDrawVert& v : drawn)
        if (v.col == IM_COL32(0x3a, 0x3a, 0x3a, 0xff))
            rule_end = std::max(rule_end, v.pos.x);
    EXPECT_NEAR(rule_end, right, 1.0f);

    // The three closed sections at the end carry their titles at size 11.5.
    std::vector<ImDrawVert> loadout, panel_drawn;
    drawn_text([&] {
        loadout = drawn_vertices([] {
            ImGui::PushFont(editor::gui::fonts().button);
            ImGui::TextUnformatted("Loadout");
            ImGui::PopFont();
        });
    });
    // The whole panel is drawn and the title looked for among its vertices, so the check covers
    // the font as the panel really uses it and not just a helper's.
    drawn_text([&] { panel_drawn = drawn_vertices([&] { bp::show(panel, 0, snapshot); }); });
    EXPECT_TRUE(drawn_among(panel_drawn, loadout, ImGui::GetColorU32(ImGuiCol_Text)));
}

// The closed Loadout, Appearance and Advanced sections are drawn as idle controls: no bar in the accent blue that
// marks what is selected.
TEST_F(BotPanel, TheClosedSectionsAreNotFilledAsSelected)
{
    using editor::testing::drawn_vertices;
    // No variants and no settings: the fills counted below come from the panel's standing
    // controls.
    open(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}})");
    const base::json::Value snapshot = bot();
    for (int i = 0; i < 3; ++i)
        drawn_text([] { ImGui::Dummy(ImVec2(400, 900)); });
    std::vector<ImDrawVert> drawn;
    drawn_text([&] { drawn = drawn_vertices([&] { bp::show(panel, 0, snapshot); }); });
    // ImGui gives solid shapes the texture position of the atlas's white pixel, while letters
    // point at their glyphs. Testing the position as well as the colour counts filled shapes and
    // leaves out text that happens to have the same colour.
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    const auto fills = [&](ImU32 colour) {
        return std::count_if(drawn.begin(), drawn.end(), [&](const ImDrawVert& v) {
            return v.col == colour && v.uv.x == white.x && v.uv.y == white.y;
        });
    };
    EXPECT_EQ(fills(editor::gui::palette::accent.u32()), 0);
    // Some idle fill has to be there, so the zero above can't come from a panel that drew nothing.
    EXPECT_GT(fills(ImGui::GetColorU32(ImGuiCol_Button)), 0);
}

// A variant's share beside its slider is a small grey figure.
TEST_F(BotPanel, TheShareIsASmallGreyFigure)
{
    using editor::testing::drawn_among;
    using editor::testing::drawn_vertices;
    // The first weight is 2 and the second is missing and counts as 1, so the first share is 2 of
    // 3, or 66.7, shown as 67 %.
    open(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Weight":2},{"Id":"v2"}]})");
    const base::json::Value snapshot = bot();
    for (int i = 0; i < 3; ++i)
        drawn_text([] { ImGui::Dummy(ImVec2(400, 900)); });
    std::vector<ImDrawVert> figure, drawn;
    drawn_text([&] {
        figure = drawn_vertices([] {
            ImGui::PushFont(editor::gui::fonts().note);
            ImGui::TextUnformatted("67 %");
            ImGui::PopFont();
        });
    });
    // Just the variants section is drawn here, so the figure can't be matched by text from another
    // part of the panel.
    drawn_text([&] { drawn = drawn_vertices([&] { bp::show_variants(panel, 0, snapshot); }); });
    EXPECT_TRUE(drawn_among(drawn, figure, IM_COL32(0xb4, 0xb4, 0xb4, 0xff)));
}

TEST_F(BotPanel, TheSectionsShowTheBotsValues)
{
    // Mixes stored, unknown and absent values. Speed 0.05 with Reach 0.15 makes the Medium preset,
    // Loop is worded as "Plays again", and the unknown OnSight value "Dance" is shown as it is
    // written instead of being replaced by a known choice.
    open(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Engage":{"AtEnd":"Loop","OnSight":"Dance"},"Randomness":{"Speed":0.05,"Reach":0.15},)"
         R"("Variants":[{"Id":"v1","Weight":2},{"Id":"v2","Recipe":{"Kind":"JumpPeek"}}]})");
    const base::json::Value snapshot = bot();
    std::string text = drawn_text([&] { bp::show(panel, 0, snapshot); });
    // The drawn pieces come separated by line breaks; without them a label and its value can be
    // looked for as one stretch of text. The braces in the expected text mark what a field holds.
    std::erase(text, '\n');
    EXPECT_TRUE(has(text, "MOVEMENT") && has(text, "Variant") && has(text, "67 %") && has(text, "Jump peek") &&
                has(text, "33 %"))
        << text;
    EXPECT_TRUE(has(text, "Randomness { Medium }")) << text;
    EXPECT_FALSE(has(text, "Waits ±")) << text; // a preset hides the value rows
    EXPECT_TRUE(has(text, "{ Dance }") && has(text, "{ Holds the angle }") && has(text, "{ Plays again }")) << text;
    EXPECT_TRUE(has(text, "Plays a variant again from its start")) << text;
    EXPECT_EQ(bot_text(), base::json::to_text(snapshot).value()); // drawing writes nothing
}

// First the helper that finds the waiting range, then the chip as drawn, then what its picks do to
// the document and the playback.
TEST_F(BotPanel, TheMoveChipsStartWindowChanceAndPicks)
{
    // The bot's own Start goes before the arena's Wait. A missing second number in Start reads as
    // 0, giving 0.5 and 0. In the arena's Wait a second entry that isn't a number gives way to 2,
    // so [1,"x"] reads as 1 and 2. With neither present there is no range.
    const auto arena = parse(R"({"Pacing":{"Wait":[1,"x"]}})");
    EXPECT_EQ(bp::wait_range(parse(R"({"Randomness":{"Start":[0.5]}})"), arena), (std::pair{0.5, 0.0}));
    EXPECT_EQ(bp::wait_range(parse("{}"), arena), (std::pair{1.0, 2.0}));
    EXPECT_EQ(bp::wait_range(parse("{}"), parse("{}")), std::nullopt);
    EXPECT_EQ(bp::start_text({0.6, 2.0}), "start: 0.6 – 2.0 s");

    std::string text;
    // Filled in by the chip when something is clicked. The pointer clicks nothing in this frame,
    // so the picks must still be empty afterwards; the check below relies on that.
    bp::MoveChipPicks picks;
    text = drawn_text([&] {
        bp::move_chip_content("Jiggle", parse(R"({"Recipe":{"Kind":"Jiggle"}})"), 100.0 / 3, {0.6, 2.0}, 4242, picks);
    });
    std::erase(text, '\n');
    EXPECT_TRUE(has(text, "Jiggle  ...") && has(text, "33 %") && has(text, "Roll") && has(text, "start: 0.6 – 2.0 s") &&
                has(text, "seed 4242"))
        << text;
    EXPECT_FALSE(picks.kind || picks.mix || picks.play != bp::PlayChoice::None);

    // The three parts of a pick are the kind, the mix flag and the way of playing, applied in one
    // call. Choosing Jiggle with Roll both changes the bot and turns the roll preview on.
    open(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Recipe":{"Kind":"Wide","To":{"X":50,"Y":0,"Z":0}}},{"Id":"v2"}]})");
    EXPECT_FALSE(bp::apply_move_chip(panel.editing, 0, {std::string("Jiggle"), false, bp::PlayChoice::Roll}));
    EXPECT_TRUE(has(bot_text(), R"("Name":"Jiggle")")) << bot_text();
    EXPECT_TRUE(bench.bot_view.roll_preview.on);
    // With no kind and no mix nothing is picked but Play: it turns the roll preview off again, so
    // the two ways of playing don't run together, and it starts from time 0.
    EXPECT_FALSE(bp::apply_move_chip(panel.editing, 0, {std::nullopt, false, bp::PlayChoice::Play}));
    EXPECT_FALSE(bench.bot_view.roll_preview.on);
    EXPECT_TRUE(bench.timeline.playing);
    EXPECT_EQ(bench.timeline.playhead, 0);
}

// Covers the release rows from the bare arithmetic of the waiting range, through what the rows say
// for complete and broken references, to what the edits store. The document is installed three
// times, as the later parts need other bots.
TEST_F(BotPanel, ReleaseTriggerWaitAndDelay)
{
    // The flag says which end was typed, and the other end gives way so that the range stays in
    // order. Raising the shortest to 5 lifts the longest from 2 to 5; lowering the longest to 1
    // brings the shortest down from 3 to 1.
    EXPECT_EQ(bp::edited_wait({0.6, 2.0}, true, 5), (std::pair{5.0, 5.0}));
    EXPECT_EQ(bp::edited_wait({3, 4}, false, 1), (std::pair{1.0, 1.0}));
    EXPECT_EQ(bp::edited_wait({0.6, 2.0}, true, -1), (std::pair{0.0, 2.0}));
    // A negative entry is 0 at the edited end, and the other end follows the 0, not the negative value.
    struct Edited {
        const char* name;
        std::pair<double, double> old;
        bool min_edited;
        double value;
        std::pair<double, double> expected;
    };
    // In NegativeLongest, -0.5 first becomes 0 and the old shortest of 0.6 is then lowered to that
    // 0, giving 0 and 0. In NegativeShortest the longest is already above 0 and stays at 2. Longer
    // shows that an end which doesn't cross the other leaves it alone.
    for (const Edited& c : {
             Edited{"NegativeShortest", {0.6, 2.0}, true, -10, {0, 2}},
             Edited{"NegativeLongest", {0.6, 2.0}, false, -0.5, {0, 0}},
             Edited{"NegativeLongestAboveNothing", {0, 2.0}, false, -3, {0, 0}},
             Edited{"Zero", {0.6, 2.0}, true, 0, {0, 2}},
             Edited{"Longer", {0.6, 2.0}, false, 7, {0.6, 7}},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bp::edited_wait(c.old, c.min_edited, c.value), c.expected);
    }
    // A trigger the table doesn't know falls back to "In turn". For BotHurt the target is the same
    // word as the member that names the other bot in the Release objects further down.
    EXPECT_EQ(bp::when_choice("Dance").label, "In turn");
    EXPECT_EQ(bp::when_choice("BotHurt").target, "Bot");

    // Four bots, one case each: no Release at all, a zone id that the arena lacks, a bot trigger
    // without a bot, and an unknown trigger.
    editor::install(bench.document, parse(R"({"Id":"a1","Pacing":{"Wait":[3]},"Zones":[{"Id":"z1","Name":"Door"}],)"
                                             R"("Bots":[{"Id":"b1"},{"Id":"b2","Name":"Cat","Release":{"When":"ZoneEntered","Zone":"z9","Delay":1}},)"
                                             R"({"Id":"b3","Release":{"When":"BotDied"}},{"Id":"b4","Release":{"When":"Dance"}}]})"));
    // Copies the bot anew at each call, so the same helper goes on working after another document
    // is installed further down.
    const auto text_of_bot = [&](std::size_t i) {
        const base::json::Value snapshot = bot(i);
        std::string text = drawn_text([&] { bp::show_release(panel, i, snapshot); });
        std::erase(text, '\n');
        return text;
    };
    std::string text = text_of_bot(0);
    // This bot has no range of its own, so the fields show the arena's: 3 as stored, and 2 for the
    // missing second number. The note says that the two agree.
    EXPECT_TRUE(has(text, "{ In turn }") && has(text, "{ 3 }") && has(text, "{ 2 }") && has(text, "s (arena: same)"))
        << text;
    // The zone z9 isn't in the arena, which has z1 only. Its id stays visible and is marked as
    // missing, so the stored reference isn't hidden or swapped for another zone.
    text = text_of_bot(1);
    EXPECT_TRUE(has(text, "When the player enters") && has(text, "z9 (missing)") && has(text, "Delay")) << text;
    text = text_of_bot(2);
    EXPECT_TRUE(has(text, "After … dies") && has(text, "Pick a bot")) << text;
    text = text_of_bot(3);
    EXPECT_TRUE(has(text, "{ In turn }") && has(text, "Delay")) << text;
    // The bot list names the other bots by their labels and never offers the bot itself.
    editor::install(bench.document, parse(R"({"Id":"a1","Bots":[{"Id":"b1"},{"Id":"b2","Name":"Cat"},)"
                                             R"({"Id":"b3","Release":{"When":"BotDied","Bot":"b2"}},)"
                                             R"({"Id":"b4","Release":{"When":"BotDied","Bot":"b4"}}]})"));
    // The third bot waits for b2, which has a name, so the name is shown and not the id.
    text = text_of_bot(2);
    EXPECT_TRUE(has(text, "After … dies") && has(text, "Cat")) << text;
    // The fourth bot names itself. As a bot isn't in its own list of choices, its id is treated
    // like one that doesn't exist.
    text = text_of_bot(3);
    EXPECT_TRUE(has(text, "b4 (missing)")) << text;
    // The first document is put back because the edits below start from the second bot's
    // ZoneEntered release, with its zone and delay.
    editor::install(bench.document, parse(R"({"Id":"a1","Pacing":{"Wait":[3]},"Zones":[{"Id":"z1","Name":"Door"}],)"
                                             R"("Bots":[{"Id":"b1"},{"Id":"b2","Name":"Cat","Release":{"When":"ZoneEntered","Zone":"z9","Delay":1}},)"
                                             R"({"Id":"b3","Release":{"When":"BotDied"}},{"Id":"b4","Release":{"When":"Dance"}}]})"));

    // Choosing another trigger drops the members that belonged to the old one: Zone and Delay go
    // and just the new When is left.
    bp::set_release_when(bench.document, 1, "Start");
    EXPECT_EQ(bot_text(1), R"({"Id":"b2","Name":"Cat","Release":{"When":"Start"}})");
    // In turn is the default and is stored as the absence of Release, so the whole member goes and
    // not just its When.
    bp::set_release_when(bench.document, 1, "InTurn");
    EXPECT_EQ(bot_text(1), R"({"Id":"b2","Name":"Cat"})");
    // The seconds are stored to three decimals, 1.23456 becoming 1.235, and the whole number is
    // written as 2. Reading the range back takes the bot's own numbers before the arena's.
    bp::set_start_range(bench.document, 0, {1.23456, 2.0});
    EXPECT_EQ(bot_text(0), R"({"Id":"b1","Randomness":{"Start":[1.235,2]}})");
    EXPECT_EQ(bp::wait_range(bot(0), bench.document.arena), (std::pair{1.235, 2.0}));
}

// The rule under test is that a bot stores a skill value only where it departs from what it would
// have anyway, which is the arena's value or, without one, the built-in default.
TEST_F(BotPanel, SkillStoresOnlyDifferences)
{
    // The arguments are the arena's skill, the member's name, the chosen value and the default.
    // With 80 in the arena, choosing 80 stores nothing while 90 is stored. When the arena has no
    // skill, choosing the default of 100 stores nothing either.
    const auto arena_skill = parse(R"({"Health":80,"Armor":100.0})");
    EXPECT_FALSE(bp::skill_edit(arena_skill, "Health", base::json::Value(80), base::json::Value(100)).value);
    EXPECT_EQ(bp::skill_edit(arena_skill, "Health", base::json::Value(90), base::json::Value(100)).value, base::json::Value(90));
    EXPECT_FALSE(bp::skill_edit(parse("null"), "Health", base::json::Value(100), base::json::Value(100)).value);
    // Here the arena holds 100.0 and the choice is the whole number 100. The two forms don't count
    // as equal, so the choice is stored even though the amounts are the same.
    const auto fractional = parse(R"({"Health":100.0})");
    EXPECT_TRUE(bp::skill_edit(fractional, "Health", base::json::Value(100), base::json::Value(100)).value);
    // Stored in seconds and shown as signed milliseconds, 0.03 becoming +30 ms, unless the value
    // lies close enough to a preset: 0.1000000001 is shown by the preset's name.
    EXPECT_EQ(bp::reaction_text(0.03), "+30 ms");
    EXPECT_EQ(bp::reaction_text(0.1000000001), "Slower");
    EXPECT_EQ(bp::reaction_text(-0.02), "-20 ms");

    open(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}})");
    const base::json::Value snapshot = bot();
    // With no Skill in the bot the rows show the defaults, and as the arena sets no skill either,
    // no note may compare them with the arena's.
    std::string text = drawn_text([&] { bp::show_skill(panel, 0, snapshot); });
    std::erase(text, '\n');
    EXPECT_TRUE(has(text, "{ Normal }") && has(text, "{ 0 }") && has(text, "{ 100 }") &&
                has(text, "{ Kevlar + helmet }"))
        << text;
    EXPECT_FALSE(has(text, "arena ")) << text;
    // The list of members decides the order in the stored object. Health is set first and CanShoot
    // second, yet CanShoot ends up in front.
    const auto skill_members = editor::arena::bot_skill_members();
    bp::edit_bot(bench.document, "Set bot skill", 0, [&](base::json::Value& object) {
        editor::arena::set_bot_part_member(object, "Skill", "Health", base::json::Value(90), skill_members);
    });
    bp::edit_bot(bench.document, "Set bot skill", 0, [&](base::json::Value& object) {
        editor::arena::set_bot_part_member(object, "Skill", "CanShoot", base::json::Value(false), skill_members);
    });
    EXPECT_EQ(bot_text(), R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Skill":{"CanShoot":false,"Health":90}})");
}

// Follows the thrown utility through being added, changed and removed next to another step of the
// same list, then checks the text made for the read-only view.
TEST_F(BotPanel, UtilityBeforeItComesOutAndTheVariantView)
{
    open(R"({"Id":"b1","Yaw":90.0004,"Before":[{"Wait":1}]})");
    // The throw is added behind the wait that is already there. It aims level and in the direction
    // the bot faces, with the yaw rounded: 90.0004 is written as 90.
    bp::set_utility(bench.document, 0, std::string("weapon_smokegrenade"));
    EXPECT_EQ(bot_text(), R"({"Id":"b1","Yaw":90.0004,"Before":[{"Wait":1},{"Throw":{"Item":"weapon_smokegrenade","Aim":{"Pitch":0,"Yaw":90}}}]})");
    // A reference into the live document, used to give the throw another aim in place. The next
    // change of item then has to keep this aim instead of making a new one from the bot's yaw.
    auto& aim = *bot().get_if<base::json::Object>()->find("Before")->get_if<base::json::Array>()->at(1)
                     .get_if<base::json::Object>()->find("Throw")->get_if<base::json::Object>()->find("Aim");
    aim = parse(R"({"Pitch":-10,"Yaw":45})");
    bp::set_utility(bench.document, 0, std::string("weapon_flashbang"));
    EXPECT_EQ(bot_text(), R"({"Id":"b1","Yaw":90.0004,"Before":[{"Wait":1},{"Throw":{"Item":"weapon_flashbang","Aim":{"Pitch":-10,"Yaw":45}}}]})");
    // No item removes the throw and leaves the wait. Before stays, as it still has a step in it.
    bp::set_utility(bench.document, 0, std::nullopt);
    EXPECT_EQ(bot_text(), R"({"Id":"b1","Yaw":90.0004,"Before":[{"Wait":1}]})");

    // Well over the limit of 20000 bytes, so the text has to be shortened. The 4 bytes allowed on
    // top are the closing mark: one for the line break and three for the ellipsis in UTF-8.
    std::string big(30000, 'x');
    big[19999] = '\xc3'; // a two-byte character across the cut
    big[20000] = '\xa9';
    const std::string text = bp::variant_text(base::json::Value(big));
    EXPECT_LE(text.size(), 20000 + 4);
    EXPECT_TRUE(text.ends_with("\n…"));
    EXPECT_EQ(bp::variant_text(parse(R"({"Id":"v1"})")), "{\n  \"Id\": \"v1\"\n}");
}

// Model names and the filter box are checked on plain strings first, then the edits of side and
// agent on a bot.
TEST_F(BotPanel, TeamAndAgent)
{
    // The label is the last part of the path without its extension; a name without folders just
    // loses the extension.
    EXPECT_EQ(bp::model_label("agents/models/tm_phoenix/tm_phoenix.vmdl"), "tm_phoenix");
    EXPECT_EQ(bp::model_label("plain.vmdl"), "plain");
    // The filter is split into words, and a label matches when it contains each of them, in
    // whatever order and case. Both "sas" and "ct" occur in "ctm_sas", but "tm_x" doesn't, so the
    // third filter fails. A blank filter has no words to miss and matches.
    EXPECT_TRUE(bp::filter_matches("sas ct", "ctm_sas"));
    EXPECT_TRUE(bp::filter_matches("TM_", "tm_phoenix (team default)"));
    EXPECT_FALSE(bp::filter_matches("sas tm_x", "ctm_sas"));
    EXPECT_TRUE(bp::filter_matches("  ", "anything"));
    // Any letter is lowered and any Unicode white space parts the words.
    EXPECT_TRUE(bp::filter_matches("SAS\u00a0CT", "ctm_sas"));
    EXPECT_TRUE(bp::filter_matches("ÉLITE", "tm_élite"));
    EXPECT_TRUE(bp::filter_matches("ŁĄ", "agent_łąka"));
    const std::vector<std::string> models = {"agents/models/ctm_sas/ctm_sas.vmdl", "agents/models/tm_leet/tm_leet.vmdl",
                                             "agents/models/ctm_fbi/ctm_fbi.vmdl"};
    // The flag asks for the CT side. The name "ctm_sas" contains "tm_" too, so the T side can't be
    // found by searching for that text anywhere in the path; the second check would then return
    // three models instead of one.
    EXPECT_EQ(bp::agent_choices(models, true).size(), 2u);
    EXPECT_EQ(bp::agent_choices(models, false), (std::vector<std::string>{"agents/models/tm_leet/tm_leet.vmdl"}));

    // AlwaysPlays is there to show that the edits of side and agent leave other members alone and
    // put their own in front of it.
    open(R"({"Id":"b1","Agent":"agents/models/tm_leet/tm_leet.vmdl","AlwaysPlays":true})");
    const base::json::Value snapshot = bot();
    std::string text = drawn_text([&] { bp::appearance_section(panel, 0, snapshot, models); });
    EXPECT_TRUE(has(text, "tm_leet")) << text;
    // Changing sides takes the agent away as well, since tm_leet isn't among the models offered to
    // the CT side.
    bp::set_team(bench.document, 0, true);
    EXPECT_EQ(bot_text(), R"({"Id":"b1","Team":"CT","AlwaysPlays":true})");
    bp::set_agent(bench.document, 0, "agents/models/ctm_fbi/ctm_fbi.vmdl");
    EXPECT_EQ(bot_text(), R"({"Id":"b1","Agent":"agents/models/ctm_fbi/ctm_fbi.vmdl","Team":"CT","AlwaysPlays":true})");
    // T is the default side and is stored as no Team member at all; the CT agent chosen above goes
    // with the change.
    bp::set_team(bench.document, 0, false);
    EXPECT_EQ(bot_text(), R"({"Id":"b1","AlwaysPlays":true})");
}

// A model that failed to load is named under the rows of the bot that wears it, its own agent or its side's default;
// the bot panel offers the models the App holds once they are read.
TEST_F(BotPanel, AnAgentThatDidNotLoadIsSaid)
{
    // The errors are found by the model's path. They are set once before the loop, and opening the
    // next bot's arena doesn't clear them.
    bench.agent_model_errors = {{"agents/models/tm_leet/tm_leet.vmdl", "missing texture"},
                              {"agents/models/ctm_sas/ctm_sas.vmdl", "bad mesh"}};
    struct Case {
        const char* name;
        const char* bot;
        const char* hint; // none when the bot's model loaded
    };
    // The second and third bots name no agent, so the path looked up is the default of their side.
    // The CT default is in the list of errors and the T default is not, hence no hint for the last
    // case.
    const Case cases[] = {
        {"its own agent", R"({"Id":"b1","Agent":"agents/models/tm_leet/tm_leet.vmdl"})",
         "This agent didn't load: missing texture"},
        {"the CT default", R"({"Id":"b1","Team":"CT"})", "This agent didn't load: bad mesh"},
        {"the T default loaded", R"({"Id":"b1"})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.bot);
        const base::json::Value snapshot = bot();
        // The list of models offered is empty here, which shows that the hint rests on the
        // recorded errors and not on what can be chosen.
        const std::string text = drawn_text([&] { bp::appearance_section(panel, 0, snapshot, {}); });
        if (c.hint)
            EXPECT_TRUE(has(text, c.hint)) << text;
        else
            EXPECT_FALSE(has(text, "didn't load")) << text;
    }
}

// The list of rows is checked as data first; after that the area is drawn for a selected bot, for
// no selection and for an arena without bots.
TEST_F(TimelinePanel, DrawsTheRowsOfTheSelectedBot)
{
    open(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{"Walk":[{"T":1,"V":true}],"Health":[{"T":1,"V":50}]}}]},{"Id":"b2"})");
    const auto rows = editor::timeline_ui::row_list(bench.inputs);
    // Bot 1, its six first tracks (Health hides with the demo tracks), then bot 2.
    ASSERT_EQ(rows.size(), 8u);
    // A row holds whether it is a track, the track's index and the bot's index. Row 6 is therefore
    // track 5 of bot 0, and row 7 is the heading of bot 1, which has no tracks below it because it
    // isn't selected.
    EXPECT_FALSE(rows[0].track_row);
    EXPECT_EQ(rows[6], (editor::timeline_ui::Row{true, 5, 0}));
    EXPECT_EQ(rows[7], (editor::timeline_ui::Row{false, 0, 1}));
    bench.settings.show_demo_tracks = true;
    EXPECT_EQ(editor::timeline_ui::row_list(bench.inputs).size(), 9u);
    bench.settings.timeline_open = true;
    std::string text = drawn_text([&] { editor::timeline_ui::show_timeline_area(bench.inputs); });
    EXPECT_TRUE(has(text, "Grid") && has(text, "30 fps") && has(text, "Hold at end")) << text;
    // The single variant has neither a name nor a recipe and is listed as Keys, and with nobody to
    // share with it has the full 100 %.
    EXPECT_TRUE(has(text, "Variants") && has(text, "Keys  100 %")) << text;
    // Without a selection the area asks for one; in an arena that has no bots, as below, it asks
    // to place one first.
    editor::select(bench.document, 0, ObjectKind::None);
    text = drawn_text([&] { editor::timeline_ui::show_timeline_area(bench.inputs); });
    EXPECT_TRUE(has(text, "Select a bot to edit its timeline.")) << text;
    bench.open(R"({"Id":"a1"})");
    text = drawn_text([&] { editor::timeline_ui::show_timeline_area(bench.inputs); });
    EXPECT_TRUE(has(text, "Place a bot (B) to give it a timeline.")) << text;
}

// A key dragged with the pointer onto its neighbour's frame and on past it: the dragged key moves, the neighbour
// stays, and the selection and the playhead follow the dragged one.
TEST_F(TimelinePanel, DraggingAKeyOntoItsNeighbourMovesThatKey)
{
    // The two keys differ in value, true at 1 and false at 2, so the stored text tells which of
    // them was moved after they have changed places.
    open(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{"Walk":[{"T":1,"V":true},{"T":2,"V":false}]}}]})");
    // With 100 points to a second and the view starting at 0, a time turns into a distance by
    // multiplying by 100.
    bench.timeline.zoom = 100;
    bench.timeline.view_start = 0;
    const auto rows = editor::timeline_ui::row_list(bench.inputs);
    ASSERT_EQ(rows[4], (editor::timeline_ui::Row{true, 3, 0}));
    ImVec2 origin;
    // Takes the origin again with each frame. The first call has to come before the positions
    // below are worked out, since they are measured from it.
    const auto draw = [&] { origin = draw_track_rows(rows); };
    draw();
    // x(t) = left + 8 + t * zoom, the left of the tracks 191 points in; the Walk row is the fifth under the ruler.
    const auto x_at = [&](double t) { return origin.x + 191 + 8 + static_cast<float>(t) * 100; };
    // The vertical middle of the row: 22 for the ruler, 4 rows of 22 above it and half a row,
    // which is 121 points below the origin.
    const float cy = origin.y + 22 + 22 * 4 + 11;
    ImGuiIO& io = ImGui::GetIO();
    // The pointer rests on the key for one frame before the button goes down, so the press meets a
    // row that already knows the pointer is there. At time 1 this is 191 + 8 + 100 = 299 points
    // from the left.
    io.MousePos = ImVec2(x_at(1), cy);
    draw();
    io.MouseDown[0] = true;
    draw();
    // Eight moves of a quarter second, or 25 points. The fourth lands exactly on the neighbour at
    // 2, the moment when the dragged key could be mixed up with it or replace it.
    for (double t : {1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 2.75, 3.0}) {
        io.MousePos = ImVec2(x_at(t), cy);
        draw();
    }
    io.MouseDown[0] = false;
    draw();
    const std::string text = base::json::to_text(bench.bot()).value();
    // Keys are kept in order of time, so the dragged one, with the value true, is now second and
    // its index has changed from 0 to 1. The selection has to follow that change.
    EXPECT_TRUE(has(text, R"("Walk":[{"T":2.0,"V":false},{"T":3.0,"V":true}])")) << text;
    EXPECT_EQ(bench.timeline.selected_key.track, 3);
    EXPECT_EQ(bench.timeline.selected_key.key, 1u);
    EXPECT_DOUBLE_EQ(bench.timeline.playhead, 3.0);
    EXPECT_TRUE(bench.timeline.key_drag.none());
}

// A click on a track's key button, the diamond at the end of its name, adds the key there at the playhead, as a
// double click on the track does; a second click on the key button of a track with a key takes it out again.
TEST_F(TimelinePanel, TheKeyButtonOfATrackAddsAndRemovesItsKey)
{
    // Yaw has no keys yet and the bot faces 90, which is the value the new key must take over.
    open(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":90,"Variants":[{"Id":"v1","Timeline":{"Walk":[{"T":2,"V":true}]}}]})");
    // The playhead stands at 1, away from the Walk key at 2. Both clicks happen at this time, so
    // the second one meets the key that the first one made.
    bench.timeline.playhead = 1;
    const auto rows = editor::timeline_ui::row_list(bench.inputs);
    ASSERT_EQ(rows[2], (editor::timeline_ui::Row{true, 1, 0})); // Look yaw, under Position
    ImVec2 origin;
    const auto draw = [&] { origin = draw_track_rows(rows); };
    draw();
    // The key button sits 176 points into the names column, on the row's centre line; rows are 22 high under the
    // 22-point ruler.
    ImGuiIO& io = ImGui::GetIO();
    // One frame each for hovering, pressing and releasing, since ImGui sees a click as a change
    // between frames, and one more after it. The button's height is 22 + 44 + 11 = 77 points below
    // the origin.
    const auto click = [&] {
        io.MousePos = ImVec2(origin.x + 176, origin.y + 22 + 22 * 2 + 11);
        draw();
        io.MouseDown[0] = true;
        draw();
        io.MouseDown[0] = false;
        draw();
        draw();
    };
    click();
    const std::string added = base::json::to_text(bench.bot()).value();
    EXPECT_TRUE(has(added, R"("Yaw":[{"T":1.0,"V":90)")) << added;
    click();
    const std::string removed = base::json::to_text(bench.bot()).value();
    // The bracket in the searched text tells the track from the bot's own "Yaw":90, which stays in
    // the bot.
    EXPECT_FALSE(has(removed, R"("Yaw":[{)")) << removed;
}

// The transport bar's frame field stays within 0 and 100000 whatever the playhead, and the time line beside it shows
// the playhead and the end.
TEST_F(TimelinePanel, TheFrameFieldStaysWithinItsRange)
{
    // The keys end at 1 while the bar is told an end of 2.5, so the 2.50 in its text comes from
    // the argument.
    open(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{"Walk":[{"T":1,"V":true}]}}]})");
    // The field is held at 100000 while the time beside it still reads 4000.00: the limit applies
    // to the field and not to the playhead.
    bench.timeline.playhead = 4000; // 120000 frames at 30 a second
    std::string text = drawn_text([&] { editor::timeline_ui::transport_bar(bench.inputs, 0, 2.5, 30); });
    EXPECT_NE(text.find("100000"), std::string::npos) << text;
    EXPECT_EQ(text.find("120000"), std::string::npos) << text;
    EXPECT_NE(text.find("4000.00 / 2.50 s"), std::string::npos) << text;
    // Within the range the field gives the plain product, 1.5 seconds at 30 frames a second being
    // frame 45.
    bench.timeline.playhead = 1.5;
    text = drawn_text([&] { editor::timeline_ui::transport_bar(bench.inputs, 0, 2.5, 30); });
    EXPECT_NE(text.find("45"), std::string::npos) << text;
}

// The waypoint speed is chosen by what each gait is in units a second, from the movement table: the run speed is
// the lower of the server's top speed and the fastest weapon's.
TEST_F(TimelinePanel, TheWaypointSpeedsShowWhatEachGaitIs)
{
    open(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{"Walk":[{"T":1,"V":true}]}}]})");
    // The gaits are numbered in the order of the labels below, so 1 is Walk.
    bench.timeline.waypoint_gait = 1;
    const std::string text = drawn_text([&] { editor::timeline_ui::transport_bar(bench.inputs, 0, 2.5, 30); });
    EXPECT_NE(text.find("Walk (130 u/s)"), std::string::npos) << text;

    // The test works on a model of its own, so that it can lower the server's top speed below.
    auto model = arena::movement::thread_model();
    EXPECT_EQ(editor::bot_panel::move_speed_labels(model),
              (std::array<std::string, 3>{"Run (250 u/s)", "Walk (130 u/s)", "Crouch (85 u/s)"}));
    // With 200 below the 250 of the fastest weapon, the server's limit decides the run speed. The
    // slower gaits scale with it: walking is 0.52 of it, 104 instead of 130, and crouching 0.34,
    // 68 instead of 85.
    model.cvars["sv_maxspeed"] = 200;
    EXPECT_EQ(editor::bot_panel::move_speed_labels(model),
              (std::array<std::string, 3>{"Run (200 u/s)", "Walk (104 u/s)", "Crouch (68 u/s)"}));

    // Starts on the first choice, and the click goes to the last widget drawn, the third choice.
    // The result is gathered with |= because a change is reported in one frame and a later frame's
    // false would wipe it out.
    std::uint8_t chosen = 0;
    bool changed = false;
    editor::testing::click_last_widget([&] { changed |= editor::bot_panel::move_speed_choices(chosen); });
    EXPECT_TRUE(changed);
    EXPECT_EQ(chosen, 2);
}

// Whether the shape `shape` (drawn alone) is among `all`: the same vertices in the same colours, moved as a whole.
bool shape_among(const std::vector<ImDrawVert>& all, const std::vector<ImDrawVert>& shape)
{
    // Tries each place in the list where the shape could begin, as one unbroken run of vertices.
    // An empty shape gives false rather than matching everywhere, and the sum in the condition
    // keeps the run inside the list.
    for (std::size_t start = 0; !shape.empty() && start + shape.size() <= all.size(); ++start) {
        // The first vertices are laid on each other, and the others have to be displaced by the
        // same amount. A shape of the same outline but another size therefore doesn't match.
        const ImVec2 shift(all[start].pos.x - shape[0].pos.x, all[start].pos.y - shape[0].pos.y);
        bool same = true;
        for (std::size_t i = 0; same && i < shape.size(); ++i) {
            // Colours must be equal exactly; positions may differ by less than 0.01, which absorbs
            // the rounding of adding and subtracting the shift.
            const ImDrawVert& v = all[start + i];
            same = v.col == shape[i].col && std::abs(v.pos.x - shape[i].pos.x - shift.x) < 0.01f &&
                   std::abs(v.pos.y - shape[i].pos.y - shift.y) < 0.01f;
        }
        if (same)
            return true;
    }
    return false;
}

// The playback bar's buttons: a 26 x 22 rectangle with corners of 3, lighter while the pointer is over it.
TEST_F(TimelinePanel, TheTransportButtonsAreRoundedAndLightWhileHovered)
{
    using editor::testing::drawn_vertices;
    // The bar is drawn with the pointer away from it first, then with the pointer moved along it
    // until a button lights up.
    open(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{"Walk":[{"T":1,"V":true}]}}]})");
    const auto bar = [&] { return drawn_vertices([&] { editor::timeline_ui::transport_bar(bench.inputs, 0, 2.5, 30); }); };
    // Draws just the expected rectangle, at the corner of the screen; the place doesn't matter
    // because the comparison allows for a shift.
    const auto fill = [](ImU32 colour) {
        return drawn_vertices([colour] {
            ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(0, 0), ImVec2(26, 22), colour, 3);
        });
    };
    for (int i = 0; i < 3; ++i)
        drawn_text([] { ImGui::Dummy(ImVec2(900, 300)); });
    std::vector<ImDrawVert> idle_fill, hot_fill, idle;
    drawn_text([&] {
        idle_fill = fill(IM_COL32(50, 50, 50, 255));
        hot_fill = fill(IM_COL32(80, 80, 80, 255));
    });
    // Outside the window, so no button counts as hovered. The lighter fill has to be absent here,
    // or finding it below would prove nothing.
    ImGui::GetIO().MousePos = ImVec2(-100, -100);
    drawn_text([&] { idle = bar(); });
    EXPECT_TRUE(shape_among(idle, idle_fill));
    EXPECT_FALSE(shape_among(idle, hot_fill));

    // Looked up by the title of the window that the drawing helper uses; the pointer's path is
    // measured from its position.
    const ImGuiWindow* window = ImGui::FindWindowByName("drawn text");
    ASSERT_TRUE(window);
    bool hot = false;
    // Steps of 4 points can't jump over a button 26 wide. The height is 8 points below the start
    // of the content plus 11, half the height of a button.
    for (float x = window->Pos.x; x < window->Pos.x + 300 && !hot; x += 4) {
        ImGui::GetIO().MousePos = ImVec2(x, window->DC.CursorStartPos.y + 8 + 11);
        // Drawn twice for each position, because hovering rests partly on what the previous frame
        // laid out; the second drawing replaces the first and is the one compared.
        std::vector<ImDrawVert> drawn;
        drawn_text([&] { drawn = bar(); });
        drawn_text([&] { drawn = bar(); });
        hot = shape_among(drawn, hot_fill);
    }
    EXPECT_TRUE(hot);
}

// The close button at the right end of the transport bar is the timeline's close button: it closes the timeline,
// stops playback and keeps the choice in the settings.
TEST_F(TimelinePanel, TheTransportBarClosesTheTimeline)
{
    open(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{"Walk":[{"T":1,"V":true}]}}]})");
    bench.settings.timeline_open = true;
    bench.timeline.playing = true;
    // Counted beforehand, so the last check is for one save caused by closing and doesn't depend
    // on earlier ones.
    const int saves = bench.actions.saves;
    // The button is pressed by its id rather than by the pointer. The id is worked out inside the
    // window, since ImGui mixes the window into it, and ActivateItem takes effect in the next
    // frame.
    const auto bar = [&](bool press) {
        drawn_text([&] {
            if (press)
                ImGui::ActivateItem(ImGui::GetID("timeline_close"));
            editor::timeline_ui::transport_bar(bench.inputs, 0, 2.5, 30);
        });
    };
    // Two frames without a press show that drawing alone leaves the timeline open. The press then
    // needs two frames as well: one to ask for it and one in which the bar receives it.
    bar(false);
    bar(false);
    EXPECT_TRUE(bench.settings.timeline_open);
    bar(true);
    bar(false);
    EXPECT_FALSE(bench.settings.timeline_open);
    EXPECT_FALSE(bench.timeline.playing);
    EXPECT_EQ(bench.actions.saves, saves + 1);
}

// The read-only view of the shown variant is as tall as its text, from four rows up to 220 points, and scrolls
// beyond that.
TEST_F(BotPanel, TheVariantsTextAreaFitsItsText)
{
    struct Case {
        const char* name;
        std::string variant;
        bool full_height;
    };
    // Forty numbers, written one to a line in the indented text. With the braces, the id and the
    // brackets of the list this makes 45 lines, well beyond the limit.
    std::string long_variant = R"({"Id":"v1","Names":[)";
    for (int i = 0; i < 40; ++i)
        long_variant += (i ? "," : "") + std::to_string(i);
    long_variant += "]}";
    const Case cases[] = {
        {"three lines", R"({"Id":"v1"})", false},
        {"forty-odd lines", long_variant, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(R"({"Id":"b1","Variants":[)" + c.variant + "]}");
        const base::json::Value snapshot = bot();
        // Starts at 0, so if the text box isn't found both kinds of case fail.
        float height = 0;
        float four_rows = 0;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(420, 800));
        ImGui::Begin("advanced");
        bp::advanced_section(panel, 0, snapshot);
        // A text box of several lines is a child window in ImGui, with the parent's name and its
        // own label in its name. It is looked for before End, while the parent is still the
        // current window.
        for (const ImGuiWindow* child : ImGui::GetCurrentContext()->Windows)
            if (child->ParentWindow == ImGui::GetCurrentWindow() && std::string_view(child->Name).find("/raw_") !=
                                                                         std::string_view::npos)
                height = child->Size.y;
        {
            // The row height depends on the font, so it is measured with the text's own font and
            // size; the block ends its use before the window is closed.
            const editor::gui::FontAt monospace(editor::gui::fonts().monospace, 10.5f);
            four_rows = 4 * ImGui::GetTextLineHeightWithSpacing();
        }
        ImGui::End();
        ImGui::Render();
        if (c.full_height) {
            EXPECT_FLOAT_EQ(height, 220);
        } else {
            // Three lines are fewer than four, so the minimum applies. On top of the four rows
            // there is room for the frame's padding above and below and one point of rounding.
            EXPECT_GE(height, four_rows);
            EXPECT_LT(height, four_rows + 2 * ImGui::GetStyle().FramePadding.y + 1);
        }
    }
}

// The shown variant's text is drawn in the monospace font at 10.5, inside the box's own windows too.
TEST_F(BotPanel, TheVariantsTextIsMonospaceAtTenAndAHalf)
{
    using editor::testing::drawn_among;
    open(R"({"Id":"b1","Variants":[{"Id":"v1","Name":"Peek"}]})");
    const base::json::Value snapshot = bot();
    // A reference into the snapshot, which lives to the end of the test; the expected text is made
    // from the same variant that the section shows.
    const base::json::Value& variant =
        *snapshot.get_if<base::json::Object>()->find("Variants")->get_if<base::json::Array>()->begin();
    const std::string text = bp::variant_text(variant);
    std::vector<ImDrawVert> box, wanted;
    // Several frames let the box and its inner windows settle. Both lists are renewed in each
    // round, so the comparison uses the last frame.
    for (int i = 0; i < 3; ++i) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(420, 800));
        ImGui::Begin("advanced");
        bp::advanced_section(panel, 0, snapshot);
        ImGui::End();
        box.clear();
        // ImGui keeps windows it no longer draws in this list, hence the test for active ones. The
        // vertices of more than one window may be joined, as the text can lie in a window inside
        // the box.
        for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
            if (window->Active && std::string_view(window->Name).find("/raw_") != std::string_view::npos)
                box.insert(box.end(), window->DrawList->VtxBuffer.begin(), window->DrawList->VtxBuffer.end());
        ImGui::Begin("wanted");
        // Font and size are given outright, so the pattern doesn't depend on whatever font is
        // current at this point.
        wanted = editor::testing::drawn_vertices([&] {
            ImGui::GetWindowDrawList()->AddText(editor::gui::fonts().monospace, 10.5f, ImGui::GetCursorScreenPos(),
                                                ImGui::GetColorU32(ImGuiCol_Text), text.c_str());
        });
        ImGui::End();
        ImGui::Render();
    }
    // Without a pattern the comparison below would say nothing about the font.
    ASSERT_FALSE(wanted.empty());
    EXPECT_TRUE(drawn_among(box, wanted, ImGui::GetColorU32(ImGuiCol_Text)));
}

// The Appearance rows start under their own heading.
TEST_F(BotPanel, TheAppearanceRowsHaveTheirHeading)
{
    open(R"({"Id":"b1"})");
    const base::json::Value snapshot = bot();
    const std::string text = drawn_text([&] { bp::appearance_section(panel, 0, snapshot, {}); });
    // Stops here if the heading is missing, because the positions compared next need it to be
    // found.
    ASSERT_TRUE(has(text, editor::ui::heading_text("Appearance"))) << text;
    EXPECT_LT(text.find(editor::ui::heading_text("Appearance")), text.find("Team")) << text;
}

// The Advanced rows show the bot's id as a small grey note.
TEST_F(BotPanel, TheIdIsASmallGreyNote)
{
    using editor::testing::drawn_among;
    using editor::testing::drawn_vertices;
    // An unusual id, so its glyphs aren't likely to be matched by another label in the section.
    open(R"({"Id":"b1x9","Pos":{"X":0,"Y":0,"Z":0}})");
    const base::json::Value snapshot = bot();
    for (int i = 0; i < 3; ++i)
        drawn_text([] { ImGui::Dummy(ImVec2(400, 900)); });
    std::vector<ImDrawVert> id, drawn;
    drawn_text([&] {
        id = drawn_vertices([] {
            ImGui::PushFont(editor::gui::fonts().note);
            ImGui::TextUnformatted("b1x9");
            ImGui::PopFont();
        });
    });
    const std::string text = drawn_text([&] { drawn = drawn_vertices([&] { bp::advanced_section(panel, 0, snapshot); }); });
    EXPECT_TRUE(drawn_among(drawn, id, IM_COL32(0xb4, 0xb4, 0xb4, 0xff))) << text;
}

// A layout typed in the Advanced rows: a whole number sets it, one past what the field can hold is refused.
TEST_F(BotPanel, ALayoutTypedBeyondTheLimitIsRefused)
{
    open(R"({"Id":"b1","Layout":2,"Team":"CT"})");
    ImGuiIO& io = ImGui::GetIO();
    // This version of the IO finds Enter through a table of key indexes. The index just has to be
    // the same one that is pressed in KeysDown below.
    io.KeyMap[ImGuiKey_Enter] = 302;
    const auto draw = [&] {
        io.DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(420, 300));
        ImGui::Begin("advanced");
        // Taken anew for each frame, since the typing in the frames before may have changed the
        // bot.
        const base::json::Value snapshot = bot();
        bp::advanced_section(panel, 0, snapshot);
        ImGui::End();
        ImGui::Render();
    };
    // The pointer finds the Layout row's text box (the first text box from the top) and clicks into it.
    const auto type = [&](const char* text) {
        // Clicks its way across the window in a grid until a click gives the keyboard to a text
        // box. An active widget alone isn't enough, as a button can be active too; its id must
        // also be the one ImGui holds text input state for.
        bool found = false;
        for (float y = 4; y < 120 && !found; y += 4)
            for (float x = 40; x < 400 && !found; x += 10) {
                io.MousePos = ImVec2(x, y);
                draw();
                io.MouseDown[0] = true;
                draw();
                io.MouseDown[0] = false;
                draw();
                ImGuiContext& g = *ImGui::GetCurrentContext();
                found = g.ActiveId != 0 && g.InputTextState.ID == g.ActiveId;
            }
        // Inside a lambda this leaves the lambda only, so the test itself goes on to its own
        // checks.
        ASSERT_TRUE(found);
        for (const char* c = text; *c; ++c)
            io.AddInputCharacter(static_cast<unsigned>(*c));
        draw();
        // Enter is held for one frame and let go in the next, so the box sees a single press and
        // hands over its text.
        io.KeysDown[302] = true;
        draw();
        io.KeysDown[302] = false;
        draw();
        draw();
    };
    // The layout was 2 and becomes 5, not 25 or 52: what is typed replaces the old text.
    type("5");
    EXPECT_TRUE(has(bot_text(), R"("Layout":5)")) << bot_text();
    // A readable number but far above the largest layout, so it isn't cut down to the limit. The 5
    // from before stays and a message gives the limit.
    type("1e300");
    EXPECT_TRUE(has(bot_text(), R"("Layout":5)")) << bot_text();
    ASSERT_FALSE(bench.actions.toasts.empty());
    EXPECT_EQ(bench.actions.toasts.back(), "A layout goes up to 2147483647");
}

} // namespace

namespace {

// A name longer than any fixed field, with two-byte letters across the 255th byte: opening Rename and leaving it
// gives the name back whole.
TEST_F(BotPanel, ARenameKeepsALongNameWhole)
{
    // 254 single bytes and 30 letters of two bytes make 314. The first of those letters takes
    // bytes 255 and 256, so cutting the name at 255 would split it and leave broken text.
    std::string name(254, 'a');
    for (int i = 0; i < 30; ++i)
        name += "é";
    open(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Name":")" + name + R"(","Weight":1}]})");
    const base::json::Value snapshot = bot();
    // Rename opened on the first variant, as its menu entry does; the field takes the keyboard in its first frames
    // and gives it up in the last.
    for (int frame = 0; frame < 4; ++frame) {
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::Begin("variants");
        // Sets by hand what the menu entry would leave behind. The stored index is one more than
        // the variant's, so that 0, which ImGui's storage gives for an unset number, can mean that
        // no rename is open. The text being edited lies in the panel's memory under the variant's
        // own index.
        if (frame == 0) {
            ImGui::GetStateStorage()->SetInt(ImGui::GetID("rename_index"), 1);
            ImGui::GetStateStorage()->SetBool(ImGui::GetID("rename_focused"), false);
            panel.memory["rename_variant0"] = name;
        }
        // Taking the keyboard away before the section is drawn lets the field notice in this frame
        // that it was left, which commits the name.
        if (frame == 3)
            ImGui::ClearActiveID();
        bp::show_variants(panel, 0, snapshot);
        ImGui::End();
        ImGui::Render();
    }
    EXPECT_FALSE(panel.memory.contains("rename_variant0")) << "the rename was committed";
    // Read from the live document and not from the snapshot, which still holds the name as it was
    // opened and would pass without any write.
    const auto variants = editor::arena::BotRef(bot()).variants();
    ASSERT_EQ(variants.size(), 1u);
    const base::json::Value* written = variants[0].get_if<base::json::Object>()->find("Name");
    ASSERT_TRUE(written && written->get_if<std::string>());
    EXPECT_EQ(*written->get_if<std::string>(), name);
}

} // namespace

namespace {

// An arena of a thousand bots, the first with a variant: the panel of the first makes the other bots' names for
// the "Copy movement to…" menu only in the frames where that menu is open, and then every one of them.
TEST_F(BotPanel, TheCopyMenuNamesTheOtherBotsOnlyWhileItIsOpen)
{
    constexpr std::size_t bots = 1000;
    std::string list = R"({"Id":"b0","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Name":"Peek","Weight":1}]})";
    // Odd bots get an empty name and even ones "Anchor", so the menu has to handle named and
    // nameless bots alike. The doubled braces are how fmt writes a single one.
    for (std::size_t i = 1; i < bots; ++i)
        list += fmt::format(R"(,{{"Id":"b{}","Name":"{}","Pos":{{"X":{},"Y":0,"Z":0}}}})", i, i % 2 ? "" : "Anchor", i);
    open(list);
    const base::json::Value snapshot = bot();
    struct Step {
        const char* name;
        bool open_menu;
        std::size_t names; // made in the frame
    };
    // The steps share the window's state and must run in this order: the popup opened in the third
    // is still open in the fourth, which doesn't open it again. The bot itself isn't offered, so
    // 999 names are made and not 1000.
    const Step steps[] = {
        {"closed", false, 0},
        {"closed again", false, 0},
        {"opened", true, bots - 1},
        {"kept open", false, bots - 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The counter runs on over the frames, so the difference gives what this frame made.
        const std::size_t before = panel.copy_names_built;
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::Begin("variants");
        // Called in the same window as the section and before it, because a popup's id belongs to
        // the window that opens it.
        if (step.open_menu)
            ImGui::OpenPopup("copy_movement");
        bp::show_variants(panel, 0, snapshot);
        ImGui::End();
        ImGui::Render();
        EXPECT_EQ(panel.copy_names_built - before, step.names);
    }
}

} // namespace

namespace {

// The open combo popup of the last frame (none when no combo is open).
ImGuiWindow* open_combo_popup()
{
    // ImGui gives combo lists names that begin with "##Combo" and goes on listing popups after
    // they have closed, so the window must also be active in the latest frame.
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
        if (window->Active && (window->Flags & ImGuiWindowFlags_Popup) && std::string_view(window->Name).starts_with("##Combo"))
            return window;
    return nullptr;
}

// The corners the popup painted in a colour.
std::size_t vertices_in(const ImGuiWindow& window, ImU32 colour)
{
    // Counts vertices and not shapes, so the result serves to tell none from some; a true
    // comparison adds 1.
    std::size_t count = 0;
    for (const ImDrawVert& vertex : window.DrawList->VtxBuffer)
        count += vertex.col == colour;
    return count;
}

TEST_F(BotPanel, TheUtilityListIsNoneThenTheSixGrenadesWithNoRuleBetween)
{
    open(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}})");
    const base::json::Value snapshot = bot();
    // The utility combo is the last thing the section draws while the bot throws nothing: a click opens its list.
    editor::testing::click_last_widget([&] { bp::loadout_section(panel, 0, snapshot); });
    // The click opened the list, and one more frame with the same section is drawn so that its
    // contents can be examined. The combo has to be submitted again for its popup to stay open.
    ImGui::GetIO().DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(800, 400));
    ImGui::Begin("rows");
    bp::loadout_section(panel, 0, snapshot);
    ImGui::End();
    ImGui::Render();
    const ImGuiWindow* popup = open_combo_popup();
    ASSERT_NE(popup, nullptr);
    // A separator would leave vertices in this colour; none may be there. The check for text after
    // it makes sure that the list was really drawn.
    EXPECT_EQ(vertices_in(*popup, ImGui::GetColorU32(ImGuiCol_Separator)), 0u)
        << "a rule is drawn between None and the grenades";
    EXPECT_GT(vertices_in(*popup, ImGui::GetColorU32(ImGuiCol_Text)), 0u) << "the list shows its entries";
}

} // namespace
