/*
 * Turns the path points that botview works out for a bot's variant into plain x, y, z arrays, one
 * for each point and in the same order.
 */
#include "tolvo-editor/views/bot_panel/variant_positions.h"

#include "tolvo-editor/views/botview/bot_view.h"

namespace editor::bot_panel {

std::vector<std::array<float, 3>> variant_positions(const app::App& app, std::size_t bot,
                                                    std::optional<std::size_t> variant)
{
    std::vector<std::array<float, 3>> positions;
    for (const botview::PathPoint& point : botview::path_points(app, bot, variant))
        positions.push_back({point.x, point.y, point.z});
    return positions;
}

} // namespace editor::bot_panel
