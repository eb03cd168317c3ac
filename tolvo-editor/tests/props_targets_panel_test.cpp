// The Props and Targets panels against the App without a window: the Prop and Targets tools' clicks, the
// place-prop pick (moving a prop, placing new ones, a vanished prop), the target set's picks of its grid origin
// and zone through the view's pick mode, and the panels' edit lists applied with their after-edit step.
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/wire_ui.h"
#include "tolvo-editor/app/wire_world.h"
#include "tolvo-editor/views/ui/props_panel.h"
#include "tolvo-editor/views/ui/targets_panel.h"
#include "tolvo-editor/views/world/layers.h"
#include "tolvo-editor/views/world/picking.h"
#include "tolvo-editor/views/world/pick_mode.h"
#include "tolvo-editor/tests/fake_host.h"

#include "base/json/parse.h"
#include "base/json/writer.h"
#include "arena-format/json/access.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

using base::json::Value;

// Loads an arena from JSON text, acts on it by casting pick rays or applying panel edit lists, and
// reads the outcome back as JSON text, toast, selection and revision. All of that state hangs off
// the one app_, which gtest builds anew for every test but which carries over between the steps
// inside a test. The arena has to be opened first, and a tool or pick has to be active before the
// click meant for it, since the same click places, moves or picks depending on what is active.
class PropsAndTargets : public ::testing::Test {
protected:
    PropsAndTargets() : app_(testing::make_app())
    {
        // The view size matches the 400, 300 pointer position passed with the rays below: half of
        // 800 by 600, the middle of the view.
        app_.camera.width = 800;
        app_.camera.height = 600;
    }

    // A failed ASSERT here returns from this helper only, so the calling test would run on with
    // the document it had before.
    void open(std::string_view text)
    {
        auto raw = base::json::parse(text);
        ASSERT_TRUE(raw) << text;
        auto value = base::json::read_json_value(raw->root());
        ASSERT_TRUE(value) << text;
        app::replace_document(app_, std::move(*value));
    }
    // A click straight down onto (x, y) on the ground plane.
    void click_at(float x, float y)
    {
        // The ray starts at height 40, inside rather than above anything taller, such as the 128
        // high wall and zone used further down.
        view::pick_in_view(app::WorldWire(app_).in(), {x, y, 40}, {0, 0, -1}, 400, 300);
        // Closes the gesture of this click, so that two calls in a row count as two clicks and not
        // as one continued press.
        view::end_gesture(view::state(app_.view_state));
    }
    std::string text(const Value& value) { return base::json::to_text(value).value_or("?"); }
    // An index past the end and a missing key both give a bare none. A JSON string keeps its
    // quotes, so a member that really held that word would still read differently.
    std::string member(std::string_view list, std::size_t index, std::string_view key)
    {
        const auto items = ::arena::json::array_at_path(app_.document.arena, list);
        const Value* found = index < items.size() ? ::arena::json::field(items[index], key) : nullptr;
        return found ? text(*found) : "none";
    }
    std::string toast() { return app_.toast ? app_.toast->text : ""; }

    app::App app_;
};

TEST_F(PropsAndTargets, ThePropToolPlacesCubesAndShowsAHiddenLayer)
{
    // The zone already holds pr1, so the new prop below must become pr2: Ids are kept apart across
    // lists, not just within Props.
    open(R"({"Zones":[{"Id":"pr1"}],"Bomb":{}})");
    outline::toggle_kind_layer(app::WorldWire(app_).in(), ObjectKind::Prop);
    ASSERT_FALSE(outline::layer_visible(app_.settings, app_.run_preview, ObjectKind::Prop));
    app_.tool = PlaceTool{"Prop"};
    const auto revision = app_.document.revision;
    click_at(10, 20);
    // The list is created between Zones and Bomb rather than appended at the end, and the cube's
    // Pos lies 16 above the clicked ground so that it stands on it.
    EXPECT_EQ(text(app_.document.arena),
              R"({"Zones":[{"Id":"pr1"}],"Props":[{"Id":"pr2","Model":"Cube","Pos":{"X":10,"Y":20,"Z":16}}],"Bomb":{}})");
    EXPECT_EQ(app_.document.selection.kind, ObjectKind::Prop);
    EXPECT_TRUE(outline::layer_visible(app_.settings, app_.run_preview, ObjectKind::Prop));
    EXPECT_GT(app_.document.revision, revision);
    // The model choice is an index. Entry 7 gives the Cinderblock, whose lift is 5 instead of the
    // cube's 16, so the height depends on the model.
    app_.outline.new_prop_model = 7;
    click_at(0, 0);
    EXPECT_EQ(member("Props", 1, "Model"), R"("Cinderblock")");
    EXPECT_EQ(member("Props", 1, "Pos"), R"({"X":0,"Y":0,"Z":5})");
    EXPECT_EQ(app_.document.selection.index, 1u);
}

