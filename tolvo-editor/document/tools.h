#pragma once
// The table of the world view's tools (label, shortcut key, help text, group, icon) that the tool bar, the hint
// line, the keys help, the Edit menu and the scripted runner share, the tool bar's groups, and choosing a tool by
// name.
#include "tolvo-editor/document/tool.h"
#include "base/json/value.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace editor::templates {
class TemplateLibrary;
}

namespace editor::tools {

// The kind names of the place tools, as their PlaceTool holds them.
namespace place_tool {
inline constexpr std::string_view smoke = "Smoke";
inline constexpr std::string_view molotov = "Molotov";
inline constexpr std::string_view door = "Door";
inline constexpr std::string_view vent = "Vent";
inline constexpr std::string_view prop = "Prop";
inline constexpr std::string_view targets = "Targets";
inline constexpr std::string_view bomb = "Bomb";
} // namespace place_tool

struct ToolInfo {
    BasicTool base; // for a place tool: unused, see `place`
    std::string_view place; // the place tool's kind name; empty for the nine base tools
    std::string_view label;
    std::string_view key; // empty for the place tools
    std::string_view group; // empty, "World" or "Objects"
    std::uint8_t icon;
    std::string_view help;
};

// Sixteen rows: the nine base tools in value order, then the place tools Smoke, Molotov, Door, Vent, Prop,
// Targets and Bomb.
std::span<const ToolInfo> tool_table();
// The row of a tool; none for a place tool of another name (the editor makes none).
const ToolInfo* tool_info(const Tool& tool);

// The tool a name chooses, exactly and case-sensitively: "Select", "Move", "Spawn", "Bot", "Zone" (also
// "Checkpoint"), "Wall", "Point", "Path" and the kinds "Smoke", "Molotov", "Door", "Vent", "Prop", "Targets",
// "Bomb". The Waypoint tool has no name.
std::optional<Tool> parse_tool(std::string_view name);

// (key, label) per table row for the keys help; a grouped row's label gets " (<group>)".
std::vector<std::pair<std::string, std::string>> tool_key_labels();

struct ToolGroup {
    std::vector<Tool> tools;
    std::string_view title;
};
// The tool bar's groups: "Pick", "People", "Space", then more_tool_groups.
std::vector<ToolGroup> tool_groups();
// "Recorded" (no tools), "World" (Smoke, Molotov, Door, Vent) and "Objects" (Prop, Targets, Bomb).
std::vector<ToolGroup> more_tool_groups();

// The tools the tool bar lists for a template's tool names: Select and Move, then the named tools (Spawn and Bot
// when it names none); names that choose no tool and tools already listed are skipped.
std::vector<Tool> toolbar_tools(std::span<const std::string> template_tools);
// The same for the template of an arena.
std::vector<Tool> template_tools(const templates::TemplateLibrary& library, const base::json::Value& arena);

// The models a new prop can get, in the order of the "Model" choice.
inline constexpr std::array<std::string_view, 10> prop_models { "Cube", "Cylinder", "CrateSmall", "Crate",
    "CrateTall", "Pallet", "ConcreteBlock", "Cinderblock", "MilkCrate", "CardboardBox" };
// The model a new prop gets from the chosen index; 255 (none) and any index past the list read as the first.
std::string_view new_prop_model(std::uint8_t index);

// The size of a key chip around a text of the given width: (max(width, 10) + 8) by 18.
std::pair<float, float> key_chip_size(float text_width);

} // namespace editor::tools
