#pragma once
// The one switch of an object kind's layer between hidden and shown: the outline's layer buttons use it, and so do
// the operations that add an object of a hidden kind, so that what was just added is seen.
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/selection.h"
#include "tolvo-editor/services/files/settings.h"
#include "tolvo-editor/views/world/run_preview_state.h"

namespace editor::view {
struct WorldInputs;
}

namespace editor::outline {

// Toggles the kind's word in the settings' hidden layers (not saved here); a selection of that kind is dropped when
// its layer is no longer shown. The view is redrawn; the arena itself is unchanged.
void toggle_layer(Settings& settings, OpenDocument& document, const view::RunPreview& preview, ObjectKind kind);
// toggle_layer on the view's inputs, and the settings saved.
void toggle_kind_layer(view::WorldInputs& in, ObjectKind kind);

// Whether the kind's layer is shown: its word is not among the hidden layers (only bots show while the run
// preview shows the player's view).
bool layer_visible(const Settings& settings, const view::RunPreview& preview, ObjectKind kind);
bool layer_visible(const view::WorldInputs& in, ObjectKind kind);

// Whether the run preview shows the player's view.
bool in_player_view(const view::RunPreview& preview);

} // namespace editor::outline
