/*
 * Checks the rules for the solutions stored in an arena: spawn, revision, time, recording and
 * kills. A case changes a valid default solution, which is written out as JSON, put into a small
 * arena and read back, so the checks see what the reader makes of real text. The findings are then
 * compared as a whole list, so an extra message or another order fails too. A last test covers the
 * warning for solutions recorded under other rules.
 */
#include "arena-format/validate/solutions.h"

#include "arena-format/revision/revision.h"
#include "arena-format/tests/arena_text.h"
#include "arena-format/validate/id_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// A count of 0 gives an empty list, which the NoFrames case needs.
std::string frames(std::size_t count)
{
    std::string list;
    for (std::size_t i = 0; i < count; ++i)
        list += std::string(i ? "," : "") + R"({"x":0,"y":0,"z":0,"p":0,"w":0})";
    return "[" + list + "]";
}

// A solution that passes as it stands. Numbers are kept as text so that a case can write them
// exactly as it likes. The defaults give 65 frames at 32 a second, so the recording lasts 64 / 32
// = 2 s, the end that the Weapons and Fire messages name.
struct Solution {
    std::string spawn = "sp1";
    std::string rules_revision = "r";
    std::string seconds = "30";
    std::string rate = "32";
    std::size_t frame_count = 65;
    // Pasted in right after the Frames list, so it has to start with a comma when it isn't empty.
    std::string recording_extra;
    // Pasted in after Kills on the solution itself, again with its own leading comma.
    std::string extra;
    std::string kills = R"([{"T":1,"Bot":"b1"}])";

    std::string text() const
    {
        return R"({"Id":"s","Seed":7,"Spawn":")" + spawn + R"(","Difficulty":"Hard","RulesRevision":")" + rules_revision
            + R"(","Seconds":)" + seconds + R"(,"Recording":{"Rate":)" + rate + R"(,"Frames":)" + frames(frame_count)
            + recording_extra + R"(},"Kills":)" + kills + extra + "}";
    }
};

struct Case {
    const char* name;
    Solution solution;
    Texts problems;
};

// Starts from the valid defaults and applies one change, so a case shows only what sets it apart
// and its findings come from that.
template <typename Change> Solution with(Change change)
{
    Solution solution;
    change(solution);
    return solution;
}

// The Ids that solutions refer to. The point p1 is there for UnknownSpawn: the Id exists, but it
// is not a spawn.
const std::string entities = R"("Player":{"Spawns":[{"Id":"sp1","Pos":{"X":0,"Y":0,"Z":0}}]},
    "Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}}],"Points":[{"Id":"p1","Pos":{"X":0,"Y":0,"Z":0}}])";

arena::Arena arena_with(const Solution& solution)
{
    return arena_test::read_arena(arena_test::arena_with(entities + R"(,"Solutions":[)" + solution.text() + "]"));
}

class Solutions : public testing::TestWithParam<Case> { };

TEST_P(Solutions, ReportsEveryFault)
{
    arena::Arena arena = arena_with(GetParam().solution);
    auto findings = arena::validate::Findings::problems_only();
    arena::validate::check_solutions(arena, arena::validate::id_map(arena), findings);
    // Compares the full list, so a case also proves that its fault sets off no other message.
    EXPECT_EQ(findings.problems, GetParam().problems);
}

// The frame at time 0 counts too: 3841 frames last 3840 / 32 = 120 s and pass, 3842 last a little
// longer and don't. Exactly 120 seconds is allowed, 0 is not. In NoTime the default kill at T 1
// then lies past the end as well, hence the second message.
INSTANTIATE_TEST_SUITE_P(Validate, Solutions,
    testing::Values(Case { "Clean", {}, {} },
        Case { "UnknownSpawn", with([](Solution& s) { s.spawn = "p1"; }), { "solution s: unknown spawn 'p1'" } },
        Case { "BlankRevision", with([](Solution& s) { s.rules_revision = " "; }),
            { "solution s: RulesRevision is required" } },
        Case { "LongestRun", with([](Solution& s) { s.seconds = "120"; }), {} },
        Case { "TooLong", with([](Solution& s) { s.seconds = "120.5"; }),
            { "solution s: Seconds is 0-120 (recordings are capped)" } },
        Case { "NoTime", with([](Solution& s) { s.seconds = "0"; }),
            { "solution s: Seconds is 0-120 (recordings are capped)", "solution s: kill T 1 is outside 0..Seconds" } },
        Case { "OtherRate", with([](Solution& s) {
                  // 9000 frames at 64 a second last over 140 s, yet only the rate is reported: the
                  // length is not judged at a wrong rate.
                  s.rate = "64";
                  s.frame_count = 9000;
              }),
            { "solution s: Recording.Rate must be 32" } },
        Case { "FullRecording", with([](Solution& s) { s.frame_count = 3841; }), {} },
        Case { "OverlongRecording", with([](Solution& s) { s.frame_count = 3842; }),
            { "solution s: Recording is longer than 120 s" } },
        Case { "NoFrames", with([](Solution& s) { s.frame_count = 0; }), { "solution s: Recording has no frames" } },
        Case { "EloNotSmart", with([](Solution& s) { s.extra = R"(,"Elo":1500)"; }),
            { "solution s: Elo is only for a Smart solution" } },
        Case { "Weapons", with([](Solution& s) {
                  // The first key is past the end of 2 s by less than the tolerance and passes.
                  // The second is too late and the third names no weapon, so there are two
                  // findings with the same words.
                  s.recording_extra
                      = R"(,"Weapon":[{"T":2.0000005,"V":"weapon_ak47"},{"T":2.1,"V":"weapon_ak47"},{"T":1,"V":""}])";
              }),
            { "solution s: Recording.Weapon needs a weapon and T within the recording (0..2 s)",
                "solution s: Recording.Weapon needs a weapon and T within the recording (0..2 s)" } },
        Case { "Fire", with([](Solution& s) { s.recording_extra = R"(,"Fire":[{"T":1},{"T":0.5}])"; }),
            { "solution s: Recording.Fire needs each T within the recording (0..2 s) and not before the one before "
              "it" } },
        Case { "Kills", with([](Solution& s) { s.kills = R"([{"T":12.5,"Bot":"b9"},{"T":31,"Bot":"b1"}])"; }),
            { "solution s: kill of unknown bot 'b9'", "solution s: kill T 31 is outside 0..Seconds" } }),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(Solutions, WarnsOfStaleRecordingsInTheChecksPassOnly)
{
    arena::Arena arena = arena_with({});
    arena::validate::IdMap ids = arena::validate::id_map(arena);
    auto findings = arena::validate::Findings::with_warnings();
    // The revision passed in is the one that counts; it differs from the default solution's "r",
    // so the solution is stale.
    arena::validate::check_solutions(arena, ids, findings, "0123456789abcdef");
    EXPECT_EQ(*findings.warnings,
        Texts { "solution s: stale (recorded at rules revision r, the arena is at 0123456789abcdef); re-record it" });

    // Without a revision given, the arena's own is the current one.
    Solution current;
    // Taken from an arena whose solution still says "r" and then written into that solution. The
    // revision must not depend on this member, or the new arena would have another one and be
    // stale again.
    current.rules_revision = arena::revision::document_revision(arena);
    arena = arena_with(current);
    findings = arena::validate::Findings::with_warnings();
    arena::validate::check_solutions(arena, arena::validate::id_map(arena), findings);
    EXPECT_TRUE(findings.warnings->empty());
}

} // namespace
