#pragma once
// What an import asks of the service before it starts (whether the last one is still under way), and the words for
// the zeduvas its floor check leaves out. Taking an import into the editor is the shell's (app/backend_shell.h).
#include "tolvo-editor/services/backend/import_types.h"
#include "tolvo-editor/services/backend/state.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor::backend {

// The ticked zeduvas whose index has no floor result or whose result has no floor.
std::size_t count_without_floor(const std::vector<std::size_t>& ticked, const std::vector<FloorResult>& floors);
// "" for 0, else " 1 zeduva has no floor under it on {map}..." or " {n} zeduvas have no floor under them on {map}...".
std::string floor_left_out_text(std::size_t count, std::string_view map_title);

// Why a new import can't start now (the last one still saves, waits for its map or for the account), or nothing.
std::optional<std::string> import_busy_text(const State& web);

} // namespace editor::backend
