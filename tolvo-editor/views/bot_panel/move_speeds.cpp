/*
 * Turns the movement model's parameters into the three speed labels and offers them as a list to
 * choose from.
 */
#include "tolvo-editor/views/bot_panel/move_speeds.h"

#include "arena-format/movement/parameters.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace editor::bot_panel {

std::array<std::string, 3> move_speed_labels(const ::arena::movement::MovementModel& model)
{
    const ::arena::movement::MovementParameters speeds = ::arena::movement::parameters(model, "", false);
    // With limits of 320 and 250 the run speed is 250, and a walk factor of 0.52 then gives 130.
    const double run = std::min(speeds.max_speed, speeds.basis_speed);
    return {fmt::format("Run ({:.0f} u/s)", run), fmt::format("Walk ({:.0f} u/s)", run * speeds.walk_factor),
            fmt::format("Crouch ({:.0f} u/s)", run * speeds.crouch_factor)};
}

const std::string& move_speed_label(std::uint8_t chosen)
{
    // Made once per thread, on its first call, so a later change of that thread's model doesn't
    // show. The returned reference lasts as long as the thread.
    thread_local const std::array<std::string, 3> labels = move_speed_labels(::arena::movement::thread_model());
    return labels[std::min<std::uint8_t>(chosen, 2)];
}

bool move_speed_choices(std::uint8_t& chosen)
{
    bool changed = false;
    // A `chosen` above 2 marks no row, though move_speed_label reads it as Crouch.
    for (std::uint8_t speed = 0; speed < 3; ++speed)
        if (ImGui::Selectable(move_speed_label(speed).c_str(), chosen == speed) && chosen != speed) {
            chosen = speed;
            changed = true;
        }
    return changed;
}

} // namespace editor::bot_panel
