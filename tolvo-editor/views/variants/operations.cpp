/*
 * Changes a bot's variants, randomness and on-sight behaviour in the open document. Edits that
 * need swing points gather them from the variants already there, refuse with a message when a kind
 * needs an end and none is found, and only then open an edit and write. Making the sidestep pair
 * forces the bot to loop and keeps its former end in the view's saved_ends under the bot's Id.
 * set_recipe_kind and mix_variants call the restore after their write, inside the same edit.
 */
#include "tolvo-editor/views/variants/operations.h"

#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/bot_writers.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/objects/variant.h"
#include "tolvo-editor/views/shared/botview.h"
#include "arena-format/enums.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace editor::variants {

using ::arena::RecipeKind;
using ::arena::enum_name;

// Gives none for a bot past the end of the list; swing_points takes none as no preference and goes
// straight to its search.
std::optional<std::size_t> shown_variant(const OpenDocument& document, const views::BotView& bot_view, std::size_t bot)
{
    const auto bots = arena::bots_of(document.arena);
    if (bot >= bots.size())
        return std::nullopt;
    return botview::shown_variant_of(bot_view, bots[bot]);
}

void show_variant(VariantEditing& editing, std::size_t bot, std::size_t variant)
{
    botview::show_variant(editing.document, editing.bot_view, editing.timeline, bot, variant);
}

// The preferred variant's points win, then each gap is filled separately from the first variant
// that has it. If variant 2 is preferred and has an end but no aim, and variant 0 has an aim, the
// result pairs those two. The aim falls back to the arena's default, but the end can stay empty,
// so callers that need it have to check.
SwingPoints swing_points(const OpenDocument& document, std::size_t bot, std::optional<std::size_t> preferred)
{
    const auto found = arena::bot_at(document.arena, bot);
    if (!found)
        return {};
    const auto variants = found->variants();
    SwingPoints swing;
    if (preferred && *preferred < variants.size())
        if (const arena::RecipeRef source = arena::VariantRef(variants[*preferred]).swing_source(); source.present()) {
            swing.to = source.to();
            swing.aim = source.aim();
        }
    for (const Value& variant : variants) {
        const arena::RecipeRef source = arena::VariantRef(variant).swing_source();
        if (!source.present())
            continue;
        if (!swing.to)
            swing.to = source.to();
        if (!swing.aim)
            swing.aim = source.aim();
    }
    if (!swing.aim)
        swing.aim = arena::default_swing_aim(document.arena);
    return swing;
}

