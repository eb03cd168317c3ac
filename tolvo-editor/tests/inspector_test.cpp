// The Properties inspector: each kind's rows and what an edit through them writes into the open arena.
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/tests/drawn_glyphs.h"
#include "tolvo-editor/tests/panel_fakes.h"
#include "tolvo-editor/app/wire_ui.h"
#include "tolvo-editor/app/wire_panels.h"
#include "tolvo-editor/app/wire_world.h"
#include "tolvo-editor/views/world/picking.h"
#include "tolvo-editor/app/selection_ops.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/views/bulk/bulk_edits.h"
#include "tolvo-editor/views/ui/bomb_panel.h"
#include "tolvo-editor/views/ui/inspector.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/views/ui/props_panel.h"
#include "tolvo-editor/views/ui/targets_panel.h"
#include "tolvo-editor/views/world/view_state.h"

#include "arena-format/json/access.h"
#include "base/json/parse.h"
#include "base/json/writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fmt/format.h>
#include <limits>

#include <algorithm>
#include <functional>

namespace {

using editor::arena::PointMember;


using editor::ObjectKind;
using editor::testing::make_app;

// Reads in two steps: base::json::parse gives a result whose root is then read into a Value of its
// own. The result is held in a local so that it outlives the reading of its root. Both steps are
// unwrapped without a check, so the text handed in must be valid JSON.
base::json::Value parse(std::string_view text)
{
    auto raw = base::json::parse(text).value();
    return base::json::read_json_value(raw.root()).value();
}

// The whole value as one line of JSON. The tests compare these strings exactly, so an expected
// text also pins the order of the members and the way numbers are written, not just the values.
std::string text_of(const base::json::Value& value) { return base::json::to_text(value).value(); }

// The tab over a document of its own: what the shell would carry out is only recorded.
class Inspector : public editor::testing::HeadlessGui {
protected:
    // Must stay declared above `document`, which is a reference into it and is bound when the
    // fixture is constructed. Calls and toasts that edits cause are read back from here.
    editor::testing::PropertiesObjects objects;
    editor::OpenDocument& document = objects.document;
    // The 3D view's camera, for the selection operations that turn to it or fly it.
    render::Camera camera;

    // Installs the arena first and selects second, so that the selection refers to the arena just
    // installed. The index is not checked against the number of objects: a test can pass one past
    // the end to get a selection that points at nothing.
    void open(std::string_view arena, ObjectKind kind = ObjectKind::None, std::size_t index = 0)
    {
        editor::install(document, parse(arena));
        editor::select(document, index, kind);
    }
    // Looks the object up anew on each call, so it gives the state after the latest edit. An index
    // past the end gives an empty string, which fails a comparison with an expected text instead
    // of reading beyond the list.
    std::string object_text(ObjectKind kind, std::size_t index = 0)
    {
        const auto objects_of = editor::objects_of_kind(document.arena, kind);
        return index < objects_of.size() ? text_of(*objects_of[index]) : "";
    }
    // The tab's text with the log's line breaks taken out, so that a row reads "Title value".
    std::string shown()
    {
        // drawn_text runs a whole ImGui frame of its own, so this must not be called between
        // NewFrame and Render. It also means that whatever the tab does while drawing, such as the
        // bulk section's callback, happens once per call.
        std::string text = drawn_text([&] { editor::ui::properties_tab(objects.tab); });
        std::erase(text, '\n');
        return text;
    }
    // A plain search through the text of the whole tab. A word that is expected to be absent must
    // therefore not occur in any other row either, and a short word can be matched by a longer
    // one.
    static bool has(const std::string& text, std::string_view wanted) { return text.find(wanted) != std::string::npos; }
};

// The tab as the shell draws it, for what the shell's wiring and the bot panel do with the whole App.
class InspectorOnApp : public editor::testing::HeadlessGui {
protected:
    editor::app::App app = make_app();

    void open(std::string_view arena, ObjectKind kind = ObjectKind::None, std::size_t index = 0)
    {
        // Goes through the App's own replace_document instead of a bare install, then selects, in
        // the same order as the other fixture.
        editor::app::replace_document(app, parse(arena));
        editor::select(app.document, index, kind);
    }
    std::string object_text(ObjectKind kind, std::size_t index = 0)
    {
        const auto objects = editor::objects_of_kind(app.document.arena, kind);
        return index < objects.size() ? text_of(*objects[index]) : "";
    }
    std::string shown()
    {
        std::string text = drawn_text([&] {
            // The wiring is a local of the drawing lambda, so it lives until properties_tab
            // returns, and each drawn frame gets a new one over the same App.
            editor::app::PropertiesWiring wired(app);
            editor::ui::properties_tab(wired.tab());
        });
        std::erase(text, '\n');
        return text;
    }
    static bool has(const std::string& text, std::string_view wanted) { return text.find(wanted) != std::string::npos; }
};

TEST_F(Inspector, TheNumberRuleOfRowWrites)
{
    // The stored number is the typed one to three decimals, written in its shortest form: 2.0004
    // becomes 2.000 and is stored as 2, 1.5 stays as it is, and 1e16 is written with an exponent.
    struct Case {
        double typed;
        const char* stored;
    };
    for (const Case& c : {Case{2.0004, "2"}, Case{1.5, "1.5"}, Case{1e16, "1e+16"}}) {
        open(R"({"Points":[{"Id":"p1","Pos":{"X":0,"Y":0,"Z":0}}]})", ObjectKind::Point);
        editor::inspector::set_point_radius(document, c.typed);
        EXPECT_EQ(object_text(ObjectKind::Point), std::string(R"({"Id":"p1","Pos":{"X":0,"Y":0,"Z":0},"Radius":)") + c.stored + "}")
            << c.typed;
    }
    // A small negative number is stored as a plain zero, not as "-0" or "-0.0002".
    open(R"({"Points":[{"Id":"p1","Pos":{"X":1,"Y":0,"Z":0}}]})", ObjectKind::Point);
    // X starts at 1, so the resulting 0 proves that a write took place. Rounding -0.0002 to three
    // decimals gives a negative zero, whose sign must be dropped before it reaches the text.
    editor::ui::write_selected_xyz(document, "Move point", PointMember::Pos, 0, -0.0002);
    EXPECT_EQ(object_text(ObjectKind::Point), R"({"Id":"p1","Pos":{"X":0,"Y":0,"Z":0}})");
}

TEST_F(Inspector, AWriteToAnObjectJustRemovedStillCommits)
{
    // Index 3 with a single wall: the selection names an object that does not exist, as it would
    // after the object was removed while its field was being edited.
    open(R"({"Walls":[{"Id":"w1"}]})", ObjectKind::Wall, 3);
    const std::string before = text_of(document.arena);
    const auto revision = document.revision;
    editor::inspector::set_wall_height(document, 200);
    EXPECT_EQ(text_of(document.arena), before);
    // The revision rises by one although no member changed, so a higher revision does not by
    // itself mean that the arena's text is different. The position write below behaves the same
    // way and brings it to two.
    EXPECT_EQ(document.revision, revision + 1);
    editor::ui::write_selected_xyz(document, "Move wall end", PointMember::From, 0, 5);
    EXPECT_EQ(document.revision, revision + 2);
}

TEST_F(InspectorOnApp, APositionOutsideTheMapIsRefusedWithWhy)
{
    open(R"({"Bots":[{"Id":"b1","Pos":{"X":1,"Y":2,"Z":3},"Variants":[{"Id":"v1","Timeline":{"Pos":[
             {"T":1,"V":{"X":200,"Y":0,"Z":0}}]}}]}],"Walls":[{"Id":"w1","From":{"X":0,"Y":0,"Z":0},"To":{"X":1,"Y":0,"Z":0}}]})",
         ObjectKind::Bot);
    // The axis number picks the letter in the message: 0 is X, 1 is Y, 2 is Z. 16384.5 lies half a
    // unit past the limit. NaN compares false with both limits, so a check that only asked whether
    // the number is below the one or above the other would let it through.
    const struct {
        int axis;
        double typed;
        const char* refusal;
    } cases[] = {
        {0, 1e30, "X = 1e+30 is outside the map: a position stays within ±16384 u."},
        {1, -1e300, "Y = -1e+300 is outside the map: a position stays within ±16384 u."},
        {2, 16384.5, "Z = 16384.5 is outside the map: a position stays within ±16384 u."},
        {0, std::numeric_limits<double>::infinity(), "X = inf is outside the map: a position stays within ±16384 u."},
        {0, std::nan(""), "X = nan is outside the map: a position stays within ±16384 u."},
    };
    const std::string before = text_of(app.document.arena);
    const auto revision = app.document.revision;
    for (const auto& c : cases) {
        // The call gives the refusal's text, or nothing when the write was made. "taken" stands in
        // for the empty answer, so that an accepted number shows up as a readable mismatch.
        const auto refusal =
            editor::ui::write_selected_xyz(app.document, "Move bot", PointMember::Pos, c.axis, c.typed);
        EXPECT_EQ(refusal.value_or("taken"), c.refusal) << c.typed;
    }
    EXPECT_EQ(text_of(app.document.arena), before);
    // A refused number commits nothing at all, unlike a write to an object that is gone, which
    // still raises the revision.
    EXPECT_EQ(app.document.revision, revision);
    // The map's edge itself is taken, on a wall's end as on a bot.
    EXPECT_FALSE(editor::ui::write_selected_xyz(app.document, "Move bot", PointMember::Pos, 0, -16384));
    // The first 44 characters reach just into the name of the next member, so this compares the id
    // and the position and leaves the variants' timeline out of the comparison.
    EXPECT_EQ(object_text(ObjectKind::Bot).substr(0, 44), R"({"Id":"b1","Pos":{"X":-16384,"Y":2,"Z":3},"V)");
    editor::select(app.document, 0, ObjectKind::Wall);
    // The result is an optional refusal, so true means refused and false means written. 2e5 is
    // turned down for a wall's end, while 16384 itself is inside the range: both limits are
    // inclusive.
    EXPECT_TRUE(editor::ui::write_selected_xyz(app.document, "Move wall end", PointMember::To, 1, 2e5));
    EXPECT_FALSE(editor::ui::write_selected_xyz(app.document, "Move wall end", PointMember::To, 1, 16384));
}

