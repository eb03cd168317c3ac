#pragma once
// A zeduva check over arenas the editor doesn't have open: their documents read from the service one after another,
// then the check started over those on the open arena's map.
#include "tolvo-editor/services/api/answers.h"
#include "tolvo-editor/services/backend/state.h"

#include "base/json/value.h"

#include <optional>
#include <string>
#include <vector>

namespace editor::backend {

// Reads the arenas `ids` for a zeduva check under `name` (with `flights`, the check records flights). The open
// arena (`open_arena`) is not read: the editor's own document stands for it. False, and nothing started, when
// signed out.
bool read_arenas_for_check(Service& web, const base::json::Value& open_arena, std::string name,
                           std::vector<std::string> ids, bool flights);

// What the scan found: the documents on the open arena's map for the zeduva check, and the toast that names the
// arenas that couldn't be read (the others are checked).
struct ScannedArenas {
    std::vector<base::json::Value> kept;
    std::string map;
    bool flights = false;
    std::optional<std::string> unread;
};
// The arenas read, as `ScannedArenas`; none for an answer of a scan no longer waited for.
std::optional<ScannedArenas> take_map_arenas(Service& web, const base::json::Value& open_arena,
                                             api::answer::MapArenas answer);

} // namespace editor::backend
