#pragma once
// The one switch of an object kind's layer between hidden and shown: the outline's layer buttons use it, and so do
// the operations that add an object of a hidden kind, so that what was just added is seen.
#include "tolvo-editor/document/selection.h"

namespace editor::app {
struct App;
}

namespace editor::outline {

// Toggles the kind's word in the settings' hidden layers and saves the settings; a selection of that kind is
// dropped when its layer is no longer shown. The view is redrawn; the document itself is unchanged.
void toggle_kind_layer(app::App& app, ObjectKind kind);

// Whether the kind's layer is shown: its word is not among the hidden layers.
bool layer_visible(const app::App& app, ObjectKind kind);

} // namespace editor::outline
