// The showcase folder on a real temporary folder: names and keys, the removal guard, atomic writes, the tidy for
// the current build, pruning, the index from the folders and its file, the budget trim and the entry readers.
#include "core/showcase/cache_folders.h"
#include "core/showcase/entry_pictures.h"
#include "core/showcase/index.h"
#include "core/showcase/trim.h"

#include "base/file.h"

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include "test-support/temp_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;
using namespace showcase;

// Creates missing parent folders and replaces an existing file. The stream is a temporary that
// closes at the end of its statement, so the bytes can be read back by the next line of a test.
void put(const fs::path& file, std::string_view bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Catches the log lines of one test.
class LogCapture {
public:
    // Swaps the process-wide default logger for one that writes into `lines_`. Captures may nest:
    // an inner one remembers the outer one's logger and puts it back first, since locals are
    // destroyed in reverse order.
    LogCapture()
    {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(lines_);
        logger_ = std::make_shared<spdlog::logger>("capture", sink);
        logger_->set_level(spdlog::level::trace);
        previous_ = spdlog::default_logger();
        spdlog::set_default_logger(logger_);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    std::string text() const { return lines_.str(); }

private:
    // Declared before the logger, because the sink keeps a reference to this stream; members go in
    // reverse order, so the stream outlives `logger_`.
    std::ostringstream lines_;
    std::shared_ptr<spdlog::logger> logger_;
    std::shared_ptr<spdlog::logger> previous_;
};

// Gives each test its own temporary folder. `root_` lies one level below `base_`, which leaves
// room for files outside the showcase folder but still inside the temporary one.
class ShowcaseCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        base_ = temp_->path();
        root_ = base_ / "showcase";
        fs::create_directories(root_);
    }
    void TearDown() override { temp_.reset(); }
    std::optional<test_support::TempFolder> temp_{std::in_place, "showcase-cache"};
    fs::path base_;
    fs::path root_;
};

// The folder name of "arena-a"; the tests also use it wherever a key needs some valid hash, such
// as after "zeduva-".
const std::string hash_a = cache::id_folder_name("arena-a");

