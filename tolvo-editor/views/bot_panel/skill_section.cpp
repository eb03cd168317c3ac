/*
 * Draws the Skill, Loadout and Advanced parts of the bot panel and turns a changed row into an
 * edit of the bot. A skill row shows the value that shown_skill finds for the bot or the arena, or
 * a default written in the row, and skill_edit then decides whether a new value is stored or the
 * member removed. The Skill and Advanced rows each share one pending edit, applied after their
 * rows are drawn, while weapon and utility have their own. The Advanced part ends with the shown
 * variant as JSON text that can be read and copied but not changed.
 */
#include "tolvo-editor/views/bot_panel/skill_section.h"

#include "tolvo-editor/views/bot_panel/bot_panel.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/weapons.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/services/play/json_reading.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/gui/shown_text.h"
#include "cs2-render/pose/weapons.h"
#include "arena-format/json/access.h"
#include "base/json/writer.h"

#include <imgui.h>

#include <limits>

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <functional>
#include <utility>

namespace editor::bot_panel {

namespace {

using base::json::Value;
using arena::SkillMember;

// Turns a level from 0 to 255 into an opaque colour: 0x8a is 138, about 0.54 in each channel.
ImVec4 grey(int v) { return ImVec4(v / 255.0f, v / 255.0f, v / 255.0f, 1); }

// Gives null for a null pointer or a value that isn't an object, so skill_edit can pass the null
// Value that stands for an arena without a Skill.
const Value* member_of(const Value* object, std::string_view name)
{
    return object && object->is<base::json::Object>() ? ::arena::json::field(*object, name) : nullptr;
}

std::string_view name_of(SkillMember member) { return arena::skill_member_name(member); }

// Call it right after the row's field, since SameLine puts the note beside the last item. The
// hover test then refers to the note itself, as popping the font adds no item.
void arena_marker(const arena::ShownSkill& shown)
{
    if (!shown.from_arena)
        return;
    ImGui::SameLine();
    ImGui::PushFont(gui::fonts().note);
    ImGui::TextColored(grey(0x8a), "arena");
    ImGui::PopFont();
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("From Arena settings → Difficulty (every bot). Change it here to set this bot apart.");
}

// `seconds` is added on top of the difficulty's reaction, so a negative value is faster: -0.05 is
// 50 ms sooner.
struct Preset {
    std::string_view name;
    double seconds;
};
constexpr std::array<Preset, 4> reaction_presets = {{{"Faster", -0.05}, {"Normal", 0}, {"Slower", 0.1}, {"Much slower", 0.25}}};

// `value` is the word stored in the arena and compared with it; `text` is what the combo shows.
struct Armor {
    std::string_view value;
    std::string_view text;
};
const std::array<Armor, 3>& armors()
{
    using ::arena::enum_name;
    static const std::array<Armor, 3> list = {{{enum_name(::arena::Armor::KevlarHelmet), "Kevlar + helmet"},
                                               {enum_name(::arena::Armor::Kevlar), "Kevlar"},
                                               {enum_name(::arena::Armor::None), "None"}}};
    return list;
}

// `ruled`: a rule under the first entry sets "the arena's own" apart from the list of items (the weapons).
void choice_combo(const char* id, const std::vector<weapons::ChoiceItem>& items, const std::string& face, bool ruled,
                  std::optional<std::string>& picked)
{
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 4);
    // Applies to the popup that BeginCombo opens: its width is free, and beyond 400 pixels of
    // height it scrolls.
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(FLT_MAX, 400));
    if (ImGui::BeginCombo(id, face.c_str())) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            ImGui::PushID(static_cast<int>(i));
            // `picked` stays untouched until a click. A clicked item may carry an empty value, so
            // callers test whether `picked` is set before they look at its text.
            if (ImGui::Selectable(items[i].label.c_str(), items[i].selected))
                picked = items[i].value;
            // The length is passed along with the pointer, so the text needs no terminator and a
            // percent sign in it isn't read as a format.
            if (!items[i].hover.empty() && ImGui::IsItemHovered())
                ImGui::SetTooltip("%.*s", static_cast<int>(items[i].hover.size()), items[i].hover.data());
            if (i == 0 && ruled)
                ImGui::Separator();
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
}

} // namespace

