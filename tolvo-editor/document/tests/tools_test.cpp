// The tool table, choosing tools by name, the tool bar's groups and the keys help.
#include "tolvo-editor/document/tools.h"

#include <gtest/gtest.h>

namespace {

using editor::BasicTool;
using editor::PlaceTool;
using editor::Tool;
namespace tools = editor::tools;

// Names are matched exactly, case included, and the stored name can differ from the enumerator:
// "Checkpoint" gives BasicTool::Zone. A name such as "Vent" comes back as a PlaceTool that carries
// the string itself.
TEST(Tools, ParseAndLookUp)
{
    EXPECT_EQ(tools::parse_tool("Checkpoint"), Tool(BasicTool::Zone));
    EXPECT_EQ(tools::parse_tool("Select"), Tool(BasicTool::Select));
    EXPECT_EQ(tools::parse_tool("Vent"), Tool(PlaceTool { "Vent" }));
    // "Waypoint" has a row in the table, with the key K below, yet it cannot be chosen by name.
    // "checkpoint" and "vent" fail on their case alone.
    for (const char* none : { "checkpoint", "Waypoint", "", "vent", "Fire" })
        EXPECT_FALSE(tools::parse_tool(none)) << none;

    EXPECT_EQ(tools::tool_info(PlaceTool { "Vent" })->label, "Vent / glass");
    EXPECT_EQ(tools::tool_info(PlaceTool { "Vent" })->key, "");
    EXPECT_EQ(tools::tool_info(BasicTool::Waypoint)->key, "K");
    // A PlaceTool can hold any string, so the lookup answers null for one without a row, and a
    // caller has to check before reading a label or key.
    EXPECT_EQ(tools::tool_info(PlaceTool { "Lamp" }), nullptr);
    EXPECT_EQ(tools::tool_info(PlaceTool { "Molotov" })->icon, tools::tool_info(PlaceTool { "Bomb" })->icon);
    EXPECT_EQ(tools::tool_info(BasicTool::Point)->icon, tools::tool_info(PlaceTool { "Targets" })->icon);
    EXPECT_EQ(tools::tool_info(BasicTool::Wall)->icon, tools::tool_info(PlaceTool { "Door" })->icon);
}

TEST(Tools, GroupsAndKeyLabels)
{
    auto groups = tools::tool_groups();
    std::vector<std::string_view> titles;
    for (const auto& group : groups)
        titles.push_back(group.title);
    EXPECT_EQ(titles, (std::vector<std::string_view> { "Pick", "People", "Space", "Recorded", "World", "Objects" }));
    // "Recorded" stays in the list with no tools of its own, so the positions of the groups after
    // it hold.
    EXPECT_TRUE(groups[3].tools.empty());
    EXPECT_EQ(groups[4].tools.size(), 4u);
    EXPECT_EQ(groups[5].tools.back(), Tool(PlaceTool { "Bomb" }));
    // Waypoint has a row and a key, but none of these groups may offer it.
    for (const auto& group : groups)
        for (const auto& tool : group.tools)
            EXPECT_NE(tool, Tool(BasicTool::Waypoint));
    auto more = tools::more_tool_groups();
    // Emptying the caller's groups must not reach the next call, which still gives four tools.
    more[1].tools.clear();
    EXPECT_EQ(tools::more_tool_groups()[1].tools.size(), 4u);

    auto labels = tools::tool_key_labels();
    ASSERT_EQ(labels.size(), 16u);
    EXPECT_EQ(labels[0], (std::pair<std::string, std::string> { "V", "Select" }));
    // A tool without a key has an empty first half, and its label adds the group's title in
    // brackets.
    EXPECT_EQ(labels[12], (std::pair<std::string, std::string> { "", "Vent / glass (World)" }));
    EXPECT_EQ(labels[13], (std::pair<std::string, std::string> { "", "Prop (Objects)" }));

    std::vector<std::string> none;
    EXPECT_EQ(tools::toolbar_tools(none),
        (std::vector<Tool> { BasicTool::Select, BasicTool::Move, BasicTool::Spawn, BasicTool::Bot }));
    // Select and Move are put in front although they are not named, and the unknown "Nothing" is
    // passed over without an error. Here the zone tool goes by "Zone", where parse_tool reads
    // "Checkpoint".
    std::vector<std::string> named { "Spawn", "Zone", "Nothing", "Wall" };
    EXPECT_EQ(tools::toolbar_tools(named),
        (std::vector<Tool> { BasicTool::Select, BasicTool::Move, BasicTool::Spawn, BasicTool::Zone, BasicTool::Wall }));

    EXPECT_EQ(tools::new_prop_model(255), "Cube");
    EXPECT_EQ(tools::new_prop_model(9), "CardboardBox");
    // The width is not the argument plus a fixed margin: 6 gives 18, which is 12 more, while 30
    // gives 38, only 8 more.
    EXPECT_EQ(tools::key_chip_size(6).first, 18.0f);
    EXPECT_EQ(tools::key_chip_size(30).first, 38.0f);
}

} // namespace

#include "tolvo-editor/document/problem_entry.h"

namespace {

// The optional members have to start unset and the list of further actions empty, so whatever a
// caller does not fill in stays absent.
TEST(ProblemEntries, ANewEntryHoldsItsFourValuesAndNothingElse)
{
    using editor::validate::problem_entry;
    std::string message = "A vent is broken by an event that never runs.";
    const auto entry = problem_entry(2, "world_event_broken", "vent-1", message);
    EXPECT_EQ(entry.message, message);
    EXPECT_EQ(entry.code, "world_event_broken");
    EXPECT_EQ(entry.level, 2);
    EXPECT_EQ(entry.object_id, "vent-1");
    EXPECT_FALSE(entry.key_id);
    EXPECT_FALSE(entry.action);
    EXPECT_TRUE(entry.more_actions.empty());
    EXPECT_FALSE(entry.on_key);

    // Without an object the entry is about the arena as a whole; an empty id is still an id.
    EXPECT_FALSE(problem_entry(0, "locks_note", std::nullopt, "x").object_id);
    EXPECT_EQ(problem_entry(1, "prop_model", "", "x").object_id, "");
}

} // namespace