TEST(ShowcaseNames, SafeNames)
{
    struct Case {
        const char* name;
        std::string text;
        bool safe;
    };
    // A build label becomes a folder directly in the showcase folder, so the names already used
    // there are refused. The comparison respects case, as "Scratch" shows, and 64 characters is
    // the longest length allowed.
    const Case cases[] = {
        {"empty", "", false},
        {"long", std::string(65, 'a'), false},
        {"longest", std::string(64, 'a'), true},
        {"dashes", "---", false},
        {"dots", "...", false},
        {"mixed", "a.b_c-1", true},
        {"capital scratch", "Scratch", true},
        {"scratch", "scratch", false},
        {"documents", "documents", false},
        {"index", "index.json", false},
        {"settings", "settings.json", false},
        {"slash", "a/b", false},
        {"space", "a b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cache::is_safe_name(c.text), c.safe);
    }
}

TEST(ShowcaseNames, EntryKeys)
{
    const std::string hash(32, 'a');
    struct Case {
        const char* name;
        std::string key;
        bool valid;
    };
    // A key is build, rules, arena hash, revision and entry name. The revision must be in its one
    // canonical spelling, so 007, +7 and -0 fail, while the digits after "r" may have leading
    // zeros. 2147483648 is one past the largest 32-bit signed revision.
    const Case cases[] = {
        {"arena", "b1/r8/" + hash + "/7/arena", true},
        {"negative revision", "b1/r8/" + hash + "/-7/arena", true},
        {"zeduva", "b1/r8/" + hash + "/0/zeduva-" + hash, true},
        {"leading zero rules", "b1/r008/" + hash + "/7/arena", true},
        {"leading zero revision", "b1/r8/" + hash + "/007/arena", false},
        {"plus revision", "b1/r8/" + hash + "/+7/arena", false},
        {"minus zero", "b1/r8/" + hash + "/-0/arena", false},
        {"too big revision", "b1/r8/" + hash + "/2147483648/arena", false},
        {"upper hash", "b1/r8/" + std::string(32, 'A') + "/7/arena", false},
        {"short hash", "b1/r8/" + std::string(31, 'a') + "/7/arena", false},
        {"rules without digits", "b1/r/" + hash + "/7/arena", false},
        {"rules of 11 digits", "b1/r12345678901/" + hash + "/7/arena", false},
        {"unsafe build", "scratch/r8/" + hash + "/7/arena", false},
        {"four parts", "b1/r8/" + hash + "/7", false},
        {"six parts", "b1/r8/" + hash + "/7/arena/x", false},
        {"other last", "b1/r8/" + hash + "/7/zeduva", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cache::is_entry_key(c.key), c.valid);
    }
}

// The one-segment key of an entry that picture addresses carry, and how a route reads one back: only the canonical
// text of the current build and renderer version names a revision.
TEST(ShowcaseNames, VersionTexts)
{
    EXPECT_EQ(cache::version_text("1.40.8.5", 8, 7), "1.40.8.5-r8-7");
    // The minus sign of the revision follows the separating dash, hence two dashes in a row.
    EXPECT_EQ(cache::version_text("b1", 0, -3), "b1-r0--3");
    // The largest version and the lowest revision have to print in full, without wrapping or
    // losing the sign.
    EXPECT_EQ(cache::version_text("b1", 4294967295u, std::numeric_limits<std::int32_t>::min()),
              "b1-r4294967295--2147483648");
    EXPECT_EQ(cache::version_text("b1", 8, 0), "b1-r8-0");

    struct Case {
        const char* name;
        std::string key;
        std::optional<std::int32_t> revision;
    };
    // Unlike in an entry key, the version must match the text of the current one, so "r08" is
    // refused. "b1.1" begins with the current build's name and still must not pass for it.
    const Case cases[] = {
        {"canonical", "b1-r8-7", 7},
        {"zero", "b1-r8-0", 0},
        {"negative", "b1-r8--3", -3},
        {"lowest", "b1-r8--2147483648", std::numeric_limits<std::int32_t>::min()},
        {"highest", "b1-r8-2147483647", 2147483647},
        {"plus sign", "b1-r8-+5", std::nullopt},
        {"leading zero", "b1-r8-05", std::nullopt},
        {"minus zero", "b1-r8--0", std::nullopt},
        {"lone sign", "b1-r8--", std::nullopt},
        {"no revision", "b1-r8-", std::nullopt},
        {"overflow", "b1-r8-2147483648", std::nullopt},
        {"trailing text", "b1-r8-7x", std::nullopt},
        {"a space", "b1-r8- 7", std::nullopt},
        {"another build", "b0-r8-7", std::nullopt},
        {"a longer build", "b1.1-r8-7", std::nullopt},
        {"another renderer version", "b1-r9-7", std::nullopt},
        {"renderer version with a leading zero", "b1-r08-7", std::nullopt},
        {"the cache folder's key", "b1/r8/" + std::string(32, 'a') + "/7/arena", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cache::revision_of_version_text(c.key, "b1", 8), c.revision);
    }
}

TEST(ShowcaseNames, FrameNumbers)
{
    struct Case {
        const char* name;
        std::optional<std::uint32_t> number;
    };
    // At least six digits are needed and more are allowed, so seven digits still read as 42. The
    // last number that fits 32 bits is taken and the next one refused, and the extension must be
    // in lower case.
    const Case cases[] = {
        {"000042.jpg", 42},         {"42.jpg", std::nullopt},         {"00042.jpg", std::nullopt},
        {"4294967295.jpg", 4294967295u}, {"4294967296.jpg", std::nullopt}, {"000042.JPG", std::nullopt},
        {"0000a2.jpg", std::nullopt}, {"0000042.jpg", 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frame_number(c.name), c.number);
    }
}

TEST(ShowcaseNames, IdFoldersAndPaths)
{
    // The digest of "abc" begins ba7816bf8f01cfea414140de5dae2223.
    EXPECT_EQ(cache::id_folder_name("abc"), "ba7816bf8f01cfea414140de5dae2223");
    const fs::path root = "/data/showcase";
    // The arena and the zeduva share one id here, so the same hash appears twice in the path. The
    // revision stands as plain text with its sign.
    auto entry = cache::entry_folder(root, "b1", 8, "abc", -3, std::string("abc"));
    EXPECT_EQ(entry, root / "b1/r8/ba7816bf8f01cfea414140de5dae2223/-3/zeduva-ba7816bf8f01cfea414140de5dae2223");
    std::string key = cache::key_of_path(root, entry);
    EXPECT_TRUE(cache::is_entry_key(key)) << key;
    // The key leads back to the very folder it was made from, which lets the index store keys
    // instead of paths.
    EXPECT_EQ(cache::entry_folder_of_key(root, key), entry);
    // Has five segments like a real key, but ".." is not a rules folder, so no path is formed from
    // it.
    EXPECT_EQ(cache::entry_folder_of_key(root, "b1/../x/y/z"), std::nullopt);
    EXPECT_EQ(cache::document_file(root, "abc", 12),
              root / "documents/ba7816bf8f01cfea414140de5dae2223/document-12.json");
}

// A folder the walk cannot open adds nothing, and the walk goes on with the rest: here every deep folder is out of
// reach of a process that may hold only a few more files open at once.
TEST_F(ShowcaseCache, TheSizeGoesOnPastFoldersItCannotList)
{
    std::uint64_t expected = 0;
    for (int chain = 0; chain < 16; ++chain) {
        fs::path folder = root_ / ("chain-" + std::to_string(chain));
        // Sizes of 1 to 16 bytes differ per chain, so a wrong total hints at which top file was
        // missed.
        std::string bytes(static_cast<std::size_t>(chain + 1), 'x');
        put(folder / "top.bin", bytes);
        expected += bytes.size();
        for (int depth = 0; depth < 12; ++depth)
            folder /= "d";
        put(folder / "deep.bin", "12345");
        expected += 5;
    }
    put(root_ / "loose.bin", "abc");
    expected += 3;
    // The top files add up to 136 bytes, the deep ones to 80 and the loose one to 3, which makes
    // 219 with descriptors to spare.
    EXPECT_EQ(cache::size_on_disk(root_), expected);

    std::size_t open_now = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++open_now;
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit few = before;
    // Only the soft limit is lowered; the hard one stays, so the process may raise it again
    // without privileges. The count includes the descriptor the listing itself held open.
    few.rlim_cur = static_cast<rlim_t>(open_now + 4);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    std::uint64_t counted = cache::size_on_disk(root_);
    // Restored before the result is checked, because reporting and the following tests need
    // descriptors too.
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &before), 0);
    EXPECT_EQ(counted, expected);

    // A missing folder counts as empty rather than as an error, and a path that is itself a file
    // counts with its own size.
    EXPECT_EQ(cache::size_on_disk(root_ / "missing"), 0u);
    EXPECT_EQ(cache::size_on_disk(root_ / "loose.bin"), 3u);
}

