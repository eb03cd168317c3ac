#pragma once
// A bot's variant, one of the motions it picks by weight each run (a recipe, keys or a recording), as the panels, the
// timeline and the view read it, the variants the editor makes and their named edits, each member at its place in
// the variant's order.
#include "tolvo-editor/document/objects/recipe.h"

#include "base/json/value.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace editor::arena {

using base::json::Value;

class VariantRef {
public:
    explicit VariantRef(const Value& variant) : variant_(&variant) {}

    const Value& value() const { return *variant_; }
    // "Id" and "Name"; empty when missing or not text.
    std::string_view id() const;
    // "Weight" as a number; none when missing or not a number.
    std::optional<double> weight() const;
    // How often it is picked: its Weight, 1 when missing or not a number.
    double weight_or_one() const;
    // Its share among others, as the run draws it: the weight of weight_or_one floored at 0.
    double share_weight() const;
    // "Recipe" and "From" (the recipe keys were made from).
    RecipeRef recipe() const;
    RecipeRef from() const;
    // "Recipe" and "From" as stored, of any kind; null when missing.
    const Value* recipe_value() const;
    const Value* from_value() const;
    // The object the swing is read from: its Recipe, else its From; none when neither is an object.
    RecipeRef swing_source() const;
    // "Timeline" as stored; null when missing.
    const Value* timeline() const;
    // Whether the keys carry their own times ("Timed" is true).
    bool timed() const;
    // "Frames", the recording; null when missing.
    const Value* recording() const;

private:
    const Value* variant_;
};

// Whether a variant's member is compiled from the others (its "Motion", the plan the game plays), so that what
// the variant is made from can be told without it.
bool compiled_member(std::string_view member);

// A recipe variant {"Id" (when given), "Name", "Weight", "Recipe"}.
Value recipe_variant(std::optional<std::string> id, std::string_view name, Value weight, Value recipe);
// One recipe variant per (kind, weight), each named after its kind and numbered "v<first>", "v<first + 1>", ...
std::vector<Value> recipe_variants(std::span<const std::pair<std::string_view, double>> items, std::uint64_t first,
                                   const std::optional<::arena::V3>& to, const std::optional<::arena::V3>& aim);
// A keys variant {"Id" (when given), "Name": "Keys", "Weight": 1, "Timeline"}.
Value keys_variant(std::optional<std::string> id, Value timeline);
// An empty keys variant on the 30 frames a second grid, as "+ Add variant" makes it.
Value new_keys_variant();
// The variant with `id` as its first member; a given Id never survives. Anything that is no object stays as it is.
Value with_variant_id(Value variant, std::string id);
// A copy of a variant to add beside it: without its Id and compiled Motion, named "<label> copy".
Value variant_copy(const Value& variant);

// "Weight" set to `weight`, 0 at least, by the arena number rule.
void set_variant_weight(Value& variant, double weight);
// "Name" set; an empty name removes it (the variant is labelled by what it is).
void set_variant_name(Value& variant, std::string_view name);
// The variant made by a recipe of `kind`: its Recipe, Timeline, Frames, From and Motion go, and it takes the kind's
// title and the recipe.
void make_recipe_variant(Value& variant, std::string_view kind, Value recipe);
// "Timeline" set to the keys' stored form (a new member goes last).
void set_variant_timeline(Value& variant, Value timeline);
// The variant's Recipe to write; none when it has no Recipe object.
Value* recipe_mut(Value& variant);

// Whether any variant of the bot is a Sidestep recipe.
bool has_sidestep(std::span<const Value> variants);

} // namespace editor::arena