TEST_F(PropsAndTargets, ThePlacePropPickMovesOnePropOrPlacesNewOnes)
{
    open(R"({"Props":[{"Id":"pr1","Model":"Cube","Pos":{"X":0,"Y":0,"Z":0},"Scale":2,"Yaw":30}]})");
    // This edit only starts the pick; Pos is not written until the click that follows.
    props_panel::apply_edits(app::PropertiesWiring(app_).tab(), {props_panel::PropEdit{0, props_panel::PropEdit::Place{"pr1"}}});
    EXPECT_EQ(toast(), "Click a surface: the prop goes there (Esc cancels).");
    ASSERT_TRUE(view::picking(app_.pointer, app_.view_state.get()));
    click_at(50, 60);
    // The lift grows with the scale: the cube's 16 times a Scale of 2 gives Z 32.
    EXPECT_EQ(member("Props", 0, "Pos"), R"({"X":50,"Y":60,"Z":32})");
    EXPECT_EQ(member("Props", 0, "Yaw"), "30");
    EXPECT_FALSE(view::picking(app_.pointer, app_.view_state.get())) << "a move ends the pick";

    // Without an Id every click places one more, until Esc ends it.
    props_panel::start_placing(app::PropertiesWiring(app_).tab(), std::nullopt);
    EXPECT_EQ(toast(), "Click a surface: the prop stands on it (Esc ends).");
    click_at(1, 1);
    click_at(2, 2);
    // The one prop from the start plus one for each of the two clicks.
    EXPECT_EQ(::arena::json::array_at_path(app_.document.arena, "Props").size(), 3u);
    EXPECT_EQ(toast(), "Prop placed. Click again for another one (Esc ends).");
    EXPECT_TRUE(view::picking(app_.pointer, app_.view_state.get()));
    // Placing new props does not end by itself, so the pick is ended by hand before the next part
    // begins.
    view::end_pick(view::state(app_.view_state), app_.scene_dirty);

    // A click at the sky keeps the pick; a prop whose Id changed meanwhile is gone.
    props_panel::start_placing(app::PropertiesWiring(app_).tab(), std::string("pr1"));
    // The direction points up from height 40, so the ray meets no surface.
    view::pick_in_view(app::WorldWire(app_).in(), {0, 0, 40}, {0, 0, 1}, 400, 300);
    EXPECT_EQ(toast(), "Click a surface of the map.");
    EXPECT_TRUE(view::picking(app_.pointer, app_.view_state.get()));
    // The pending pick remembers the Id pr1 and not the list index. Renaming the prop at index 0
    // therefore leaves the pick without its prop, although the list is as long as before.
    props_panel::apply_edits(app::PropertiesWiring(app_).tab(), {props_panel::PropEdit{0, props_panel::PropEdit::Set{"Id", Value("crate")}}});
    click_at(5, 5);
    EXPECT_EQ(toast(), "That prop is gone.");
    EXPECT_FALSE(view::picking(app_.pointer, app_.view_state.get()));
    // Still the place from the first move, so the click at (5, 5) did not fall through to whatever
    // now sits at index 0.
    EXPECT_EQ(member("Props", 0, "Pos"), R"({"X":50,"Y":60,"Z":32})");
}

