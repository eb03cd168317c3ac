/*
 * Keeps one constant table of tools and answers from it what a tool is called, which key it has
 * and which tool a name chooses. Base tools are found by using their enum value as the row index,
 * place tools by searching the rows from index 9 on for their kind. Lists for the tool bar are
 * built anew on each call, with names from a template going through parse_tool first. Nothing here
 * changes after start, so the calls need no order among themselves.
 */
#include "tolvo-editor/document/tools.h"

#include "tolvo-editor/document/templates.h"

#include <algorithm>

namespace editor::tools {

namespace {

// Row order is a rule: the first nine rows must follow the values of BasicTool, because tool_info
// indexes them directly, and the place tools must start at row 9, where the searches by kind
// begin. A new base tool therefore needs its row at its own value and a new start index in
// tool_info and parse_tool. The Select in a place tool's row is only a filler.
constexpr std::array<ToolInfo, 16> table { {
    { BasicTool::Select, "", "Select", "V", "", 0,
        "Click a marker to select it. Nothing moves with this tool. Alt+click aims the selection at a point (a bot "
        "with its timeline open: a look key at the playhead)." },
    { BasicTool::Move, "", "Move", "M", "", 1,
        "Drag a marker to move it (it gets selected too). Alt+click aims the selection at a point (a bot with its "
        "timeline open: a look key at the playhead)." },
    { BasicTool::Spawn, "", "Player spawn", "1", "", 2,
        "Click the floor to place the player spawn facing the way the camera looks. An arena has one: clicking "
        "again moves it." },
    { BasicTool::Bot, "", "Bot", "B", "", 3,
        "Click the floor: a bot that holds its spot. Press, drag and release: a bot that hides where you pressed "
        "and swings out to where you let go (red where the player sees it). Both face the player spawn." },
    { BasicTool::Zone, "", "Zone", "Z", "", 5,
        "Click one corner on the floor, then the opposite one; then say what the zone does (fail, keep inside, "
        "checkpoint, finish, wake up bots, marker)." },
    { BasicTool::Wall, "", "Wall", "T", "", 7,
        "Click where the wall starts, then where it ends. Crossing it fails the arena (Properties can make it a "
        "marker)." },
    { BasicTool::Point, "", "Point", "P", "", 19,
        "Click the map (a floor, a window, a box): a point. Bots can come out when the player sees it." },
    { BasicTool::Path, "", "Path", "L", "", 10,
        "Click the floor point by point: the path the player walks (Prefire). Enter or Esc ends it; clicking again "
        "with the path selected adds to it." },
    { BasicTool::Waypoint, "", "Waypoint", "K", "", 9,
        "With a bot selected, click the floor: its timeline goes there next, at the timeline's waypoint speed (Run "
        "/ Walk / Crouch)." },
    { BasicTool::Select, "Smoke", "Smoke", "", "World", 8,
        "Click the floor: a smoke that stays there for the whole run (thrown again every 17 s, so it never "
        "fades)." },
    { BasicTool::Select, "Molotov", "Molotov", "", "World", 20,
        "Click the floor: a fire that keeps burning for the whole run (a new molotov every 5 s). It hurts the "
        "player like a molotov." },
    { BasicTool::Select, "Door", "Door", "", "World", 7,
        "Click a door of the map: open, closed or locked for the arena (Properties)." },
    { BasicTool::Select, "Vent", "Vent / glass", "", "World", 6,
        "Click a vent or a window of the map: broken at the start. Broken stays broken until the map reloads." },
    { BasicTool::Select, "Prop", "Prop", "", "Objects", 21,
        "Click a surface: a block the player jumps on stands there (KZ). Its model and what it does are in "
        "Properties." },
    { BasicTool::Select, "Targets", "Targets", "", "Objects", 19,
        "Click the floor: a grid of aim targets at eye height there, facing the player spawn. Properties makes it "
        "a zone's targets instead." },
    { BasicTool::Select, "Bomb", "Bomb", "", "Objects", 20,
        "Click the floor inside a bomb site: the C4 lies there (Challenger). An arena has one: clicking again moves "
        "it." },
} };

// Copies the kind into the tool, so the result does not depend on how long the caller's text
// lives.
Tool place(std::string_view kind)
{
    return PlaceTool { std::string(kind) };
}

} // namespace

std::span<const ToolInfo> tool_table()
{
    return table;
}

// The pointer leads into the constant table, so it stays valid and the caller must not free it.
const ToolInfo* tool_info(const Tool& tool)
{
    if (const auto* base = std::get_if<BasicTool>(&tool))
        return &table[static_cast<std::size_t>(*base)];
    const auto& kind = std::get<PlaceTool>(tool).kind;
    // Starting past the base rows matters: their `place` is empty, so a search from 0 would give a
    // PlaceTool with an empty kind the Select row instead of none.
    for (std::size_t i = 9; i < table.size(); ++i)
        if (table[i].place == kind)
            return &table[i];
    return nullptr;
}

std::optional<Tool> parse_tool(std::string_view name)
{
    // A list of its own, since the names differ from the table's labels ("Spawn" against "Player
    // spawn") and two of them choose Zone.
    static constexpr std::array<std::pair<std::string_view, BasicTool>, 9> names { {
        { "Select", BasicTool::Select },
        { "Move", BasicTool::Move },
        { "Spawn", BasicTool::Spawn },
        { "Bot", BasicTool::Bot },
        { "Zone", BasicTool::Zone },
        { "Checkpoint", BasicTool::Zone },
        { "Wall", BasicTool::Wall },
        { "Point", BasicTool::Point },
        { "Path", BasicTool::Path },
    } };
    for (const auto& [text, tool] : names)
        if (text == name)
            return tool;
    for (std::size_t i = 9; i < table.size(); ++i)
        if (table[i].place == name)
            return place(name);
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> tool_key_labels()
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& row : table) {
        std::string label(row.label);
        // The smoke's row gives "Smoke (World)", the bot's just "Bot". Place tools are listed too,
        // with an empty key.
        if (!row.group.empty())
            label += " (" + std::string(row.group) + ")";
        out.emplace_back(std::string(row.key), std::move(label));
    }
    return out;
}

