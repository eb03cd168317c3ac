#pragma once
// The active tool of the 3D view: what a click in the view does.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace editor {

enum class BasicTool : std::uint8_t { Select = 0, Move, Spawn, Bot, Zone, Wall, Point, Path, Waypoint };

// Places objects of one kind (a door, a vent, a prop, the bomb...), named by the kind.
struct PlaceTool {
    std::string kind;
    bool operator==(const PlaceTool&) const = default;
};

using Tool = std::variant<BasicTool, PlaceTool>;

// The tool a lower-case name stands for in scripts: "move", "spawn", "bot", "zone", "wall", "point", "path",
// "waypoint"; any other text (an empty one too) is Select.
BasicTool tool_by_script_name(std::string_view name);

} // namespace editor
