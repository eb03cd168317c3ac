// Faults of the disk that a test cannot provoke for real (a write that accepts nothing, a folder that cannot be
// synced), made by standing in for pwritev() and fsync() in this test program: every caller in the program reaches
// these definitions before the C library's, and they pass through to the system unless a test arms them.
#include "base/file.h"

#include "test-support/temp_folders.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

std::atomic<int> zero_writes{0};            // this many writes of some bytes accept none
std::atomic<std::size_t> most_per_write{0}; // when not 0: a write of pieces accepts at most this many bytes
std::atomic<bool> fail_folder_syncs{false}; // an fsync of a folder fails with EIO
std::atomic<std::size_t> bytes_written{0};  // by every write of pieces, as the system took them
std::atomic<bool> disk_full{false};         // a write of some bytes fails with ENOSPC
std::atomic<std::size_t> bytes_read{0};     // by every positioned read, as the system gave them

bool is_folder(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

extern "C" ssize_t pwritev(int fd, const struct iovec* pieces, int count, off_t offset)
{
    std::size_t total = 0;
    for (int i = 0; i < count; ++i)
        total += pieces[i].iov_len;
    if (total > 0 && zero_writes.load() > 0) {
        --zero_writes;
        return 0;
    }
    if (total > 0 && disk_full.load()) {
        errno = ENOSPC;
        return -1;
    }
    std::size_t most = most_per_write.load();
    if (most == 0) {
        auto n = ::syscall(SYS_pwritev, fd, pieces, count, offset, 0);
        bytes_written += n > 0 ? static_cast<std::size_t>(n) : 0;
        return n;
    }
    // Only the first bytes are taken, as a disk that accepts a little at a time would.
    std::vector<struct iovec> taken;
    for (int i = 0; i < count && most > 0; ++i) {
        std::size_t length = std::min(most, pieces[i].iov_len);
        taken.push_back({pieces[i].iov_base, length});
        most -= length;
    }
    return ::syscall(SYS_pwritev, fd, taken.data(), static_cast<int>(taken.size()), offset, 0);
}

extern "C" ssize_t pread(int fd, void* buffer, size_t count, off_t offset)
{
    auto n = ::syscall(SYS_pread64, fd, buffer, count, offset);
    bytes_read += n > 0 ? static_cast<std::size_t>(n) : 0;
    return n;
}

extern "C" int fsync(int fd)
{
    if (fail_folder_syncs.load() && is_folder(fd)) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

namespace fs = std::filesystem;

class AtomicWriteFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = temp_.path();
        fs::create_directories(folder_);
        previous_ = spdlog::default_logger();
        spdlog::set_default_logger(
            std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(log_)));
    }
    void TearDown() override
    {
        zero_writes = 0;
        fail_folder_syncs = false;
        disk_full = false;
        spdlog::set_default_logger(previous_);
        fs::remove_all(folder_);
    }
    test_support::TempFolder temp_{"base-file-faults"};
    fs::path folder_;
    std::ostringstream log_;
    std::shared_ptr<spdlog::logger> previous_;
};

TEST_F(AtomicWriteFaults, AFolderSyncFailingAfterTheRenameIsLoggedNotAFailure)
{
    auto target = folder_ / "session";
    ASSERT_TRUE(base::write_file_atomic(target, "old\n", ".session.tmp").has_value());
    fail_folder_syncs = true;
    auto result = base::write_file_atomic(target, "new\n", ".session.tmp");
    EXPECT_TRUE(result.has_value()) << result.error().to_string();
    EXPECT_EQ(base::read_file(target, test_file_limit).value(), "new\n");
    EXPECT_FALSE(fs::exists(folder_ / ".session.tmp"));
    EXPECT_NE(log_.str().find("could not sync folder"), std::string::npos) << log_.str();
}

