/*
 * Removes from a value tree what a reader would fill in anyway, guided by a table that gives each
 * kind of object its defaults and the shapes of its nested objects. strip_defaults walks the tree
 * and the table together, working from the inside out, so that a parent is compared with its
 * defaults only after its children have been reduced. Comparison is by canonical text, not by
 * stored type, so member order and number form make no difference. The default texts are parsed on
 * first use and kept in table order, which lets one index serve both tables. Errors in the table
 * itself stop the process.
 */
#include "arena-format/revision/shapes.h"

#include "arena-format/revision/canonical.h"
#include "base/json/parse.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

using arena::WriterValue;
using Object = arena::WriterValue::Object;
using Pair = std::pair<std::string_view, std::string_view>;

// One kind of object and how to strip it. Nested objects are visited only through `children` and
// `arrays`; a nested object listed in neither keeps its own members as written, though it can
// still go as a whole when it equals a default.
struct Shape {
    std::string_view name;
    // A JSON object of the members' default values.
    std::string_view defaults;
    // (member, shape) of child objects and of the elements of arrays of objects.
    std::span<const Pair> children;
    std::span<const Pair> arrays;
    // Members removed when they are arrays without elements. An empty array not named here stays:
    // a Player's empty "Spawns" is still written, while a Bot's empty "Variants" is not.
    std::span<const std::string_view> dropped_when_empty;
};

constexpr Pair arena_children[] = { { "Player", "Player" }, { "Skill", "ArenaSkill" }, { "Pacing", "Pacing" },
    { "Rules", "Rules" }, { "Ranking", "Ranking" }, { "Bomb", "Bomb" } };
constexpr Pair arena_arrays[] = { { "Bots", "Bot" }, { "Zones", "Zone" }, { "Walls", "Wall" }, { "Points", "Point" },
    { "Paths", "Part" }, { "Zeduvas", "Zeduva" }, { "Routes", "Route" }, { "World", "World" }, { "Props", "Prop" },
    { "Targets", "Target" }, { "Events", "Event" } };
// "Tags" and "Locks" have no entry in arena_arrays, so their elements are never stripped; only the
// empty array is dropped.
constexpr std::string_view arena_empty[] = { "Tags", "Bots", "Zones", "Walls", "Points", "Paths", "Zeduvas", "Routes",
    "World", "Props", "Targets", "Locks", "Events" };
constexpr Pair player_children[] = { { "Loadout", "Loadout" } };
constexpr Pair player_arrays[] = { { "Spawns", "Spawn" } };
constexpr Pair bot_children[] = { { "Release", "Release" }, { "Randomness", "Randomness" }, { "Engage", "Engage" } };
constexpr Pair bot_arrays[] = { { "Variants", "Variant" }, { "Before", "Step" } };
constexpr std::string_view bot_empty[] = { "Variants" };
constexpr Pair variant_children[] = { { "Motion", "Motion" } };
// Shared by Motion and Repeat. As a Step may hold a Repeat, which holds Steps again, stripping
// recurses as deep as the document nests them.
constexpr Pair steps_arrays[] = { { "Steps", "Step" } };
constexpr Pair step_children[] = { { "Throw", "Throw" }, { "Repeat", "Repeat" }, { "Frames", "Frames" } };
constexpr Pair throw_children[] = { { "Aim", "ThrowAim" } };
constexpr Pair frames_arrays[] = { { "Frames", "Frame" } };
// A route's recording uses the same shape as a step's "Frames", so the own rules of that shape
// reach both.
constexpr Pair route_children[] = { { "Recording", "Frames" } };
constexpr Pair prop_children[] = { { "Force", "PropForce" } };
constexpr Pair target_children[] = { { "Grid", "TargetGrid" }, { "Move", "TargetMove" } };
constexpr Pair event_arrays[] = { { "Do", "Action" } };

