/*
 * Reads and edits the event rows of an arena directly in its JSON document. Constant tables
 * describe the trigger and action kinds, and a kind travels between the functions as its index in
 * its table. Lookups turn names into indices, labels and lists of choices. The functions that
 * change a row find it by index at the time of the call, do nothing when it is missing, and set
 * members through one helper that is given the member order of that object. Some members have a
 * default, and setting them to it erases them instead.
 */
#include "tolvo-editor/document/events.h"

#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/value_builders.h"
#include "arena-format/json/access.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <set>

namespace editor::events_panel {

namespace {

using base::json::Array;
using base::json::Object;
namespace json = ::arena::json;

// ref_kind_name indexes this by the numeric value of EventRefKind, so the names must stand in the
// order of the enumerators; an entry put in the middle of one list alone shifts the later names.
constexpr std::array<std::string_view, 14> ref_names = {"bot",   "zone",        "wall",      "point", "path",
                                                        "zeduva", "route",       "spawn",     "world part",
                                                        "door",  "vent or glass", "event row", "prop", "target set"};

constexpr std::array<std::string_view, 7> row_order = {"Id", "Enabled", "When", "If", "Chance", "Once", "Do"};
// The first name holds the trigger's kind and the rest are its filters. filter_names drops the
// first, and trigger_filter casts the position among the rest to TriggerFilter, so Zone is 0 and
// Wall is 1; a new order here needs the same order in that enum.
constexpr std::array<std::string_view, 15> when_order = {"Event", "Zone",  "Wall",     "Point",  "Bot",
                                                         "Zeduva", "Layout", "S",       "Counter", "Value",
                                                         "Headshot", "Weapon", "Variant", "ByPlayer", "Target"};
constexpr std::array<std::string_view, 3> condition_order = {"Value", "Op", "Than"};
// The 30 action keys, with parameters placed after a key that uses them and After last. The order
// is not that of the actions table (Refill stands before SetHealth here), so a position in this
// list is not a kind index.
constexpr std::array<std::string_view, 37> action_order = {
    "Release", "PlayVariant", "Variant", "Rush",    "Despawn", "Throw",   "By",         "SpawnSmoke",
    "SpawnFire", "ClearUtility", "Teleport", "SetCheckpoint", "Give", "Strip", "Refill", "SetHealth",
    "Enable",  "Disable",  "Door",    "State",   "BreakVents", "ShowPath", "HidePath", "Win",
    "Fail",    "Restart",  "Increment", "Amount", "Set",     "To",      "Say",        "Hud",
    "S",       "Sound",    "Mark",    "Score",   "After"};
// Needed only when add_row has to create the Events member in an arena that has none.
constexpr std::array<std::string_view, 26> arena_order = {
    "Id",   "Map",   "Name",   "Format", "Template", "Tags",    "Brief", "Source", "Player",
    "Bots", "Zones", "Walls",  "Points", "Paths",    "Zeduvas", "Routes", "World", "Props",
    "Targets", "Bomb", "Skill", "Pacing", "Rules", "Ranking", "Locks", "Events"};

// The game values of conditions; "counter." and a name is the value of a counter.
constexpr std::array<GameValue, 11> run_values = {{
    {"kills", "kills"}, {"deaths", "deaths"}, {"time", "time (s)"}, {"hits", "hits"}, {"headshots", "headshots"},
    {"botsLeft", "bots left"}, {"botsOut", "bots out"}, {"health", "health"}, {"score", "event score"},
    {"targetsHit", "targets hit"}, {"targetsMissed", "targets missed"},
}};
constexpr std::string_view counter_prefix = "counter.";

// A position in this table is the trigger kind index that the other functions take. The number
// after each filter list is the length of that list and has to change with it. kind_takes reads
// the lists to decide which filters survive a change of kind.
constexpr std::array<EventKindInfo, EVENT_KIND_COUNT> kinds = {{
    {"Start", "the run starts", {}, 0, false},
    {"Reset", "the player is put back (checkpoint)", {}, 0, false},
    {"Timer", "a time is reached", {"S"}, 1, true},
    {"Every", "every few seconds", {"S"}, 1, true},
    {"ZoneEntered", "the player enters", {"Zone"}, 1, true},
    {"ZoneLeft", "the player leaves", {"Zone"}, 1, true},
    {"WallCrossed", "the player crosses", {"Wall"}, 1, true},
    {"PointSeen", "the player sees", {"Point"}, 1, true},
    {"Fired", "the player fires", {"Weapon"}, 1, false},
    {"StoppedFiring", "the player stops firing", {}, 0, false},
    {"Damaged", "the player takes damage", {"Bot"}, 1, false},
    {"Died", "the player dies", {}, 0, false},
    {"Jumped", "the player jumps", {}, 0, false},
    {"ThrewGrenade", "the player throws a grenade", {"Weapon"}, 1, false},
    {"BotOut", "a bot comes out", {"Bot"}, 1, false},
    {"BotSpottedPlayer", "a bot sees the player", {"Bot"}, 1, false},
    {"BotHurt", "the player hurts a bot", {"Bot"}, 1, false},
    {"BotDied", "a bot dies", {"Bot", "Headshot", "Weapon", "ByPlayer"}, 4, false},
    {"VariantEnded", "a bot finishes its movement", {"Bot", "Variant"}, 2, false},
    {"GrenadeDetonated", "the player's grenade goes off", {"Zeduva", "Weapon"}, 2, false},
    {"CounterReached", "a counter reaches", {"Counter", "Value"}, 2, true},
    {"AllBotsDead", "every bot is dead", {}, 0, false},
    {"LayoutCleared", "a layout is cleared", {"Layout"}, 1, false},
    {"TargetHit", "the player hits a target", {"Target"}, 1, false},
    {"TargetMissed", "a target times out unhit", {"Target"}, 1, false},
    {"BombPlanted", "the bomb is planted", {}, 0, false},
    {"DefuseStarted", "the player starts a defuse", {}, 0, false},
    {"DefuseAborted", "the player stops a defuse", {}, 0, false},
    {"Defused", "the bomb is defused", {}, 0, false},
    {"Exploded", "the bomb explodes", {}, 0, false},
}};

// A position in this table is the action kind index. action_names and default_action switch on the
// bare numbers, so inserting or moving an entry means renumbering the cases in both. The third
// text is the parameter that set_action_kind may carry over from the old action.
constexpr std::array<ActionKindInfo, ACTION_KIND_COUNT> actions = {{
    {"Release", "wake up", ""},
    {"PlayVariant", "play a movement", "Variant"},
    {"Rush", "rush", ""},
    {"Despawn", "remove", ""},
    {"Throw", "throw", "By"},
    {"SpawnSmoke", "smoke at", ""},
    {"SpawnFire", "fire at", ""},
    {"ClearUtility", "clear all utility", ""},
    {"Teleport", "move the player to", ""},
    {"SetCheckpoint", "set the checkpoint", ""},
    {"Give", "give", ""},
    {"Strip", "take every weapon but the knife", ""},
    {"SetHealth", "set health to", ""},
    {"Refill", "refill ammo and utility", ""},
    {"Enable", "switch on", ""},
    {"Disable", "switch off", ""},
    {"Door", "door", "State"},
    {"BreakVents", "break", ""},
    {"ShowPath", "show path", ""},
    {"HidePath", "hide path", ""},
    {"Win", "win", ""},
    {"Fail", "fail", ""},
    {"Restart", "restart the run", ""},
    {"Increment", "add to counter", "Amount"},
    {"Set", "set counter", "To"},
    {"Say", "say in chat", ""},
    {"Hud", "show on screen", "S"},
    {"Sound", "play sound", ""},
    {"Mark", "highlight", "S"},
    {"Score", "add to the event score", ""},
}};

using K = EventRefKind;
constexpr std::array<K, 1> names_bot = {K::Bot};
constexpr std::array<K, 1> names_zeduva = {K::Zeduva};
// The order inside these lists counts: object_choices goes through the kinds in turn and
// default_action takes the first choice, so a new SpawnSmoke starts at a point and falls back to a
// world part only when no point has a usable id.
constexpr std::array<K, 2> names_point_world = {K::Point, K::WorldPart};
constexpr std::array<K, 2> names_spawn_point = {K::Spawn, K::Point};
// Differs from names_markable in one entry: event rows can be switched but not marked, and spawns
// can be marked but not switched.
constexpr std::array<K, 11> names_switchable = {K::Bot,    K::Zone,  K::Wall,      K::Point, K::Path,     K::Zeduva,
                                                K::Route,  K::WorldPart, K::Prop, K::TargetSet, K::EventRow};
constexpr std::array<K, 11> names_markable = {K::Bot,    K::Zone,      K::Wall, K::Point,     K::Path,     K::Zeduva,
                                              K::Route,  K::Spawn,     K::WorldPart, K::Prop, K::TargetSet};
constexpr std::array<K, 1> names_door = {K::Door};
constexpr std::array<K, 1> names_vents = {K::VentOrGlass};
constexpr std::array<K, 1> names_path = {K::Path};

// Gives the path that array_at_path reads. Three kinds share World, so a caller must also ask
// meets_condition to tell doors, vents and glass from the other parts.
std::string_view collection_of(EventRefKind kind)
{
    switch (kind) {
    case K::Bot: return "Bots";
    case K::Zone: return "Zones";
    case K::Wall: return "Walls";
    case K::Point: return "Points";
    case K::Path: return "Paths";
    case K::Zeduva: return "Zeduvas";
    case K::Route: return "Routes";
    case K::Spawn: return "Player.Spawns";
    case K::WorldPart:
    case K::Door:
    case K::VentOrGlass: return "World";
    case K::EventRow: return "Events";
    case K::Prop: return "Props";
    case K::TargetSet: return "Targets";
    }
    // A value that matches no enumerator ends here with an empty path.
    return "";
}

// Only Door and VentOrGlass narrow their collection. WorldPart accepts the parts of World whatever
// their Kind, so a door counts both as a door and as a world part.
bool meets_condition(EventRefKind kind, const Value& element)
{
    const std::string_view world_kind = json::str_field(element, "Kind");
    if (kind == K::Door)
        return world_kind == "Door";
    if (kind == K::VentOrGlass)
        return world_kind == "Vent" || world_kind == "Glass";
    return true;
}

std::string capitalised(std::string_view name)
{
    std::string text(name);
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// Tries the most telling label first: an event row goes by its id even if it has a Name, then
// comes the Name, then a world part's Kind with its id, and last the kind's name with the
// position. An unnamed third zone becomes "Zone 3".
std::string choice_label(EventRefKind kind, const Value& element, std::string_view id, std::size_t position)
{
    if (kind == K::EventRow)
        return fmt::format("event row {}", id);
    if (const std::string_view name = json::str_field(element, "Name"); !name.empty())
        return labels::one_line(name);
    if (kind == K::WorldPart || kind == K::Door || kind == K::VentOrGlass)
        return fmt::format("{} {}", json::str_field(element, "Kind"), id);
    return fmt::format("{} {}", capitalised(ref_kind_name(kind)), position);
}

// Numbers compare by value (1 and 1.0 are one value); everything else by type and content.
bool same_value(const Value& a, const Value& b)
{
    const auto x = number_of(&a);
    const auto y = number_of(&b);
    // Lets a Chance typed as 100.0 match the default 100, which a comparison by type could miss.
    if (x && y)
        return *x == *y;
    return a == b;
}

// Null when the arena is not an object or has no Events. The member may still be something other
// than an array, which callers have to check.
Value* events_of(Value& arena)
{
    auto* root = arena.get_if<Object>();
    return root ? root->find("Events") : nullptr;
}

// A row that is not an object counts as missing, so callers may use get_if<Object>() on the result
// without a check. The pointer leads into the Events array and must not be kept across a change to
// that array.
Value* row_at(Value& arena, std::size_t row)
{
    Value* events = events_of(arena);
    auto* list = events ? events->get_if<Array>() : nullptr;
    if (!list || row >= list->size() || !(*list)[row].is<Object>())
        return nullptr;
    return &(*list)[row];
}

// Takes the result of row_at as it is, null included; a row that is not null must be an object.
// The element found can be of any type.
Value* element_at(Value* row, std::string_view member, std::size_t index)
{
    if (!row)
        return nullptr;
    Value* list = row->get_if<Object>()->find(member);
    auto* array = list ? list->get_if<Array>() : nullptr;
    return array && index < array->size() ? &(*array)[index] : nullptr;
}

// The caller passes the order table that belongs to the target: row_order for a row, when_order
// for a trigger, condition_order or action_order for list entries.
void write(Value& target, std::string_view key, Value value, std::span<const std::string_view> order)
{
    arena::set_field_in_order(target, std::string(key), std::move(value), order);
}

// The members that belong to particular action kinds. After is left out because set_action_kind
// keeps it for all of them.
bool is_parameter_name(std::string_view name)
{
    return name == "S" || name == "By" || name == "To" || name == "State" || name == "Amount" || name == "Variant";
}

// An empty string when there is nothing to name, so a new trigger or action can be made in an
// arena without such objects.
std::string first_choice(const Value& arena, std::span<const EventRefKind> kinds)
{
    const auto choices = object_choices(arena, kinds);
    return choices.empty() ? std::string() : choices.front().id;
}

} // namespace

std::string_view ref_kind_name(EventRefKind kind) { return ref_names[static_cast<std::size_t>(kind)]; }

// Relies on the enumerator order: the kinds from bot to spawn can be picked, while world parts and
// the kinds after them cannot.
bool view_pickable(EventRefKind kind) { return kind <= K::Spawn; }

std::string ref_kind_names(std::span<const EventRefKind> list, std::string_view separator)
{
    std::string text;
    for (EventRefKind kind : list) {
        if (!text.empty())
            text += separator;
        text += ref_kind_name(kind);
    }
    return text;
}

// Ids are unique across the whole result, not per kind: when two objects share an id, the one met
// first in the order of the list gives the label and the other is dropped.
std::vector<Choice> object_choices(const Value& arena, std::span<const EventRefKind> list)
{
    std::vector<Choice> choices;
    std::set<std::string, std::less<>> seen;
    for (EventRefKind kind : list) {
        const auto elements = json::array_at_path(arena, collection_of(kind));
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const Value& element = elements[i];
            const Value* id_value = json::field(element, "Id");
            const std::string* id = id_value ? id_value->get_if<std::string>() : nullptr;
            // Skips elements that could not be referred to: no object, no text id, an empty id, or
            // the wrong kind of world part.
            if (!element.is<Object>() || !id || id->empty() || !meets_condition(kind, element) || seen.contains(*id))
                continue;
            seen.insert(*id);
            // The position counts from 1 over the whole collection, skipped elements included, so
            // the number matches the object's place in the arena and not its place among the
            // choices.
            choices.push_back({*id, choice_label(kind, element, *id, i + 1) + " · " + *id});
        }
    }
    return choices;
}

// An empty id never exists, even if an object carries one. The type check comes before the
// comparison so that only an id stored as text can match.
bool id_exists(const Value& arena, std::string_view id, std::span<const EventRefKind> list)
{
    if (id.empty())
        return false;
    for (EventRefKind kind : list)
        for (const Value& element : json::array_at_path(arena, collection_of(kind)))
            if (element.is<Object>() && json::field(element, "Id") && json::field(element, "Id")->is<std::string>()
                && json::str_field(element, "Id") == id && meets_condition(kind, element))
                return true;
    return false;
}

// Only filters that hold an object's id have a kind. Others, such as Layout, Weapon or S, hold
// plain values and give none.
std::optional<EventRefKind> ref_kind_of_member(std::string_view member)
{
    if (member == "Bot")
        return K::Bot;
    if (member == "Zone")
        return K::Zone;
    if (member == "Wall")
        return K::Wall;
    if (member == "Point")
        return K::Point;
    if (member == "Zeduva")
        return K::Zeduva;
    if (member == "Target")
        return K::TargetSet;
    return std::nullopt;
}

const std::array<EventKindInfo, EVENT_KIND_COUNT>& event_kinds() { return kinds; }

std::optional<std::size_t> event_kind_index(std::string_view name)
{
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i].name == name)
            return i;
    return std::nullopt;
}

