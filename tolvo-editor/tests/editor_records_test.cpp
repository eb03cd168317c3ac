// The game-server plugin's answers, the training-map cache file, the pruning of the editor's lists and the
// sentences of web-service failures: texts to records and records to texts.
#include "tolvo-editor/services/files/link_answers.h"
#include "tolvo-editor/services/files/problem_message.h"
#include "tolvo-editor/services/files/pruning.h"
#include "tolvo-editor/services/files/training_map_cache.h"

#include "platform/tests/temp_folder.h"

#include "base/file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;
using namespace editor::local_server;
using testing::HasSubstr;

// One text from the game server and what reading it must give. With `check` set, the case calls
// the reader named inside it; without `check`, the text goes through the four readers and a
// refusal is compared with `error`. A case with neither, such as `{} {}`, asks for a refusal in
// whatever words.
struct AnswerCase {
    const char* name;
    std::string text;
    // Checks the record read; empty when the text must be refused.
    std::function<void(const std::string& text)> check;
    const char* error = ""; // the refusal's exact text
};

// Ties a reader to a check of its record, so that cases for CheckStatus, CheckResult, ThrowResult
// and PlayReport fit in one table under one function type.
template <typename Reader, typename Check> std::function<void(const std::string&)> reads(Reader reader, Check check)
{
    // Both are captured by copy, as the returned function lives on in the table long after the
    // parameters are gone.
    return [reader, check](const std::string& text) {
        auto read = reader(text);
        // ASSERT returns from this lambda alone, which must therefore return void. It keeps
        // `check` from being handed a record that was never read.
        ASSERT_TRUE(read.has_value()) << read.error().to_string();
        check(*read);
    };
}

