// The world parts of the 3D view without a window: the rules that tie a part to a map entity, the placing tools
// with and without the map's entity list, the repeated entity pick, the texts that name parts, and the colours the
// overlay draws them in.
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/wire_ui.h"
#include "tolvo-editor/app/wire_world.h"
#include "tolvo-editor/tests/world_fixture.h"
#include "tolvo-editor/views/world/overlay.h"
#include "tolvo-editor/views/world/picking.h"
#include "tolvo-editor/views/world/world_parts.h"
#include "tolvo-editor/views/world/world_parts_view.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/tests/overlay_frame.h"
#include "tolvo-editor/views/ui/world_part.h"
#include "tolvo-editor/views/world/pick_mode.h"

#include "base/json/parse.h"
#include "base/json/writer.h"
#include "cs2-assets/map/entities.h"
#include "cs2-render/load/map_loader.h"
#include "arena-format/json/access.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <set>

namespace editor {
namespace {

using base::json::Value;
using world::MapEntity;

// Checks the world parts in three layers. The first two tests call the matching and text rules
// directly, on entity lists and JSON made in place. WorldPlacing sends clicks through
// view::pick_in_view over a WorldParts and compares the arena's "World" list as JSON text, so
// member order counts. WorldPartPanel does the same with a whole app and the drawn panel. Map
// entities reach the last two layers through register_map_entities under a map name; nothing here
// takes them back, so each test uses map names that no other one uses.
Value parse_value(std::string_view text) { return testing::arena_value(text); }

// `half` holds half extents and the origin is the box's centre: origin X 300 with half 10 spans
// 290 to 310. Without it `bounds` stays empty, which the rules treat as a case of its own.
MapEntity entity(std::string class_name, std::string name, Float3 origin, std::optional<Float3> half = std::nullopt)
{
    MapEntity e;
    e.classname = std::move(class_name);
    e.targetname = std::move(name);
    e.origin = origin;
    e.by_class = true;
    if (half)
        e.bounds = assets::map::Bounds{{origin[0] - (*half)[0], origin[1] - (*half)[1], origin[2] - (*half)[2]},
                                       {origin[0] + (*half)[0], origin[1] + (*half)[1], origin[2] + (*half)[2]}};
    return e;
}

TEST(WorldEntityRules, ClassesClicksAndStoredNames)
{
    struct Fit {
        std::string_view kind, class_name;
        bool fits;
    };
    // Class names are compared with their case, so "Prop_Dynamic" fits no vent although
    // "prop_dynamic" does. Smoke and Fire take no entity, and "Window" is not a kind, so neither a
    // dynamic prop nor a breakable fits them.
    for (const Fit& c : std::vector<Fit>{{"Door", "prop_door_rotating", true}, {"Door", "prop_dynamic", false},
                                         {"Vent", "func_breakable_surf", true}, {"Glass", "prop_dynamic_override", true},
                                         {"Vent", "Prop_Dynamic", false}, {"Smoke", "prop_dynamic", false},
                                         {"Fire", "func_breakable", false}, {"Window", "func_breakable", false}})
        EXPECT_EQ(world::class_fits_kind(c.kind, c.class_name), c.fits) << c.kind << " " << c.class_name;

    // Two vents along a ray going +X: the far one is nearer the surface point, the near one is entered first.
    const std::vector<MapEntity> vents = {entity("func_breakable", "far", {300, 0, 0}, Float3{10, 10, 10}),
                                          entity("prop_dynamic", "near", {100, 0, 0}, Float3{10, 10, 10}),
                                          entity("prop_door_rotating", "door", {50, 0, 0}, Float3{10, 10, 10})};
    const picking::Ray along_x{{0, 0, 0}, {1, 0, 0}};
    // With the boxes grown by 4 the ray enters the door at X 36, the near vent at 86 and the far
    // one at 286. The door is passed over because its class doesn't fit, and the near vent wins
    // although the surface point lies inside the far one: the ray is asked before the point. The
    // results are pointers into the list, so the comparison is by identity.
    EXPECT_EQ(world::entity_at_click("Vent", along_x, Double3{300, 0, 0}, vents), &vents[1]);
    EXPECT_EQ(world::entity_at_click("Door", along_x, std::nullopt, vents), &vents[2]);
    // The boxes grow by 4 for the ray: a ray passing 13 units beside a box of half-size 10 still hits it.
    EXPECT_EQ(world::entity_at_click("Vent", picking::Ray{{0, 13, 0}, {1, 0, 0}}, std::nullopt, vents), &vents[1]);
    // 15 is past 10 + 4, and with no surface point there is no second pass to fall back on.
    EXPECT_EQ(world::entity_at_click("Vent", picking::Ray{{0, 15, 0}, {1, 0, 0}}, std::nullopt, vents), nullptr);
    // The point pass: 90 units from a box is near enough, 100 is not.
    const picking::Ray up{{100, 0, 1000}, {0, 0, 1}};
    // The ray starts above the boxes and goes up, so it hits none and the point alone decides. The
    // near vent's box ends at Y 10, which puts Y 100 at 90 units from it and Y 110 at 100.
    EXPECT_EQ(world::entity_at_click("Vent", up, Double3{100, 100, 0}, vents), &vents[1]);
    EXPECT_EQ(world::entity_at_click("Vent", up, Double3{100, 110, 0}, vents), nullptr);
    EXPECT_EQ(world::entity_at_click("Vent", std::nullopt, std::nullopt, vents), nullptr);

    // Names compare without ASCII case and never fall back to the nearness search.
    const std::vector<MapEntity> doors = {entity("prop_door_rotating", "Door_A", {0, 0, 0}),
                                          entity("prop_door_rotating", "door_a", {500, 0, 0}),
                                          entity("prop_door_rotating", "", {1000, 0, 0})};
    // Two doors carry this name when case is ignored. From X 400 the first is 400 away and the
    // second 100, so the nearer namesake is taken.
    EXPECT_EQ(world::find_entity("Door", "DOOR_A", {400, 0, 0}, doors), &doors[1]);
    // The point is exactly on the unnamed door, and still a name that matches nothing finds
    // nothing.
    EXPECT_EQ(world::find_entity("Door", "door_b", {1000, 0, 0}, doors), nullptr);
    // An empty name does search by nearness: 40 across and 30 up make 50 units, within the 64
    // allowed, while the next line's 100 are not.
    EXPECT_EQ(world::find_entity("Door", "", {1040, 0, 30}, doors), &doors[2]);
    EXPECT_EQ(world::find_entity("Door", "", {1100, 0, 0}, doors), nullptr);
    // The class must fit even where both the name and the position match.
    EXPECT_EQ(world::find_entity("Vent", "Door_A", {0, 0, 0}, doors), nullptr);

    // An entity without bounds stands for the cube of ±8 about its origin.
    const world::EntityBox box = world::box_of(doors[0]);
    EXPECT_EQ(box.min, (Float3{-8, -8, -8}));
    EXPECT_EQ(box.max, (Float3{8, 8, 8}));
    // A door stands at the origin, so a missing "Pos" taken as zero would find it. No box is given
    // instead, unlike in the properties panel, which does search around the origin.
    EXPECT_FALSE(world::entity_box(parse_value(R"({"Kind":"Door"})"), doors));
    EXPECT_FALSE(world::entity_box(parse_value(R"({"Kind":"Smoke","Pos":{"X":0,"Y":0,"Z":0}})"), doors));
    EXPECT_TRUE(world::entity_box(parse_value(R"({"Kind":"Door","Entity":"door_a","Pos":{"X":0,"Y":0,"Z":0}})"), doors));
}

TEST(WorldPartTexts, SubtitlesLabelsAndChoices)
{
    EXPECT_EQ(world::part_subtitle(parse_value(R"({"Kind":"Door","From":"Hard"})")), "as the map has it \u00b7 from Hard");
    // An empty "From" counts as none, so no difficulty is added to the line.
    EXPECT_EQ(world::part_subtitle(parse_value(R"({"Kind":"Smoke","From":""})")), "whole run");
    EXPECT_EQ(world::part_subtitle(parse_value(R"({"Kind":"Vent","State":"Broken"})")), "broken at the start");
    EXPECT_EQ(world::part_label(parse_value(R"({"Kind":"Door","Id":"o1"})")), "Door o1");
    // The kind is matched with its case, and the id is kept so that the part can still be told
    // apart. A "Name" replaces both, as the next line shows.
    EXPECT_EQ(world::part_label(parse_value(R"({"Kind":"door","Id":"o1"})")), "Unknown o1");
    EXPECT_EQ(world::part_label(parse_value(R"({"Kind":"Door","Id":"o1","Name":"Mid doors"})")), "Mid doors");
    // An empty entity name and a missing state leave their members out altogether, as the vent
    // below shows for the state. "Id" is written empty here; a part placed by a click ends up with
    // one such as "o1".
    EXPECT_EQ(base::json::to_text(world::new_part("Door", {1, 2.5, 3}, "", "Open")).value(),
              R"({"Id":"","Kind":"Door","Pos":{"X":1,"Y":2.5,"Z":3},"State":"Open"})");
    EXPECT_EQ(base::json::to_text(world::new_part("Vent", {0, 0, 0}, "v", std::nullopt)).value(),
              R"({"Id":"","Kind":"Vent","Pos":{"X":0,"Y":0,"Z":0},"Entity":"v"})");
}

class WorldPlacing : public ::testing::Test {
protected:
    WorldPlacing() {}