// None covers several cases alike: no When, an Event that is missing or not text, and a name that
// is not in the table.
std::optional<std::size_t> trigger_kind(const Value& row)
{
    const Value* when = json::field(row, "When");
    const Value* event = when ? json::field(*when, "Event") : nullptr;
    const std::string* name = event ? event->get_if<std::string>() : nullptr;
    return name ? event_kind_index(*name) : std::nullopt;
}

bool kind_takes(std::size_t kind, std::string_view filter)
{
    if (kind >= kinds.size())
        return false;
    const auto list = kinds[kind].filter_list();
    return std::find(list.begin(), list.end(), filter) != list.end();
}

std::span<const std::string_view> filter_names() { return std::span(when_order).subspan(1); }

std::optional<TriggerFilter> trigger_filter(std::string_view name)
{
    const auto names = filter_names();
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end())
        return std::nullopt;
    return static_cast<TriggerFilter>(found - names.begin());
}

const std::array<ActionKindInfo, ACTION_KIND_COUNT>& action_kinds() { return actions; }

// An empty span means the action's value names no object, as for Say or SetHealth. The case
// numbers are positions in the actions table.
std::span<const EventRefKind> action_names(std::size_t kind)
{
    switch (kind) {
    case 0: case 1: case 2: case 3: return names_bot;
    case 4: return names_zeduva;
    case 5: case 6: return names_point_world;
    case 8: case 9: return names_spawn_point;
    case 14: case 15: return names_switchable;
    case 16: return names_door;
    case 17: return names_vents;
    case 18: case 19: return names_path;
    case 28: return names_markable;
    default: return {};
    }
}