std::vector<ToolGroup> tool_groups()
{
    std::vector<ToolGroup> out {
        { { BasicTool::Select, BasicTool::Move }, "Pick" },
        { { BasicTool::Spawn, BasicTool::Bot }, "People" },
        { { BasicTool::Zone, BasicTool::Wall, BasicTool::Point, BasicTool::Path }, "Space" },
    };
    for (auto& group : more_tool_groups())
        out.push_back(std::move(group));
    return out;
}

std::vector<ToolGroup> more_tool_groups()
{
    return {
        { {}, "Recorded" },
        { { place("Smoke"), place("Molotov"), place("Door"), place("Vent") }, "World" },
        { { place("Prop"), place("Targets"), place("Bomb") }, "Objects" },
    };
}

// The fallback to Spawn and Bot depends on the list of names being empty, not on what the names
// choose: a list with only unknown names gives just Select and Move.
std::vector<Tool> toolbar_tools(std::span<const std::string> template_tools)
{
    std::vector<Tool> out { BasicTool::Select, BasicTool::Move };
    if (template_tools.empty()) {
        out.push_back(BasicTool::Spawn);
        out.push_back(BasicTool::Bot);
        return out;
    }
    for (const auto& name : template_tools) {
        auto tool = parse_tool(name);
        // The search covers the two tools put in at the start as well: "Zone", "Checkpoint",
        // "Move" give Select, Move, Zone.
        if (tool && std::find(out.begin(), out.end(), *tool) == out.end())
            out.push_back(std::move(*tool));
    }
    return out;
}

// The template found is used unchecked, so template_of must give one for any arena passed here.
std::vector<Tool> template_tools(const templates::TemplateLibrary& library, const base::json::Value& arena)
{
    return toolbar_tools(library.template_of(arena)->tools);
}

std::string_view new_prop_model(std::uint8_t index)
{
    return index < prop_models.size() ? prop_models[index] : prop_models[0];
}

// The minimum keeps a chip with a narrow letter square: a text 6 wide gives 10 + 8 = 18 by 18, one
// 30 wide gives 38 by 18.
std::pair<float, float> key_chip_size(float text_width)
{
    return { std::max(text_width, 10.0f) + 8.0f, 18.0f };
}

} // namespace editor::tools