TEST_F(Inspector, EveryCoordinateFieldRefusesAPointOutsideTheMapAlike)
{
    using editor::arena::Vec3;
    namespace targets = editor::targets_panel;
    namespace props = editor::props_panel;
    // Builds the {X, Y, Z} value that the panels' queued edits carry. Those edits replace a whole
    // point, so the number under test goes into one axis and the other two are 0.
    const auto point = [](double x, double y, double z) { return editor::arena::xyz_value(Vec3 {x, y, z}); };
    // Each field's write of `n` into its axis, as the field does once a number is typed.
    const struct {
        const char* field;
        const char* arena;
        ObjectKind kind;
        int axis;
        // Gives the refusal when the field's own function answers with one. The bomb, prop and
        // target panels apply lists of edits and answer nothing here, so their entries return an
        // empty optional and their reason has to be looked for among the toasts.
        std::function<std::optional<std::string>(editor::ui::PropertiesTab&, double)> write;
    } fields[] = {
        {"zone X", R"({"Zones":[{"Id":"z1","Shape":"Box","Min":{"X":0,"Y":0,"Z":-16},"Max":{"X":100,"Y":50,"Z":128}}]})",
         ObjectKind::Zone, 0,
         [](auto& tab, double n) { return editor::inspector::apply_zone_edit(tab.document, editor::inspector::ZoneField::X, n); }},
        {"zone floor", R"({"Zones":[{"Id":"z1","Shape":"Box","Min":{"X":0,"Y":0,"Z":-16},"Max":{"X":100,"Y":50,"Z":128}}]})",
         ObjectKind::Zone, 2,
         [](auto& tab, double n) {
             return editor::inspector::apply_zone_edit(tab.document, editor::inspector::ZoneField::Floor, n);
         }},
        {"point Y", R"({"Points":[{"Id":"p1","Pos":{"X":0,"Y":0,"Z":0}}]})", ObjectKind::Point, 1,
         [](auto& tab, double n) { return editor::inspector::set_point_position(tab.document, {0, n, 0}); }},
        {"bomb At Z", R"({"Bomb":{"Site":"A","At":{"X":0,"Y":0,"Z":0}}})", ObjectKind::Bomb, 2,
         [&](auto& tab, double n) {
             std::vector<editor::bomb_panel::BombEdit> edits = {
                 editor::bomb_panel::Set {editor::arena::BombField::Spot, point(0, 0, n)}};
             editor::bomb_panel::apply_edits(tab, edits);
             return std::optional<std::string>();
         }},
        {"prop Pos X", R"({"Props":[{"Id":"pr1","Model":"Cube","Pos":{"X":0,"Y":0,"Z":0}}]})", ObjectKind::Prop, 0,
         [&](auto& tab, double n) {
             // The leading 0 is the place of the prop in the arena's list, as it is for the target
             // in the grid edit further down. Each fixture holds a single object, so 0 is the one
             // that was opened.
             props::apply_edits(tab, {props::PropEdit {0, props::PropEdit::Set {"Pos", point(n, 0, 0)}}});
             return std::optional<std::string>();
         }},
        {"target grid Origin Y",
         R"({"Targets":[{"Id":"t1","Grid":{"Origin":{"X":0,"Y":0,"Z":0},"Yaw":0,"Rows":1,"Cols":1}}]})",
         ObjectKind::Target, 1,
         [&](auto& tab, double n) {
             std::vector<targets::TargetEdit> edits;
             edits.push_back(targets::SetGridMember {0, "Origin", point(0, n, 0)});
             targets::apply_edits(tab, std::move(edits));
             return std::optional<std::string>();
         }},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.field);
        for (const double typed : {1e30, -16384.5, -1e300}) {
            open(f.arena, f.kind);
            // Toasts pile up over the writes, so they are cleared before each one. Otherwise the
            // reason read below could be left over from the number tried before.
            objects.actions.toasts.clear();
            const std::string before = text_of(document.arena);
            const auto revision = document.revision;
            // A field that answers tells why itself; the panels that queue their edits tell it as a toast.
            const auto answer = f.write(objects.tab, typed);
            const std::string told = answer.value_or(objects.actions.last_toast());
            // The same sentence is expected from each field, whichever way it was told. Indexing
            // the literal "XYZ" with the axis gives the letter, so axis 2 expects a message that
            // begins with Z.
            EXPECT_EQ(told, fmt::format("{} = {} is outside the map: a position stays within ±16384 u.",
                                        "XYZ"[f.axis], typed));
            EXPECT_EQ(text_of(document.arena), before) << typed;
            EXPECT_EQ(document.revision, revision) << typed;
        }
        // A number past the double range is refused too, whatever the field had made of it.
        open(f.arena, f.kind);
        const std::string before = text_of(document.arena);
        EXPECT_TRUE(f.write(objects.tab, std::numeric_limits<double>::infinity()) || !objects.actions.toasts.empty());
        EXPECT_EQ(text_of(document.arena), before);
        // The map's edge is written.
        objects.actions.toasts.clear();
        const auto revision = document.revision;
        // The limit holds for the typed number, not for the edges that follow from it: the zone
        // 100 wide that is centred on X = -16384 gets a side at -16434 and is still written. No
        // refusal, no toast and exactly one commit are expected.
        EXPECT_FALSE(f.write(objects.tab, -16384));
        EXPECT_TRUE(objects.actions.toasts.empty()) << objects.actions.last_toast();
        EXPECT_EQ(document.revision, revision + 1);
    }
}

