/*
 * Draws the panel that edits several selected bots at once and carries out what is picked in it.
 * For each property the bots are reduced to one text, and common_value tells whether they all
 * agree on it; a row shows that shared value or "Mixed" and hands back an optional pick. Picks are
 * applied only after the panel is drawn, to the document's selected bots. The move, release,
 * weapon and delete edits each span all those bots in one named edit, marked as written up front.
 */
#include "tolvo-editor/views/bulk/bulk_edits.h"

#include "tolvo-editor/views/ui/bot_selection.h"

#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/objects/variant.h"
#include "tolvo-editor/document/weapons.h"
#include "tolvo-editor/views/ui/inspector.h"
#include "tolvo-editor/views/ui/menu_bodies.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/views/variants/operations.h"
#include "tolvo-editor/gui/palette.h"
#include "cs2-render/pose/weapons.h"
#include "arena-format/enums.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <fmt/format.h>

namespace editor::bulk {

namespace {

using base::json::Value;
using ::arena::RecipeKind;
using ::arena::ReleaseWhen;
using ::arena::enum_name;

// The moves that are no recipe of one kind: the three-kind mix and no movement at all.
constexpr std::string_view mix_move = "Mix";
constexpr std::string_view holds_move = "Holds";

// Bot `bot` in the edit's arena, found without writing.
Value* live_bot(Edit& edit, std::size_t bot)
{
    // The index is checked against the arena before `arena_for_bot` is asked for it, so an index
    // past the end gives null and asks the edit for nothing. Callers skip a null bot.
    if (bot >= arena::bot_count(edit.document().arena))
        return nullptr;
    return arena::bot_at_mut(edit.arena_for_bot(bot), bot);
}

std::string move_label(std::string_view move)
{
    if (move == mix_move)
        return "Mix (Wide · Jiggle · Jump peek)";
    if (move == holds_move)
        return "Holds its spot (no movement)";
    return std::string(labels::recipe_title(move));
}

// `value` is the text compared with the bots' own and handed on as the pick; `label` is only what
// the combo shows. Both are views, so what they point at must outlive the static list.
struct WhenChoice {
    std::string_view value;
    std::string_view label;
};
const std::array<WhenChoice, 3>& when_choices()
{
    static const std::array<WhenChoice, 3> choices = {{{enum_name(ReleaseWhen::InTurn), "In turn"},
                                                       {enum_name(ReleaseWhen::Start), "Right away"},
                                                       {enum_name(ReleaseWhen::Event), "Only when an event says"}}};
    return choices;
}

// No common value reads "Mixed". A shared value that is none of the three choices is still shown
// by its own name, so a trigger set elsewhere isn't passed off as one of them.
std::string when_face(const std::optional<std::string>& common)
{
    if (!common)
        return "Mixed";
    for (const WhenChoice& choice : when_choices())
        if (choice.value == *common)
            return std::string(choice.label);
    return *common + " (per bot)";
}

void when_row(const std::optional<std::string>& common, std::optional<std::string>& pick)
{
    ui::row("When", [&] {
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 4);
        if (ImGui::BeginCombo("##bulk_release", when_face(common).c_str())) {
            // ImGui wants null-terminated text, which a string_view doesn't promise, hence the
            // copies into std::string. With mixed bots `common` is empty and no entry is
            // highlighted.
            for (const WhenChoice& choice : when_choices())
                if (ImGui::Selectable(std::string(choice.label).c_str(), common && *common == choice.value))
                    pick = std::string(choice.value);
            ImGui::EndCombo();
        }
    });
}

// Two kinds of empty must stay apart here: no `common` means the bots differ, while an empty
// string means they all use the arena's weapon. Likewise an unset `pick` means nothing was chosen,
// and a pick holding an empty string means "Arena's weapon" was.
void weapon_row(const std::optional<std::string>& common, std::optional<std::string>& pick)
{
    ui::row("Weapon", [&] {
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 4);
        const std::string face = !common          ? "Mixed"
                                 : common->empty() ? "Arena's weapon"
                                                   : render::weapon_display_name(*common);
        // Applies to the next window begun, the combo's popup, so it has to come right before
        // BeginCombo: any width, at most 400 high, and a longer list scrolls.
        ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(FLT_MAX, 400));
        if (ImGui::BeginCombo("##bulk_weapon", face.c_str())) {
            if (ImGui::Selectable("Arena's weapon", common && common->empty()))
                pick = std::string();
            ImGui::Separator();
            for (const weapons::WeaponEntry& entry : weapons::choosable())
                if (ImGui::Selectable(std::string(entry.name).c_str(), common && *common == entry.id))
                    pick = std::string(entry.id);
            ImGui::EndCombo();
        }
    });
}

