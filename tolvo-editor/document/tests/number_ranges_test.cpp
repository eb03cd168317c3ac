// Every number of the arena format has the range a run can use, and both roads an arena opens by say a number past
// it: the document's strict read refuses it, and the editor's problems list holds it as an error.
#include "tolvo-editor/document/arena_checks.h"
#include "tolvo-editor/document/tests/json_text.h"
#include "arena-format/document.h"
#include "arena-format/tests/every_number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// The strict read's refusal; empty when it takes the document.
Texts strict_problems(const std::string& text)
{
    // The result holds either the document or the list of problems, so error() is read only when
    // the read failed.
    auto read = arena::read_document(text);
    return read ? Texts() : read.error();
}

// The errors of the editor's problems list.
Texts editor_errors(const base::json::Value& arena)
{
    // Entries below the Error level are left out, so that a mere warning can't pass for the
    // refusal the strict read gives.
    Texts errors;
    for (const auto& entry : editor::validate::run_checks(editor::validate::read_facts(arena), nullptr))
        if (entry.level == static_cast<std::uint8_t>(editor::validate::ProblemSeverity::Error))
            errors.push_back(entry.message);
    return errors;
}

// What `now` says that `before` did not.
Texts added(const Texts& before, const Texts& now)
{
    // Sentences are compared as whole texts and not counted: from {a} to {a, a, b} only b is new.
    // An error that merely appears a second time is therefore not seen as added.
    Texts out;
    for (const std::string& text : now)
        if (std::find(before.begin(), before.end(), text) == before.end())
            out.push_back(text);
    return out;
}

// One sentence a line, for the failure messages; empty for an empty list.
std::string joined(const Texts& texts)
{
    std::string out;
    for (const std::string& text : texts)
        out += "\n  " + text;
    return out;
}

// The baseline of the next test: the unchanged sample gives the strict read nothing to refuse, so
// any refusal there is due to the number that was changed.
TEST(NumberRanges, TheSampleOfEveryNumberIsTakenByBothRoads)
{
    EXPECT_EQ(strict_problems(arena_test::every_number_sample), Texts());
    // The sample may give the editor errors of other kinds, so only sentences about a range are
    // ruled out here.
    const Texts errors = editor_errors(editor::test::parse_value(arena_test::every_number_sample));
    for (const std::string& error : errors)
        EXPECT_EQ(error.find("out of range"), std::string::npos) << error;
}

// Each number of the sample in turn, set far past either end of any range, is said on both roads; the rest of the
// document stays as it was.
TEST(NumberRanges, EveryNumberPastItsRangeIsSaidOnBothRoads)
{
    // Not const, because the numbers are changed in place and put back one after another.
    base::json::Value sample = editor::test::parse_value(arena_test::every_number_sample);
    // Taken before the first change; the errors the sample has anyway are subtracted with it
    // later.
    const Texts editor_before = editor_errors(sample);
    // Pointers into `sample`, gathered first and written through afterwards. Until the loop ends
    // nothing may add or remove a member or element of the sample, which could leave a pointer
    // dangling. The member's path is copied to a string to outlive the callback.
    std::vector<std::pair<base::json::Value*, std::string>> numbers;
    arena_test::each_number(sample, "", [&](base::json::Value& number, std::string_view member) {
        numbers.emplace_back(&number, std::string(member));
    });
    // Without a lower bound, a walk that finds few numbers or none would let the loop below pass
    // without testing anything.
    ASSERT_GT(numbers.size(), 150u);
    for (auto& [number, member] : numbers) {
        // Format keeps its value throughout, so each changed document is still read as the format
        // of the sample.
        if (member == "Format")
            continue;
        // Put back after both ends were tried, so that one number at a time is wrong. Otherwise an
        // earlier number's refusal would hide that a later one goes unnoticed.
        const base::json::Value was = *number;
        // Still finite, as a double reaches about 1.8e308, so the value can be written as a JSON
        // number and it is the range that is exceeded.
        for (const double far : { 1e308, -1e308 }) {
            *number = base::json::Value(far);
            // The strict read takes text and the editor's checks take the value; both are fed from
            // the same changed sample.
            const std::string text = editor::test::text_of(sample);
            SCOPED_TRACE(member + (far > 0 ? " = 1e308" : " = -1e308"));
            EXPECT_FALSE(strict_problems(text).empty()) << member;
            // Being non-empty isn't enough on this road, as it is for the strict read: the
            // sample's own errors have to be taken off first.
            EXPECT_FALSE(added(editor_before, editor_errors(sample)).empty()) << member;
        }
        *number = was;
    }
}

