/*
 * Shows an arena's practice locks in two forms, a padlock button and a section of checkboxes, and
 * explains in a sentence what each lock does in this arena. Both forms read the lock from the
 * arena and report a click as a LockToggle instead of writing it while drawing. The section
 * applies its own toggle as one edit after all rows are drawn, whereas lock_toggle leaves that to
 * its caller. The names of the locks are the keys that tie labels, sentences and stored locks
 * together.
 */
#include "tolvo-editor/views/settings_window/locks.h"

#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/objects/arena_settings.h"
#include "tolvo-editor/document/weapons.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/gui/shown_text.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace editor::locks {

namespace {

using ::arena::enum_name;
using ::arena::PracticeLock;

// Only a pair of numbers is shown as a range: 0.5 and 2 give "0.5 – 2.0 s". Any other count gets
// the general sentence.
std::string wait_sentence(const arena::PacingRef& pacing)
{
    const std::vector<double> numbers = pacing.wait_numbers();
    if (numbers.size() == 2)
        return fmt::format("Bots wait {:.1f} – {:.1f} s before they move.", numbers[0], numbers[1]);
    return "Bots wait the arena's time before they move.";
}

} // namespace

// An unknown name gives a neutral word, so the sentences built around the label still read well.
std::string_view lock_label(std::string_view name)
{
    for (const LockName& lock : LOCKS)
        if (lock.name == name)
            return lock.label;
    return "setting";
}

// Difficulty, AtOnce, Wait and Weapon are worded from the arena's current values; the other locks
// have fixed sentences. An unknown name gives an empty string, which lock_row takes as no tooltip.
std::string lock_effect(const Value& arena, std::string_view name)
{
    const arena::ArenaSettingsRef settings(arena);
    const arena::PacingRef pacing = settings.pacing();
    if (name == enum_name(PracticeLock::Difficulty)) {
        const std::optional<std::string_view> difficulty = settings.ranking().difficulty();
        if (!difficulty)
            return "Practice runs use Normal (the arena has no ranked difficulty).";
        // Smart is told apart because it names no fixed level: the bots follow the player's Elo.
        if (*difficulty == enum_name(::arena::DifficultyChoice::Smart))
            return "Practice runs use Smart: the bots follow the player's Elo.";
        return "Practice runs use " + std::string(*difficulty) + ", the ranked difficulty.";
    }
    if (name == enum_name(PracticeLock::AtOnce)) {
        // The count is a double, so the singular is chosen with a small tolerance: 1 gives "1 bot"
        // and 3 gives "3 bots".
        const double n = pacing.at_once();
        std::string sentence =
            fmt::format("Always {:.0f} bot{} at once.", n, std::abs(n - 1) < 1e-9 ? "" : "s");
        if (pacing.together())
            sentence += " Under Together every bot comes out at the start anyway.";
        return sentence;
    }
    if (name == enum_name(PracticeLock::Wait)) {
        std::string sentence = wait_sentence(pacing);
        if (pacing.together())
            sentence += " Under Together the shared wait applies anyway.";
        return sentence;
    }
    if (name == enum_name(PracticeLock::Weapon)) {
        const std::string_view primary = settings.player().primary();
        if (!primary.empty())
            return "The player keeps the " + weapons::display_name(primary) + ".";
        return "The player can't pick a primary (the arena gives none).";
    }
    // The array's size is written out, so adding a sentence means raising the 11 as well.
    static constexpr std::array<std::pair<PracticeLock, std::string_view>, 11> fixed{{
        {PracticeLock::Repeat, "Runs don't repeat by themselves: the menu comes back after each."},
        {PracticeLock::HeadshotOnly, "Body shots count (headshot only is off)."},
        {PracticeLock::XRay, "No x-ray: bots don't glow through walls."},
        {PracticeLock::ShowPath, "Guide paths are hidden unless an event shows them."},
        {PracticeLock::Impacts, "No bullet impact markers."},
        {PracticeLock::SprayPattern, "No spray pattern overlay."},
        {PracticeLock::InfiniteAmmo, "No infinite ammo toggle (the arena's own Ammo still applies)."},
        {PracticeLock::NoSpread, "Normal spread."},
        {PracticeLock::Blood, "Blood stays on."},
        {PracticeLock::Hud, "The run HUD stays on."},
        {PracticeLock::TargetSize, "Targets keep the arena's size."},
    }};
    for (const auto& [lock, sentence] : fixed)
        if (enum_name(lock) == name)
            return std::string(sentence);
    return {};
}

