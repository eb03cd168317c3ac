// The editor's fixed tables and the labels made from them: weapons and their pickers, object and variant labels,
// recording summaries, zone shapes, tag colours, the zone role menu and the template's tool list.
#include "tolvo-editor/document/choices.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/lookup.h"
#include "tolvo-editor/document/shapes.h"
#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/document/tools.h"
#include "tolvo-editor/document/weapons.h"

#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using base::json::Value;
using editor::ObjectKind;
using editor::test::parse_value;
using editor::test::text_of;
namespace labels = editor::labels;
namespace weapons = editor::weapons;

TEST(Weapons, CatalogueAndPickers)
{
    EXPECT_EQ(weapons::catalogue().size(), 43u);
    // These two neighbours pin the order of the table: an entry added, removed or moved ahead of
    // them shifts both indexes.
    EXPECT_EQ(weapons::catalogue()[21].name, "Knife");
    EXPECT_EQ(weapons::catalogue()[22].name, "P2000");
    // Models are looked up, not built from the item's name: weapon_m4a1 has the m4a4 model here,
    // and weapon_incgrenade below has one named incendiary.
    EXPECT_EQ(weapons::find_weapon("weapon_m4a1")->model, "weapons/models/m4a4/weapon_rif_m4a4.vmdl");
    EXPECT_EQ(weapons::find_weapon("weapon_taser")->slot, weapons::WeaponSlot::Pistol);
    // A display name: the table's, or the item itself for one it doesn't know (matched exactly).
    EXPECT_EQ(weapons::display_name("weapon_ak47"), "AK-47");
    EXPECT_EQ(weapons::display_name("weapon_smokegrenade"), "Smoke");
    EXPECT_EQ(weapons::display_name("WEAPON_AK47"), "WEAPON_AK47");
    EXPECT_EQ(weapons::display_name(""), "");
    EXPECT_EQ(weapons::find_weapon("weapon_incgrenade")->model,
        "weapons/models/grenade/incendiary/weapon_incendiarygrenade.vmdl");

    // The last argument chooses the group of weapons offered; the second is the label of the empty
    // choice that comes first.
    EXPECT_EQ(weapons::weapon_picker_items("", "None", 0).size(), 16u); // the empty choice and 15
    EXPECT_EQ(weapons::weapon_picker_items("", "None", 1).size(), 8u);
    EXPECT_EQ(weapons::weapon_picker_items("", "None", 2).size(), 23u);
    EXPECT_EQ(weapons::weapon_picker_items("", "None", 0).back().label, "Knife");

    // The current weapon isn't offered in group 2, so no row is selected. The empty choice isn't
    // either, since a weapon is set and saying otherwise would mislead.
    auto items = weapons::weapon_picker_items("weapon_nova", "AK-47 (default)", 2);
    for (const auto& item : items)
        EXPECT_FALSE(item.selected) << item.label;
    // A pick returns the text to store. The empty choice returns an empty text, which is a change
    // that clears the weapon and differs from the nullopt returned when nothing changes.
    EXPECT_EQ(weapons::weapon_picker_pick("weapon_nova", items[1]), "weapon_ak47");
    EXPECT_EQ(weapons::weapon_picker_pick("weapon_nova", items[0]), "");
    auto chosen = weapons::weapon_picker_items("weapon_ak47", "None", 2);
    EXPECT_TRUE(chosen[1].selected);
    // Picking what is already set gives nullopt, so there is nothing to write.
    EXPECT_EQ(weapons::weapon_picker_pick("weapon_ak47", chosen[1]), std::nullopt);
    // The rows were made for weapon_ak47, but the pick goes by the current text passed in: that is
    // already empty, so the empty choice changes nothing.
    EXPECT_EQ(weapons::weapon_picker_pick("", chosen[0]), std::nullopt);
    EXPECT_FALSE(weapons::weapon_picker_items("WEAPON_AK47", "None", 2)[1].selected);

    // A bot without a weapon of its own has the first row selected, the one that stands for the
    // arena's weapon.
    auto bot_items = weapons::bot_weapon_items(std::nullopt);
    EXPECT_EQ(bot_items.size(), 23u);
    EXPECT_TRUE(bot_items[0].selected);
    EXPECT_EQ(bot_items[0].label, "Arena's weapon");
    auto utility = weapons::bot_utility_items(std::string("weapon_molotov"));
    EXPECT_EQ(utility.size(), 7u);
    EXPECT_TRUE(utility[4].selected);
    EXPECT_FALSE(utility[0].selected);
}