// The count must match the rows: a row too many does not compile, and one too few leaves a blank
// shape whose empty default text fails to parse and stops the program. Changing a default here
// changes the revision of arenas that write the old or the new value out: were Timer's 40 to
// become 45, a written 40 would stay in the text where it used to vanish.
constexpr std::array<Shape, 35> shapes { {
    { "Arena", "{}", arena_children, arena_arrays, arena_empty },
    { "Player",
        R"({"SpawnPick":"First","Team":"T","Health":100,"Armor":"KevlarHelmet","Ammo":"Normal","Damage":"Normal","AutoBhop":false,"Countdown":0})",
        player_children, player_arrays, {} },
    { "Loadout", R"({"Locked":false})", {}, {}, {} },
    { "Spawn", R"({"Yaw":0,"Seat":0})", {}, {}, {} },
    { "Bot", R"({"Enabled":true,"Yaw":0,"Layout":0,"AlwaysPlays":false,"Release":{"When":"InTurn"}})", bot_children,
        bot_arrays, bot_empty },
    { "Release", R"({"Delay":0})", {}, {}, {} },
    { "Variant", R"({"Weight":1})", variant_children, {}, {} },
    { "Motion", "{}", {}, steps_arrays, {} },
    { "Step", "{}", step_children, {}, {} },
    { "Repeat", "{}", {}, steps_arrays, {} },
    { "Throw", R"({"Chance":100})", throw_children, {}, {} },
    { "ThrowAim", R"({"Technique":"Stand","Click":"Left"})", {}, {}, {} },
    { "Frames", "{}", {}, frames_arrays, {} },
    { "Frame", R"({"d":false,"a":false,"i":false})", {}, {}, {} },
    { "Randomness", R"({"Waits":0.25,"Speed":0,"Reach":0,"Offset":0,"OffsetMax":0})", {}, {}, {} },
    { "Engage", R"({"OnSight":"Fight","OnLost":"Hold","AtEnd":"Hold"})", {}, {}, {} },
    { "ArenaSkill",
        R"({"CanShoot":true,"Reaction":0,"AimSpeed":1,"CrouchOnSpot":0,"CanUtility":true,"Health":100,"Armor":"KevlarHelmet","Weapon":"weapon_ak47"})",
        {}, {}, {} },
    { "Pacing",
        R"({"AtOnce":1,"Wait":[0.6,2],"AfterKill":0.8,"Order":"Random","Together":false,"Layouts":"RandomOne","SpawnPercent":100,"MaxAlive":0,"Respawn":"Never","WakeOnDamage":true,"HoldTimeout":0})",
        {}, {}, {} },
    { "Rules", R"({"Win":{"When":"AllBotsDead"},"Fail":["Died"],"AfterFail":"Restart","TimeLimit":0})", {}, {}, {} },
    { "Ranking", "{}", {}, {}, {} },
    { "Part", R"({"Enabled":true})", {}, {}, {} },
    { "World", R"({"Enabled":true})", {}, {}, {} },
    { "Zone", R"({"Enabled":true,"Yaw":0,"OnLeave":"Fail"})", {}, {}, {} },
    { "Wall", R"({"Enabled":true,"Height":128,"Role":"Fail"})", {}, {}, {} },
    { "Point", R"({"Enabled":true,"Radius":16,"Role":"Marker"})", {}, {}, {} },
    { "Zeduva",
        R"({"Enabled":true,"Grenade":"weapon_smokegrenade","EyeHeight":64,"Technique":"Stand","Radius":40,"AimDistance":250,"StandRadius":20,"Ghost":true,"Click":"Left"})",
        {}, {}, {} },
    { "Route", R"({"Enabled":true,"Tolerance":64,"FinishRadius":40,"PassScore":80,"Ghost":"Race"})", route_children, {},
        {} },
    { "Prop", R"({"Enabled":true,"Yaw":0,"Scale":1,"Kind":"Normal"})", prop_children, {}, {} },
    { "PropForce", "{}", {}, {}, {} },
    { "Target", R"({"Enabled":true,"Size":8,"Height":[64,64],"AtOnce":1,"Total":0,"Respawn":0,"Lifetime":0})",
        target_children, {}, {} },
    { "TargetGrid", R"({"Yaw":0,"Spacing":32})", {}, {}, {} },
    { "TargetMove", "{}", {}, {}, {} },
    { "Bomb", R"({"PlantAt":0,"Timer":40,"Kit":"None"})", {}, {}, {} },
    { "Event", R"({"Enabled":true,"Chance":100,"Once":false})", {}, event_arrays, {} },
    { "Action", R"({"After":0,"Amount":1,"S":3})", {}, {}, {} },
} };

// Shape names, not member names: the arena's "Skill" is found here as "ArenaSkill". For other
// shapes presence itself counts: a Bomb with only PlantAt 0, Timer 40 and Kit "None" is reduced to
// {} and stays, so its text differs from that of an arena without a Bomb.
constexpr std::string_view removable_when_empty[]
    = { "Rules", "Player", "Engage", "Pacing", "Loadout", "Release", "Ranking", "Randomness", "ArenaSkill" };

[[noreturn]] void fault(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Takes both the writer's values and parsed JSON values, so a document's member and a table
// default pass through the same text form: 100 stored as an integer or as a double gives "100"
// either way.
template <typename V> std::string canonical(const V& value)
{
    std::string text;
    arena::revision::write_canonical(value, text);
    return text;
}

// (member, canonical text of its default) of each shape, in the order of the shape table, parsed once.
const std::vector<std::vector<std::pair<std::string, std::string>>>& canonical_defaults()
{
    // A function-local static: the first call parses the whole table, and later calls return the
    // same lists.
    static const auto parsed = [] {
        std::vector<std::vector<std::pair<std::string, std::string>>> all;
        all.reserve(shapes.size());
        for (const Shape& shape : shapes) {
            auto document = base::json::parse(shape.defaults);
            if (!document)
                fault("shape defaults");
            auto value = base::json::read_json_value(document->root());
            if (!value || !value->is<base::json::Object>())
                fault("shape defaults");
            // One list is added for every shape, even for "{}", because strip_defaults finds it by
            // the shape's index.
            auto& defaults = all.emplace_back();
            for (const auto& [name, member] : *value->get_if<base::json::Object>())
                defaults.emplace_back(name, canonical(member));
        }
        return all;
    }();
    return parsed;
}

std::size_t shape_index(std::string_view name)
{
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        if (shapes[i].name == name)
            return i;
    }
    fault("shape");
}