    // Replaces the document and its history only. Settings, the tool and the last recorded toast
    // live on, so a test that opens twice must not take an old toast for a new one.
    void open(std::string_view text) { app_.open_value(parse_value(text)); }
    // The tool's click straight down onto (x, y) from 40 above; `up` clicks the sky instead.
    void click(std::string_view tool, float x, float y, bool up = false)
    {
        // Sets the tool on each call, so it stays chosen after the click.
        app_.tool = PlaceTool{std::string(tool)};
        view::pick_in_view(app_.in(), {x, y, 40}, {0, 0, up ? 1.0f : -1.0f}, 400, 300);
        // Ends the press, so that the next click starts a gesture of its own instead of continuing
        // this one.
        view::end_gesture(*app_.view_state);
    }
    std::string world_text() const
    {
        const Value* parts = ::arena::json::field(app_.document.arena, "World");
        return parts ? base::json::to_text(*parts).value_or("?") : "none";
    }
    std::string toast() const { return app_.actions.last_toast ? app_.actions.last_toast->text : ""; }

    testing::WorldParts app_;
};

TEST_F(WorldPlacing, SmokeFireAndTheDoorWithoutTheMapsEntities)
{
    // "World" holds a string here: the first placing must put a list in its place rather than give
    // up or append to it.
    open(R"({"Map":"de_nowhere_w57","World":"not a list"})");
    app_.settings.hidden_layers = {"world"};
    click("Smoke", 10, 20);
    EXPECT_EQ(world_text(), R"([{"Id":"o1","Kind":"Smoke","Pos":{"X":10,"Y":20,"Z":0}}])");
    EXPECT_EQ(app_.document.selection.kind, ObjectKind::World);
    EXPECT_TRUE(app_.settings.hidden_layers.empty()) << "placing shows the World layer";
    EXPECT_EQ(toast().substr(0, 13), "Smoke placed:");
    // The tool's name and the stored kind differ: Molotov places a "Fire".
    click("Molotov", 0, 0);
    EXPECT_NE(world_text().find(R"("Kind":"Fire")"), std::string::npos) << world_text();
    EXPECT_EQ(app_.document.selection.index, 1u);

    // Cleared so that the text read next can come only from the next click. The empty toast
    // expected further down rests on the same step.
    app_.actions.last_toast.reset();
    click("Smoke", 0, 0, true);
    EXPECT_EQ(toast(), "Click the floor.");
    const std::string before = world_text();
    app_.actions.last_toast.reset();
    click("Door", 0, 0, true);
    EXPECT_EQ(world_text(), before) << "a click on the sky adds no door";
    EXPECT_EQ(toast(), "");

    // The door gets "o3" after the smoke's "o1" and the fire's "o2": the clicks on the sky used up
    // no id. Without an entity list it is placed at the floor point and gets no "Entity".
    click("Door", 5, 5);
    EXPECT_NE(world_text().find(R"({"Id":"o3","Kind":"Door","Pos":{"X":5,"Y":5,"Z":0},"State":"Open"})"),
              std::string::npos)
        << world_text();
    EXPECT_EQ(toast().substr(0, 60), "The map's doors and vents aren't known (map not loaded): pla");
    click("Vent", 50, 5);
    EXPECT_NE(world_text().find(R"("Kind":"Vent","Pos":{"X":50,"Y":5,"Z":0},"State":"Broken")"), std::string::npos);
    click("Bomb", 0, 0, true);
    EXPECT_EQ(toast(), "Click the floor where the bomb lies (inside the bomb site).");
    app_.actions.last_toast.reset();
    click("Prop", 0, 0, true);
    EXPECT_EQ(toast(), "Click a surface of the map.");
    EXPECT_TRUE(app_.actions.props_added.empty());

    // Undo takes the parts back one by one.
    editor::undo(app_.document, app_.pointer.busy);
    // The first undo already removes the vent, so the bomb and prop clicks on the sky after it
    // recorded no step.
    EXPECT_EQ(world_text().find("Vent"), std::string::npos);
}

TEST_F(WorldPlacing, DoorsAndVentsTakeTheClickedEntity)
{
    // Registered in lower case and opened below as "DE_Entities_W57": the map's name is looked up
    // without regard to case. "twin" and "TWIN" likewise count as one name shared by two doors.
    render::load::register_map_entities(
        "de_entities_w57",
        {entity("prop_door_rotating", "door_mid", {0, 0, 40}, Float3{30, 4, 50}),
         entity("prop_door_rotating", "twin", {400, 0, 40}, Float3{30, 4, 50}),
         entity("prop_door_rotating", "TWIN", {800, 0, 40}, Float3{30, 4, 50}),
         entity("func_breakable", "Big_WINDOW", {0, 400, 20}, Float3{20, 20, 20}),
         entity("prop_dynamic", "", {0, 800, 20}, Float3{20, 20, 20})});
    open(R"({"Map":"DE_Entities_W57"})");
    click("Door", 0, 0);
    click("Door", 400, 0); // a name two doors share is not stored
    // The Vent tool can store another kind: the breakable named "Big_WINDOW" becomes a Glass and
    // keeps its name's spelling, while the unnamed dynamic prop becomes a Vent.
    click("Vent", 0, 400);
    click("Vent", 0, 800);
    // "Pos" is the entity's origin, not the clicked floor point, hence Z 40 and 20 although the
    // clicks came down to the ground. A part without a stored name can be tied to its entity only
    // by that position.
    EXPECT_EQ(world_text(),
              R"([{"Id":"o1","Kind":"Door","Pos":{"X":0,"Y":0,"Z":40},"Entity":"door_mid","State":"Open"},)"
              R"({"Id":"o2","Kind":"Door","Pos":{"X":400,"Y":0,"Z":40},"State":"Open"},)"
              R"({"Id":"o3","Kind":"Glass","Pos":{"X":0,"Y":400,"Z":20},"Entity":"Big_WINDOW","State":"Broken"},)"
              R"({"Id":"o4","Kind":"Vent","Pos":{"X":0,"Y":800,"Z":20},"State":"Broken"}])");
    EXPECT_EQ(toast().substr(0, 21), "Broken at the start. ");
    // Once the entities are known, a miss adds nothing. Placing at the floor point is for maps
    // whose list is missing, so the count below stays at 4.
    click("Door", 0, 2000);
    EXPECT_EQ(toast(), "No door there: click a door of the map (doors are drawn when the World layer has some).");
    click("Vent", 0, 2000);
    EXPECT_EQ(toast(), "No vent or window there: click one that can break.");
    EXPECT_EQ(::arena::json::array_field(app_.document.arena, "World").size(), 4u);

    // Pick again: the door moves to the other door near the click and keeps its state.
    world::repick_entity(app_.in(), "o1", Double3{400, 60, 0}, std::nullopt);
    EXPECT_NE(world_text().find(R"({"Id":"o1","Kind":"Door","Pos":{"X":400,"Y":0,"Z":40},"State":"Open"})"),
              std::string::npos)
        << world_text();
    world::repick_entity(app_.in(), "o1", Double3{0, 1500, 0}, std::nullopt);
    EXPECT_EQ(toast(), "No door there: pick again.");
    world::repick_entity(app_.in(), "o9", Double3{0, 0, 0}, std::nullopt);
    EXPECT_EQ(toast(), "That world part is gone.");
    // With no entities registered the pick stops at that message, even for a Smoke, whose kind
    // could take no entity anyway.
    open(R"({"Map":"de_unloaded_w57","World":[{"Id":"s","Kind":"Smoke","Pos":{"X":0,"Y":0,"Z":0}}]})");
    world::repick_entity(app_.in(), "s", std::nullopt, Double3{0, 0, 0});
    EXPECT_EQ(toast(), "The map's doors and vents aren't known (map not loaded).");
    open(R"({"Map":"de_entities_w57","World":[{"Id":"s","Kind":"Smoke","Pos":{"X":0,"Y":0,"Z":0}}]})");
    // The point is the window's own origin, yet a Smoke fits no class, so nothing matches. The
    // wording is the one for vents and windows.
    world::repick_entity(app_.in(), "s", Double3{0, 400, 20}, std::nullopt);
    EXPECT_EQ(toast(), "No vent or window there: pick again.");
}

using testing::overlay_colours;

TEST_F(WorldPlacing, TheOverlayDrawsPartsInTheirStateColours)
{
    EXPECT_EQ(world::state_colour("Open"), 0x2FB36Bu);
    EXPECT_EQ(world::state_colour("Locked"), 0xEC5B62u);
    // States are matched with their case, and one that isn't known gets the grey.
    EXPECT_EQ(world::state_colour("open"), 0x8A8A8Au);
    testing::look_down(app_.camera);
    // One part for each rule: a fire with its two rings, a disabled door in the Closed colour, and
    // an open door without a position. The last is the only one in the Open colour, so finding
    // that colour would mean it was drawn.
    open(R"({"Map":"de_colours_w57","World":[
        {"Id":"f","Kind":"Fire","Pos":{"X":0,"Y":0,"Z":0}},
        {"Id":"d","Kind":"Door","State":"Closed","Pos":{"X":100,"Y":0,"Z":0},"Enabled":false},
        {"Id":"x","Kind":"Door","State":"Open"}]})");
    // Opacities are cut, not rounded, to a byte: 0.75 × 255 = 191.25 gives 191 and 0.3 × 255 =
    // 76.5 gives 76.
    auto colours = overlay_colours(app_.in());
    EXPECT_TRUE(colours.contains(IM_COL32(255, 122, 26, 191))) << "the fire's outer ring at 0.75";
    EXPECT_TRUE(colours.contains(IM_COL32(255, 176, 0, 191))) << "its inner ring";
    EXPECT_TRUE(colours.contains(IM_COL32(232, 163, 61, 76))) << "the disabled door's cube at 0.3";
    EXPECT_FALSE(colours.contains(IM_COL32(47, 179, 107, 191))) << "a door without Pos draws nothing";

