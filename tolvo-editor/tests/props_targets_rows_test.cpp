// The Props and Targets panels drawn on a headless GUI: which rows each prop and target set shows, and that drawing
// alone writes nothing.
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/tests/drawn_glyphs.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/tests/panel_fakes.h"
#include "tolvo-editor/views/ui/props_panel.h"
#include "tolvo-editor/views/ui/targets_panel.h"
#include "tolvo-editor/views/ui/panel_widgets.h"
#include "tolvo-editor/views/ui/world_rows.h"
#include "tolvo-editor/document/tests/json_text.h"

#include "base/json/parse.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks the panels at two levels. Whole panels are drawn from a small arena and judged by the
// text they put on screen, while single rows are called directly with a local edit list, then
// clicked or measured. Rows never write to the document themselves: a click queues an edit in the
// list passed in, so the row tests need no document and read that list instead. Drawing without a
// click must leave both the revision and the lists untouched.
class PanelRows : public editor::testing::HeadlessGui {
protected:
    // The text one frame of the panel draws for element 0 of `list` in an arena holding `members`.
    template <typename Show>
    std::string drawn(std::string_view members, Show show)
    {
        // Fresh objects for every call, so a test can draw several arenas without one affecting
        // the next.
        editor::testing::PropertiesObjects objects;
        auto raw = base::json::parse("{" + std::string(members) + "}").value();
        editor::install(objects.document, base::json::read_json_value(raw.root()).value());
        const auto revision = objects.document.revision;
        std::string text = drawn_text([&] { show(objects.tab, 0); });
        EXPECT_EQ(objects.document.revision, revision) << "drawing alone changes nothing";
        // The callers below put a single element in the list, so index 5 is past its end and the
        // panel must draw no text at all.
        EXPECT_EQ(drawn_text([&] { show(objects.tab, 5); }), "") << "outside the list";
        return text;
    }
    std::string prop(std::string_view object)
    {
        return drawn(R"("Props":[)" + std::string(object) + "]",
                     [](editor::ui::PropertiesTab& tab, std::size_t i) { editor::props_panel::show(tab, i); });
    }
    // Whatever is passed as more is pasted right after the closing bracket of the list, so it must
    // begin with a comma to keep the JSON valid.
    std::string set(std::string_view object, std::string_view more = "")
    {
        return drawn(R"("Targets":[)" + std::string(object) + "]" + std::string(more),
                     [](editor::ui::PropertiesTab& tab, std::size_t i) { editor::targets_panel::show_set(tab, i); });
    }
    // A plain, case-sensitive substring search. That is why a grid set can show "in a zone" and
    // still pass the check that "Zone" is absent; it also means a short label can be matched
    // inside a longer word.
    static bool has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }
};

TEST_F(PanelRows, APropShowsItsModelsAndItsKindsRows)
{
    const std::string crate = prop(R"({"Id":"pr1","Model":"Crate","Size":{"X":1,"Y":1,"Z":1}})");
    for (const char* row : {"Enabled", "at the start", "Id", "Name", "Model", "Crate", "Pos", "Yaw", "Scale", "Color",
                            "Kind", "solid, does nothing", "Delete"})
        EXPECT_TRUE(has(crate, row)) << row << "\n" << crate;
    for (const char* row : {"Path", "A model the map already uses", "Fades after", "Push up"})
        EXPECT_FALSE(has(crate, row)) << row << "\n" << crate;

    // Model names are compared with their case: "crate" is not the built-in "Crate", so it is
    // taken as a model of the map and gets the Path and Size rows.
    const std::string map_model = prop(R"({"Model":"crate","Kind":"Bhop"})");
    for (const char* row : {"Map model…", "Path", "Size", "Without a Size the editor doesn't know its shape",
                            "fades after landing (bhop block)", "Fades after", "Back after"})
        EXPECT_TRUE(has(map_model, row)) << row << "\n" << map_model;

    const std::string launch = prop(R"({"Model":"Cube","Kind":"Launch"})");
    EXPECT_TRUE(has(launch, "Push along yaw") && has(launch, "Push up")) << launch;
    // The same holds for kinds: "bhop" is not "Bhop". An unknown kind is marked with a question
    // mark, and its T1 brings up no timing rows.
    const std::string unknown = prop(R"({"Model":"Cube","Kind":"bhop","T1":1})");
    EXPECT_TRUE(has(unknown, "?")) << unknown;
    EXPECT_FALSE(has(unknown, "Fades after") || has(unknown, "Breaks after")) << unknown;
}

