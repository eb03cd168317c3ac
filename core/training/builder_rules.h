#pragma once
// The set builder's rules that need no HTTP: checking the settings form, writing checked settings into a set's
// document, moving one arena in the set's list and ordering the arenas so that those of one map stand together.
// The save, move and group routes and the builder page all use these, so each rule exists once.
#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace training::builder {

inline constexpr std::size_t max_name = 80;
inline constexpr std::size_t max_description = 280;

// The settings form once checked: name and description trimmed, repeat 1 to 99, skip 0 to 99 (0: never).
struct SetDetails {
    std::string name;
    std::string description;
    std::uint32_t repeat = 1;
    std::uint32_t auto_skip_after = 0;
    bool random_order = false;
    bool endless = false;
    friend bool operator==(const SetDetails&, const SetDetails&) = default;
};

// A refused field: the form field's name and the message id of its text.
struct FieldError {
    std::string field;
    std::string message;
    friend bool operator==(const FieldError&, const FieldError&) = default;
};

// The form's texts as posted and its two checkboxes.
struct DetailsForm {
    std::string_view name;
    std::string_view description;
    std::string_view repeat;
    std::string_view skip_after;
    bool random_order = false;
    bool endless = false;
};

// The checked details, or every refused field in the order name, description, repeat, skip_after (never empty).
// Texts are trimmed of Unicode white space and counted in characters; a number is ASCII digits with at most one
// leading "+" that fits 32 bits unsigned, and an empty one means 1 (repeat) or 0 (skip).
std::variant<SetDetails, std::vector<FieldError>> check_details(const DetailsForm& form);

// Sets "Name", "Description", "RandomOrder", "Repeat", "Endless" and "AutoSkipAfter" on the document, each in its
// place, a missing one added at the end. A document that is not an object becomes one.
void write_details(const SetDetails& details, base::json::Value& document);

// Takes the entry at `from` out and puts it back so that it stands at `to`; false, with the list unchanged, when the
// two are equal or either is not below the list's length.
bool move_item(std::vector<std::string>& ids, std::uint64_t from, std::uint64_t to);

// The ids of the (arena id, map) pairs regrouped: the maps in the order they first appear (compared byte for byte,
// the empty map a map like any other), each map's ids in their earlier order. Every pair gives one id.
std::vector<std::string> group_by_map(const std::vector<std::pair<std::string, std::string>>& arenas);

} // namespace training::builder