TEST_F(PropsAndTargets, PropEditsWriteInOrderAndOneAfterEditStepEndsThem)
{
    open(R"({"Props":[{"Id":"pr1","Model":"Crate","Pos":{"X":0,"Y":0,"Z":0},"Color":"#FFFFFF"}]})");
    const auto revision = app_.document.revision;
    std::vector<props_panel::PropEdit> edits;
    edits.push_back({0, props_panel::PropEdit::Set{"Scale", Value(2)}});
    edits.push_back({0, props_panel::PropEdit::Set{"Enabled", Value(false)}});
    // Index 3 lies outside the one-element list. The edit is dropped without adding a prop or
    // undoing the two before it.
    edits.push_back({3, props_panel::PropEdit::Set{"Scale", Value(2)}});
    props_panel::apply_edits(app::PropertiesWiring(app_).tab(), std::move(edits));
    // Members land at fixed places in the object, not in the order of the edits: Scale was queued
    // first, yet Enabled comes out ahead of it.
    EXPECT_EQ(text(::arena::json::array_at_path(app_.document.arena, "Props")[0]),
              R"({"Id":"pr1","Enabled":false,"Model":"Crate","Pos":{"X":0,"Y":0,"Z":0},"Scale":2,"Color":"#FFFFFF"})");
    // The whole list costs a single revision step, however many edits it holds.
    EXPECT_EQ(app_.document.revision, revision + 1);
}

TEST_F(PropsAndTargets, TheTargetsToolPlacesAGridFacingTheSpawn)
{
    open(R"({"Player":{"Spawns":[{"Id":"s1","Pos":{"X":-100,"Y":0,"Z":0}}]},"Props":[],"Bomb":{}})");
    app_.tool = PlaceTool{"Targets"};
    click_at(0, 0);
    // The origin sits 64 above the clicked floor. From (0, 0) the spawn at X -100 lies along
    // negative X, which is a half turn, written here as -180.
    EXPECT_EQ(text(app_.document.arena),
              R"({"Player":{"Spawns":[{"Id":"s1","Pos":{"X":-100,"Y":0,"Z":0}}]},"Props":[],)"
              R"("Targets":[{"Id":"t1","Grid":{"Origin":{"X":0,"Y":0,"Z":64},"Yaw":-180,"Rows":2,"Cols":3},"AtOnce":2}],"Bomb":{}})");
    EXPECT_EQ(app_.document.selection.kind, ObjectKind::Target);
    EXPECT_EQ(toast(), "Targets placed: a grid facing the spawn. Properties sets its size, how many are up, and Win: "
                       "Targets hit is in Arena settings.");
    // With the tool still active, a ray that hits nothing gives the hint and adds no second set.
    view::pick_in_view(app::WorldWire(app_).in(), {0, 0, 40}, {0, 0, 1}, 400, 300);
    EXPECT_EQ(toast(), "Click the floor under where the grid goes.");
    EXPECT_EQ(::arena::json::array_at_path(app_.document.arena, "Targets").size(), 1u);
}

TEST_F(PropsAndTargets, TheGridOriginPickTakesTheNextFloorClick)
{
    open(R"({"Player":{"Spawns":[{"Pos":{"X":0,"Y":100,"Z":0}}]},
             "Targets":[{"Id":"t1","Grid":{"Origin":{"X":0,"Y":0,"Z":0},"Yaw":0,"Rows":1,"Cols":1}}]})");
    // The flag chooses what is picked: true for the grid's origin, false for the zone.
    targets_panel::apply_edits(app::PropertiesWiring(app_).tab(), {targets_panel::StartPick{true, "t1"}});
    EXPECT_EQ(toast(), "Click the floor under where the grid goes (Esc cancels).");
    ASSERT_TRUE(view::picking(app_.pointer, app_.view_state.get()));
    const auto revision = app_.document.revision;
    click_at(0, -200);
    // Yaw is worked out again from the new origin: from Y -200 to the spawn at Y 100 is straight
    // along positive Y, hence 90. Rows and Cols keep their values.
    EXPECT_EQ(member("Targets", 0, "Grid"), R"({"Origin":{"X":0,"Y":-200,"Z":64},"Yaw":90,"Rows":1,"Cols":1})");
    EXPECT_EQ(app_.document.revision, revision + 1);
    EXPECT_FALSE(view::picking(app_.pointer, app_.view_state.get()));

    // A click at the sky ends the pick with the hint; a set that is gone says so.
    targets_panel::apply_edits(app::PropertiesWiring(app_).tab(), {targets_panel::StartPick{true, "t1"}});
    view::pick_in_view(app::WorldWire(app_).in(), {0, 0, 40}, {0, 0, 1}, 400, 300);
    EXPECT_EQ(toast(), "Click the floor under where the grid goes.");
    EXPECT_FALSE(view::picking(app_.pointer, app_.view_state.get()));
    // No set has the Id t9, and the next check shows that the existing t1 is not used in its
    // place.
    targets_panel::apply_edits(app::PropertiesWiring(app_).tab(), {targets_panel::StartPick{true, "t9"}});
    click_at(0, 0);
    EXPECT_EQ(toast(), "That target set is gone.");
    EXPECT_EQ(member("Targets", 0, "Grid"), R"({"Origin":{"X":0,"Y":-200,"Z":64},"Yaw":90,"Rows":1,"Cols":1})");
}

TEST_F(PropsAndTargets, TheZonePickTakesAZoneUnderThePointer)
{
    // The wall runs through (0, -300) and the zone spans 400 to 500 on both axes, so the two
    // clicks below each meet just one of them.
    open(R"({"Zones":[{"Id":"z1","Shape":"Box","Min":{"X":400,"Y":400,"Z":-16},"Max":{"X":500,"Y":500,"Z":128}}],
             "Walls":[{"Id":"w1","From":{"X":-50,"Y":-300,"Z":0},"To":{"X":50,"Y":-300,"Z":0},"Height":128}],
             "Targets":[{"Id":"t1","Grid":{"Rows":1}}]})");
    targets_panel::apply_edits(app::PropertiesWiring(app_).tab(), {targets_panel::StartPick{false, "t1"}});
    EXPECT_EQ(toast(), "Click the zone in the view (Esc cancels).");
    click_at(0, -300);
    EXPECT_EQ(toast(), "That's not a zone: pick again (target button).");
    // A click on the wrong kind of object ends this pick and leaves the set as it was, which is
    // why it is started again before the second click.
    EXPECT_FALSE(view::picking(app_.pointer, app_.view_state.get()));
    EXPECT_EQ(member("Targets", 0, "Grid"), R"({"Rows":1})");
    targets_panel::apply_edits(app::PropertiesWiring(app_).tab(), {targets_panel::StartPick{false, "t1"}});
    click_at(450, 450);
    EXPECT_EQ(member("Targets", 0, "Zone"), R"("z1")");
    // Zone and Grid exclude each other: writing the zone also removes the grid.
    EXPECT_EQ(member("Targets", 0, "Grid"), "none");
}

TEST_F(PropsAndTargets, AnAddedSetIsSelectedAndItsHiddenLayerShown)
{
    // The arena has no Targets list at all, so adding the set must create it too.
    open("{}");
    outline::toggle_kind_layer(app::WorldWire(app_).in(), ObjectKind::Target);
    targets_panel::apply_edits(app::PropertiesWiring(app_).tab(), {targets_panel::AddSet{targets_panel::new_set(app_.document.arena)}});
    EXPECT_EQ(app_.document.selection.kind, ObjectKind::Target);
    EXPECT_TRUE(outline::layer_visible(app_.settings, app_.run_preview, ObjectKind::Target));
    // Edits for a set that is not there change nothing and raise no revision.
    const auto revision = app_.document.revision;
    // Set 5 does not exist, as the arena holds only the one just added.
    targets_panel::apply_edits(app::PropertiesWiring(app_).tab(), {targets_panel::SetMember{5, "Size", Value(3)}});
    EXPECT_EQ(app_.document.revision, revision);
}

} // namespace
} // namespace editor
