#pragma once
// The insides of menus that several panels open: the three pickers of a recipe kind, the layout picker list and the
// arena settings' ranked and category lists. Each draws its entries for one frame inside a popup its caller opened
// and puts a click where it is told; the caller acts on it. A click closes the enclosing menu, except in the layout
// list, where several layouts may be looked at in turn.
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/objects/recipe.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace contract {
struct DictionaryLabel;
}

namespace editor::menus {

// The recipe kinds the pickers offer, by stored name, in their order.
inline constexpr const auto& recipe_kinds = arena::recipe_kind_names;

// The eight kinds (the notice's "Change recipe"): `pick` becomes the clicked kind's stored name.
void recipe_kind_menu(std::optional<std::string>& pick);
// The timeline's "+": the eight kinds, then "Keys"; `pick` becomes the stored name or "Keys".
void new_variant_menu(std::optional<std::string>& pick);
// The variants list's "+ Add variant": the eight kinds, then "Keys (timeline)", which picks "Keys" too.
void add_variant_menu(std::optional<std::string>& pick);

// A layout's short label: "A" to "Z" for 0 to 25 (numbers below 0 as "A"), "L26" and on after.
std::string layout_short_label(std::int64_t layout);
// One entry per layout number, the last one marked " (new)", `current` shown selected; a click puts the number in
// `out` and leaves the popup open.
void layout_list(std::span<const std::int64_t> numbers, std::optional<std::int64_t> current,
                 std::optional<std::int64_t>& out);

// "Aim", "AWP", "Utility", "Movement", "Not ranked" against `current` ("" when not ranked): a click on another entry
// queues the write of Ranking.Ranked (its removal for "Not ranked"); a click on the current one queues nothing.
void ranked_combo(std::string_view current, std::vector<SettingEdit>& edits);

// What a click in the category list asks for: a category id, or none to clear the category.
using CategoryPick = std::optional<std::optional<std::string>>;
// Id and label pairs; the first list that knows an id names it.
using LabelList = std::span<const contract::DictionaryLabel>;
// "None", then each category id by its label (the id itself when no list knows it). `none` says the arena has no
// category of its own; a click on an entry that is not the current one fills `out`.
void category_combo(bool none, const std::optional<std::string>& current, std::span<const std::string> ids,
                    std::span<const LabelList> labels, CategoryPick& out);

} // namespace editor::menus