TEST(Labels, Objects)
{
    struct Case {
        ObjectKind kind;
        const char* object;
        // Zero-based place among the objects of the same kind; where a label has a number, it is
        // this plus one.
        std::size_t index;
        const char* label;
    };
    // A missing or empty value and an unknown one can differ: a prop without Kind is Normal, one
    // of kind Rocket is just Prop. Unknown roles also fall back differently by kind, as keep gives
    // a plain zone but Markers gives a fail wall. The first spawn has no number and the second has
    // 2, while the bomb has none even at index 3. Spaces around a real name are kept.
    const Case cases[] = {
        { ObjectKind::Spawn, "{}", 0, "Player spawn" },
        { ObjectKind::Spawn, "{}", 1, "Player spawn 2" },
        { ObjectKind::Bomb, R"({"Name":""})", 3, "Bomb" },
        { ObjectKind::Bot, R"({"Name":"Ramp"})", 7, "Ramp" },
        // A name of only white space would show an empty row: it counts as none.
        { ObjectKind::Bot, R"({"Name":"  "})", 7, "Bot 8" },
        { ObjectKind::Zeduva, R"({"Name":" \t "})", 0, "Zeduva 1" },
        { ObjectKind::Zeduva, R"({"Name":" Long "})", 0, " Long " },
        { ObjectKind::Bot, R"({"Name":""})", 1, "Bot 2" },
        { ObjectKind::Zone, R"({"Role":""})", 2, "Fail zone 3" },
        { ObjectKind::Zone, R"({"Role":"Keep"})", 0, "Keep-inside zone 1" },
        { ObjectKind::Zone, R"({"Role":"keep"})", 0, "Zone 1" },
        { ObjectKind::Wall, R"({"Role":"Markers"})", 0, "Fail wall 1" },
        { ObjectKind::Wall, R"({"Role":"Marker"})", 0, "Marker wall 1" },
        { ObjectKind::Point, R"({"Role":"Wake"})", 1, "Wake-up point 2" },
        { ObjectKind::Point, R"({})", 1, "Point 2" },
        { ObjectKind::World, R"({"Kind":"Vent"})", 0, "Vent 1" },
        { ObjectKind::World, R"({"Kind":"vent"})", 0, "Unknown 1" },
        { ObjectKind::Prop, R"({})", 0, "Normal 1" },
        { ObjectKind::Prop, R"({"Kind":"Launch"})", 0, "Launch 1" },
        { ObjectKind::Prop, R"({"Kind":"Rocket"})", 0, "Prop 1" },
        { ObjectKind::Target, R"({})", 4, "Targets 5" },
        { ObjectKind::Route, R"({})", 0, "Route 1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(labels::describe_object(c.kind, parse_value(c.object), c.index), c.label);
    }

    Value arena = parse_value(R"({"Bots":[{"Id":"b1"},{"Id":"b2"},{"Id":"b3"}]})");
    // The bot at the given index is left out, but the others keep the number of their place in the
    // full list: b3 stays Bot 3 and doesn't become Bot 2.
    EXPECT_EQ(labels::other_bot_labels(arena, 1),
        (std::vector<std::pair<std::string, std::string>> { { "b1", "Bot 1" }, { "b3", "Bot 3" } }));
    // An index past the end leaves nobody out.
    EXPECT_EQ(labels::other_bot_labels(arena, 9).size(), 3u);
    EXPECT_TRUE(labels::other_bot_labels(parse_value(R"({"Bots":[{}]})"), 0).empty());
    EXPECT_EQ(labels::bot_variants_summary(parse_value(R"({})")), "Holds its spot");
    EXPECT_EQ(labels::bot_variants_summary(parse_value(R"({"Variants":[{},{}]})")), "2 variants");
}

TEST(Labels, VariantsAndRecipes)
{
    EXPECT_EQ(labels::recipe_title("JumpPeek"), "Jump peek");
    EXPECT_EQ(labels::recipe_title("Shoulder"), "Shoulder (bait)");
    // Kinds match exactly, so a change of case, a longer word or a trailing space all end at the
    // general title.
    for (const char* other : { "wide", "ShoulderHold", "Sidestep ", "" })
        EXPECT_EQ(labels::recipe_title(other), "Recipe") << other;
    EXPECT_TRUE(labels::needs_swing("Turtle"));
    EXPECT_FALSE(labels::needs_swing("Hold"));
    EXPECT_FALSE(labels::needs_swing("Other"));

    // The order of the sources matters. A name that isn't empty comes first; then a recipe comes
    // before frames, even an empty recipe, which is why the next line gives Variant and not
    // Recording.
    EXPECT_EQ(labels::variant_label(parse_value(R"({"Name":"","Timeline":{}})")), "Keys");
    EXPECT_EQ(labels::variant_label(parse_value(R"({"Recipe":{},"Frames":{}})")), "Variant");
    EXPECT_EQ(labels::variant_label(parse_value(R"({"Name":"Peek 1","Frames":{}})")), "Peek 1");
    EXPECT_EQ(labels::variant_label(parse_value(R"({"Recipe":{"Kind":"Wide"}})")), "Wide swing");
    EXPECT_EQ(labels::variant_label(parse_value(R"({"Frames":{}})")), "Recording");

    struct Case {
        const char* recipe;
        const char* summary;
    };
    // Without a Count, Jiggle shows 1 to 3 and Shoulder 1 to 2. Two equal ends are shown as one
    // number. An end that is no number reads as 1 and the ends aren't put in order, so [2,"x"]
    // shows 2–1. Hold takes no count at all.
    const Case cases[] = {
        { R"({"Kind":"Jiggle"})", "Jiggle (1\u20133\u00d7)" },
        { R"({"Kind":"Jiggle","Count":[2,2]})", "Jiggle (2\u00d7)" },
        { R"({"Kind":"Wide","Count":[1,3]})", "Wide swing (1\u20133\u00d7)" },
        { R"({"Kind":"Wide","Count":[2,"x"]})", "Wide swing (2\u20131\u00d7)" },
        { R"({"Kind":"Wide","Count":[1.5,1.5]})", "Wide swing (1.5\u00d7)" },
        { R"({"Kind":"Shoulder","Count":[3,3]})", "Shoulder (bait) (3\u00d7)" },
        { R"({"Kind":"Shoulder"})", "Shoulder (bait) (1\u20132\u00d7)" },
        { R"({"Kind":"Hold"})", "Hold" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recipe);
        EXPECT_EQ(labels::recipe_summary(parse_value(c.recipe)), c.summary);
    }
}

// Makes a recording with the given number of still frames. The rate is text that goes in as it is,
// so a caller can try any JSON value; a null pointer leaves the Rate member out.
std::string frames_text(std::size_t count, const char* rate)
{
    std::string text = "{";
    if (rate)
        text += std::string(R"("Rate":)") + rate + ",";
    text += R"("Frames":[)";
    for (std::size_t i = 0; i < count; ++i)
        text += std::string(i ? "," : "") + R"({"x":0,"y":0,"z":0,"p":0,"w":0})";
    return text + "]}";
}

TEST(Labels, Recordings)
{
    // No recording and a recording without frames read alike, but a single frame already has a
    // length, 0.0 s.
    EXPECT_EQ(labels::recording_length_text(nullptr), "empty");
    auto no_rate = parse_value(frames_text(65, nullptr));
    auto at_64 = parse_value(frames_text(65, "64"));
    auto one = parse_value(frames_text(1, "64"));
    auto none = parse_value(frames_text(0, "64"));
    // The same 65 frames last twice as long without a Rate as at 64, which puts the default at 32
    // frames a second.
    EXPECT_EQ(labels::recording_length_text(&no_rate), "2.0 s");
    EXPECT_EQ(labels::recording_length_text(&at_64), "1.0 s");
    EXPECT_EQ(labels::recording_length_text(&one), "0.0 s");
    EXPECT_EQ(labels::recording_length_text(&none), "empty");
    // A rate that plays nothing is read as the default one, never divided by.
    for (const char* rate : {"0", "-8"}) {
        auto still = parse_value(frames_text(65, rate));
        EXPECT_EQ(labels::recording_length_text(&still), "2.0 s") << rate;
    }

    // A jump (rising 20), a hop of 15.9, crouching in the air (no crouch), a crouch that goes on after landing, and
    // two more crouches.
    const char* moves = R"({"Frames":[{"z":0},{"z":10,"a":true},{"z":20,"a":true},{"z":0},{"z":15.9,"a":true},
        {"z":0},{"z":5,"a":true,"d":true},{"z":0,"d":true},{"z":0},{"z":0,"d":true},{"z":0},{"z":0,"d":true}]})";
    // Crouched frames in a row count as one crouch, and a standing frame between them starts the
    // next. The rise of 15.9 is too low for a jump and the rise of 20 is enough, so the limit lies
    // between them.
    EXPECT_EQ(labels::recording_moves_text(parse_value(moves)), " \u00b7 1 jump \u00b7 3 crouches");
    // A recording that starts crouched counts that as a crouch, and a count of one takes the
    // singular.
    EXPECT_EQ(labels::recording_moves_text(parse_value(R"({"Frames":[{"z":0,"d":true}]})")), " \u00b7 1 crouch");
    // The separator is part of the text, so without any moves the whole text is empty and no stray
    // dot is left over.
    EXPECT_EQ(labels::recording_moves_text(parse_value(R"({"Frames":[]})")), "");
}

