/*
 * Reads and writes the win and fail rules, number pairs, the ranked difficulty and the brief
 * directly in the arena's JSON. Readers answer a missing or ill-typed member with a default;
 * toggle_fail_rule and set_win_rule start from what is stored and put the whole member back in one
 * call. Nothing here marks a document as changed, so that is left to the caller.
 */
#include "tolvo-editor/document/settings_writers.h"

#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/members.h"
#include "arena-format/json/access.h"
#include "base/ascii.h"

#include <algorithm>
#include <cmath>

namespace editor::writers {

namespace {

using base::json::Array;
using base::json::Object;

const Object* object_at(const Value& arena, std::string_view path)
{
    // Missing and not an object both give null, so callers treat the two alike.
    const Value* found = ::arena::json::lookup_path(arena, path);
    return found ? found->get_if<Object>() : nullptr;
}

// Halves away from zero, as every number the window writes.
double round_whole(double v) { return std::round(v); }

} // namespace

const WinKind& win_kind_row(std::string_view name)
{
    for (const WinKind& kind : WIN_KINDS)
        if (kind.name == name)
            return kind;
    // The fallback is the first row by position, so "AllBotsDead" has to stay first in the table.
    return WIN_KINDS[0];
}

std::string_view fail_text(std::string_view name)
{
    for (const FailKind& kind : FAIL_KINDS)
        if (kind.name == name)
            return kind.text;
    // For an unknown rule the view is the caller's own text and lives no longer than it does.
    return name;
}

std::string win_kind_of(const Value& arena)
{
    const Object* win = object_at(arena, "Rules.Win");
    const Value* when = win ? win->find("When") : nullptr;
    const auto* text = when ? when->get_if<std::string>() : nullptr;
    return text && !text->empty() ? *text : std::string("AllBotsDead");
}

std::optional<double> win_count_of(const Value& arena)
{
    const Value* win = ::arena::json::lookup_path(arena, "Rules.Win");
    return win ? ::arena::json::number_field(*win, "N") : std::nullopt;
}

std::vector<std::string> fail_rules(const Value& arena)
{
    const Value* fail = ::arena::json::lookup_path(arena, "Rules.Fail");
    const auto* list = fail ? fail->get_if<Array>() : nullptr;
    if (!list)
        return {"Died"};
    // An empty array gives no rules at all, unlike a missing one, which reads as "Died". Elements
    // that are not strings are passed over, so a toggle writes the list back without them.
    std::vector<std::string> rules;
    for (const Value& rule : *list)
        if (const auto* text = rule.get_if<std::string>())
            rules.push_back(*text);
    return rules;
}

void toggle_fail_rule(Value& arena, std::string_view name)
{
    // The implied default takes part: with no "Rules.Fail", toggling "TimeUp" writes ["Died",
    // "TimeUp"], and toggling "Died" writes an empty list.
    std::vector<std::string> rules = fail_rules(arena);
    if (auto found = std::find(rules.begin(), rules.end(), name); found != rules.end())
        rules.erase(found);
    else
        rules.emplace_back(name);
    Array list;
    for (std::string& rule : rules)
        list.emplace_back(std::move(rule));
    arena::set_member_at_path(arena, "Rules", "Fail", Value(std::move(list)));
}

void set_win_rule(Value& arena, std::string_view kind, std::optional<double> count)
{
    // Stays empty for a kind the table does not know, which is then written like a kind without a
    // count.
    std::string_view unit;
    for (const WinKind& row : WIN_KINDS)
        if (row.name == kind)
            unit = row.unit;
    Value win = Object{};
    if (const Object* old = object_at(arena, "Rules.Win"))
        win = *old;
    const auto order = arena::known_members("Rules.Win");
    arena::set_field_in_order(win, "When", Value(std::string(kind)), order);
    if (!unit.empty()) {
        // The given count goes before the stored one, and that before these defaults, which repeat
        // default_count in WIN_KINDS and must change with it. Going from "Kills" with 35 to
        // "Survive" without a count keeps 35.
        double n = unit == "kills" ? 20 : 60;
        if (count)
            n = *count;
        else if (auto stored = ::arena::json::number_field(win, "N"))
            n = *stored;
        // Tested before the clamp, because std::max(n, 1.0) returns n when n is not a number.
        if (std::isnan(n))
            n = 1;
        n = round_whole(std::max(n, 1.0));
        // Whole counts below 1e15 are written as integers, so 19.5 becomes 20; a larger or
        // infinite one stays a double, as the cast could overflow.
        Value written = std::isfinite(n) && n < 1e15 ? Value(static_cast<std::int64_t>(n)) : Value(n);
        arena::set_field_in_order(win, "N", std::move(written), order);
    } else if (auto* object = win.get_if<Object>()) {
        object->erase("N");
    }
    arena::set_member_at_path(arena, "Rules", "Win", std::move(win));
}

void set_number_pair(Value& arena, std::string_view path, std::string_view member, double low, double high)
{
    // The low end is settled first because the high end leans on it: (5, 3) becomes [5, 5], and
    // (-2, NaN) becomes [0, 0].
    const double low_kept = std::isnan(low) ? 0 : std::max(low, 0.0);
    const double high_kept = std::isnan(high) ? low_kept : std::max(high, low_kept);
    arena::set_member_at_path(arena, path, member,
                              Value(Array{arena::number_value(low_kept), arena::number_value(high_kept)}));
}

void set_ranked_difficulty(Value& arena, std::optional<std::string_view> choice)
{
    // Only the difficulty is written back: Ranked and any other member of Ranking stay where they stand.
    if (choice)
        arena::set_member_at_path(arena, "Ranking", "Difficulty", Value(std::string(*choice)));
    else
        arena::set_member_at_path(arena, "Ranking", "Difficulty", std::nullopt);
}

void set_brief(Value& arena, std::string_view text)
{
    if (base::trim_ascii(text).empty())
        arena::set_member_at_path(arena, "", "Brief", std::nullopt);
    else
        arena::set_member_at_path(arena, "", "Brief", Value(std::string(text)));
}

} // namespace editor::writers