BotMemberEdit skill_edit(const Value& arena_skill, std::string_view member, Value value, Value fallback)
{
    const Value* arena_value = member_of(&arena_skill, member);
    // The arena's value takes the place of the default. With an arena Health of 150, setting 150
    // removes the bot's member, while setting 100 stores it; with no arena Health it is 100 that
    // removes it.
    const Value& base = arena_value ? *arena_value : fallback;
    if (value == base)
        return {std::string(member), std::nullopt};
    return {std::string(member), std::move(value)};
}

std::string reaction_text(double seconds)
{
    // The tolerance lets a stored number match its preset even when arithmetic or parsing left it
    // a tiny fraction away.
    for (const Preset& preset : reaction_presets)
        if (std::abs(preset.seconds - seconds) < 1e-9)
            return std::string(preset.name);
    // Rounds to whole milliseconds and keeps the sign for positive values too: 0.0304 shows as
    // "+30 ms" and -0.02 as "-20 ms".
    return fmt::format("{:+} ms", std::llround(seconds * 1000));
}

std::string variant_text(const Value& variant)
{
    // A variant that can't be written as text gives an empty string.
    auto text = base::json::to_text(variant, {.layout = base::json::Layout::pretty}).value_or("");
    if (text.size() <= 20000)
        return text;
    // Steps back over UTF-8 continuation bytes, whose top two bits are 10, until the cut falls on
    // the first byte of a character. If a three-byte character starts at byte 19,999, byte 20,000
    // is its second, so the cut moves to 19,999 and the whole character is left out.
    std::size_t cut = 20000;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut) + "\n…";
}

void set_utility(OpenDocument& document, std::size_t bot, std::optional<std::string> item)
{
    edit_bot(document, "Set utility", bot, [&](Value& object) { arena::set_bot_utility(object, std::move(item)); });
}

