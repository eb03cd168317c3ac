// The writes of the view's handles through an edit: what each writes, the one mark and the step's name, and an
// object that is not there left alone.
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/tests/step_names.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/handle_writers.h"

#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using editor::begin_edit;
using editor::OpenDocument;
using editor::test::parse_value;
using editor::test::text_of;
namespace writers = editor::writers;

// Writes through the view's handles on a small arena and checks the text, the revision and the
// name of the undo step. The first two tests open the document built here, start an edit with
// begin_edit, call the writers by index and let the edit go out of scope before they look at the
// revision. A write to an existing object returns true and raises the revision by one; a refused
// write returns false and changes nothing. The last test moves single objects directly, without a
// document or an edit.
OpenDocument open_arena()
{
    OpenDocument document;
    editor::install(document, parse_value(R"({"Id":"a1","Name":"n","Format":2,
        "Bots":[{"Id":"b1","Variants":[{"Id":"v1"},{"Id":"v2","Recipe":{"Kind":"Wide","To":{"X":1,"Y":2,"Z":3}}}]}],
        "Zones":[{"Id":"z1","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":100,"Y":50,"Z":64}},
                 {"Id":"z2","Shape":"Cylinder","Center":{"X":10,"Y":20,"Z":0},"Radius":64}],
        "Walls":[{"Id":"w1","From":{"X":0,"Y":0,"Z":0},"To":{"X":100,"Y":0,"Z":40}}],
        "Paths":[{"Id":"p1","Points":[{"X":0,"Y":0,"Z":0},{"X":5,"Y":5,"Z":0}]}]})"));
    return document;
}

TEST(HandleWriters, EachHandleWritesItsObjectAsOneNamedStep)
{
    struct Case {
        const char* name;
        bool (*write)(editor::Edit&);
        const char* written;
    };
    // The wall's height is measured from its higher end, To at Z 40: a top of 100.6 gives 60.6,
    // rounded to 61, while a top of 42 would give 2 and is raised to the smallest height, 16.
    const Case cases[] = {
        {"Move wall end", [](editor::Edit& e) { return writers::set_wall_end(e, 0, false, {200, 0, 40}); },
         R"("To":{"X":200,"Y":0,"Z":40})"},
        {"Raise wall", [](editor::Edit& e) { return writers::set_wall_top(e, 0, 42); },
         R"("Height":16)"},
        {"Raise wall", [](editor::Edit& e) { return writers::set_wall_top(e, 0, 100.6); },
         R"("Height":61)"},
        {"Move path point", [](editor::Edit& e) { return writers::set_path_point(e, 0, 1, {7, 8, 9}); },
         R"({"X":7,"Y":8,"Z":9})"},
        {"Resize zone", [](editor::Edit& e) {
             // The form gives the centre and full sizes, not corners: X is 20 plus and minus half
             // of 40, so 0 to 40, and Y is 10 plus and minus 15, so -5 to 25.
             editor::zones::ZoneForm form{20, 10, 16, 40, 30, 48, 0};
             return writers::set_zone_form(e, 0, form);
         },
         R"("Min":{"X":0,"Y":-5,"Z":0},"Max":{"X":40,"Y":25,"Z":64})"},
        {"Resize zone", [](editor::Edit& e) {
             // Sizes of 2 and 3 are below the minimum of 8, so the zone grows around its centre: X
             // becomes 16 to 24 and Y 6 to 14. Dragging a handle inwards cannot turn the box
             // inside out.
             editor::zones::ZoneForm form{20, 10, 16, 2, 3, 4, 0};
             return writers::set_zone_form(e, 0, form);
         },
         R"("Min":{"X":16,"Y":6,"Z":0},"Max":{"X":24,"Y":14,"Z":32})"},
        {"Move swing point", [](editor::Edit& e) { return writers::set_swing_point(e, 0, 1, {4, 5, 6}); },
         R"("To":{"X":4,"Y":5,"Z":6})"},
    };
    for (const Case& c : cases) {
        OpenDocument document = open_arena();
        const std::uint64_t revision = document.revision;
        {
            // The edit lives only in this block, so it has ended before the revision is read and
            // the edits are committed.
            auto edit = begin_edit(document, c.name);
            EXPECT_TRUE(c.write(edit)) << c.name;
        }
        EXPECT_EQ(document.revision, revision + 1) << c.name;
        EXPECT_NE(text_of(document.arena).find(c.written), std::string::npos)
            << c.name << "\n" << text_of(document.arena);
        // The step has to be committed before its name can be read from the undo list. The name is
        // the one given to begin_edit.
        editor::commit_edits(document);
        EXPECT_EQ(editor::test::undo_name(document), c.name);
    }
}