TEST_F(ShowcaseCache, TheRemovalGuardRefusesAnythingNotStrictlyInside)
{
    put(base_ / "outside.txt", "x");
    put(root_ / "inside/file", "x");
    LogCapture log;
    // Four ways of not being strictly inside: the root itself, a path whose dots climb above it, a
    // file beside it, and a detour that ends at the root again. Comparing the bare path text would
    // let the second through, since it begins with the root.
    cache::remove_folder(root_, root_);
    cache::remove_folder(root_, root_ / "inside" / ".." / "..");
    cache::remove_file(root_, base_ / "outside.txt");
    cache::remove_folder(root_, root_ / ".." / "showcase");
    EXPECT_TRUE(fs::exists(root_ / "inside/file"));
    EXPECT_TRUE(fs::exists(base_ / "outside.txt"));
    auto text = log.text();
    std::size_t refusals = 0;
    // The search resumes one character past each hit, so repeated messages are counted one by one.
    for (auto at = text.find("a delete outside the showcase's folder was refused"); at != std::string::npos;
         at = text.find("a delete outside the showcase's folder was refused", at + 1))
        ++refusals;
    EXPECT_EQ(refusals, 4u) << text;

    // Takes over the default logger from `log`, so the refusals above do not count here. Removing
    // a folder that is already gone is no error and logs nothing.
    LogCapture quiet;
    cache::remove_folder(root_, root_ / "missing");
    cache::remove_folder(root_, root_ / "inside");
    EXPECT_FALSE(fs::exists(root_ / "inside"));
    EXPECT_EQ(quiet.text(), "");
}

TEST_F(ShowcaseCache, AtomicWritesReplaceWholeAndLeaveNothingOnFailure)
{
    // Neither "a" nor "b" exists yet, so the first write also has to create the parents; the
    // second has to replace a file already there.
    const fs::path file = root_ / "a/b/plan.json";
    ASSERT_TRUE(cache::write_file_atomically(file, "one"));
    ASSERT_TRUE(cache::write_file_atomically(file, "two"));
    EXPECT_EQ(*base::read_file(file, test_file_limit), "two");
    // A rename over a folder fails: the folder stays and no temporary is left beside it.
    fs::create_directories(root_ / "taken/inner");
    EXPECT_FALSE(cache::write_file_atomically(root_ / "taken", "x"));
    for (const auto& entry : fs::directory_iterator(root_))
        EXPECT_FALSE(entry.path().filename().string().ends_with(".part")) << entry.path();
    EXPECT_TRUE(fs::is_directory(root_ / "taken/inner"));
}

