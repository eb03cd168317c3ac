#include "base/file.h"
#include "base/file_tail.h"
#include "base/input_file.h"

#include <filesystem>
#include "test-support/temp_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;

class AtomicWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = temp_.path();
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        fs::permissions(folder_, fs::perms::owner_all);
        fs::remove_all(folder_);
    }
    test_support::TempFolder temp_{"base-file"};
    fs::path folder_;
};

TEST_F(AtomicWrite, ReplacesTheTargetAndLeavesNoTemporary)
{
    auto target = folder_ / "state.json";
    ASSERT_TRUE(base::write_file_atomic(target, "old", "state.json.tmp").has_value());
    ASSERT_TRUE(base::write_file_atomic(target, "new contents", "state.json.tmp").has_value());
    EXPECT_EQ(base::read_file(target, test_file_limit).value(), "new contents");
    EXPECT_FALSE(fs::exists(folder_ / "state.json.tmp"));
}

TEST_F(AtomicWrite, AppliesTheRequestedModeEvenOverALeftoverTemporary)
{
    auto target = folder_ / "secrets";
    std::FILE* leftover = std::fopen((folder_ / ".secrets-tmp").c_str(), "w");
    ASSERT_NE(leftover, nullptr);
    std::fclose(leftover);
    ::chmod((folder_ / ".secrets-tmp").c_str(), 0666);
    ASSERT_TRUE(base::write_file_atomic(target, "token", ".secrets-tmp", {.mode = 0600}).has_value());
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A program that keeps its files to its user (umask 077) gets that for the default mode too, a fresh temporary or
// a leftover one alike: the umask takes its bits from the mode as it does from a file made by open.
TEST_F(AtomicWrite, TheUmaskTakesItsBitsFromTheModeEvenOverALeftoverTemporary)
{
    const mode_t before = ::umask(077);
    for (bool leftover : {false, true}) {
        SCOPED_TRACE(leftover ? "leftover" : "fresh");
        auto target = folder_ / (leftover ? "notes-old" : "notes-new");
        if (leftover) {
            std::FILE* file = std::fopen((folder_ / ".notes-tmp").c_str(), "w");
            ASSERT_NE(file, nullptr);
            std::fclose(file);
            ::chmod((folder_ / ".notes-tmp").c_str(), 0644);
        }
        ASSERT_TRUE(base::write_file_atomic(target, "a note", ".notes-tmp").has_value());
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    ::umask(before);
}

TEST_F(AtomicWrite, FailedRenameKeepsTargetAndRemovesTemporary)
{
    // A folder at the target's path cannot be replaced by a file: the rename fails after the temporary exists.
    auto target = folder_ / "occupied";
    fs::create_directories(target / "inside");
    auto result = base::write_file_atomic(target, "data", "occupied.tmp");
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().operation, "rename");
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_FALSE(fs::exists(folder_ / "occupied.tmp"));
    EXPECT_NE(result.error().to_string().find("could not rename"), std::string::npos);
}

// Kept, the replaced contents lie at the kept name, and the next write fills that file in place: shorter
// contents leave nothing of the longer ones behind, the file that was the target is what the kept name holds now,
// and no temporary remains after any write.
TEST_F(AtomicWrite, AReplacedFileKeptUnderItsOwnNameIsFilledInPlaceByTheNextWrite)
{
    auto target = folder_ / "index";
    auto temp = folder_ / "index.tmp";
    auto kept = folder_ / "index.previous";
    const base::AtomicWriteOptions keep{.keep_replaced_as = "index.previous"};
    ASSERT_TRUE(base::write_file_atomic(target, "the first and longest contents", "index.tmp", keep));
    EXPECT_FALSE(fs::exists(kept)); // nothing was replaced
    EXPECT_FALSE(fs::exists(temp));
    ASSERT_TRUE(base::write_file_atomic(target, "second", "index.tmp", keep));
    EXPECT_EQ(base::read_file(target, test_file_limit).value(), "second");
    EXPECT_EQ(base::read_file(kept, test_file_limit).value(), "the first and longest contents");
    EXPECT_FALSE(fs::exists(temp));
    struct stat spare {};
    ASSERT_EQ(::stat(kept.c_str(), &spare), 0);
    ASSERT_TRUE(base::write_file_atomic(target, "third", "index.tmp", keep));
    EXPECT_EQ(base::read_file(target, test_file_limit).value(), "third");
    EXPECT_EQ(base::read_file(kept, test_file_limit).value(), "second");
    EXPECT_FALSE(fs::exists(temp));
    struct stat now {};
    ASSERT_EQ(::stat(target.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, spare.st_ino);

    // A second name on the spare (someone else's file linked there) is not written through: the write makes a
    // file of its own.
    fs::remove(kept);
    auto other = folder_ / "other";
    std::FILE* file = std::fopen(other.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("someone else's", file);
    std::fclose(file);
    fs::create_hard_link(other, kept);
    ASSERT_TRUE(base::write_file_atomic(target, "fourth", "index.tmp", keep));
    EXPECT_EQ(base::read_file(target, test_file_limit).value(), "fourth");
    EXPECT_EQ(base::read_file(other, test_file_limit).value(), "someone else's");

    // A folder in the target's place is not swapped away: the write fails as it would without keeping.
    auto occupied = folder_ / "occupied";
    fs::create_directories(occupied / "inside");
    auto result = base::write_file_atomic(occupied, "data", "occupied.tmp", keep);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().operation, "rename");
    EXPECT_TRUE(fs::is_directory(occupied / "inside"));
    EXPECT_FALSE(fs::exists(folder_ / "occupied.tmp"));
}

// Contents given as pieces (more of them than one call of the system takes, some empty) make the file they make
// joined, whether the write keeps the replaced file or not.
TEST_F(AtomicWrite, PiecesAreWrittenOneAfterAnotherAsTheirJoinedText)
{
    std::vector<std::string> texts;
    for (int n = 0; n < 3000; ++n)
        texts.push_back(n % 7 == 0 ? std::string()
                                   : std::to_string(n) + std::string(static_cast<std::size_t>(n % 13), '.'));
    std::vector<std::string_view> pieces(texts.begin(), texts.end());
    std::string joined;
    for (const std::string& text : texts)
        joined += text;
    auto target = folder_ / "pieces";
    for (bool keep : {false, true, true}) {
        SCOPED_TRACE(keep);
        ASSERT_TRUE(base::write_file_atomic(target, pieces, "pieces.tmp", {.keep_replaced_as = keep ? "pieces.previous" : ""}));
        EXPECT_EQ(base::read_file(target, test_file_limit).value(), joined);
        pieces.pop_back(); // a shorter text each time
        joined.resize(joined.size() - texts[pieces.size()].size());
    }
}

// The kept file is written over only where the new contents differ from what it holds: whatever they have in
// common with it, where they differ (a first or last byte, a block's edge, past a read's span) and however their
// lengths compare, the file ends holding exactly the new contents.
TEST_F(AtomicWrite, AKeptFileWrittenOverWhereItDiffersHoldsExactlyTheNewContents)
{
    std::string held(300000, '.');
    for (std::size_t i = 0; i < held.size(); i += 97)
        held[i] = static_cast<char>('a' + i % 26);
    auto changed_at = [&](std::initializer_list<std::size_t> places) {
        std::string text = held;
        for (std::size_t place : places)
            text[place] = '#';
        return text;
    };
    struct Case {
        const char* name;
        std::string contents;
    };
    const Case cases[] = {
        {"the same", held},
        {"the first byte", changed_at({0})},
        {"the last byte", changed_at({held.size() - 1})},
        {"either side of a block's edge", changed_at({4095, 4096})},
        {"past a read's span and far apart", changed_at({262143, 262144, 10, 299000})},
        {"longer", held + std::string(5000, '+')},
        {"shorter", held.substr(0, 5000)},
        {"shorter than a block", held.substr(0, 100)},
        {"empty", ""},
        {"other throughout", std::string(300000, '-')},
    };
    const base::AtomicWriteOptions keep{.keep_replaced_as = "index.previous"};
    auto target = folder_ / "index";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second write leaves `held` at the kept name; the third fills that file with the case's text.
        ASSERT_TRUE(base::write_file_atomic(target, held, "index.tmp", keep));
        ASSERT_TRUE(base::write_file_atomic(target, "between", "index.tmp", keep));
        ASSERT_EQ(base::read_file(folder_ / "index.previous", test_file_limit).value(), held);
        const std::string_view pieces[] = {std::string_view(c.contents).substr(0, c.contents.size() / 3), "",
                                           std::string_view(c.contents).substr(c.contents.size() / 3)};
        ASSERT_TRUE(base::write_file_atomic(target, pieces, "index.tmp", keep));
        EXPECT_TRUE(base::read_file(target, test_file_limit).value() == c.contents);
        EXPECT_EQ(fs::file_size(target), c.contents.size());
    }
}

TEST_F(AtomicWrite, MissingFolderIsReportedAtCreate)
{
    auto result = base::write_file_atomic(folder_ / "no" / "file", "data", "file.tmp");
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().operation, "create");
    EXPECT_EQ(result.error().code, std::errc::no_such_file_or_directory);
}

