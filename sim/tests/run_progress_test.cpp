/*
 * Builds run progress from small arena texts and checks what counts toward a goal: a route needs a
 * path, a zeduva needs a target, and both must be enabled. The helpers splice JSON: `frame` writes
 * one recorded frame, `route` wraps frames in a recording, and `progress_of` reads the finished
 * arena and hands it to new_progress. The tests then set `passed`, `landed` or the attempt by hand
 * before calling goal_met, the counting functions or set_enabled, so no run has to be stepped. The
 * last test checks the weapon-name lookups on their own.
 */
#include "sim/run_progress.h"
#include "arena-format/weapons/item_names.h"

#include "arena-format/tests/arena_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using arena::WinWhen;
using sim::Point3f;
using sim::RoutePoint;
using sim::RunProgress;

// `flags` is pasted in just before the closing brace, so it must be empty or begin with a comma,
// as in `,"d":true`.
std::string frame(double x, double y, double z, const std::string& flags = "")
{
    return R"({"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + R"(,"z":)" + std::to_string(z)
        + R"(,"p":0,"w":0)" + flags + "}";
}

// `frames` is a comma-joined list without its brackets. `rest` lands after the Recording object,
// beside Id, and needs a leading comma too.
std::string route(const std::string& id, const std::string& frames, const std::string& rest = "", double rate = 64)
{
    return R"({"Id":")" + id + R"(","Recording":{"Rate":)" + std::to_string(rate) + R"(,"Frames":[)" + frames + "]}"
        + rest + "}";
}

// Two frames: a route with a path.
std::string open_route(const std::string& id, const std::string& rest = "")
{
    // The second frame is needed: a recording with a single frame gets no path, and its route
    // would not count.
    return route(id, frame(0, 0, 0) + "," + frame(10, 0, 0), rest);
}

// `members` holds arena members such as Routes and Zeduvas, joined by commas; an empty string
// gives an arena with neither.
RunProgress progress_of(const std::string& members)
{
    return sim::new_progress(arena_test::read_arena(arena_test::arena_with(members)));
}

TEST(RunProgress, BuildsARouteTrackFromTheRecording)
{
    RunProgress progress = progress_of(R"("Routes":[)"
        + route("r1",
            frame(0, 0, 0, R"(,"d":false)") + "," + frame(50, 50, 50, R"(,"i":true)") + "," + frame(3, 4, 0) + ","
                + frame(3, 4, 12, R"(,"d":true,"a":true)"),
            R"(,"Tolerance":30,"PassScore":90,"Ghost":"Loop","FinishRadius":12.5)")
        + "]");
    ASSERT_EQ(progress.routes.size(), 1u);
    const auto& track = progress.routes[0];
    EXPECT_EQ(track.id, "r1");
    ASSERT_TRUE(track.path);
    // The frame marked `i` is not on the path.
    EXPECT_EQ(track.path->points,
        (std::vector<RoutePoint> {
            { { 0, 0, 0 }, false, false }, { { 3, 4, 0 }, false, false }, { { 3, 4, 12 }, true, true } }));
    // Distance covered up to each point: (0, 0, 0) to (3, 4, 0) is 5, and the 12 straight up makes
    // 17. The detour over (50, 50, 50) adds nothing.
    EXPECT_EQ(track.path->lengths, (std::vector<float> { 0, 5, 17 }));
    EXPECT_EQ(track.finish_radius, 12.5f);
    EXPECT_EQ(track.rate, 64);
    EXPECT_EQ(track.tolerance, 30);
    EXPECT_EQ(track.pass_score, 90);
    EXPECT_EQ(track.ghost, arena::RouteGhostMode::Loop);
    EXPECT_TRUE(track.enabled);
    EXPECT_FALSE(track.passed);
    EXPECT_EQ(progress.current_route, 0u);
    EXPECT_EQ(progress.attempt, sim::RouteAttempt {});
}

