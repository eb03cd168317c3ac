#pragma once
// Labelled rows of the Properties panel that edit the selected object: its yaw with the "Face camera" button, and the
// two ends of a wall as X, Y, Z fields. Each write ends with the after-edit step.
#include <optional>
#include <utility>

namespace editor::app {
struct App;
}

namespace editor::props {

// The "Yaw" row: the label cell, the yaw field, and "Face camera" (spawns, bots and zones only).
void yaw_row(app::App& app, const char* id);
// The selected object's yaw member `key` in a framed cell; a change is normalised into [-180, 180), rounded to
// 0.001 and written (nothing is written without a target object), then the after-edit step runs.
void yaw_field(app::App& app, const char* id, const char* key);
// Three fields X, Y, Z of `width` each; the axis changed in this frame ('X', 'Y' or 'Z') with its value.
std::optional<std::pair<char, double>> xyz_fields(double x, double y, double z, float width, const char* id);
// The "From" and "To" rows of a selected wall: the label cell, then the point's fields when it has the point.
void from_row(app::App& app, const char* id);
void to_row(app::App& app, const char* id);

} // namespace editor::props
