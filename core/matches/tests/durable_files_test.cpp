// Files the library puts in place by a rename: the folder is synced after the rename, so that a power cut cannot
// leave the index naming a copy that never reached the disk; and a compressor that cannot be made fails the copy
// cleanly. This test program's own rename, fsync and ZSTD_createCCtx stand in front of the C library's and zstd's
// (an executable's definitions win over a shared library's), record what was asked and pass it on.
#include "core/matches/tests/library_fixture.h"

#include "core/matches/download/files.h"

#include <gtest/gtest.h>
#include <zstd.h>

#include <algorithm>
#include <atomic>
#include <dlfcn.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex calls_mutex;
std::vector<std::string> calls; // "rename <to>" and "sync-folder <folder>", in order
std::atomic<bool> recording{false};
std::atomic<bool> no_compressor{false};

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

} // namespace