std::optional<std::int64_t> whole(const std::string& text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use and still reports success, so the end
    // is checked too: "12" gives 12, while "12a", an empty text and a number too large for 64 bits
    // give none.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

void layout_row(const Value& arena, const std::optional<std::string>& common, std::optional<std::int64_t>& pick)
{
    // The common layout arrives as text, since common_value compares texts; here it becomes a
    // number again for the label and the list.
    const std::optional<std::int64_t> shared = common ? whole(*common) : std::nullopt;
    const std::vector<std::int64_t> numbers = ui::layouts_in_use(arena);
    ui::row("Layout", [&] {
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 4);
        if (ImGui::BeginCombo("##bulk_layout", shared ? menus::layout_short_label(*shared).c_str() : "Mixed")) {
            menus::layout_list(numbers, shared, pick);
            ImGui::EndCombo();
        }
    });
}

} // namespace

// The text `reader` gives for every listed bot, or none as soon as two differ. Indexes past the
// last bot are skipped, so a stale one doesn't count as a difference. With no bot read at all the
// result is none too, which the rows show as "Mixed".
std::optional<std::string> common_value(std::span<const std::size_t> indexes, const Value& arena,
                                        const BotReader& reader)
{
    const auto bots = arena::bots_of(arena);
    std::optional<std::string> candidate;
    for (std::size_t index : indexes) {
        if (index >= bots.size())
            continue;
        std::string text = reader(bots[index]);
        if (!candidate)
            candidate = std::move(text);
        else if (*candidate != text)
            return std::nullopt;
    }
    return candidate;
}

// Sums up a bot's variants as one move, the inverse of what move_bots writes. No variants means
// the bot holds its spot, and one or more that are all sidesteps count as Sidestep. Otherwise a
// single variant gives its own kind when that is a known one. An empty text stands for any other
// set, including a single variant without a recipe kind.
std::string move_kind_of(const Value& bot)
{
    const auto variants = arena::BotRef(bot).variants();
    if (variants.empty())
        return std::string(holds_move);
    std::vector<std::string> kinds;
    for (const Value& variant : variants) {
        const std::string* kind = arena::VariantRef(variant).recipe().kind();
        kinds.push_back(kind ? *kind : std::string());
    }
    const std::string_view sidestep = enum_name(RecipeKind::Sidestep);
    if (std::all_of(kinds.begin(), kinds.end(), [&](const std::string& k) { return k == sidestep; }))
        return std::string(sidestep);
    const auto& recipes = arena::recipe_kind_names;
    if (kinds.size() == 1)
        return std::find(recipes.begin(), recipes.end(), kinds[0]) != recipes.end() || kinds[0] == mix_move ||
                       kinds[0] == holds_move
                   ? kinds[0]
                   : std::string();
    // The order counts: Wide, Jiggle, Jump peek is the mix, but the same three as Jiggle, Wide,
    // Jump peek fall through to the empty text.
    if (kinds == std::vector<std::string>{std::string(enum_name(RecipeKind::Wide)), std::string(enum_name(RecipeKind::Jiggle)),
                                          std::string(enum_name(RecipeKind::JumpPeek))})
        return std::string(mix_move);
    return {};
}

// Bots that match no preset all read "Custom", so two of them share a value even when their
// settings differ.
std::string randomness_of(const Value& bot) { return std::string(variants::randomness_preset(bot).value_or("Custom")); }

std::string release_when_of(const Value& bot) { return std::string(arena::BotRef(bot).release().trigger()); }

std::string weapon_of(const Value& bot) { return std::string(arena::BotRef(bot).weapon()); }

std::string layout_text_of(const Value& bot) { return std::to_string(arena::BotRef(bot).layout()); }

namespace {

// Gives each selected bot the move and counts the outcome. A bot that no longer exists adds to
// neither count; one that lacks a swing the move needs adds to `failed` and keeps its variants.
// The bot is looked up afresh at each write, so no pointer is held across calls into
// `panel.variants`, which write to the document themselves.
void move_bots(BulkPanel& panel, Edit& edit, std::string_view move, std::size_t& changed, std::size_t& failed)
{
    for (std::size_t b : ui::selected_bot_indexes(panel.document)) {
        if (!live_bot(edit, b))
            continue;
        if (move == mix_move) {
            if (!panel.variants.swing(b, false).to) {
                ++failed;
                continue;
            }
            panel.variants.mix(b);
        } else if (move == enum_name(RecipeKind::Sidestep)) {
            panel.variants.sidestep_pair(b);
        } else if (move == holds_move) {
            // Having no variants is what holding the spot means, and move_kind_of reads it back
            // that way.
            arena::remove_bot_variants(*live_bot(edit, b));
            panel.variants.restore_end(b);
        } else {
            // Read before the bot's variants are replaced below. When the move needs no swing, the
            // target is dropped even if one was found, so the recipe is built without it; the aim
            // is passed on either way.
            variants::SwingPoints swing = panel.variants.swing(b, true);
            const bool needs = labels::needs_swing(move);
            if (needs && !swing.to) {
                ++failed;
                continue;
            }
            if (!needs)
                swing.to.reset();
            // All earlier variants give way to this single one, so move_kind_of then sees just one
            // kind. The end is restored and the first variant shown only once it is stored.
            arena::set_bot_variants(*live_bot(edit, b),
                                    base::json::Array{arena::recipe_variant("v1", labels::recipe_title(move), Value(1),
                                                                            arena::recipe_object(move, swing.to, swing.aim))});
            panel.variants.restore_end(b);
            panel.variants.show_first_variant(b);
        }
        ++changed;
    }
}

} // namespace

