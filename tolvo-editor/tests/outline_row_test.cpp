// The Outline's object rows: swatch colours, the detail texts drawn at the right, problem levels, and the bot layout
// move that the row menu offers.
#include "tolvo-editor/tests/drawn_glyphs.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/tests/panel_fakes.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/views/ui/outline.h"
#include "tolvo-editor/views/ui/bot_selection.h"
#include "tolvo-editor/views/ui/outline_menu.h"

#include "base/json/parse.h"
#include "base/json/writer.h"
#include "arena-format/json/access.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

using editor::ObjectKind;

// Turns a literal into a Value in two steps, raw document first and then its root. Neither result
// is checked before value() is called, so the texts handed in have to be well-formed JSON.
base::json::Value parse(std::string_view text)
{
    auto raw = base::json::parse(text).value();
    return base::json::read_json_value(raw.root()).value();
}

// Roles are matched by exact case: "Keep" has its own colour while "keep" falls to the grey
// 0x9AA0A6, as the Marker wall and a point without a Role do. A zone without a Role is no such
// fallback: it takes 0xFF3D5A, the colour a Fail wall has.
TEST(OutlineRow, SwatchColours)
{
    struct Case {
        ObjectKind kind;
        std::string object;
        std::uint32_t colour;
    };
    const std::vector<Case> cases = {
        {ObjectKind::Zone, R"({"Role":"Keep"})", 0x2EF2C0}, {ObjectKind::Zone, R"({})", 0xFF3D5A},
        {ObjectKind::Zone, R"({"Role":"keep"})", 0x9AA0A6}, {ObjectKind::Wall, R"({"Role":"Marker"})", 0x9AA0A6},
        {ObjectKind::Wall, R"({"Role":"Fail"})", 0xFF3D5A}, {ObjectKind::Point, R"({"Role":"Wake"})", 0xFFD23D},
        {ObjectKind::Point, R"({})", 0x9AA0A6},          {ObjectKind::Bomb, R"({})", 0xFF4030},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editor::outline::kind_colour(c.kind, parse(c.object)), c.colour) << c.object;
    // Layouts count from 0 and a negative one reads as the first. Letters last up to 25, "Z"; from
    // 26 on the name is "L" and the index itself, not a count from 1.
    EXPECT_EQ(editor::outline::layout_name(-3), "A");
    EXPECT_EQ(editor::outline::layout_name(25), "Z");
    EXPECT_EQ(editor::outline::layout_name(26), "L26");
}

class OutlineRows : public editor::testing::HeadlessGui {
protected:
    editor::testing::OutlineObjects objects;
    // Refers into objects, so objects has to stay declared above it: members are initialised in
    // the order of their declaration.
    editor::OpenDocument& document = objects.document;
    void open(std::string_view arena) { editor::install(document, parse(arena)); }
    // Draws the tab for real and returns the text logged on the way, so a test sees what a row
    // shows and not what a helper would return.
    std::string shown() { return drawn_text([&] { editor::outline::outline_tab(objects.tab); }); }
    std::string text_of() { return base::json::to_text(document.arena).value(); }
};

