#include "base/embedded_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

// Made by the build from tests/files/bytes.bin and a generated file of 3 MiB (base/CMakeLists.txt).
namespace test {
std::span<const base::EmbeddedFile> embedded_fixture();
namespace files {
std::string_view embedded_bytes();
}
} // namespace test

namespace {

// Every byte value upwards, then downwards: the content of tests/files/bytes.bin.
std::string every_byte_twice()
{
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    std::string reversed(bytes.rbegin(), bytes.rend());
    return bytes + reversed;
}

TEST(EmbeddedFile, TheTableIsSortedByPathAndKeepsEveryByteAndTheSize)
{
    auto fixture = test::embedded_fixture();
    ASSERT_EQ(fixture.size(), 2u);
    EXPECT_EQ(fixture[0].path, "bytes.bin"); // listed second
    EXPECT_EQ(fixture[1].path, "large.txt");

    EXPECT_EQ(fixture[0].bytes, every_byte_twice()); // NUL and high bytes alike, and nothing after the last

    std::string_view large = fixture[1].bytes;
    ASSERT_EQ(large.size(), 3u * 1024 * 1024);
    EXPECT_EQ(large.substr(0, 16), "0123456789abcdef");
    EXPECT_EQ(large.substr(large.size() - 16), "0123456789abcdef");
    EXPECT_EQ(std::count(large.begin(), large.end(), 'f'), 196608);
}

TEST(EmbeddedFile, OneFileComesThroughExactly)
{
    EXPECT_EQ(test::files::embedded_bytes(), every_byte_twice());
}

TEST(EmbeddedFile, FindTakesOnlyTheExactPath)
{
    auto fixture = test::embedded_fixture();
    struct Case {
        const char* path;
        int index; // in the table; -1: not found
    };
    const Case cases[] = {
        {"bytes.bin", 0}, {"large.txt", 1}, {"", -1},  {"Bytes.bin", -1},
        {"bytes", -1},    {"large.txt/", -1}, {"a", -1}, {"zzz", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto bytes = base::find_embedded_file(fixture, c.path);
        if (c.index < 0) {
            EXPECT_FALSE(bytes.has_value());
            continue;
        }
        ASSERT_TRUE(bytes.has_value());
        // The table's own bytes, not a copy.
        EXPECT_EQ(bytes->data(), fixture[c.index].bytes.data());
        EXPECT_EQ(bytes->size(), fixture[c.index].bytes.size());
    }
    EXPECT_FALSE(base::find_embedded_file({}, "bytes.bin").has_value());
}

} // namespace
