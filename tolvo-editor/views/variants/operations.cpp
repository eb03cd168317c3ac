#include "tolvo-editor/views/variants/operations.h"

#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/bot_writers.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/views/shared/botview.h"
#include "arena-format/json/access.h"

#include <array>
#include <cmath>
#include <string>

namespace editor::variants {

namespace {

Value point_value(const ::arena::V3& p) { return arena::xyz_value({p.x, p.y, p.z}); }

void remove_field(Value& target, std::string_view name)
{
    if (auto* object = target.get_if<base::json::Object>())
        object->erase(name);
}

// The object a variant's swing is read from: its Recipe, else its From.
const Value* motion_object(const Value& variant)
{
    const Value* recipe = ::arena::json::field(variant, "Recipe");
    if (recipe && recipe->is<base::json::Object>())
        return recipe;
    const Value* from = ::arena::json::field(variant, "From");
    return from && from->is<base::json::Object>() ? from : nullptr;
}

std::optional<::arena::V3> spawn_aim(const Value& arena)
{
    const auto spawns = ::arena::json::array_at_path(arena, "Player.Spawns");
    if (spawns.empty())
        return std::nullopt;
    auto pos = ::arena::json::xyz_field(spawns[0], "Pos");
    if (pos)
        pos->z += 64;
    return pos;
}

Value variant_object(std::initializer_list<std::pair<const char*, Value>> members)
{
    base::json::Object object;
    for (const auto& [name, value] : members)
        object.insert_or_assign(name, value);
    return Value(std::move(object));
}

bool has_sidestep(const Value& bot)
{
    for (const Value& variant : ::arena::json::variants_of(bot)) {
        const Value* recipe = ::arena::json::field(variant, "Recipe");
        if (recipe && ::arena::json::str_field(*recipe, "Kind") == "Sidestep")
            return true;
    }
    return false;
}

struct Preset {
    std::string_view name;
    std::array<double, 4> values; // Waits, Speed, Reach, Offset
};
constexpr std::array<std::string_view, 4> preset_members = {"Waits", "Speed", "Reach", "Offset"};
constexpr std::array<double, 4> preset_defaults = {0.25, 0, 0, 0};
constexpr std::array<Preset, 3> presets = {{
    {"Low", {0.1, 0, 0, 0}},
    {"Medium", {0.25, 0.05, 0.15, 0}},
    {"High", {0.4, 0.1, 0.3, 24}},
}};

} // namespace

std::optional<std::size_t> shown_variant(const OpenDocument& document, const views::BotView& bot_view, std::size_t bot)
{
    const auto bots = ::arena::json::array_at_path(document.arena, "Bots");
    if (bot >= bots.size())
        return std::nullopt;
    return botview::shown_variant_of(bot_view, bots[bot]);
}

void show_variant(VariantEditing& editing, std::size_t bot, std::size_t variant)
{
    botview::show_variant(editing.document, editing.bot_view, editing.timeline, bot, variant);
}

SwingPoints swing_points(const OpenDocument& document, std::size_t bot, std::optional<std::size_t> preferred)
{
    const auto bots = ::arena::json::array_at_path(document.arena, "Bots");
    if (bot >= bots.size())
        return {};
    const auto variants = ::arena::json::variants_of(bots[bot]);
    SwingPoints swing;
    if (preferred && *preferred < variants.size())
        if (const Value* source = motion_object(variants[*preferred])) {
            swing.to = ::arena::json::xyz_field(*source, "To");
            swing.aim = ::arena::json::xyz_field(*source, "Aim");
        }
    for (const Value& variant : variants) {
        const Value* source = motion_object(variant);
        if (!source)
            continue;
        if (!swing.to)
            swing.to = ::arena::json::xyz_field(*source, "To");
        if (!swing.aim)
            swing.aim = ::arena::json::xyz_field(*source, "Aim");
    }
    if (!swing.aim)
        swing.aim = spawn_aim(document.arena);
    return swing;
}

Value recipe_object(std::string_view kind, const std::optional<::arena::V3>& to, const std::optional<::arena::V3>& aim)
{
    base::json::Object recipe;
    recipe.insert_or_assign("Kind", Value(kind));
    if (to)
        recipe.insert_or_assign("To", point_value(*to));
    if (aim)
        recipe.insert_or_assign("Aim", point_value(*aim));
    return Value(std::move(recipe));
}

Value sidestep_recipe(const std::optional<::arena::V3>& aim, double near, double far, bool left)
{
    Value recipe = recipe_object("Sidestep", std::nullopt, aim);
    base::json::Array side = left ? base::json::Array{Value(near), Value(far)} : base::json::Array{Value(-far), Value(-near)};
    arena::set_field(recipe, "Side", Value(std::move(side)));
    return recipe;
}

std::vector<Value> recipe_variants(std::span<const std::pair<std::string_view, double>> items, std::uint64_t first,
                                   const std::optional<::arena::V3>& to, const std::optional<::arena::V3>& aim)
{
    std::vector<Value> out;
    for (const auto& [kind, weight] : items)
        out.push_back(variant_object({{"Id", Value("v" + std::to_string(first++))},
                                      {"Name", Value(labels::recipe_title(kind))},
                                      {"Weight", Value(weight)},
                                      {"Recipe", recipe_object(kind, to, aim)}}));
    return out;
}

std::optional<std::string_view> set_recipe_kind(VariantEditing& editing, std::size_t bot, std::size_t variant,
                                                std::string_view kind)
{
    if (kind == "Sidestep") {
        make_sidestep_pair(editing, bot);
        return std::nullopt;
    }
    SwingPoints swing = swing_points(editing.document, bot, variant);
    const bool needs = labels::needs_swing(kind);
    if (needs && !swing.to)
        return swing_message;
    auto edit = begin_edit(editing.document, "Change variant kind");
    Value* target = writers::variant(edit, bot, variant);
    if (!target)
        return std::nullopt;
    for (std::string_view member : {"Recipe", "Timeline", "Frames", "From", "Motion"})
        remove_field(*target, member);
    arena::set_field_in_order(*target, "Name", Value(labels::recipe_title(kind)), arena::variant_members());
    if (!needs)
        swing.to.reset();
    arena::set_field_in_order(*target, "Recipe", recipe_object(kind, swing.to, swing.aim), arena::variant_members());
    restore_end_after_sidestep(edit, editing.bot_view.saved_ends, bot);
    return std::nullopt;
}

std::optional<std::string_view> add_variant(VariantEditing& editing, std::size_t bot, std::string_view kind)
{
    if (kind == "Sidestep") {
        make_sidestep_pair(editing, bot);
        return std::nullopt;
    }
    if (kind == "Keys") {
        append_variant(editing, bot,
                       variant_object({{"Name", Value("Keys")},
                                       {"Weight", Value(1)},
                                       {"Timeline", variant_object({{"Fps", Value(30)}})}}));
        return std::nullopt;
    }
    const SwingPoints swing = swing_points(editing.document, bot, shown_variant(editing.document, editing.bot_view, bot));
    const bool needs = labels::needs_swing(kind);
    if (needs && !swing.to)
        return swing_message;
    append_variant(editing, bot,
                   variant_object({{"Name", Value(labels::recipe_title(kind))},
                                   {"Weight", Value(1)},
                                   {"Recipe", recipe_object(kind, needs ? swing.to : std::nullopt, swing.aim)}}));
    return std::nullopt;
}

void append_variant(VariantEditing& editing, std::size_t bot, Value variant)
{
    auto edit = begin_edit(editing.document, "Add variant");
    Value* object = writers::bot(edit, bot);
    if (!object)
        return;
    const std::string id = arena::next_variant_id(*object);
    if (const auto* given = variant.get_if<base::json::Object>()) {
        base::json::Object rebuilt;
        rebuilt.insert_or_assign("Id", Value(id));
        for (const auto& [name, value] : *given)
            if (name != "Id")
                rebuilt.insert_or_assign(name, value);
        variant = Value(std::move(rebuilt));
    }
    base::json::Array* variants = arena::array_at_path_mut(*object, "Variants");
    if (!variants) {
        arena::set_field_in_order(*object, "Variants", Value(base::json::Array{}), arena::bot_members());
        variants = arena::array_at_path_mut(*object, "Variants");
    }
    variants->push_back(std::move(variant));
    const std::size_t index = variants->size() - 1;
    show_variant(editing, bot, index);
}

void make_sidestep_pair(VariantEditing& editing, std::size_t bot)
{
    const SwingPoints swing = swing_points(editing.document, bot, shown_variant(editing.document, editing.bot_view, bot));
    Value first = variant_object({{"Id", Value("v1")},
                                  {"Name", Value("Sidestep left")},
                                  {"Weight", Value(50)},
                                  {"Recipe", sidestep_recipe(swing.aim, 16.0, 48.0, true)}});
    Value second = variant_object({{"Id", Value("v2")},
                                   {"Name", Value("Sidestep right")},
                                   {"Weight", Value(50)},
                                   {"Recipe", sidestep_recipe(swing.aim, 16.0, 48.0, false)}});
    auto edit = begin_edit(editing.document, "Make sidestep pair");
    Value* object = writers::bot(edit, bot);
    if (object) {
        const std::string key(::arena::json::id_of(*object));
        const Value* engage = ::arena::json::field(*object, "Engage");
        const Value* at_end = engage ? ::arena::json::field(*engage, "AtEnd") : nullptr;
        const bool looping = at_end && at_end->get_if<std::string>() && *at_end->get_if<std::string>() == "Loop";
        if (!looping)
            editing.bot_view.saved_ends.try_emplace(key, at_end ? std::optional<Value>(*at_end) : std::nullopt);
        // A copy before the bot changes: setting its variants can move its members.
        Value new_engage = engage ? *engage : Value(base::json::Object{});
        arena::set_field_in_order(*object, "Variants", Value(base::json::Array{std::move(first), std::move(second)}),
                                  arena::bot_members());
        arena::set_field_in_order(new_engage, "AtEnd", Value("Loop"), arena::engage_members());
        arena::set_field_in_order(*object, "Engage", std::move(new_engage), arena::bot_members());
    }
    show_variant(editing, bot, 0);
}

void restore_end_after_sidestep(Edit& edit, SavedEnds& saved_ends, std::size_t bot)
{
    const auto bots = ::arena::json::array_at_path(edit.document().arena, "Bots");
    if (bot >= bots.size() || has_sidestep(bots[bot]))
        return;
    const auto saved = saved_ends.find(std::string(::arena::json::id_of(bots[bot])));
    if (saved == saved_ends.end())
        return;
    const std::optional<Value> end = std::move(saved->second);
    saved_ends.erase(saved);
    const Value* engage = ::arena::json::field(bots[bot], "Engage");
    Value new_engage = engage ? *engage : Value(base::json::Object{});
    if (::arena::json::str_field(new_engage, "AtEnd") != "Loop")
        return;
    Value* object = writers::bot(edit, bot);
    if (end)
        arena::set_field(new_engage, "AtEnd", *end);
    else
        remove_field(new_engage, "AtEnd");
    const auto* members = new_engage.get_if<base::json::Object>();
    if (members && members->empty())
        remove_field(*object, "Engage");
    else
        arena::set_field_in_order(*object, "Engage", std::move(new_engage), arena::bot_members());
}

std::optional<std::string_view> mix_variants(VariantEditing& editing, std::size_t bot)
{
    const SwingPoints swing = swing_points(editing.document, bot, shown_variant(editing.document, editing.bot_view, bot));
    if (!swing.to)
        return swing_message;
    constexpr std::array<std::pair<std::string_view, double>, 3> mix = {{{"Wide", 65.0}, {"Jiggle", 25.0}, {"JumpPeek", 10.0}}};
    std::vector<Value> made = recipe_variants(mix, 1, swing.to, swing.aim);
    auto edit = begin_edit(editing.document, "Mix variants");
    if (Value* object = writers::bot(edit, bot))
        arena::set_field_in_order(*object, "Variants", Value(base::json::Array(made.begin(), made.end())),
                                  arena::bot_members());
    restore_end_after_sidestep(edit, editing.bot_view.saved_ends, bot);
    show_variant(editing, bot, 0);
    return std::nullopt;
}

void set_swing_end(VariantEditing& editing, std::size_t bot, ::arena::V3 point)
{
    if (const auto shown = shown_variant(editing.document, editing.bot_view, bot)) {
        const auto bots = ::arena::json::array_at_path(editing.document.arena, "Bots");
        const auto variants = bot < bots.size() ? ::arena::json::variants_of(bots[bot]) : std::span<const Value>();
        const Value* recipe = *shown < variants.size() ? ::arena::json::field(variants[*shown], "Recipe") : nullptr;
        if (recipe && recipe->is<base::json::Object>() && ::arena::json::field(*recipe, "To")) {
            auto edit = begin_edit(editing.document, "Move swing point");
            if (Value* variant = writers::variant(edit, bot, *shown))
                arena::set_field(*variant->get_if<base::json::Object>()->find("Recipe"), "To", point_value(point));
            return;
        }
    }
    append_variant(editing, bot,
                   variant_object({{"Name", Value("Wide swing")},
                                   {"Weight", Value(100)},
                                   {"Recipe", recipe_object("Wide", point, spawn_aim(editing.document.arena))}}));
}

void set_randomness(Edit& edit, std::size_t bot, std::string_view member, std::optional<double> value)
{
    Value* object = writers::bot(edit, bot);
    if (!object)
        return;
    const Value* current = ::arena::json::field(*object, "Randomness");
    Value rnd = current ? *current : Value(base::json::Object{});
    if (value) {
        arena::set_field_in_order(rnd, std::string(member), arena::number_value(*value), arena::randomness_members());
        if (member == "Offset" && !(*value > 0))
            remove_field(rnd, "OffsetMax");
    } else {
        remove_field(rnd, member);
        if (member == "Offset")
            remove_field(rnd, "OffsetMax");
    }
    const auto* members = rnd.get_if<base::json::Object>();
    if (members && members->empty())
        remove_field(*object, "Randomness");
    else
        arena::set_field_in_order(*object, "Randomness", std::move(rnd), arena::bot_members());
}

void apply_randomness_preset(OpenDocument& document, std::size_t bot, std::string_view preset)
{
    for (const Preset& entry : presets) {
        if (entry.name != preset)
            continue;
        auto edit = begin_edit(document, "Set randomness");
        for (std::size_t i = 0; i < preset_members.size(); ++i)
            set_randomness(edit, bot, preset_members[i],
                           entry.values[i] != preset_defaults[i] ? std::optional<double>(entry.values[i]) : std::nullopt);
        return;
    }
}

std::optional<std::string_view> randomness_preset(const Value& bot)
{
    static const Value none;
    const Value* rnd = ::arena::json::field(bot, "Randomness");
    const Value& r = rnd ? *rnd : none;
    for (const Preset& entry : presets) {
        bool same = true;
        for (std::size_t i = 0; i < preset_members.size(); ++i)
            same = same && std::abs(::arena::json::number_field(r, preset_members[i]).value_or(preset_defaults[i]) -
                                    entry.values[i]) < 0.000000001;
        if (same)
            return entry.name;
    }
    return std::nullopt;
}

void set_on_sight(OpenDocument& document, std::size_t bot, std::string_view mode)
{
    auto edit = begin_edit(document, "Set on-sight behaviour");
    Value* object = writers::bot(edit, bot);
    if (!object)
        return;
    const Value* engage = ::arena::json::field(*object, "Engage");
    Value new_engage = engage ? *engage : Value(base::json::Object{});
    arena::set_field_in_order(new_engage, "OnSight", Value(mode), arena::engage_members());
    arena::set_field_in_order(*object, "Engage", std::move(new_engage), arena::bot_members());
    if (base::json::Array* variants = arena::array_at_path_mut(*object, "Variants"))
        for (Value& variant : *variants)
            if (base::json::Array* keys = arena::array_at_path_mut(variant, "Timeline.OnSight"))
                for (Value& key : *keys) {
                    const auto t = ::arena::json::number_field(key, "T");
                    if (t && *t <= 0.000001)
                        arena::set_field(key, "V", Value(mode));
                }
}

} // namespace editor::variants