void show_skill(PanelInputs& panel, std::size_t bot, const Value& snapshot)
{
    static const Value null;
    const Value* own = arena::BotRef(snapshot).skill().value();
    // The two copies live until the end of the call, so the SkillRefs made by `shown` don't point
    // into the document. A null Value stands for a missing Skill.
    const Value bot_skill = own ? *own : null;
    const Value* arena_found = arena::arena_skill(panel.document.arena).value();
    const Value arena_skill = arena_found ? *arena_found : null;
    const auto shown = [&](SkillMember member) {
        return arena::shown_skill(arena::SkillRef(&bot_skill), arena::SkillRef(&arena_skill), member);
    };
    // The rows share this slot and one edit is made after the last of them, so a change in any row
    // becomes the same kind of undo step.
    std::optional<BotMemberEdit> edit;

    const arena::ShownSkill shoots_shown = shown(SkillMember::CanShoot);
    const Value* shoots_value = shoots_shown.value;
    // A missing value, or one that isn't a boolean, reads as true. This default has to match the
    // fallback given to skill_edit below, and the same goes for the other rows; otherwise choosing
    // the value shown as the default would store it instead of removing the member.
    bool shoots = shoots_value && shoots_value->get_if<bool>() ? *shoots_value->get_if<bool>() : true;
    ui::row("Shoots", [&] {
        if (ImGui::Checkbox("##shoots", &shoots))
            edit = skill_edit(arena_skill, name_of(SkillMember::CanShoot), Value(shoots), Value(true));
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Off: the bot never fires (aim warm-ups)");
        arena_marker(shoots_shown);
    });
    const arena::ShownSkill reaction_shown = shown(SkillMember::Reaction);
    const double reaction = play::number_of(reaction_shown.value).value_or(0);
    ui::row("Reaction", [&] {
        const bool marker = reaction_shown.from_arena;
        // With the note "arena" to its right the combo gives up 44 pixels instead of 4.
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - (marker ? 44 : 4));
        if (ImGui::BeginCombo("##reaction", reaction_text(reaction).c_str())) {
            for (const Preset& preset : reaction_presets) {
                // The open list names both the preset and its offset, such as "Slower (+100 ms)",
                // while the closed box shows the name alone.
                const std::string label =
                    fmt::format("{} ({:+} ms)", preset.name, std::llround(preset.seconds * 1000));
                // A reaction that matches no preset, such as 0.03, leaves all four entries
                // unselected.
                if (ImGui::Selectable(label.c_str(), std::abs(preset.seconds - reaction) < 1e-9))
                    edit = skill_edit(arena_skill, name_of(SkillMember::Reaction), arena::number_value(preset.seconds), Value(0));
            }
            ImGui::EndCombo();
        }
        arena_marker(reaction_shown);
    });
    const arena::ShownSkill crouch_shown = shown(SkillMember::CrouchOnSpot);
    const double crouch = play::number_of(crouch_shown.value).value_or(0);
    ui::row("Crouches", [&] {
        // The stored chance is held between 0 and 100, so 140 would be written as 100.
        if (auto v = ui::number_field("crouch", "%", crouch, 80, "Chance it crouches once it spots you", {"the crouch chance", "%"}))
            edit = skill_edit(arena_skill, name_of(SkillMember::CrouchOnSpot), arena::number_value(std::clamp(*v, 0.0, 100.0)),
                              Value(0));
        ImGui::SameLine();
        ImGui::PushFont(gui::fonts().note);
        ImGui::TextColored(grey(0x8a), "after spotting you");
        ImGui::PopFont();
        arena_marker(crouch_shown);
    });
    const arena::ShownSkill health_shown = shown(SkillMember::Health);
    const double health = play::number_of(health_shown.value).value_or(100);
    ui::row("Health", [&] {
        // Rounds first and then clamps: 0.2 becomes 0 and then 1, 99.6 becomes 100, and 5000
        // becomes 1000. The result is stored as an integer because skill_edit compares it with the
        // integer 100, and 100.0 would not count as equal.
        if (auto v = ui::number_field("health", "HP", health, 80, "Health it starts with", {"the health", "HP"}))
            edit = skill_edit(arena_skill, name_of(SkillMember::Health),
                              Value(static_cast<std::int64_t>(std::clamp(std::round(*v), 1.0, 1000.0))), Value(100));
        arena_marker(health_shown);
    });
    const arena::ShownSkill armor_shown = shown(SkillMember::Armor);
    const Value* armor_value = armor_shown.value;
    std::string armor = armor_value && armor_value->get_if<std::string>() ? *armor_value->get_if<std::string>() : "";
    const std::string_view full_armor = ::arena::enum_name(::arena::Armor::KevlarHelmet);
    // An absent, empty or non-text armor reads as the full set, the same value that skill_edit
    // gets as fallback.
    if (armor.empty())
        armor = full_armor;
    ui::row("Armor", [&] {
        // Starts as the stored word, so an armor that isn't in the list shows as it is written.
        std::string face = armor;
        for (const Armor& option : armors())
            if (option.value == armor)
                face = std::string(option.text);
        const bool marker = armor_shown.from_arena;
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - (marker ? 44 : 4));
        if (ImGui::BeginCombo("##armor", face.c_str())) {
            for (const Armor& option : armors())
                if (ImGui::Selectable(std::string(option.text).c_str(), option.value == armor))
                    edit = skill_edit(arena_skill, name_of(SkillMember::Armor), Value(option.value), Value(full_armor));
            ImGui::EndCombo();
        }
        arena_marker(armor_shown);
    });
    if (edit)
        edit_bot(panel.document, "Set bot skill", bot,
                 [&](Value& object) { arena::set_bot_skill(object, edit->member, std::move(edit->value)); });
    ui::hint("On top of the difficulty: the absolute reaction and aim come from it. Values marked “arena” follow "
             "Arena settings → Difficulty.");
}