    // Index 1 is the disabled door, whose colour now comes at full opacity instead of 76.
    select(app_.document, 1, ObjectKind::World);
    EXPECT_TRUE(overlay_colours(app_.in()).contains(IM_COL32(232, 163, 61, 255))) << "the selection wins over Enabled";
    app_.settings.hidden_layers = {"world"};
    EXPECT_FALSE(overlay_colours(app_.in()).contains(IM_COL32(255, 122, 26, 191))) << "a hidden layer draws nothing";

    // With the Door tool on a loaded map every door of the map is a candidate.
    app_.settings.hidden_layers.clear();
    // Registered after the document was opened: the overlay finds the entities without a new open.
    // The layer had to be shown again first, since a hidden one draws nothing.
    render::load::register_map_entities("de_colours_w57", {entity("prop_door_rotating", "", {300, 0, 0})});
    app_.tool = PlaceTool{"Door"};
    // The expected colour is premultiplied, so it goes through the conversion the painter's
    // colours need.
    EXPECT_TRUE(overlay_colours(app_.in()).contains(overlay::straight({34, 70, 110, 114})));
}

class WorldPartPanel : public testing::HeadlessGui {};

TEST_F(WorldPartPanel, TheEntityLineAndThePickAnswerByTheMapsEntities)
{
    auto app = testing::make_app();
    app::replace_document(app, parse_value(R"({"Map":"de_panel_w57","World":[
        {"Id":"o1","Kind":"Door","Entity":"door_a","Pos":{"X":0,"Y":0,"Z":0}}]})"));
    // Builds the tab and draws anew on each call, so each reading sees the document and the
    // registered entities as they are at that moment.
    const auto line = [&] { return drawn_text([&] { world::show_world_part(app::PropertiesWiring(app).tab(), 0); }); };
    EXPECT_NE(line().find("'door_a' (map not loaded)"), std::string::npos) << line();
    // The map now has a door, but not the one the part names, so the line changes from not loaded
    // to skipped.
    render::load::register_map_entities("de_panel_w57", {entity("prop_door_rotating", "door_b", {300, 0, 0})});
    EXPECT_NE(line().find("no 'door_a' on this map: skipped in game"), std::string::npos) << line();

    // The panel's pick answers the next click in the view with the door there.
    view::start_pick(*app.view_state, view::PanelPick{"world", [](view::WorldInputs& in, const view::WorldHit& hit) {
                         world::repick_entity(in, "o1", hit.surface, hit.floor);
                         return false;
                     }});
    // Comes down 50 units beside the door's origin. The door has no bounds, so its box is the cube
    // of ±8 and the point is 42 units from it, within reach of the point pass.
    view::pick_in_view(app::WorldWire(app).in(), {300, 50, 40}, {0, 0, -1}, 400, 300);
    EXPECT_FALSE(view::picking(app.pointer, app.view_state.get()));
    // No other door here has this name, so it is stored and the line below can find the door by
    // it.
    EXPECT_EQ(::arena::json::str_field(::arena::json::array_field(app.document.arena, "World")[0], "Entity"), "door_b");
    EXPECT_NE(line().find("'door_b': found"), std::string::npos) << line();
}

} // namespace
} // namespace editor