TEST_F(AtomicWrite, ALinkAtTheTemporaryNameIsRefusedAndWhatItPointsAtIsLeftAlone)
{
    auto victim = folder_ / "victim";
    std::FILE* file = std::fopen(victim.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("someone else's", file);
    std::fclose(file);
    fs::create_symlink(victim, folder_ / ".target.tmp");
    auto result = base::write_file_atomic(folder_ / "target", "ours", ".target.tmp");
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().operation, "create");
    EXPECT_EQ(base::read_file(victim, 1 << 20).value(), "someone else's");
    EXPECT_FALSE(fs::exists(folder_ / "target"));
}

// What stands at the temporary's name when the write can't open it goes with the failed write, so the next write
// of the target can be made: a link goes itself, never what it points at, and a folder only while it is empty. A
// folder that holds something is not ours to empty; it stays, and so does the failure.
TEST_F(AtomicWrite, WhatBlocksTheTemporaryNameGoesWithTheFailedWriteUnlessItHoldsSomething)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant;
        bool next_write_made;
    };
    const fs::path victim = folder_ / "victim";
    const Case cases[] = {
        {"a link to a file", [&](const fs::path& at) { fs::create_symlink(victim, at); }, true},
        {"a link to a folder", [&](const fs::path& at) { fs::create_directory_symlink(folder_, at); }, true},
        {"a dangling link", [&](const fs::path& at) { fs::create_symlink(folder_ / "nowhere", at); }, true},
        {"an empty folder", [&](const fs::path& at) { fs::create_directory(at); }, true},
        {"a folder that holds a file",
         [&](const fs::path& at) {
             fs::create_directory(at);
             std::FILE* inside = std::fopen((at / "kept").c_str(), "w");
             std::fclose(inside);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* file = std::fopen(victim.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("someone else's", file);
        std::fclose(file);
        const fs::path target = folder_ / "notes.json";
        const fs::path temporary = folder_ / "notes.json.tmp-7";
        c.plant(temporary);
        auto first = base::write_file_atomic(target, "ours", "notes.json.tmp-7");
        ASSERT_FALSE(first.has_value());
        EXPECT_EQ(first.error().operation, "create");
        EXPECT_EQ(base::read_file(victim, 1 << 20).value(), "someone else's");
        EXPECT_FALSE(fs::exists(target));
        auto next = base::write_file_atomic(target, "ours", "notes.json.tmp-7");
        EXPECT_EQ(next.has_value(), c.next_write_made);
        if (c.next_write_made && next) {
            EXPECT_EQ(base::read_file(target, 1 << 20).value(), "ours");
            EXPECT_FALSE(fs::exists(fs::symlink_status(temporary)));
        } else {
            EXPECT_TRUE(fs::exists(temporary / "kept"));
        }
        std::error_code ignored;
        fs::remove_all(temporary, ignored);
        fs::remove(target, ignored);
    }
}

TEST_F(AtomicWrite, ANewFileIsMadeOnlyWhereNothingWasAndWithExactlyItsMode)
{
    auto victim = folder_ / "victim";
    ASSERT_TRUE(base::write_new_file(victim, "someone else's", 0644).has_value());
    struct Taken {
        const char* name;
        std::function<void(const fs::path&)> plant;
    };
    const Taken taken[] = {
        {"a file", [&](const fs::path& at) { ASSERT_TRUE(base::write_new_file(at, "earlier", 0600).has_value()); }},
        {"a link to a file", [&](const fs::path& at) { fs::create_symlink(victim, at); }},
        {"a link to nothing", [&](const fs::path& at) { fs::create_symlink(folder_ / "nothing", at); }},
        {"a folder", [&](const fs::path& at) { fs::create_directory(at); }},
    };
    for (const auto& c : taken) {
        SCOPED_TRACE(c.name);
        auto at = folder_ / "program";
        fs::remove_all(at);
        c.plant(at);
        auto before = fs::symlink_status(at).type();
        auto written = base::write_new_file(at, "ours", 0700);
        ASSERT_FALSE(written.has_value());
        EXPECT_EQ(written.error().code, std::errc::file_exists);
        EXPECT_EQ(fs::symlink_status(at).type(), before);
        EXPECT_EQ(base::read_file(victim, 1 << 20).value(), "someone else's");
        EXPECT_FALSE(fs::exists(folder_ / "nothing"));
    }

    fs::remove_all(folder_ / "program");
    ::mode_t old_umask = ::umask(0077);
    auto made = base::write_new_file(folder_ / "program", "ours", 0755);
    ::umask(old_umask);
    ASSERT_TRUE(made.has_value()) << made.error().to_string();
    EXPECT_EQ(base::read_file(folder_ / "program", 1 << 20).value(), "ours");
    struct stat st {};
    ASSERT_EQ(::lstat((folder_ / "program").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
}

TEST_F(AtomicWrite, OnlyTheTemporariesOfProcessesThatEndedAreTakenAway)
{
    const pid_t ended = ::fork();
    if (ended == 0) {
        // What a write cut short by the end of its process leaves: its temporary, under its own id.
        (void)base::write_new_file(folder_ / base::process_temporary_name("state.json.", ".tmp"), "{\"half", 0600);
        ::_exit(0);
    }
    ASSERT_GT(ended, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(ended, &status, 0), ended);
    const std::string gone = std::to_string(ended);
    const std::pair<std::string, bool> cases[] = {
        {"state.json." + gone + ".tmp", true},
        {"state.json." + std::to_string(::getpid()) + ".tmp", false}, // this process's own
        {"state.json." + std::to_string(::getppid()) + ".tmp", false}, // a process that runs
        {"state.json.1.tmp", false},
        {"state.json..tmp", false},
        {"state.json.12a.tmp", false},
        {"state.json.1234567890.tmp", false},
        {"state.json." + gone, false},
        {"other.json." + gone + ".tmp", false},
        {"state.json." + gone + ".tmp.x", false},
    };
    for (const auto& [name, _] : cases) {
        if (!fs::exists(folder_ / name)) {
            ASSERT_TRUE(base::write_new_file(folder_ / name, "x", 0600).has_value()) << name;
        }
    }
    base::remove_gone_temporaries(folder_, "state.json.", ".tmp");
    for (const auto& [name, taken] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(base::names_a_gone_process(name, "state.json.", ".tmp"), taken);
        EXPECT_NE(fs::exists(folder_ / name), taken);
    }
}

TEST_F(AtomicWrite, ReadFileReportsMissingFile)
{
    auto result = base::read_file(folder_ / "absent", test_file_limit);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().operation, "open");
}

// A limit on what a file may hold: a file at the limit reads whole and one byte more fails as too large.
TEST(ReadFile, TheLimitHoldsForEveryRead)
{
    auto folder = std::filesystem::temp_directory_path() / ("read-up-to-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto file = folder / "ten.txt";
    ASSERT_TRUE(base::write_file_atomic(file, "0123456789", "ten.txt.tmp").has_value());

    auto whole = base::read_file(file, 10);
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(*whole, "0123456789");
    auto refused = base::read_file(file, 9);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().code, std::make_error_code(std::errc::file_too_large));
    EXPECT_EQ(base::read_file(folder / "missing", 10).error().operation, "open");
    std::filesystem::remove_all(folder);
}

// A path that names no regular file is refused at once, whatever the limit: a FIFO with no writer (whose plain open
// would wait for ever), an endless device, a folder, and a link to any of them.
TEST(ReadFile, WhatIsNoRegularFileIsRefusedWithoutBlocking)
{
    auto folder = std::filesystem::temp_directory_path() / ("read-irregular-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "zero-link");
    std::filesystem::create_directory(folder / "sub");
    for (auto path : {folder / "fifo", std::filesystem::path("/dev/zero"), folder / "zero-link", folder / "sub"}) {
        SCOPED_TRACE(path.string());
        auto read = base::read_file(path, 1 << 20);
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error().code, base::not_a_regular_file());
        EXPECT_EQ(read.error().operation, "open");
        EXPECT_NE(read.error().to_string().find("not a regular file"), std::string::npos) << read.error().to_string();
        auto opened = base::open_input_file(path);
        ASSERT_FALSE(opened.has_value());
        EXPECT_EQ(opened.error().code, base::not_a_regular_file());
    }
    std::filesystem::remove_all(folder);
}

// A file opened to be read in pieces reads at any offset, says its size as opened, and a piece past its end fails
// with a word for it instead of a short buffer that a reader would take for data.
TEST(InputFile, ReadsAtOffsetsAndSaysWhereTheFileEnds)
{
    auto folder = std::filesystem::temp_directory_path() / ("input-file-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto file = folder / "ten.bin";
    ASSERT_TRUE(base::write_file_atomic(file, "0123456789", "ten.bin.tmp").has_value());

    auto opened = base::open_input_file(file);
    ASSERT_TRUE(opened.has_value()) << opened.error().to_string();
    EXPECT_EQ(opened->size(), 10u);
    char piece[4];
    auto got = opened->read_at(3, piece);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, 4u);
    EXPECT_EQ(std::string_view(piece, 4), "3456");
    EXPECT_EQ(opened->read_at(8, piece).value(), 2u);
    auto past = opened->read_exact_at(8, piece);
    ASSERT_FALSE(past.has_value());
    EXPECT_EQ(past.error().code, base::unexpected_end_of_file());
    EXPECT_NE(past.error().to_string().find("unexpected end of file"), std::string::npos);

    base::InputFile moved = std::move(*opened);
    EXPECT_TRUE(moved.is_open());
    EXPECT_FALSE(opened->is_open());
    EXPECT_TRUE(moved.read_exact_at(0, piece).has_value());
    std::filesystem::remove_all(folder);
}

// A file opened with its links not followed is the very file named: a link, to a regular file or to a fifo, fails
// at once where it names it, and the file it names opens as it always does.
TEST(InputFile, ALinkIsNotFollowedWhenAskedSo)
{
    auto folder = std::filesystem::temp_directory_path() / ("input-file-links-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "ten.bin";
    ASSERT_TRUE(base::write_file_atomic(file, "0123456789", "ten.bin.tmp").has_value());
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink(file, folder / "to-file");
    std::filesystem::create_symlink(folder / "pipe", folder / "to-pipe");

    EXPECT_EQ(base::open_input_file(file, base::Links::not_followed).value().size(), 10u);
    EXPECT_EQ(base::open_input_file(folder / "to-file").value().size(), 10u);
    for (const char* link : {"to-file", "to-pipe"}) {
        auto opened = base::open_input_file(folder / link, base::Links::not_followed);
        ASSERT_FALSE(opened.has_value()) << link;
        EXPECT_EQ(opened.error().code, std::error_code(ELOOP, std::generic_category())) << link;
    }
    std::filesystem::remove_all(folder);
}

// The end of a log: the last bytes asked for and the size the file had, the whole file when it is shorter, and what
// is no regular file refused at once like any read (a FIFO whose open would wait, a link to an endless device).
TEST(FileTail, TheLastBytesOfARegularFileOnly)
{
    auto folder = std::filesystem::temp_directory_path() / ("file-tail-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto file = folder / "ten.log";
    ASSERT_TRUE(base::write_file_atomic(file, "0123456789", "ten.log.tmp").has_value());
    struct Case {
        std::uint64_t limit;
        std::string_view bytes;
    };
    for (const Case& c : {Case{4, "6789"}, Case{10, "0123456789"}, Case{64, "0123456789"}, Case{0, ""}}) {
        SCOPED_TRACE(c.limit);
        auto tail = base::read_file_tail(file, c.limit);
        ASSERT_TRUE(tail.has_value()) << tail.error().to_string();
        EXPECT_EQ(tail->bytes, c.bytes);
        EXPECT_EQ(tail->size, 10u);
    }
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "zero-link");
    for (auto path : {folder / "fifo", folder / "zero-link", folder}) {
        SCOPED_TRACE(path.string());
        auto tail = base::read_file_tail(path, 1 << 20);
        ASSERT_FALSE(tail.has_value());
        EXPECT_EQ(tail.error().code, base::not_a_regular_file());
    }
    EXPECT_EQ(base::read_file_tail(folder / "missing", 4).error().code, std::errc::no_such_file_or_directory);
    std::filesystem::remove_all(folder);
}

} // namespace
