// The prop checks: one arena per case and the problems it gets, in order, as "level code object: message".
#include "tolvo-editor/document/prop_checks.h"
#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

namespace {

// The rows are compared as a whole, order included. The unnamed namespace keeps this struct apart
// from the different Case structs of other test files.
struct Case {
    std::string name;
    std::string arena;
    std::vector<std::string> rows;
};

// Takes the props as raw JSON joined by commas. The arena it makes has no bots, which matters
// because several checks change their level or appear at all when bots are present.
std::string at(std::string_view members)
{
    return std::string(R"({"Props":[)") + std::string(members) + "]}";
}

// A valid prop with these further members; a Model among them replaces the Crate.
std::string prop(std::string_view id, std::string_view more = "")
{
    // Looks for the key with its quotes. Without this switch the text would hold two Model
    // members, the Crate and the one from the case.
    const bool model = more.find("\"Model\"") != std::string_view::npos;
    std::string text = std::string(R"({"Id":")") + std::string(id) + "\"";
    if (!model)
        text += R"(,"Model":"Crate")";
    text += R"(,"Pos":{"X":0,"Y":0,"Z":0})";
    // The comma is added just when something follows it, since a trailing comma is not valid JSON.
    if (!more.empty())
        text += "," + std::string(more);
    return text + "}";
}

// Accepted as a model path, so it gives no prop_model row, but its shape is unknown until the prop
// has a Size. This string and the next must stay above the cases: globals of one file are
// initialised from top to bottom, and the cases are built from both.
const std::string map_model = R"("Model":"models/props/barrel_01.vmdl")";
const std::string one_bot = R"("Bots":[{"Id":"b1"}])";

// Some rules that are easy to miss: an id used three times gives a row for each repeat, so two. A
// Size of null counts as a Size and fails, whereas a Scale that is text gives no row and a Color
// that is a number does. An unknown Kind hides the bad T2 and Force behind it. A disabled map
// model without a Size is silent in an arena without bots, yet still a warning beside one. Props
// with behaviour share a single row, placed on the first of them, pr1, and naming pr1 and pr3.
const std::vector<Case> cases = {
    {"ValidPropsGiveNothing", at(prop("pr1") + "," + prop("pr2", R"("Kind":"Bhop","T1":0.2,"T2":1)")), {}},
    {"MissingPropsGiveNothing", "{}", {}},
    {"ThreePropsWithOneIdGiveTwoErrors", at(prop("pr1") + "," + prop("pr1") + "," + prop("pr1")),
     {"2 prop_id pr1: Two props are called pr1: ids are unique.",
      "2 prop_id pr1: Two props are called pr1: ids are unique."}},
    {"NonObjectPropReadsAsEmpty", at("5"),
     {"2 prop_id -: A prop has no Id.",
      "2 prop_model -: Prop : \"\" is neither a listed model (Cube, Crate …) nor a lower-case models/…/x.vmdl path.",
      "2 prop_pos -: Prop  has no position."}},
    {"NameIsTheLabel", at(R"({"Id":"pr1","Name":"Box","Model":"cube","Pos":{"X":0,"Y":0,"Z":0}})"),
     {"2 prop_model pr1: Box: \"cube\" is neither a listed model (Cube, Crate …) nor a lower-case models/…/x.vmdl path."}},
    {"MapModelWithoutSizeIsANoteWithoutBots", at(prop("pr1", map_model)),
     {"0 prop_map_model pr1: Prop pr1: without a Size the editor doesn't know a map model's shape, so it isn't solid "
      "for movement and sight here (in game it is)."}},
    {"DisabledMapModelWithoutSizeGivesNothing", at(prop("pr1", map_model + R"(,"Enabled":false)")), {}},
    {"MapModelWithoutSizeBesideBotsIsAWarning",
     std::string(R"({"Bots":[{"Id":"b1"}],"Props":[)") + prop("pr1", map_model + R"(,"Enabled":false)") + "]}",
     {"1 prop_collision_differs pr1: Prop pr1: the editor's movement, sight and bot plans don't see this map model "
      "(give it a Size); the game collides with the real model."}},
    {"CylinderBesideBotsWithASize",
     "{" + one_bot + R"(,"Props":[{"Id":"pr1","Model":"Cylinder","Size":{"X":1,"Y":1,"Z":1},"Pos":{"X":0,"Y":0,"Z":0}}]})",
     {"1 prop_size_unused pr1: Prop pr1: a listed model uses its own bounds; Size is ignored.",
      "1 prop_collision_differs pr1: Prop pr1: the editor's movement, sight and bot plans use a box for this cylinder; "
      "the game collides with the real model."}},
    {"SizeWithAZeroAndNullSize",
     at(prop("pr1", map_model + R"(,"Size":{"X":0,"Y":10,"Z":10})") + "," + prop("pr2", R"("Size":null)")),
     {"2 prop_size pr1: Prop pr1: Size X, Y and Z must be > 0.", "2 prop_size pr2: Prop pr2: Size X, Y and Z must be > 0."}},
    {"ScaleBounds",
     at(prop("a", R"("Scale":16)") + "," + prop("b", R"("Scale":16.01)") + "," + prop("c", R"("Scale":0)") + "," +
        prop("d", R"("Scale":-1)") + "," + prop("e", R"("Scale":"2")")),
     {"2 prop_scale b: Prop b: Scale must be above 0 and at most 16.",
      "2 prop_scale c: Prop c: Scale must be above 0 and at most 16.",
      "2 prop_scale d: Prop d: Scale must be above 0 and at most 16."}},
    {"Colours",
     at(prop("a", R"("Color":"#ff8c0a")") + "," + prop("b", R"("Color":"ff8c0aa")") + "," +
        prop("c", R"("Color":"#ff8c0")") + "," + prop("d", R"("Color":16711680)")),
     {"2 prop_color b: Prop b: Color must be #RRGGBB.", "2 prop_color c: Prop c: Color must be #RRGGBB.",
      "2 prop_color d: Prop d: Color must be #RRGGBB."}},
    {"UnknownKindEndsThatPropsChecks", at(prop("pr1", R"("Kind":"bhop","T2":-1,"Force":{})")),
     {"2 prop_kind pr1: Prop pr1: Kind is Normal, Bhop, Launch or Break."}},
    {"NormalWithANegativeT1", at(prop("pr1", R"("T1":-1)")),
     {"2 prop_t1 pr1: Prop pr1: T1 can't be negative.", "1 prop_unused pr1: Prop pr1: a Normal prop doesn't use T1."}},
    {"BhopWithT2Zero", at(prop("pr1", R"("Kind":"Bhop","T2":0)")), {"2 prop_t2 pr1: Prop pr1: T2 must be above 0."}},
    {"LaunchWithoutForce", at(prop("pr1", R"("Kind":"Launch")")),
     {"2 prop_force pr1: Prop pr1: a Launch prop needs a Force (H along its yaw, V up)."}},
    {"LaunchWithAZeroForce", at(prop("pr1", R"("Kind":"Launch","Force":{"H":0,"V":0.0})")),
     {"1 prop_force_zero pr1: Prop pr1: a Force of 0, 0 stops the player dead."}},
    {"LaunchWithHalfAForce", at(prop("pr1", R"("Kind":"Launch","Force":{"H":0})") + "," + prop("pr2", R"("Kind":"Launch","Force":3)")),
     {"2 prop_force pr1: Prop pr1: Force needs both H and V.", "2 prop_force pr2: Prop pr2: Force needs both H and V."}},
    {"BreakWithT2AndForce", at(prop("pr1", R"("Kind":"Break","T2":1,"Force":null)")),
     {"1 prop_unused pr1: Prop pr1: a Break prop doesn't use T2.",
      "1 prop_unused pr1: Prop pr1: a Break prop doesn't use Force."}},
    {"BehaviourPropsBesideBotsAreListedOnce",
     "{" + one_bot + R"(,"Props":[)" + prop("pr1", R"("Kind":"Bhop")") + "," + prop("pr2") + "," +
         prop("pr3", R"("Kind":"Launch","Force":{"H":1,"V":1})") + "]}",
     {"1 prop_with_bots pr1: Bhop, Launch and Break props are for arenas without bots (pr1, pr3)."}},
    {"BehaviourPropsWithoutBotsAreFine", at(prop("pr1", R"("Kind":"Break")")), {}},
};

// GoogleTest finds this overload through the namespace of Case and uses it to show the parameter.
// Without it a failing test would print the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// The fixture holds no state; it exists so that each case runs as a test of its own and one
// failure doesn't stop the rest.
class PropChecks : public testing::TestWithParam<Case> {};

TEST_P(PropChecks, GivesTheRowsInOrder)
{
    std::vector<editor::validate::ProblemEntry> problems;
    editor::props_panel::check_props(editor::test::parse_value(GetParam().arena), problems);
    std::vector<std::string> rows;
    // A problem that belongs to no object is written with "-", as for the prop without an Id. The
    // level comes first as a digit: 0 for a note, 1 for a warning, 2 for an error.
    for (const auto& p : problems)
        rows.push_back(std::to_string(p.level) + " " + p.code + " " + p.object_id.value_or("-") + ": " + p.message);
    // Comparing the full lists makes an extra, missing or reordered row fail, not just a wrong
    // text.
    EXPECT_EQ(rows, GetParam().rows);
}

// The case's name becomes part of the test's name, so it must be unique in the list and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PropChecks, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