TEST(NumberFields, TextThatIsNoNumberIsRefusedWithWhy)
{
    // The message quotes the typed text and tells which value stays, with its unit. The kept value
    // is shown to three decimals, so 0.12345 reads 0.123. A number with a letter after it and the
    // word "inf" are worded like any other text that is no number.
    const struct {
        const char* typed;
        const char* what;
        double kept;
        const char* unit;
        const char* refusal;
    } cases[] = {
        {"abc", "the shortest wait", 2, "s", "\u201cabc\u201d is not a number: the shortest wait stays 2 s."},
        {"1.5x", "X", 0.12345, "u", "\u201c1.5x\u201d is not a number: X stays 0.123 u."},
        {"inf", "Y", -3, "u", "\u201cinf\u201d is not a number: Y stays -3 u."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(editor::ui::not_a_number_refusal(c.typed, c.what, c.kept, c.unit), c.refusal) << c.typed;
}

TEST_F(InspectorOnApp, SpawnAndBotPositionAndYaw)
{
    open(R"({"Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":0}]},
             "Bots":[{"Id":"b1","Pos":{"X":1,"Y":2,"Z":3}},{"Id":"b2"}]})", ObjectKind::Spawn);
    std::string text = shown();
    EXPECT_TRUE(has(text, "Transform") && has(text, "Position") && has(text, "Yaw")) << text;
    EXPECT_FALSE(has(text, "Hiding spot")) << text;
    // 12.34567 is stored to three decimals as 12.346.
    editor::ui::write_selected_xyz(app.document, "Move spawn", PointMember::Pos, 0, 12.34567);
    EXPECT_EQ(object_text(ObjectKind::Spawn), R"({"Id":"s1","Pos":{"X":12.346,"Y":0,"Z":0},"Yaw":0})");
    // Yaw is brought into the half turn on either side of zero before it is stored: 190 less a
    // full turn of 360 is -170.
    editor::ui::write_selected_yaw(app.document, "Turn spawn", 190);
    EXPECT_EQ(object_text(ObjectKind::Spawn), R"({"Id":"s1","Pos":{"X":12.346,"Y":0,"Z":0},"Yaw":-170})");

    editor::select(app.document, 0, ObjectKind::Bot);
    text = shown();
    EXPECT_TRUE(has(text, "Hiding spot") && has(text, "MOVEMENT") && has(text, "WHEN IT SEES YOU")) << text;
    // The text passed here says "Move spawn" while a bot is selected, and the bot is what moves.
    // The selection decides the target; the text has no part in it.
    editor::ui::write_selected_xyz(app.document, "Move spawn", PointMember::Pos, 2, 5.0);
    EXPECT_EQ(object_text(ObjectKind::Bot), R"({"Id":"b1","Pos":{"X":1,"Y":2,"Z":5}})");
    // The rows run with the shown object selected and put the selection back afterwards.
    drawn_text([&] {
        editor::app::PropertiesWiring wired(app);
        // Bot 1 is drawn while bot 0 is selected. Were the selection not put back, the index
        // checked below would be 1. Bot 1 also has neither Pos nor Yaw, so the rows have to cope
        // with an object that lacks both.
        editor::inspector::transform_rows(wired.tab(), ObjectKind::Bot, 1);
    });
    EXPECT_EQ(app.document.selection.kind, ObjectKind::Bot);
    EXPECT_EQ(app.document.selection.index, 0u);
}

// A point member that is missing, or no {X, Y, Z}, leaves its whole row out: no title over empty space.
TEST_F(Inspector, APointThatIsMissingLeavesItsRowOut)
{
    // Two ways for a point to be unusable: the spawn has no Pos at all, and the wall's From is the
    // number 7 instead of an object. The wall's To is well formed, so its row must still be drawn
    // beside the missing one.
    open(R"({"Player":{"Spawns":[{"Id":"s1","Yaw":0}]},"Walls":[{"Id":"w1","From":7,"To":{"X":1,"Y":0,"Z":0}}]})",
         ObjectKind::Spawn);
    std::string text = shown();
    EXPECT_TRUE(has(text, "Transform") && has(text, "Yaw")) << text;
    EXPECT_FALSE(has(text, "Position")) << text;

    editor::select(document, 0, ObjectKind::Wall);
    text = shown();
    EXPECT_TRUE(has(text, "Ends") && has(text, "To") && has(text, "Height")) << text;
    EXPECT_FALSE(has(text, "From")) << text;
}

TEST_F(Inspector, ZoneRolePositionSizeAndYaw)
{
    open(R"({"Zones":[{"Id":"z1","Shape":"Box","Min":{"X":0,"Y":0,"Z":-16},"Max":{"X":100,"Y":50,"Z":128},"Role":"Fail"}]})",
         ObjectKind::Zone);
    std::string text = shown();
    EXPECT_TRUE(has(text, "Does") && has(text, "Fail zone") && has(text, "Position (floor middle)") && has(text, "Size") &&
                has(text, "Yaw") && has(text, "Win & lose: it fails the run") && has(text, "red cage"))
        << text;
    editor::inspector::apply_zone_edit(document, editor::inspector::ZoneField::W, 3); // raised to 8
    EXPECT_EQ(object_text(ObjectKind::Zone),
              R"({"Id":"z1","Shape":"Box","Min":{"X":46,"Y":0,"Z":-16},"Max":{"X":54,"Y":50,"Z":128},"Role":"Fail"})");
    // The typed floor is not the stored Min.Z, which lies 16 below it: a floor of 100 gives 84.
    // The height is kept, so Max.Z follows from 84 + 144 = 228, where 144 was the distance from
    // -16 to 128.
    editor::inspector::apply_zone_edit(document, editor::inspector::ZoneField::Floor, 100);
    EXPECT_EQ(object_text(ObjectKind::Zone),
              R"({"Id":"z1","Shape":"Box","Min":{"X":46,"Y":0,"Z":84},"Max":{"X":54,"Y":50,"Z":228},"Role":"Fail"})");
    // 45.12345 is kept to three decimals and not to whole degrees. The new member goes in after
    // Max and before Role, which the expected text pins by naming both neighbours.
    editor::inspector::set_zone_yaw(document, 45.12345);
    EXPECT_TRUE(has(object_text(ObjectKind::Zone), R"("Max":{"X":54,"Y":50,"Z":228},"Yaw":45.123,"Role":"Fail")"));
    editor::inspector::set_zone_role(document, "Wake");
    EXPECT_TRUE(has(object_text(ObjectKind::Zone), R"("Role":"Wake")"));
    text = shown();
    EXPECT_TRUE(has(text, "No bot comes out on it yet.") && has(text, "Pick bots")) << text;
    EXPECT_FALSE(has(text, "Used by")) << text;
    const auto revision = document.revision;
    editor::inspector::set_zone_role(document, "Wake"); // the current role writes nothing
    EXPECT_EQ(document.revision, revision);
}

TEST_F(Inspector, ATypedZoneValueIsRoundedToThreeDecimalsBeforeItIsWritten)
{
    open(R"({"Zones":[{"Id":"z1","Shape":"Box","Min":{"X":0,"Y":0,"Z":-16},"Max":{"X":100,"Y":50,"Z":128},"Role":"Fail"}]})",
         ObjectKind::Zone);
    // 10.0625 is 10.063 to three decimals: the zone is that wide about its centre. Halved first, each side would be
    // rounded on its own and the zone would come out 10.062 wide.
    editor::inspector::apply_zone_edit(document, editor::inspector::ZoneField::W, 10.0625);
    EXPECT_EQ(object_text(ObjectKind::Zone),
              R"({"Id":"z1","Shape":"Box","Min":{"X":44.969,"Y":0,"Z":-16},"Max":{"X":55.032,"Y":50,"Z":128},"Role":"Fail"})");
    // A centre typed as -0.0004 is 0: the zone stands even about it.
    editor::inspector::apply_zone_edit(document, editor::inspector::ZoneField::X, -0.0004);
    EXPECT_EQ(object_text(ObjectKind::Zone),
              R"({"Id":"z1","Shape":"Box","Min":{"X":-5.031,"Y":0,"Z":-16},"Max":{"X":5.031,"Y":50,"Z":128},"Role":"Fail"})");
}

TEST_F(Inspector, FacingTheCameraTurnsAZoneByItsOwnYawRule)
{
    open(R"({"Zones":[{"Id":"z1","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":9,"Y":9,"Z":20},"Role":"Fail"},
                      {"Id":"z2","Shape":"Cylinder","Center":{"X":0,"Y":0,"Z":0}}]})",
         ObjectKind::Zone);
    // face_camera takes the yaw as a number of its own. The fixture's camera is set as well, so
    // that the camera and the argument agree.
    const auto face = [&](double yaw) {
        camera.yaw = static_cast<float>(yaw);
        editor::selection::face_camera(document, camera.yaw);
    };
    // A zone turns in whole degrees, also when the keys turn it from a yaw the zone's own field gave it.
    face(190.4);
    EXPECT_EQ(object_text(ObjectKind::Zone), R"({"Id":"z1","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":9,"Y":9,"Z":20},"Yaw":-170,"Role":"Fail"})");
    editor::inspector::set_zone_yaw(document, 10.5);
    // The field above kept the half degree of 10.5. Turning by 1 from there ends on 12, a whole
    // degree, and not on 11.5.
    editor::selection::rotate_selected(document, 1);
    EXPECT_EQ(object_text(ObjectKind::Zone), R"({"Id":"z1","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":9,"Y":9,"Z":20},"Yaw":12,"Role":"Fail"})");
    // A yaw of 0 is stored by leaving the member out, so the zone's text is again what it was when
    // it was opened.
    face(0);
    EXPECT_EQ(object_text(ObjectKind::Zone), R"({"Id":"z1","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":9,"Y":9,"Z":20},"Role":"Fail"})");
    editor::select(document, 1, ObjectKind::Zone);
    // A cylinder has no direction to turn, so facing the camera must not add a Yaw to it: the text
    // stays as opened.
    face(45);
    EXPECT_EQ(object_text(ObjectKind::Zone, 1), R"({"Id":"z2","Shape":"Cylinder","Center":{"X":0,"Y":0,"Z":0}})");
}

TEST_F(Inspector, FacingTheCameraTurnsABotsFirstYawKeysAndItsYawFieldDoesNot)
{
    // The first frame is 1/30 s without a rate and 1/10 s at 10 frames a second; a key aimed at a point keeps
    // its value, and so do later keys.
    open(R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":0,"Variants":[
               {"Id":"v1","Timeline":{"Yaw":[{"T":0,"V":5},{"T":0.03,"V":6},{"T":0.05,"V":7},
                                             {"T":0,"V":8,"At":{"X":1,"Y":1,"Z":0}},{"T":0,"V":9,"At":null}]}},
               {"Id":"v2","Timeline":{"Fps":10,"Yaw":[{"T":0.1,"V":5},{"T":0.2,"V":6}]}},
               {"Id":"v3","Recipe":{"Kind":"Wide"}}]}]})",
         ObjectKind::Bot);
    const std::string before = object_text(ObjectKind::Bot);
    editor::ui::write_selected_yaw(document, "Turn spawn", 100);
    std::string after = before;
    // The expected text is made from the old one by swapping the 8 characters of the first
    // "Yaw":0, for the new value. The first match is the bot's own Yaw, since it stands before the
    // variants, so this states that none of the timeline keys changed.
    after.replace(after.find(R"("Yaw":0,)"), 8, R"("Yaw":100,)");
    EXPECT_EQ(object_text(ObjectKind::Bot), after);

    // -30.25 has an exact float value, so passing through the camera's float yaw adds no stray
    // digits to the expected text. A bot keeps the quarter degree, where a zone would have gone to
    // a whole one.
    camera.yaw = -30.25f;
    // Traced by key: without a rate the first frame ends at 0.0333 s, so the keys at 0 and 0.03
    // turn and the one at 0.05 does not. At 10 frames a second the key at 0.1 turns and the one at
    // 0.2 stays. A null At does not count as aiming at a point, so that key turns too. The variant
    // with a recipe has no keys and is left alone.
    editor::selection::face_camera(document, camera.yaw);
    EXPECT_EQ(object_text(ObjectKind::Bot),
              R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":-30.25,"Variants":[)"
              R"({"Id":"v1","Timeline":{"Yaw":[{"T":0,"V":-30.25},{"T":0.03,"V":-30.25},{"T":0.05,"V":7},)"
              R"({"T":0,"V":8,"At":{"X":1,"Y":1,"Z":0}},{"T":0,"V":-30.25,"At":null}]}},)"
              R"({"Id":"v2","Timeline":{"Fps":10,"Yaw":[{"T":0.1,"V":-30.25},{"T":0.2,"V":6}]}},)"
              R"({"Id":"v3","Recipe":{"Kind":"Wide"}}]})");
}

