/*
 * Reads a bot's variant and builds or edits the JSON object behind it. VariantRef borrows the
 * stored value, while the builders return new values that the caller has to insert into the arena.
 * Most edits write a member at its place in the order given by variant_members(), so a rewritten
 * variant keeps a steady layout. Edits that change what a variant is made from also have to deal
 * with "Motion", which is compiled from the other members.
 */
#include "tolvo-editor/document/objects/variant.h"

#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/member_reads.h"
#include "tolvo-editor/document/members.h"
#include "arena-format/enums.h"
#include "arena-format/json/access.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

namespace editor::arena {

namespace {

using base::json::Object;

constexpr std::string_view weight_member = "Weight";

// Members go in by the order of the list, and a repeated name would keep its last value. The
// elements of an initializer_list are const, so each value is copied into the object even when the
// caller moved it into the list.
Value variant_object(std::initializer_list<std::pair<std::string_view, Value>> members)
{
    Object object;
    for (const auto& [name, value] : members)
        object.insert_or_assign(std::string(name), value);
    return Value(std::move(object));
}

} // namespace

std::string_view VariantRef::id() const { return ::arena::json::id_of(*variant_); }
std::optional<double> VariantRef::weight() const { return ::arena::json::number_field(*variant_, weight_member); }
double VariantRef::weight_or_one() const { return weight().value_or(1.0); }

// The run draws by the same weights (a negative one is never drawn), so the list shows what the runs do.
double VariantRef::share_weight() const { return std::max(weight_or_one(), 0.0); }

RecipeRef VariantRef::recipe() const { return RecipeRef(::arena::json::field(*variant_, "Recipe")); }
RecipeRef VariantRef::from() const { return RecipeRef(::arena::json::field(*variant_, "From")); }
const Value* VariantRef::recipe_value() const { return ::arena::json::field(*variant_, "Recipe"); }
const Value* VariantRef::from_value() const { return ::arena::json::field(*variant_, "From"); }

// Recipe wins when both are objects. When neither is, the result is From's ref, whose present() is
// false, so callers have to test it.
RecipeRef VariantRef::swing_source() const
{
    const RecipeRef recipe = this->recipe();
    return recipe.present() ? recipe : from();
}

const Value* VariantRef::timeline() const { return ::arena::json::field(*variant_, "Timeline"); }

bool VariantRef::timed() const
{
    const Value* keys = timeline();
    // Each step may be missing: without a Timeline or a Timed member the answer is false.
    const Value* timed = keys ? ::arena::json::field(*keys, "Timed") : nullptr;
    return timed && *timed == Value(true);
}

const Value* VariantRef::recording() const { return ::arena::json::field(*variant_, "Frames"); }

bool compiled_member(std::string_view member) { return member == "Motion"; }

Value recipe_variant(std::optional<std::string> id, std::string_view name, Value weight, Value recipe)
{
    if (id)
        return variant_object(
            {{"Id", Value(std::move(*id))}, {"Name", Value(name)}, {weight_member, std::move(weight)}, {"Recipe", std::move(recipe)}});
    return variant_object({{"Name", Value(name)}, {weight_member, std::move(weight)}, {"Recipe", std::move(recipe)}});
}

std::vector<Value> recipe_variants(std::span<const std::pair<std::string_view, double>> items, std::uint64_t first,
                                   const std::optional<::arena::V3>& to, const std::optional<::arena::V3>& aim)
{
    std::vector<Value> out;
    // `first` counts up once per item, so starting at 4 with two items gives "v4" and "v5".
    // Nothing here looks at the Ids already in use; the caller has to pass a start that leaves the
    // range free.
    for (const auto& [kind, weight] : items)
        out.push_back(recipe_variant("v" + std::to_string(first++), labels::recipe_title(kind), Value(weight),
                                     recipe_object(kind, to, aim)));
    return out;
}

Value keys_variant(std::optional<std::string> id, Value timeline)
{
    if (id)
        return variant_object({{"Id", Value(std::move(*id))}, {"Name", Value("Keys")}, {weight_member, Value(1)},
                               {"Timeline", std::move(timeline)}});
    return variant_object({{"Name", Value("Keys")}, {weight_member, Value(1)}, {"Timeline", std::move(timeline)}});
}

// Carries no Id; with_variant_id can give it one in first place.
Value new_keys_variant() { return keys_variant(std::nullopt, variant_object({{"Fps", Value(30)}})); }

Value with_variant_id(Value variant, std::string id)
{
    // `given` points into `variant`, which therefore has to stay alive and unchanged until the
    // loop has copied its members.
    const auto* given = variant.get_if<Object>();
    if (!given)
        return variant;
    Object rebuilt;
    rebuilt.insert_or_assign("Id", Value(std::move(id)));
    // Skipping the old Id keeps it from overwriting the new one inserted above. The other members
    // follow in their former order.
    for (const auto& [name, value] : *given)
        if (name != "Id")
            rebuilt.insert_or_assign(name, value);
    return Value(std::move(rebuilt));
}

Value variant_copy(const Value& variant)
{
    Value copy = variant;
    remove_member(copy, "Id");
    remove_member(copy, "Motion");
    // The label is worked out before Name is written, so it still describes the source: one
    // labelled "Rush" becomes "Rush copy". The copy has no Id, and one has to be given before it
    // can be found by Id.
    set_field_in_order(copy, "Name", Value(labels::variant_label(copy) + " copy"), variant_members());
    return copy;
}

void set_variant_weight(Value& variant, double weight)
{
    // A weight of -3 is stored as 0, which share_weight() also reads as 0, so the variant is kept
    // but never drawn.
    set_field_in_order(variant, std::string(weight_member), number_value(std::max(weight, 0.0)), variant_members());
}

void set_variant_name(Value& variant, std::string_view name)
{
    if (!name.empty())
        set_field_in_order(variant, "Name", Value(name), variant_members());
    else
        remove_member(variant, "Name");
}

void make_recipe_variant(Value& variant, std::string_view kind, Value recipe)
{
    // All sources go first, so that no old keys, recording or plan stay beside the new recipe. Id
    // and Weight are untouched, so the variant keeps its identity and its share; a name given by
    // hand is replaced below.
    for (std::string_view member : {"Recipe", "Timeline", "Frames", "From", "Motion"})
        remove_member(variant, member);
    set_field_in_order(variant, "Name", Value(labels::recipe_title(kind)), variant_members());
    set_field_in_order(variant, "Recipe", std::move(recipe), variant_members());
}

void set_variant_timeline(Value& variant, Value timeline) { set_field(variant, "Timeline", std::move(timeline)); }

Value* recipe_mut(Value& variant)
{
    // The pointer leads into the variant and lasts only until an edit moves or removes the member.
    Value* recipe = member_mut(variant, "Recipe");
    return recipe && recipe->is<Object>() ? recipe : nullptr;
}


bool has_sidestep(std::span<const Value> variants)
{
    // Compares the stored kind text with the format's name for Sidestep, so the spelling has to
    // match exactly. Only Recipe is looked at: keys made from a Sidestep recipe, which name it
    // under From, do not count. An empty list gives false.
    return std::any_of(variants.begin(), variants.end(), [](const Value& variant) {
        return VariantRef(variant).recipe().kind_text() == ::arena::enum_name(::arena::RecipeKind::Sidestep);
    });
}

} // namespace editor::arena
