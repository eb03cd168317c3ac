#pragma once
// A zeduva check over arenas the editor doesn't have open: their documents read from the service one after another,
// then the check started over those on the open arena's map.
#include "tolvo-editor/services/api/answers.h"

#include <string>
#include <vector>

namespace editor::app {
struct App;
}

namespace editor::backend {

// Reads the arenas `ids` for a zeduva check under `name` (with `flights`, the check records flights). The open
// arena is not read: the editor's own document stands for it. False, and nothing started, when signed out.
bool read_arenas_for_check(app::App& app, std::string name, std::vector<std::string> ids, bool flights);

// The arenas read: those on the open arena's map go to the zeduva check; an arena that couldn't be read is named
// in one toast and the others are checked. An answer for a scan no longer waited for is dropped.
void apply_map_arenas(app::App& app, api::answer::MapArenas answer);

} // namespace editor::backend