TEST(HandleWriters, AnObjectThatIsNotThereIsLeftAloneAndNothingIsMarked)
{
    OpenDocument document = open_arena();
    const std::string before = text_of(document.arena);
    const std::uint64_t revision = document.revision;
    {
        auto edit = begin_edit(document, "Move zone");
        // Each index is just past what the arena has or further: two zones, one wall, two points
        // in the path and two variants of the bot.
        EXPECT_FALSE(writers::set_zone_form(edit, 5, editor::zones::ZoneForm{}));
        EXPECT_FALSE(writers::set_wall_end(edit, 1, true, {}));
        EXPECT_FALSE(writers::set_path_point(edit, 0, 2, {}));
        // A variant without a recipe has no swing point.
        EXPECT_FALSE(writers::set_swing_point(edit, 0, 0, {}));
        EXPECT_FALSE(writers::set_swing_point(edit, 0, 2, {}));
    }
    // Opening an edit does not count as a change by itself; only a successful write raises the
    // revision.
    EXPECT_EQ(document.revision, revision);
    EXPECT_EQ(text_of(document.arena), before);
}

TEST(DragMoves, EveryPositionMemberOfTheKindMoves)
{
    using editor::ObjectKind;
    struct Case {
        const char* name;
        ObjectKind kind;
        const char* object;
        const char* moved;
    };
    // Each object is moved by 1, 2, 3. The kind and shape decide which members count as its
    // position: a cylinder moves its Center and leaves Min, and a zeduva moves StandPos but not
    // its Target. A grid's origin goes from Z 64 to 67. A Pos without Z cannot be read and stays
    // whole instead of being moved in part, and a target set tied to a zone keeps its own Pos.
    const Case cases[] = {
        {"BoxZoneCorners", ObjectKind::Zone, R"({"Min":{"X":0,"Y":0,"Z":0},"Max":{"X":10,"Y":10,"Z":10},"Yaw":5})",
         R"({"Min":{"X":1,"Y":2,"Z":3},"Max":{"X":11,"Y":12,"Z":13},"Yaw":5})"},
        {"CylinderCentreOnly", ObjectKind::Zone,
         R"({"Shape":"Cylinder","Center":{"X":0,"Y":0,"Z":0},"Min":{"X":0,"Y":0,"Z":0}})",
         R"({"Shape":"Cylinder","Center":{"X":1,"Y":2,"Z":3},"Min":{"X":0,"Y":0,"Z":0}})"},
        {"WallEnds", ObjectKind::Wall, R"({"From":{"X":0,"Y":0,"Z":0},"To":{"X":4,"Y":0,"Z":0}})",
         R"({"From":{"X":1,"Y":2,"Z":3},"To":{"X":5,"Y":2,"Z":3}})"},
        {"ZeduvaStand", ObjectKind::Zeduva, R"({"StandPos":{"X":0,"Y":0,"Z":0},"Target":{"X":9,"Y":9,"Z":9}})",
         R"({"StandPos":{"X":1,"Y":2,"Z":3},"Target":{"X":9,"Y":9,"Z":9}})"},
        {"BombSpot", ObjectKind::Bomb, R"({"Site":"A","At":{"X":0.5,"Y":0,"Z":0}})",
         R"({"Site":"A","At":{"X":1.5,"Y":2,"Z":3}})"},
        {"APointsPosition", ObjectKind::Point, R"({"Pos":{"X":0,"Y":0,"Z":0},"Radius":16})",
         R"({"Pos":{"X":1,"Y":2,"Z":3},"Radius":16})"},
        {"APositionThatDoesNotReadStays", ObjectKind::Prop, R"({"Pos":{"X":0,"Y":0}})", R"({"Pos":{"X":0,"Y":0}})"},
        {"ATargetGridsOrigin", ObjectKind::Target, R"({"Id":"t1","Grid":{"Origin":{"X":0,"Y":0,"Z":64},"Rows":2}})",
         R"({"Id":"t1","Grid":{"Origin":{"X":1,"Y":2,"Z":67},"Rows":2}})"},
        {"ATargetSetInAZoneStays", ObjectKind::Target, R"({"Id":"t1","Zone":"z1","Pos":{"X":0,"Y":0,"Z":0}})",
         R"({"Id":"t1","Zone":"z1","Pos":{"X":0,"Y":0,"Z":0}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto object = parse_value(c.object);
        // The object is changed in place, and the comparison covers all of it, so Yaw, Radius and
        // Rows are shown to stay as they were.
        writers::move_object_by(object, c.kind, {1, 2, 3});
        EXPECT_EQ(text_of(object), c.moved);
    }
}

} // namespace