std::optional<std::size_t> action_kind_index(std::string_view key)
{
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (actions[i].key == key)
            return i;
    return std::nullopt;
}

// Finds kinds in the order of the action's own members, not of the table, and can return several
// when an action carries more than one kind key. Parameters such as Variant or After are not kinds
// and are passed over.
std::vector<std::size_t> action_kinds_of(const Value& action)
{
    std::vector<std::size_t> found;
    if (const auto* object = action.get_if<Object>())
        for (const auto& [name, value] : *object)
            if (auto kind = action_kind_index(name))
                found.push_back(*kind);
    return found;
}

// With several kind keys the first member wins, and set_action_target then writes to that same
// key.
std::optional<std::size_t> action_kind(const Value& action)
{
    const auto found = action_kinds_of(action);
    return found.empty() ? std::nullopt : std::optional(found.front());
}

// Matches by name because the two lists need not share an order. The position found is cast to the
// enum, which relies on variants being listed in enumerator order from 0.
std::optional<::arena::ActionKind> format_action_kind(std::size_t kind)
{
    if (kind >= actions.size())
        return std::nullopt;
    const auto& names = ::arena::EnumNames<::arena::ActionKind>::variants;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].name == actions[kind].key)
            return static_cast<::arena::ActionKind>(i);
    return std::nullopt;
}