// Columns in the refusals count from 1. A wrong type or a repeated key is reported where it
// starts: in `{"id": "a", "id": "b"}` the second `"id"` opens at column 13. A wrong array length
// is reported at the closing bracket, since only there is the count known: `[1, 2]` in TargetOfTwo
// opens at column 24 and closes at 29.
const AnswerCase answer_cases[] = {
    {"EmptyStatus", "{}", reads(read_check_status, [](const CheckStatus& s) { EXPECT_EQ(s, CheckStatus{}); })},
    {"RunningWithAnUnknownMember", R"({"state": "running", "extra": [1, {"a": [true]}], "done": 2, "total": 5})",
     reads(read_check_status, [](const CheckStatus& s) {
         // Members the text leaves out keep their defaults, here the id, the driver and the
         // current item. The unknown `extra` is passed over together with everything nested in it.
         EXPECT_EQ(s, (CheckStatus{"", "running", 2, 5, "", std::nullopt}));
     })},
    {"NullCurrentIsNone", R"({"id": "c1", "current": null, "driver": "input"})",
     reads(read_check_status, [](const CheckStatus& s) {
         // Null is accepted for `current`, which may be none, while NullId below shows that a
         // plain text member refuses it.
         EXPECT_EQ(s, (CheckStatus{"c1", "", 0, 0, "input", std::nullopt}));
     })},
    {"StatusIdTwice", R"({"id": "a", "id": "b"})", {}, "duplicate field `id` at line 1 column 13"},
    {"NullId", R"({"id": null})", {}, "invalid type: unit value, expected a string at line 1 column 8"},
    {"NegativeDone", R"({"done": -1})", {}, "invalid value: integer `-1`, expected u32 at line 1 column 10"},
    {"DoneBeyondU32", R"({"done": 4294967296})", {},
     "invalid value: integer `4294967296`, expected u32 at line 1 column 10"},
    {"StatusNotAnObject", R"(["running"])", {}, "invalid type: sequence, expected struct CheckStatus at line 1 column 1"},
    {"TextAfterTheAnswer", R"({} {})", {}, ""},
    {"CheckResultWithPaths",
     R"({"id": "c1", "arena": "a1", "seed": 18446744073709551615, "rate": 64, "paths": [
         {"bot": "b1", "variant": "v1", "driver": "teleport", "note": "late", "maxGap": 12, "over": 3,
          "samples": [[0.5, 3, 4, 0, 0, 0, 0]]},
         {"samples": []}]})",
     reads(read_check_result, [](const CheckResult& r) {
         // ASSERT rather than EXPECT, as the lines below index into the list and must not run on a
         // shorter one.
         ASSERT_EQ(r.paths.size(), 2u);
         // The largest unsigned 64-bit number, 2^64 - 1. Read by way of a double it would round up
         // to 2^64, so this fails if the seed ever takes that way.
         EXPECT_EQ(r.seed, 18446744073709551615ull);
         EXPECT_EQ(r.rate, 64u);
         EXPECT_EQ(r.paths[0].max_gap, 12.0f);
         EXPECT_EQ(r.paths[0].note, "late");
         ASSERT_EQ(r.paths[0].samples.size(), 1u);
         // The sample is [0.5, 3, 4, 0, 0, 0, 0]: 3 and 4 are the legs of a right triangle whose
         // long side is 5. The leading 0.5 takes no part; with it the result would be about 5.02.
         // The 5 is exact in a float, so plain equality will do.
         EXPECT_EQ(sample_gap(r.paths[0].samples[0]), 5.0f);
         // An empty `samples` reads the same as one left out: the record equals a default one.
         EXPECT_EQ(r.paths[1], RealPath{});
     })},
    {"SampleOfSix", R"({"paths": [{"samples": [[1, 2, 3, 4, 5, 6]]}]})", {},
     "invalid length 6, expected an array of length 7 at line 1 column 42"},
    {"ThrowsWithAndWithoutMeasurements",
     R"({"id": "t1", "throws": [
         {"zeduva": "z1", "state": "landed", "target": [1, 2, 3], "releasePos": [4, 5, 6],
          "releaseVelocity": [7, 8, 9.5], "flight": 1.25, "path": [[0, 1, 2, 3]], "det": 2, "note": "ok"},
         {"zeduva": "z2", "state": "lost", "target": null}]})",
     reads(read_throw_result, [](const ThrowResult& r) {
         ASSERT_EQ(r.throws.size(), 2u);
         EXPECT_EQ(r.throws[0].target, (std::array<double, 3>{1, 2, 3}));
         EXPECT_EQ(r.throws[0].release_velocity, (std::array<double, 3>{7, 8, 9.5}));
         EXPECT_EQ(r.throws[0].path, (std::vector<std::array<double, 4>>{{0, 1, 2, 3}}));
         EXPECT_EQ(r.throws[0].det, 2.0);
         // The null target reads as none, not as a point at zero, so a lost throw can't be taken
         // for one that landed at the origin.
         EXPECT_EQ(r.throws[1].target, std::nullopt);
         EXPECT_EQ(r.throws[1].state, "lost");
     })},
    {"TargetOfTwo", R"({"throws": [{"target": [1, 2]}]})", {},
     "invalid length 2, expected an array of length 3 at line 1 column 29"},
    {"PlayReportWithRuns",
     R"({"play": 3, "driver": "input", "arena": "a1", "phase": "Running", "runs": [
         {"n": 1, "result": "Win", "seconds": 12, "kills": 5, "bots": 5},
         {"n": 2, "result": null, "reason": "died", "seconds": 3.5, "deaths": 1}], "error": null})",
     reads(read_play_report, [](const PlayReport& r) {
         ASSERT_EQ(r.runs.size(), 2u);
         // The values stand in the order n, result, reason, seconds, kills, deaths, bots. The
         // first run names no deaths and the second no kills or bots, so these come out as 0; a
         // null result and an absent reason both come out as none.
         EXPECT_EQ(r.runs[0], (RunResult{1, "Win", std::nullopt, 12.0, 5, 0, 5}));
         EXPECT_EQ(r.runs[1], (RunResult{2, std::nullopt, "died", 3.5, 0, 1, 0}));
         EXPECT_EQ(r.phase, "Running");
         EXPECT_EQ(r.error, std::nullopt);
     })},
    {"IdlePlayWithoutRuns", R"({"phase": "Idle"})", reads(read_play_report, [](const PlayReport& r) {
         EXPECT_EQ(r.phase, "Idle");
         EXPECT_TRUE(r.runs.empty());
     })},
    {"RunSecondsAsText", R"({"runs": [{"seconds": "12"}]})", {},
     "invalid type: string \"12\", expected f64 at line 1 column 23"},
};