// The document is kept as text because a number's spelling matters to some cases, and each road
// starts from that text.
struct Case {
    const char* name;
    std::string document;
    // The sentence both roads give (the editor ends it with a full stop); none for an arena both take.
    std::string problem;
};

// `members` is put behind a comma, so it has to hold at least one member and no comma at its ends.
// The default spawn gives the arena a place to start, so a case can be about something else.
std::string with(const std::string& members, const std::string& spawn = R"({"Id":"s","Pos":{"X":0,"Y":0,"Z":0}})")
{
    return R"({"Id":"a","Map":"de_mirage","Name":"n","Format":2,"Player":{"Spawns":[)" + spawn + "]}," + members + "}";
}

// `more` follows Pos inside the spawn and brings its own leading comma, as in ,"Yaw":-360.
std::string spawn_at(const std::string& pos, const std::string& more = "")
{
    return with(R"("Bots":[{"Id":"b","Pos":{"X":0,"Y":0,"Z":0}}])", R"({"Id":"s","Pos":)" + pos + more + "}");
}

// As with the spawn, `members` starts with a comma, or is empty for a plain bot.
std::string bot(const std::string& members)
{
    return with(R"("Bots":[{"Id":"b","Pos":{"X":0,"Y":0,"Z":0})" + members + "}]");
}

// The rate is passed as text so that 1e-320, a positive number far below the smallest normal
// double, reaches the parser as written.
std::string recorded(const std::string& rate)
{
    return bot(R"(,"Variants":[{"Id":"v","Frames":{"Rate":)" + rate
        + R"(,"Frames":[{"x":0,"y":0,"z":0,"p":0,"w":0}]},"Motion":{"Steps":[]}}])");
}

// Max stays at 1 on each axis. A Min.Y of 1e308 is thus also above Max.Y, and the one range
// sentence expected is still that of Min.Y.
std::string zone(const std::string& min)
{
    return with(R"("Bots":[{"Id":"b","Pos":{"X":0,"Y":0,"Z":0}}],"Zones":[{"Id":"z","Shape":"Box","Role":"Marker","Min":)"
        + min + R"(,"Max":{"X":1,"Y":1,"Z":1}}])");
}

// Defined before `cases`, which builds its sentences from both rules: variables of a file are
// initialized in the order they are written.
const std::string time_rule = "a time stays within the 0 to 300 s a run lasts";
const std::string rate_rule = "a rate stays within 1 to 1024 a second";

