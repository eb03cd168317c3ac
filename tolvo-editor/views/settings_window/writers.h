#pragma once
// The arena settings that the Arena settings window changes through more than one member write: what wins and fails
// a run, the tags with the category kept among them, the brief, the ranked difficulty and number pairs; with the
// texts the window builds from the document (source line, layout names, fail zones). None of these reports an
// error: a member of an unexpected type reads as its default and is replaced by a well-formed value on the next write.
#include "contract/training_filters.h"
#include "cs2-render/sim/json/access.h"
#include "base/json/value.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace editor::arena_panel {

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
// "… or they enter Zone 1, cross Fail wall 1." for the zones and walls that fail a run; none when there is none.
std::optional<std::string> fail_zones_line(const Value& arena);

// Writes [low, high] at the member of the object at `path`: low at least 0, high at least low, both rounded to
// 0.001; a value that is not a number counts as 0 (low) or low (high).
void set_number_pair(Value& arena, std::string_view path, std::string_view member, double low, double high);
// Writes `Ranking.Difficulty` as the choice's name, or removes it for none (any difficulty); the other members of
// Ranking stay, and a Ranking left empty goes.
void set_ranked_difficulty(Value& arena, std::optional<std::string_view> choice);

// The tags as the window reads them: string elements, trimmed, ASCII letters lowered, empty ones skipped.
std::vector<std::string> tag_list(const Value& arena);
// Trims, lowers ASCII letters, skips empty and repeated texts, writes `Tags` (also when empty).
void write_tags(Value& arena, const std::vector<std::string>& tags);
bool is_category(const contract::TrainingFilters* filters, std::string_view key);
// The display label of a key: among the categories, then the tags; none when neither has it.
std::optional<std::string> catalogue_label(const contract::TrainingFilters& filters, std::string_view key);
// The first category tag (implied false), else the ranked text when it is a category (implied true).
std::optional<std::pair<std::string, bool>> category_of(const std::vector<std::string>& tags,
                                                        std::optional<std::string_view> ranked,
                                                        const contract::TrainingFilters* filters);
// Drops every category tag and puts the key first when it is a category; none clears the category tags.
void set_category(Value& arena, std::optional<std::string_view> key, const contract::TrainingFilters& filters);
struct AddedTag {
    enum class Outcome : std::uint8_t { Nothing, Tag, Category };
    Outcome outcome = Outcome::Nothing;
    std::string text; // trimmed and lowered
};
// A typed tag: nothing for a blank text; a category key becomes the category; anything else is appended.
AddedTag add_tag(Value& arena, std::string_view text, const contract::TrainingFilters* filters);
// Up to 8 catalogue tags whose key or label contains the typed text, leaving out tags the arena has (ASCII case
// ignored), categories and blocked tags; in catalogue order.
std::vector<contract::DictionaryLabel> tag_suggestions(std::string_view typed, const std::vector<std::string>& tags,
                                                       const contract::TrainingFilters& filters);
// Removes `Brief` for a blank text, else writes the text as typed.
void set_brief(Value& arena, std::string_view text);

// "From the Workshop map: <title>" or "From: <title>"; none without a non-blank `Source.Title`.
std::optional<std::string> source_line(const Value& arena);
// "(A · B · D)": the names of the bot layouts in use (layout 0 always).
std::string layouts_note(const Value& arena);
std::size_t layout_count(const Value& arena);
// The success toast of Save as template.
std::string template_saved_text(std::string_view trimmed_name, std::uint64_t events_left_out);

// The display name of a weapon or grenade item; the item itself for one the editor doesn't know.
std::string weapon_display_name(std::string_view item);

// A JSON number of any of the three kinds as a double; none for any other value.
using render::json::number_of;
// `Pacing.Wait` as the window reads it: [0.6, 2] unless it is a two-element array; a non-number element takes its
// default.
std::pair<double, double> wait_pair(const Value& arena);

// Lowers ASCII letters; other bytes stay.
std::string ascii_lower(std::string_view text);
std::string_view trim_blanks(std::string_view text);

} // namespace editor::arena_panel
