#include "tolvo-editor/views/world/layers.h"

#include "tolvo-editor/views/preview/preview.h"
#include "tolvo-editor/views/world/world_inputs.h"

#include <algorithm>

namespace editor::outline {

bool in_player_view(const view::RunPreview& preview) { return preview.preview && preview.preview->player_view; }

bool layer_visible(const Settings& settings, const view::RunPreview& preview, ObjectKind kind)
{
    return kind_shown(kind, settings.hidden_layers, in_player_view(preview));
}

bool layer_visible(const view::WorldInputs& in, ObjectKind kind)
{
    return layer_visible(in.settings, in.run_preview, kind);
}

void toggle_layer(Settings& settings, OpenDocument& document, const view::RunPreview& preview, ObjectKind kind)
{
    const KindInfo* info = kind_info(kind);
    if (!info)
        return;
    settings::toggle_layer(settings.hidden_layers, info->layer);
    // The arena is unchanged (no edit, no undo step); a selection the layer hides is let go, and the view shows the
    // layer's objects or leaves them out.
    if (document.selection.kind == kind && !layer_visible(settings, preview, kind))
        select(document, 0, ObjectKind::None);
    else
        selection_changed(document);
}

void toggle_kind_layer(view::WorldInputs& in, ObjectKind kind)
{
    if (!kind_info(kind))
        return;
    toggle_layer(in.settings, in.document, in.run_preview, kind);
    in.actions.save_settings();
}

} // namespace editor::outline
