// The guide checklist's steps judged against small arenas.
#include "tolvo-editor/document/guide_steps.h"
#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

namespace {

using editor::guide::evaluate_steps;
using editor::guide::GuideContext;
using editor::test::parse_value;

// Judges checklist steps against small arenas and compares each item's title, detail, done state
// and button. The first test runs one step key at a time from a table of these cases, with no
// problems and no ticks. The second passes several steps in one call, where the items come back in
// the order of the keys, and adds a problem list and ticks, which decide the steps that the arena
// alone cannot.
struct Case {
    std::string name;
    std::string key;
    std::string arena;
    std::uint32_t min_bots;
    std::string title;
    std::string detail;
    bool done;
    std::optional<std::string> button;
};

TEST(GuideSteps, EachStepsTitleCountAndButton)
{
    // A minimum of 0 bots is treated as 1, and the title names the number only when more are asked
    // for. Entries that do not qualify are not counted: a zeduva whose Target is null leaves "1
    // zeduva" from two, and a recording of one frame leaves the route undone. An unknown key
    // becomes its own title, without a button and never done.
    const std::vector<Case> cases = {
        { "OneBotAsked", "bots", "{}", 1, "Add bots", "", false, "Add" },
        { "NoneAskedIsOne", "bots", R"({"Bots":[{}]})", 0, "Add bots", "1 bot", true, std::nullopt },
        { "ThreeAsked", "bots", R"({"Bots":[{},{}]})", 3, "Add bots (3 or more)", "2 bots", false, "Add" },
        { "PathOfOnePoint", "path", R"({"Paths":[{"Points":[{}]}]})", 0, "Draw the path", "1 point", false, "Draw" },
        { "PathOfTwoPoints", "path", R"({"Paths":[{"Points":[]},{"Points":[{},{}]}]})", 0, "Draw the path",
          "2 points", true, std::nullopt },
        { "RandomSpawns", "spawn", R"({"Player":{"SpawnPick":"Random","Spawns":[{},{}]}})", 0,
          "Place the player spawns", "2 spawns (one is picked per run)", true, std::nullopt },
        { "NoSpawn", "spawn", "{}", 0, "Place the player spawn", "", false, "Place" },
        { "RouteOfOneFrame", "route", R"({"Routes":[{"Recording":{"Frames":[1]}}]})", 0, "Record a route", "", false,
          "Record in game" },
        { "RecordedDemo", "demo", R"({"Bots":[{"Variants":[{"Timeline":{"Timed":true}}]}]})", 0,
          "Import a demo round", "", true, std::nullopt },
        { "ZeduvaWithTarget", "zeduva", R"({"Zeduvas":[{"Target":null},{"Target":{}}]})", 0, "Record a zeduva",
          "1 zeduva", true, std::nullopt },
        { "Checkpoints", "checkpoint", R"({"Zones":[{"Role":"Checkpoint"},{"Role":"Checkpoint"}]})", 0,
          "Add the checkpoints", "2 checkpoints", true, std::nullopt },
        { "PlayAlwaysCarriesItsButton", "play", R"({"Id":"a1"})", 0, "Play it in game", "", false, "Play in game" },
        { "UnknownKey", "fly", "{}", 0, "fly", "", false, std::nullopt },
    };
    const editor::guide::GuideTicks ticks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto arena = parse_value(c.arena);
        const std::vector<std::string> steps { c.key };
        const auto items = evaluate_steps(steps, GuideContext { arena, c.min_bots, {}, ticks });
        // Stops the case before items[0] is read from an empty list.
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].key, c.key);
        EXPECT_EQ(items[0].title, c.title);
        EXPECT_EQ(items[0].detail, c.detail);
        EXPECT_EQ(items[0].done, c.done);
        // Only the button's label is compared. An item without an action gives an empty optional,
        // which is what the finished steps here expect; play is the step that has its button
        // regardless.
        EXPECT_EQ(items[0].action ? std::optional(items[0].action->first) : std::nullopt, c.button);
    }
}

TEST(GuideSteps, SeenFollowsTheProblemsAndTicksMarkTheManualSteps)
{
    using editor::validate::problem_entry;
    using editor::validate::ProblemSeverity;
    // Only the first bot has a Name, so the detail text shows whether the name is used in place of
    // the id.
    const auto arena = parse_value(R"({"Id":"a1","Player":{"Spawns":[{}]},"Bots":[{"Id":"b1","Name":"Ann"},{"Id":"b2"},{"Id":"b3"}]})");
    // The four entries cover three bots, because b2 is named twice. Counting entries would give
    // "Ann and 3 more" instead of 2.
    const std::vector<editor::validate::ProblemEntry> problems {
        problem_entry(ProblemSeverity::Warning, "holder_blind", "b1", "x"),
        problem_entry(ProblemSeverity::Warning, "placement", "b2", "x"),
        problem_entry(ProblemSeverity::Warning, "never_seen", "b2", "x"),
        problem_entry(ProblemSeverity::Warning, "never_seen", "b3", "x"),
    };
    editor::guide::GuideTicks ticks;
    // Ticks are stored by arena id and step key, so the id here has to match the Id of the arena
    // parsed above.
    editor::guide::set_ticked(ticks, "a1", "preview", true);
    const std::vector<std::string> steps { "seen", "preview", "play" };
    auto items = evaluate_steps(steps, GuideContext { arena, 0, problems, ticks });
    EXPECT_FALSE(items[0].done);
    EXPECT_EQ(items[0].detail, "Ann and 2 more are never seen");
    ASSERT_TRUE(items[0].action);
    // The button leads to the first bot the problems name. std::get throws if the action holds
    // another alternative, which also fails the test.
    EXPECT_EQ(std::get<editor::guide::SelectObject>(items[0].action->second).id, "b1");
    EXPECT_TRUE(items[1].done);
    EXPECT_TRUE(items[1].manual);
    EXPECT_TRUE(items[1].action); // the manual steps keep their buttons when done
    // Preview is ticked and play is not, so a tick must not spread to the other steps of the same
    // arena.
    EXPECT_FALSE(items[2].done);

    // The same arena and ticks without problems: seen is now done and its detail is empty, so its
    // state comes from the problem list alone.
    items = evaluate_steps(steps, GuideContext { arena, 0, {}, ticks });
    EXPECT_TRUE(items[0].done);
    EXPECT_EQ(items[0].detail, "");
}

} // namespace
