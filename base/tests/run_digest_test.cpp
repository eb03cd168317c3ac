// The run's keyed digests: a secret of each run's own, drawn once however many threads first ask at once, and a
// stream of members that neighbours cannot trade bytes in, whatever other stream the thread has open.
#include "base/run_digest.h"

#include "test-support/temp_folders.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* child_variable = "MARROWFIN_RUN_DIGEST_CHILD";
constexpr std::string_view sample = "0123456789abcdef0123456789abcdef";

std::string hex(const base::RunDigest& digest)
{
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(digest.high),
                  static_cast<unsigned long long>(digest.low));
    return text;
}

// The program run anew: its first digests asked for by several threads released together, which must all find one
// secret; the digest left as a file's name in its temporary folder for the parent to read.
void child_part()
{
    constexpr int threads = 8;
    std::latch start(threads);
    std::vector<base::RunDigest> found(threads);
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i)
        running.emplace_back([&, i] {
            start.arrive_and_wait();
            found[i] = base::run_digest(base::ByteView(sample));
        });
    for (std::thread& thread : running)
        thread.join();
    for (const base::RunDigest& digest : found)
        ASSERT_EQ(hex(digest), hex(found.front()));
    std::ofstream(fs::temp_directory_path() / ("digest-" + hex(found.front())));
}

TEST(RunDigest, IsKeyedAnewEachRunAndDrawnOnceWhenThreadsFirstAskAtOnce)
{
    if (std::getenv(child_variable) != nullptr) {
        child_part();
        return;
    }
    test_support::TempFolder tmp("run-digest");
    ::setenv(child_variable, "1", 1);
    std::vector<std::string> names;
    for (const char* run : {"first", "second"}) {
        fs::create_directory(tmp.path() / run);
        const test_support::RunAgain again =
            test_support::run_again_in(tmp.path() / run, "RunDigest.IsKeyedAnewEachRunAndDrawnOnceWhenThreadsFirstAskAtOnce");
        EXPECT_TRUE(again.passed) << run;
        ASSERT_EQ(again.left.size(), 1u) << run;
        names.push_back(again.left.front());
    }
    ::unsetenv(child_variable);
    const std::string here = "digest-" + hex(base::run_digest(base::ByteView(sample)));
    EXPECT_NE(names[0], names[1]) << "two runs drew one secret";
    EXPECT_NE(names[0], here);
    EXPECT_NE(names[1], here);
    // Nor is any of them the hash with a key everyone knows.
    std::array<unsigned char, crypto_shorthash_siphashx24_BYTES> out{};
    const std::array<unsigned char, crypto_shorthash_siphashx24_KEYBYTES> zero{};
    crypto_shorthash_siphashx24(out.data(), reinterpret_cast<const unsigned char*>(sample.data()), sample.size(),
                                zero.data());
    base::RunDigest unkeyed;
    std::memcpy(&unkeyed.low, out.data(), 8);
    std::memcpy(&unkeyed.high, out.data() + 8, 8);
    for (const std::string& name : {names[0], names[1], here})
        EXPECT_NE(name, "digest-" + hex(unkeyed));
}

base::RunDigest texts(std::initializer_list<std::string_view> members)
{
    base::RunDigestStream stream;
    for (std::string_view member : members)
        stream.text(member);
    return stream.finish();
}

TEST(RunDigestStream, NeighboursCannotTradeBytes)
{
    EXPECT_NE(texts({"ab", "c"}), texts({"a", "bc"}));
    EXPECT_NE(texts({"", "abc"}), texts({"abc"}));
    EXPECT_NE(texts({"abc", ""}), texts({"abc"}));
    EXPECT_EQ(texts({"ab", "c"}), texts({"ab", "c"}));
}

// A stream opened while another is open on the thread (a row digested while an entry is) digests only what it is
// fed, and the first goes on with what it had.
TEST(RunDigestStream, TwoOpenAtOnceOnOneThreadEachDigestTheirOwn)
{
    const base::RunDigest outer_alone = texts({"an entry's name", "its map"});
    const base::RunDigest inner_alone = texts({"a row's key"});
    base::RunDigestStream outer;
    outer.text("an entry's name");
    base::RunDigest inner_digest;
    {
        base::RunDigestStream inner;
        inner.text("a row's key");
        inner_digest = inner.finish();
    }
    outer.text("its map");
    EXPECT_EQ(outer.finish(), outer_alone);
    EXPECT_EQ(inner_digest, inner_alone);
    // The thread's kept room is free again for the next stream.
    EXPECT_EQ(texts({"a row's key"}), inner_alone);
}

} // namespace
