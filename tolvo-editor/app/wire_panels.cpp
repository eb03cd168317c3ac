#include "tolvo-editor/app/wire_panels.h"

#include "tolvo-editor/app/app.h"

namespace editor::app {

variants::VariantEditing variant_editing(App& app) { return {app.document, app.bot_view, app.timeline}; }

void toast_refusal(App& app, std::optional<std::string_view> message)
{
    if (message)
        show_toast(app, *message, 4, ToastKind::Info);
}

} // namespace editor::app