TEST_F(ShowcaseCache, PreparingKeepsTheCurrentBuildAndRulesOnly)
{
    // Only the folder spelled exactly "r12" is current. "r012" reads as the same number but is
    // removed, because new pictures are looked up under the canonical name.
    put(root_ / "b1/r12/x/1/arena/plan.json", "{}");
    put(root_ / "b1/r11/x/1/arena/plan.json", "{}");
    put(root_ / "b1/r012/x/1/arena/plan.json", "{}");
    put(root_ / "b0/r12/x/1/arena/plan.json", "{}");
    put(root_ / "documents" / hash_a / "document-3.json", "{}");
    // A ".part" file is what an interrupted write leaves behind. One lies among the documents and
    // one deep in the current build, since the tidy has to reach both.
    put(root_ / "documents" / hash_a / "document-4.json.7-1.part", "{");
    put(root_ / "b1/r12/x/1/arena/start.jpg.7-2.part", "{");
    put(root_ / "scratch/old", "x");
    put(root_ / "index.json", "{}");
    put(root_ / "settings.json", "{}");
    ASSERT_TRUE(cache::prepare_folders(root_, "b1", 12));
    EXPECT_TRUE(fs::exists(root_ / "b1/r12/x/1/arena/plan.json"));
    EXPECT_FALSE(fs::exists(root_ / "b1/r11"));
    EXPECT_FALSE(fs::exists(root_ / "b1/r012"));
    EXPECT_FALSE(fs::exists(root_ / "b0"));
    EXPECT_TRUE(fs::exists(root_ / "documents" / hash_a / "document-3.json"));
    EXPECT_FALSE(fs::exists(root_ / "documents" / hash_a / "document-4.json.7-1.part"));
    EXPECT_FALSE(fs::exists(root_ / "b1/r12/x/1/arena/start.jpg.7-2.part"));
    // The scratch folder itself has to exist afterwards, only without its old content.
    EXPECT_TRUE(fs::is_directory(root_ / "scratch"));
    EXPECT_FALSE(fs::exists(root_ / "scratch/old"));
    EXPECT_TRUE(fs::exists(root_ / "index.json"));

    LogCapture log;
    // A label that cannot name a folder is refused before anything is removed; otherwise the tidy
    // would treat the real build as an old one.
    EXPECT_FALSE(cache::prepare_folders(root_, "..", 12));
    EXPECT_NE(log.text().find("a game build that cannot name the showcase's folder build=.."), std::string::npos);
    EXPECT_TRUE(fs::exists(root_ / "b1/r12"));
}

TEST_F(ShowcaseCache, ClearingKeepsTheSettings)
{
    put(root_ / "settings.json", R"({"render":false})");
    put(root_ / "index.json", "{}");
    put(root_ / "b1/r8/x/1/arena/plan.json", "{}");
    cache::clear_all(root_);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(root_))
        left.push_back(entry.path().filename().string());
    // A listing has no set order, but with one name left the comparison is still exact. The index
    // goes along with the pictures.
    EXPECT_EQ(left, std::vector<std::string>{"settings.json"});
}

TEST_F(ShowcaseCache, PruningRemovesLowerRevisionsAndTheirDocuments)
{
    fs::path arena = cache::arena_folder(root_, "b1", 8, "arena-a");
    // Covers both sides of the revision kept, 5, and a name that is no number; "x" must be left
    // alone, as it cannot be compared with a revision.
    for (const char* name : {"3", "4", "5", "6", "x"})
        put(arena / name / "arena/plan.json", "{}");
    for (int revision : {3, 4, 5})
        put(cache::document_file(root_, "arena-a", revision), "{}");
    auto removed = cache::prune_arena(root_, "b1", 8, "arena-a", 5);
    // What comes back are the keys of the removed revision folders, without an entry name, so one
    // key stands for the arena's picture and its zeduvas alike.
    EXPECT_EQ(removed, (std::vector<std::string>{"b1/r8/" + hash_a + "/3", "b1/r8/" + hash_a + "/4"}));
    for (const char* name : {"5", "6", "x"})
        EXPECT_TRUE(fs::exists(arena / name)) << name;
    EXPECT_FALSE(fs::exists(arena / "3"));
    EXPECT_FALSE(fs::exists(arena / "4"));
    // Documents 3 and 4 went with their pictures. Revision 6 has pictures but never had a
    // document, so 5 is also the latest.
    EXPECT_EQ(cache::kept_documents(root_, "arena-a"), std::vector<std::int32_t>{5});
    EXPECT_EQ(cache::latest_document(root_, "arena-a"), 5);
    EXPECT_EQ(cache::latest_document(root_, "arena-b"), std::nullopt);
}