TEST(RunProgress, RoutesWithoutAPathNeverCount)
{
    // Of these five routes only "rate 0" has two usable frames, so it alone gets a path, although
    // its rate is unusable.
    RunProgress progress = progress_of(R"("Routes":[)" + route("one frame", frame(0, 0, 0)) + ","
        + route("all skipped", frame(0, 0, 0, R"(,"i":true)") + "," + frame(1, 0, 0, R"(,"i":true)")) + ","
        + R"({"Id":"no recording"},)" + route("rate 0", frame(0, 0, 0) + "," + frame(1, 0, 0), "", 0) + ","
        + route("negative rate", frame(0, 0, 0), "", -5) + "]");
    ASSERT_EQ(progress.routes.size(), 5u);
    // Index 3 is left out because that route has a path; its defaults are checked further down.
    for (std::size_t k : { 0, 1, 2, 4 }) {
        SCOPED_TRACE(progress.routes[k].id);
        EXPECT_FALSE(progress.routes[k].path);
        EXPECT_EQ(progress.routes[k].finish_radius, 0);
    }
    // The recording's rate, whether or not the route has a path; 32 without one or when it is no rate.
    EXPECT_EQ(progress.routes[0].rate, 64);
    EXPECT_EQ(progress.routes[2].rate, 32);
    EXPECT_EQ(progress.routes[4].rate, 32);
    // The defaults of a route with a path.
    const auto& rate0 = progress.routes[3];
    EXPECT_TRUE(rate0.path);
    EXPECT_EQ(rate0.rate, 32);
    EXPECT_EQ(rate0.finish_radius, 40);
    EXPECT_EQ(rate0.tolerance, 64);
    EXPECT_EQ(rate0.pass_score, 80);
    EXPECT_EQ(rate0.ghost, arena::RouteGhostMode::Race);

    // The current route is the first that counts, so the three pathless ones before it are passed
    // over.
    EXPECT_EQ(progress.current_route, 3u);
    EXPECT_EQ(sim::routes_total(progress), 1u);
    // No route counts: RoutesPassed without N is not met.
    RunProgress pathless = progress_of(R"("Routes":[)" + route("one frame", frame(0, 0, 0)) + "]");
    EXPECT_FALSE(pathless.current_route);
    EXPECT_FALSE(sim::goal_met(pathless, WinWhen::RoutesPassed, std::nullopt));
}

TEST(RunProgress, BuildsZeduvaMarks)
{
    // z1 sets every member to something other than its default; the others leave members out, so
    // that the defaults show.
    RunProgress progress = progress_of(R"("Zeduvas":[
        {"Id":"z1","Grenade":" SmokeGrenade ","Target":{"X":1.5,"Y":2,"Z":-3},"StandPos":{"X":4,"Y":5,"Z":6},
         "StandRadius":25,"Radius":60,"Enabled":false},
        {"Id":"z2","Grenade":"weapon_incgrenade"},
        {"Id":"z3","Grenade":"weapon_ak47","Target":{"X":0,"Y":0,"Z":0}},
        {"Id":"z4"}])");
    ASSERT_EQ(progress.zeduvas.size(), 4u);
    const auto& z1 = progress.zeduvas[0];
    EXPECT_EQ(z1.id, "z1");
    EXPECT_EQ(z1.grenade_kind, "smoke");
    EXPECT_EQ(z1.target, (Point3f { 1.5f, 2, -3 }));
    EXPECT_EQ(z1.stand_position, (Point3f { 4, 5, 6 }));
    EXPECT_EQ(z1.stand_radius, 25);
    EXPECT_EQ(z1.radius, 60);
    EXPECT_FALSE(z1.enabled);

    const auto& z2 = progress.zeduvas[1];
    // An incendiary is kept as the same kind as a molotov.
    EXPECT_EQ(z2.grenade_kind, "molotov");
    EXPECT_FALSE(z2.target);
    EXPECT_FALSE(z2.stand_position);
    EXPECT_EQ(z2.stand_radius, 20);
    EXPECT_EQ(z2.radius, 40);
    EXPECT_TRUE(z2.enabled);
    // A Grenade that is no grenade, and no Grenade at all, mark a smoke.
    EXPECT_EQ(progress.zeduvas[2].grenade_kind, "smoke");
    EXPECT_EQ(progress.zeduvas[3].grenade_kind, "smoke");
    // Only z3 is enabled and has a target.
    EXPECT_EQ(sim::zeduvas_total(progress), 1u);
}