TEST_F(Inspector, WallHeightRoleAndLength)
{
    open(R"({"Walls":[{"Id":"w1","From":{"X":0,"Y":0,"Z":0},"To":{"X":100,"Y":100,"Z":40},"Role":"Teleport"}]})",
         ObjectKind::Wall);
    std::string text = shown();
    // The length is measured across the floor: 100 by 100 gives 141.4, shown as 141 u. Counting
    // the 40 of height between the ends would give 147. "Teleport" is not a role that the role
    // choice writes, and the wall is still described as a red fence.
    EXPECT_TRUE(has(text, "Ends") && has(text, "From") && has(text, "141 u") && has(text, "red fence")) << text;
    struct Case {
        double typed;
        const char* stored;
    };
    // A height below 16 is raised to 16, and 16.0004 is stored as 16 after rounding to three
    // decimals. Larger values keep their fraction.
    for (const Case& c : {Case{10, "16"}, Case{16.0004, "16"}, Case{200.5, "200.5"}}) {
        editor::inspector::set_wall_height(document, c.typed);
        EXPECT_TRUE(has(object_text(ObjectKind::Wall), std::string(R"("Height":)") + c.stored)) << c.typed;
    }
    editor::inspector::set_wall_role(document, true);
    EXPECT_TRUE(has(object_text(ObjectKind::Wall), R"("Role":"Marker")"));
    editor::inspector::set_wall_role(document, false);
    EXPECT_TRUE(has(object_text(ObjectKind::Wall), R"("Role":"Fail")")); // written, not dropped
    // Setting the Y of To back to 0 leaves a wall from (0, 0) to (100, 0), so the length becomes
    // 100 u. To still lies 40 higher, which again does not count.
    editor::ui::write_selected_xyz(document, "Move wall end", PointMember::To, 1, 0);
    EXPECT_EQ(editor::inspector::wall_length_text(*editor::objects_of_kind(document.arena, ObjectKind::Wall)[0]), "100 u");
}

// A release pairs its trigger with its own member: a bot released on entering a zone does not come out on a point
// that its release names under "Point", nor one released on seeing a point on a zone named under "Zone".
TEST_F(Inspector, AReleaseCountsOnlyThroughTheMemberItsTriggerReads)
{
    open(R"({"Points":[{"Id":"pt-1","Role":"Wake","Pos":{"X":0,"Y":0,"Z":0}}],
             "Zones":[{"Id":"z1","Role":"Wake","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":9,"Y":9,"Z":9}}],
             "Bots":[{"Id":"b1","Name":"Ana","Release":{"When":"ZoneEntered","Point":"pt-1"}},
                     {"Id":"b2","Name":"Bo","Release":{"When":"PointSeen","Zone":"z1"}}]})",
         ObjectKind::Point);
    std::string text = shown();
    EXPECT_FALSE(has(text, "Used by")) << text;
    EXPECT_FALSE(has(text, "Ana comes out")) << text;
    EXPECT_TRUE(has(text, "No bot comes out on it yet.")) << text;
    // The same arena seen from the other side: the second bot names this zone, but its trigger is
    // about seeing a point, so the zone must not list it.
    editor::select(document, 0, ObjectKind::Zone);
    text = shown();
    EXPECT_FALSE(has(text, "Bo comes out")) << text;
    EXPECT_TRUE(has(text, "No bot comes out on it yet.")) << text;
}

TEST_F(Inspector, PointRoleRadiusAndPosition)
{
    open(R"({"Points":[{"Id":"p1","Pos":{"X":10,"Y":20,"Z":30}}],
             "Bots":[{"Id":"b1","Name":"A","Release":{"When":"PointSeen","Point":"p1"}},
                     {"Id":"b2","Name":"B","Release":{"When":"PointSeen","Point":"p1"}}]})",
         ObjectKind::Point);
    std::string text = shown();
    EXPECT_TRUE(has(text, "Marker") && has(text, "Does nothing by itself: events use it.")) << text;
    // Bots that share the same trigger and point are gathered into one line, with their names
    // joined and the verb in the plural. The point has no Role at this stage, so it can be used by
    // a release without being a wake-up point.
    EXPECT_TRUE(has(text, "A, B come out when the player sees it")) << text;
    struct Case {
        double typed;
        const char* stored;
    };
    // A radius below 1 is raised to 1. The closing brace in the comparison pins that the number
    // ends there and that Radius is the last member, so 2.5004 would not pass for 2.5.
    for (const Case& c : {Case{0.2, "1"}, Case{2.5004, "2.5"}, Case{40, "40"}}) {
        editor::inspector::set_point_radius(document, c.typed);
        EXPECT_TRUE(has(object_text(ObjectKind::Point), std::string(R"("Radius":)") + c.stored + "}")) << c.typed;
    }
    editor::inspector::set_point_position(document, {10, 25, 30});
    EXPECT_TRUE(has(object_text(ObjectKind::Point), R"("Pos":{"X":10,"Y":25,"Z":30})"));
    editor::inspector::set_point_role(document, "Wake");
    text = shown();
    EXPECT_TRUE(has(text, "line-of-sight") && has(text, "Pick bots")) << text;
    // The pick is kept as the id of the object that waits for bots. Asking a second time with the
    // same id clears it, which makes the one button both start and end the picking.
    editor::inspector::toggle_pick_bots(objects.pointer.picking_wake_bots, "p1");
    EXPECT_EQ(objects.pointer.picking_wake_bots, std::optional<std::string>("p1"));
    editor::inspector::toggle_pick_bots(objects.pointer.picking_wake_bots, "p1");
    EXPECT_FALSE(objects.pointer.picking_wake_bots);
}

// A click on the last item the row draws (the "Marker" choice), pressed and released over the frames.
TEST_F(Inspector, PointRoleChoicesAgainstTheStoredRole)
{
    struct Case {
        const char* role;
        const char* after; // the point's text after "Marker" is clicked
    };
    const Case cases[] = {
        {R"("Role":"Teleport")", R"({"Id":"p1","Role":"Marker"})"},
        {R"("Role":"Wake")", R"({"Id":"p1","Role":"Marker"})"},
        {R"("Role":"Marker")", R"({"Id":"p1","Role":"Marker"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        open(std::string(R"({"Points":[{"Id":"p1",)") + c.role + "}]}", ObjectKind::Point);
        const auto revision = document.revision;
        // The role is copied into a string of its own because the click rewrites the very object
        // it was read from, while the row and the last check still need the old role.
        const std::string stored(::arena::json::str_field(*editor::objects_of_kind(document.arena, ObjectKind::Point)[0], "Role"));
        // The helper draws the row in four frames: one to find the last item's place, then one
        // each to hover, press and release. The row acts on the release. It is given the old role
        // in all four frames.
        editor::testing::click_last_widget([&] { editor::inspector::point_role_row(stored, document); });
        EXPECT_EQ(object_text(ObjectKind::Point), c.after);
        // Choosing the role that is already stored must commit nothing, so the revision moves for
        // "Teleport" and "Wake" and stands still for "Marker".
        EXPECT_EQ(document.revision != revision, stored != "Marker");
    }
}

TEST_F(Inspector, PathPointsAndExtension)
{
    open(R"({"Paths":[{"Id":"g1","Points":[{"X":0,"Y":0,"Z":0},{"X":3,"Y":4,"Z":100},{"X":3,"Y":4,"Z":0}]},
                      {"Id":"g2","Points":[{"X":0,"Y":0,"Z":0}]}]})",
         ObjectKind::Path);
    // The tab shows the number of points and the length across the floor: from (0, 0) to (3, 4) is
    // 5, and the last step goes straight down from 100 to 0 and adds nothing.
    EXPECT_TRUE(has(shown(), "3 · 5 u long"));
    editor::inspector::remove_last_point(document);
    EXPECT_EQ(object_text(ObjectKind::Path), R"({"Id":"g1","Points":[{"X":0,"Y":0,"Z":0},{"X":3,"Y":4,"Z":100}]})");
    // Starting an extension does two things: it notes the index of the path that the next points
    // go to, and it switches to the Path tool that places them.
    editor::inspector::toggle_path_extension(objects.tab, 0);
    EXPECT_EQ(objects.pointer.extending_path, std::optional<std::size_t>(0));
    EXPECT_EQ(objects.actions.tool, editor::Tool {editor::BasicTool::Path});
    editor::inspector::toggle_path_extension(objects.tab, 1); // moves the extension to the other path
    EXPECT_EQ(objects.pointer.extending_path, std::optional<std::size_t>(1));
    editor::inspector::toggle_path_extension(objects.tab, 1);
    EXPECT_FALSE(objects.pointer.extending_path);
}

TEST_F(Inspector, ZeduvaAndRouteRowsOnlyShow)
{
    const std::string long_note(300, 'n');
    open(std::string(R"({"Zeduvas":[{"Id":"l1","Grenade":"weapon_incgrenade","StandPos":{"X":-0.4,"Y":2.5,"Z":-2.5},
        "Radius":12.5,"Click":"Both","Flight":{"Path":[[0,1,2,3],[0.1,1,2,3]]},"Note":"  )") + long_note + R"(  "},
        {"Id":"l2","Click":"Left","Note":"   ","Flight":{"Path":[[0,1,2]]}}],
        "Routes":[{"Id":"r1","Recording":{"Frames":[)" + std::string("{},") + std::string(R"({}]}},{"Id":"r2"}]})"),
         ObjectKind::Zeduva);
    std::string text = shown();
    // Coordinates are shown as whole numbers, with halves going away from zero: 2.5 reads 3 and
    // -2.5 reads -3, while -0.4 reads -0 with its sign kept. The note loses its outer spaces
    // before it is cut to 120 characters.
    EXPECT_TRUE(has(text, "incendiary") && has(text, "-0  3  -3") && has(text, "none") && has(text, "12.5 u") &&
                has(text, "flight recorded") && has(text, "Both mouse buttons") &&
                has(text, std::string(120, 'n')) && has(text, "Record in game panel"))
        << text;
    // One more character than the limit must not be found. The note holds 300 of them, so this
    // would match if the cut were missing or came later.
    EXPECT_FALSE(has(text, std::string(121, 'n')));
    EXPECT_FALSE(has(text, "Delete"));
    editor::select(document, 1, ObjectKind::Zeduva);
    text = shown();
    // What counts as absent: no StandPos reads as "-", and a path with a single entry of three
    // numbers is not a recorded flight. A note of spaces, a missing radius and the plain left
    // click leave their rows out altogether.
    EXPECT_TRUE(has(text, "no flight recorded") && has(text, "Stand -")) << text;
    EXPECT_FALSE(has(text, "Click") || has(text, "Note") || has(text, "Radius")) << text;
    editor::select(document, 0, ObjectKind::Route);
    text = shown();
    // The recording gives no Rate, and its two frames are still counted. The route after it has no
    // Recording at all and counts 0 frames.
    EXPECT_TRUE(has(text, "Length 0.0 s") && has(text, "Frames 2")) << text;
    editor::select(document, 1, ObjectKind::Route);
    EXPECT_TRUE(has(shown(), "Frames 0"));
}