TEST_F(ShowcaseCache, TheIndexIsRebuiltFromValidEntryFolders)
{
    fs::path entry = cache::entry_folder(root_, "b1", 8, "arena-a", 2, std::nullopt);
    put(entry / "plan.json", "12345");
    put(entry / "gameplay/000000.jpg", "123");
    // Two folders that hold a plan but cannot be entries: "02" is not the canonical spelling of 2,
    // and "not-a-hash" is no id folder name.
    put(cache::arena_folder(root_, "b1", 8, "arena-a") / "02/arena/plan.json", "1");
    put(root_ / "b1/r8/not-a-hash/2/arena/plan.json", "1");
    auto index = cache::index_from_folders(root_, "b1", 8);
    ASSERT_EQ(index.entries.size(), 1u);
    EXPECT_EQ(index.entries.begin()->first, "b1/r8/" + hash_a + "/2/arena");
    // The 5 bytes of the plan and the 3 of the frame make 8. The folders do not tell when an entry
    // was shown, so its stamp and the index's `seq` start at 0.
    EXPECT_EQ(index.entries.begin()->second, (IndexEntry{8, 0}));
    EXPECT_EQ(index.seq, 0u);
}

TEST_F(ShowcaseCache, IndexFileRoundTripAndRefusals)
{
    const std::string h = hash_a;
    ShowcaseIndex index;
    // Put in with revision 8 before 7, while the expected text has 7 first: the maps are ordered
    // by key, so equal indexes give equal files.
    index.entries["b1/r1/" + h + "/8/arena"] = {10, 3};
    index.entries["b1/r1/" + h + "/7/arena"] = {5, 4};
    index.failed["b1/r1/" + h + "/7/zeduva-" + h] = ShowcaseReason::no_map;
    index.seq = 4;
    cache::write_index(index, root_);
    EXPECT_EQ(*base::read_file(root_ / "index.json", test_file_limit),
              R"({"entries":{"b1/r1/)" + h + R"(/7/arena":{"bytes":5,"shown":4},"b1/r1/)" + h +
                  R"(/8/arena":{"bytes":10,"shown":3}},"failed":{"b1/r1/)" + h + "/7/zeduva-" + h +
                  R"(":"no_map"},"seq":4})");
    auto read = cache::read_index(root_);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, index);

    // Keys that name no entry folder are dropped on reading, from both maps; the rest of the index stays.
    std::string upper = h;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::vector<std::string> kept = {"b1/r3/" + h + "/7/arena", "b1/r003/" + h + "/-2/zeduva-" + h};
    // Besides misspelled revisions the list holds a rules folder without digits, a zeduva without
    // its hash, a reserved build name, a hash in upper case and one segment too many.
    const std::vector<std::string> dropped = {
        "b1/r3/" + h + "/07/arena", "b1/r3/" + h + "/+7/arena", "b1/r3/" + h + "/-0/arena",
        "b1/r/" + h + "/7/arena",   "b1/r3/" + h + "/7/zeduva", "scratch/r3/" + h + "/7/arena",
        "b1/r3/" + upper + "/7/arena", "b1/r3/" + h + "/7/arena/x"};
    std::string entries;
    std::string failed;
    // The same keys go into both maps, so the filter is tested on entries and failures at once.
    for (const auto* keys : {&kept, &dropped})
        for (const std::string& key : *keys) {
            entries += (entries.empty() ? "" : ",") + ("\"" + key + R"(":{"bytes":1,"shown":1})");
            failed += (failed.empty() ? "" : ",") + ("\"" + key + R"(":"failed")");
        }
    put(root_ / "index.json", R"({"entries":{)" + entries + R"(},"failed":{)" + failed + R"(},"seq":9})");
    auto filtered = cache::read_index(root_);
    ASSERT_TRUE(filtered);
    EXPECT_EQ(filtered->seq, 9u);
    std::vector<std::string> entry_keys;
    for (const auto& [key, entry] : filtered->entries)
        entry_keys.push_back(key);
    std::vector<std::string> failed_keys;
    for (const auto& [key, reason] : filtered->failed)
        failed_keys.push_back(key);
    // The maps hand out their keys in byte order, in which "b1/r003" comes before "b1/r3"; the
    // expected list has to be sorted alike.
    std::vector<std::string> sorted_kept = kept;
    std::sort(sorted_kept.begin(), sorted_kept.end());
    EXPECT_EQ(entry_keys, sorted_kept);
    EXPECT_EQ(failed_keys, sorted_kept);

    // Absent members take their defaults, so an empty object is a valid, empty index.
    auto empty = parse_index("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, ShowcaseIndex{});
    // A record may also come as the array of its member values in their order; trailing ones may be left out.
    auto listed = parse_index(R"([{"k":[10,3],"j":{"shown":4,"bytes":5}},{"f":"no_map"},4])");
    ASSERT_TRUE(listed) << listed.error();
    EXPECT_EQ(listed->entries, (std::map<std::string, IndexEntry>{{"j", {5, 4}}, {"k", {10, 3}}}));
    EXPECT_EQ(listed->failed, (std::map<std::string, ShowcaseReason>{{"f", ShowcaseReason::no_map}}));
    EXPECT_EQ(listed->seq, 4u);
    auto shortened = parse_index(R"([{"k":[1,2]}])");
    ASSERT_TRUE(shortened) << shortened.error();
    EXPECT_EQ(shortened->seq, 0u);
    EXPECT_TRUE(shortened->failed.empty());
    // The fallback is an index that differs from the empty one, so a failed parse could not pass
    // the comparison.
    EXPECT_EQ(parse_index("[]").value_or(ShowcaseIndex{{{"x", {}}}, {}, 1}), ShowcaseIndex{});
    // Texts refused as a whole: null for a member or the record, an unknown reason, an entry with
    // one value or three, a negative or fractional `seq`, a name given twice, one member too many,
    // and broken JSON. An entry needs both its values, unlike the index.
    for (const char* text : {R"({"entries":null})", R"({"seq":null})", R"({"failed":{"k":"lost"}})",
                             R"({"entries":{"k":{"bytes":1}}})", R"({"seq":-1})", R"({"seq":1.5})", "[",
                             R"({"seq":1,"seq":2})", R"([{},{},1,2])", R"([{"k":[1]}])", R"([{"k":[1,2,3]}])",
                             R"([null])", "7"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parse_index(text));
    }
    ShowcaseIndex last;
    last.seq = std::numeric_limits<std::uint64_t>::max();
    // The stamp stays at the maximum instead of wrapping to 0, which would make the entry shown
    // last look like the oldest.
    EXPECT_EQ(last.new_stamp(), std::numeric_limits<std::uint64_t>::max());
}

