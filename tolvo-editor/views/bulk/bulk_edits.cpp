#include "tolvo-editor/views/bulk/bulk_edits.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/views/shared/botview.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/weapons.h"
#include "tolvo-editor/views/ui/inspector.h"
#include "tolvo-editor/views/ui/menu_bodies.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/views/ui/widgets.h"
#include "tolvo-editor/views/variants/operations.h"
#include "tolvo-editor/views/world/pick_mode.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/gui/palette.h"
#include "cs2-render/sim/compile/weapon_names.h"
#include "cs2-render/sim/json/access.h"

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

Value* live_bot(app::App& app, std::size_t bot)
{
    base::json::Array* bots = arena::array_at_path_mut(app.document.arena, "Bots");
    return bots && bot < bots->size() ? &(*bots)[bot] : nullptr;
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
                                                   : sim::compile::weapon_display_name(*common);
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

void layout_row(const app::App& app, const std::optional<std::string>& common, std::optional<std::int64_t>& pick)
{
    const std::optional<std::int64_t> shared = common ? whole(*common) : std::nullopt;
    std::vector<std::int64_t> numbers = {0};
    for (const Value& bot : render::json::array_at_path(app.document.arena, "Bots"))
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

std::vector<std::size_t> selected_bot_indexes(const app::App& app)
{
    std::vector<std::size_t> out;
    const auto bots = render::json::array_at_path(app.document.arena, "Bots");
    const auto& picked = app.document.selection.bots;
    for (std::size_t i = 0; i < bots.size(); ++i) {
        const Value* id = render::json::field(bots[i], "Id");
        if (id && id->get_if<std::string>() &&
            std::find(picked.begin(), picked.end(), *id->get_if<std::string>()) != picked.end())
            out.push_back(i);
    }
    return out;
}

std::optional<std::string> common_value(std::span<const std::size_t> indexes, const Value& arena,
                                        const BotReader& reader)
{
    const auto bots = render::json::array_at_path(arena, "Bots");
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
    const auto variants = render::json::variants_of(bot);
    if (variants.empty())
        return "Holds";
    std::vector<std::string> kinds;
    for (const Value& variant : variants) {
        const Value* recipe = render::json::field(variant, "Recipe");
        const Value* kind = recipe ? render::json::field(*recipe, "Kind") : nullptr;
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
    const Value* release = render::json::field(bot, "Release");
    const std::string_view when = release ? render::json::str_field(*release, "When") : "";
    return when.empty() ? "InTurn" : std::string(when);
}

std::string weapon_of(const Value& bot) { return std::string(render::json::str_field(bot, "Weapon")); }

std::string layout_text_of(const Value& bot) { return std::to_string(arena::layout_of(bot)); }

void apply_move(app::App& app, std::string_view move)
{
    std::size_t changed = 0;
    std::size_t failed = 0;
    for (std::size_t b : selected_bot_indexes(app)) {
        if (!live_bot(app, b))
            continue;
        if (move == "Mix") {
            if (!variants::bot_swing(app, b, std::nullopt).to) {
                ++failed;
                continue;
            }
            variants::mix_variants(app, b);
        } else if (move == "Sidestep") {
            variants::make_sidestep_pair(app, b);
        } else if (move == "Holds") {
            remove_member(*live_bot(app, b), "Variants");
            variants::restore_end_after_sidestep(app, b);
        } else {
            variants::Swing swing = variants::bot_swing(app, b, botview::shown_variant(botview::motions_of(app), b));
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
            arena::set_field_in_order(*live_bot(app, b), "Variants",
                                      Value(base::json::Array{Value(std::move(variant))}), arena::bot_members());
            variants::restore_end_after_sidestep(app, b);
            botview::show_variant(app.document, app.bot_view, app.timeline, b, 0);
        }
        ++changed;
    }
    app::commit_edit(app);
    if (failed > 0)
        app::show_toast_owned(app,
                              fmt::format("{}: {} bots changed, {} left as they were (no swing yet: drag from the bot "
                                          "with the Bot tool).",
                                          move_label(move), changed, failed),
                              4, ToastKind::Info);
}

void apply_when(app::App& app, std::string_view when)
{
    for (std::size_t b : selected_bot_indexes(app)) {
        Value* bot = live_bot(app, b);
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
    app::commit_edit(app);
}

void apply_weapon(app::App& app, std::string_view item)
{
    for (std::size_t b : selected_bot_indexes(app)) {
        Value* bot = live_bot(app, b);
        if (!bot)
            continue;
        if (item.empty())
            remove_member(*bot, "Weapon");
        else
            arena::set_field_in_order(*bot, "Weapon", Value(item), arena::bot_members());
    }
    app::commit_edit(app);
}

void set_bot_layout(app::App& app, std::size_t bot, std::int64_t layout)
{
    if (Value* object = live_bot(app, bot)) {
        if (layout != 0)
            arena::set_field_in_order(*object, "Layout", Value(layout), arena::bot_members());
        else
            remove_member(*object, "Layout");
    }
    // The shown layout follows the bot without touching the selection, so a bulk edit goes on over the same bots.
    app.document.layout = layout;
    app::commit_edit(app);
}

void delete_selected_bots(app::App& app)
{
    std::vector<std::size_t> indexes = selected_bot_indexes(app);
    std::sort(indexes.rbegin(), indexes.rend());
    if (base::json::Array* bots = arena::array_at_path_mut(app.document.arena, "Bots"))
        for (std::size_t index : indexes)
            if (index < bots->size())
                bots->erase(bots->begin() + static_cast<std::ptrdiff_t>(index));
    select(app.document, 0, ObjectKind::None);
    app.document.selection.bots.clear();
    view::end_pick(view::state(app.view_state), app.scene_dirty);
    app::commit_edit(app);
}

void bulk_panel(app::App& app, bool enabled, std::span<const std::size_t> indexes)
{
    const Value& arena = app.document.arena;
    const auto move = common_value(indexes, arena, move_kind_of);
    const auto randomness = common_value(indexes, arena, randomness_of);
    const auto when = common_value(indexes, arena, release_when_of);
    const auto weapon = common_value(indexes, arena, weapon_of);
    const auto layout = common_value(indexes, arena, layout_text_of);
    std::optional<std::string> move_pick, preset_pick, when_pick, weapon_pick;
    std::optional<std::int64_t> layout_pick;
    bool remove = false;
    ImGui::BeginDisabled(!enabled);
    ui::section_label("Movement");
    move_row(move, move_pick);
    randomness_row(randomness, preset_pick);
    ui::section_label("Comes out");
    when_row(when, when_pick);
    ui::section_label("Loadout");
    weapon_row(weapon, weapon_pick);
    ui::section_label("Layout");
    layout_row(app, layout, layout_pick);
    ImGui::Dummy(ImVec2(0, 8));
    ImGui::PushStyleColor(ImGuiCol_Text, gui::palette::error.vec4());
    if (ImGui::Button(fmt::format("Delete {} bots", indexes.size()).c_str()))
        remove = true;
    ImGui::PopStyleColor();
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Del");
    ImGui::EndDisabled();
    if (move_pick)
        apply_move(app, *move_pick);
    if (when_pick)
        apply_when(app, *when_pick);
    if (weapon_pick)
        apply_weapon(app, *weapon_pick);
    if (preset_pick)
        for (std::size_t b : selected_bot_indexes(app))
            variants::apply_randomness_preset(app, b, *preset_pick);
    if (layout_pick)
        for (std::size_t b : selected_bot_indexes(app))
            set_bot_layout(app, b, *layout_pick);
    if (remove)
        delete_selected_bots(app);
}

} // namespace editor::bulk