std::vector<std::string> variant_ids_of(const Value& arena, std::string_view bot_id)
{
    std::vector<std::string> ids;
    // Stops at the first bot with this id, so a second bot with the same id adds no variants.
    for (const Value& bot : json::array_field(arena, "Bots"))
        if (json::str_field(bot, "Id") == bot_id) {
            for (const Value& variant : json::variants_of(bot))
                if (const std::string_view id = json::str_field(variant, "Id"); !id.empty())
                    ids.emplace_back(id);
            break;
        }
    return ids;
}

std::span<const GameValue> game_values() { return run_values; }

// "counter.count" gives "count" and "kills" gives none. A bare "counter." gives an empty name,
// which is not the same as none.
std::optional<std::string_view> condition_counter(std::string_view game_value)
{
    if (!game_value.starts_with(counter_prefix))
        return std::nullopt;
    return game_value.substr(counter_prefix.size());
}

std::string counter_game_value(std::string_view counter) { return std::string(counter_prefix) + std::string(counter); }

EventPick EventPick::thrower(std::size_t row, std::size_t action) { return EventPick{row, action, "By"}; }

bool EventPick::picks_thrower() const { return action && member == "By"; }

std::span<const std::string_view> row_members() { return row_order; }

// Layouts count from 0: 0 is A, 25 is Z, and 26 no longer has a letter and becomes L26. Negative
// numbers are shown as A.
std::string layout_letter(std::int64_t layout)
{
    const std::int64_t m = std::max<std::int64_t>(layout, 0);
    if (m < 26)
        return std::string(1, static_cast<char>('A' + m));
    return fmt::format("L{}", m);
}

