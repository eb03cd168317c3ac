/*
 * Turns the editor port's ended editor into a translated notice.
 */
#include "core/page/editor_notice.h"

#include "core/ports/editor.h"
#include "core/state/app_state.h"

std::optional<web::page::EditorNoticeView> web::page::take_editor_notice(const state::AppState& state,
                                                                         const i18n::Localizer& localizer)
{
    // This takes the record from the port, so the caller has to show the result.
    auto ended = state.editor->take_ended();
    if (!ended)
        return std::nullopt;
    return EditorNoticeView{i18n::localizer::text(localizer, "launcher-editor-ended"), std::move(ended->line)};
}
