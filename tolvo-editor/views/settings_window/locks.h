#pragma once
// The practice locks of an arena: the player's practice settings that `Locks` fixes for this arena, their labels and
// the sentences that say what each lock does, the one writer that turns a lock on or off, the lock toggle that ends
// some setting rows, the Locks section and the notes of the validation pass about locks that change nothing.
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/lock_checks.h"
#include "base/json/value.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ImDrawList;
struct ImVec2;

namespace editor::locks {

using base::json::Value;

// The fifteen lock names in display order, with their labels.
struct LockName {
    std::string_view name;
    std::string_view label;
};
inline constexpr std::array<LockName, 15> LOCKS{{
    {"Difficulty", "Difficulty"}, {"AtOnce", "Bots at once"}, {"Wait", "Wait"}, {"Repeat", "Repeat"},
    {"Weapon", "Weapon"}, {"HeadshotOnly", "Headshot only"}, {"XRay", "X-ray"}, {"ShowPath", "Show path"},
    {"Impacts", "Impacts"}, {"SprayPattern", "Spray pattern"}, {"InfiniteAmmo", "Infinite ammo"},
    {"NoSpread", "No spread"}, {"Blood", "Blood"}, {"Hud", "HUD"}, {"TargetSize", "Target size"},
}};

// A lock's pending change: none, or the name and its new state.
struct LockToggle {
    enum class State : std::uint8_t { Unchanged, On, Off };
    std::string_view name;
    State state = State::Unchanged;
    bool changed() const { return state != State::Unchanged; }
};

// "setting" for a name the editor doesn't know.
std::string_view lock_label(std::string_view name);
// What the lock does in this arena; empty for an unknown name.
std::string lock_effect(const Value& arena, std::string_view name);
// Rewrites `Locks` (string elements kept, every copy of the name removed, appended when on; removed when empty);
// turning Weapon off also sets an existing `Player.Loadout.Locked` to false.
void set_lock(Value& arena, std::string_view name, bool on);

// The lock icon: closed and filled, or open and outlined with its shackle lifted.
void paint_lock_icon(ImDrawList& painter, const ImVec2& min, const ImVec2& max, bool locked, std::uint32_t colour);
// The 16 by 18 lock toggle of a setting row; a click gives the name with the opposite state.
LockToggle lock_toggle(const Value& arena, std::string_view name);

} // namespace editor::locks

namespace editor::locks {
// The body of the Locks section: one checkbox row per lock, the change applied after the last row as one step
// ("Lock X-ray", "Unlock HUD").
void locks_section(OpenDocument& document);
} // namespace editor::locks