TEST_F(AtomicWriteFaults, AWriteThatAcceptsNothingEndsTheWrite)
{
    auto target = folder_ / "index.json";
    ASSERT_TRUE(base::write_file_atomic(target, "old", "index.json.tmp").has_value());
    const std::string_view pieces[] = {"new ", "", "contents"};
    for (bool in_pieces : {false, true}) {
        SCOPED_TRACE(in_pieces);
        zero_writes = 3; // enough to tell a loop that waits for progress from one that stops at once
        auto result = in_pieces ? base::write_file_atomic(target, pieces, "index.json.tmp")
                                : base::write_file_atomic(target, "new contents", "index.json.tmp");
        zero_writes = 0;
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().operation, "write");
        EXPECT_NE(result.error().to_string().find("failed to write whole buffer"), std::string::npos)
            << result.error().to_string();
        EXPECT_EQ(base::read_file(target, test_file_limit).value(), "old");
        EXPECT_FALSE(fs::exists(folder_ / "index.json.tmp"));
        EXPECT_FALSE(fs::exists(folder_ / "index.json.previous"));
    }
}

// A disk that takes a few bytes at a time, a piece's end falling anywhere in a write: the writes go on from where
// each stopped until the whole is there.
TEST_F(AtomicWriteFaults, PiecesTakenAFewBytesAtATimeMakeTheWholeFile)
{
    auto target = folder_ / "index.json";
    const std::string_view pieces[] = {"{", "", "\"a\": 1,", "\n  \"b\": [", "", "", "1, 2, 3", "]}"};
    std::string joined;
    for (std::string_view piece : pieces)
        joined += piece;
    for (std::size_t most : {1u, 2u, 3u, 5u}) {
        SCOPED_TRACE(most);
        most_per_write = most;
        const base::AtomicWriteOptions options{.keep_replaced_as = most % 2 == 1 ? "index.json.previous" : ""};
        auto result = base::write_file_atomic(target, pieces, "index.json.tmp", options);
        most_per_write = 0;
        ASSERT_TRUE(result.has_value()) << result.error().to_string();
        EXPECT_EQ(base::read_file(target, test_file_limit).value(), joined);
    }
}

// A large kept file changed in one byte takes one block's write, not the whole file's: its sync then flushes that
// block alone. The file holds the new contents all the same.
TEST_F(AtomicWriteFaults, AKeptFileChangedInOneByteTakesOneBlocksWrite)
{
    auto target = folder_ / "index.json";
    const base::AtomicWriteOptions keep{.keep_replaced_as = "index.json.previous"};
    std::string text(4 << 20, 'x');
    ASSERT_TRUE(base::write_file_atomic(target, text, "index.json.tmp", keep).has_value());
    ASSERT_TRUE(base::write_file_atomic(target, "between", "index.json.tmp", keep).has_value());
    text[3 << 20] = 'y';
    bytes_written = 0;
    ASSERT_TRUE(base::write_file_atomic(target, text, "index.json.tmp", keep).has_value());
    EXPECT_LE(bytes_written.load(), 4096u);
    EXPECT_TRUE(base::read_file(target, test_file_limit).value() == text);
}

