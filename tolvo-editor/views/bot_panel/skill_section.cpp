#include "tolvo-editor/views/bot_panel/skill_section.h"

#include "tolvo-editor/views/bot_panel/bot_panel.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/bot_writers.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/weapons.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/services/play/json_reading.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "cs2-render/pose/weapons.h"
#include "arena-format/json/access.h"
#include "base/json/writer.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>

namespace editor::bot_panel {

namespace {

using base::json::Value;

ImVec4 grey(int v) { return ImVec4(v / 255.0f, v / 255.0f, v / 255.0f, 1); }

const Value* member_of(const Value* object, std::string_view name)
{
    return object && object->is<base::json::Object>() ? ::arena::json::field(*object, name) : nullptr;
}

// The shown value: the bot's, else the arena's, else none (the caller's default).
const Value* shown(const Value* bot_skill, const Value* arena_skill, std::string_view name)
{
    if (const Value* own = member_of(bot_skill, name))
        return own;
    return member_of(arena_skill, name);
}

bool marker_shown(const Value* bot_skill, const Value* arena_skill, std::string_view name)
{
    return !member_of(bot_skill, name) && member_of(arena_skill, name);
}

void arena_marker(const Value* bot_skill, const Value* arena_skill, std::string_view name)
{
    if (!marker_shown(bot_skill, arena_skill, name))
        return;
    ImGui::SameLine();
    ImGui::PushFont(gui::fonts().note);
    ImGui::TextColored(grey(0x8a), "arena");
    ImGui::PopFont();
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("From Arena settings → Difficulty (every bot). Change it here to set this bot apart.");
}

struct Preset {
    std::string_view name;
    double seconds;
};
constexpr std::array<Preset, 4> reaction_presets = {{{"Faster", -0.05}, {"Normal", 0}, {"Slower", 0.1}, {"Much slower", 0.25}}};

struct Armor {
    std::string_view value;
    std::string_view text;
};
constexpr std::array<Armor, 3> armors = {{{"KevlarHelmet", "Kevlar + helmet"}, {"Kevlar", "Kevlar"}, {"None", "None"}}};

void apply_member_edit(OpenDocument& document, std::string_view name, std::size_t bot, const BotMemberEdit& change)
{
    auto edit = begin_edit(document, name);
    if (Value* object = writers::bot(edit, bot)) {
        if (change.value)
            arena::set_field_in_order(*object, change.member, *change.value, arena::bot_members());
        else if (auto* members = object->get_if<base::json::Object>())
            members->erase(change.member);
    }
}

void choice_combo(const char* id, const std::vector<weapons::ChoiceItem>& items, const std::string& face,
                  std::optional<std::string>& picked)
{
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 4);
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(FLT_MAX, 400));
    if (ImGui::BeginCombo(id, face.c_str())) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::Selectable(items[i].label.c_str(), items[i].selected))
                picked = items[i].value;
            if (!items[i].hover.empty() && ImGui::IsItemHovered())
                ImGui::SetTooltip("%.*s", static_cast<int>(items[i].hover.size()), items[i].hover.data());
            if (i == 0)
                ImGui::Separator();
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
}

std::optional<std::string> utility_of(const Value& bot)
{
    for (const Value& step : ::arena::json::array_field(bot, "Before"))
        if (const Value* throw_step = ::arena::json::field(step, "Throw")) {
            const std::string_view item = ::arena::json::str_field(*throw_step, "Item");
            return item.empty() ? std::nullopt : std::optional<std::string>(item);
        }
    return std::nullopt;
}

} // namespace

BotMemberEdit skill_edit(const Value& arena_skill, std::string_view member, Value value, Value fallback)
{
    const Value* arena_value = member_of(&arena_skill, member);
    const Value& base = arena_value ? *arena_value : fallback;
    if (value == base)
        return {std::string(member), std::nullopt};
    return {std::string(member), std::move(value)};
}

std::string reaction_text(double seconds)
{
    for (const Preset& preset : reaction_presets)
        if (std::abs(preset.seconds - seconds) < 1e-9)
            return std::string(preset.name);
    return fmt::format("{:+} ms", std::llround(seconds * 1000));
}

std::string variant_text(const Value& variant)
{
    auto text = base::json::to_text(variant, {.layout = base::json::Layout::pretty}).value_or("");
    if (text.size() <= 20000)
        return text;
    std::size_t cut = 20000;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut) + "\n…";
}

