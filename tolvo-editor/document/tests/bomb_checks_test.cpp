// The bomb checks: one arena per case and the codes and messages it gets, in order, in the words of the arena
// format's own rules.
#include "tolvo-editor/document/arena_checks.h"
#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

namespace {

// One arena and what the check must report for it. The rows are compared as a whole list, so their
// order and number count, and an empty list means that no problem may be reported.
struct Case {
    std::string name;
    std::string arena;
    std::vector<std::string> rows; // "code: message"
};

// Two members without the braces around them, enough to keep the win and team rows out. A case
// that needs a Player or Rules of its own spells out the entire arena instead, because adding them
// through with() would write the same key twice.
constexpr const char* ct_defuse = R"("Player":{"Team":"CT"},"Rules":{"Win":{"When":"Defused"}})";

// Wraps ct_defuse and the given members in one object: "Bomb":{} becomes
// {"Player":…,"Rules":…,"Bomb":{}}. The comma is always written, so members must not be empty.
std::string with(const std::string& members)
{
    return std::string("{") + ct_defuse + "," + members + "}";
}

// The limits show in pairs: Timer 90 passes and 90.5 doesn't, PlantAt -0.0 passes and -1 doesn't.
// Exploded listed twice under Fail gives one row. An event is named by its Id, else by its index
// from zero, so the third one is #2. A Site is checked against a box only where one is known: A
// and B of de_mirage are, while site C, another map or no Site give no row even with At at the
// origin.
const std::vector<Case> cases = {
    { "NoBombButWinAndFails", R"({"Rules":{"Win":{"When":"Defused"},"Fail":["Exploded","Exploded"]}})",
      { "bomb_none_win: Win “they defuse the bomb” needs a Bomb",
        "bomb_none_fail: Fail “the bomb explodes” needs a Bomb" } },
    { "NoBombAndABombEvent", R"({"Events":[{"Id":"e0"},{"Id":"","When":{"Event":"Died"}},{"When":{"Event":"BombPlanted"}}]})",
      { "bomb_none_event: event #2: BombPlanted never fires: the arena has no Bomb" } },
    { "NoBombAndANamedBombEvent", R"({"Events":[{"Id":"e1","When":{"Event":"Defused"}}]})",
      { "bomb_none_event: event e1: Defused never fires: the arena has no Bomb" } },
    { "NullBombIsNoBomb", R"({"Bomb":null,"Rules":{"Win":{"When":"Kills"}}})", {} },
    { "EmptyBomb", with(R"("Bomb":{})"), { "bomb_at: Bomb: At must be a point" } },
    { "Everything", R"({"Bomb":{"Planter":"b9","Timer":90.5,"PlantAt":-1,"At":{"X":0,"Y":0,"Z":0}},
                        "Rules":{"AfterFail":"Checkpoint"}})",
      { "bomb_planter: Bomb: Planter 'b9' is not a bot of the arena (leave it out to spawn the bomb)",
        "bomb_win: Bomb: the arena's win must be “they defuse the bomb” (Defused)",
        "bomb_team: Bomb: the player must be CT (Player.Team: CT)",
        "bomb_timer: Bomb: Timer is 10 … 90 s (mp_c4timer)", "bomb_plant_at: Bomb: PlantAt can't be negative",
        "bomb_after_fail: Bomb: a round end ends the run, so after the plant a death ends it whatever AfterFail says" } },
    { "TimerNinetyAndMinusZeroPass", with(R"("Bomb":{"Timer":90,"PlantAt":-0.0,"At":{"X":0,"Y":0,"Z":0}})"), {} },
    { "TimeLimitBeforeTheExplosion",
      R"({"Player":{"Team":"CT"},"Rules":{"Win":{"When":"Defused"},"TimeLimit":30},"Bomb":{"At":{"X":0,"Y":0,"Z":0}}})",
      { "bomb_time_limit: Bomb: the time limit (30 s) ends the run before the bomb can explode" } },
    { "ATimeLimitInItsShortestForm",
      R"({"Player":{"Team":"CT"},"Rules":{"Win":{"When":"Defused"},"TimeLimit":30.25},"Bomb":{"At":{"X":0,"Y":0,"Z":0}}})",
      { "bomb_time_limit: Bomb: the time limit (30.25 s) ends the run before the bomb can explode" } },
    { "PlanterDisabledAndReleasedByEvents",
      with(R"("Bomb":{"Planter":"b1","At":{"X":0,"Y":0,"Z":0}},"Bots":[{"Id":"b1","Enabled":false,"Release":{"When":"Event"}}])"),
      { "bomb_disabled_planter: Bomb: the planter b1 is disabled and no event enables it: nothing is planted",
        "bomb_event_planter: Bomb: the planter b1 is released by events: it plants at PlantAt whatever releases it" } },
    { "PlanterEnabledByAnEvent",
      with(R"("Bomb":{"Planter":"b1","At":{"X":0,"Y":0,"Z":0}},"Bots":[{"Id":"b1","Enabled":false}],"Events":[{"Do":[{"Enable":"b1"}]}])"),
      {} },
    { "InsideSiteA", with(R"("Map":"de_mirage","Bomb":{"Site":"A","At":{"X":-500,"Y":-2100,"Z":-100}})"), {} },
    { "OutsideSiteAWithPlanter",
      with(R"("Map":"de_mirage","Bomb":{"Site":"A","Planter":"b1","At":{"X":0,"Y":0,"Z":0}},"Bots":[{"Id":"b1"}])"),
      { "bomb_site: Bomb: At is outside site A of de_mirage (no damage outside a site; the planter can't plant there)" } },
    { "OutsideSiteB", with(R"("Map":"de_mirage","Bomb":{"Site":"B","At":{"X":0,"Y":0,"Z":0}})"),
      { "bomb_site: Bomb: At is outside site B of de_mirage (no damage outside a site)" } },
    { "AnyAfterFailButRestart",
      R"({"Player":{"Team":"CT"},"Rules":{"Win":{"When":"Defused"},"AfterFail":"Later"},"Bomb":{"At":{"X":0,"Y":0,"Z":0}}})",
      { "bomb_after_fail: Bomb: a round end ends the run, so after the plant a death ends it whatever AfterFail says" } },
    { "AfterFailRestart",
      R"({"Player":{"Team":"CT"},"Rules":{"Win":{"When":"Defused"},"AfterFail":"Restart"},"Bomb":{"At":{"X":0,"Y":0,"Z":0}}})",
      {} },
    { "NoSiteIsNoSiteBox", with(R"("Map":"de_mirage","Bomb":{"At":{"X":0,"Y":0,"Z":0}})"), {} },
    { "SiteC", with(R"("Map":"de_mirage","Bomb":{"Site":"C","At":{"X":0,"Y":0,"Z":0}})"), {} },
    { "SiteCOrAnotherMap", with(R"("Map":"de_dust2","Bomb":{"Site":"A","At":{"X":0,"Y":0,"Z":0}})"), {} },
};

TEST(BombChecks, ArenasAndTheirEntries)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so that the entries compared below come from this arena alone.
        editor::validate::Problems problems;
        editor::validate::check_bomb(editor::test::parse_value(c.arena), problems);
        std::vector<std::string> rows;
        for (const auto& entry : problems) {
            rows.push_back(entry.code + ": " + entry.message);
            // No entry carries an object id or an action, even where its message names a bot or an
            // event, such as b1 or e1.
            EXPECT_FALSE(entry.object_id);
            EXPECT_FALSE(entry.action);
        }
        // A missing, extra or reordered entry fails here. The expectation is not fatal, so the
        // cases after it still run.
        EXPECT_EQ(rows, c.rows);
    }
}

} // namespace
