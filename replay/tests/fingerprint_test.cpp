/*
 * Compares fingerprint_demo with a second calculation made in this file from the same bytes. The
 * tests write generated files to a temporary folder, so each can choose exact sizes around the 4
 * MiB head and the 64 KiB tail. Further cases change single bytes to show which parts of a file
 * count, and one asks for a file that doesn't exist.
 */
#include "replay/fingerprint.h"

#include "replay/tests/temp_folder.h"

#include "base/hex.h"
#include "base/sha256.h"

#include <gtest/gtest.h>

namespace {

using replay::fingerprint::fingerprint_demo;
using replay_test::TempFolder;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t mib4 = 4194304;
constexpr std::size_t kib64 = 65536;

// Repeatable filler: each step relies on 32-bit wraparound and keeps the top byte, so equal size
// and seed give equal bytes.
Bytes pattern(std::size_t size, std::uint8_t seed)
{
    Bytes bytes(size);
    std::uint32_t state = seed;
    for (auto& b : bytes) {
        state = state * 1664525 + 1013904223;
        b = static_cast<std::uint8_t>(state >> 24);
    }
    return bytes;
}

// The fingerprint worked out here from its definition: the size, the head, and the tail beyond the head.
std::string expected_fingerprint(const Bytes& file)
{
    // The size goes in as eight bytes, lowest first: 4194305 (0x400001) begins 01 00 40.
    Bytes input;
    for (int i = 0; i < 8; ++i)
        input.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(file.size()) >> (8 * i)));
    input.insert(input.end(), file.begin(), file.begin() + static_cast<std::ptrdiff_t>(std::min(file.size(), mib4)));
    if (file.size() > mib4) {
        // The max keeps head bytes from being hashed twice. At 4 MiB + 1 the tail is one byte; at
        // 10 MiB it starts at 10420224.
        std::size_t from = std::max(mib4, file.size() - kib64);
        input.insert(input.end(), file.begin() + static_cast<std::ptrdiff_t>(from), file.end());
    }
    auto digest = base::sha256(input);
    return base::hex_encode(base::ByteView(digest.data(), 16));
}

TEST(Fingerprint, CoversTheSizeTheHeadAndTheTail)
{
    TempFolder folder;
    // Empty, tiny, exactly the head, one byte past it, head and tail touching, and a gap between
    // them.
    for (std::size_t size : { std::size_t(0), std::size_t(1), mib4, mib4 + 1, mib4 + kib64, std::size_t(10) << 20 }) {
        SCOPED_TRACE(size);
        auto file = pattern(size, 7);
        replay_test::write_bytes(folder / "demo.dem", file);
        auto fingerprint = fingerprint_demo(folder / "demo.dem");
        ASSERT_TRUE(fingerprint.has_value());
        EXPECT_EQ(*fingerprint, expected_fingerprint(file));
        EXPECT_EQ(fingerprint->size(), 32u);
        EXPECT_EQ(fingerprint->find_first_not_of("0123456789abcdef"), std::string::npos);
    }
}

TEST(Fingerprint, TheMiddleOfALargeFileDoesNotCountButItsSizeDoes)
{
    TempFolder folder;
    auto first = pattern(10 << 20, 1);
    auto second = first;
    second[mib4 + 12345] ^= 0xFF; // between the head and the last 64 KiB
    auto longer = first;
    // The tail is measured from the end, so the inserted byte shifts it without changing its
    // content.
    longer.insert(longer.begin() + static_cast<std::ptrdiff_t>(mib4 + 10), 0); // same head and tail, one byte more
    replay_test::write_bytes(folder / "a.dem", first);
    replay_test::write_bytes(folder / "b.dem", second);
    replay_test::write_bytes(folder / "c.dem", longer);
    EXPECT_EQ(fingerprint_demo(folder / "a.dem").value(), fingerprint_demo(folder / "b.dem").value());
    EXPECT_NE(fingerprint_demo(folder / "a.dem").value(), fingerprint_demo(folder / "c.dem").value());
    // Byte 100 lies in the head, so this change must show.
    second[100] ^= 0xFF;
    replay_test::write_bytes(folder / "b.dem", second);
    EXPECT_NE(fingerprint_demo(folder / "a.dem").value(), fingerprint_demo(folder / "b.dem").value());
}

TEST(Fingerprint, AMissingFileIsTheSystemsError)
{
    TempFolder folder;
    auto missing = fingerprint_demo(folder / "absent.dem");
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error(), std::errc::no_such_file_or_directory);
}

} // namespace