// GoogleTest finds this through the argument's namespace, so it has to stay in the same one as
// AnswerCase. Without it a failure would print the case as raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class LinkAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(LinkAnswer, Reads)
{
    const AnswerCase& c = GetParam();
    // A case with a check ends here: its text is meant for one reader, and the others need not
    // accept it.
    if (c.check) {
        c.check(c.text);
        return;
    }
    // A refused answer is refused by every reader, whatever record it was meant as.
    auto status = read_check_status(c.text);
    auto result = read_check_result(c.text);
    auto throws = read_throw_result(c.text);
    auto report = read_play_report(c.text);
    const bool any = status.has_value() && result.has_value() && throws.has_value() && report.has_value();
    ASSERT_FALSE(any);
    if (*c.error == '\0')
        return;
    // The first reader to refuse, in this order, gives the text to compare. In SampleOfSix,
    // read_check_status passes over `paths` as an unknown member, so the sentence comes from
    // read_check_result. The last branch needs no test of its own: once the assertion above holds
    // and three readers have accepted, the report is the one refused.
    std::string text = !status ? status.error().to_string()
                       : !result ? result.error().to_string()
                       : !throws ? throws.error().to_string()
                                 : report.error().to_string();
    EXPECT_EQ(text, c.error);
}

// The case's name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Files, LinkAnswer, testing::ValuesIn(answer_cases),
                         [](const auto& info) { return std::string(info.param.name); });

using editor::training_maps::Cache;
using editor::training_maps::Entry;
using editor::training_maps::MapSummary;
using editor::training_maps::Summary;

// One entry for each outcome, a summary and an error text, with values that are easily lost on the
// way through a file: a missing guess, and numbers too large for a double to keep.
Cache sample_cache()
{
    Cache cache;
    // The modification time needs all of its 64 bits: at this size a double holds only multiples
    // of 256 and would change the last digits.
    cache.entries.push_back(Entry{"/steam/workshop/content/730/1/aim.vpk", 1234, 1700000000123456789ull,
                                  Summary{{MapSummary{"aim_map", "de_mirage", 12, 3}, MapSummary{"other", {}, 0, 1}}}});
    cache.entries.push_back(Entry{"/steam/workshop/content/730/2/broken.vpk", 18446744073709551615ull, 1,
                                  std::string("the package holds no map")});
    return cache;
}

TEST(TrainingMapCache, FileTextsToResults)
{
    struct Case {
        const char* name;
        std::string text;
        const char* error; // empty: it reads
    };
    // Stops right after `"found": `, so each case that uses it supplies the outcome and then
    // closes the entry, the list and the object itself.
    const std::string entry = R"({"pack": "/p.vpk", "size": 1, "modified": 2, "found": )";
    // Together the cases mark which members may be missing: `guess` may be absent or null and
    // unknown members are skipped, while `modified`, `spawns` and `entries` are required. An
    // outcome is an object with the single key `Ok` or `Err`; the bare word "Ok" is refused.
    const Case cases[] = {
        {"EmptyEntries", R"({"version": 1, "editor": "0.1.0", "entries": []})", ""},
        {"UnknownMembers", R"({"version": 1, "later": {}, "editor": "0.1.0", "entries": []})", ""},
        {"ErrOutcome", R"({"version": 1, "editor": "0.1.0", "entries": [)" + entry + R"({"Err": "no map"}}]})", ""},
        {"GuessNullOrAbsent",
         R"({"version": 1, "editor": "0.1.0", "entries": [)" + entry +
             R"({"Ok": {"maps": [{"map": "a", "guess": null, "zeduvas": 1, "spawns": 2},
                                 {"map": "b", "zeduvas": 1, "spawns": 2}]}}}]})",
         ""},
        {"NoModified", R"({"version": 1, "editor": "0.1.0", "entries": [{"pack": "/p", "size": 1, "found": {"Err": ""}}]})",
         "missing field `modified`"},
        {"NoSpawns",
         R"({"version": 1, "editor": "0.1.0", "entries": [)" + entry + R"({"Ok": {"maps": [{"map": "a", "zeduvas": 1}]}}}]})",
         "missing field `spawns`"},
        {"NoEntries", R"({"version": 1, "editor": "0.1.0"})", "missing field `entries`"},
        {"DuplicateVersion", R"({"version": 1, "version": 1, "editor": "0.1.0", "entries": []})",
         "duplicate field `version`"},
        {"OtherOutcomeName", R"({"version": 1, "editor": "0.1.0", "entries": [)" + entry + R"({"Maybe": 1}}]})",
         "unknown variant `Maybe`, expected `Ok` or `Err`"},
        {"BareOk", R"({"version": 1, "editor": "0.1.0", "entries": [)" + entry + R"("Ok"}]})",
         "invalid type: unit variant, expected newtype variant"},
        {"SizeNegative", R"({"version": 1, "editor": "0.1.0", "entries": [{"pack": "/p", "size": -1}]})",
         "expected u64"},
        {"ByteOrderMark", "\xEF\xBB\xBF{\"version\": 1, \"editor\": \"0.1.0\", \"entries\": []}", "at line 1 column 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = editor::training_maps::parse_cache(c.text);
        if (*c.error == '\0') {
            // The error is asked for only when the check fails, as GoogleTest evaluates what is
            // streamed into it only then.
            EXPECT_TRUE(read.has_value()) << read.error().to_string();
        } else {
            ASSERT_FALSE(read.has_value());
            // A part of the sentence is enough here, unlike in the answers above, so most cases
            // leave the position open.
            EXPECT_THAT(read.error().to_string(), HasSubstr(c.error));
        }
    }
}

