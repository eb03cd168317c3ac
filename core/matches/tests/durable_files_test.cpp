// Files the library puts in place by a rename: the folder is synced after the rename, so that a power cut cannot
// leave the index naming a copy that never reached the disk; and a compressor that cannot be made, or a demo whose
// reading fails or stops short part-way, fails the copy cleanly. This test program's own rename, fsync, pread and
// ZSTD_createCCtx stand in front of the C library's and zstd's (an executable's definitions win over a shared
// library's), record what was asked and pass it on, or fail as a case asks.
#include "core/matches/tests/library_fixture.h"

#include "core/matches/download/files.h"

#include <gtest/gtest.h>
#include <zstd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex calls_mutex;
std::vector<std::string> calls; // "rename <to>" and "sync-folder <folder>", in order
std::atomic<bool> recording{false};
std::atomic<bool> no_compressor{false};

// A read of the file named `faulty_file` that goes wrong at its `faulty_read`-th read (counted from 1).
enum class ReadFault { none, error, ends };
std::atomic<ReadFault> read_fault{ReadFault::none};
std::atomic<int> faulty_read{0};
std::atomic<int> reads_seen{0};
std::mutex faulty_file_mutex;
std::string faulty_file;

void record(std::string call)
{
    if (!recording)
        return;
    std::lock_guard<std::mutex> lock(calls_mutex);
    calls.push_back(std::move(call));
}

template <typename F> F next_definition(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int rename(const char* from, const char* to)
{
    static auto real = next_definition<int (*)(const char*, const char*)>("rename");
    int result = real(from, to);
    if (result == 0)
        record(std::string("rename ") + std::filesystem::path(to).lexically_normal().string());
    return result;
}

extern "C" int fsync(int fd)
{
    static auto real = next_definition<int (*)(int)>("fsync");
    struct stat info{};
    if (recording && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        std::error_code error;
        auto folder = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
        record("sync-folder " + folder.string());
    }
    return real(fd);
}

namespace {

// -1 with `errno` set, 0 for an end of file, or nothing when the read goes ahead.
std::optional<ssize_t> planned_read(int fd)
{
    if (read_fault == ReadFault::none)
        return std::nullopt;
    std::error_code error;
    auto file = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    {
        std::lock_guard<std::mutex> lock(faulty_file_mutex);
        if (error || file.string() != faulty_file)
            return std::nullopt;
    }
    if (++reads_seen != faulty_read)
        return std::nullopt;
    if (read_fault == ReadFault::ends)
        return 0;
    errno = EIO;
    return -1;
}

} // namespace

extern "C" ssize_t pread(int fd, void* into, size_t count, off_t offset)
{
    static auto real = next_definition<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    if (auto planned = planned_read(fd))
        return *planned;
    return real(fd, into, count, offset);
}

extern "C" ssize_t pread64(int fd, void* into, size_t count, off_t offset)
{
    static auto real = next_definition<ssize_t (*)(int, void*, size_t, off_t)>("pread64");
    if (auto planned = planned_read(fd))
        return *planned;
    return real(fd, into, count, offset);
}

extern "C" ZSTD_CCtx* ZSTD_createCCtx(void)
{
    static auto real = next_definition<ZSTD_CCtx* (*)()>("ZSTD_createCCtx");
    if (no_compressor)
        return nullptr;
    return real();
}

namespace {

using namespace matches_test;

class DurableFiles : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        std::lock_guard<std::mutex> lock(calls_mutex);
        calls.clear();
    }
    void TearDown() override
    {
        recording = false;
        no_compressor = false;
        read_fault = ReadFault::none;
        LibraryTest::TearDown();
    }
    static std::vector<std::string> recorded()
    {
        std::lock_guard<std::mutex> lock(calls_mutex);
        return calls;
    }
    // The rename to `file`, and a sync of its folder after it.
    static void expect_synced_after_rename(const fs::path& file)
    {
        auto seen = recorded();
        auto renamed = std::find(seen.begin(), seen.end(), "rename " + file.lexically_normal().string());
        ASSERT_NE(renamed, seen.end()) << testing::PrintToString(seen);
        auto synced = std::find(renamed, seen.end(), "sync-folder " + fs::canonical(file.parent_path()).string());
        EXPECT_NE(synced, seen.end()) << testing::PrintToString(seen);
    }
};

