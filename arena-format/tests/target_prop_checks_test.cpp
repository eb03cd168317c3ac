/*
 * Checks the rules for target sets and props, with problems, which make an arena invalid, kept
 * apart from warnings. Each case gives a few arena members as JSON; the arena is built around them
 * and both lists are compared in full, including their order. The small builders below fill in
 * what a case does not care about, so its text shows the values under test.
 */
#include "arena-format/tests/arena_text.h"
#include "arena-format/validate/props.h"
#include "arena-format/validate/target_sets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

struct Case {
    const char* name;
    // Pasted into the arena's JSON as it stands, so it is one or more complete members without a
    // comma at either end.
    std::string members; // arena members besides the required ones
    Texts problems;
    Texts warnings;
};

// Takes the check as a template argument so that target sets and props share one body. The check
// runs twice: once collecting warnings, once for problems only. Both runs must find the same
// problems, so none may depend on whether warnings are wanted.
template <void (*Check)(const arena::Arena&, arena::validate::Findings&)> void expect_findings(const Case& c)
{
    arena::Arena arena = arena_test::read_arena(arena_test::arena_with(c.members));
    auto findings = arena::validate::Findings::with_warnings();
    Check(arena, findings);
    EXPECT_EQ(findings.problems, c.problems);
    EXPECT_EQ(*findings.warnings, c.warnings);
    auto problems_only = arena::validate::Findings::problems_only();
    Check(arena, problems_only);
    EXPECT_EQ(problems_only.problems, c.problems);
}

// Neither zone gives its measures. For the cylinder c this is the point: without a radius it has
// no area, which CylinderWithoutRadius expects to be reported.
const std::string zones
    = R"("Zones":[{"Id":"z","Shape":"Box","Role":"Marker"},{"Id":"c","Shape":"Cylinder","Role":"Marker"}])";

// The bot is there for BotIsNoZone, which needs an Id that exists but belongs to something other
// than a zone.
std::string targets(const std::string& sets)
{
    return zones + R"(,"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}}],"Targets":[)" + sets + "]";
}

// The first text goes inside the Grid object, the second after it on the set itself, so the second
// needs a leading comma. All grids share the Id t; these checks do not complain about that.
std::string grid(const std::string& rows_cols, const std::string& rest = "")
{
    return R"({"Id":"t","Grid":{"Origin":{"X":0,"Y":0,"Z":0},)" + rows_cols + "}" + rest + "}";
}

// `count` sets in zone z, each of its own Id.
std::string many_sets(int count)
{
    std::string sets;
    for (int i = 0; i < count; ++i)
        sets += std::string(i > 0 ? "," : "") + R"({"Id":"t)" + std::to_string(i) + R"(","Zone":"z"})";
    return targets(sets);
}

class TargetSetChecks : public testing::TestWithParam<Case> { };

TEST_P(TargetSetChecks, ReportsEveryRule)
{
    expect_findings<arena::validate::check_target_sets>(GetParam());
}

