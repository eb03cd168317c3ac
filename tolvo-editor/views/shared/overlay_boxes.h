#pragma once
// The boxes over the 3D view that ask something while a take is recorded, a zone or point was placed, or bots are
// picked for a wake-up: their bodies, rows and placement, and the small buttons they share.
#include "tolvo-editor/document/selection.h"
#include "base/json/value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace editor::overlays {

// The description of one take of a recording: "zeduva" for one frame or none, else "2.5 s · 160 frames".
std::string take_description(const base::json::Value& take);

// The role popover's top-left: the smaller per axis of (p + 12) and (right - 320, bottom - 200).
std::pair<float, float> popover_position(float px, float py, float right, float bottom);

// The preview bar's width: the view's width less 40, kept within 360 to 760.
float preview_bar_width(float view_width);

// The role a placed zone or point has now: its "Role" text, "Fail" (zone) or "Marker" (point) without one.
std::string current_role(ObjectKind kind, const base::json::Value& object);

// The recording box: a blue line along its top, "Recording <kind>: <label>" with its close button, the caption
// (red when it is an error), the waiting hint, one row per take and the take buttons. A choice lands in `chosen` and
// `action`.
void capture_box(float width, std::string_view caption, bool caption_is_error, const base::json::Value& status,
                 const base::json::Value& takes, std::optional<std::int64_t>& chosen,
                 std::optional<std::string_view>& action);
void capture_header(const base::json::Value& capture, std::optional<std::string_view>& action);
// The box's buttons: "Try again" ("retry") once the recording ended; while it goes on, "Use take {n}" ("apply"; n is
// the chosen take, 0 when none is) when there are takes, then "Cancel" ("cancel").
void take_buttons(bool in_progress, std::size_t takes, std::optional<std::int64_t> chosen,
                  std::optional<std::string_view>& action);

// The role popover: "What does this zone do?" with six roles, or "What does this point do?" with two; the choice
// (or "" from Done) lands in `chosen`.
void role_popover(ObjectKind kind, const base::json::Value& object, std::optional<std::string>& chosen);
void role_row(std::string_view current, std::string_view role, std::string_view description, std::string_view colour_word,
              std::optional<std::string>& chosen);

// "Next steps <done> / <count>" · the next step.
void steps_chip_content(std::size_t count, std::size_t done, std::string_view next);

} // namespace editor::overlays

namespace editor::ui {
// The capture card's "Hide" icon button: writes "close".
void close_card_button(std::optional<std::string_view>& action);
} // namespace editor::ui

namespace editor::zones {
// The text as a label in the role's colour, as every zone of that role is drawn.
void role_label(std::string_view text, std::string_view role);
// The popover's "Done": writes the empty text.
void done_button(std::optional<std::string>& chosen);
} // namespace editor::zones