TEST(RunProgress, AnArenaWithoutRoutesOrZeduvasHasNone)
{
    RunProgress progress = progress_of("");
    EXPECT_TRUE(progress.routes.empty());
    EXPECT_TRUE(progress.zeduvas.empty());
    EXPECT_FALSE(progress.current_route);
    for (WinWhen when : { WinWhen::RoutesPassed, WinWhen::ZeduvasLanded })
        EXPECT_FALSE(sim::goal_met(progress, when, std::nullopt));
}

TEST(RunProgress, GoalMet)
{
    // Three counting routes and a disabled one; three counting zeduvas and one without a target.
    RunProgress progress = progress_of(R"("Routes":[)" + open_route("r1") + "," + open_route("r2") + ","
        + open_route("r3") + "," + open_route("off", R"(,"Enabled":false)") + R"(],"Zeduvas":[
        {"Id":"z1","Target":{"X":0,"Y":0,"Z":0}},{"Id":"z2","Target":{"X":0,"Y":0,"Z":0}},
        {"Id":"z3","Target":{"X":0,"Y":0,"Z":0}},{"Id":"no target"}])");
    progress.routes[0].passed = true;
    progress.routes[1].passed = true;
    progress.routes[3].passed = true; // disabled: does not count
    progress.zeduvas[0].landed = true;
    progress.zeduvas[3].landed = true; // no target: does not count
    EXPECT_EQ(sim::routes_total(progress), 3u);
    // Three `passed` flags are set, but the one on the disabled route is left out of the count.
    EXPECT_EQ(sim::routes_passed(progress), 2u);
    EXPECT_EQ(sim::zeduvas_total(progress), 3u);
    EXPECT_EQ(sim::zeduvas_landed(progress), 1u);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        WinWhen when;
        // None asks for everything that counts to be done.
        std::optional<double> n;
        bool met;
    };
    // With 2 of 3 routes passed, a fractional N is rounded up: 2.5 asks for 3 and fails, 1.5 asks
    // for 2 and holds. 0.5 and NaN are treated like a missing N, which asks for all 3 and fails as
    // well.
    const Case cases[] = {
        { "routes: all must pass without N", WinWhen::RoutesPassed, std::nullopt, false },
        { "routes: N 2", WinWhen::RoutesPassed, 2, true },
        { "routes: N 2.5 needs 3", WinWhen::RoutesPassed, 2.5, false },
        { "routes: N 1.5 needs 2", WinWhen::RoutesPassed, 1.5, true },
        { "routes: N 0.5 is no N", WinWhen::RoutesPassed, 0.5, false },
        { "routes: N NaN is no N", WinWhen::RoutesPassed, nan, false },
        { "routes: N beyond the total", WinWhen::RoutesPassed, 4, false },
        { "zeduvas: N 1", WinWhen::ZeduvasLanded, 1, true },
        { "zeduvas: all must land", WinWhen::ZeduvasLanded, std::nullopt, false },
        { "other rules are not decided here", WinWhen::Kills, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sim::goal_met(progress, c.when, c.n), c.met);
    }

    progress.routes[2].passed = true;
    for (auto& zeduva : progress.zeduvas)
        zeduva.landed = true;
    EXPECT_TRUE(sim::goal_met(progress, WinWhen::RoutesPassed, std::nullopt));
    // The same 0.5 that failed above now holds, because it stands for "all" and all three counting
    // routes have passed.
    EXPECT_TRUE(sim::goal_met(progress, WinWhen::RoutesPassed, 0.5));
    EXPECT_TRUE(sim::goal_met(progress, WinWhen::ZeduvasLanded, std::nullopt));
}

// Starts each test on route r1 with an attempt visibly under way, so that a restart shows as a
// blank attempt. One route and the only zeduva share an id on purpose.
class SetEnabled : public testing::Test {
protected:
    SetEnabled()
        : progress(progress_of(R"("Routes":[)" + open_route("r1") + "," + open_route("shared") + "," + open_route("r3")
            + R"(],"Zeduvas":[{"Id":"shared","Target":{"X":0,"Y":0,"Z":0}}])"))
    {
        // None of these values is what a fresh attempt holds, so a reset cannot go unnoticed.
        progress.attempt.samples = std::vector<Point3f> { { 1, 2, 3 } };
        progress.attempt.count = 7;
        progress.attempt.on_track = true;
        progress.attempt.finished = true;
    }

