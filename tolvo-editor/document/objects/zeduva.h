#pragma once
// The arena's zeduvas (grenades the player learns to throw) as the Play and Record tabs list them, the inspector
// shows them and the view draws them: each one's id, name, grenade and note, where the player starts and stands,
// the throw and what it aims at, and the flight the game recorded. The training maps being read and the takes of
// the game hold zeduvas of the same members.
#include "arena-format/values.h"
#include "base/json/value.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace editor::arena {

using base::json::Value;

// One element of `Zeduvas`. Borrowed: valid while the arena is unchanged.
class ZeduvaRef {
public:
    explicit ZeduvaRef(const Value& zeduva) : zeduva_(&zeduva) {}

    const Value& value() const { return *zeduva_; }
    // `Id`, `Name`, `Grenade` (the grenade's item name), `Note` and `Click` (the mouse button of the throw);
    // empty when missing or not a text.
    std::string_view id() const;
    std::string_view name() const;
    std::string_view grenade() const;
    std::string_view note() const;
    std::string_view click() const;
    // `StartPos` (where the player starts), `StandPos` (where the player throws from) and `Target` (where the
    // grenade is to land); none unless they hold three numbers.
    std::optional<::arena::V3> start() const;
    std::optional<::arena::V3> stand() const;
    std::optional<::arena::V3> target() const;
    // Whether `Target` is there and not null, whatever it holds: the lists say "no target" otherwise.
    bool names_target() const;
    // `ThrowYaw` in degrees; 0 when missing or not a number.
    double throw_yaw() const;
    // `EyeHeight` above the stand; 64, a standing player's eyes, when missing or not a number.
    double eye_height() const;
    // `Radius` around the target; 40 when missing or not a number.
    double radius() const;
    // `Radius` when it is a number; none otherwise.
    std::optional<double> radius_if_set() const;
    // The entries of the flight's `Path` ([t, x, y, z] frames, not checked); none without a recorded flight.
    std::span<const Value> flight_path() const;

private:
    const Value* zeduva_;
};

// The elements of `Zeduvas` in order; none when it is missing or no array.
std::vector<ZeduvaRef> zeduvas_of(const Value& arena);

} // namespace editor::arena
