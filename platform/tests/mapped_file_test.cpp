#include "platform/mapped_file.h"

#include "platform/tests/temp_folder.h"
#include "platform/unique_fd.h"
#include "test-support/weighing.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <pthread.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));

// A file of `size` bytes, each its offset's low byte mixed with its page's number, so that a page read from the
// wrong place shows.
std::filesystem::path write_file(const std::filesystem::path& folder, std::size_t size, const char* name = "file")
{
    std::vector<char> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + i / page + 1);
    const auto path = folder / name;
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
    return path;
}

char byte_at(std::size_t i) { return static_cast<char>(i * 7 + i / page + 1); }

platform::UniqueFd open_file(const std::filesystem::path& path)
{
    return platform::UniqueFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

// Installs `handler` for SIGBUS with `flags`, its mask empty: a function of the signal alone (SIG_DFL and SIG_IGN
// among them), or one that takes the signal's information, which is installed with SA_SIGINFO.
template <typename Handler> void handle_bus(Handler handler, int flags = 0)
{
    struct sigaction action {};
    if constexpr (std::is_invocable_v<Handler, int, siginfo_t*, void*>) {
        action.sa_sigaction = handler;
        flags |= SA_SIGINFO;
    } else {
        action.sa_handler = handler;
    }
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, nullptr);
}

} // namespace

// The file's bytes are there as the file holds them, and after them zeros that may be loaded: files that end inside a
// page, on a page's end, and one of several huge pages.
TEST(MappedFile, HoldsTheFileAndZerosAfterIt)
{
    platform::testing::TempFolder folder;
    for (std::size_t size : {std::size_t(1), page - 1, page, page + 1, (std::size_t(5) << 20) + 3}) {
        SCOPED_TRACE(size);
        const auto path = write_file(folder.path(), size);
        const auto fd = open_file(path);
        const auto map = platform::MappedFile::map(fd.get(), size, 64);
        ASSERT_TRUE(map);
        EXPECT_EQ(map->size(), size);
        EXPECT_GE(map->room(), size + 64);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(map->data()) % platform::MappedFile::step, 0u);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < size; ++i)
            wrong += map->data()[i] != static_cast<std::uint8_t>(byte_at(i));
        EXPECT_EQ(wrong, 0u);
        for (std::size_t i = size; i < map->room(); ++i)
            ASSERT_EQ(map->data()[i], 0) << i;
        EXPECT_FALSE(map->changed());
    }
    EXPECT_FALSE(platform::MappedFile::map(open_file(write_file(folder.path(), 1, "empty")).get(), 0, 64));
}

// Cut short while mapped, before or after some of it was read: what lies past the new end reads as zeros, and the
// mapping says the file changed, where the touch would otherwise have ended the process. What lies before the cut
// and was read stays. A file mapped again afterwards is its own, unchanged.
TEST(MappedFile, AFileCutShortWhileMappedReadsAsZerosAndSaysSo)
{
    platform::testing::TempFolder folder;
    struct Case {
        const char* name;
        std::size_t read_before; // bytes read before the cut
        std::size_t cut_to;
        std::size_t touched; // read after the cut
    };
    const std::size_t size = 6 * page + 100;
    const Case cases[] = {
        {"cut to nothing before a byte was read", 0, 0, 0},
        {"cut behind the reader", 3 * page, page, 4 * page + 5},
        {"cut inside a page ahead", page, 2 * page + 50, 5 * page},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = write_file(folder.path(), size);
        const auto fd = open_file(path);
        auto map = platform::MappedFile::map(fd.get(), size, 64);
        ASSERT_TRUE(map);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < c.read_before; ++i)
            wrong += map->data()[i] != static_cast<std::uint8_t>(byte_at(i));
        EXPECT_EQ(wrong, 0u);
        std::filesystem::resize_file(path, c.cut_to);
        EXPECT_FALSE(map->changed());
        EXPECT_EQ(map->data()[c.touched], 0);
        EXPECT_TRUE(map->changed());
        for (std::size_t i = c.touched; i < map->room(); i += 997)
            ASSERT_EQ(map->data()[i], 0) << i;
        if (c.cut_to > 0) {
            EXPECT_EQ(map->data()[c.cut_to - 1], static_cast<std::uint8_t>(byte_at(c.cut_to - 1)));
        }

        const auto again_path = write_file(folder.path(), size, "again");
        const auto again_fd = open_file(again_path);
        const auto again = platform::MappedFile::map(again_fd.get(), size, 64);
        ASSERT_TRUE(again);
        EXPECT_FALSE(again->changed());
        EXPECT_EQ(again->data()[size - 1], static_cast<std::uint8_t>(byte_at(size - 1)));
    }
}