TEST_F(PanelRows, ATargetSetShowsGridOrZoneRows)
{
    const std::string grid = set(R"({"Id":"t1","Grid":{"Origin":{"X":1,"Y":2,"Z":3},"Rows":2,"Cols":3}})",
                                 R"(,"Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}}]})");
    for (const char* row : {"Enabled", "Name", "Appear", "in a zone", "on a grid", "Origin", "Faces", "the spawn", "rows",
                            "cols", "gap", "size", "at once", "total", "next after", "up for", "Swing", "Colour"})
        EXPECT_TRUE(has(grid, row)) << row << "\n" << grid;
    // The set has neither Move nor Color, so the speed unit and the button that resets the colour
    // have no reason to appear.
    for (const char* row : {"Zone", "Height", "default", "u/s"})
        EXPECT_FALSE(has(grid, row)) << row << "\n" << grid;

    // Awkward values on purpose: a null Grid counts as no grid, z9 names no zone in the arena and
    // is shown by its bare Id, and the Yaw that is no number and the unusual colour still bring up
    // their rows, so they can be changed.
    const std::string zone = set(R"({"Id":"t1","Grid":null,"Zone":"z9","Move":{"Yaw":"x"},"Color":"red"})",
                                 R"(,"Zones":[{"Id":"z1","Name":"Yard"}])");
    for (const char* row : {"Zone", "z9", "Height", "u/s", "span", "own axis", "yaw", "default"})
        EXPECT_TRUE(has(zone, row)) << row << "\n" << zone;
    EXPECT_FALSE(has(zone, "Origin") || has(zone, "the spawn")) << zone;
    // A zone that does exist is shown by its name followed by its Id.
    EXPECT_TRUE(has(set(R"({"Id":"t1","Zone":"z1"})", R"(,"Zones":[{"Id":"z1","Name":"Yard"}])"), "Yard · z1"));
    EXPECT_TRUE(has(set(R"({"Id":"t1","Zone":""})"), "pick a zone"));
}

using editor::testing::click_last_widget;
using editor::test::parse_value;
using editor::test::text_of;

TEST_F(PanelRows, EnabledRowsRemoveTheMemberWhenTickedAndWriteFalseWhenUnticked)
{
    // Both starting states run through both versions of the row, since one click flips the box
    // either way.
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        std::vector<editor::world::WorldEdit> world;
        click_last_widget([&] { editor::world::enabled_row("Enabled", enabled, 2, world); });
        ASSERT_EQ(world.size(), 1u);
        EXPECT_EQ(world[0].index, 2u);
        EXPECT_EQ(world[0].field, editor::arena::WorldPartField::Enabled);
        // A dash stands for an edit without a value, which removes the member. Starting enabled,
        // the click unticks and writes false; starting disabled, it ticks and removes Enabled,
        // because a missing member already means enabled.
        EXPECT_EQ(world[0].value ? text_of(*world[0].value) : "-", enabled ? "false" : "-");

        std::vector<editor::props_panel::PropEdit> props;
        // The prop's state is read from its JSON, so the empty object is the enabled case.
        const auto prop = parse_value(enabled ? "{}" : R"({"Enabled":false})");
        click_last_widget([&] { editor::props_panel::enabled_row("Enabled", editor::arena::PropRef(prop), 0, props); });
        ASSERT_EQ(props.size(), 1u);
        const auto& set = std::get<editor::props_panel::PropEdit::Set>(props[0].what);
        EXPECT_EQ(set.value ? text_of(*set.value) : "-", enabled ? "false" : "-");
    }
}

