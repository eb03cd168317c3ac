// The digests the library keeps in place of an entry or a demo's path decide whether a change is written and whether a
// file is fingerprinted again. Their bytes come from outside (a demo's name, a file's path), so a digest whose rounds
// can be undone would let chosen bytes meet another entry's or path's digest: a change left out of the index, or a
// demo taken as known and never entered. Each test builds such a pair for a plain unkeyed mix and shows that the
// library still tells them apart.
#include "core/matches/entry.h"
#include "core/matches/library.h"
#include "core/matches/list_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace {

std::uint64_t rotl(std::uint64_t x, int by)
{
    return (x << by) | (x >> (64 - by));
}
std::uint64_t rotr(std::uint64_t x, int by)
{
    return (x >> by) | (x << (64 - by));
}
// The inverse of an odd number modulo 2^64.
std::uint64_t inverse(std::uint64_t odd)
{
    std::uint64_t x = odd;
    for (int i = 0; i < 6; ++i)
        x *= 2 - odd * x;
    return x;
}
std::uint64_t load(const char* at)
{
    std::uint64_t value = 0;
    std::memcpy(&value, at, 8);
    return value;
}
void store(char* at, std::uint64_t value)
{
    std::memcpy(at, &value, 8);
}

// Two texts of one length that a 64-bit mix of 8-byte words (multiply, shift, multiply, folded in and multiplied),
// started from `start` and its length, takes to one value: the second differs in its first word, and its second
// word brings the mix back to where the first text's had it.
std::string meeting_word_mix(const std::string& text, std::uint64_t seed)
{
    constexpr std::uint64_t mul = (std::uint64_t{0xc6a4a793} << 32) + 0x5bd1e995;
    auto shift_mix = [](std::uint64_t v) { return v ^ (v >> 47); };
    auto word = [&](std::uint64_t w) { return shift_mix(w * mul) * mul; };
    auto unword = [&](std::uint64_t d) { return shift_mix(d * inverse(mul)) * inverse(mul); };
    const std::uint64_t start = seed ^ (text.size() * mul);
    std::string other = text;
    other[0] = static_cast<char>(other[0] ^ 1);
    const std::uint64_t was = (start ^ word(load(text.data()))) * mul;
    const std::uint64_t now = (start ^ word(load(other.data()))) * mul;
    store(other.data() + 8, unword(was ^ now ^ word(load(text.data() + 8))));
    return other;
}

TEST(SteeredDigest, TwoPathsOfOnePlainHashAreKnownApart)
{
    const std::string path = "/home/player/Downloads/replays/match730_3000000001_1.dem";
    // The mix of the standard library's string hash, with its seed.
    const std::string other = meeting_word_mix(path, 0xc70f6907);
    ASSERT_NE(other, path);
    ASSERT_EQ(std::hash<std::string_view>{}(other), std::hash<std::string_view>{}(path))
        << "the standard hash is not the mix this test meets";
    matches::KnownFiles known;
    const matches::FileStamp stamp{50000000, {}};
    known.note(path, stamp);
    // A file never fingerprinted is not taken as known, whatever its path's bytes: it would never be entered.
    EXPECT_EQ(known.stamp_of(other), std::nullopt);
    EXPECT_EQ(known.stamp_of(path), stamp);
    known.note(other, matches::FileStamp{7, {}});
    EXPECT_EQ(known.stamp_of(path), stamp);
    EXPECT_EQ(known.size(), 2u);
}

