// What an import asks of the service's state before it starts, and the words for the zeduvas it leaves out.
#include "tolvo-editor/services/backend/imports.h"

#include <fmt/format.h>

#include <algorithm>

namespace editor::backend {

// The states are tested in a fixed order and the first that holds gives the text, so a running
// batch hides a wait for the map or the account.
std::optional<std::string> import_busy_text(const State& web)
{
    if (web.import_batch)
        return "Still saving the last import…";
    if (web.import_waiting_map)
        return "Still loading the map for the last import…";
    if (web.import_waiting_account)
        return "The last import is waiting for your account…";
    return std::nullopt;
}

std::size_t count_without_floor(const std::vector<std::size_t>& ticked, const std::vector<FloorResult>& floors)
{
    // The size test must come first, as it guards the index. With ticked 0, 2 and 5, three floors
    // and only the last without ground, 2 and 5 count and the result is 2.
    return static_cast<std::size_t>(std::count_if(ticked.begin(), ticked.end(), [&](std::size_t i) {
        return i >= floors.size() || !floors[i].has_floor;
    }));
}

std::string floor_left_out_text(std::size_t count, std::string_view map_title)
{
    // The other texts begin with a space so they can follow a sentence; with nothing left out, the
    // empty text adds nothing to it.
    if (count == 0)
        return {};
    if (count == 1)
        return fmt::format(" 1 zeduva has no floor under it on {} and was left out.", map_title);
    return fmt::format(" {} zeduvas have no floor under them on {} and were left out.", count, map_title);
}

} // namespace editor::backend
