/*
 * Turns a script's tool name into a BasicTool by an exact, case-sensitive search of a small fixed
 * table, so "Move" matches nothing and comes back as Select, like any other unknown text.
 */
#include "tolvo-editor/document/tool.h"

#include <array>
#include <utility>

namespace editor {

BasicTool tool_by_script_name(std::string_view name)
{
    static constexpr std::array<std::pair<std::string_view, BasicTool>, 8> names = {{
        {"move", BasicTool::Move},
        {"spawn", BasicTool::Spawn},
        {"bot", BasicTool::Bot},
        {"zone", BasicTool::Zone},
        {"wall", BasicTool::Wall},
        {"point", BasicTool::Point},
        {"path", BasicTool::Path},
        {"waypoint", BasicTool::Waypoint},
    }};
    for (const auto& [text, tool] : names)
        if (text == name)
            return tool;
    return BasicTool::Select;
}

} // namespace editor