TEST_F(Inspector, ReadOnlyTexts)
{
    EXPECT_EQ(editor::ui::point_text(std::nullopt), "-");
    EXPECT_EQ(editor::ui::point_text(editor::arena::Vec3 {-0.4, 2.5, -2.5}), "-0  3  -3");
    // A word that is not known is shown as it stands, so that unexpected data stays visible. An
    // empty one reads as the left mouse button.
    EXPECT_EQ(editor::inspector::zeduva_click_text("Wiggle"), "Wiggle");
    EXPECT_EQ(editor::inspector::zeduva_click_text(""), "Left mouse button");
    EXPECT_EQ(editor::inspector::zeduva_radius_text(150), "150 u");
    // 129 frames at a rate of 64 are 128 steps of 1/64 s, which is 2 s. The list is built by a
    // lambda called on the spot, which puts a comma before each frame but the first.
    const auto route = parse(R"({"Recording":{"Rate":64,"Frames":[)" + [] {
        std::string frames;
        for (int i = 0; i < 129; ++i)
            frames += i ? ",{}" : "{}";
        return frames;
    }() + "]}}");
    EXPECT_EQ(editor::inspector::route_length_text(route), "2.0 s");
    // The limit of 120 counts characters, not bytes: the é takes two bytes in UTF-8 and still
    // counts as one, leaving room for 119 of the 130 letters. The leading spaces are taken off
    // before the counting.
    EXPECT_EQ(editor::ui::short_note("  é" + std::string(130, 'x')), "é" + std::string(119, 'x'));
}

TEST_F(Inspector, UsedByLines)
{
    // The win rule is about killing the bots, so a Finish zone does not decide the run here, while
    // AfterFail names the checkpoint. The zones tested below share the id z1 and differ in their
    // role, so the first line stays the same and the second depends on the role.
    const auto arena = parse(R"({"Rules":{"Win":{"When":"AllBotsDead"},"AfterFail":"Checkpoint"},
        "Bots":[{"Id":"b1","Name":"Ana","Release":{"When":"ZoneEntered","Zone":"z1"}}],
        "Bomb":{"Planter":"b1"}})");
    const auto zone = [](std::string_view role) { return parse(std::string(R"({"Id":"z1","Role":")") + std::string(role) + "\"}"); };
    using editor::inspector::uses_of;
    EXPECT_EQ(uses_of(arena, zone("Fail"), ObjectKind::Zone),
              (std::vector<std::string>{"Ana comes out when the player enters it", "Win & lose: it fails the run"}));
    EXPECT_EQ(uses_of(arena, zone("Finish"), ObjectKind::Zone),
              (std::vector<std::string>{"Ana comes out when the player enters it"}));
    EXPECT_EQ(uses_of(arena, zone("Checkpoint"), ObjectKind::Zone),
              (std::vector<std::string>{"Ana comes out when the player enters it", "After a fail: the run goes back here"}));
    EXPECT_TRUE(uses_of(parse("{}"), parse(R"({"Id":"z9","Role":"Marker"})"), ObjectKind::Zone).empty());
    EXPECT_EQ(uses_of(arena, parse(R"({"Id":"b1"})"), ObjectKind::Bot),
              (std::vector<std::string>{"the bomb: it plants the C4"}));
    // Event rows that name the object in their trigger or an action, by label; a text that only reads like the id
    // names nothing.
    const auto with_events = parse(R"({"Events":[{"Id":"e1","When":{"Event":"ZoneLeft","Zone":"z1"},"Do":[{"Win":true}]},
        {"When":{"Event":"Start"},"Do":[{"Hud":"z1 is near"},{"Mark":"z1"}]}]})");
    // An event without an Id is named by its place counted from 0, so the second one is #1. Its
    // Hud text begins with z1 and adds no line of its own; the Mark action is what makes it a use.
    EXPECT_EQ(uses_of(with_events, zone("Marker"), ObjectKind::Zone),
              (std::vector<std::string>{"event e1: when the player leaves", "event #1: highlight"}));
}

TEST_F(Inspector, BombSectionEdits)
{
    open(R"({"Bots":[{"Id":"b1"}],"Bomb":{"Site":"A","Kit":"Given"}})", ObjectKind::Bomb);
    std::string text = shown();
    EXPECT_TRUE(has(text, "Site") && has(text, "Planter") && has(text, "Spawned") && has(text, "given (5 s)") &&
                has(text, "never defuses"))
        << text;
    using editor::bomb_panel::BombEdit;
    using editor::bomb_panel::Set;
    struct Case {
        double typed;
        bool timer;
        const char* member; // none: removed
    };
    // 40 typed for the timer removes the member, but 40.0004 is stored as 40: the comparison with
    // 40 comes before the rounding. The timer is kept between 10 and 90. For the plant time, 0 and
    // below remove the member, while 0.0004 is above 0 and is therefore stored, as a rounded 0.
    const Case cases[] = {{40, true, nullptr}, {5, true, "10"}, {120, true, "90"}, {40.0004, true, "40"},
                          {0, false, nullptr}, {-3, false, nullptr}, {0.0004, false, "0"}, {2.5, false, "2.5"}};
    for (const Case& c : cases) {
        const Set set = c.timer ? editor::bomb_panel::timer_edit(c.typed) : editor::bomb_panel::plant_at_edit(c.typed);
        EXPECT_EQ(set.field, c.timer ? editor::arena::BombField::Timer : editor::arena::BombField::PlantAt);
        EXPECT_EQ(set.value ? text_of(*set.value) : std::string("none"), c.member ? c.member : "none") << c.typed;
    }
    const auto revision = document.revision;
    using editor::arena::BombField;
    // Sets two members and removes one in a single call. Planter lands between Site and Timer
    // whatever the order of the edits, and an edit with no value takes Kit out.
    std::vector<BombEdit> edits = {editor::bomb_panel::timer_edit(55),
                                   Set {BombField::Planter, base::json::Value(std::string("b1"))},
                                   Set {BombField::Kit, std::nullopt}};
    editor::bomb_panel::apply_edits(objects.tab, edits);
    EXPECT_EQ(object_text(ObjectKind::Bomb), R"({"Site":"A","Planter":"b1","Timer":55})");
    EXPECT_EQ(document.revision, revision + 1); // several edits, one commit
    std::vector<BombEdit> pick = {editor::bomb_panel::PickSpot {}};
    editor::bomb_panel::apply_edits(objects.tab, pick);
    // Picking a spot is handed to the panel's actions and changes no member yet, so it is recorded
    // as a call and the revision stays as it was.
    EXPECT_EQ(objects.panel.calls.back(), "pick_bomb_spot");
    EXPECT_EQ(document.revision, revision + 1);

    open(R"({"Bomb":{"Kit":"Given","Site":"B"}})", ObjectKind::Bomb);
    std::vector<BombEdit> timer = {editor::bomb_panel::timer_edit(20)};
    editor::bomb_panel::apply_edits(objects.tab, timer);
    EXPECT_EQ(object_text(ObjectKind::Bomb), R"({"Timer":20,"Kit":"Given","Site":"B"})"); // in front of Kit

    // Here Bomb is a number, not an object, so there is nothing to set a member on. The edit is
    // dropped without a commit, which differs from the wall setters, whose write to a missing
    // object still raises the revision.
    open(R"({"Bomb":3})");
    std::vector<BombEdit> dropped = {Set {BombField::Site, base::json::Value(std::string("A"))}};
    const auto before = document.revision;
    editor::bomb_panel::apply_edits(objects.tab, dropped);
    EXPECT_EQ(document.revision, before);
}

// The Planter row's face: "Spawned" without a planter, a bot by its name and its id (its id alone when it has no
// name, so that it reads as the id the checks name), and a planter that names no bot of the arena shown as the name
// it holds, in the error colour, so that it does not read as a bomb the runtime spawns.
TEST_F(Inspector, ThePlanterRowShowsAMissingBotInTheErrorColour)
{
    struct Case {
        const char* bomb;
        const char* face;
        ImU32 colour;
        const char* not_shown;
    };
    const Case cases[] = {
        {R"({"Site":"A"})", "Spawned", IM_COL32(0xe3, 0xe3, 0xe3, 0xff), "b99"},
        {R"({"Site":"A","Planter":"b99"})", "b99", IM_COL32(0xec, 0x5b, 0x62, 0xff), "Spawned"},
        {R"({"Site":"A","Planter":"b1"})", "Anna \u00b7 b1", IM_COL32(0xe3, 0xe3, 0xe3, 0xff), "Spawned"},
        {R"({"Site":"A","Planter":"b2"})", "b2", IM_COL32(0xe3, 0xe3, 0xe3, 0xff), "Bot 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bomb);
        open(std::string(R"({"Bots":[{"Id":"b1","Name":"Anna"},{"Id":"b2"}],"Bomb":)") + c.bomb + "}",
             ObjectKind::Bomb);
        // Each drawn in a window large enough to hold the whole tab, so that no glyph is left out as clipped.
        const auto in_window = [&](auto&& draw) {
            ImGui::GetIO().DeltaTime = 1.0f / 60;
            ImGui::NewFrame();
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(480, 880));
            ImGui::Begin("planter");
            ImGui::LogToBuffer();
            std::vector<ImDrawVert> vertices = editor::testing::drawn_vertices(draw);
            // The log is copied before LogFinish, which empties ImGui's buffer. The vertices are
            // gathered inside the same frame, so the glyphs and the text describe the same
            // drawing.
            std::string logged = ImGui::GetCurrentContext()->LogBuffer.c_str();
            ImGui::LogFinish();
            ImGui::End();
            ImGui::Render();
            std::erase(logged, '\n');
            return std::pair {vertices, logged};
        };
        // The expected text is drawn by itself first to learn its glyphs. These are then looked
        // for among the tab's vertices in the wanted colour, since the log holds the words but not
        // how they are coloured.
        const auto alone = in_window([&] { ImGui::TextUnformatted(c.face); }).first;
        const auto [drawn, text] = in_window([&] { editor::ui::properties_tab(objects.tab); });
        EXPECT_TRUE(editor::testing::drawn_among(drawn, alone, c.colour)) << text;
        // The planter's row, from its label to the next row's.
        const std::size_t row = text.find("Planter");
        ASSERT_NE(row, std::string::npos) << text;
        // Cuts the text from "Planter" to the following "plant at", because a word such as
        // "Spawned" may well stand in another row. If the second label were missing, the rest of
        // the text would be taken.
        const std::string planter_row = text.substr(row, text.find("plant at", row) - row);
        EXPECT_FALSE(has(planter_row, c.not_shown)) << planter_row;
    }
}

