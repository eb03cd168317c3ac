#include "tolvo-editor/views/world/layers.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/preview_host.h"

#include <algorithm>

namespace editor::outline {

bool layer_visible(const app::App& app, ObjectKind kind)
{
    return kind_shown(kind, app.settings.hidden_layers, app::in_player_view(app));
}

void toggle_kind_layer(app::App& app, ObjectKind kind)
{
    const KindInfo* info = kind_info(kind);
    if (!info)
        return;
    settings::toggle_layer(app.settings.hidden_layers, info->layer);
    app::save_settings(app);
    // The arena is unchanged (no edit, no undo step); a selection the layer hides is let go, and the view shows the
    // layer's objects or leaves them out.
    if (app.document.selection.kind == kind && !layer_visible(app, kind))
        select(app.document, 0, ObjectKind::None);
    else
        selection_changed(app.document);
}

} // namespace editor::outline