void loadout_section(PanelInputs& panel, std::size_t bot, const Value& snapshot)
{
    const std::string_view own = arena::BotRef(snapshot).weapon();
    const std::optional<std::string> weapon = own.empty() ? std::nullopt : std::optional<std::string>(own);
    std::optional<std::string> weapon_pick;
    ui::row("Weapon", [&] {
        // Without a weapon of its own the bot shows "Arena's weapon", and the rule under the first
        // entry is turned on.
        choice_combo("##weapon", weapons::bot_weapon_items(weapon),
                     weapon ? render::weapon_display_name(*weapon) : "Arena's weapon", true, weapon_pick);
    });
    const std::optional<std::string> utility = arena::BotRef(snapshot).utility();
    std::optional<std::string> utility_pick;
    ui::row("Utility", [&] {
        choice_combo("##utility", weapons::bot_utility_items(utility),
                     utility ? render::weapon_display_name(*utility) : "None", false, utility_pick);
    });
    if (utility)
        ui::hint("Thrown from the hiding spot before it comes out, whichever variant plays. Its aim is set in game "
                 "(stand at the spot and aim).");
    if (weapon_pick)
        edit_bot(panel.document, "Set bot weapon", bot, [&](Value& object) { arena::set_bot_weapon(object, *weapon_pick); });
    // An empty pick means no grenade. It is passed on as none, which makes set_utility remove the
    // throw.
    if (utility_pick)
        set_utility(panel.document, bot, utility_pick->empty() ? std::nullopt : std::optional<std::string>(*utility_pick));
}

void advanced_section(PanelInputs& panel, std::size_t bot, const Value& snapshot)
{
    const arena::BotRef shown(snapshot);
    ui::row("Id", [&] {
        ImGui::PushFont(gui::fonts().note);
        ImGui::TextColored(grey(0xb4), "%s", std::string(shown.id()).c_str());
        ImGui::PopFont();
    });
    // The last row changed this frame, as the undo step names it.
    std::optional<std::pair<std::string_view, std::function<void(Value&)>>> edit;
    const std::int64_t layout = shown.layout();
    ui::row("Layout", [&] {
        if (auto v = ui::number_field("layout", "#", static_cast<double>(layout), 80,
                                      "Each run plays one layout (A = 0, B = 1 …)",
                                      // The layout says itself how far it goes.
                                      {"the layout", "", {}, {}, -std::numeric_limits<double>::max(),
                                       std::numeric_limits<double>::max()})) {
            // typed_layout decides which numbers are layouts; a refused one leaves the document
            // alone and the message names the largest. The lambda keeps its own copy of the layout
            // because `n` is gone by the time the edit runs.
            if (const auto n = arena::typed_layout(*v))
                edit = {"Set bot layout", [layout = *n](Value& object) { arena::set_bot_layout(object, layout); }};
            else
                panel.actions.toast("A layout goes up to " + std::to_string(arena::largest_typed_layout), 4,
                                    ToastKind::Error);
        }
    });
    bool plays = shown.always_plays();
    ui::row("Always plays", [&] {
        if (ImGui::Checkbox("##always", &plays))
            edit = {"Set always plays", [plays](Value& object) { arena::set_bot_always_plays(object, plays); }};
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Kept when the arena drops a share of its bots");
    });
    if (edit)
        edit_bot(panel.document, edit->first, bot, edit->second);
    const auto shown_index = variants::shown_variant(panel.document, panel.bot_view, bot);
    const auto variants = shown.variants();
    // The index comes from the document and the view while the variants come from the snapshot, so
    // it is checked against this list before use.
    if (!shown_index || *shown_index >= variants.size())
        return;
    std::string text = variant_text(variants[*shown_index]);
    ImGui::TextColored(grey(0x8a), "The selected variant (with its compiled plan, read-only):");
    // The box is as tall as its text (four rows at least) so that the area around it, at most 220 high, scrolls
    // a long variant and leaves no empty space under a short one.
    const gui::FontAt monospace(gui::fonts().monospace, 10.5f);
    const float lines = float(std::count(text.begin(), text.end(), '\n') + 1);
    const float box = std::max(4 * ImGui::GetTextLineHeightWithSpacing(),
                               lines * ImGui::GetTextLineHeight() + 2 * ImGui::GetStyle().FramePadding.y);
    // Held as a box holds it, so that a far letter of a name shows (and copies out) as itself.
    std::string held = gui::box_text(text).value_or(text);
    // The size includes the string's terminating zero, as ImGui expects of a text buffer.
    if (ImGui::BeginChild("raw", ImVec2(0, std::min(box, 220.0f))))
        ImGui::InputTextMultiline("##raw_text", held.data(), held.size() + 1, ImVec2(-1, box),
                                  ImGuiInputTextFlags_ReadOnly);
    // ImGui needs EndChild even when BeginChild returned false, so it stands outside the
    // condition.
    ImGui::EndChild();
}

} // namespace editor::bot_panel
