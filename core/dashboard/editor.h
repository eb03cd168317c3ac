#pragma once
// The route behind the pages' "open in the editor" buttons: starts the installed arena editor, empty or on one
// arena, or installs it in the background and opens it afterwards. It never waits for either; it leaves a flash
// for the next page where there is something to report and sends the webview back.
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

#include <optional>
#include <string>
#include <string_view>

namespace routes::editor {

// 1 to 64 bytes, each a letter, digit, "-" or "_"; any other arena id is treated as absent.
bool is_arena_id(std::string_view text);

// POST /editor/open: reads the EditorOpenForm and answers 303 to its safe `next`, else to "/dashboard".
web::Response open(const state::AppState& state, web::Request& request);

// Sets "launcher-editor-installing" and starts one installation task unless one already runs (then this
// request's arena is dropped). Does not wait.
void install_then_open(const state::AppState& state, std::optional<std::string> arena);

} // namespace routes::editor