TEST_F(ShowcaseCache, TrimPlansFramesFirstThenWholeEntriesLeastRecentlyUsedFirst)
{
    constexpr std::uint64_t mb = 1000 * 1000;
    ShowcaseIndex index;
    std::vector<std::string> keys;
    for (int i = 0; i < 3; ++i) {
        keys.push_back(cache::key_of_path(root_, cache::entry_folder(root_, "b1", 8, "arena-" + std::to_string(i),
                                                                     1, std::nullopt)));
        // Three entries of 400 MB make 1200 MB. They are marked in turn, so keys[0] is the least
        // recently used.
        cache::set_bytes(index, keys.back(), 400 * mb);
        cache::mark_used(index, keys.back());
    }
    // Only the oldest entry has frames on disk: 250 bytes stand in for its 250 MB through the recorded size.
    fs::path oldest = *cache::entry_folder_of_key(root_, keys[0]);
    put(oldest / "gameplay/000000.jpg", std::string(250, 'x'));
    // A total equal to the budget is not over it, so there is nothing to plan.
    EXPECT_EQ(cache::trim_to_budget(index, root_, 1200 * mb, {}), std::nullopt);

    auto plan = cache::trim_to_budget(index, root_, 1000 * mb, {});
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->gameplay.size(), 1u);
    EXPECT_EQ(plan->gameplay[0].entry, keys[0]);
    // What remains is the recorded size less the frame bytes found on disk, 400 MB minus 250
    // bytes.
    EXPECT_EQ(plan->gameplay[0].remaining, 400 * mb - 250);
    // Frames of 250 bytes do not bring 1200 MB under 1000 MB: whole entries go, oldest first.
    ASSERT_EQ(plan->entries.size(), 1u);
    // Dropping this one entry brings the total to 800 MB, under the budget of 1000 MB, so the plan
    // stops there.
    EXPECT_EQ(plan->entries[0].entry, keys[0]);

    // A protected entry loses neither its frames nor its folder. The other two are planned
    // although the 400 MB left still exceed the budget of 100 MB.
    auto kept = cache::trim_to_budget(index, root_, 100 * mb, {keys[0]});
    ASSERT_TRUE(kept);
    for (const auto& item : kept->entries)
        EXPECT_NE(item.entry, keys[0]);
    EXPECT_TRUE(kept->gameplay.empty());
    EXPECT_EQ(kept->entries.size(), 2u);

    // Planning by itself changes no entry; only applying does. The second plan is never applied,
    // so two entries of 400 MB remain.
    cache::apply_trim(index, *plan);
    EXPECT_FALSE(index.entries.contains(keys[0]));
    EXPECT_EQ(cache::total_bytes(index), 800 * mb);
}