TEST_F(OutlineRows, DetailTextsAndProblemLevels)
{
    // One object or more for each text looked for below. The wall's ends differ by 3, 4 and 100,
    // yet it reads "5 u": the length is taken on the ground, √(3² + 4²), without Z. Yaw 89.6
    // rounds to 90° and the zone's 10.5 to 11. The four frames at a Rate of 10 have three steps
    // between them, hence 0.3 s. Point p1 "wakes 1" because b1's Release names it.
    open(R"({"Player":{"Spawns":[{"Id":"s1","Yaw":89.6}]},
        "Bots":[{"Id":"b1","Release":{"When":"PointSeen","Point":"p1"}},{"Id":"b2","Variants":[{},{}]}],
        "Walls":[{"Id":"w1","From":{"X":0,"Y":0,"Z":0},"To":{"X":3,"Y":4,"Z":100}}],
        "Points":[{"Id":"p1"}],"Paths":[{"Id":"h1","Points":[{},{},{}]}],
        "Zones":[{"Id":"z1","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":10.5,"Y":4,"Z":1}}],"Routes":[{"Id":"r1"},
            {"Id":"r2","Recording":{"Rate":10,"Frames":[{"z":0},{"z":20,"a":true},{"z":0},{"z":0,"d":true}]}}],
        "World":[{"Id":"f1","Kind":"Fire","From":"Hard"}],"Props":[{"Id":"c1","Model":"Cube","Scale":1.5}],
        "Targets":[{"Id":"t1","Grid":{"Rows":2,"Cols":3},"AtOnce":2}]})");
    const std::string text = shown();
    for (const char* part : {"90°", "Holds its spot", "2 variants", "5 u", "wakes 1", "3 points", "11 × 4", "REC",
                             "0.3 s · 1 jump · 1 crouch",
                             "whole run · from Hard", "Cube ×1.5", "grid 2×3 · 2 up"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;

    // Marks are kept by an id and a flag, so b1 holds two levels at once and asking with 1 gives
    // the 2 stored under true. Level 0 is still a mark: b2 answers 0 where it has one and nullopt
    // where it has none. An empty id finds nothing.
    objects.checks.problem_marks = {{{"b1", false}, 1}, {{"b1", true}, 2}, {{"b2", false}, 0}};
    EXPECT_EQ(editor::outline::problem_level(objects.checks, "b1", 1), 2);
    EXPECT_EQ(editor::outline::problem_level(objects.checks, "b2", 0), 0);
    EXPECT_EQ(editor::outline::problem_level(objects.checks, "b2", 1), std::nullopt);
    EXPECT_EQ(editor::outline::problem_level(objects.checks, "", 0), std::nullopt);
}

TEST_F(OutlineRows, ARowLabelIsItsTextInTheSecondaryGrey)
{
    ImU32 colour = 0;
    float height = 0;
    const std::string text = drawn_text([&] {
        editor::outline::row_label("Window smoke");
        // Read inside the callback, right after the label: back() is the last vertex drawn so far
        // and GetItemRectSize() speaks of the last item, so anything drawn in between would be
        // measured instead.
        colour = ImGui::GetWindowDrawList()->VtxBuffer.back().col;
        height = ImGui::GetItemRectSize().y;
    });
    EXPECT_NE(text.find("Window smoke"), std::string::npos) << text;
    EXPECT_EQ(colour, IM_COL32(0xb4, 0xb4, 0xb4, 0xff));
    EXPECT_GT(height, 11.0f);
    EXPECT_LT(height, 16.0f);
}

TEST_F(OutlineRows, EachObjectsNameIsItsRowLabel)
{
    using editor::testing::drawn_among;
    using editor::testing::drawn_vertices;
    open(R"({"Points":[{"Id":"p1","Name":"Window smoke"}]})");
    std::vector<ImDrawVert> label, row, selected_row;
    // A new window takes its content's size in its first frames and clips what lies beyond.
    for (int i = 0; i < 3; ++i)
        drawn_text([] { ImGui::Dummy(ImVec2(400, 300)); });
    // The label drawn alone is the pattern sought in the rows. Its colour is passed separately to
    // drawn_among, which lets the same vertices serve for the grey row and the white one.
    drawn_text([&] {
        label = drawn_vertices([] { editor::outline::row_label("Window smoke"); });
    });
    drawn_text([&] {
        row = drawn_vertices([&] { editor::outline::outline_tab(objects.tab); });
    });
    EXPECT_TRUE(drawn_among(row, label, IM_COL32(0xb4, 0xb4, 0xb4, 0xff)));
    // A selected row draws the same glyphs in white.
    editor::select(document, 0, ObjectKind::Point);
    drawn_text([&] {
        selected_row = drawn_vertices([&] { editor::outline::outline_tab(objects.tab); });
    });
    EXPECT_TRUE(drawn_among(selected_row, label, IM_COL32(0xff, 0xff, 0xff, 0xff)));
}

TEST_F(OutlineRows, MovingABotToAnotherLayout)
{
    open(R"({"Bots":[{"Id":"b1","Name":"n","Pos":{"X":0,"Y":0,"Z":0},"Yaw":0,"Variants":[]},{"Id":"b2","Name":"m"},
        {"Id":"b3","Layout":2}]})");
    // Taken after open(), so that the count below covers the three moves alone.
    const std::uint64_t revision = document.revision;
    editor::ui::set_bot_layout(document, 0, 3);
    editor::ui::set_bot_layout(document, 1, 1);
    EXPECT_EQ(document.layout, 1);
    editor::ui::set_bot_layout(document, 2, 0);
    EXPECT_EQ(document.layout, 0);
    EXPECT_EQ(document.revision, revision + 3);
    // The whole text is compared, so the place of the key counts too: Layout goes in before
    // Variants for b1 and at the end for b2. Moving b3 to layout 0 removes its key instead of
    // writing a 0.
    EXPECT_EQ(text_of(), R"({"Bots":[{"Id":"b1","Name":"n","Pos":{"X":0,"Y":0,"Z":0},"Yaw":0,"Layout":3,"Variants":[]},)"
                         R"({"Id":"b2","Name":"m","Layout":1},{"Id":"b3"}]})");
    // A bot that isn't there: nothing written, the layout shown all the same.
    const std::string before = text_of();
    editor::ui::set_bot_layout(document, 9, 4);
    EXPECT_EQ(text_of(), before);
    EXPECT_EQ(document.layout, 4);
}

} // namespace