// Limits are tested on both sides: 64 sets pass and 65 don't, 32 x 32 = 1024 cells pass and 33 x
// 32 = 1056 don't. Problems come in the order of the checks, not of the members, so in Ranges Size
// is named before AtOnce. 1e400 is too big for a double and so is no usable number. In Overlap
// only the second grid warns: the first has small targets, the third a single cell without
// neighbours. A Total of 0 means endless, so no AtOnce can be more than it.
INSTANTIATE_TEST_SUITE_P(Validate, TargetSetChecks,
    testing::Values(Case { "Clean", targets(R"({"Id":"t","Zone":"z","AtOnce":64,"Total":0,"Respawn":0})"), {}, {} },
        Case { "AsManySetsAsARunPlays", many_sets(64), {}, {} },
        Case { "MoreSetsThanARunPlays", many_sets(65), { "Targets holds at most 64 target sets (it has 65)" }, {} },
        Case { "NeitherZoneNorGrid", targets(R"({"Id":"t"})"), { "target set t: needs exactly one of Zone and Grid" },
            {} },
        Case { "BotIsNoZone", targets(R"({"Id":"t","Zone":"b1"})"), { "target set t: unknown zone 'b1'" }, {} },
        Case { "Ranges",
            targets(
                R"({"Id":"t","Zone":"z","AtOnce":65,"Total":-1,"Lifetime":-0.5,"Size":0,"Respawn":-1,"Height":[1,1e400],"Color":"00ff00","Move":{"Speed":1,"Span":0}})"),
            { "target set t: Size must be > 0", "target set t: AtOnce is 1-64",
                "target set t: Total can't be negative (0 = endless)", "target set t: Respawn can't be negative",
                "target set t: Lifetime can't be negative (0 = until hit)", "target set t: Height must be numbers",
                "target set t: Color is #RRGGBB (got '00ff00')", "target set t: Move needs Speed > 0 and Span > 0" },
            {} },
        Case { "AtOnceZero", targets(R"({"Id":"t","Zone":"z","AtOnce":0})"), { "target set t: AtOnce is 1-64" }, {} },
        Case { "LargestGrid", targets(grid(R"("Rows":32,"Cols":32)")), {}, {} },
        Case { "GridTooLarge", targets(grid(R"("Rows":33,"Cols":32)")),
            { "target set t: a grid needs Rows and Cols >= 1, at most 1024 cells" }, {} },
        Case { "GridWithoutRows", targets(grid(R"("Rows":0,"Cols":3)")),
            { "target set t: a grid needs Rows and Cols >= 1, at most 1024 cells" }, {} },
        Case { "AtOnceOverCells", targets(grid(R"("Rows":2,"Cols":2)", R"(,"AtOnce":5)")),
            { "target set t: AtOnce 5 is more than the grid's 4 cells" }, {} },
        Case { "Overlap",
            targets(grid(R"("Rows":2,"Cols":1)") + "," + grid(R"("Rows":2,"Cols":1)", R"(,"Size":20)") + ","
                + grid(R"("Rows":1,"Cols":1)", R"(,"Size":20)")),
            {}, { "target set t: neighbouring cells overlap (Spacing under twice Size)" } },
        Case { "BadSpacing", targets(grid(R"("Rows":2,"Cols":1,"Spacing":0)", R"(,"Height":[0,1])")),
            { "target set t: Grid.Spacing must be > 0" },
            { "target set t: Height is for zone targets; a grid's cells are at its Origin's height" } },
        Case { "CylinderWithoutRadius", targets(R"({"Id":"t","Zone":"c"},{"Id":"u","Zone":"z"})"),
            { "target set t: zone 'c' has no area to place targets in" }, {} },
        Case { "AtOnceOverTotal",
            targets(R"({"Id":"t","Zone":"z","AtOnce":4,"Total":3},{"Id":"u","Zone":"z","AtOnce":4,"Total":0})"), {},
            { "target set t: AtOnce 4 is more than Total 3; the extra slots never fill" } }),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// Adds the Id and position, so the members given must not be empty or the comma before them would
// be left hanging.
std::string prop(const std::string& members)
{
    return R"({"Id":"p","Pos":{"X":0,"Y":0,"Z":0},)" + members + "}";
}

// The bot matters because several warnings appear only in an arena that has bots.
std::string props(const std::string& list, bool with_bots = false)
{
    return std::string(with_bots ? R"("Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}}],)" : "") + R"("Props":[)" + list
        + "]";
}

// Repeats the list in the message word for word, order included, so a new model has to be added
// here as well.
const std::string model_list
    = "Cube, Cylinder, CrateSmall, Crate, CrateTall, Pallet, ConcreteBlock, Cinderblock, MilkCrate, CardboardBox";

class PropChecks : public testing::TestWithParam<Case> { };

TEST_P(PropChecks, ReportsEveryRule)
{
    expect_findings<arena::validate::check_props>(GetParam());
}