TEST(TrainingMapCache, StoresAndReadsBackByteForByte)
{
    platform::testing::TempFolder temp;
    // The test doesn't create the `config` folder, so storing has to make the missing parent
    // itself.
    const fs::path file = temp.path() / "config" / "training-maps.json";
    const Cache cache = sample_cache();
    ASSERT_TRUE(editor::training_maps::store_cache(file, cache).has_value());
    const std::string text = base::read_file(file, test_file_limit).value();
    // Fixes the order of the members, the indent of two spaces and the time written out digit by
    // digit.
    EXPECT_TRUE(text.starts_with("{\n  \"version\": 1,\n  \"editor\": \"0.1.0\",\n  \"entries\": [\n    {\n"
                                   "      \"pack\": \"/steam/workshop/content/730/1/aim.vpk\",\n      \"size\": 1234,\n"
                                   "      \"modified\": 1700000000123456789,\n"))
        << text;
    // A missing guess is written as null rather than left out, although the reader takes both.
    EXPECT_THAT(text, HasSubstr("\"guess\": null,"));
    EXPECT_THAT(text, HasSubstr("\"found\": {\n        \"Err\": \"the package holds no map\"\n      }"));
    EXPECT_FALSE(text.ends_with("\n"));
    EXPECT_EQ(editor::training_maps::load_cache(file), cache);
    // Stored again, the same cache gives the same text.
    ASSERT_TRUE(editor::training_maps::store_cache(file, editor::training_maps::load_cache(file)).has_value());
    EXPECT_EQ(base::read_file(file, test_file_limit).value(), text);
    // The new text goes through a file of this name beside the target; none may stay behind after
    // a good store.
    EXPECT_FALSE(fs::exists(temp.path() / "config" / "training-maps.json.tmp"));
}

