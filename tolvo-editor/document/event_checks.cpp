/*
 * Reports what is wrong with an arena's event rows, reading the arena and changing nothing. For
 * one row, row_problems takes the trigger, the chance, the field names, the conditions and then
 * the actions, and its helpers append to one shared list of texts with a level. check_events runs
 * that for each row of the arena, turns the list into validation entries, and adds what a single
 * row can't show: ids used twice and bots that wait for an event no row raises. Errors and
 * warnings are gathered side by side, so one finding seldom ends the checks of a row.
 */
#include "tolvo-editor/document/event_checks.h"

#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/events.h"
#include "arena-format/json/access.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace editor::events_panel {

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;
namespace json = ::arena::json;

// The levels are ordered by number: worst_level takes the larger one, so an error has to stay
// above a warning.
constexpr std::uint8_t warning = 1;
constexpr std::uint8_t error = 2;
// An event chain that raises its own trigger stops after this many steps in the game.
constexpr int chain_limit = 8;

// Integers come in two alternatives, unsigned and signed, and both count here. A null pointer
// gives false, so callers can pass the result of a failed lookup; true is what integer_of relies
// on.
bool is_integer(const Value* value)
{
    return value && (value->is<std::uint64_t>() || value->is<std::int64_t>());
}

// Absent, non-string and empty values all come back as an empty string, so the checks below treat
// a number where an id belongs the same as no id picked.
std::string text_of(const Value* value)
{
    const std::string* text = value ? value->get_if<std::string>() : nullptr;
    return text ? *text : std::string();
}

// A bot's layout for the layout filter: a non-negative integer, else 0.
std::int64_t filter_layout_of(const Value& bot)
{
    // A value held as signed is not read and gives 0, as does an unsigned one above INT64_MAX,
    // which the result type can't hold. The result is therefore never negative, and a When with
    // Layout -1 matches no bot.
    const Value* layout = json::field(bot, "Layout");
    if (const auto* u = layout ? layout->get_if<std::uint64_t>() : nullptr)
        return *u > static_cast<std::uint64_t>(INT64_MAX) ? 0 : static_cast<std::int64_t>(*u);
    return 0;
}

// The value must have passed is_integer: the last line dereferences the signed alternative without
// a test. An unsigned value too large for the result is clamped to INT64_MAX instead of wrapping
// to a negative layout.
std::int64_t integer_of(const Value& value)
{
    if (const auto* u = value.get_if<std::uint64_t>())
        return *u > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(*u);
    return *value.get_if<std::int64_t>();
}

// The movement ids of the first bot with this id; the search stops there, so a second bot sharing
// the id adds nothing. An unknown bot gives an empty list, and a movement looked up in it is then
// reported as not belonging to that bot.
std::vector<std::string> variant_ids(const Value& arena, std::string_view bot_id)
{
    std::vector<std::string> ids;
    for (const Value& bot : json::array_field(arena, "Bots"))
        if (json::str_field(bot, "Id") == bot_id) {
            for (const Value& variant : json::variants_of(bot))
                ids.emplace_back(json::str_field(variant, "Id"));
            break;
        }
    return ids;
}

