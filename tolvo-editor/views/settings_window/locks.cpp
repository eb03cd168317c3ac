#include "tolvo-editor/views/settings_window/locks.h"

#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/weapons.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/views/settings_window/writers.h"
#include "arena-format/json/access.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace editor::locks {

namespace {

using base::json::Array;
using base::json::Object;

const Value* at(const Value& arena, std::string_view path) { return ::arena::json::lookup_path(arena, path); }

bool is_true(const Value* value)
{
    const bool* flag = value ? value->get_if<bool>() : nullptr;
    return flag && *flag;
}

bool together(const Value& arena) { return is_true(at(arena, "Pacing.Together")); }

std::string wait_sentence(const Value& arena)
{
    const Value* wait = at(arena, "Pacing.Wait");
    std::vector<double> numbers{0.6, 2.0};
    if (const auto* list = wait ? wait->get_if<Array>() : nullptr) {
        numbers.clear();
        for (const Value& element : *list)
            if (auto n = arena_panel::number_of(element))
                numbers.push_back(*n);
    }
    if (numbers.size() == 2)
        return fmt::format("Bots wait {:.1f} – {:.1f} s before they move.", numbers[0], numbers[1]);
    return "Bots wait the arena's time before they move.";
}

} // namespace

std::string_view lock_label(std::string_view name)
{
    for (const LockName& lock : LOCKS)
        if (lock.name == name)
            return lock.label;
    return "setting";
}

std::string lock_effect(const Value& arena, std::string_view name)
{
    if (name == "Difficulty") {
        const Value* difficulty = at(arena, "Ranking.Difficulty");
        const auto* text = difficulty ? difficulty->get_if<std::string>() : nullptr;
        if (!text)
            return "Practice runs use Normal (the arena has no ranked difficulty).";
        if (*text == "Smart")
            return "Practice runs use Smart: the bots follow the player's Elo.";
        return "Practice runs use " + *text + ", the ranked difficulty.";
    }
    if (name == "AtOnce") {
        const Value* pacing = at(arena, "Pacing");
        const double n = pacing ? ::arena::json::number_field(*pacing, "AtOnce").value_or(1) : 1;
        std::string sentence =
            fmt::format("Always {:.0f} bot{} at once.", n, std::abs(n - 1) < 1e-9 ? "" : "s");
        if (together(arena))
            sentence += " Under Together every bot comes out at the start anyway.";
        return sentence;
    }
    if (name == "Wait") {
        std::string sentence = wait_sentence(arena);
        if (together(arena))
            sentence += " Under Together the shared wait applies anyway.";
        return sentence;
    }
    if (name == "Weapon") {
        const Value* loadout = at(arena, "Player.Loadout");
        const std::string_view primary = loadout ? ::arena::json::str_field(*loadout, "Primary") : std::string_view();
        if (!primary.empty())
            return "The player keeps the " + weapons::display_name(primary) + ".";
        return "The player can't pick a primary (the arena gives none).";
    }
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> fixed{{
        {"Repeat", "Runs don't repeat by themselves: the menu comes back after each."},
        {"HeadshotOnly", "Body shots count (headshot only is off)."},
        {"XRay", "No x-ray: bots don't glow through walls."},
        {"ShowPath", "Guide paths are hidden unless an event shows them."},
        {"Impacts", "No bullet impact markers."},
        {"SprayPattern", "No spray pattern overlay."},
        {"InfiniteAmmo", "No infinite ammo toggle (the arena's own Ammo still applies)."},
        {"NoSpread", "Normal spread."},
        {"Blood", "Blood stays on."},
        {"Hud", "The run HUD stays on."},
        {"TargetSize", "Targets keep the arena's size."},
    }};
    for (const auto& [lock, sentence] : fixed)
        if (lock == name)
            return std::string(sentence);
    return {};
}

void set_lock(Value& arena, std::string_view name, bool on)
{
    std::vector<std::string> names;
    for (const Value& lock : ::arena::json::array_field(arena, "Locks"))
        if (const auto* text = lock.get_if<std::string>(); text && *text != name)
            names.push_back(*text);
    if (on)
        names.emplace_back(name);
    if (names.empty()) {
        arena::set_member_at_path(arena, "", "Locks", std::nullopt);
    } else {
        Array list;
        for (std::string& lock : names)
            list.emplace_back(std::move(lock));
        arena::set_member_at_path(arena, "", "Locks", Value(std::move(list)));
    }
    const Value* loadout = at(arena, "Player.Loadout");
    if (name == "Weapon" && !on && loadout && ::arena::json::field(*loadout, "Locked"))
        arena::set_member_at_path(arena, "Player.Loadout", "Locked", Value(false));
}

