#pragma once
// The writers of the arena's settings: what wins and fails a run, number pairs, the ranked difficulty and the brief,
// with the readers they build on. None of these reports an error: a member of an unexpected type reads as its
// default and is replaced by a well-formed value on the next write.
#include "base/json/value.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor::writers {

using base::json::Value;

// What wins a run, in menu order. `unit` is empty for kinds without a count.
struct WinKind {
    std::string_view name;
    std::string_view text;
    std::string_view unit;
    std::uint32_t default_count = 0;
};
inline constexpr std::array<WinKind, 8> WIN_KINDS{{
    {"AllBotsDead", "every bot is dead", "", 0},
    {"Kills", "they kill … bots", "kills", 20},
    {"Survive", "they survive …", "s", 60},
    {"TimeUp", "time runs out (kills count) after …", "s", 60},
    {"Finish", "they reach the finish zone", "", 0},
    {"RoutesPassed", "they pass every route", "", 0},
    {"ZeduvasLanded", "they land every zeduva", "", 0},
    {"Defused", "they defuse the bomb", "", 0},
}};
// The row of a kind; the "AllBotsDead" row for a kind the menu doesn't offer.
const WinKind& win_kind_row(std::string_view name);

struct FailKind {
    std::string_view name;
    std::string_view text;
};
inline constexpr std::array<FailKind, 6> FAIL_KINDS{{
    {"Died", "they die"},
    {"DamageTaken", "they take damage"},
    {"SprayBroken", "they stop spraying"},
    {"TimeUp", "time runs out"},
    {"RouteLeft", "they leave the route"},
    {"Exploded", "the bomb explodes"},
}};
// The chip text of a fail rule: the table's text, or the name itself for a rule the table doesn't know.
std::string_view fail_text(std::string_view name);

// `When` of `Rules.Win`; "AllBotsDead" when it is missing, not a string or empty.
std::string win_kind_of(const Value& arena);
// `N` of `Rules.Win` when it is a number.
std::optional<double> win_count_of(const Value& arena);
// The string elements of `Rules.Fail` in order; ["Died"] when it is missing or not an array.
std::vector<std::string> fail_rules(const Value& arena);
// Removes the first occurrence of the rule, or appends it; the list is written also when it becomes empty.
void toggle_fail_rule(Value& arena, std::string_view name);
// Writes `Rules.Win` = {When, N}: the other members of an existing Win stay; a kind with a unit keeps the stored
// count (or takes the given one, else its default), at least 1 and whole; a kind without a unit drops N.
void set_win_rule(Value& arena, std::string_view kind, std::optional<double> count);

// Writes [low, high] at the member of the object at `path`: low at least 0, high at least low, both rounded to
// 0.001; a value that is not a number counts as 0 (low) or low (high).
void set_number_pair(Value& arena, std::string_view path, std::string_view member, double low, double high);
// Writes `Ranking.Difficulty` as the choice's name, or removes it for none (any difficulty); the other members of
// Ranking stay, and a Ranking left empty goes.
void set_ranked_difficulty(Value& arena, std::optional<std::string_view> choice);
// Removes `Brief` for a blank text, else writes the text as typed.
void set_brief(Value& arena, std::string_view text);

} // namespace editor::writers