TEST(Labels, GrenadesAndDoorStates)
{
    // These short names are a set of their own, not the display names of the weapon table, which
    // has Smoke for weapon_smokegrenade.
    const std::pair<const char*, const char*> grenades[] = { { "weapon_hegrenade", "he" },
        { "weapon_smokegrenade", "smoke" }, { "weapon_incgrenade", "incendiary" }, { "weapon_molotov", "molotov" },
        { "weapon_flashbang", "flashbang" }, { "weapon_decoy", "decoy" } };
    for (const auto& [in, out] : grenades)
        EXPECT_EQ(labels::grenade_label(in), out);
    // An empty state has its own title for each kind. The kind and the state are matched together,
    // so Open on a vent gives a question mark, as does open in lower case on a door.
    EXPECT_EQ(labels::door_state_title("Door", ""), "as the map has it");
    EXPECT_EQ(labels::door_state_title("Door", "Locked"), "locked (can't be opened)");
    EXPECT_EQ(labels::door_state_title("Vent", ""), "intact");
    EXPECT_EQ(labels::door_state_title("Vent", "Open"), "?");
    EXPECT_EQ(labels::door_state_title("Door", "open"), "?");
    EXPECT_EQ(labels::door_state_title("Glass", "Broken"), "broken at the start");
    EXPECT_EQ(labels::counted_line(3, "bots without a spot"), "3 \u00b7 bots without a spot");
    EXPECT_EQ(labels::fps_label(32), "32 fps");
}