TEST_F(Inspector, HeaderDeleteLabelsAndProblems)
{
    // Kinds that the inspector only shows have no delete label, so their header gets no delete
    // button.
    EXPECT_FALSE(editor::ui::delete_label(ObjectKind::Zeduva));
    EXPECT_FALSE(editor::ui::delete_label(ObjectKind::Route));
    EXPECT_EQ(editor::ui::delete_label(ObjectKind::Spawn), std::optional<std::string_view>("Delete spawn (Del)"));
    EXPECT_EQ(editor::ui::delete_label(ObjectKind::Bomb), std::optional<std::string_view>("Delete (Del)"));
    EXPECT_EQ(editor::ui::severity_colour(2), 0xec5b62u);
    EXPECT_EQ(editor::ui::severity_colour(0), 0xb4b4b4u);

    // Both zones carry the same name and the second is selected. The problem names the id z1, so
    // it must not show here: ids tie a problem to its object, names do not.
    open(R"({"Name":"Duel","Zones":[{"Id":"z1","Name":"Gate"},{"Id":"z2","Name":"Gate"}]})", ObjectKind::Zone, 1);
    objects.checks.problems = {editor::validate::problem_entry(std::uint8_t {2}, "x", std::string_view("z1"), "first gate is off"),
                    editor::validate::problem_entry(std::uint8_t {1}, "y", std::nullopt, "the arena has no spawn")};
    std::string text = shown();
    EXPECT_FALSE(has(text, "first gate is off") || has(text, "the arena has no spawn")) << text;
    editor::select(document, 0, ObjectKind::Zone);
    text = shown();
    EXPECT_TRUE(has(text, "first gate is off")) << text;
    EXPECT_FALSE(has(text, "the arena has no spawn")) << text;
    editor::select(document, 0, ObjectKind::None);
    text = shown();
    // A problem without an id belongs to the arena as a whole and shows only once nothing is
    // selected.
    EXPECT_TRUE(has(text, "the arena has no spawn") && has(text, "Duel")) << text;
    // Index 7 does not exist. A selection that has gone stale falls back to the overview instead
    // of drawing rows for a missing object.
    editor::select(document, 7, ObjectKind::Zone); // gone: the overview
    EXPECT_TRUE(has(shown(), "Select a part in the view or the Outline"));
}

// A problem that appears while the author works in the inspector must not move the fields: a click aimed at one
// would land on its neighbour. Each point of a column across the fields is probed for the control under the
// pointer, before and after a problem of the shown object appears.
TEST_F(Inspector, AProblemAppearingMovesNoFieldUnderThePointer)
{
    open(R"({"Zones":[{"Id":"z1","Shape":"Box","Min":{"X":0,"Y":0,"Z":-16},"Max":{"X":100,"Y":50,"Z":128},"Role":"Fail"}]})",
         ObjectKind::Zone);
    ImGuiIO& io = ImGui::GetIO();
    const auto control_under = [&](ImVec2 pointer) {
        io.MousePos = pointer;
        io.DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(360, 880));
        ImGui::Begin("properties", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove);
        editor::ui::properties_tab(objects.tab);
        // HoveredId is set while the widgets are being submitted and belongs to the frame in
        // progress, so it is read before the frame ends. It is 0 where no control lies under the
        // pointer.
        const ImGuiID hovered = ImGui::GetCurrentContext()->HoveredId;
        ImGui::End();
        ImGui::Render();
        return hovered;
    };
    const auto column = [&](float x) {
        control_under(ImVec2(-1, -1)); // the window exists before the pointer is tested against it
        std::vector<ImGuiID> controls;
        // Steps of 3 over a height of 400 give 134 probes, each a full frame. The place in the
        // list times 3 gives the height back, which the message at the end uses.
        for (float y = 0; y < 400; y += 3)
            controls.push_back(control_under(ImVec2(x, y)));
        return controls;
    };
    for (const float x : {90.0f, 200.0f, 340.0f}) {
        objects.checks.problems.clear();
        const std::vector<ImGuiID> before = column(x);
        // Guards against a column that misses the fields: if nearly all probes hit empty space,
        // the comparison below would pass without having tested anything.
        ASSERT_GT(std::count_if(before.begin(), before.end(), [](ImGuiID id) { return id != 0; }), 3) << x;
        objects.checks.problems = {editor::validate::problem_entry(std::uint8_t {2}, "x", std::string_view("z1"),
                                                                   "the zone is off the map")};
        // Makes sure that the problem is really drawn; otherwise two equal columns would prove
        // nothing. This goes through another window, so it does not disturb the ids or the layout
        // of the probed one.
        ASSERT_TRUE(has(shown(), "the zone is off the map"));
        const std::vector<ImGuiID> after = column(x);
        std::vector<std::size_t> moved; // the heights at which another control now lies under the pointer
        // Heights that were empty before are skipped, so a control appearing in free space is
        // allowed. What is not allowed is that a height which had a control now has another one or
        // none.
        for (std::size_t i = 0; i < before.size(); ++i)
            if (before[i] != 0 && after[i] != before[i])
                moved.push_back(3 * i);
        // The message is put together only when the expectation fails. In that case the list has
        // at least one entry, so front() has something to read.
        EXPECT_TRUE(moved.empty()) << "x " << x << ": " << moved.size() << " heights, the first at y " << moved.front();
    }
}

// From the right edge of the header: the delete button, then "Fly to it (G)"; without a delete button the fly
// button takes the edge.
// One frame of an inspector header alone in a window 360 wide, the pointer at `pointer`; gives its clicks and, in
// `right`, where the header ended.
editor::ui::HeaderClicks header_frame(ImVec2 pointer, bool down, std::string_view title,
                                      std::optional<std::string_view> delete_label, float* right = nullptr)
{
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = pointer;
    io.MouseDown[0] = down;
    io.DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(360, 120));
    ImGui::Begin("header", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove);
    const editor::ui::HeaderClicks clicks = editor::ui::inspector_header(0xff3d5a, title, delete_label);
    // Read right after the header and before the window ends, since it asks for the rectangle of
    // the last item submitted, which is the header itself.
    if (right)
        *right = ImGui::GetItemRectMax().x;
    ImGui::End();
    ImGui::Render();
    return clicks;
}

TEST_F(Inspector, TheHeadersDeleteButtonTakesTheRightEdge)
{
    const auto frame = [](ImVec2 pointer, bool down, std::optional<std::string_view> delete_label) {
        return header_frame(pointer, down, "Zone 1", delete_label);
    };
    // A button acts on the release over it, so a click takes three frames at one place: hover,
    // press, release. The clicks of the last frame are the ones that count.
    const auto click = [&](float x, std::optional<std::string_view> delete_label) {
        frame(ImVec2(x, 20), false, delete_label);
        frame(ImVec2(x, 20), true, delete_label);
        return frame(ImVec2(x, 20), false, delete_label);
    };
    const float right = 360 - ImGui::GetStyle().WindowPadding.x;
    // The buttons are aimed at from the window's inner right edge: 12 to the left of it lies the
    // first one and 38 to the left the second, 26 apart. Each check also asks that the other
    // button stayed quiet.
    editor::ui::HeaderClicks clicks = click(right - 12, std::string_view("Delete (Del)"));
    EXPECT_TRUE(clicks.remove);
    EXPECT_FALSE(clicks.fly);
    clicks = click(right - 38, std::string_view("Delete (Del)"));
    EXPECT_TRUE(clicks.fly);
    EXPECT_FALSE(clicks.remove);
    clicks = click(right - 12, std::nullopt);
    EXPECT_TRUE(clicks.fly);
    EXPECT_FALSE(clicks.remove);
}

// A title longer than the header has room for ends in an ellipsis before the icons, and both icons still take
// their clicks.
TEST_F(Inspector, ALongTitleStopsShortOfTheIcons)
{
    std::string title = "Zone 1";
    float group_right = 0;
    const auto frame = [&](ImVec2 pointer, bool down) {
        return header_frame(pointer, down, title, std::string_view("Delete (Del)"), &group_right);
    };
    const float right = 360 - ImGui::GetStyle().WindowPadding.x;
    // The header as wide as with a short title.
    frame(ImVec2(-100, -100), false);
    // The end of the header with a short title is measured first and serves as the limit for the
    // long one. The pointer is kept outside the window for both measurements, so nothing is
    // hovered.
    const float short_right = group_right;
    EXPECT_NEAR(short_right, right, 0.5) << "the delete button ends at the header's right edge";
    title = std::string(300, 'W');
    frame(ImVec2(-100, -100), false);
    EXPECT_LE(group_right, short_right);
    const auto click = [&](float x) {
        frame(ImVec2(x, 20), false);
        frame(ImVec2(x, 20), true);
        return frame(ImVec2(x, 20), false);
    };
    EXPECT_TRUE(click(right - 38).fly);
    EXPECT_TRUE(click(right - 12).remove);
}