void set_utility(OpenDocument& document, std::size_t bot, std::optional<std::string> item)
{
    auto edit = begin_edit(document, "Set utility");
    Value* object = writers::bot(edit, bot);
    if (!object)
        return;
    const auto yaw = ::arena::json::number_field(*object, "Yaw");
    base::json::Array steps;
    if (const Value* before = ::arena::json::field(*object, "Before"))
        if (const auto* list = before->get_if<base::json::Array>())
            steps = *list;
    const auto found = std::find_if(steps.begin(), steps.end(),
                                    [](const Value& step) { return ::arena::json::field(step, "Throw") != nullptr; });
    if (found != steps.end() && item) {
        arena::set_field(*found->get_if<base::json::Object>()->find("Throw"), "Item", Value(*item));
    } else if (found != steps.end()) {
        steps.erase(found);
    } else if (item) {
        base::json::Object aim;
        aim.insert_or_assign("Pitch", Value(0));
        aim.insert_or_assign("Yaw", yaw ? arena::number_value(*yaw) : Value(0));
        base::json::Object throw_step;
        throw_step.insert_or_assign("Item", Value(*item));
        throw_step.insert_or_assign("Aim", Value(std::move(aim)));
        base::json::Object step;
        step.insert_or_assign("Throw", Value(std::move(throw_step)));
        steps.push_back(Value(std::move(step)));
    }
    if (!steps.empty())
        arena::set_field_in_order(*object, "Before", Value(std::move(steps)), arena::bot_members());
    else if (auto* members = object->get_if<base::json::Object>())
        members->erase("Before");
}

void show_skill(PanelInputs& panel, std::size_t bot, const Value& snapshot)
{
    static const Value null;
    const Value* own = ::arena::json::field(snapshot, "Skill");
    const Value bot_skill = own ? *own : null;
    const Value* arena_found = ::arena::json::field(panel.document.arena, "Skill");
    const Value arena_skill = arena_found ? *arena_found : null;
    std::optional<BotMemberEdit> edit;

    const Value* shoots_value = shown(&bot_skill, &arena_skill, "CanShoot");
    bool shoots = shoots_value && shoots_value->get_if<bool>() ? *shoots_value->get_if<bool>() : true;
    ui::row("Shoots", [&] {
        if (ImGui::Checkbox("##shoots", &shoots))
            edit = skill_edit(arena_skill, "CanShoot", Value(shoots), Value(true));
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Off: the bot never fires (aim warm-ups)");
        arena_marker(&bot_skill, &arena_skill, "CanShoot");
    });
    const double reaction = play::number_of(shown(&bot_skill, &arena_skill, "Reaction")).value_or(0);
    ui::row("Reaction", [&] {
        const bool marker = marker_shown(&bot_skill, &arena_skill, "Reaction");
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - (marker ? 44 : 4));
        if (ImGui::BeginCombo("##reaction", reaction_text(reaction).c_str())) {
            for (const Preset& preset : reaction_presets) {
                const std::string label =
                    fmt::format("{} ({:+} ms)", preset.name, std::llround(preset.seconds * 1000));
                if (ImGui::Selectable(label.c_str(), std::abs(preset.seconds - reaction) < 1e-9))
                    edit = skill_edit(arena_skill, "Reaction", arena::number_value(preset.seconds), Value(0));
            }
            ImGui::EndCombo();
        }
        arena_marker(&bot_skill, &arena_skill, "Reaction");
    });
    const double crouch = play::number_of(shown(&bot_skill, &arena_skill, "CrouchOnSpot")).value_or(0);
    ui::row("Crouches", [&] {
        if (auto v = ui::number_field("crouch", "%", crouch, 80, "Chance it crouches once it spots you", {"the crouch chance", "%"}))
            edit = skill_edit(arena_skill, "CrouchOnSpot", arena::number_value(std::clamp(*v, 0.0, 100.0)), Value(0));
        ImGui::SameLine();
        ImGui::PushFont(gui::fonts().note);
        ImGui::TextColored(grey(0x8a), "after spotting you");
        ImGui::PopFont();
        arena_marker(&bot_skill, &arena_skill, "CrouchOnSpot");
    });
    const double health = play::number_of(shown(&bot_skill, &arena_skill, "Health")).value_or(100);
    ui::row("Health", [&] {
        if (auto v = ui::number_field("health", "HP", health, 80, "Health it starts with", {"the health", "HP"}))
            edit = skill_edit(arena_skill, "Health",
                              Value(static_cast<std::int64_t>(std::clamp(std::round(*v), 1.0, 1000.0))), Value(100));
        arena_marker(&bot_skill, &arena_skill, "Health");
    });
    const Value* armor_value = shown(&bot_skill, &arena_skill, "Armor");
    std::string armor = armor_value && armor_value->get_if<std::string>() ? *armor_value->get_if<std::string>() : "";
    if (armor.empty())
        armor = "KevlarHelmet";
    ui::row("Armor", [&] {
        std::string face = armor;
        for (const Armor& option : armors)
            if (option.value == armor)
                face = std::string(option.text);
        const bool marker = marker_shown(&bot_skill, &arena_skill, "Armor");
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - (marker ? 44 : 4));
        if (ImGui::BeginCombo("##armor", face.c_str())) {
            for (const Armor& option : armors)
                if (ImGui::Selectable(std::string(option.text).c_str(), option.value == armor))
                    edit = skill_edit(arena_skill, "Armor", Value(option.value), Value("KevlarHelmet"));
            ImGui::EndCombo();
        }
        arena_marker(&bot_skill, &arena_skill, "Armor");
    });
    if (edit)
        set_bot_sub_member(panel.document, "Set bot skill", bot, "Skill", edit->member, std::move(edit->value), arena::bot_skill_members());
    ui::hint("On top of the difficulty: the absolute reaction and aim come from it. Values marked “arena” follow "
             "Arena settings → Difficulty.");
}

