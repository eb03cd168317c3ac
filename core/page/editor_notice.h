#pragma once
// The notice of an editor that ended right after it started, taken from the editor port for the page or the status
// answer that shows it first.
#include "core/page/page_frame.h"

#include "i18n/localizer.h"

#include <optional>

namespace state {
struct AppState;
}

namespace web::page {

// The ended editor's notice ("launcher-editor-ended" and its last line), once; nothing when none ended so.
std::optional<EditorNoticeView> take_editor_notice(const state::AppState& state, const i18n::Localizer& localizer);

} // namespace web::page
