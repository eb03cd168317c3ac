/*
 * Runs the bomb rules over small arenas and compares the problems and warnings, in order and word
 * for word. Each table case is checked by two routes that must agree: as a typed arena handed to
 * check_bomb, and as a plain JSON value that goes through bomb_facts into bomb_findings. Two
 * single tests follow, one for a map without known site boxes and one for the order in which the
 * warnings of different checks are collected.
 */
#include "arena-format/validate/bomb.h"

#include "arena-format/tests/arena_text.h"
#include "arena-format/validate/warnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

struct Case {
    const char* name;
    // Members for arena_with, without a leading comma. That helper sets the map to de_mirage, so
    // the positions in the cases are judged by that map's sites.
    std::string members;
    Texts problems;
    Texts warnings;
};

const std::string defused = R"("Rules":{"Win":{"When":"Defused"}},"Player":{"Team":"CT"})";

// The two arguments follow different comma rules. The first is pasted inside the Bomb object right
// after At, so it needs its own leading comma, as in ,"Timer":10. The second follows the object's
// closing brace and a comma, so it must have no leading comma and can't be empty.
std::string bomb(const std::string& members, const std::string& rest = defused)
{
    return R"("Bomb":{"Site":"A","At":{"X":-500,"Y":-2000,"Z":-100})" + members + "}," + rest;
}

// Disabled and released by events, so that it draws both planter warnings. The OutsideSite case
// cuts this string at ,"Enabled" to get a plain bot, so that member must stay directly behind Pos.
const std::string planter
    = R"("Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Enabled":false,"Release":{"When":"Event"}}])";

class BombChecks : public testing::TestWithParam<Case> { };

TEST_P(BombChecks, ReportsTheBombRules)
{
    // If the text can't be read, read_arena records a failure and returns an empty arena, so the
    // test goes on and the comparisons below run against that.
    arena::Arena arena = arena_test::read_arena(arena_test::arena_with(GetParam().members));
    auto findings = arena::validate::Findings::with_warnings();
    arena::validate::check_bomb(arena, findings);
    EXPECT_EQ(findings.problems, GetParam().problems);
    EXPECT_EQ(*findings.warnings, GetParam().warnings);
    // A second run that collects no warnings must still find the same problems.
    auto problems_only = arena::validate::Findings::problems_only();
    arena::validate::check_bomb(arena, problems_only);
    EXPECT_EQ(problems_only.problems, GetParam().problems);

    // The same arena as JSON, as the editor holds it, meets the same rules in the same words.
    auto raw = base::json::parse(arena_test::arena_with(GetParam().members));
    ASSERT_TRUE(raw);
    auto value = base::json::read_json_value(raw->root());
    ASSERT_TRUE(value);
    Texts problems, warnings;
    // Both kinds arrive in one list. Splitting them by the flag keeps the order within each kind.
    for (const auto& finding : arena::validate::bomb_findings(arena::validate::bomb_facts(*value), true))
        (finding.warning ? warnings : problems).push_back(finding.text);
    EXPECT_EQ(problems, GetParam().problems);
    EXPECT_EQ(warnings, GetParam().warnings);
}