// A scale of 16 passes, 16.5 and 0 don't. T1 on a Normal prop draws a warning even when it is 0,
// because being given is what counts. A Launch prop without Force is a problem, one with Force 0,
// 0 only a warning. In WithBots the last warning speaks for the arena as a whole and comes once,
// although both a Bhop and a Break prop are there. The same check also looks at Ranking, so the
// Ranked cases give no props at all.
INSTANTIATE_TEST_SUITE_P(Validate, PropChecks,
    testing::Values(
        Case { "Clean", props(prop(R"("Model":"models/props/box.vmdl","Size":{"X":1,"Y":1,"Z":1},"Scale":16,"T1":0)")),
            {}, { "prop p: a Normal prop doesn't use T1" } },
        Case { "LowerCaseModel", props(prop(R"("Model":"cube")")),
            { "prop p: Model is one of " + model_list + " or a model path (models/.../x.vmdl), got 'cube'" }, {} },
        Case { "BadPath", props(prop(R"("Model":"models/../box.vmdl")")),
            { "prop p: Model is one of " + model_list
                + " or a model path (models/.../x.vmdl), got 'models/../box.vmdl'" },
            {} },
        Case { "Ranges",
            props(prop(R"("Model":"Cube","Scale":16.5,"Yaw":1e400,"T1":-1,"T2":0,"Color":"#00ff7","Kind":"Bhop")") + ","
                + prop(R"("Model":"Cube","Scale":0,"Size":{"X":1,"Y":1,"Z":0},"Kind":"Launch")")),
            { "prop p: Scale is > 0 and at most 16", "prop p: Yaw must be a number", "prop p: T1 can't be negative",
                "prop p: T2 must be > 0", "prop p: Color is #RRGGBB (got '#00ff7')",
                "prop p: Scale is > 0 and at most 16", "prop p: Size X, Y and Z must be > 0",
                "prop p: a Launch prop needs Force { H, V }" },
            { "prop p: Size is for map models; a Cube uses its listed bounds" } },
        Case { "ForceStopsDead", props(prop(R"("Model":"Cube","Kind":"Launch","Force":{"H":0,"V":0})")), {},
            { "prop p: Force 0, 0 stops the player dead" } },
        Case { "UnusedMembers",
            props(prop(R"("Model":"Cube","T1":1,"Force":{"H":1,"V":1e400})") + ","
                + prop(R"("Model":"Cube","Kind":"Bhop","Force":{"H":1,"V":1})")),
            { "prop p: Force H and V must be numbers" },
            { "prop p: a Normal prop doesn't use T1", "prop p: a Normal prop doesn't use Force",
                "prop p: a Bhop prop doesn't use Force" } },
        Case { "WithBots",
            props(prop(R"("Model":"models/x.vmdl")") + "," + prop(R"("Model":"Cylinder","Kind":"Bhop")") + ","
                    + prop(R"("Model":"Cube","Kind":"Break")"),
                true),
            {},
            { "prop p: the editor's movement, sight and bot plans don't see this map model (give it a Size); the game "
              "collides with the real model",
                "prop p: the editor's movement, sight and bot plans use a box for this cylinder; the game collides "
                "with the real model",
                "props that fade, launch or break are for arenas without bots (KZ); this arena has bots" } },
        Case { "WithoutBots", props(prop(R"("Model":"models/x.vmdl")") + "," + prop(R"("Model":"Cylinder")")), {}, {} },
        Case { "RankedWithoutBots", R"("Ranking":{"Ranked":"awp"})", {},
            { "Ranked awp without bots: ranks by hits per second; no Elo" } },
        Case {
            "RankedWithBots", R"("Ranking":{"Ranked":"aim"},"Bots":[{"Id":"b","Pos":{"X":0,"Y":0,"Z":0}}])", {}, {} },
        Case { "RankedUtility", R"("Ranking":{"Ranked":"utility"})", {}, {} }),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