// Limits belong to their range: ±16384, a Yaw of -360 and a Rate of 1024 give no sentence.
// 9223372036854775808 and 2147483648 are one past the largest 64-bit and 32-bit signed integers. A
// Weight of 0 is in range by itself; it is a problem when each variant has it, while a variant
// without a Weight can still be drawn. For a pair such as Wait.S the index names the wrong end:
// [1,1e308] gives S[1] and [-1,1] gives S[0].
const Case cases[] = {
    { "SpawnHigh", spawn_at(R"({"X":0,"Y":0,"Z":9223372036854775808})"),
        "spawn s: Pos.Z is out of range (a position stays within ±16384 u)" },
    { "SpawnFar", spawn_at(R"({"X":0,"Y":0,"Z":1e308})"),
        "spawn s: Pos.Z is out of range (a position stays within ±16384 u)" },
    { "SpawnAtTheEdge", spawn_at(R"({"X":-16384,"Y":16384,"Z":0})", R"(,"Yaw":-360)"),
        "" },
    { "BotYaw", bot(R"(,"Yaw":1e308)"), "bot b: Yaw is out of range (an angle stays within ±360°)" },
    { "VariantWeight",
        bot(R"(,"Variants":[{"Id":"v","Weight":1e308,"Recipe":{"Kind":"Hold"},"Motion":{"Steps":[]}}])"),
        "bot b variant v: Weight is out of range (a weight stays within 0 to 1000000)" },
    { "AllWeightsZero",
        bot(R"(,"Variants":[{"Id":"v","Weight":0,"Recipe":{"Kind":"Hold"},"Motion":{"Steps":[]}},
            {"Id":"w","Weight":0,"Recipe":{"Kind":"Hold"},"Motion":{"Steps":[]}}])"),
        "bot b: every variant's Weight is 0, which leaves a run none to draw" },
    { "OneWeightZero",
        bot(R"(,"Variants":[{"Id":"v","Weight":0,"Recipe":{"Kind":"Hold"},"Motion":{"Steps":[]}},
            {"Id":"w","Recipe":{"Kind":"Hold"},"Motion":{"Steps":[]}}])"),
        "" },
    { "BeforeWaitLong", bot(R"(,"Before":[{"Wait":{"S":[1,1e308]}}])"),
        "bot b: Before[0].Wait.S[1] is out of range (" + time_rule + ")" },
    { "BeforeWaitNegative", bot(R"(,"Before":[{"Wait":{"S":[-1,1]}}])"),
        "bot b: Before[0].Wait.S[0] is out of range (" + time_rule + ")" },
    { "ReactionNegative", bot(R"(,"Skill":{"Reaction":-1})"),
        "bot b: Skill.Reaction is out of range (" + time_rule + ")" },
    { "ReactionLong", with(R"("Bots":[{"Id":"b","Pos":{"X":0,"Y":0,"Z":0}}],"Skill":{"Reaction":1e308})"),
        "Skill.Reaction is out of range (" + time_rule + ")" },
    { "RateZero", recorded("0"), "bot b variant v: Frames.Rate is out of range (" + rate_rule + ")" },
    { "RateNegative", recorded("-1"), "bot b variant v: Frames.Rate is out of range (" + rate_rule + ")" },
    { "RateTiny", recorded("1e-320"), "bot b variant v: Frames.Rate is out of range (" + rate_rule + ")" },
    { "RateHuge", recorded("2147483648"), "bot b variant v: Frames.Rate is out of range (" + rate_rule + ")" },
    { "RateAtMost", recorded("1024"), "" },
    { "PropSize",
        with(R"("Bots":[{"Id":"b","Pos":{"X":0,"Y":0,"Z":0}}],"Props":[{"Id":"p","Model":"models/props/crate.vmdl",
            "Size":{"X":32,"Y":1e308,"Z":48},"Pos":{"X":0,"Y":0,"Z":0}}])"),
        "prop p: Size.Y is out of range (a distance stays within 0 to 32768 u)" },
    { "ZoneLow", zone(R"({"X":-1e308,"Y":0,"Z":0})"),
        "zone z: Min.X is out of range (a position stays within ±16384 u)" },
    { "ZoneHigh", zone(R"({"X":0,"Y":1e308,"Z":0})"),
        "zone z: Min.Y is out of range (a position stays within ±16384 u)" },
};

TEST(NumberRanges, TheNumbersOfTheReportAreSaidInTheirSentence)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Texts strict = strict_problems(c.document);
        const Texts errors = editor_errors(editor::test::parse_value(c.document));
        // These small arenas may give sentences on other matters, which are dropped. The second
        // pattern is for AllWeightsZero, whose sentence has no "out of range" in it.
        const auto ranged = [](const Texts& texts) {
            Texts out;
            for (const std::string& text : texts)
                if (text.find("out of range") != std::string::npos || text.find("Weight is 0") != std::string::npos)
                    out.push_back(text);
            return out;
        };
        // A case both roads take needs an empty filtered list from each; the comparison below
        // would expect a list of one empty sentence.
        if (c.problem.empty()) {
            EXPECT_EQ(ranged(strict), Texts()) << joined(strict);
            EXPECT_EQ(ranged(errors), Texts()) << joined(errors);
            continue;
        }
        // Exactly one sentence: a second one for the same number fails too.
        EXPECT_EQ(ranged(strict), Texts { c.problem }) << joined(strict);
        EXPECT_EQ(ranged(errors), Texts { c.problem + "." }) << joined(errors);
    }
}

} // namespace
