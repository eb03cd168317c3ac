// The plugin's answers are read by exact member key: a key that differs only in case, or that a record doesn't know,
// is skipped with its value, wherever it stands, and the rest of the record still reads.
#include "tolvo-editor/services/files/link_answers.h"

#include <gtest/gtest.h>

namespace {

namespace ls = editor::local_server;

// Wraps the members of one run, given without braces, in a whole report so that they pass through
// the real reader. A report that does not read fails the test here and yields a default record, so
// the caller's comparisons go on without touching an empty result.
ls::RunResult run_of(std::string_view members)
{
    auto report = ls::read_play_report(std::string(R"({"runs":[{)") + std::string(members) + "}]}");
    EXPECT_TRUE(report.has_value()) << members;
    return report && report->runs.size() == 1 ? report->runs[0] : ls::RunResult{};
}

ls::RealPath path_of(std::string_view members)
{
    auto result = ls::read_check_result(std::string(R"({"paths":[{)") + std::string(members) + "}]}");
    EXPECT_TRUE(result.has_value()) << members;
    return result && result->paths.size() == 1 ? result->paths[0] : ls::RealPath{};
}

ls::Thrown thrown_of(std::string_view members)
{
    auto result = ls::read_throw_result(std::string(R"({"throws":[{)") + std::string(members) + "}]}");
    EXPECT_TRUE(result.has_value()) << members;
    return result && result->throws.size() == 1 ? result->throws[0] : ls::Thrown{};
}

TEST(LinkRecordKeys, UnknownKeysAreSkippedWhateverTheirValue)
{
    const char* run = R"("n":2,"result":"Win","reason":"all down","seconds":9.5,"kills":3,"deaths":1,"bots":3)";
    const ls::RunResult plain = run_of(run);
    // Checked before the comparisons below, since two default records would also be equal.
    EXPECT_EQ(plain.n, 2u);
    EXPECT_EQ(plain.bots, 3u);
    // The nested `n` of 9 must not reach the run's own `n` of 2, and the text under `Kills` must
    // not be taken for the number of `kills`.
    for (const char* extra : {R"("extra":[1,{"n":9}],)", R"("N":7,"Kills":"many",)", R"("seconds_":null,)"}) {
        SCOPED_TRACE(extra);
        EXPECT_EQ(run_of(std::string(extra) + run), plain);
        // Behind the record the comma has to change sides: the extra loses its last character and
        // a comma goes before it, since JSON allows none at the end.
        EXPECT_EQ(run_of(std::string(run) + "," + std::string(extra).substr(0, std::string(extra).size() - 1)), plain);
    }
}

TEST(LinkRecordKeys, KeysMatchByteForByte)
{
    EXPECT_EQ(path_of(R"("bot":"b1","maxGap":12)").max_gap, 12.0f);
    EXPECT_EQ(path_of(R"("bot":"b1","max_gap":12)").max_gap, 0.0f);
    EXPECT_EQ(path_of(R"("bot":"b1","maxgap":12)").max_gap, 0.0f);
    EXPECT_EQ(path_of(R"("note":"slid","bot":"b1")").note, "slid");
    EXPECT_FALSE(path_of(R"("Note":"slid","bot":"b1")").note);

    const ls::Thrown known = thrown_of(R"("zeduva":"c1","releasePos":[1,2,3],"det":2,"note":"bounced")");
    EXPECT_EQ(known.release_pos, (std::array<double, 3>{1, 2, 3}));
    EXPECT_EQ(known.det, 2.0);
    EXPECT_EQ(known.note, "bounced");
    // The same values under miscased keys: the optional fields stay empty, while `zeduva`, whose
    // key is exact, still reads.
    const ls::Thrown cased = thrown_of(R"("zeduva":"c1","ReleasePos":[1,2,3],"Det":2,"NOTE":"bounced")");
    EXPECT_FALSE(cased.release_pos);
    EXPECT_FALSE(cased.det);
    EXPECT_FALSE(cased.note);
    EXPECT_EQ(cased.zeduva, "c1");
}

} // namespace