TEST(Labels, RankedKinds)
{
    // (the arena's "Ranked", the words the windows show for it): values compare exactly, none is "Not ranked".
    const std::pair<const char*, const char*> cases[] = { { "aim", "Aim" }, { "awp", "AWP" },
        { "utility", "Utility" }, { "movement", "Movement" }, { "", "Not ranked" }, { "Aim", "" }, { "spray", "" } };
    // An unknown value gives an empty title, while the empty value is a real choice with a title
    // of its own.
    for (const auto& [ranked, title] : cases)
        EXPECT_EQ(labels::ranked_title(ranked), title) << ranked;
    // The menu offers every kind in the format's order, then none.
    std::vector<std::string_view> values;
    for (const labels::RankedChoice& choice : labels::ranked_choices()) {
        values.push_back(choice.value);
        // Ties the menu's titles to the ones shown elsewhere, so that changing one without the
        // other fails here.
        EXPECT_EQ(choice.title, labels::ranked_title(choice.value));
    }
    EXPECT_EQ(values, (std::vector<std::string_view> { "aim", "awp", "utility", "movement", "" }));
}

TEST(Shapes, ZonesRingsAndPaths)
{
    using namespace editor::arena;
    // Without a size the cylinder reaches 64 to each side of its center and 128 up: X from 10 - 64
    // = -54 to 10 + 64 = 74, Y from 20 - 64 = -44, and Z up to 0 + 128.
    auto cylinder = zone_shape(parse_value(R"({"Shape":"Cylinder","Center":{"X":10,"Y":20,"Z":0}})"));
    EXPECT_EQ(cylinder.min.x, -54);
    EXPECT_EQ(cylinder.min.y, -44);
    EXPECT_EQ(cylinder.max.x, 74);
    EXPECT_EQ(cylinder.max.z, 128);
    // In lower case the shape isn't known as a cylinder, so the zone is read as a box from Min and
    // Max, and the missing Min counts as zero.
    auto lower = zone_shape(parse_value(R"({"Shape":"cylinder","Max":{"X":1,"Y":2,"Z":3}})"));
    EXPECT_EQ(lower.min.x, 0);
    EXPECT_EQ(lower.max.z, 3);

    // The format has to be written as the whole number 2; the same value as 2.0 is refused.
    EXPECT_EQ(copy_refusal(parse_value(R"({"Format":2.0})")), "is in the old format");
    // One spawn is enough, and it may even be an empty object: its own members aren't looked at
    // here.
    EXPECT_EQ(copy_refusal(parse_value(R"({"Format":2,"Player":{"Spawns":[]}})")), "needs a player spawn");
    EXPECT_EQ(copy_refusal(parse_value(R"({"Format":2,"Player":{"Spawns":[{}]}})")), std::nullopt);

    // Sixteen steps give 17 points, since the last one closes the ring at the first. Point 4 is a
    // quarter of the way round: the ring starts 2 along the given direction and has turned to 2 up
    // the Z axis.
    auto ring = ring_points({ 0, 0, 0 }, { 1, 0, 0 }, 2, 0, 16);
    ASSERT_EQ(ring.size(), 17u);
    EXPECT_NEAR(ring[0][0], 2, 1e-5);
    EXPECT_NEAR(ring[4][0], 0, 1e-5);
    EXPECT_NEAR(ring[4][2], 2, 1e-5);
    EXPECT_NEAR(ring[16][0], 2, 1e-5);
    // Zero steps give no points, so the step count is never divided by.
    EXPECT_TRUE(ring_points({ 0, 0, 0 }, { 1, 0, 0 }, 2, 1, 0).empty());

    // The file name matches in either case, but the package name has to be passed in lower case,
    // as the last check of this test shows.
    for (const char* part : { "pak01_000.vpk", "PAK01_012.VPK" })
        EXPECT_TRUE(is_package_part("pak01", part)) << part;
    // A part has exactly three digits between the underscore and the extension, and nothing after
    // it. The _dir file of the same package is not a part.
    for (const char* other : { "pak01_dir.vpk", "pak01_0000.vpk", "pak01_00.vpk", "pak01_01a.vpk", "pak02_000.vpk",
             "pak01_000.vpk\xff" })
        EXPECT_FALSE(is_package_part("pak01", other)) << other;
    EXPECT_FALSE(is_package_part("PAK01", "PAK01_000.vpk"));
}