TEST_F(PanelRows, TargetRowsQueueTheirEdits)
{
    namespace targets = editor::targets_panel;
    std::vector<targets::TargetEdit> edits;
    // The first argument says whether the set is on a grid now. The last widget is the grid
    // choice, so this click asks for what is already set and must queue nothing.
    click_last_widget([&] { targets::appear_row(true, 0, edits); });
    EXPECT_TRUE(edits.empty()) << "the placement already chosen";
    // From a zone the same click does change something, and the edit carries the set's index, 1,
    // so that it is applied to the right set.
    click_last_widget([&] { targets::appear_row(false, 1, edits); });
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(std::get<targets::UseGrid>(edits[0]).set, 1u);

    edits.clear();
    // The colour has to be present, because the button for the default is only drawn when there is
    // something to remove.
    const auto tinted = parse_value(R"({"Color":"#3c78d8"})");
    click_last_widget([&] { targets::colour_row(editor::arena::TargetSetRef(tinted), 0, edits); });
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(std::get<targets::SetMember>(edits[0]).member, "Color");
    EXPECT_FALSE(std::get<targets::SetMember>(edits[0]).value) << "default removes the colour";

    edits.clear();
    const auto still = parse_value("{}");
    // Ticking the box on a set without a Move writes the whole object in one edit, with a starting
    // speed and span, so the swing is never left half filled.
    click_last_widget([&] { targets::swing_row("target_set0", editor::arena::TargetSetRef(still), 0, edits); });
    ASSERT_EQ(edits.size(), 1u);
    const auto& move = std::get<targets::SetMember>(edits[0]);
    EXPECT_EQ(move.member, "Move");
    EXPECT_EQ(text_of(move.value.value()), R"({"Speed":80,"Span":64})");
}

// The rows' labels and checkbox texts are lettered at the small label size, not the panel's body size.
TEST_F(PanelRows, RowLabelsAndCheckboxTextsAreAtTheLabelSize)
{
    namespace targets = editor::targets_panel;
    const float label = editor::gui::fonts().note->FontSize;
    // If the two sizes were equal, the heights below would match in either font and prove nothing.
    ASSERT_LT(label, editor::gui::fonts().body->FontSize) << "the label size is the smaller one";
    // ImGui makes a checkbox as high as its text plus the frame padding above and below. A font
    // size of 13 with a padding of 3, for example, gives 19.
    const float box = label + 2 * ImGui::GetStyle().FramePadding.y;
    std::vector<targets::TargetEdit> target_edits;
    std::vector<editor::props_panel::PropEdit> prop_edits;
    const auto still = parse_value("{}");
    const auto swinging = parse_value(R"({"Move":{"Speed":80,"Span":64}})");
    // It has a model but no Size, so its row ends on the checkbox, which is what gets measured.
    const auto map_model = parse_value(R"({"Model":"models/x.vmdl"})");
    // The height is that of the last item the row submits, so a row that gains another widget at
    // its end would be measured on that one.
    struct Case {
        const char* what;
        std::function<void()> draw;
        float height;
    };
    const Case cases[] = {
        {"a field label", [] { editor::ui::field_label("Pos"); }, label},
        {"Swing", [&] { targets::swing_row("target_set0", editor::arena::TargetSetRef(still), 0, target_edits); }, box},
        // With a swing but no axis of its own, the row ends on its "own axis" checkbox.
        {"own axis",
         [&] { targets::swing_row("target_set0", editor::arena::TargetSetRef(swinging), 0, target_edits); }, box},
        {"Size", [&] { editor::props_panel::size_row(editor::arena::PropRef(map_model), 0, prop_edits); }, box},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at zero so that a draw that never runs fails the comparison.
        float height = 0;
        drawn_text([&] {
            c.draw();
            // Must be read inside the frame and straight after the row, as ImGui reports only the
            // most recent item.
            height = ImGui::GetItemRectSize().y;
        });
        EXPECT_FLOAT_EQ(height, c.height);
    }
    EXPECT_TRUE(target_edits.empty() && prop_edits.empty()) << "drawing alone queues nothing";
}

} // namespace

namespace {

// The "Appear" label and the entity row's status are notes: drawn at the note size, in their colours.
TEST_F(PanelRows, AppearLabelAndEntityStatusAtTheNoteSize)
{
    using editor::testing::drawn_vertices;
    ImFont* note = editor::gui::fonts().note;
    ASSERT_NE(note, nullptr);
    const ImU32 grey = IM_COL32(180, 180, 180, 255);
    const ImU32 amber = IM_COL32(0xe8, 0xa3, 0x3d, 255);
    constexpr const char* status = "nothing within 64 u: skipped in game";
    std::vector<editor::targets_panel::TargetEdit> edits;
    // Runs one whole frame around the row and returns the vertices it added. Position and size of
    // the window are the same every time, so the differences between two results come from the
    // rows and not from the layout.
    const auto draw = [&](auto&& row) {
        // ImGui requires a positive time step once the first frame has passed.
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(800, 200));
        ImGui::Begin("rows");
        std::vector<ImDrawVert> vertices = drawn_vertices(row);
        ImGui::End();
        ImGui::Render();
        return vertices;
    };
    // Draws the bare text in the note font as the pattern to look for. The font is popped again
    // within the row, because ImGui expects pushes and pops to balance before the window ends.
    const auto alone = [&](const char* text) {
        return draw([&] {
            ImGui::PushFont(note);
            ImGui::TextUnformatted(text);
            ImGui::PopFont();
        });
    };
    const auto appear_row = [&] { editor::targets_panel::appear_row(false, 0, edits); };
    // The colour is given as one packed number whose three bytes, e8, a3 and 3d, are the channels
    // of amber above.
    const auto entity_row = [&] { editor::world::world_entity_row("Entity", status, 0xe8a33d); };
    // This result is discarded, so the frame that is compared is not the first one to show the
    // row; the entity row gets the same treatment.
    draw(appear_row);
    // Looks for the pattern among the row's vertices in the given colour, since the row also draws
    // its other widgets.
    EXPECT_TRUE(editor::testing::drawn_among(draw(appear_row), alone("Appear"), grey));
    draw(entity_row);
    EXPECT_TRUE(editor::testing::drawn_among(draw(entity_row), alone(status), amber));
    EXPECT_TRUE(edits.empty());
}

} // namespace