// Everything is placed from the centre of the box. For a box from (0, 0) to (16, 18) the centre is
// (8, 9) and the body spans 3.5 to 12.5 across and 8.5 to 15.5 down.
void paint_lock_icon(ImDrawList& painter, const ImVec2& min, const ImVec2& max, bool locked, std::uint32_t colour)
{
    const float cx = (min.x + max.x) / 2;
    const float cy = (min.y + max.y) / 2;
    const ImVec2 body_min(cx - 4.5f, cy - 0.5f);
    const ImVec2 body_max(cx + 4.5f, cy + 6.5f);
    // The open lock's outline is inset by 0.6, half its 1.2 line width, so that its outer edge
    // matches the filled body.
    if (locked)
        painter.AddRectFilled(body_min, body_max, colour, 2);
    else
        painter.AddRect(ImVec2(body_min.x + 0.6f, body_min.y + 0.6f), ImVec2(body_max.x - 0.6f, body_max.y - 0.6f),
                        colour, 2, 0, 1.2f);
    const float top = cy - 0.5f;
    // An open shackle is raised by 2.5, but its first point stays on the body: the left leg grows
    // longer while the right one ends above the body.
    const float lift = locked ? 0 : 2.5f;
    std::vector<ImVec2> shackle{ImVec2(cx - 3, top)};
    for (int i = 0; i <= 10; ++i) {
        // The angle runs from 0 to pi in ten steps, and the minus before the cosine makes the arc
        // go from left to right. With `top` at 8.5 the middle point (i = 5) lies at 5 when locked
        // and at 2.5 when open.
        const float t = static_cast<float>(i) * 3.14159265f / 10;
        shackle.emplace_back(cx - 3 * std::cos(t), top - lift - 3.5f * std::sin(t));
    }
    shackle.emplace_back(cx + 3, top - lift);
    painter.AddPolyline(shackle.data(), static_cast<int>(shackle.size()), colour, 0, 1.3f);
}

// Draws the padlock and reports a click, leaving the arena unchanged. The result carries `name` as
// it was passed, and without a click it stays at its default.
LockToggle lock_toggle(const Value& arena, std::string_view name)
{
    LockToggle result;
    const bool locked = has_lock(arena, name);
    // A string_view need not end in a zero byte, so the ID is pushed as a begin and end pair.
    ImGui::PushID(name.data(), name.data() + name.size());
    const ImVec2 min = ImGui::GetCursorScreenPos();
    // The invisible button comes before the painting because the icon's colour depends on whether
    // it is hovered.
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
        ImGui::SetTooltip("%s", gui::shown_text(text).c_str());
    }
    ImGui::PopID();
    // The click asks for the opposite of the state read at the start: a locked setting reports
    // Off, an unlocked one On.
    if (clicked)
        result = {name, locked ? LockToggle::State::Off : LockToggle::State::On};
    return result;
}

namespace {

void lock_row(bool on, std::string_view label, const Value& arena, std::string_view name, LockToggle& pending)
{
    // Checkbox flips this local copy, not the arena. The caption's colour still follows the old
    // `on`, while the code after the checkbox uses the new state.
    bool state = on;
    ImGui::PushFont(gui::fonts().note);
    ImGui::PushStyleColor(ImGuiCol_Text, on ? gui::palette::bright_text.vec4()
                                            : gui::palette::label_text.vec4());
    // ImGui hides what follows "##" but uses it in the ID, so rows stay distinct by lock name even
    // if their labels were equal.
    const std::string caption = std::string(label) + "##lock_" + std::string(name);
    const bool changed = ImGui::Checkbox(caption.c_str(), &state);
    ImGui::PopStyleColor();
    const std::string effect = lock_effect(arena, name);
    // Still asks about the checkbox, as neither the colour pop nor lock_effect submits an item.
    if (ImGui::IsItemHovered() && !effect.empty())
        ImGui::SetTooltip("%s", gui::shown_text(effect).c_str());
    if (changed)
        pending = {name, state ? LockToggle::State::On : LockToggle::State::Off};
    // Tests the flipped state, so the explanation appears or goes in the same frame as the click.
    if (state) {
        ImGui::PushStyleColor(ImGuiCol_Text, gui::palette::muted_text.vec4());
        gui::wrapped_text(effect);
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
    // All rows are drawn from one copy taken before any edit, so each sees the same arena.
    const Value copy = document.arena;
    LockToggle pending;
    for (const LockName& lock : LOCKS)
        lock_row(has_lock(copy, lock.name), lock.label, copy, lock.name, pending);
    // The edit is begun only for a real change and after the loop, so drawing alone never opens
    // one. Its title is made of "Lock " or "Unlock " and the lock's label.
    if (pending.changed()) {
        const bool on = pending.state == LockToggle::State::On;
        auto edit = begin_edit(document, (on ? "Lock " : "Unlock ") + std::string(lock_label(pending.name)));
        arena::set_lock(edit.arena(), pending.name, on);
    }
}

} // namespace editor::locks
