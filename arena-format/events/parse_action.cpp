/*
 * Splits a read action object into the members its kind uses and the extra rest, and joins the two
 * again for writing. Both directions walk the same constant tables of keys, flags and arguments,
 * so a new action key or argument needs a row here besides its member. parse_action makes all its
 * checks before it moves anything, and action_to_json expects the split form that parse_action
 * leaves.
 */
#include "arena-format/events/parse_action.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace {

using arena::ActionJson;
using arena::ActionKind;

using base::json::Value;

// Ties a kind to the ActionJson member that carries it. Plain function pointers let members of
// different types share one constant table.
struct Key {
    ActionKind kind;
    bool (*present)(const ActionJson&);
    // Copies the key's member from one object to another.
    void (*copy)(const ActionJson& from, ActionJson& to);
};

// Tests presence, not value: a flag written as false counts as present.
template <auto Member> bool has(const ActionJson& json)
{
    return (json.*Member).has_value();
}

// Assigns the whole optional, so an absent source member also clears the target.
template <auto Member> void copy(const ActionJson& from, ActionJson& to)
{
    to.*Member = from.*Member;
}

// In the order the parser lists them: SetHealth before Refill, unlike the kinds' order.
constexpr std::array<Key, 30> keys { {
    { ActionKind::Release, &has<&ActionJson::release>, &copy<&ActionJson::release> },
    { ActionKind::PlayVariant, &has<&ActionJson::play_variant>, &copy<&ActionJson::play_variant> },
    { ActionKind::Rush, &has<&ActionJson::rush>, &copy<&ActionJson::rush> },
    { ActionKind::Despawn, &has<&ActionJson::despawn>, &copy<&ActionJson::despawn> },
    { ActionKind::Throw, &has<&ActionJson::throw_zeduva>, &copy<&ActionJson::throw_zeduva> },
    { ActionKind::SpawnSmoke, &has<&ActionJson::spawn_smoke>, &copy<&ActionJson::spawn_smoke> },
    { ActionKind::SpawnFire, &has<&ActionJson::spawn_fire>, &copy<&ActionJson::spawn_fire> },
    { ActionKind::ClearUtility, &has<&ActionJson::clear_utility>, &copy<&ActionJson::clear_utility> },
    { ActionKind::Teleport, &has<&ActionJson::teleport>, &copy<&ActionJson::teleport> },
    { ActionKind::SetCheckpoint, &has<&ActionJson::set_checkpoint>, &copy<&ActionJson::set_checkpoint> },
    { ActionKind::Give, &has<&ActionJson::give>, &copy<&ActionJson::give> },
    { ActionKind::Strip, &has<&ActionJson::strip>, &copy<&ActionJson::strip> },
    { ActionKind::SetHealth, &has<&ActionJson::set_health>, &copy<&ActionJson::set_health> },
    { ActionKind::Refill, &has<&ActionJson::refill>, &copy<&ActionJson::refill> },
    { ActionKind::Enable, &has<&ActionJson::enable>, &copy<&ActionJson::enable> },
    { ActionKind::Disable, &has<&ActionJson::disable>, &copy<&ActionJson::disable> },
    { ActionKind::Door, &has<&ActionJson::door>, &copy<&ActionJson::door> },
    { ActionKind::BreakVents, &has<&ActionJson::break_vents>, &copy<&ActionJson::break_vents> },
    { ActionKind::ShowPath, &has<&ActionJson::show_path>, &copy<&ActionJson::show_path> },
    { ActionKind::HidePath, &has<&ActionJson::hide_path>, &copy<&ActionJson::hide_path> },
    { ActionKind::Win, &has<&ActionJson::win>, &copy<&ActionJson::win> },
    { ActionKind::Fail, &has<&ActionJson::fail>, &copy<&ActionJson::fail> },
    { ActionKind::Restart, &has<&ActionJson::restart>, &copy<&ActionJson::restart> },
    { ActionKind::Increment, &has<&ActionJson::increment>, &copy<&ActionJson::increment> },
    { ActionKind::Set, &has<&ActionJson::set>, &copy<&ActionJson::set> },
    { ActionKind::Say, &has<&ActionJson::say>, &copy<&ActionJson::say> },
    { ActionKind::Hud, &has<&ActionJson::hud>, &copy<&ActionJson::hud> },
    { ActionKind::Sound, &has<&ActionJson::sound>, &copy<&ActionJson::sound> },
    { ActionKind::Mark, &has<&ActionJson::mark>, &copy<&ActionJson::mark> },
    { ActionKind::Score, &has<&ActionJson::score>, &copy<&ActionJson::score> },
} };

struct TrueOnly {
    ActionKind kind;
    std::optional<bool> ActionJson::*member;
};