TEST_F(Inspector, CtrlClickingBots)
{
    open(R"({"Bots":[{"Id":"b1"},{"Id":"b2"},{"Id":"b3"},{"Id":"b4"},{"Id":"b5"},{"Id":"b6"}]})", ObjectKind::Bot, 5);
    // Bot 5 was the single selection and becomes the first entry of the list; the bot just clicked
    // is added after it and becomes the one shown. The list holds ids, while the selection's index
    // stays a place in the arena.
    editor::toggle_bulk_bot(document, 2);
    EXPECT_EQ(document.selection.bots, (std::vector<std::string>{"b6", "b3"}));
    EXPECT_EQ(document.selection.index, 2u);
    EXPECT_TRUE(has(shown(), "2 bots selected"));
    // Taking the second bot out leaves one, and a list of one turns back into a plain selection:
    // the list is emptied and the index returns to the remaining bot, 5.
    editor::toggle_bulk_bot(document, 2);
    EXPECT_TRUE(document.selection.bots.empty());
    EXPECT_EQ(document.selection.index, 5u);
    EXPECT_EQ(document.selection.kind, ObjectKind::Bot);

    editor::toggle_bulk_bot(document, 0);
    editor::toggle_bulk_bot(document, 1);
    EXPECT_EQ(document.selection.bots, (std::vector<std::string>{"b6", "b1", "b2"}));
    EXPECT_TRUE(has(shown(), "3 bots selected"));
    // An id that no bot carries any more is put in by hand. The next toggle drops it from the list
    // while adding b4, so stale ids do not pile up.
    document.selection.bots.push_back("gone");
    editor::toggle_bulk_bot(document, 3);
    EXPECT_EQ(document.selection.bots, (std::vector<std::string>{"b6", "b1", "b2", "b4"}));

    editor::select(document, 0, ObjectKind::Zone);
    // With a zone selected there is no bot to start a list from, so the click simply selects bot 4
    // and the list stays empty.
    editor::toggle_bulk_bot(document, 4);
    EXPECT_TRUE(document.selection.bots.empty());
    EXPECT_EQ(document.selection.kind, ObjectKind::Bot);
    EXPECT_EQ(document.selection.index, 4u);
}

TEST_F(Inspector, TheSelectedListAfterTheBotsWereDeletedThisFrame)
{
    // The first, third and fifth bots picked, then deleted by the bulk rows drawn above the list: the list shows no
    // row of a bot that is gone, though two of the picked places now lie past the end of the bots that are left.
    open(R"({"Bots":[{"Id":"b1"},{"Id":"b2"},{"Id":"b3"},{"Id":"b4"},{"Id":"b5"}]})", ObjectKind::Bot, 0);
    editor::toggle_bulk_bot(document, 2);
    editor::toggle_bulk_bot(document, 4);
    ASSERT_TRUE(has(shown(), "Bot 5"));
    // The callback runs while the tab is being drawn, so the bots vanish between two parts of the
    // same frame. It is set after the first drawing, which had to show all three picked bots.
    objects.panel.on_bulk_section = [&] { editor::bulk::delete_selected_bots(document); };
    const std::string after = shown();
    EXPECT_EQ(editor::arena::bots_of(document.arena).size(), 2u);
    for (const char* gone : {"Bot 1", "Bot 3", "Bot 5"})
        EXPECT_FALSE(has(after, gone)) << gone;
}

TEST_F(Inspector, FlyingToTheSelection)
{
    open(R"({"Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":90}]},"Zeduvas":[{"Id":"l1"}],
             "Paths":[{"Id":"g1","Points":[]}],"Bomb":{"At":{"X":10,"Y":0,"Z":5}},
             "Targets":[{"Id":"t1","Grid":{"Origin":{"X":100,"Y":50,"Z":20}}},{"Id":"t2"}]})", ObjectKind::Spawn);
    EXPECT_TRUE(editor::selection::focus_camera(document, camera));
    // The camera stands 220 behind the object against its facing and 124 above it: with a yaw of
    // 90 the facing is +Y, so the eye goes to (0, -220, 124).
    EXPECT_NEAR(camera.eye.x, 0, 1e-3);
    EXPECT_NEAR(camera.eye.y, -220, 1e-3);
    EXPECT_NEAR(camera.eye.z, 124, 1e-3);
    EXPECT_NEAR(camera.yaw, 90, 1e-3);
    EXPECT_NEAR(camera.pitch, -0.396, 1e-3);
    const auto eye = camera.eye;
    // Three objects without a place to look at: no StandPos, a path with no points and a target
    // without a grid. Each must answer false and leave the eye exactly where it was, so these
    // comparisons allow no tolerance.
    for (auto [kind, index] :
         {std::pair {ObjectKind::Zeduva, 0}, std::pair {ObjectKind::Path, 0}, std::pair {ObjectKind::Target, 1}}) {
        editor::select(document, index, kind);
        EXPECT_FALSE(editor::selection::focus_camera(document, camera));
        EXPECT_TRUE(camera.eye.x == eye.x && camera.eye.y == eye.y && camera.eye.z == eye.z);
    }
    editor::select(document, 0, ObjectKind::Bomb);
    EXPECT_TRUE(editor::selection::focus_camera(document, camera));
    // The bomb has no yaw of its own, and the camera stands back along X as for a yaw of 0, not
    // for the spawn's 90 used before: 10 - 220 = -210, and 5 + 124 = 129 in height.
    EXPECT_NEAR(camera.eye.x, -210, 1e-3);
    EXPECT_NEAR(camera.eye.z, 129, 1e-3);
    // A target set is looked at where its grid starts.
    editor::select(document, 0, ObjectKind::Target);
    EXPECT_TRUE(editor::selection::focus_camera(document, camera));
    // The same offsets from the grid's origin at (100, 50, 20): 100 - 220 = -120, Y unchanged, and
    // 20 + 124 = 144.
    EXPECT_NEAR(camera.eye.x, -120, 1e-3);
    EXPECT_NEAR(camera.eye.y, 50, 1e-3);
    EXPECT_NEAR(camera.eye.z, 144, 1e-3);
}

// "Add points" hands the next floor clicks of the Path tool to the selected path: each adds a point at its end, and
// no other path is made.
TEST_F(InspectorOnApp, AddPointsThenFloorClicksExtendTheSelectedPath)
{
    app.game_files.cs2_notice.reset();
    open(R"({"Paths":[{"Id":"g1","Points":[{"X":0,"Y":0,"Z":0},{"X":100,"Y":0,"Z":0}]}]})", ObjectKind::Path);
    editor::app::show_dock_tab(app, editor::DockTab::Properties);
    // The button's place is looked up from what was drawn, so the tab has to be on screen before
    // the search below.
    for (int i = 0; i < 3; ++i)
        frame(app);
    const std::optional<ImVec2> add = editor::testing::drawn_word(U"Add points");
    ASSERT_TRUE(add) << "no Add points button drawn";
    click(app, *add);
    ASSERT_EQ(app.tool, editor::Tool{editor::BasicTool::Path});
    for (const float x : {200.0f, 300.0f}) {
        editor::app::WorldWire wire(app);
        // The ray starts at height 40 and points straight down, so it meets the floor at (x, 50,
        // 0). The gesture is ended after each pick, so that the second counts as a new click and
        // not as a continued drag.
        editor::view::pick_in_view(wire.in(), {x, 50, 40}, {0, 0, -1}, app.camera.width / 2, app.camera.height / 2);
        editor::view::end_gesture(editor::view::state(app.view_state));
        frame(app);
    }
    EXPECT_EQ(text_of(app.document.arena), R"({"Paths":[{"Id":"g1","Points":[{"X":0,"Y":0,"Z":0},{"X":100,"Y":0,"Z":0},)"
                                           R"({"X":200,"Y":50,"Z":0},{"X":300,"Y":50,"Z":0}]}]})");
    EXPECT_EQ(app.document.selection.kind, ObjectKind::Path);
    EXPECT_EQ(app.document.selection.index, 0u);
}

TEST_F(InspectorOnApp, AnExampleGreysTheBotPanel)
{
    open(R"({"Bots":[{"Id":"b1"}]})", ObjectKind::Bot);
    app.outline.open_example = 0;
    EXPECT_TRUE(has(shown(), "Holds its spot"));
    editor::select(app.document, 0, ObjectKind::None);
    EXPECT_TRUE(has(shown(), "Example arena"));
}

// The bomb's pick button hands the view's next floor click to the bomb, in place of whatever pick was waiting.
TEST_F(InspectorOnApp, PickingTheBombSpotStartsTheViewsPick)
{
    open(R"({"Zones":[{"Id":"z1","Role":"Wake"}],"Bomb":{"Site":"A"}})", ObjectKind::Bomb);
    // Another pick is already waiting, so the test can tell whether starting the bomb's pick puts
    // an end to it.
    app.pointer.picking_wake_bots = "z1";
    std::vector<editor::bomb_panel::BombEdit> pick = {editor::bomb_panel::PickSpot {}};
    const auto revision = app.document.revision;
    {
        // The wiring gets a scope of its own and is gone before the view's state is read, so the
        // checks see what was left in the App itself.
        editor::app::PropertiesWiring wired(app);
        editor::bomb_panel::apply_edits(wired.tab(), pick);
    }
    const auto& mode = editor::view::state(app.view_state).pick_mode;
    ASSERT_TRUE(mode.has_value());
    EXPECT_TRUE(std::holds_alternative<editor::view::BombPlanterPick>(*mode));
    EXPECT_FALSE(app.pointer.picking_wake_bots);
    EXPECT_EQ(app.document.revision, revision);
}