TEST(TrainingMapCache, OnlyThisEditorsCacheIsUsed)
{
    platform::testing::TempFolder temp;
    const fs::path file = temp.path() / "training-maps.json";
    // No file has been written yet: a first start gives an empty cache, not a failure.
    EXPECT_EQ(editor::training_maps::load_cache(file), Cache{});
    // Another format version, another editor version and a text that isn't JSON end the same way.
    // load_cache returns a plain Cache with no error, so a caller can't tell these from a missing
    // file and just starts with no entries.
    for (const char* text : {R"({"version": 2, "editor": "0.1.0", "entries": []})",
                             R"({"version": 1, "editor": "0.1.1", "entries": []})", "not json"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(base::write_file_atomic(file, text, "t").has_value());
        EXPECT_EQ(editor::training_maps::load_cache(file), Cache{});
    }
}

TEST(TrainingMapCache, AFailedStoreKeepsTheOldFile)
{
    platform::testing::TempFolder temp;
    const fs::path file = temp.path() / "training-maps.json";
    ASSERT_TRUE(editor::training_maps::store_cache(file, sample_cache()).has_value());
    const std::string old = base::read_file(file, test_file_limit).value();

    Cache bad = sample_cache();
    // The byte 0xFF occurs nowhere in UTF-8, so this path can't be put into a JSON text and the
    // store fails before there is anything to write.
    bad.entries[0].pack = fs::path("/steam/\xff.vpk");
    auto refused = editor::training_maps::store_cache(file, bad);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(editor::training_maps::to_string(refused.error()), "path contains invalid UTF-8 characters");

    // A folder now holds the temporary file's name, so this store fails at the other end: its text
    // is fine but can't be written.
    fs::create_directory(temp.path() / "training-maps.json.tmp");
    EXPECT_FALSE(editor::training_maps::store_cache(file, Cache{}).has_value());
    // One comparison covers both failures. The second store was given an empty cache, so any write
    // that got through would show as a different text.
    EXPECT_EQ(base::read_file(file, test_file_limit).value(), old);
}

TEST(TrainingMapCache, CurrentEntries)
{
    // Stored with backslashes and asked for with slashes below: the two separators count as the
    // same, as do doubled and trailing ones. Letter case still matters, and so does a leading
    // slash.
    const Entry entry{"C:\\steam\\workshop\\aim.vpk", 100, 5000, std::string("x")};
    EXPECT_TRUE(editor::training_maps::is_current(entry, "C:/steam/workshop/aim.vpk", 100, 5000));
    EXPECT_TRUE(editor::training_maps::is_current(entry, "C:/steam//workshop/aim.vpk/", 100, 5000));
    // Size and time are compared for equality, so any difference makes the entry stale.
    EXPECT_FALSE(editor::training_maps::is_current(entry, "C:/steam/workshop/aim.vpk", 100, 5001));
    EXPECT_FALSE(editor::training_maps::is_current(entry, "C:/steam/workshop/aim.vpk", 101, 5000));
    EXPECT_FALSE(editor::training_maps::is_current(entry, "C:/steam/workshop/Aim.vpk", 100, 5000));
    EXPECT_FALSE(editor::training_maps::same_path("/steam/aim.vpk", "steam/aim.vpk"));
}

TEST(TrainingMapCache, PackStampFollowsThePacksFiles)
{
    platform::testing::TempFolder temp;
    const std::vector<fs::path> files = {temp.path() / "aim_dir.vpk", temp.path() / "aim_000.vpk"};
    ASSERT_TRUE(base::write_file_atomic(files[0], "12345", "t").has_value());
    ASSERT_TRUE(base::write_file_atomic(files[1], "123", "t").has_value());
    // Taken from the file and not from a clock, so that the single nanosecond added later counts
    // from the time the file system really stored.
    const fs::file_time_type newest = fs::last_write_time(files[1]);
    // Makes the first file the older one, so a stamp that looked only at the head of the list
    // would miss the later change.
    fs::last_write_time(files[0], newest - std::chrono::seconds(5));

    auto stamp = editor::training_maps::pack_stamp(files);
    ASSERT_TRUE(stamp.has_value()) << stamp.error().to_string();
    // The sizes are added up: 5 bytes and 3 bytes.
    EXPECT_EQ(stamp->size, 8u);
    const Entry entry{temp.path() / "aim_dir.vpk", stamp->size, stamp->modified, std::string()};
    EXPECT_TRUE(editor::training_maps::is_current(entry, files[0], stamp->size, stamp->modified));

    // The same size, the newest file touched one nanosecond later: the pack is read again.
    fs::last_write_time(files[1], newest + std::chrono::nanoseconds(1));
    auto touched = editor::training_maps::pack_stamp(files).value();
    EXPECT_EQ(touched.size, stamp->size);
    // The stamp counts in nanoseconds and follows the newest file. Anything coarser would hide
    // this change, as the size is still 8.
    EXPECT_EQ(touched.modified, stamp->modified + 1);
    EXPECT_FALSE(editor::training_maps::is_current(entry, files[0], touched.size, touched.modified));

    const std::vector<fs::path> missing = {temp.path() / "gone.vpk"};
    // A pack with a missing file gets no stamp at all, rather than one that counts the file as
    // empty.
    EXPECT_FALSE(editor::training_maps::pack_stamp(missing).has_value());
}

TEST(ListPruning, PacksAndArenaIds)
{
    using editor::training_maps::forget_pack;
    using editor::training_maps::keep_found;
    const std::vector<Entry> all = {Entry{"/w/a.vpk", 1, 1, std::string()}, Entry{"C:\\w\\b.vpk", 2, 2, std::string()},
                                    Entry{"/w/c.vpk", 3, 3, std::string()}};
    // Each entry has a size of its own, 1, 2 or 3, which names it in the results however its path
    // is spelled.
    auto packs = [](const std::vector<Entry>& entries) {
        std::vector<std::uint64_t> sizes;
        for (const Entry& e : entries)
            sizes.push_back(e.size);
        return sizes;
    };

    std::vector<Entry> entries = all;
    // Nothing found means nothing kept: an empty list is not read as "unknown, leave everything".
    keep_found(entries, std::vector<fs::path>{});
    EXPECT_TRUE(entries.empty());
    entries = all;
    // Named in reverse order and with slashes for `C:\w\b.vpk`: the result {2, 3} shows that the
    // entries keep their own order and that paths are matched by meaning, not by spelling.
    const std::vector<fs::path> found = {"/w/c.vpk", "C:/w/b.vpk"};
    keep_found(entries, std::span<const fs::path>(found));
    EXPECT_EQ(packs(entries), (std::vector<std::uint64_t>{2, 3}));

    entries = all;
    forget_pack(entries, "/nowhere.vpk");
    EXPECT_EQ(packs(entries), (std::vector<std::uint64_t>{1, 2, 3}));
    // Works on the list the call before left whole, so only the entry of size 2 goes.
    forget_pack(entries, "C:/w//b.vpk");
    EXPECT_EQ(packs(entries), (std::vector<std::uint64_t>{1, 3}));

    struct Arena {
        std::string id;
        std::string name;
    };
    const std::vector<Arena> list = {{"abc", "One"}, {"Def", "Two"}};
    using editor::arena_list::known_id;
    EXPECT_EQ(known_id<Arena>("Def", list), "Def");
    // Ids are matched with their letter case: "def" is not "Def", and an id the list doesn't hold
    // comes back as none.
    EXPECT_EQ(known_id<Arena>("def", list), std::nullopt);
    EXPECT_EQ(known_id<Arena>(std::nullopt, list), std::nullopt);
    EXPECT_EQ(known_id<Arena>("abc", {}), std::nullopt);
}

TEST(ProblemMessage, SentencesForFailures)
{
    using editor::api::ApiFailure;
    using editor::api::FailureDetails;
    struct Case {
        const char* name;
        ApiFailure failure;
        const char* text;
    };
    // Details are given by position: the size limit in bytes, the reasons, the rules revision, the
    // arena's revision. Left out, there are none, which is not the same as details with nothing in
    // them.
    auto failure = [](std::uint16_t status, std::string code, std::optional<FailureDetails> details = {}) {
        ApiFailure f;
        f.status = status;
        f.code = std::move(code);
        f.details = std::move(details);
        return f;
    };
    // Status 0 stands for no answer at all. The code is set on purpose, to show that it is not
    // looked at then.
    ApiFailure no_answer = failure(0, "arena.exists");
    ApiFailure no_answer_why = failure(0, "");
    no_answer_why.message = "connection refused";
    ApiFailure slow_down = failure(429, "");
    slow_down.retry_after = 30;
    ApiFailure too_old = failure(426, "editor.too_old");
    too_old.min_version = "0.2.0";
    // The cases fix which rule wins. No answer comes first; a known code has its own sentence, so
    // `auth.banned` doesn't end as an expired sign-in, though other `auth.` codes do even with
    // status 500. `arena.not_found` goes before its status 404. What is left shows the code with
    // the status, or the bare status when there is no code.
    const Case cases[] = {
        {"NoAnswerBeatsTheCode", no_answer, "No answer from the server."},
        {"NoAnswerWithReason", no_answer_why, "No answer from the server (connection refused)."},
        {"TooLargeBeatsReasons", failure(422, "arena.invalid", FailureDetails{4096, {"a", "b"}, {}, {}}),
         "The arena is too large for the server (at most 4096 bytes)."},
        {"ArenaReasons", failure(422, "arena.invalid", FailureDetails{{}, {"Bots[0]: no id", "no spawn"}, {}, {}}),
         "The server refused the arena:\nBots[0]: no id\nno spawn"},
        {"ValidationWithoutDetails", failure(422, "validation.failed"), "The server refused the request"},
        {"RunLogReasons", failure(422, "run.invalid", FailureDetails{{}, {"late"}, {}, {}}),
         "The server refused the run log:\nlate"},
        {"SignInExpired", failure(401, "something.else"), "Sign-in expired"},
        {"AuthCodeOnAnyStatus", failure(500, "auth.session_gone"), "Sign-in expired"},
        {"TableBeforeStatus", failure(404, "arena.not_found"),
         "The arena isn't there: it was deleted, or it is another player's private arena."},
        {"BannedIsInTheTable", failure(403, "auth.banned"), "This account is banned."},
        {"PlainStatus", failure(503, ""), "HTTP 503"},
        {"UnknownCode", failure(409, "arena.brand_new"), "arena.brand_new (HTTP 409)"},
        {"MovedOnWithRevision", failure(409, "arena.revision_moved_on", FailureDetails{{}, {}, {}, 7}),
         "It changed elsewhere: the server is at revision 7."},
        {"MovedOnWithout", failure(409, "arena.revision_moved_on"), "It changed elsewhere."},
        {"RulesRevision", failure(409, "run.rules_revision_mismatch", FailureDetails{{}, {}, "r12", {}}),
         "The arena's rules changed since the run (now r12)."},
        {"TooManyWithWait", slow_down, "Too many attempts: try again in 30 s."},
        {"TooManyWithoutWait", failure(429, ""), "Too many attempts: try again in a moment."},
        {"TooOldWithVersion", too_old, "This editor is too old for the server: update to 0.2.0 or newer"},
        {"TooOldWithout", failure(426, ""), "This editor is too old for the server: update it"},
        {"TeamLibrary", failure(409, "arena.in_team_library"),
         "An arena in a team's library can't be published. Copy it to your library and publish the copy."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editor::api::problem_message(c.failure), c.text);
    }
}

} // namespace