// Checks the When object against what its event kind accepts. `kind` must be a valid index into
// event_kinds, which row_problems ensures by calling this after the name was recognised. A When
// that isn't an object leaves `members` null, and each step below allows for that.
void trigger_checks(const Value& arena, const Value& when, std::size_t kind, std::vector<RowProblem>& out)
{
    const EventKindInfo& info = event_kinds()[kind];
    const auto* members = when.get_if<Object>();
    // Presence alone is tested here; whether the filter names something real is left to the loops
    // below. Those skip absent members, so a missing required Zone is reported once, as needed,
    // and not again as one to pick.
    if (info.required)
        for (std::string_view filter : info.filter_list())
            if (!members || !members->find(filter))
                out.push_back({error, fmt::format("{} needs {}", info.text, filter)});
    const auto filters = filter_names();
    if (members)
        for (const auto& [name, value] : *members) {
            if (name == "Event" || kind_takes(kind, name))
                continue;
            // A filter that belongs to other event kinds is an error, since it keeps the row from
            // matching. A name that is no filter at all is ignored by the game, so it gets a
            // warning.
            if (std::find(filters.begin(), filters.end(), name) != filters.end())
                out.push_back({error, fmt::format("“{}” has no {}: with that filter the row never matches", info.text, name)});
            else
                out.push_back({warning, fmt::format("When has an unknown field {} (kept, ignored)", name)});
        }
    // Filters that hold an id. One the kind doesn't take was reported above and is skipped, so it
    // isn't looked up as well. ref_kind_of_member is dereferenced unchecked: a name added to this
    // list must have a reference kind.
    for (std::string_view member : {"Zone", "Wall", "Point", "Bot", "Zeduva", "Target"}) {
        const Value* value = members ? members->find(member) : nullptr;
        if (!value || !kind_takes(kind, member))
            continue;
        const std::array<EventRefKind, 1> of = {*ref_kind_of_member(member)};
        const std::string text = text_of(value);
        if (id_exists(arena, text, of))
            continue;
        if (!text.empty())
            out.push_back({error, fmt::format("{} {} isn't in the arena", member, text)});
        else
            out.push_back({error, fmt::format("pick a {}", member)});
    }
    // Movement ids are looked up within one bot, so the filter means nothing without a Bot beside
    // it. A non-null `variant` implies `members` is non-null, which makes the second find valid.
    if (const Value* variant = members ? members->find("Variant") : nullptr; variant && variant->is<std::string>()) {
        const std::string bot = text_of(members->find("Bot"));
        if (bot.empty()) {
            out.push_back({error, "a movement filter needs the bot"});
        } else {
            const auto ids = variant_ids(arena, bot);
            if (std::find(ids.begin(), ids.end(), *variant->get_if<std::string>()) == ids.end())
                out.push_back({error, fmt::format("{} is not a movement of {}", *variant->get_if<std::string>(), bot)});
        }
    }
    // A layout without bots is a warning, not an error. Bots with no Layout count as layout 0, so
    // a filter on 0 is met by a bot that never had one set.
    if (const Value* layout = members ? members->find("Layout") : nullptr; is_integer(layout)) {
        const std::int64_t wanted = integer_of(*layout);
        const auto bots = json::array_field(arena, "Bots");
        const bool someone = std::any_of(bots.begin(), bots.end(),
                                         [&](const Value& bot) { return bot.is<Object>() && filter_layout_of(bot) == wanted; });
        if (!someone)
            out.push_back({warning, fmt::format("no bot is in layout {}", layout_letter(wanted))});
    }
    if (const auto seconds = number_of(members ? members->find("S") : nullptr)) {
        if (info.name == "Timer" && *seconds < 0)
            out.push_back({error, "the time can't be negative"});
        // The two tests for Every are exclusive so that one value gives one message: 0 is caught
        // here, 0.01 falls to the next test because 1/64 is 0.015625, and 0.02 passes both. Timer
        // above accepts 0.
        if (info.name == "Every" && *seconds <= 0)
            out.push_back({error, "every … s needs more than 0 s"});
        else if (info.name == "Every" && *seconds < 1.0 / 64)
            out.push_back({error, "every … s shorter than one tick (1/64 s): use 1/64 s or more (more than 64 in a tick "
                                  "are cut)"});
    }
}

// Warns when an action that brings a bot out sits in a row triggered by a bot coming out. A row
// without a Bot filter reacts to whichever bot comes out, so it counts as raising itself too; with
// a filter, the two ids must be equal. When on b1 with Release b2 gives no warning.
void self_release_check(const Value& row, std::optional<std::size_t> kind, const std::string& key_text,
                        std::vector<RowProblem>& out)
{
    if (!kind || event_kinds()[*kind].name != "BotOut")
        return;
    const Value* when = json::field(row, "When");
    const std::string_view bot = when ? json::str_field(*when, "Bot") : std::string_view();
    if (bot.empty() || bot == key_text)
        out.push_back({warning, fmt::format("raises its own When ({} comes out): chains stop after {} steps", key_text,
                                            chain_limit)});
}