// A full disk fails the fill of the kept file, whether the new contents differ from it within its length or
// reach past it: the write is reported with the system's reason, the target keeps the old contents, and the
// temporary is gone, so the next write starts from a file of its own.
TEST_F(AtomicWriteFaults, AFullDiskFailsTheFillOfTheKeptFileAndLeavesTheOldContents)
{
    auto target = folder_ / "index.json";
    const base::AtomicWriteOptions keep{.keep_replaced_as = "index.json.previous"};
    const std::string kept(20000, 'k');
    struct Case {
        const char* name;
        std::string contents;
    };
    const Case cases[] = {
        {"differing within the kept file's length", std::string(5000, 'k') + std::string(15000, 'n')},
        {"reaching past it", kept + std::string(50000, 'n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(base::write_file_atomic(target, kept, "index.json.tmp", keep).has_value());
        ASSERT_TRUE(base::write_file_atomic(target, "old", "index.json.tmp", keep).has_value());
        ASSERT_EQ(base::read_file(folder_ / "index.json.previous", test_file_limit).value(), kept); // filled next
        disk_full = true;
        auto result = base::write_file_atomic(target, c.contents, "index.json.tmp", keep);
        disk_full = false;
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().operation, "write");
        EXPECT_EQ(result.error().code, std::errc::no_space_on_device) << result.error().to_string();
        EXPECT_EQ(base::read_file(target, test_file_limit).value(), "old");
        EXPECT_FALSE(fs::exists(folder_ / "index.json.tmp"));
        EXPECT_FALSE(fs::exists(folder_ / "index.json.previous"));
    }
}

// While the kept file is the one the writes left at the kept name, untouched since, what the caller's
// lineage says the new contents share with it is not read back: only the rest is. A kept file written, or even
// only changed in its mode, behind the writer's back, or a lineage that names other contents, has the whole file
// compared again; whichever it is, the file ends holding exactly the new contents.
TEST_F(AtomicWriteFaults, WhatALineageVouchesForIsNotReadBackWhileTheKeptFileIsUntouched)
{
    const std::string first = std::string(300000, 'a') + std::string(50000, 'b');
    std::string second = first;
    second.replace(320000, 10, "0123456789");
    std::string third = second;
    third.replace(330000, 5, "ZZZZZ");
    third += "tail";
    struct Case {
        const char* name;
        std::function<void(const fs::path& temp)> between;
        std::uint64_t since_offset; // 0: the third names the second as what it was made from
        bool trusted;
    };
    const Case cases[] = {
        {"untouched", [](const fs::path&) {}, 0, true},
        {"written behind the writer's back",
         [](const fs::path& temp) {
             int fd = ::open(temp.c_str(), O_WRONLY);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(::pwrite(fd, "X", 1, 5), 1);
             ::close(fd);
         },
         0, false},
        {"its mode changed", [](const fs::path& temp) { ::chmod(temp.c_str(), 0600); }, 0, false},
        {"a lineage naming other contents", [](const fs::path&) {}, 1000, false},
    };
    std::uint64_t number = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = folder_ / "index.json";
        const fs::path temp = folder_ / "index.json.previous";
        fs::remove(target);
        fs::remove(temp);
        base::KeptFile kept;
        auto write = [&](std::string_view contents, std::uint64_t since, std::size_t unchanged) {
            ++number;
            return base::write_file_atomic(target, contents, "index.json.tmp",
                                           {.keep_replaced_as = "index.json.previous", .kept = &kept,
                                            .lineage = {number, since, unchanged}});
        };
        ASSERT_TRUE(write(first, 0, 0));
        ASSERT_TRUE(write(second, number, 320000));
        ASSERT_EQ(base::read_file(temp, test_file_limit).value(), first);
        c.between(temp);
        bytes_read = 0;
        ASSERT_TRUE(write(third, number + c.since_offset, 330000));
        if (c.trusted)
            EXPECT_LE(bytes_read.load(), first.size() - 320000);
        else
            EXPECT_GE(bytes_read.load(), first.size());
        EXPECT_TRUE(base::read_file(target, test_file_limit).value() == third);
    }
}

// The swap leaves at the kept name whatever lay at the target: a file another writer put there is not
// taken for the one the last write made.
TEST_F(AtomicWriteFaults, AFileAnotherWriterPutAtTheTargetIsComparedWholeWhenItIsKept)
{
    const fs::path target = folder_ / "index.json";
    const std::string text(200000, 'a');
    std::string other = text;
    other[1000] = 'o'; // what the other writer wrote, unknown to the lineage
    base::KeptFile kept;
    auto write = [&](std::string_view contents, base::ContentsLineage lineage) {
        return base::write_file_atomic(target, contents, "index.json.tmp",
                                       {.keep_replaced_as = "index.json.previous", .kept = &kept, .lineage = lineage});
    };
    ASSERT_TRUE(write(text, {1, 0, 0}));
    ASSERT_TRUE(write(text, {2, 1, text.size()}));
    ASSERT_TRUE(base::write_file_atomic(target, other, "other.tmp"));
    ASSERT_TRUE(write(text, {3, 2, text.size()})); // fills the first write's file, untouched
    ASSERT_EQ(base::read_file(folder_ / "index.json.previous", test_file_limit).value(), other);
    bytes_read = 0;
    ASSERT_TRUE(write(text, {4, 3, text.size()}));
    EXPECT_GE(bytes_read.load(), text.size());
    EXPECT_TRUE(base::read_file(target, test_file_limit).value() == text);
}

} // namespace
