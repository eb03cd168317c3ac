#pragma once
// The three speeds a bot can be sent at (Run, Walk, Crouch), labelled with what each is in units a second, and the
// selectable values that choose one.
#include "arena-format/movement/model.h"

#include <array>
#include <cstdint>
#include <string>

namespace editor::bot_panel {

// "Run (250 u/s)", "Walk (130 u/s)", "Crouch (85 u/s)": the run speed is the lower of the top speed the server
// allows and the fastest weapon's, the others that times the walk and crouch factors.
std::array<std::string, 3> move_speed_labels(const ::arena::movement::MovementModel& model);
// The label of the move speed `chosen` (0 Run, 1 Walk, 2 Crouch; a larger value reads as Crouch) with the shipped
// movement table.
const std::string& move_speed_label(std::uint8_t chosen);
// Three selectable values in the order Run, Walk, Crouch; a click sets `chosen` to 0, 1 or 2. True when it changed.
bool move_speed_choices(std::uint8_t& chosen);

} // namespace editor::bot_panel