// Returns 0 for anything that is not a whole number of at least 1: 3.0 gives 3, while 2.5, -1,
// text and a missing value give 0. Writing the test as a negated >= also turns NaN away.
std::int64_t trigger_layout(const Value* value)
{
    const std::optional<double> whole = ::arena::json::number_of(value);
    // A document may hold any number: beyond 2^53 a double no longer names one layout, and the cast would overflow.
    if (!whole || !(*whole >= 1) || *whole > 9007199254740992.0 || std::floor(*whole) != *whole)
        return 0;
    return static_cast<std::int64_t>(*whole);
}

std::string row_label(const Value& row, std::size_t position)
{
    const std::string_view id = json::str_field(row, "Id");
    return id.empty() ? fmt::format("#{}", position) : std::string(id);
}

// Shows the trigger's text, the first action and how many more there are: a Start row with Say,
// Hud and Win reads "the run starts → say in chat +2". Actions of unknown kind are not counted, so
// a row that has only those reads as having nothing yet.
std::string row_summary(const Value& row)
{
    const auto kind = trigger_kind(row);
    std::string text(kind ? kinds[*kind].text : std::string_view("pick an event"));
    std::vector<std::size_t> known;
    for (const Value& action : json::array_field(row, "Do"))
        if (auto k = action_kind(action))
            known.push_back(*k);
    if (known.empty())
        return text + " → nothing yet";
    text += " → ";
    text += actions[known.front()].text;
    if (known.size() > 1)
        text += fmt::format(" +{}", known.size() - 1);
    return text;
}

// Takes the lowest free number, so gaps are filled: with e1 and e3 taken the new row is e2.
std::string new_row_id(const Value& arena)
{
    // A row's id must not be one that another object already carries.
    std::set<std::string> taken = arena::used_object_ids(arena);
    for (const Value& row : json::array_field(arena, "Events"))
        if (const Value* id = json::field(row, "Id"); id && id->is<std::string>())
            taken.insert(*id->get_if<std::string>());
    for (std::size_t n = 1;; ++n)
        if (std::string id = fmt::format("e{}", n); !taken.contains(id))
            return id;
}