// Checks one action of a row. `n` is the number shown to the user, counted from 1, and `trigger`
// is empty when the row's event wasn't recognised, which switches off the checks for rows that
// raise themselves.
void action_checks(const Value& arena, const Value& row, std::optional<std::size_t> trigger, const Value& action,
                   std::size_t n, std::vector<RowProblem>& out)
{
    const auto found = action_kinds_of(action);
    if (found.empty()) {
        out.push_back({warning, fmt::format("action {} is one this version doesn't know (kept, skipped)", n)});
        return;
    }
    if (found.size() > 1)
        out.push_back({error, fmt::format("action {} has more than one action key", n)});
    // With several action keys the rest of the checks follow the first kind found. The loop below
    // passes over the other keys, since the error above already covers them.
    const std::size_t kind = found.front();
    const ActionKindInfo& info = action_kinds()[kind];
    for (const auto& [name, value] : *action.get_if<Object>()) {
        if (name == "After" || action_kind_index(name))
            continue;
        const bool parameter = name == "S" || name == "State" || name == "By" || name == "To" || name == "Amount"
            || name == "Variant";
        // A parameter of another kind of action gets its own wording, so that State on an action
        // that takes S is told apart from a misspelt field.
        if (parameter && name == info.parameter)
            continue;
        if (parameter)
            out.push_back({warning, fmt::format("{} doesn't take {} (kept, ignored)", info.text, name)});
        else
            out.push_back({warning, fmt::format("action {} has an unknown field {} (kept, ignored)", n, name)});
    }
    if (const auto after = number_of(json::field(action, "After")); after && *after < 0)
        out.push_back({error, fmt::format("action {}: after can't be negative", n)});
    const Value* key = json::field(action, info.key);
    const auto names = action_names(kind);
    // `names` lists the kinds of part the key may refer to and is empty where the key is no
    // reference, such as an amount. A key that isn't a string is not looked up.
    if (!names.empty() && key && key->is<std::string>()) {
        const std::string& text = *key->get_if<std::string>();
        if (!id_exists(arena, text, names)) {
            if (!text.empty())
                out.push_back({error, fmt::format("{} {}: not a {} of the arena", info.text, text, ref_kind_names(names, " or "))});
            else
                out.push_back({error, fmt::format("{}: pick a {}", info.text, ref_kind_name(names.front()))});
        }
    }
    const std::string key_text = text_of(key);
    const std::string_view name = info.key;
    if (name == "Release" || name == "Rush") {
        self_release_check(row, trigger, key_text, out);
    } else if (name == "PlayVariant") {
        if (const Value* variant = json::field(action, "Variant"); variant && variant->is<std::string>()) {
            const auto ids = variant_ids(arena, key_text);
            if (std::find(ids.begin(), ids.end(), *variant->get_if<std::string>()) == ids.end())
                out.push_back({error, fmt::format("{} is not a movement of {}", *variant->get_if<std::string>(), key_text)});
        }
        self_release_check(row, trigger, key_text, out);
    } else if (name == "Throw") {
        // A throw needs both the recorded position and the velocity; either one missing is enough
        // for the error. The break keeps it to one report when several entries share the id.
        for (const Value& zeduva : json::array_field(arena, "Zeduvas"))
            if (json::field(zeduva, "Id") && json::field(zeduva, "Id")->is<std::string>()
                && json::str_field(zeduva, "Id") == key_text
                && (!json::field(zeduva, "ReleasePos") || !json::field(zeduva, "ReleaseVelocity"))) {
                out.push_back({error, fmt::format("zeduva {} has no release recorded: it can't be thrown", key_text)});
                break;
            }
        const std::array<EventRefKind, 1> bots = {EventRefKind::Bot};
        // By is optional: without it no thrower is checked.
        if (const Value* by = json::field(action, "By"); by && by->is<std::string>()
            && !id_exists(arena, *by->get_if<std::string>(), bots))
            out.push_back({error, fmt::format("thrown by {}: not a bot of the arena", *by->get_if<std::string>())});
    } else if (name == "SetHealth") {
        if (const auto health = number_of(key); health && *health < 1)
            out.push_back({error, "health is at least 1 (use fail to end the run)"});
    } else if (name == "Door") {
        const std::string state = text_of(json::field(action, "State"));
        if (state != "Open" && state != "Closed" && state != "Locked")
            out.push_back({error, "a door is Open, Closed or Locked"});
    } else if (name == "BreakVents") {
        out.push_back({warning, "breaks vents / glass for good: they stay broken until the map reloads"});
    } else if (name == "Increment" || name == "Set") {
        // The action changes the counter whose threshold triggers the row. The test for an empty
        // key keeps a counter not yet named from matching a When that names none either.
        const Value* when = json::field(row, "When");
        if (trigger && event_kinds()[*trigger].name == "CounterReached" && !key_text.empty() && when
            && json::str_field(*when, "Counter") == key_text)
            out.push_back({warning, fmt::format("raises its own When (counter {}): chains stop after {} steps", key_text,
                                                chain_limit)});
    } else if (name == "Hud" || name == "Mark") {
        if (const auto seconds = number_of(json::field(action, "S")); seconds && *seconds <= 0)
            out.push_back({error, fmt::format("{}: seconds must be more than 0", info.text)});
    }
}

} // namespace