void paint_lock_icon(ImDrawList& painter, const ImVec2& min, const ImVec2& max, bool locked, std::uint32_t colour)
{
    const float cx = (min.x + max.x) / 2;
    const float cy = (min.y + max.y) / 2;
    const ImVec2 body_min(cx - 4.5f, cy - 0.5f);
    const ImVec2 body_max(cx + 4.5f, cy + 6.5f);
    if (locked)
        painter.AddRectFilled(body_min, body_max, colour, 2);
    else
        painter.AddRect(ImVec2(body_min.x + 0.6f, body_min.y + 0.6f), ImVec2(body_max.x - 0.6f, body_max.y - 0.6f),
                        colour, 2, 0, 1.2f);
    const float top = cy - 0.5f;
    const float lift = locked ? 0 : 2.5f;
    std::vector<ImVec2> shackle{ImVec2(cx - 3, top)};
    for (int i = 0; i <= 10; ++i) {
        const float t = static_cast<float>(i) * 3.14159265f / 10;
        shackle.emplace_back(cx - 3 * std::cos(t), top - lift - 3.5f * std::sin(t));
    }
    shackle.emplace_back(cx + 3, top - lift);
    painter.AddPolyline(shackle.data(), static_cast<int>(shackle.size()), colour, 0, 1.3f);
}

LockToggle lock_toggle(const Value& arena, std::string_view name)
{
    LockToggle result;
    const bool locked = has_lock(arena, name);
    ImGui::PushID(name.data(), name.data() + name.size());
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const bool clicked = ImGui::InvisibleButton("lock", ImVec2(16, 18));
    const bool hovered = ImGui::IsItemHovered();
    const ImVec2 max(min.x + 16, min.y + 18);
    const std::uint32_t colour = locked ? gui::palette::warning.u32()
                                 : hovered ? gui::palette::label_text.u32()
                                           : gui::palette::muted_text.u32();
    paint_lock_icon(*ImGui::GetWindowDrawList(), min, max, locked, colour);
    if (hovered) {
        const std::string label(lock_label(name));
        const std::string text = locked ? label + " is locked: " + lock_effect(arena, name) +
                                              " Click to let the player change it."
                                        : "The player may change " + label + " in practice. Click to lock it.";
        ImGui::SetTooltip("%s", text.c_str());
    }
    ImGui::PopID();
    if (clicked)
        result = {name, locked ? LockToggle::State::Off : LockToggle::State::On};
    return result;
}

namespace {

void lock_row(bool on, std::string_view label, const Value& arena, std::string_view name, LockToggle& pending)
{
    bool state = on;
    ImGui::PushFont(gui::fonts().note);
    ImGui::PushStyleColor(ImGuiCol_Text, on ? gui::palette::bright_text.vec4()
                                            : gui::palette::label_text.vec4());
    const std::string caption = std::string(label) + "##lock_" + std::string(name);
    const bool changed = ImGui::Checkbox(caption.c_str(), &state);
    ImGui::PopStyleColor();
    const std::string effect = lock_effect(arena, name);
    if (ImGui::IsItemHovered() && !effect.empty())
        ImGui::SetTooltip("%s", effect.c_str());
    if (changed)
        pending = {name, state ? LockToggle::State::On : LockToggle::State::Off};
    if (state) {
        ImGui::PushStyleColor(ImGuiCol_Text, gui::palette::muted_text.vec4());
        ImGui::TextWrapped("%s", effect.c_str());
        ImGui::PopStyleColor();
    }
    ImGui::PopFont();
}

} // namespace

void locks_section(OpenDocument& document)
{
    ImGui::PushFont(gui::fonts().note);
    ImGui::PushStyleColor(ImGuiCol_Text, gui::palette::label_text.vec4());
    ImGui::TextUnformatted("Practice settings the player can't change in this arena:");
    ImGui::PopStyleColor();
    ImGui::PopFont();
    const Value copy = document.arena;
    LockToggle pending;
    for (const LockName& lock : LOCKS)
        lock_row(has_lock(copy, lock.name), lock.label, copy, lock.name, pending);
    if (pending.changed()) {
        const bool on = pending.state == LockToggle::State::On;
        auto edit = begin_edit(document, (on ? "Lock " : "Unlock ") + std::string(lock_label(pending.name)));
        set_lock(edit.arena(), pending.name, on);
    }
}

} // namespace editor::locks
