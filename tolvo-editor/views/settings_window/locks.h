#pragma once
// The practice locks of an arena: the player's practice settings that the arena fixes, their labels and the
// sentences that say what each lock does, the lock toggle that ends some setting rows and the Locks section. (The
// arena's writer of a lock is in the document's arena settings; the validation pass's notes about locks that change
// nothing are in its lock checks.)
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/lock_checks.h"
#include "arena-format/enums.h"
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
// A lock by the name the arena writes it with, and its label.
constexpr LockName lock_named(::arena::PracticeLock lock, std::string_view label)
{
    return {::arena::enum_name(lock), label};
}
inline constexpr std::array<LockName, 15> LOCKS{{
    lock_named(::arena::PracticeLock::Difficulty, "Difficulty"),
    lock_named(::arena::PracticeLock::AtOnce, "Bots at once"),
    lock_named(::arena::PracticeLock::Wait, "Wait"),
    lock_named(::arena::PracticeLock::Repeat, "Repeat"),
    lock_named(::arena::PracticeLock::Weapon, "Weapon"),
    lock_named(::arena::PracticeLock::HeadshotOnly, "Headshot only"),
    lock_named(::arena::PracticeLock::XRay, "X-ray"),
    lock_named(::arena::PracticeLock::ShowPath, "Show path"),
    lock_named(::arena::PracticeLock::Impacts, "Impacts"),
    lock_named(::arena::PracticeLock::SprayPattern, "Spray pattern"),
    lock_named(::arena::PracticeLock::InfiniteAmmo, "Infinite ammo"),
    lock_named(::arena::PracticeLock::NoSpread, "No spread"),
    lock_named(::arena::PracticeLock::Blood, "Blood"),
    lock_named(::arena::PracticeLock::Hud, "HUD"),
    lock_named(::arena::PracticeLock::TargetSize, "Target size"),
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