TEST_F(DurableFiles, TheLibrarysDemoCopyAndTheDownloadSideFileAreSyncedIntoTheirFolders)
{
    auto library = open();
    fs::path demo = write_file(outside / "a.dem", std::string(100000, 'x'));
    const std::string id = id_of(1);
    recording = true;
    auto copy = matches::copy_demo_in(*library, id, demo);
    ASSERT_TRUE(copy) << copy.error();
    expect_synced_after_rename(fs::path(copy->path));

    fs::path downloads = root / "downloads";
    auto side = matches::download::files::new_side_file("https://replay1.valve.net/730/a.dem.bz2", std::nullopt,
                                                        std::nullopt, 10);
    ASSERT_TRUE(matches::download::files::write_sidecar(downloads, "3598471203948712093", side));
    expect_synced_after_rename(matches::download::files::sidecar_path(downloads, "3598471203948712093"));
}

TEST_F(DurableFiles, ACompressorThatCannotBeMadeFailsTheCopyAndLeavesNothing)
{
    auto library = open();
    fs::path demo = write_file(outside / "a.dem", std::string(100000, 'x'));
    const std::string id = id_of(2);
    no_compressor = true;
    auto copy = matches::copy_demo_in(*library, id, demo);
    ASSERT_FALSE(copy);
    EXPECT_NE(copy.error().find("compress"), std::string::npos) << copy.error();
    for (const auto& item : fs::directory_iterator(*library->match_folder(id)))
        ADD_FAILURE() << "left behind: " << item.path();
    // A packed demo is copied byte for byte and needs no compressor.
    fs::path packed = write_file(outside / "b.dem.zst", std::string(1000, 'y'));
    EXPECT_TRUE(matches::copy_demo_in(*library, id, packed));
}

// A demo whose second read fails, or that ends there before the size it had when opened (cut while it was copied),
// is no copy: nothing new is left in the match folder, an older copy stays as it was, and the entry keeps its demo.
TEST_F(DurableFiles, ADemoThatCannotBeReadToItsEndLeavesNoCopy)
{
    struct Case {
        const char* name;
        const char* demo_name;
        const char* copy_name;
        ReadFault fault;
    };
    const Case cases[] = {
        {"errorWhileCompressing", "a.dem", "demo.dem.zst", ReadFault::error},
        {"endWhileCompressing", "a.dem", "demo.dem.zst", ReadFault::ends},
        {"errorByteForByte", "a.dem.gz", "demo.dem.gz", ReadFault::error},
        {"endByteForByte", "a.dem.gz", "demo.dem.gz", ReadFault::ends},
    };
    auto library = open();
    int n = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = id_of(++n);
        fs::path demo = write_file(outside / c.demo_name, std::string(200000, 'x'));
        fs::path older = write_file(folder / id / c.copy_name, "an older copy");
        {
            std::lock_guard<std::mutex> lock(faulty_file_mutex);
            faulty_file = fs::canonical(demo).string();
        }
        reads_seen = 0;
        faulty_read = 2;
        read_fault = c.fault;
        auto copy = matches::copy_demo_in(*library, id, demo);
        read_fault = ReadFault::none;
        EXPECT_GE(reads_seen.load(), 2);
        ASSERT_FALSE(copy) << copy->path << " " << copy->bytes;
        EXPECT_NE(copy.error().find(demo.string()), std::string::npos) << copy.error();
        std::vector<fs::path> left;
        for (const auto& item : fs::directory_iterator(folder / id))
            left.push_back(item.path());
        EXPECT_EQ(left, std::vector<fs::path>{older});
        EXPECT_EQ(read_text(older), "an older copy");
    }
}

} // namespace