TEST(Choices, TagColours)
{
    using editor::choices::tag_colors;
    // Tags match without regard to case but otherwise in full: a trailing space or a longer word
    // gets the colours of the empty tag. Smokes is a listed tag that shares the colours of
    // utility, while the singular isn't listed.
    EXPECT_EQ(tag_colors("AWP"), tag_colors("awp"));
    EXPECT_EQ(tag_colors("Awp").first, (editor::choices::Rgba { 0x9f, 0xe3, 0x9a, 0xff }));
    EXPECT_EQ(tag_colors("aim "), tag_colors(""));
    EXPECT_EQ(tag_colors("aimed"), tag_colors(""));
    EXPECT_EQ(tag_colors("Smokes"), tag_colors("utility"));
    EXPECT_EQ(tag_colors("smoke"), tag_colors(""));
    EXPECT_EQ(tag_colors("").second, (editor::choices::Rgba { 0x12, 0x12, 0x12, 0x12 }));
}

TEST(TemplateTools, FromTheArenasTemplate)
{
    using editor::BasicTool;
    using editor::PlaceTool;
    using editor::Tool;
    // Goes the way a template file does, from its JSON to the list of tools and from there to the
    // toolbar.
    auto tools_of = [](const char* names) {
        auto list = editor::templates::from_json(parse_value(names)).tools;
        return editor::tools::toolbar_tools(list);
    };
    // Select and Move lead the toolbar whether or not they are named, so the Select in the list
    // adds nothing. The second Smoke is dropped as a repeat, the lower-case select as unknown, and
    // Checkpoint because it has no button of its own; the other tools keep the order of the
    // template.
    EXPECT_EQ(tools_of(R"({"Tools":["Zone","Checkpoint","Smoke","Smoke","select","Select"]})"),
        (std::vector<Tool> { BasicTool::Select, BasicTool::Move, BasicTool::Zone, PlaceTool { "Smoke" } }));
    EXPECT_EQ(tools_of(R"({"Tools":["Door","Vent"]})"),
        (std::vector<Tool> { BasicTool::Select, BasicTool::Move, PlaceTool { "Door" }, PlaceTool { "Vent" } }));
    // The folder holds no templates, so the tools found for these names can't come from files in
    // it.
    editor::templates::TemplateLibrary library(std::filesystem::path(testing::TempDir()) / "no-templates-here");
    EXPECT_EQ(editor::tools::template_tools(library, parse_value(R"({"Template":"peek-duel"})")),
        (std::vector<Tool> { BasicTool::Select, BasicTool::Move, BasicTool::Spawn, BasicTool::Bot }));
    EXPECT_EQ(editor::tools::template_tools(library, parse_value(R"({"Template":"prefire"})")).size(), 6u);
}

} // namespace