// Choosing Sidestep replaces the bot's whole list with the pair, whichever variant was asked for.
// For other kinds the message is returned before the edit opens, so a refusal leaves the document
// as it was.
std::optional<std::string_view> set_recipe_kind(VariantEditing& editing, std::size_t bot, std::size_t variant,
                                                std::string_view kind)
{
    if (kind == enum_name(RecipeKind::Sidestep)) {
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
    // The end may have been borrowed from another variant, and it must not slip into a kind that
    // has no use for one.
    if (!needs)
        swing.to.reset();
    arena::make_recipe_variant(*target, kind, arena::recipe_object(kind, swing.to, swing.aim));
    // Has to follow the write, because it looks for a remaining sidestep. Changing one half of a
    // pair leaves the other, so the loop stays; changing the second half brings the saved end
    // back.
    restore_end_after_sidestep(edit, editing.bot_view.saved_ends, bot);
    return std::nullopt;
}

// Sidestep is the exception here: it replaces the list instead of adding to it. A Keys variant
// takes no swing points, so it is added even when no end is known.
std::optional<std::string_view> add_variant(VariantEditing& editing, std::size_t bot, std::string_view kind)
{
    if (kind == enum_name(RecipeKind::Sidestep)) {
        make_sidestep_pair(editing, bot);
        return std::nullopt;
    }
    if (kind == "Keys") {
        append_variant(editing, bot, arena::new_keys_variant());
        return std::nullopt;
    }
    const SwingPoints swing = swing_points(editing.document, bot, shown_variant(editing.document, editing.bot_view, bot));
    const bool needs = labels::needs_swing(kind);
    if (needs && !swing.to)
        return swing_message;
    append_variant(editing, bot,
                   arena::recipe_variant(std::nullopt, labels::recipe_title(kind), Value(1),
                                         arena::recipe_object(kind, needs ? swing.to : std::nullopt, swing.aim)));
    return std::nullopt;
}

void append_variant(VariantEditing& editing, std::size_t bot, Value variant)
{
    auto edit = begin_edit(editing.document, "Add variant");
    Value* object = writers::bot(edit, bot);
    if (!object)
        return;
    // The Id is chosen from the list as it stands before the append, and the index the append
    // returns is the one shown.
    const std::string id = arena::next_variant_id(*object);
    const std::size_t index = arena::append_bot_variant(*object, arena::with_variant_id(std::move(variant), id));
    show_variant(editing, bot, index);
}

// The bot's old variants are dropped. What carries over is the swing aim, so it is read before the
// list is replaced.
void make_sidestep_pair(VariantEditing& editing, std::size_t bot)
{
    const SwingPoints swing = swing_points(editing.document, bot, shown_variant(editing.document, editing.bot_view, bot));
    Value first = arena::recipe_variant("v1", "Sidestep left", Value(50), arena::sidestep_recipe(swing.aim, 16.0, 48.0, true));
    Value second =
        arena::recipe_variant("v2", "Sidestep right", Value(50), arena::sidestep_recipe(swing.aim, 16.0, 48.0, false));
    auto edit = begin_edit(editing.document, "Make sidestep pair");
    Value* object = writers::bot(edit, bot);
    if (object) {
        const arena::BotRef ref(*object);
        const std::string key(ref.id());
        // This must run before AtEnd is overwritten below. A bot that already loops saves nothing,
        // so making a second pair can't record the forced loop as the end to return to. An empty
        // saved value means the bot had no end value, which differs from having no record.
        if (!ref.engage().loops()) {
            const Value* at_end = ref.engage().at_end_value();
            editing.bot_view.saved_ends.try_emplace(key, at_end ? std::optional<Value>(*at_end) : std::nullopt);
        }
        arena::set_bot_variants(*object, base::json::Array{std::move(first), std::move(second)});
        arena::set_engage_rule(*object, arena::EngageRule::AtEnd, enum_name(::arena::AtEnd::Loop));
    }
    show_variant(editing, bot, 0);
}

// Does nothing while a sidestep remains or when no end was saved under this bot's Id.
void restore_end_after_sidestep(Edit& edit, SavedEnds& saved_ends, std::size_t bot)
{
    const auto found = arena::bot_at(edit.document().arena, bot);
    if (!found || arena::has_sidestep(found->variants()))
        return;
    const auto saved = saved_ends.find(std::string(found->id()));
    if (saved == saved_ends.end())
        return;
    // The value is moved out before the erase destroys its entry. If the bot no longer loops, its
    // end was changed after the pair was made; that choice stays, and the record is dropped all
    // the same.
    const std::optional<Value> end = std::move(saved->second);
    saved_ends.erase(saved);
    if (!found->engage().loops())
        return;
    arena::set_engage_at_end(*writers::bot(edit, bot), end ? &*end : nullptr);
}

std::optional<std::string_view> mix_variants(VariantEditing& editing, std::size_t bot)
{
    const SwingPoints swing = swing_points(editing.document, bot, shown_variant(editing.document, editing.bot_view, bot));
    if (!swing.to)
        return swing_message;
    const std::array<std::pair<std::string_view, double>, 3> mix = {
        {{enum_name(RecipeKind::Wide), 65.0}, {enum_name(RecipeKind::Jiggle), 25.0}, {enum_name(RecipeKind::JumpPeek), 10.0}}};
    std::vector<Value> made = arena::recipe_variants(mix, 1, swing.to, swing.aim);
    auto edit = begin_edit(editing.document, "Mix variants");
    if (Value* object = writers::bot(edit, bot))
        arena::set_bot_variants(*object, base::json::Array(made.begin(), made.end()));
    // The mix has no sidestep in it, so a saved end can come back here, once the new list is in
    // place.
    restore_end_after_sidestep(edit, editing.bot_view.saved_ends, bot);
    show_variant(editing, bot, 0);
    return std::nullopt;
}

// Moves the end of the shown variant if its recipe has one. With nothing shown, or no end in the
// shown variant, a new Wide variant carries the point and the existing ones stay untouched.
void set_swing_end(VariantEditing& editing, std::size_t bot, ::arena::V3 point)
{
    if (const auto shown = shown_variant(editing.document, editing.bot_view, bot)) {
        const auto found = arena::bot_at(editing.document.arena, bot);
        const auto variants = found ? found->variants() : std::span<const Value>();
        if (*shown < variants.size() && arena::VariantRef(variants[*shown]).recipe().has_to()) {
            auto edit = begin_edit(editing.document, "Move swing point");
            // The recipe can be dereferenced because has_to was true for this same variant.
            if (Value* variant = writers::variant(edit, bot, *shown))
                arena::set_recipe_to(*arena::recipe_mut(*variant), point);
            return;
        }
    }
    const std::string_view wide = enum_name(RecipeKind::Wide);
    append_variant(editing, bot,
                   arena::recipe_variant(std::nullopt, labels::recipe_title(wide), Value(100),
                                         arena::recipe_object(wide, point, arena::default_swing_aim(editing.document.arena))));
}

// Writes into the caller's open edit, which lets a preset change several members in one step.
void set_randomness(Edit& edit, std::size_t bot, std::string_view member, std::optional<double> value)
{
    if (Value* object = writers::bot(edit, bot))
        arena::set_randomness_member(*object, member, value);
}

void apply_randomness_preset(OpenDocument& document, std::size_t bot, std::string_view preset)
{
    const auto spreads = arena::preset_spreads(preset);
    if (!spreads)
        return;
    auto edit = begin_edit(document, "Set randomness");
    // The index doubles as the Spread value, so a preset's numbers have to be in enum order. A
    // number equal to that spread's default is passed as none, the others as they are.
    for (std::size_t i = 0; i < spreads->size(); ++i) {
        const auto spread = static_cast<arena::Spread>(i);
        const double value = (*spreads)[i];
        set_randomness(edit, bot, arena::spread_member(spread),
                       value != arena::spread_default(spread) ? std::optional<double>(value) : std::nullopt);
    }
}

std::optional<std::string_view> randomness_preset(const Value& bot)
{
    return arena::randomness_preset_of(arena::BotRef(bot).randomness());
}

// A bot that isn't there skips the write.
void set_on_sight(OpenDocument& document, std::size_t bot, std::string_view mode)
{
    auto edit = begin_edit(document, "Set on-sight behaviour");
    if (Value* object = writers::bot(edit, bot))
        arena::set_on_sight(*object, mode);
}

} // namespace editor::variants