// Only a guarded mapping's faults are the guard's: a SIGBUS sent to the process, or a fault in a mapping nobody
// guards, goes where it went before the guard was there: to a handler installed before, or to the default action,
// which ends the process. Each case runs in a child of its own: the handler it installs first, then a guarded
// mapping, then the signal or the fault.
TEST(MappedFileDeathTest, ASigbusThatIsNotAGuardedPagesGoesOnAsBefore)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    platform::testing::TempFolder folder;
    const auto path = write_file(folder.path(), 3 * page);
    // `flags` as the handler was installed with: SA_SIGINFO beside SIG_IGN or SIG_DFL names no function.
    const auto with_handler = [&](void (*handler)(int), auto then, int flags = 0) {
        // The default action stands in for a sanitizer's own handler, which would report the signal instead.
        handle_bus(handler, flags);
        const auto fd = open_file(path);
        const auto map = platform::MappedFile::map(fd.get(), 3 * page, 64);
        if (!map)
            std::_Exit(1);
        then(fd.get());
        std::_Exit(0);
    };
    const auto raised = [](int) { ::raise(SIGBUS); };
    // A mapping of a file cut short that no guard knows of faults as it always did, beside a guarded one.
    const auto unguarded_fault = [&](int fd) {
        auto* plain = static_cast<volatile const char*>(::mmap(nullptr, 3 * page, PROT_READ, MAP_PRIVATE, fd, 0));
        if (plain == MAP_FAILED)
            std::_Exit(1);
        std::filesystem::resize_file(path, page);
        (void)plain[2 * page];
    };

    // A fault in the pages a guarded mapping held before it was unmapped, now another's that no guard knows of.
    const auto fault_where_a_guarded_one_was = [&](int fd) {
        auto gone = platform::MappedFile::map(fd, 3 * page, 64);
        if (!gone)
            std::_Exit(1);
        void* const at = const_cast<std::uint8_t*>(gone->data());
        gone.reset();
        auto* plain = static_cast<volatile const char*>(
            ::mmap(at, 3 * page, PROT_READ, MAP_PRIVATE | MAP_FIXED_NOREPLACE, fd, 0));
        if (plain != at)
            std::_Exit(1);
        std::filesystem::resize_file(path, page);
        (void)plain[2 * page];
    };

    EXPECT_EXIT(with_handler([](int) { std::_Exit(3); }, raised), ::testing::ExitedWithCode(3), "");
    EXPECT_EXIT(with_handler(SIG_DFL, raised), ::testing::KilledBySignal(SIGBUS), "");
    // An ignored SIGBUS that was sent stays ignored: the process goes on.
    EXPECT_EXIT(with_handler(SIG_IGN, raised), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(with_handler(SIG_IGN, raised, SA_SIGINFO), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(with_handler(SIG_DFL, raised, SA_SIGINFO), ::testing::KilledBySignal(SIGBUS), "");
    EXPECT_EXIT(with_handler([](int) { std::_Exit(3); }, unguarded_fault), ::testing::ExitedWithCode(3), "");
    EXPECT_EXIT(with_handler(SIG_DFL, unguarded_fault), ::testing::KilledBySignal(SIGBUS), "");
    EXPECT_EXIT(with_handler(SIG_IGN, unguarded_fault), ::testing::KilledBySignal(SIGBUS), "");
    EXPECT_EXIT(with_handler([](int) { std::_Exit(3); }, fault_where_a_guarded_one_was), ::testing::ExitedWithCode(3), "");
    EXPECT_EXIT(with_handler(SIG_DFL, fault_where_a_guarded_one_was), ::testing::KilledBySignal(SIGBUS), "");
}

namespace {

// What a handler installed after the guard heard: a signal sent, or a fault (which it cannot come back from).
volatile std::sig_atomic_t heard_sent = 0;
void later_handler(int, siginfo_t* info, void*)
{
    if (info != nullptr && info->si_code > 0)
        std::_Exit(4);
    heard_sent = 1;
}

} // namespace

// A handler installed after the guard (a crash watcher armed later) takes SIGBUS from it; the next mapping puts the
// guard in front again, with that handler behind it: a file cut short under that mapping reads as zeros and the
// process lives, and a SIGBUS that is no guarded page's still reaches the handler.
TEST(MappedFileDeathTest, TheNextMappingPutsTheGuardBeforeAHandlerInstalledSince)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    platform::testing::TempFolder folder;
    const auto first_path = write_file(folder.path(), page, "first");
    const auto path = write_file(folder.path(), 3 * page);
    EXPECT_EXIT(
        {
            const auto first_fd = open_file(first_path);
            const auto first = platform::MappedFile::map(first_fd.get(), page, 64);
            handle_bus(later_handler);
            const auto fd = open_file(path);
            const auto map = platform::MappedFile::map(fd.get(), 3 * page, 64);
            if (!first || !map)
                std::_Exit(1);
            std::filesystem::resize_file(path, page);
            if (map->data()[2 * page] != 0 || !map->changed())
                std::_Exit(2);
            ::raise(SIGBUS);
            std::_Exit(heard_sent ? 0 : 5);
        },
        ::testing::ExitedWithCode(0), "");
}