// "Pick bots" is one more pick of the view: it takes the place of the one waiting for a click, and clicking it again
// leaves nothing waiting.
TEST_F(InspectorOnApp, PickBotsEndsTheViewsWaitingPick)
{
    open(R"({"Zones":[{"Id":"z1","Role":"Wake"}],"Bomb":{"Site":"A"}})", ObjectKind::Zone);
    auto& view = editor::view::state(app.view_state);
    editor::view::start_pick(view, editor::view::BombPlanterPick{});
    // A copy, because the section is drawn over several frames and the pointer given by
    // objects_of_kind leads into the open arena.
    const base::json::Value zone = *editor::objects_of_kind(app.document.arena, ObjectKind::Zone)[0];
    const auto pick_bots = [&] {
        editor::app::PropertiesWiring wired(app);
        editor::inspector::used_by_section(wired.tab(), zone, ObjectKind::Zone);
    };
    const auto revision = app.document.revision;
    editor::testing::click_last_widget(pick_bots);
    EXPECT_EQ(app.pointer.picking_wake_bots, std::optional<std::string>("z1"));
    EXPECT_FALSE(view.pick_mode.has_value()) << "the bomb's spot pick still waits";
    // The second click must leave both places empty: the id kept with the pointer and the pick
    // kept in the view. picking() is asked as well, since it looks at the two together.
    editor::testing::click_last_widget(pick_bots);
    EXPECT_FALSE(app.pointer.picking_wake_bots);
    EXPECT_FALSE(editor::view::picking(app.pointer, &view));
    EXPECT_EQ(app.document.revision, revision);
}

// Every other pick of the view ends the picking of the bots that come out, so that its click goes where it was asked.
TEST_F(InspectorOnApp, AViewPickEndsThePickingOfBots)
{
    open(R"({"Zones":[{"Id":"z1","Role":"Wake"}],"Bots":[{"Id":"b1"}],"World":[{"Id":"o1","Kind":"Door"}]})");
    auto& view = editor::view::state(app.view_state);
    // Each entry builds its wiring as a temporary, which lives to the end of that statement and so
    // through the call. The check afterwards reads the App, where the started pick has to be kept.
    const std::vector<std::pair<const char*, std::function<void()>>> starts = {
        {"the door's entity", [&] { editor::app::PropertiesWiring(app).tab().panel.pick_entity("o1"); }},
        {"a bot's release zone", [&] { editor::app::BotPanelActions(app).toggle_target_pick(0, "Zone"); }},
        {"an event's field", [&] { editor::app::EventsViewPick(app).start(editor::events_panel::EventPick{}); }},
    };
    for (const auto& [name, start] : starts) {
        SCOPED_TRACE(name);
        // Both states are set anew for each entry. A pick left from the entry before would
        // otherwise satisfy the first check even if this one had started nothing.
        view.pick_mode.reset();
        app.pointer.picking_wake_bots = "z1";
        start();
        EXPECT_TRUE(view.pick_mode.has_value());
        EXPECT_FALSE(app.pointer.picking_wake_bots);
    }
}

TEST_F(Inspector, BulkMoveAndRandomnessFaces)
{
    using editor::bulk::move_face;
    // No common value reads "Mixed", which is different from the move called "Mix". A word that is
    // not among the known moves reads "Recipe" instead of being shown as it stands.
    EXPECT_EQ(move_face(std::nullopt), "Mixed");
    EXPECT_EQ(move_face("Jiggle"), "Jiggle");
    EXPECT_EQ(move_face("Mix"), "Mix (Wide · Jiggle · Jump peek)");
    EXPECT_EQ(move_face("Holds"), "Holds its spot (no movement)");
    EXPECT_EQ(move_face("Cartwheel"), "Recipe");
    std::optional<std::string> pick;
    const std::string text = drawn_text([&] {
        editor::bulk::move_row(std::string("Wide"), pick);
        editor::bulk::randomness_row(std::nullopt, pick);
    });
    EXPECT_TRUE(has(text, "Move") && has(text, "Wide swing") && has(text, "Randomness") && has(text, "Mixed")) << text;
    EXPECT_FALSE(pick); // nothing was clicked
}

TEST(TwoColumns, WhereTheRuleAndColumnsGo)
{
    // The left column runs from 10 for 160 units to 170; the rule stands 4 past it at 174, and the
    // right column begins 5 past the rule at 179.
    auto c = editor::ui::column_layout(10, 0, 600, 400, 160);
    EXPECT_FLOAT_EQ(c.rule_x, 174);
    EXPECT_FLOAT_EQ(c.right_min_x, 179);
    EXPECT_FLOAT_EQ(c.left_max_x, 170);
    // The left column is cut at the available edge of 100, and the rule and the right column keep
    // their offsets from there, at 104 and 109. The right column then starts beyond its own end,
    // so its width is negative and whoever draws into it has to expect that.
    c = editor::ui::column_layout(10, 0, 100, 400, 160); // narrower than the left column
    EXPECT_FLOAT_EQ(c.left_max_x, 100);
    EXPECT_FLOAT_EQ(c.rule_x, 104);
    EXPECT_FLOAT_EQ(c.right_min_x, 109);
    EXPECT_LT(c.right_max_x - c.right_min_x, 0);
}

// The yaw field of a spawn's Transform tells what it holds and that its label scrubs: the pointer is swept down the
// field's column until a tooltip shows, whose glyphs are then compared with that text's.
TEST_F(Inspector, TheSpawnsYawFieldSaysItScrubs)
{
    open(R"({"Player": {"Spawns": [{"Id": "s", "Pos": {"X": 1, "Y": 2, "Z": 3}, "Yaw": 90}]}})", ObjectKind::Spawn, 0);
    const char* hover = "Yaw (degrees). Drag the label to scrub.";
    std::vector<ImDrawVert> alone;
    // The expected text is drawn alone to learn its glyphs. The inner call collects the vertices;
    // drawn_text is used for the frame and the window it provides, and its own result is not
    // needed.
    drawn_text([&] { alone = editor::testing::drawn_vertices([&] { ImGui::TextUnformatted(hover); }); });
    bool seen = false;
    // Below the Position row (whose fields have no hover text): the Yaw row's field.
    for (float y = 56; y < 110 && !seen; y += 4) {
        ImGui::GetIO().MousePos = ImVec2(148, y);
        // Two frames at each height, because ImGui decides which window lies under the pointer
        // from the windows of the frame before.
        for (int frame = 0; frame < 2; ++frame) {
            ImGui::GetIO().DeltaTime = 1.0f / 60;
            ImGui::NewFrame();
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(400, 300));
            ImGui::Begin("transform");
            editor::inspector::transform_rows(objects.tab, ObjectKind::Spawn, 0);
            ImGui::End();
            ImGui::Render();
        }
        const ImGuiWindow* tip = ImGui::FindWindowByName("##Tooltip_00");
        // FindWindowByName also finds a tooltip window from an earlier height, so Active is needed
        // to tell that it was drawn in this frame. Its vertices are then read after Render, before
        // the next frame starts filling the list again.
        if (tip && tip->Active) {
            const std::vector<ImDrawVert> drawn(tip->DrawList->VtxBuffer.begin(), tip->DrawList->VtxBuffer.end());
            seen = editor::testing::drawn_among(drawn, alone, IM_COL32(0xe3, 0xe3, 0xe3, 0xff));
        }
    }
    EXPECT_TRUE(seen);
}

} // namespace

namespace {

// The problems box keeps its rows within its inner margins of 6: a long message wraps short of the box's right edge,
// whatever the tab's width.
TEST_F(Inspector, AProblemsMessageWrapsWithinItsBox)
{
    open(R"({"Zones":[{"Id":"z1","Role":"Fail"}]})", ObjectKind::Zone);
    objects.checks.problems = {editor::validate::problem_entry(
        std::uint8_t {2}, "x", std::string_view("z1"),
        "the zone lies partly outside the map, so the player can leave it without entering its cage at all")};
    // Forty widths from 300 to 417. The place where a line breaks shifts with the width, so a
    // message that overruns the margin at a few widths only is still caught.
    for (float width = 300; width < 420; width += 3) {
        SCOPED_TRACE(width);
        std::vector<ImDrawVert> drawn;
        // The second frame's vertices replace the first's, so the measurements are taken from a
        // window that has already been laid out once at this width.
        for (int i = 0; i < 2; ++i) {
            ImGui::GetIO().DeltaTime = 1.0f / 60;
            ImGui::NewFrame();
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(width, 600));
            ImGui::Begin("properties", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove);
            drawn = editor::testing::drawn_vertices([&] { editor::ui::properties_tab(objects.tab); });
            ImGui::End();
            ImGui::Render();
        }
        // The box: the extent of its fill, black at alpha 60.
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        for (const ImDrawVert& v : drawn)
            if (v.col == editor::gui::palette::section_shade.u32()) {
                left = std::min(left, v.pos.x), right = std::max(right, v.pos.x);
                top = std::min(top, v.pos.y), bottom = std::max(bottom, v.pos.y);
            }
        // If no vertex had the fill's colour, left would still be 1e9 and right -1e9, and the test
        // stops here instead of measuring a box that is not there.
        ASSERT_LT(left, right) << "the box is drawn";
        float text_right = -1e9f;
        // Takes the rightmost glyph edge in the text colour whose height lies inside the box, so
        // that rows above and below it do not count.
        for (const ImDrawVert& v : drawn)
            if (v.col == IM_COL32(0xe3, 0xe3, 0xe3, 0xff) && v.pos.y > top && v.pos.y < bottom)
                text_right = std::max(text_right, v.pos.x);
        ASSERT_GT(text_right, left) << "the message is drawn in the box";
        // The text may reach the inner margin of 6 from the right edge, with one pixel of
        // tolerance. For a box that ends at 292, the last glyph may end at 287 at most.
        EXPECT_LE(text_right, right - 6 + 1);
    }
}

} // namespace