// The kinds whose member is a flag: parse_action refuses false for them, and action_to_json writes
// true.
constexpr std::array<TrueOnly, 4> true_only { {
    { ActionKind::ClearUtility, &ActionJson::clear_utility },
    { ActionKind::Strip, &ActionJson::strip },
    { ActionKind::Refill, &ActionJson::refill },
    { ActionKind::Restart, &ActionJson::restart },
} };

// One argument member: its name, whether an object holds it, how it moves out of the object into a JSON value and
// back, and how it is copied between objects.
struct Argument {
    std::string_view name;
    bool (*present)(const ActionJson&);
    // The member as a JSON value (a number that is not finite as null), leaving the object without it.
    Value (*take)(ActionJson&);
    // Sets the member from a JSON value of its type; false for a value of another kind.
    bool (*put)(ActionJson&, const Value&);
    void (*copy)(const ActionJson& from, ActionJson& to);
};

// The member must be present, which parse_action tests before the call. Moving the string out
// leaves the optional engaged, so it is reset explicitly; otherwise the argument would stay in the
// object as an empty text.
template <auto Member> Value take_text(ActionJson& json)
{
    Value value(std::move(*(json.*Member)));
    json.*Member = std::nullopt;
    return value;
}

template <auto Member> bool put_text(ActionJson& json, const Value& value)
{
    const std::string* text = value.get_if<std::string>();
    if (text == nullptr)
        return false;
    json.*Member = *text;
    return true;
}

// Like take_text, this needs a present member, because an empty optional is dereferenced without a
// check.
template <auto Member> Value take_number(ActionJson& json)
{
    double number = *(json.*Member);
    json.*Member = std::nullopt;
    return std::isfinite(number) ? Value(number) : Value();
}

template <auto Member> bool put_number(ActionJson& json, const Value& value)
{
    // A JSON number may be held as a double, an unsigned or a signed integer, so all three are
    // tried: an integer 5 becomes 5.0. Integers beyond 2^53 may be rounded. Null is refused, so a
    // number that take_number turned into null is absent after writing.
    if (const auto* n = value.get_if<double>())
        json.*Member = *n;
    else if (const auto* u = value.get_if<std::uint64_t>())
        json.*Member = static_cast<double>(*u);
    else if (const auto* i = value.get_if<std::int64_t>())
        json.*Member = static_cast<double>(*i);
    else
        return false;
    return true;
}

Value take_state(ActionJson& json)
{
    Value value(std::string(arena::enum_name(*json.state)));
    json.state = std::nullopt;
    return value;
}

// A state's name, or the object of one member named after it whose value is null.
bool put_state(ActionJson& json, const Value& value)
{
    std::string_view name;
    if (const auto* text = value.get_if<std::string>()) {
        name = *text;
    } else if (const auto* object = value.get_if<base::json::Object>()) {
        // The size test must come first, since an empty object has no first member to look at.
        // {"Open": null} is read like the text "Open".
        if (object->size() != 1 || !object->begin()->second.is_null())
            return false;
        name = object->begin()->first;
    } else {
        return false;
    }
    const auto& variants = arena::EnumNames<arena::WorldState>::variants;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        if (variants[i].name == name) {
            // The position in the name table is used as the enum value, so the names must stand in
            // the order of the enumerators, counted from 0.
            json.state = static_cast<arena::WorldState>(i);
            return true;
        }
    }
    return false;
}

// The row order decides the order in which unused arguments reach the extra members. The names
// must match the texts modifier_of returns, since the two are compared as strings.
constexpr std::array<Argument, 6> arguments { {
    { "Variant", &has<&ActionJson::variant>, &take_text<&ActionJson::variant>, &put_text<&ActionJson::variant>,
        &copy<&ActionJson::variant> },
    { "By", &has<&ActionJson::by>, &take_text<&ActionJson::by>, &put_text<&ActionJson::by>, &copy<&ActionJson::by> },
    { "State", &has<&ActionJson::state>, &take_state, &put_state, &copy<&ActionJson::state> },
    { "Amount", &has<&ActionJson::amount>, &take_number<&ActionJson::amount>, &put_number<&ActionJson::amount>,
        &copy<&ActionJson::amount> },
    { "To", &has<&ActionJson::to>, &take_number<&ActionJson::to>, &put_number<&ActionJson::to>,
        &copy<&ActionJson::to> },
    { "S", &has<&ActionJson::s>, &take_number<&ActionJson::s>, &put_number<&ActionJson::s>, &copy<&ActionJson::s> },
} };

// Looks at the name alone, so a member named like an argument counts as one whatever type its
// value has.
bool is_argument(std::string_view name)
{
    for (const Argument& argument : arguments) {
        if (argument.name == name)
            return true;
    }
    return false;
}

} // namespace

