#include "tolvo-editor/views/bulk/bulk_edits.h"

#include "tolvo-editor/views/ui/bot_selection.h"

#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/weapons.h"
#include "tolvo-editor/views/ui/inspector.h"
#include "tolvo-editor/views/ui/menu_bodies.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/views/variants/operations.h"
#include "tolvo-editor/gui/palette.h"
#include "cs2-render/pose/weapons.h"
#include "arena-format/json/access.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <fmt/format.h>

namespace editor::bulk {

namespace {

using base::json::Value;

void remove_member(Value& object, std::string_view name)
{
    if (auto* members = object.get_if<base::json::Object>())
        members->erase(name);
}

// Bot `bot` in the edit's arena, found without writing.
Value* live_bot(Edit& edit, std::size_t bot)
{
    if (bot >= ::arena::json::array_at_path(edit.document().arena, "Bots").size())
        return nullptr;
    return &(*arena::array_at_path_mut(edit.arena(), "Bots"))[bot];
}

std::string move_label(std::string_view move)
{
    if (move == "Mix")
        return "Mix (Wide · Jiggle · Jump peek)";
    if (move == "Holds")
        return "Holds its spot (no movement)";
    return std::string(labels::recipe_title(move));
}

struct WhenChoice {
    std::string_view value;
    std::string_view label;
};
constexpr std::array<WhenChoice, 3> when_choices = {{{"InTurn", "In turn"}, {"Start", "Right away"},
                                                     {"Event", "Only when an event says"}}};

std::string when_face(const std::optional<std::string>& common)
{
    if (!common)
        return "Mixed";
    for (const WhenChoice& choice : when_choices)
        if (choice.value == *common)
            return std::string(choice.label);
    return *common + " (per bot)";
}

void when_row(const std::optional<std::string>& common, std::optional<std::string>& pick)
{
    ui::row("When", [&] {
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 4);
        if (ImGui::BeginCombo("##bulk_release", when_face(common).c_str())) {
            for (const WhenChoice& choice : when_choices)
                if (ImGui::Selectable(std::string(choice.label).c_str(), common && *common == choice.value))
                    pick = std::string(choice.value);
            ImGui::EndCombo();
        }
    });
}

void weapon_row(const std::optional<std::string>& common, std::optional<std::string>& pick)
{
    ui::row("Weapon", [&] {
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 4);
        const std::string face = !common          ? "Mixed"
                                 : common->empty() ? "Arena's weapon"
                                                   : render::weapon_display_name(*common);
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
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

void layout_row(const Value& arena, const std::optional<std::string>& common, std::optional<std::int64_t>& pick)
{
    const std::optional<std::int64_t> shared = common ? whole(*common) : std::nullopt;
    std::vector<std::int64_t> numbers = {0};
    for (const Value& bot : ::arena::json::array_at_path(arena, "Bots"))
        numbers.push_back(arena::layout_of(bot));
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    numbers.push_back(numbers.back() + 1);
    ui::row("Layout", [&] {
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 4);
        if (ImGui::BeginCombo("##bulk_layout", shared ? menus::layout_short_label(*shared).c_str() : "Mixed")) {
            menus::layout_list(numbers, shared, pick);
            ImGui::EndCombo();
        }
    });
}

} // namespace

std::optional<std::string> common_value(std::span<const std::size_t> indexes, const Value& arena,
                                        const BotReader& reader)
{
    const auto bots = ::arena::json::array_at_path(arena, "Bots");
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

std::string move_kind_of(const Value& bot)
{
    const auto variants = ::arena::json::variants_of(bot);
    if (variants.empty())
        return "Holds";
    std::vector<std::string> kinds;
    for (const Value& variant : variants) {
        const Value* recipe = ::arena::json::field(variant, "Recipe");
        const Value* kind = recipe ? ::arena::json::field(*recipe, "Kind") : nullptr;
        kinds.push_back(kind && kind->get_if<std::string>() ? *kind->get_if<std::string>() : std::string());
    }
    if (std::all_of(kinds.begin(), kinds.end(), [](const std::string& k) { return k == "Sidestep"; }))
        return "Sidestep";
    constexpr std::array<std::string_view, 10> moves = {"Wide", "Jiggle", "JumpPeek", "Wackamole", "Turtle",
                                                        "Shoulder", "Hold", "Sidestep", "Mix", "Holds"};
    if (kinds.size() == 1)
        return std::find(moves.begin(), moves.end(), kinds[0]) != moves.end() ? kinds[0] : std::string();
    if (kinds == std::vector<std::string>{"Wide", "Jiggle", "JumpPeek"})
        return "Mix";
    return {};
}

std::string randomness_of(const Value& bot) { return std::string(variants::randomness_preset(bot).value_or("Custom")); }

std::string release_when_of(const Value& bot)
{
    const Value* release = ::arena::json::field(bot, "Release");
    const std::string_view when = release ? ::arena::json::str_field(*release, "When") : "";
    return when.empty() ? "InTurn" : std::string(when);
}

std::string weapon_of(const Value& bot) { return std::string(::arena::json::str_field(bot, "Weapon")); }

std::string layout_text_of(const Value& bot) { return std::to_string(arena::layout_of(bot)); }

namespace {

void move_bots(BulkPanel& panel, Edit& edit, std::string_view move, std::size_t& changed, std::size_t& failed)
{
    for (std::size_t b : ui::selected_bot_indexes(panel.document)) {
        if (!live_bot(edit, b))
            continue;
        if (move == "Mix") {
            if (!panel.variants.swing(b, false).to) {
                ++failed;
                continue;
            }
            panel.variants.mix(b);
        } else if (move == "Sidestep") {
            panel.variants.sidestep_pair(b);
        } else if (move == "Holds") {
            remove_member(*live_bot(edit, b), "Variants");
            panel.variants.restore_end(b);
        } else {
            variants::Swing swing = panel.variants.swing(b, true);
            const bool needs = labels::needs_swing(move);
            if (needs && !swing.to) {
                ++failed;
                continue;
            }
            if (!needs)
                swing.to.reset();
            base::json::Object variant;
            variant.insert_or_assign("Id", Value("v1"));
            variant.insert_or_assign("Name", Value(labels::recipe_title(move)));
            variant.insert_or_assign("Weight", Value(1));
            variant.insert_or_assign("Recipe", variants::recipe_object(move, swing.to, swing.aim));
            arena::set_field_in_order(*live_bot(edit, b), "Variants",
                                      Value(base::json::Array{Value(std::move(variant))}), arena::bot_members());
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
        if (when == "InTurn") {
            remove_member(*bot, "Release");
        } else {
            base::json::Object release;
            release.insert_or_assign("When", Value(when));
            arena::set_field_in_order(*bot, "Release", Value(std::move(release)), arena::bot_members());
        }
    }
}

void apply_weapon(OpenDocument& document, std::string_view item)
{
    auto edit = begin_edit(document, "Set bots' weapon");
    edit.written();
    for (std::size_t b : ui::selected_bot_indexes(document)) {
        Value* bot = live_bot(edit, b);
        if (!bot)
            continue;
        if (item.empty())
            remove_member(*bot, "Weapon");
        else
            arena::set_field_in_order(*bot, "Weapon", Value(item), arena::bot_members());
    }
}

void delete_selected_bots(OpenDocument& document)
{
    auto edit = begin_edit(document, "Delete bots");
    edit.written();
    std::vector<std::size_t> indexes = ui::selected_bot_indexes(document);
    std::sort(indexes.rbegin(), indexes.rend());
    if (base::json::Array* bots = arena::array_at_path_mut(edit.arena(), "Bots"))
        for (std::size_t index : indexes)
            if (index < bots->size())
                bots->erase(bots->begin() + static_cast<std::ptrdiff_t>(index));
    select(document, 0, ObjectKind::None);
    document.selection.bots.clear();
}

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
    ImGui::PopStyleColor();
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Del");
    ImGui::EndDisabled();
    OpenDocument& document = panel.document;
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
    if (remove) {
        delete_selected_bots(document);
        if (panel.end_pick)
            panel.end_pick();
    }
}

} // namespace editor::bulk