// Builds a complete row before it touches the arena: a free id, a Start trigger and one Say
// action. Returns the index of the new row, which is the last one.
std::size_t add_row(Value& arena)
{
    Object row;
    row.insert_or_assign("Id", Value(new_row_id(arena)));
    row.insert_or_assign("When", Value(Object({{"Event", Value("Start")}})));
    row.insert_or_assign("Do", Value(Array{default_action(arena, *action_kind_index("Say"))}));
    Value* events = events_of(arena);
    // An Events member that is not an array is replaced by an empty one, and an arena that is not
    // an object becomes an empty object first, because only an object can hold the member.
    if (!events || !events->is<Array>()) {
        if (!arena.is<Object>())
            arena = Object{};
        write(arena, "Events", Value(Array{}), arena_order);
        // Looked up again because the earlier pointer was null or led to the value just replaced.
        events = events_of(arena);
    }
    auto& list = *events->get_if<Array>();
    list.push_back(Value(std::move(row)));
    return list.size() - 1;
}

// Taking out the last row also removes the Events member, so no empty list stays in the arena.
void remove_row(Value& arena, std::size_t row)
{
    Value* events = events_of(arena);
    auto* list = events ? events->get_if<Array>() : nullptr;
    if (!list)
        return;
    if (row < list->size())
        list->erase(list->begin() + static_cast<std::ptrdiff_t>(row));
    if (list->empty())
        arena.get_if<Object>()->erase("Events");
}

// The target is the row's final index: moving 0 to 2 in a, b, c gives b, c, a. Erasing first
// leaves the list one shorter, so a target equal to the old last index is then its end, where
// inserting is still valid.
void move_row(Value& arena, std::size_t from, std::size_t to)
{
    Value* events = events_of(arena);
    auto* list = events ? events->get_if<Array>() : nullptr;
    if (!list || from >= list->size() || to >= list->size() || from == to)
        return;
    Value taken = std::move((*list)[from]);
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(from));
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(to), std::move(taken));
}

// Once, Chance and Enabled have defaults, and a value equal to the default erases the member:
// Chance 50 is written, Chance 100 is removed. For other keys only an empty value erases.
void set_row_member(Value& arena, std::size_t row, std::string_view key, std::optional<Value> value)
{
    Value* target = row_at(arena, row);
    if (!target)
        return;
    std::optional<Value> fallback;
    if (key == "Once")
        fallback = Value(false);
    else if (key == "Chance")
        fallback = Value(100);
    else if (key == "Enabled")
        fallback = Value(true);
    if (!value || (fallback && same_value(*value, *fallback)))
        target->get_if<Object>()->erase(key);
    else
        write(*target, key, std::move(*value), row_order);
}

// Works only on an existing trigger and does not create When. There are no defaults here, so a
// Headshot of false is stored as it stands.
void set_when_member(Value& arena, std::size_t row, std::string_view key, std::optional<Value> value)
{
    Value* target = row_at(arena, row);
    Value* when = target ? target->get_if<Object>()->find("When") : nullptr;
    if (!when || !when->is<Object>())
        return;
    if (value)
        write(*when, key, std::move(*value), when_order);
    else
        when->get_if<Object>()->erase(key);
}

// Builds a new trigger and carries over what still fits, so changing the kind does not lose shared
// filters: BotDied to BotHurt keeps Bot and drops Headshot, Weapon and ByPlayer.
void set_event_kind(Value& arena, std::size_t row, std::size_t kind)
{
    Value* target = row_at(arena, row);
    if (!target || kind >= kinds.size())
        return;
    Value when = Object({{"Event", Value(std::string(kinds[kind].name))}});
    // The old trigger stays in place while its members are copied out, and is replaced by the last
    // write of the function.
    if (const Value* old = target->get_if<Object>()->find("When"); old && old->is<Object>()) {
        const auto filters = filter_names();
        for (const auto& [name, value] : *old->get_if<Object>())
            if (kind_takes(kind, name))
                write(when, name, value, when_order);
        // Members that are neither Event nor a known filter are kept for every kind, so extra data
        // in a document survives the change.
        for (const auto& [name, value] : *old->get_if<Object>())
            if (name != "Event" && std::find(filters.begin(), filters.end(), name) == filters.end())
                write(when, name, value, when_order);
    }
    // Only fills a gap: a Timer at 7 seconds turned into Every stays at 7, while a trigger without
    // S gets 5 for Timer or 10 for Every.
    if ((kinds[kind].name == "Timer" || kinds[kind].name == "Every") && !when.get_if<Object>()->find("S"))
        write(when, "S", Value(kinds[kind].name == "Timer" ? 5 : 10), when_order);
    write(*target, "When", std::move(when), row_order);
}

