// The solution analysis: the spawn each stored clear's seed picks under the arena's rules now, the warning when that
// is not where the clear started, and the open arena's rules revision worked out once per document revision.
#include "tolvo-editor/tests/json_value.h"
#include "tolvo-editor/services/play/solutions.h"

#include "base/json/parse.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

namespace solution = editor::solution;
using base::json::Value;

using editor::testing::arena_value;

// A Format 2 arena with two spawns, picked as `pick`, and one clear from spawn p1 per seed 1 … 16.
Value arena_with_clears(const char* pick)
{
    std::string solutions;
    for (int seed = 1; seed <= 16; ++seed)
        solutions += fmt::format(R"({}{{"Id":"s{}","Seconds":5,"Seed":{},"Spawn":"p1","Difficulty":"Normal",)"
                                 R"("RulesRevision":"r0","Kills":[],"Recording":{{"Rate":64,"Frames":[]}}}})",
                                 seed == 1 ? "" : ",", seed, seed);
    return arena_value(fmt::format(R"({{"Id":"a1","Map":"de_mirage","Name":"n","Format":2,"Player":{{"SpawnPick":"{}",)"
                             R"("Spawns":[{{"Id":"p1","Pos":{{"X":0,"Y":0,"Z":0}}}},{{"Id":"p2","Pos":{{"X":64,"Y":0,"Z":0}}}}]}},)"
                             R"("Solutions":[{}]}})",
                             pick, solutions));
}

std::vector<std::string> warnings_of(const Value& arena)
{
    editor::validate::Problems problems;
    solution::check_solutions(arena, problems);
    std::vector<std::string> out;
    for (const auto& p : problems)
        if (p.code == "solution_warning")
            out.push_back(p.message);
    return out;
}

TEST(SolutionAnalysis, AClearWhoseSeedNowPicksAnotherSpawnIsWarnedOf)
{
    const Value random = arena_with_clears("Random");
    const solution::SolutionAnalysis analysis = solution::analyse(random);
    ASSERT_TRUE(analysis.rules_revision);
    ASSERT_EQ(analysis.expected_spawns.size(), 16u);
    std::vector<std::string> expected;
    for (const auto& [id, spawn] : analysis.expected_spawns) {
        ASSERT_TRUE(spawn) << id;
        if (*spawn != "p1")
            expected.push_back(fmt::format("Solution {} started at spawn p1, but its seed now picks {}: Watch can't "
                                           "replay it. Re-record it.",
                                           id, *spawn));
    }
    // Sixteen seeds over two spawns: some land on each.
    ASSERT_FALSE(expected.empty());
    ASSERT_LT(expected.size(), 16u);
    EXPECT_EQ(warnings_of(random), expected);
    // The same arena again comes from the cache, unchanged.
    EXPECT_EQ(solution::analyse(random), analysis);

    // Spawns picked in order: every run starts at the first, so no clear is out of place.
    const Value first = arena_with_clears("First");
    for (const auto& [id, spawn] : solution::analyse(first).expected_spawns)
        EXPECT_EQ(spawn, "p1") << id;
    EXPECT_TRUE(warnings_of(first).empty());
}

TEST(SolutionAnalysis, AnArenaThatDoesNotReadHasNoRevisionAndNoExpectedSpawns)
{
    const Value broken = arena_value(R"({"Player":{"Spawns":[{"Id":"p1"}]},"Solutions":[{"Id":"s1","Seed":3,"Spawn":"p1"}]})");
    const solution::SolutionAnalysis analysis = solution::analyse(broken);
    EXPECT_FALSE(analysis.rules_revision);
    EXPECT_TRUE(analysis.expected_spawns.empty());
}

// The open arena's rules revision is worked out again only when the document's revision moved.
TEST(SolutionAnalysis, TheCurrentRulesRevisionFollowsTheDocumentRevision)
{
    editor::play::GameLink link;
    editor::OpenDocument document;
    editor::install(document, arena_with_clears("Random"));
    const auto before = solution::current_rules_revision(link, document);
    ASSERT_TRUE(before);
    // An edit not yet ended keeps the revision worked out for the document as it was: its write is made, and the
    // revision raised after it as the end of its scope raises it.
    document.arena = arena_value(R"({"Name":"not an arena"})");
    EXPECT_EQ(solution::current_rules_revision(link, document), before);
    ++document.revision;
    EXPECT_FALSE(solution::current_rules_revision(link, document));
}

} // namespace