// The GUI draws a text's glyphs one after another from the left: an Arabic name is handed to it joined and in the
// order it is read in, right to left, among the Latin letters around it, while the text log keeps it as typed.
TEST_F(OutlineRows, ARightToLeftNameIsDrawnJoinedFromRightToLeft)
{
    using editor::testing::drawn_letters;
    using editor::testing::drawn_vertices;
    open(R"({"Bots":[{"Id":"b1","Name":"Omar عمر 2"},{"Id":"b2","Name":"سلام"},{"Id":"b3","Name":"שלום"}]})");
    // Frames to let the window grow, as in the label test: glyphs clipped away would be missing
    // from the vertices read below.
    for (int i = 0; i < 3; ++i)
        drawn_text([] { ImGui::Dummy(ImVec2(400, 300)); });
    std::vector<ImDrawVert> rows;
    const std::string logged = drawn_text([&] {
        rows = drawn_vertices([&] { editor::outline::outline_tab(objects.tab); });
    });
    // The glyphs are read back through the note font, so this must stay the font the rows are
    // drawn in. The expected strings hold no spaces, though the first name is typed with two.
    const std::u32string letters = drawn_letters(rows, *editor::gui::fonts().note);
    // ع م ر as initial, medial and final forms, rightmost first, the number after them on their left; lam and alef
    // as their one ligature; Hebrew reversed.
    std::string drawn_codes;
    for (char32_t c : letters)
        drawn_codes += fmt::format(" {:04X}", static_cast<unsigned>(c));
    // Four typed letters of سلام give three glyphs, since lam and alef merge; meem stands in its
    // isolated form because alef does not join to the letter after it. The last glyph of each
    // string is the first letter of the right-to-left word, and the failure message names it by
    // its code.
    for (const std::u32string& drawn : {std::u32string(U"Omar2\uFEAE\uFEE4\uFECB"),
                                        std::u32string(U"\uFEE1\uFEFC\uFEB3"),
                                        std::u32string(U"\u05DD\u05D5\u05DC\u05E9")})
        EXPECT_NE(letters.find(drawn), std::u32string::npos)
            << "U+" << fmt::format("{:04X}", static_cast<unsigned>(drawn.back())) << " not among" << drawn_codes;
    for (const char* name : {"Omar عمر 2", "سلام", "שלום"})
        EXPECT_NE(logged.find(name), std::string::npos) << name << "\n" << logged;
}