namespace {

TEST(Lookup, ObjectsVariantsAndTicks)
{
    using editor::arena::ObjectRef;
    // The id x is held by a target and by a bot, and one spawn has an empty id.
    Value arena = parse_value(R"({"Targets":[{},{"Id":"x"}],"Bots":[{"Id":"x"},{"Id":"b2","Variants":[{"Id":"v1"},{"Id":"v2"}]}],
        "Props":[{"Id":"pr1"}],"Player":{"Spawns":[{"Id":""}]}})");
    // Of the two objects called x the target is returned. An ObjectRef pairs the kind with the
    // place in that kind's own list, here 1.
    EXPECT_EQ(editor::arena::find_object(arena, "x"), (ObjectRef { 1, ObjectKind::Target }));
    EXPECT_EQ(editor::arena::find_object(arena, "pr1"), (ObjectRef { 0, ObjectKind::Prop }));
    EXPECT_EQ(editor::arena::find_object(arena, "b2"), (ObjectRef { 1, ObjectKind::Bot }));
    // An empty id finds nothing, although the spawn's id is just as empty; otherwise objects
    // without an id would be taken for one another.
    EXPECT_FALSE(editor::arena::find_object(arena, ""));
    EXPECT_FALSE(editor::arena::find_object(arena, "nothing"));
    // The number passed is the bot's place in Bots, and the result is the variant's place within
    // that bot. A bot index past the end gives nothing, like an unknown variant.
    EXPECT_EQ(editor::arena::find_variant(arena, 1, "v2"), 1u);
    EXPECT_FALSE(editor::arena::find_variant(arena, 1, "v3"));
    EXPECT_FALSE(editor::arena::find_variant(arena, 7, "v1"));

    editor::guide::GuideTicks ticks;
    // Ticking twice leaves one entry, and unticking below removes it instead of storing a false.
    // Ticks belong to an arena's id, so those of a don't show for b.
    editor::guide::set_ticked(ticks, "a", "preview", true);
    editor::guide::set_ticked(ticks, "a", "preview", true);
    EXPECT_EQ(ticks.size(), 1u);
    EXPECT_FALSE(editor::guide::is_ticked(ticks, "b", "preview"));
    editor::guide::set_ticked(ticks, "a", "preview", false);
    EXPECT_TRUE(ticks.empty());
    // Explains where a tool without a button is found: a checkpoint is a zone given that role
    // after it is drawn. Zone has its own button and needs no hint.
    EXPECT_EQ(editor::guide::tool_hint_toast("Checkpoint"), "Draw the zone (two corners), then pick Checkpoint.");
    EXPECT_EQ(editor::guide::tool_hint_toast("Zone"), std::nullopt);
}

} // namespace