// The list sends a row to the page again only when its digest changed, and keeps each row's stamp by its key's digest.
// A row's texts (a demo's name, the service's words) and its key come from outside: one chosen to meet another's
// plain hash would keep a change from the page, or take another row's stamp.
TEST(SteeredDigest, ARowOrARowKeyChosenToMeetAnothersPlainHashIsToldApart)
{
    matches::MatchRow row;
    row.key = "0123456789abcdef0123456789abcdef";
    row.file_name = "match730_3000000001_1_from_the_service.dem";
    matches::MatchRow other = row;
    other.file_name = meeting_word_mix(*row.file_name, 0xc70f6907);
    ASSERT_NE(other.file_name, row.file_name);
    ASSERT_EQ(std::hash<std::string_view>{}(*other.file_name), std::hash<std::string_view>{}(*row.file_name))
        << "the standard hash is not the mix this test meets";
    EXPECT_NE(matches::row_digest(other), matches::row_digest(row));

    const std::string key = meeting_word_mix(row.key, 0xc70f6907);
    ASSERT_NE(key, row.key);
    ASSERT_EQ(std::hash<std::string_view>{}(key), std::hash<std::string_view>{}(row.key));
    EXPECT_NE(matches::stamp_key(key), matches::stamp_key(row.key));
}

// The 128-bit mix of 16-byte blocks the entries' digest took: each round is undone for any wanted state by the block
// that makes it, so a name's second block can bring the mix back to where another name had it.
struct BlockMix {
    static constexpr std::uint64_t c1 = 0x87c37b91114253d5ULL;
    static constexpr std::uint64_t c2 = 0x4cf5ad432745937fULL;
    std::uint64_t low = 0x6a09e667f3bcc908ULL;
    std::uint64_t high = 0xbb67ae8584caa73bULL;
    void round(std::uint64_t k1, std::uint64_t k2)
    {
        k1 = rotl(k1 * c1, 31) * c2;
        low ^= k1;
        low = rotl(low, 27) + high;
        low = low * 5 + 0x52dce729;
        k2 = rotl(k2 * c2, 33) * c1;
        high ^= k2;
        high = rotl(high, 31) + low;
        high = high * 5 + 0x38495ab5;
    }
    // The block that takes this state to (`to_low`, `to_high`).
    std::pair<std::uint64_t, std::uint64_t> block_to(std::uint64_t to_low, std::uint64_t to_high) const
    {
        const std::uint64_t k1 = rotr((to_low - 0x52dce729) * inverse(5) - high, 27) ^ low;
        const std::uint64_t k2 = rotr((to_high - 0x38495ab5) * inverse(5) - to_low, 31) ^ high;
        return {rotr(k1 * inverse(c2), 31) * inverse(c1), rotr(k2 * inverse(c1), 33) * inverse(c2)};
    }
};

TEST(SteeredDigest, AnEntryWhoseNameWasChosenToMeetAnothersDigestIsToldApart)
{
    matches::Entry entry;
    entry.id = "0123456789abcdef0123456789abcdef";
    entry.name = "match730_3000000001_1_from_the_service.dem";
    entry.source = replay::Source::valve;
    entry.demo = {"/home/player/.local/share/matches/" + entry.id + "/demo.dem.zst", true, 50000000, false};
    // The stream up to the name's text: the id's length, its 32 bytes and the name's length, three blocks of 16;
    // the name's first 32 bytes are the next two.
    std::string stream(8, '\0');
    store(stream.data(), entry.id.size());
    stream += entry.id;
    stream += std::string(8, '\0');
    store(stream.data() + 40, entry.name.size());
    ASSERT_EQ(stream.size(), 48u);
    ASSERT_GE(entry.name.size(), 32u);
    BlockMix before;
    for (std::size_t at = 0; at < 48; at += 16)
        before.round(load(stream.data() + at), load(stream.data() + at + 8));
    BlockMix was = before;
    was.round(load(entry.name.data()), load(entry.name.data() + 8));
    was.round(load(entry.name.data() + 16), load(entry.name.data() + 24));
    matches::Entry other = entry;
    other.name[0] = 'n';
    BlockMix now = before;
    now.round(load(other.name.data()), load(other.name.data() + 8));
    const auto [k1, k2] = now.block_to(was.low, was.high);
    store(other.name.data() + 16, k1);
    store(other.name.data() + 24, k2);
    ASSERT_NE(other.name, entry.name);
    // The block mix meets: the digest of the two would be one if the entries' digest were that mix.
    now.round(k1, k2);
    ASSERT_EQ(now.low, was.low);
    ASSERT_EQ(now.high, was.high);
    EXPECT_NE(matches::digest_of(other), matches::digest_of(entry));
}

} // namespace