// Cases come in pairs around a limit. Timer 10 is accepted and 9.99 refused, and 90 is accepted
// and 90.5 refused, so both ends belong to the range. PlantAt -1 is refused but -0.0 passes. With
// a time limit of 60, planting at 25 draws the warning and planting at 20 does not.
INSTANTIATE_TEST_SUITE_P(Validate, BombChecks,
    testing::Values(Case { "NoBombNoRules", "", {}, {} },
        Case { "NoBomb",
            R"("Rules":{"Win":{"When":"Defused"},"Fail":["Exploded","Died","Exploded"]},
               "Events":[{"Id":"e1","When":{"Event":"BombPlanted"},"Do":[]},{"When":{"Event":"Defused"},"Do":[]}])",
            { "Rules.Win Defused needs a Bomb", "Rules.Fail Exploded needs a Bomb" },
            { "event e1: BombPlanted never fires: the arena has no Bomb",
                "event row: Defused never fires: the arena has no Bomb" } },
        Case { "Clean", bomb(""), {}, {} }, Case { "Timers", bomb(R"(,"Timer":10)") + "," + R"("Zones":[])", {}, {} },
        Case { "LongestTimer", bomb(R"(,"Timer":90)"), {}, {} },
        Case { "ShortTimer", bomb(R"(,"Timer":9.99)"), { "Bomb: Timer is 10 \u2026 90 s (mp_c4timer)" }, {} },
        Case { "LongTimer", bomb(R"(,"Timer":90.5)"), { "Bomb: Timer is 10 \u2026 90 s (mp_c4timer)" }, {} },
        Case { "WrongRulesAndSide", bomb("", R"("Player":{"Team":"T"})"),
            { "Bomb: the arena's Rules.Win must be Defused", "Bomb: the player must be CT (Player.Team: CT)" }, {} },
        Case { "PlantAtAndAt", R"("Bomb":{"Site":"A","At":{"X":-500,"Y":1e400,"Z":-100},"PlantAt":-1},)" + defused,
            { "Bomb: PlantAt can't be negative", "Bomb: At must be a point" }, {} },
        Case { "MinusZeroPlantAt", bomb(R"(,"PlantAt":-0.0)"), {}, {} },
        Case { "UnknownPlanter",
            bomb(R"(,"Planter":"b9")", R"("Rules":{"Win":{"When":"Defused"}},"Player":{"Team":"CT"})") + "," + planter,
            { "Bomb: Planter 'b9' is not a bot of the arena (leave it out to spawn the bomb)" }, {} },
        Case { "PlanterWarnings", bomb(R"(,"Planter":"b1")") + "," + planter, {},
            { "Bomb: the planter b1 is disabled and no event enables it: nothing is planted",
                "Bomb: the planter b1 is released by events: it plants at PlantAt whatever releases it" } },
        Case { "PlanterEnabledByAnEvent",
            bomb(R"(,"Planter":"b1")") + "," + planter
                + R"(,"Events":[{"When":{"Event":"Start"},"Do":[{"Enable":"b1"}]}])",
            {}, { "Bomb: the planter b1 is released by events: it plants at PlantAt whatever releases it" } },
        Case { "TimeLimit",
            bomb(R"(,"PlantAt":25)",
                R"("Rules":{"Win":{"When":"Defused"},"TimeLimit":60,"AfterFail":"Continue"},"Player":{"Team":"CT"})"),
            {},
            { "Bomb: a round end ends the run, so after the plant a death ends it whatever AfterFail says",
                "Bomb: the time limit (60 s) ends the run before the bomb can explode" } },
        Case { "TimeLimitJustEnough",
            bomb(R"(,"PlantAt":20)", R"("Rules":{"Win":{"When":"Defused"},"TimeLimit":60},"Player":{"Team":"CT"})"), {},
            {} },
        Case { "OutsideSite",
            R"("Bomb":{"Site":"A","At":{"X":-500,"Y":-2000,"Z":0},"Planter":"b1"},)" + defused + ","
                + planter.substr(0, planter.find(R"(,"Enabled")")) + "}]",
            {},
            { "Bomb: At is outside site A of de_mirage (no damage outside a site; the planter can't plant there)" } },
        Case { "SiteB", R"("Bomb":{"Site":"B","At":{"X":-2000,"Y":100,"Z":-100}},)" + defused, {}, {} }),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// The position check needs site boxes for the map. Without them it must stay silent instead of
// reporting every point as outside.
TEST(BombChecks, OtherMapsHaveNoSiteBoxes)
{
    arena::Arena arena = arena_test::read_arena(
        R"({"Id":"a","Map":"de_dust2","Name":"n","Format":2,"Bomb":{"Site":"A","At":{"X":0,"Y":0,"Z":0}},)" + defused
        + "}");
    auto findings = arena::validate::Findings::with_warnings();
    arena::validate::check_bomb(arena, findings);
    EXPECT_TRUE(findings.warnings->empty());
}

// Warnings are grouped by check, not by object: event e appears first for BreakVents and again at
// the very end, where the bomb rules report its trigger. The solution counts as stale because its
// "old" differs from the revision passed in.
TEST(ChecksPass, CollectsTheWarningsOfEveryCheckInOrder)
{
    arena::Arena arena = arena_test::read_arena(arena_test::arena_with(R"(
        "Events":[{"Id":"e","When":{"Event":"Exploded"},"Do":[{"BreakVents":true}]}],
        "Solutions":[{"Id":"s","Seed":1,"Spawn":"x","Difficulty":"Easy","RulesRevision":"old","Seconds":1,"Recording":{"Rate":32,"Frames":[]},"Kills":[]}],
        "Props":[{"Id":"p","Model":"Cube","Pos":{"X":0,"Y":0,"Z":0},"T1":1}],
        "Zones":[{"Id":"z","Shape":"Box","Role":"Marker"}],
        "Targets":[{"Id":"t","Zone":"z","AtOnce":2,"Total":1}])"));
    EXPECT_EQ(arena::validate::collect_warnings(arena, "0123456789abcdef"),
        (Texts { "event e BreakVents: breaking is for good: a broken vent or glass stays broken until the map reloads",
            "solution s: stale (recorded at rules revision old, the arena is at 0123456789abcdef); re-record it",
            "prop p: a Normal prop doesn't use T1",
            "target set t: AtOnce 2 is more than Total 1; the extra slots never fill",
            "event e: Exploded never fires: the arena has no Bomb" }));
}

} // namespace