bool is_game_value(std::string_view value)
{
    static constexpr std::array<std::string_view, 9> plain = {"kills", "deaths", "time", "hits", "headshots",
                                                              "botsLeft", "botsOut", "health", "score"};
    if (std::find(plain.begin(), plain.end(), value) != plain.end())
        return true;
    // The prefix is 8 characters long, so "counter.a" passes and a bare "counter." with no name
    // after it does not.
    if (value.starts_with("counter."))
        return value.size() > 8;
    for (std::string_view family : {std::string_view("targetsHit"), std::string_view("targetsMissed")}) {
        if (value == family)
            return true;
        // The family name alone is accepted above; here it needs a dot and at least one character
        // after it. "targetsHit.a" passes, "targetsHit." and "targetsHits" don't. The length is
        // tested before the character is read, which keeps the index in range.
        if (value.starts_with(family) && value.size() > family.size() + 1 && value[family.size()] == '.')
            return true;
    }
    return false;
}

// An out-of-range position gives an empty list, the same as a row without problems. Otherwise the
// texts come in the order of the checks, not by severity; worst_level picks out the gravest.
std::vector<RowProblem> row_problems(const Value& arena, std::size_t position)
{
    std::vector<RowProblem> out;
    const auto rows = json::array_field(arena, "Events");
    if (position >= rows.size())
        return out;
    const Value& row = rows[position];
    // Stands in for a missing When so that `when` can be a reference in both cases; being static,
    // it outlives the call.
    static const Value empty = Object{};
    const Value* when_member = json::field(row, "When");
    const Value& when = when_member ? *when_member : empty;
    const std::string event = text_of(json::field(when, "Event"));
    const auto kind = event_kind_index(event);
    if (!kind)
        out.push_back({error, event.empty() ? std::string("has no event (When)") : fmt::format("{} is not an event", event)});
    else
        trigger_checks(arena, when, *kind, out);
    if (const auto chance = number_of(json::field(row, "Chance")); chance && (*chance < 0 || *chance > 100))
        out.push_back({error, "the chance is 0–100 %"});
    if (const auto* members = row.get_if<Object>()) {
        const auto known = row_members();
        for (const auto& [name, value] : *members)
            if (std::find(known.begin(), known.end(), name) == known.end())
                out.push_back({warning, fmt::format("the row has an unknown field {} (kept, ignored)", name)});
    }
    for (const Value& condition : json::array_field(row, "If")) {
        if (const auto* members = condition.get_if<Object>())
            for (const auto& [name, value] : *members)
                if (name != "Value" && name != "Than" && name != "Op")
                    out.push_back({warning, fmt::format("a condition has an unknown field {} (kept, ignored)", name)});
        const std::string value = text_of(json::field(condition, "Value"));
        if (!is_game_value(value))
            out.push_back({warning, fmt::format("a condition on {} (not a value the game knows: it never holds)",
                                                value.empty() ? std::string("nothing") : value)});
    }
    const auto actions = json::array_field(row, "Do");
    if (actions.empty())
        out.push_back({error, "does nothing (add an action)"});
    // The actions are checked even when the event is unknown, so the user sees the problems of
    // both halves of the row at once.
    for (std::size_t n = 0; n < actions.size(); ++n)
        action_checks(arena, row, kind, actions[n], n + 1, out);
    return out;
}