void apply_move(BulkPanel& panel, std::string_view move)
{
    std::size_t changed = 0;
    std::size_t failed = 0;
    {
        // The variants' own writes go to the document as it is; the edit names the whole move as one step.
        auto edit = begin_edit(panel.document, "Set bots' move");
        edit.written();
        move_bots(panel, edit, move, changed, failed);
    }
    // Shown only when some bot was left out, after the edit's scope has closed. With five bots of
    // which two have no swing, it reports 3 changed and 2 left.
    if (failed > 0)
        panel.actions.toast(fmt::format("{}: {} bots changed, {} left as they were (no swing yet: drag from the bot "
                                        "with the Bot tool).",
                                        move_label(move), changed, failed),
                            4, ToastKind::Info);
}


void apply_when(OpenDocument& document, std::string_view when)
{
    auto edit = begin_edit(document, "Set bots' release");
    // Chosen with no bot left the step is still made, as every pick of the row is.
    edit.written();
    for (std::size_t b : ui::selected_bot_indexes(document)) {
        Value* bot = live_bot(edit, b);
        if (!bot)
            continue;
        arena::set_release_when(*bot, when);
    }
}

// An empty `item` is the pick of "Arena's weapon".
void apply_weapon(OpenDocument& document, std::string_view item)
{
    auto edit = begin_edit(document, "Set bots' weapon");
    edit.written();
    for (std::size_t b : ui::selected_bot_indexes(document)) {
        Value* bot = live_bot(edit, b);
        if (!bot)
            continue;
        arena::set_bot_weapon(*bot, item);
    }
}

void delete_selected_bots(OpenDocument& document)
{
    auto edit = begin_edit(document, "Delete bots");
    edit.written();
    std::vector<std::size_t> indexes = ui::selected_bot_indexes(document);
    // Sorting the reversed range puts the highest index first. Each erase shifts only the bots
    // behind it, so the indexes still to come stay right: for 1, 3 and 4 it removes 4, then 3,
    // then 1.
    std::sort(indexes.rbegin(), indexes.rend());
    if (base::json::Array* bots = arena::bots_mut(edit.arena()))
        for (std::size_t index : indexes)
            if (index < bots->size())
                bots->erase(bots->begin() + static_cast<std::ptrdiff_t>(index));
    // The old indexes would now name other bots or none, so both the single selection and the bot
    // list are emptied.
    select(document, 0, ObjectKind::None);
    document.selection.bots.clear();
}

// `indexes` decides what the rows show and the count on the delete button, while the picks go to
// the bots the document has selected when they are applied.
void bulk_panel(BulkPanel& panel, bool enabled, std::span<const std::size_t> indexes)
{
    const Value& arena = panel.document.arena;
    const auto move = common_value(indexes, arena, move_kind_of);
    const auto randomness = common_value(indexes, arena, randomness_of);
    const auto when = common_value(indexes, arena, release_when_of);
    const auto weapon = common_value(indexes, arena, weapon_of);
    const auto layout = common_value(indexes, arena, layout_text_of);
    std::optional<std::string> move_pick, preset_pick, when_pick, weapon_pick;
    std::optional<std::int64_t> layout_pick;
    bool remove = false;
    // Disabled widgets take no clicks, so while `enabled` is false every pick stays empty and
    // nothing below is applied.
    ImGui::BeginDisabled(!enabled);
    ui::section_heading("Movement");
    move_row(move, move_pick);
    randomness_row(randomness, preset_pick);
    ui::section_heading("Comes out");
    when_row(when, when_pick);
    ui::section_heading("Loadout");
    weapon_row(weapon, weapon_pick);
    ui::section_heading("Layout");
    layout_row(arena, layout, layout_pick);
    ImGui::Dummy(ImVec2(0, 8));
    ImGui::PushStyleColor(ImGuiCol_Text, gui::palette::error.vec4());
    if (ImGui::Button(fmt::format("Delete {} bots", indexes.size()).c_str()))
        remove = true;
    // Popped before the tooltip so that only the button's text has the error color. The hover test
    // still refers to the button, as popping a color adds no item.
    ImGui::PopStyleColor();
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Del");
    ImGui::EndDisabled();
    OpenDocument& document = panel.document;
    // From here on the arena changes, so every row above was drawn from the same state. The
    // randomness and layout picks are handed over bot by bot, with no edit opened here around
    // them.
    if (move_pick)
        apply_move(panel, *move_pick);
    if (when_pick)
        apply_when(document, *when_pick);
    if (weapon_pick)
        apply_weapon(document, *weapon_pick);
    if (preset_pick)
        for (std::size_t b : ui::selected_bot_indexes(document))
            panel.variants.randomness_preset(b, *preset_pick);
    if (layout_pick)
        for (std::size_t b : ui::selected_bot_indexes(document))
            ui::set_bot_layout(document, b, *layout_pick);
    // Deleting comes last, since it clears the selection the other picks go by.
    if (remove) {
        delete_selected_bots(document);
        if (panel.end_pick)
            panel.end_pick();
    }
}

} // namespace editor::bulk