// The starting value when a filter is switched on. Filters that refer to objects get the first
// choice of their kind, or an empty id when the arena has none.
Value when_filter_default(const Value& arena, const Value& when, std::string_view filter)
{
    if (filter == "S" || filter == "Value")
        return Value(1);
    if (filter == "Layout")
        return Value(0);
    if (filter == "Weapon")
        return Value("weapon_ak47");
    if (filter == "Counter")
        return Value("count");
    if (filter == "Headshot" || filter == "ByPlayer")
        return Value(true);
    // Depends on the Bot already in the trigger: the first variant of that bot is taken. An
    // unknown bot or one without variants gives an empty text.
    if (filter == "Variant") {
        const std::string_view bot_id = json::str_field(when, "Bot");
        for (const Value& bot : json::array_field(arena, "Bots"))
            if (json::str_field(bot, "Id") == bot_id) {
                const auto variants = json::variants_of(bot);
                return Value(std::string(variants.empty() ? std::string_view() : json::str_field(variants[0], "Id")));
            }
        return Value("");
    }
    if (auto kind = ref_kind_of_member(filter)) {
        const std::array<EventRefKind, 1> one = {*kind};
        return Value(first_choice(arena, one));
    }
    return Value("");
}

void set_condition_member(Value& arena, std::size_t row, std::size_t condition, std::string_view key, Value value)
{
    if (Value* target = element_at(row_at(arena, row), "If", condition))
        write(*target, key, std::move(value), condition_order);
}

void add_condition(Value& arena, std::size_t row)
{
    Value* target = row_at(arena, row);
    if (!target)
        return;
    // Works on a copy of the list and writes it back whole, which also creates If when it is
    // missing or replaces it when it is not an array.
    Array list;
    if (const Value* old = target->get_if<Object>()->find("If"); old && old->is<Array>())
        list = *old->get_if<Array>();
    list.push_back(Value(Object({{"Value", Value("kills")}, {"Op", Value(">=")}, {"Than", Value(1)}})));
    write(*target, "If", Value(std::move(list)), row_order);
}

void remove_condition(Value& arena, std::size_t row, std::size_t condition)
{
    Value* target = row_at(arena, row);
    Value* list = target ? target->get_if<Object>()->find("If") : nullptr;
    auto* array = list ? list->get_if<Array>() : nullptr;
    if (!array || condition >= array->size())
        return;
    array->erase(array->begin() + static_cast<std::ptrdiff_t>(condition));
    // An empty If is not kept; a row without conditions has no such member.
    if (array->empty())
        target->get_if<Object>()->erase("If");
}

// Makes an action that has its own key and, for Set and Door, the parameter they start with. An
// index outside the table gives an empty object.
Value default_action(const Value& arena, std::size_t kind)
{
    if (kind >= actions.size())
        return Value(Object{});
    const std::string_view key = actions[kind].key;
    Value start;
    switch (kind) {
    // These kinds start with true. SetCheckpoint and BreakVents are among them although
    // action_names lists objects for both, so a new one names no object until a target is set.
    case 7: case 9: case 11: case 13: case 17: case 20: case 21: case 22: start = Value(true); break;
    case 10: start = Value("weapon_flashbang"); break;
    case 12: start = Value(100); break;
    case 23: case 24: start = Value("count"); break;
    case 25: start = Value("Here they come"); break;
    case 26: start = Value("Go!"); break;
    case 27: start = Value("Beep"); break;
    case 29: start = Value(10); break;
    // The remaining kinds name an object and start with the first one that action_names allows.
    default: start = Value(first_choice(arena, action_names(kind))); break;
    }
    Value action = Object{};
    write(action, key, std::move(start), action_order);
    if (key == "Set")
        write(action, "To", Value(0), action_order);
    if (key == "Door")
        write(action, "State", Value("Open"), action_order);
    return action;
}

void add_action(Value& arena, std::size_t row, std::size_t kind)
{
    Value* target = row_at(arena, row);
    if (!target)
        return;
    Value added = default_action(arena, kind);
    target = row_at(arena, row);
    Array list;
    if (const Value* old = target->get_if<Object>()->find("Do"); old && old->is<Array>())
        list = *old->get_if<Array>();
    list.push_back(std::move(added));
    write(*target, "Do", Value(std::move(list)), row_order);
}

// Starts from the default action of the new kind, so the old target is not carried over; even
// choosing the same kind again resets it. An entry that is not an object is simply replaced by the
// default.
void set_action_kind(Value& arena, std::size_t row, std::size_t action, std::size_t kind)
{
    if (kind >= actions.size())
        return;
    Value rebuilt = default_action(arena, kind);
    Value* target = element_at(row_at(arena, row), "Do", action);
    if (!target)
        return;
    if (const auto* old = target->get_if<Object>()) {
        const std::string_view parameter = actions[kind].parameter;
        for (const auto& [name, value] : *old) {
            // Keeps After, the new kind's own parameter and members this code does not know. Hud
            // to Mark keeps S because both use it; Set to Increment drops To, as Increment takes
            // Amount.
            const bool keep = name == "After" || (!parameter.empty() && name == parameter)
                || (!action_kind_index(name) && !is_parameter_name(name));
            if (keep)
                write(rebuilt, name, value, action_order);
        }
    }
    *target = std::move(rebuilt);
}