// A thread that blocks SIGBUS would be ended by a fault whatever handler is installed (the system then takes the
// default action): it is given no mapping, and reads the file some other way.
TEST(MappedFileDeathTest, AThreadThatBlocksSigbusIsGivenNoMapping)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    platform::testing::TempFolder folder;
    const auto path = write_file(folder.path(), 3 * page);
    EXPECT_EXIT(
        {
            sigset_t bus;
            sigemptyset(&bus);
            sigaddset(&bus, SIGBUS);
            ::pthread_sigmask(SIG_BLOCK, &bus, nullptr);
            const auto fd = open_file(path);
            const auto map = platform::MappedFile::map(fd.get(), 3 * page, 64);
            if (!map)
                std::_Exit(0);
            std::filesystem::resize_file(path, page);
            std::_Exit(map->data()[2 * page] == 0 && map->changed() ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
    // Where SIGBUS is not blocked, the mapping is there.
    const auto fd = open_file(path);
    EXPECT_TRUE(platform::MappedFile::map(fd.get(), 3 * page, 64));
}

// The pages behind the reader go back a step at a time, and a reader that goes back finds the bytes there again.
TEST(MappedFile, PagesBehindTheReaderAreGivenBackAndComeBackWhenReadAgain)
{
    WEIGHS_MEMORY();
    platform::testing::TempFolder folder;
    const std::size_t step = platform::MappedFile::step;
    const std::size_t size = 8 * step;
    const auto path = write_file(folder.path(), size);
    const auto fd = open_file(path);
    const auto map = platform::MappedFile::map(fd.get(), size, 64);
    ASSERT_TRUE(map);
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < size; i += page)
        sum += map->data()[i];
    EXPECT_GT(sum, 0u);
    const auto all = test_support::resident_mapped_at(map->data());
    EXPECT_GE(all, size - step);

    map->passed(6 * step + 10);
    const auto after = test_support::resident_mapped_at(map->data());
    EXPECT_LE(after, all - 5 * step);

    // Back to the start, and on over the first steps again: the bytes are the file's.
    map->passed(0);
    for (std::size_t i : {std::size_t(0), page + 3, step + 1, 6 * step - 1})
        EXPECT_EQ(map->data()[i], static_cast<std::uint8_t>(byte_at(i))) << i;
    map->passed(3 * step);
    EXPECT_EQ(map->data()[3 * step + 9], static_cast<std::uint8_t>(byte_at(3 * step + 9)));
    EXPECT_FALSE(map->changed());
}

// A reader's file goes back behind it in a few large pieces, not in many small ones: each piece given back is a
// change of the process's mappings that every core running one of its threads must be told of, while several reads
// run at once. Read front to back, a file of 48 MiB gives its pages back at most six times, and holds at most three
// pieces of 8 MiB at any time.
TEST(MappedFile, PagesBehindTheReaderGoBackInFewPieces)
{
    WEIGHS_MEMORY();
    platform::testing::TempFolder folder;
    constexpr std::size_t mebibyte = std::size_t{1} << 20;
    constexpr std::size_t size = 48 * mebibyte;
    const auto path = write_file(folder.path(), size);
    const auto fd = open_file(path);
    const auto map = platform::MappedFile::map(fd.get(), size, 64);
    ASSERT_TRUE(map);
    std::uint64_t sum = 0;
    std::size_t held = 0;
    std::size_t most = 0;
    int given_back = 0;
    for (std::size_t at = 0; at < size; at += mebibyte) {
        map->passed(at);
        const auto now = test_support::resident_mapped_at(map->data());
        given_back += now < held ? 1 : 0;
        for (std::size_t i = at; i < at + mebibyte; i += page)
            sum += map->data()[i];
        held = test_support::resident_mapped_at(map->data());
        most = std::max(most, held);
    }
    EXPECT_GT(sum, 0u);
    EXPECT_LE(given_back, 6);
    EXPECT_GT(given_back, 0) << "the pages behind the reader went back";
    EXPECT_LE(most, 3 * 8 * mebibyte);
}

// As many files are guarded at once as the guard's table holds; one more is refused until one of them is unmapped.
// A file that cannot be mapped (here one open for writing only, as on a file system without mappings) takes no place.
TEST(MappedFile, AsManyAreGuardedAsTheTableHolds)
{
    platform::testing::TempFolder folder;
    const auto path = write_file(folder.path(), page);
    const platform::UniqueFd write_only(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    for (std::size_t i = 0; i < platform::MappedFile::most_guarded + 1; ++i)
        ASSERT_FALSE(platform::MappedFile::map(write_only.get(), page, 64));
    const auto fd = open_file(path);
    std::vector<std::unique_ptr<platform::MappedFile>> maps;
    while (auto map = platform::MappedFile::map(fd.get(), page, 64))
        maps.push_back(std::move(map));
    EXPECT_EQ(maps.size(), platform::MappedFile::most_guarded);
    maps.pop_back();
    auto one_more = platform::MappedFile::map(fd.get(), page, 64);
    ASSERT_TRUE(one_more);
    EXPECT_EQ(one_more->data()[page - 1], static_cast<std::uint8_t>(byte_at(page - 1)));
}