void loadout_section(PanelInputs& panel, std::size_t bot, const Value& snapshot)
{
    const std::string_view own = ::arena::json::str_field(snapshot, "Weapon");
    const std::optional<std::string> weapon = own.empty() ? std::nullopt : std::optional<std::string>(own);
    std::optional<std::string> weapon_pick;
    ui::row("Weapon", [&] {
        choice_combo("##weapon", weapons::bot_weapon_items(weapon),
                     weapon ? render::weapon_display_name(*weapon) : "Arena's weapon", weapon_pick);
    });
    const std::optional<std::string> utility = utility_of(snapshot);
    std::optional<std::string> utility_pick;
    ui::row("Utility", [&] {
        choice_combo("##utility", weapons::bot_utility_items(utility),
                     utility ? render::weapon_display_name(*utility) : "None", utility_pick);
    });
    if (utility)
        ui::hint("Thrown from the hiding spot before it comes out, whichever variant plays. Its aim is set in game "
                 "(stand at the spot and aim).");
    if (weapon_pick)
        apply_member_edit(panel.document, "Set bot weapon", bot, {"Weapon", weapon_pick->empty() ? std::nullopt : std::optional<Value>(*weapon_pick)});
    if (utility_pick)
        set_utility(panel.document, bot, utility_pick->empty() ? std::nullopt : std::optional<std::string>(*utility_pick));
}

void advanced_section(PanelInputs& panel, std::size_t bot, const Value& snapshot)
{
    ui::row("Id", [&] { ImGui::TextColored(grey(0xb4), "%s", std::string(::arena::json::id_of(snapshot)).c_str()); });
    std::optional<BotMemberEdit> edit;
    const std::int64_t layout = arena::layout_of(snapshot);
    ui::row("Layout", [&] {
        if (auto v = ui::number_field("layout", "#", static_cast<double>(layout), 80,
                                      "Each run plays one layout (A = 0, B = 1 …)", {"the layout", ""})) {
            if (const auto n = arena::typed_layout(*v))
                edit = BotMemberEdit{"Layout", *n == 0 ? std::nullopt : std::optional<Value>(Value(*n))};
            else
                panel.actions.toast("A layout goes up to " + std::to_string(arena::largest_typed_layout), 4,
                                    ToastKind::Error);
        }
    });
    const Value* always = ::arena::json::field(snapshot, "AlwaysPlays");
    bool plays = always && always->get_if<bool>() && *always->get_if<bool>();
    ui::row("Always plays", [&] {
        if (ImGui::Checkbox("##always", &plays))
            edit = BotMemberEdit{"AlwaysPlays", plays ? std::optional<Value>(Value(true)) : std::nullopt};
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Kept when the arena drops a share of its bots");
    });
    if (edit)
        apply_member_edit(panel.document, edit->member == "Layout" ? "Set bot layout" : "Set always plays", bot, *edit);
    const auto shown_index = variants::shown_variant(panel.document, panel.bot_view, bot);
    const auto variants = ::arena::json::variants_of(snapshot);
    if (!shown_index || *shown_index >= variants.size())
        return;
    std::string text = variant_text(variants[*shown_index]);
    ImGui::TextColored(grey(0x8a), "The selected variant (with its compiled plan, read-only):");
    if (ImGui::BeginChild("raw", ImVec2(0, 220))) {
        ImGui::PushFont(gui::fonts().monospace);
        ImGui::InputTextMultiline("##raw_text", text.data(), text.size() + 1,
                                  ImVec2(-1, std::max(4 * ImGui::GetTextLineHeightWithSpacing(), 200.0f)),
                                  ImGuiInputTextFlags_ReadOnly);
        ImGui::PopFont();
    }
    ImGui::EndChild();
}

} // namespace editor::bot_panel