// An entry key at its longest, the `n`th of its kind.
std::string longest_key(std::size_t n)
{
    // The parts are 64 for the build, 13 for the rules with slashes, 32 for the hash, 20 for the
    // lowest revision up to "zeduva-" and 32 for the second hash, 161 characters together.
    return std::string(64, 'b') + "/r4294967295/" + cache::id_folder_name(std::to_string(n)) + "/-2147483648/zeduva-" +
           hash_a;
}

TEST_F(ShowcaseCache, TheIndexAtItsLargestReadsBack)
{
    ASSERT_EQ(longest_key(0).size(), longest_entry_key);
    ASSERT_TRUE(cache::is_entry_key(longest_key(0)));
    ShowcaseIndex index;
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    // Runs on through both loops, so no failure shares its key with an entry.
    std::size_t n = 0;
    // Twice the count a trim leaves, because entries can be added before the next trim takes them
    // away; the numbers are at their longest too.
    for (; n < 2 * most_index_entries; ++n)
        index.entries[longest_key(n)] = {most, most};
    for (std::size_t failed = 0; failed < most_failed_entries; ++failed, ++n)
        index.failed[longest_key(n)] = ShowcaseReason::no_install;
    index.seq = most;
    cache::write_index(index, root_);
    // The fullest index has to stay within the size limit of its file, and then come back
    // unchanged.
    EXPECT_LE(fs::file_size(root_ / "index.json"), index_file_limit);
    auto read = cache::read_index(root_);
    ASSERT_TRUE(read) << read.error();
    EXPECT_TRUE(*read == index);
}

TEST_F(ShowcaseCache, EntriesAndFailuresKeepACount)
{
    // Past the count a trim takes the least recently shown entries, however far under its budget the cache is.
    ShowcaseIndex index;
    // Goes three over the count, marking the entries in turn, so lower numbers were shown longer
    // ago.
    for (std::size_t n = 0; n < most_index_entries + 3; ++n) {
        cache::set_bytes(index, longest_key(n), 1);
        cache::mark_used(index, longest_key(n));
    }
    // With the largest possible budget, size cannot be the reason for this plan. Entry 1 is
    // protected, so the three to go are 0, 2 and 3.
    auto plan = cache::trim_to_budget(index, root_, std::numeric_limits<std::uint64_t>::max(), {longest_key(1)});
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->entries.size(), 3u);
    EXPECT_EQ(plan->entries[0].entry, longest_key(0));
    EXPECT_EQ(plan->entries[1].entry, longest_key(2));
    EXPECT_EQ(plan->entries[2].entry, longest_key(3));
    cache::apply_trim(index, *plan);
    EXPECT_EQ(index.entries.size(), most_index_entries);
    // At exactly the count nothing more is planned.
    EXPECT_EQ(cache::trim_to_budget(index, root_, std::numeric_limits<std::uint64_t>::max(), {}), std::nullopt);

    // A failure past the count forgets the first in key order; one already held takes its new reason in place.
    ShowcaseIndex failures;
    for (std::size_t n = 0; n < most_failed_entries + 2; ++n)
        failures.note_failed(longest_key(n), ShowcaseReason::no_map);
    EXPECT_EQ(failures.failed.size(), most_failed_entries);
    // The last key in order is certain to be held still, since forgetting starts from the first.
    const std::string held = failures.failed.rbegin()->first;
    failures.note_failed(held, ShowcaseReason::failed);
    // A new reason for a held key replaces the old one, so the count stays and no other failure is
    // pushed out.
    EXPECT_EQ(failures.failed.size(), most_failed_entries);
    EXPECT_EQ(failures.failed.at(held), ShowcaseReason::failed);
}