#include "tolvo-editor/services/play/run_summary.h"

namespace {

TEST(RunSummary, TextsOfARun)
{
    using editor::local_server::RunResult;
    struct Case {
        const char* name;
        RunResult run;
        const char* text;
    };
    // Seconds are rounded to one decimal, so 9.96 gives 10.0 and 0.04 gives 0.0. A count of
    // exactly 1 takes the singular; 0 takes the plural. A failure without a reason shows the
    // result's own word in the brackets, other results drop the reason, and a run without a result
    // shows only its number, whatever its seconds and kills.
    const Case cases[] = {
        {"win", {.n = 2, .result = "Win", .seconds = 12.34, .kills = 3, .deaths = 0},
         "\u201cMid\u201d cleared in 12.3 s \u00b7 3 kills \u00b7 0 deaths"},
        {"one of each is singular", {.n = 1, .result = "Win", .seconds = 9.96, .kills = 1, .deaths = 1},
         "\u201cMid\u201d cleared in 10.0 s \u00b7 1 kill \u00b7 1 death"},
        {"fail with a reason", {.result = "Fail", .reason = "Time", .seconds = 60, .kills = 2, .deaths = 1},
         "\u201cMid\u201d failed (Time) after 60.0 s \u00b7 2 kills \u00b7 1 death"},
        {"fail without a reason", {.result = "Fail", .seconds = 0.04, .kills = 0, .deaths = 2},
         "\u201cMid\u201d failed (Fail) after 0.0 s \u00b7 0 kills \u00b7 2 deaths"},
        {"another result", {.result = "Abandoned", .reason = "ignored", .seconds = 5.26, .kills = 11, .deaths = 1},
         "\u201cMid\u201d: Abandoned after 5.3 s \u00b7 11 kills \u00b7 1 death"},
        {"no result", {.n = 7, .seconds = 3, .kills = 1}, "\u201cMid\u201d: run 7 ended"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editor::play::run_summary("Mid", c.run), c.text);
    }
}

} // namespace