std::string_view arena::events::modifier_of(ActionKind kind)
{
    switch (kind) {
    case ActionKind::PlayVariant:
        return "Variant";
    case ActionKind::Throw:
        return "By";
    case ActionKind::Door:
        return "State";
    case ActionKind::Increment:
        return "Amount";
    case ActionKind::Set:
        return "To";
    case ActionKind::Hud:
    case ActionKind::Mark:
        return "S";
    // The empty text equals no name in the arguments table, so a kind without an argument takes
    // none.
    default:
        return {};
    }
}

base::Result<arena::EventAction, std::string> arena::events::parse_action(ActionJson json)
{
    std::optional<ActionKind> kind;
    std::string present;
    int count = 0;
    for (const Key& key : keys) {
        if (!key.present(json))
            continue;
        // The separator goes before the second and later names: an object with Give and Rush
        // yields "Rush, Give", in table order. `kind` ends as the last key found, which matters
        // only when there is just one.
        if (count++ > 0)
            present += ", ";
        present += enum_name(key.kind);
        kind = key.kind;
    }
    if (count > 1)
        return base::unexpected("an action has one action key, got " + present);
    for (const TrueOnly& flag : true_only) {
        // An absent flag passes, because an empty optional does not compare equal to false.
        if (json.*flag.member == false)
            return base::unexpected(std::string(enum_name(flag.kind)) + " takes true (false is not a value)");
    }
    // An object without an action key passes this test and the next, since an empty optional
    // equals no kind.
    if (kind == ActionKind::Door && !json.state)
        return base::unexpected(std::string("Door needs State (Open, Closed or Locked)"));
    if (kind == ActionKind::Set && !json.to)
        return base::unexpected(std::string("Set needs To"));
    // What the kind does not take moves to the extra members, the arguments first, so that a run reads only what
    // its kind means and a writer gives every member back.
    std::string_view taken = kind ? modifier_of(*kind) : std::string_view();
    KeptMembers extra;
    for (const Argument& argument : arguments) {
        // For Hud with S and Amount, `taken` is "S": S stays in the object and Amount moves to the
        // extra members. Without a kind, `taken` is empty and each argument present moves.
        if (argument.name != taken && argument.present(json))
            extra.insert_or_assign(std::string(argument.name), argument.take(json));
    }
    for (auto& [name, value] : json.extra_members)
        extra.insert_or_assign(std::move(name), std::move(value));
    // The loop above moved the names and values out, so the emptied entries are cleared before the
    // object is stored in the action.
    json.extra_members = {};
    return EventAction { .kind = kind, .json = std::move(json), .extra = std::move(extra) };
}

arena::ActionJson arena::events::action_to_json(EventAction action)
{
    ActionJson json;
    // A plain vector allows single entries to be found and erased while the rest keep their order.
    std::vector<KeptMembers::Member> extra(
        std::make_move_iterator(action.extra.begin()), std::make_move_iterator(action.extra.end()));
    // Extra arguments are lifted before the kind's own members are copied below, so for the
    // argument the kind takes, the value in action.json wins over an extra of the same name.
    for (const Argument& argument : arguments) {
        auto found = std::find_if(extra.begin(), extra.end(),
            [&](const KeptMembers::Member& member) { return member.first == argument.name; });
        if (found == extra.end())
            continue;
        // The others keep their order: a document read and written again comes out the same every time.
        Value value = std::move(found->second);
        // The value was moved out first because erasing ends the entry `found` refers to. The
        // entry is gone whether or not `put` accepts the value, so By holding a number is dropped,
        // not kept as an unknown member.
        extra.erase(found);
        argument.put(json, value);
    }
    json.extra_members = KeptMembers(std::move(extra));
    if (action.kind) {
        for (const Key& key : keys) {
            if (key.kind == *action.kind)
                key.copy(action.json, json);
        }
        for (const TrueOnly& flag : true_only) {
            // Runs after the key copy and overrides it, so a flag kind is written as true even
            // when action.json lacks the flag.
            if (flag.kind == *action.kind)
                json.*flag.member = true;
        }
        std::string_view taken = modifier_of(*action.kind);
        for (const Argument& argument : arguments) {
            if (argument.name == taken)
                argument.copy(action.json, json);
        }
    }
    // After belongs to no kind, so it is copied outside the branch and survives for an action
    // without a key too.
    json.after = action.json.after;
    return json;
}

// The returned views point into the names held by action.extra, so they last only as long as the
// action lives unchanged.
std::vector<std::string_view> arena::events::action_extra_names(const EventAction& action)
{
    std::vector<std::string_view> names;
    for (const auto& member : action.extra)
        names.push_back(member.first);
    return names;
}

// For a Say action with the extra members By and Color, this gives Color alone. The views depend
// on the action's lifetime as in action_extra_names.
std::vector<std::string_view> arena::events::unknown_action_members(const EventAction& action)
{
    std::vector<std::string_view> names;
    for (const auto& member : action.extra) {
        if (!is_argument(member.first))
            names.push_back(member.first);
    }
    return names;
}