// False also when the member is absent or is not a string.
bool is_string(const Object& object, std::string_view member, std::string_view text)
{
    const WriterValue* value = arena::find_member(object, member);
    const auto* string = value != nullptr ? value->get_if<std::string>() : nullptr;
    return string != nullptr && *string == text;
}

// Removes `member` when it is a number whose number text is that of `fallback`.
void drop_number(Object& object, std::string_view member, double fallback)
{
    const WriterValue* value = arena::find_member(object, member);
    if (value == nullptr)
        return;
    // Integers are widened to double first, so a T2 of 1 matches its fallback whichever number
    // type holds it. Members that are not numbers are left alone.
    double number = 0;
    if (const auto* u = value->get_if<std::uint64_t>())
        number = static_cast<double>(*u);
    else if (const auto* i = value->get_if<std::int64_t>())
        number = static_cast<double>(*i);
    else if (const auto* d = value->get_if<double>())
        number = *d;
    else
        return;
    if (arena::revision::number_text(number) == arena::revision::number_text(fallback))
        arena::erase_member(object, member);
}

// Holds what the table cannot express: defaults that depend on another member, and members dropped
// whatever their value.
void apply_own_rules(Object& object, std::string_view shape)
{
    if (shape == "World") {
        // Both members must match; an "Intact" State beside any other Kind is kept.
        if (is_string(object, "State", "Intact")
            && (is_string(object, "Kind", "Glass") || is_string(object, "Kind", "Vent")))
            arena::erase_member(object, "State");
    } else if (shape == "Frames") {
        arena::erase_member(object, "Throws");
        arena::erase_member(object, "Weapon");
    } else if (shape == "Zeduva") {
        arena::erase_member(object, "Flight");
    } else if (shape == "Prop") {
        // The default of T1 follows Kind: 0.5 is dropped from a "Break" prop but kept on a "Bhop"
        // one, where 0.1 is dropped instead.
        if (is_string(object, "Kind", "Break")) {
            drop_number(object, "T1", 0.5);
        } else if (is_string(object, "Kind", "Bhop")) {
            drop_number(object, "T1", 0.1);
            drop_number(object, "T2", 1);
        }
    }
}

bool is_removable_when_empty(std::string_view shape)
{
    for (std::string_view name : removable_when_empty) {
        if (name == shape)
            return true;
    }
    return false;
}

} // namespace

// Works in place and calls itself for nested objects, each call going one level deeper into the
// tree.
void arena::revision::strip_defaults(Object& object, std::string_view shape_name)
{
    std::size_t index = shape_index(shape_name);
    const Shape& shape = shapes[index];
    apply_own_rules(object, shape.name);
    for (const auto& [member, child_shape] : shape.children) {
        WriterValue* child = find_member(object, member);
        auto* child_object = child != nullptr ? child->get_if<Object>() : nullptr;
        if (child_object == nullptr)
            continue;
        // Children are reduced before the defaults below are compared. A bot's Release of When
        // "InTurn" and Delay 0 first loses its Delay, and only then equals the Bot default
        // {"When":"InTurn"} and goes as a whole.
        strip_defaults(*child_object, child_shape);
        if (child_object->empty() && is_removable_when_empty(child_shape))
            erase_member(object, member);
    }
    for (const auto& [member, element_shape] : shape.arrays) {
        WriterValue* list = find_member(object, member);
        auto* elements = list != nullptr ? list->get_if<WriterValue::Array>() : nullptr;
        if (elements == nullptr)
            continue;
        // Elements are reduced but never removed, even when nothing is left in them: a variant
        // with only Weight 1 becomes {}, so the number and order of elements still count.
        for (WriterValue& element : *elements) {
            if (auto* element_object = element.get_if<Object>())
                strip_defaults(*element_object, element_shape);
        }
    }
    for (std::string_view member : shape.dropped_when_empty) {
        const WriterValue* list = find_member(object, member);
        const auto* elements = list != nullptr ? list->get_if<WriterValue::Array>() : nullptr;
        if (elements != nullptr && elements->empty())
            erase_member(object, member);
    }
    // A default that is an array or object is compared whole: a Wait of [0.6,2] goes, while
    // [0.6,3] stays with both numbers. Absent members are skipped.
    for (const auto& [member, default_text] : canonical_defaults()[index]) {
        const WriterValue* value = find_member(object, member);
        if (value != nullptr && canonical(*value) == default_text)
            erase_member(object, member);
    }
}