TEST_F(ShowcaseCache, EntryReadersFollowThePlanAndThePart)
{
    const fs::path entry = root_ / "entry";
    // Without a plan there is nothing to measure pictures against, so the folder gives no answer
    // at all.
    EXPECT_EQ(cache::read_gameplay_folder(entry, Part::all), std::nullopt);
    put(entry / "plan.json",
        R"({"stills":[{"id":"overview","kind":"overview"},{"id":"view-1","kind":"view"}],"poster":"overview",)"
        R"("gameplay":{"frames":200,"fps":30,"seconds":6.6,"cut":{"first":100,"frames":60},"marks":[3.5],)"
        R"("difficulty":"Hard","kills":2}})");
    put(entry / "overview.jpg", "O");
    auto lead = cache::read_gameplay_folder(entry, Part::lead);
    ASSERT_TRUE(lead);
    EXPECT_FALSE(lead->stills[0].done) << "a still without its thumbnail is not done";
    put(entry / "overview.thumb.jpg", "o");
    put(entry / "gameplay/000150.jpg", "f");
    // Frame 160 is the first one past the cut, which tells a reader of the cut from a reader of
    // the whole clip.
    put(entry / "gameplay/000160.jpg", "f");
    lead = cache::read_gameplay_folder(entry, Part::lead);
    ASSERT_TRUE(lead && lead->gameplay);
    EXPECT_EQ(lead->gameplay->first, 100u);
    EXPECT_EQ(lead->gameplay->frames, 60u);
    // Only frame 150 lies in the cut, so 1 of 60 is done and the part is far from complete.
    EXPECT_EQ(lead->gameplay->done, 1u);
    EXPECT_FALSE(lead->complete);
    auto poster = cache::read_gameplay_folder(entry, Part::poster);
    ASSERT_TRUE(poster);
    // The poster asks only for the overview with its thumbnail, so it is complete while the other
    // still and the frames are missing.
    EXPECT_TRUE(poster->complete);
    EXPECT_EQ(poster->gameplay, std::nullopt);
    auto all = cache::read_gameplay_folder(entry, Part::all);
    ASSERT_TRUE(all && all->gameplay);
    // For the whole clip both frames count, 150 and 160.
    EXPECT_EQ(all->gameplay->done, 2u);
    EXPECT_FALSE(all->complete);

    EXPECT_EQ(cache::read_picture(entry, cache::FullPicture{"overview"}), "O");
    EXPECT_EQ(cache::read_picture(entry, cache::Thumbnail{"overview"}), "o");
    EXPECT_EQ(cache::read_picture(entry, cache::FullPicture{"view-1"}), std::nullopt);
    // An id that is not among the plan's stills is refused, which also keeps a path from being
    // passed as an id.
    EXPECT_EQ(cache::read_picture(entry, cache::FullPicture{"../plan"}), std::nullopt);
    EXPECT_EQ(cache::read_picture(entry, cache::GameplayFrame{150}), "f");
    // The file is there, but 200 frames are numbered 0 to 199, so the plan has no such frame.
    put(entry / "gameplay/000200.jpg", "f");
    EXPECT_EQ(cache::read_picture(entry, cache::GameplayFrame{200}), std::nullopt);

    // Files past the sizes the helper and the launcher write are not taken in (the frame is a sparse file).
    fs::resize_file(entry / "gameplay/000150.jpg", 16 * 1024 * 1024 + 1);
    EXPECT_EQ(cache::read_picture(entry, cache::GameplayFrame{150}), std::nullopt);
    // White space after the JSON is allowed, so only the size of the file can be the reason for
    // refusing this plan.
    put(entry / "plan.json", R"({"stills":[{"id":"overview","kind":"overview"}]})" + std::string(1024 * 1024, ' '));
    EXPECT_EQ(cache::read_gameplay_folder(entry, Part::all), std::nullopt);
    // The picture is still on disk, but its id can no longer be checked against a plan, so it is
    // not given out.
    EXPECT_EQ(cache::read_picture(entry, cache::FullPicture{"overview"}), std::nullopt);
}

TEST_F(ShowcaseCache, CacheSizeCountsTheIndexAndTheDocuments)
{
    EXPECT_EQ(cache_size(root_ / "none"), 0u) << "no folder yet";
    put(root_ / "documents" / hash_a / "document-1.json", "12345");
    EXPECT_EQ(cache_size(root_), 5u) << "no index: the documents alone";
    const std::string key = "b1/r8/" + hash_a + "/1/";
    put(root_ / "index.json", R"({"entries":{")" + key + R"(arena":{"bytes":100,"shown":1},")" + key +
                                  "zeduva-" + hash_a + R"(":{"bytes":24,"shown":2}}})");
    // The index's recorded sizes, 100 and 24, plus 5 bytes of documents; the entry folders do not
    // exist and are not needed.
    EXPECT_EQ(cache_size(root_), 129u);
    put(root_ / "index.json", R"({"entries":{")" + key + R"(arena":{"bytes":18446744073709551615,"shown":1}}})");
    // Adding the 5 bytes of documents to the largest 64-bit number would wrap to 4.
    EXPECT_EQ(cache_size(root_), std::numeric_limits<std::uint64_t>::max()) << "saturates";
    // An index that does not read adds nothing, not the part of it that looks right.
    put(root_ / "index.json", R"({"entries":{")" + key + R"(arena":{"bytes":100,"shown":1},"x":{"bytes":-3}}})");
    // The 5 bytes are the document's, counted from its file whatever state the index is in.
    EXPECT_EQ(cache_size(root_), 5u);
}

} // namespace
