#pragma once
// The arena settings of the Arena settings window that need the web service's catalogue or make texts: the tags with
// the category kept among them, the source line, layout names, fail zones and the texts the window builds from the
// document. (What wins and fails a run, number pairs, the ranked difficulty and the brief are written by the
// document's settings writers.) None of these reports an error: a member of an unexpected type reads as its default
// and is replaced by a well-formed value on the next write.
#include "contract/training_filters.h"
#include "arena-format/json/access.h"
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


// "… or they enter Zone 1, cross Fail wall 1." for the zones and walls that fail a run; none when there is none.
std::optional<std::string> fail_zones_line(const Value& arena);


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

// "From the Workshop map: <title>" or "From: <title>"; none without a non-blank title of where the arena came from.
std::optional<std::string> source_line(const Value& arena);
// "(A · B · D)": the names of the bot layouts in use (layout 0 always).
std::string layouts_note(const Value& arena);
// The success toast of Save as template.
std::string template_saved_text(std::string_view trimmed_name, std::uint64_t events_left_out);


} // namespace editor::arena_panel
