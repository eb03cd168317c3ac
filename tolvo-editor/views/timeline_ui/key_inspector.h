#pragma once
// The line under the transport bar while a timeline key is selected: the key's bot and track, its frame, its values
// by track (a position with its path options and the gaits on the way there, a yaw with its aim point, a pitch, an
// on/off state, a reaction mode, a health, a weapon, a grenade) and "Delete key". It edits a copy of the timeline
// and reports what the timeline area carries out.
#include "tolvo-editor/views/botview/bot_view.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace editor::timeline_ui {

struct TimelineInputs;

struct InspectorRequests {
    bool changed = false;
    bool forget_point = false;
    std::optional<::arena::OnSightMode> start_on_sight; // the mode of an OnSight key at the very start, changed
    bool remove = false;
};

// The reaction mode's label: "Stops and fights", "Keeps moving and shoots", "Ignores you", "Rushes you".
std::string_view on_sight_label(::arena::OnSightMode mode);
// A wait snapped to whole ticks of `tick` seconds, at least 0.
double snap_wait(double seconds, double tick);

void key_inspector(TimelineInputs& in, std::size_t bot, std::uint8_t track, std::size_t key, botview::Timeline& copy,
                   double fps, InspectorRequests& requests);

// Draws the inspector for the selected key and carries out its requests: delete, forget the aim point, commit the
// copy, and a reaction at the start becomes the bot's own. A selected key whose bot has no timeline is let go.
void selected_key_line(TimelineInputs& in);

} // namespace editor::timeline_ui
