#pragma once
// What the keyboard, the Edit menu and the script do to the selected object: turn it, face it the camera's way,
// delete it (asking first), and fly the camera to it.
#include "tolvo-editor/document/document.h"
#include "cs2-render/gpu/camera.h"

#include <cstddef>
#include <string_view>

namespace editor::app {
struct App;
}

namespace editor::selection {

// Whether the selection exists and is a player spawn, a bot or a zone.
bool turnable(const OpenDocument& document);

// Turns a turnable selection by `degrees`; nothing otherwise.
void rotate_selected(OpenDocument& document, double degrees);

// Turns a turnable selection to the camera's yaw `camera_yaw`, with a bot's first-frame yaw keys; nothing otherwise.
void face_camera(OpenDocument& document, float camera_yaw);

// Deletes the selected object at once; a zeduva or a route (recorded in game) only after a confirmation that names
// it. Nothing selected, or an object no longer there, deletes nothing.
void delete_selection(app::App& app);
// The same for the object at `index` of `kind`, selected or not: the selection stays unless it is of that kind.
void delete_object(app::App& app, ObjectKind kind, std::size_t index);

// Deletes the object at `index` of the kind named by `kind_word` ("spawn", "bot", ... "bomb") without asking and
// ends what stood on it: the path being drawn (for a path) and the placement popover.
void delete_now(app::App& app, std::string_view kind_word, std::size_t index);

// The document's half of delete_now: removes the object (the "Targets" member with its last set), and clears a
// selection of that kind. An unknown word or index deletes nothing and gives false.
bool delete_confirmed(OpenDocument& document, std::string_view kind_word, std::size_t index);

// Brings the camera onto the selection: 220 units behind it along its yaw, 124 above it, looking at a point 32 above
// it. False, the camera as it was, when nothing is selected or the selection has no place.
bool focus_camera(const OpenDocument& document, render::Camera& camera);
// The same on the App's camera, redrawing the view when it moved.
void focus_selection(app::App& app);

} // namespace editor::selection