    // Looks at two members a restart clears: the count goes back to 0 and the samples become
    // unset.
    bool attempt_kept() const { return progress.attempt.count == 7 && progress.attempt.samples; }

    RunProgress progress;
};

TEST_F(SetEnabled, AnIdNothingHasChangesNothing)
{
    EXPECT_FALSE(sim::set_enabled(progress, "nothing", false));
    EXPECT_FALSE(sim::set_enabled(progress, "R1", false)); // byte for byte
    EXPECT_EQ(progress.current_route, 0u);
    EXPECT_TRUE(attempt_kept());
}

TEST_F(SetEnabled, AnIdSharedByARouteAndAZeduvaSwitchesBoth)
{
    EXPECT_TRUE(sim::set_enabled(progress, "shared", false));
    EXPECT_FALSE(progress.routes[1].enabled);
    EXPECT_FALSE(progress.zeduvas[0].enabled);
    // Not the current route: the attempt goes on.
    EXPECT_EQ(progress.current_route, 0u);
    EXPECT_TRUE(attempt_kept());
}

TEST_F(SetEnabled, SwitchingTheCurrentRouteStartsTheAttemptOver)
{
    EXPECT_TRUE(sim::set_enabled(progress, "r1", false));
    // The next enabled route that has not passed takes over, and nothing gathered on r1 is carried
    // into it.
    EXPECT_EQ(progress.current_route, 1u);
    EXPECT_EQ(progress.attempt, sim::RouteAttempt {});

    // Back on: r1 is current again, and the attempt starts over once more.
    progress.attempt.count = 3;
    EXPECT_TRUE(sim::set_enabled(progress, "r1", true));
    // Current is chosen again from the front of the list, so r1 wins over the route that had
    // replaced it.
    EXPECT_EQ(progress.current_route, 0u);
    EXPECT_EQ(progress.attempt.count, 0u);

    // Switching an enabled route on again changes nothing for the attempt.
    progress.attempt.count = 4;
    EXPECT_TRUE(sim::set_enabled(progress, "r1", true));
    EXPECT_EQ(progress.attempt.count, 4u);
}

TEST_F(SetEnabled, NoRouteLeftMeansNoCurrentRoute)
{
    // With the other two routes passed, switching r1 off leaves no candidate. The attempt must be
    // cleared then as well, or its samples would belong to no route.
    progress.routes[1].passed = true;
    progress.routes[2].passed = true;
    EXPECT_TRUE(sim::set_enabled(progress, "r1", false));
    EXPECT_FALSE(progress.current_route);
    EXPECT_FALSE(progress.attempt.samples);
}

TEST(GrenadeKind, NamesTheGrenadeOfAWeaponName)
{
    struct Case {
        const char* name;
        std::optional<std::string_view> kind;
    };
    // Surrounding white space, letter case and a missing `weapon_` do not matter, but the rest
    // must match in full: "smoke" is a kind and not an item name, and "weapon_smokegrenade2" has a
    // character too many.
    const Case cases[] = {
        { " SmokeGrenade ", "smoke" },
        { "weapon_smokegrenade", "smoke" },
        { "FLASHBANG", "flash" },
        { "hegrenade", "he" },
        { "weapon_molotov", "molotov" },
        { "weapon_incgrenade", "molotov" },
        { "\tdecoy\n", "decoy" },
        { "weapon_ak47", std::nullopt },
        { "smoke", std::nullopt },
        { "weapon_smokegrenade2", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(arena::weapons::grenade_kind(c.name), c.kind);
    }
    // Full names are trimmed and lowercased in the same way, and `weapon_` is added just where it
    // is missing.
    EXPECT_EQ(arena::weapons::full_item_name("  AK47 "), "weapon_ak47");
    EXPECT_EQ(arena::weapons::full_item_name("Weapon_AWP"), "weapon_awp");
}

} // namespace