// Defaults go by the key alone, whatever the action's kind: Amount 1, After 0 and S 3 erase the
// member, and so does an empty value. State, To, By and Variant have no default and are stored as
// given.
void set_action_member(Value& arena, std::size_t row, std::size_t action, std::string_view key,
                       std::optional<Value> value)
{
    Value* target = element_at(row_at(arena, row), "Do", action);
    if (!target || !target->is<Object>())
        return;
    std::optional<Value> fallback;
    if (key == "Amount")
        fallback = Value(1);
    else if (key == "After")
        fallback = Value(0);
    else if (key == "S")
        fallback = Value(3);
    if (!value || (fallback && same_value(*value, *fallback)))
        target->get_if<Object>()->erase(key);
    else
        write(*target, key, std::move(*value), action_order);
}

void set_action_target(Value& arena, std::size_t row, std::size_t action, Value value)
{
    Value* target = element_at(row_at(arena, row), "Do", action);
    if (!target)
        return;
    // A kind is found only on an object with a known key, so an action without one is left as it
    // is.
    if (auto kind = action_kind(*target))
        write(*target, actions[*kind].key, std::move(value), action_order);
}

void set_action_thrower(Value& arena, std::size_t row, std::size_t action, std::optional<Value> bot)
{
    set_action_member(arena, row, action, "By", std::move(bot));
}

void remove_action(Value& arena, std::size_t row, std::size_t action)
{
    Value* target = row_at(arena, row);
    Value* list = target ? target->get_if<Object>()->find("Do") : nullptr;
    auto* array = list ? list->get_if<Array>() : nullptr;
    // Refuses to remove the only action, so Do is never emptied here, unlike If, which disappears
    // with its last condition.
    if (!array || action >= array->size() || array->size() < 2)
        return;
    array->erase(array->begin() + static_cast<std::ptrdiff_t>(action));
}

// A kind that is given must be a valid index, as it is not checked here. It matters only for Bot,
// which in a Damaged trigger is the source of the damage. A filter without a phrase is shown by
// its own name.
std::string filter_phrase(std::string_view filter, std::optional<std::size_t> kind)
{
    if (filter == "Bot")
        return kind && kinds[*kind].name == "Damaged" ? "from a bot" : "a certain bot";
    if (filter == "Weapon")
        return "a certain weapon";
    if (filter == "Zeduva")
        return "near a zeduva's target";
    if (filter == "Layout")
        return "a certain layout";
    if (filter == "Target")
        return "of a certain target set";
    if (filter == "Variant")
        return "a certain movement";
    if (filter == "Headshot")
        return "headshots or not";
    if (filter == "ByPlayer")
        return "the player's kills or not";
    return std::string(filter);
}

// Gives one line for each row that names the id, such as "event e1: when the player enters, wake
// up". Only text values are compared, so an action whose value is true or a number never matches.
std::vector<std::string> rows_using(const Value& arena, std::string_view id)
{
    std::vector<std::string> lines;
    const auto rows = json::array_field(arena, "Events");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::vector<std::string> parts;
        if (const Value* when = json::field(rows[i], "When"); when && when->is<Object>())
            for (std::string_view member : {"Zone", "Wall", "Point", "Bot", "Zeduva"})
                if (const Value* v = json::field(*when, member); v && v->is<std::string>() && *v->get_if<std::string>() == id) {
                    const auto kind = trigger_kind(rows[i]);
                    parts.push_back("when " + std::string(kind ? kinds[*kind].text : std::string_view("…")));
                    // One match is enough: the trigger is mentioned once even if two of its
                    // members hold the id.
                    break;
                }
        for (const Value& action : json::array_field(rows[i], "Do")) {
            const auto kind = action_kind(action);
            if (!kind)
                continue;
            // Only the action's first kind key and its thrower are compared. A Throw matches
            // through either one and is still listed once.
            const Value* key = json::field(action, actions[*kind].key);
            const Value* by = json::field(action, "By");
            const bool names = (key && key->is<std::string>() && *key->get_if<std::string>() == id)
                || (by && by->is<std::string>() && *by->get_if<std::string>() == id);
            const std::string text(actions[*kind].text);
            // Two actions of the same kind on the same object share a text, which is listed once.
            if (names && std::find(parts.begin(), parts.end(), text) == parts.end())
                parts.push_back(text);
        }
        if (parts.empty())
            continue;
        std::string joined;
        for (const std::string& part : parts)
            joined += (joined.empty() ? "" : ", ") + part;
        lines.push_back(fmt::format("event {}: {}", row_label(rows[i], i), joined));
    }
    return lines;
}

} // namespace editor::events_panel