// Empty when there are no problems, which keeps a row without findings distinct from one with a
// warning.
std::optional<std::uint8_t> worst_level(const std::vector<RowProblem>& problems)
{
    std::optional<std::uint8_t> worst;
    for (const RowProblem& problem : problems)
        worst = std::max(worst.value_or(0), problem.level);
    return worst;
}

// Collects the bots that some action brings out, whatever event its row has and whether or not the
// row has problems. The transparent comparison lets check_events look up a string_view without
// building a string.
std::set<std::string, std::less<>> released_bot_ids(const Value& arena)
{
    std::set<std::string, std::less<>> ids;
    for (const Value& row : json::array_field(arena, "Events"))
        for (const Value& action : json::array_field(row, "Do"))
            for (std::string_view key : {"Release", "PlayVariant", "Rush"})
                if (const Value* value = json::field(action, key); value && value->is<std::string>()) {
                    if (!value->get_if<std::string>()->empty())
                        ids.insert(*value->get_if<std::string>());
                    // One key per action counts, in the order listed: Release a together with Rush
                    // b yields a alone. An empty Release also ends the search.
                    break;
                }
    return ids;
}

void check_events(const Value& arena, std::vector<validate::ProblemEntry>& problems)
{
    using validate::ProblemSeverity;
    std::set<std::string, std::less<>> seen;
    const auto rows = json::array_field(arena, "Events");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string label = row_label(rows[i], i);
        for (const RowProblem& problem : row_problems(arena, i)) {
            const bool is_error = problem.level == error;
            problems.push_back(validate::problem_entry(is_error ? ProblemSeverity::Error : ProblemSeverity::Warning,
                                                       is_error ? "event_error" : "event_warning", std::nullopt,
                                                       fmt::format("Event {}: {}", label, problem.text)));
        }
        const std::string id(json::str_field(rows[i], "Id"));
        if (id.empty())
            continue;
        // `seen` holds the ids of the rows above, so of two rows sharing an id it catches the
        // later one; the arena lookup catches a clash with a part. The parameter named arena
        // doesn't hide the namespace here, because a name before :: is looked up among namespaces
        // and types.
        if (seen.contains(id) || arena::find_by_id(arena, id))
            problems.push_back(validate::problem_entry(ProblemSeverity::Error, "event_error", std::nullopt,
                                                       fmt::format("Event {}: another row or part has the id {}", label, id)));
        seen.insert(id);
    }
    const auto released = released_bot_ids(arena);
    for (const Value& bot : json::array_field(arena, "Bots")) {
        const Value* release = json::field(bot, "Release");
        const Value* enabled = json::field(bot, "Enabled");
        // A bot counts as off when Enabled is the boolean false; an absent member or one of
        // another type leaves it on.
        const bool off = enabled && enabled->is<bool>() && !*enabled->get_if<bool>();
        const std::string_view id = json::str_field(bot, "Id");
        // Bots switched off are left out, as are those whose release doesn't wait for an event.
        // The entry carries the bot's id, unlike the row entries above, which pass none and name
        // the row in their text.
        if (release && json::str_field(*release, "When") == "Event" && !off && !released.contains(id))
            problems.push_back(validate::problem_entry(
                ProblemSeverity::Warning, "event_never_released", id,
                "Comes out only by an event, and no event wakes it up: it never comes out, and still counts as a bot "
                "left"));
    }
}

} // namespace editor::events_panel
