// Binary KV3 blocks: hand-written blocks of each family, round trips through the writer in every version and
// compression, and refusals of damaged blocks.
#include "cs2-assets/kv3/block.h"

#include "cs2-assets/kv3/zstd_decode.h"
#include "cs2-assets/tests/kv3_same.h"

#include "test-support/weighing.h"
#include "test-support/zstd_frames.h"
#include "tools/cs2_files/kv3_writer.h"
#include "tools/cs2_files/samples.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <limits>
#include <string>

namespace {

using namespace assets::kv3;
using kv3_test::same_value;
using cs2_files::Bytes;
using cs2_files::Kv3Compression;
using cs2_files::Kv3Format;
using cs2_files::put_u16;
using cs2_files::put_u32;

constexpr std::uint64_t no_limit = std::numeric_limits<std::uint64_t>::max();

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& part : parts)
        cs2_files::put_bytes(out, part);
    return out;
}

Bytes u32s(std::initializer_list<std::uint32_t> values)
{
    Bytes out;
    for (auto value : values)
        put_u32(out, value);
    return out;
}

Bytes legacy_head(std::uint32_t flags)
{
    Bytes out = u32s({0x03564b56});
    out.insert(out.end(), 32, 0x11);
    put_u32(out, flags);
    return out;
}

Bytes vk3_head(std::uint8_t version, std::uint32_t compression)
{
    Bytes out{version, '3', 'V', 'K'};
    out.insert(out.end(), 16, 0x22);
    put_u32(out, compression);
    return out;
}

// A version 2 to 4 header over one buffer stored plain.
Bytes v2_block(std::uint8_t version, std::uint16_t dictionary, std::uint32_t count4, std::uint32_t types_size,
               const Bytes& buffer)
{
    Bytes out = vk3_head(version, 0);
    put_u16(out, dictionary);
    put_u16(out, 0);
    cs2_files::put_bytes(out, u32s({0, count4, 0, types_size}));
    put_u16(out, 0);
    put_u16(out, 0);
    cs2_files::put_bytes(out, u32s({static_cast<std::uint32_t>(buffer.size()), static_cast<std::uint32_t>(buffer.size()), 0, 0}));
    if (version >= 4)
        cs2_files::put_bytes(out, u32s({0, 0}));
    cs2_files::put_bytes(out, buffer);
    return out;
}

std::string error_of(const Bytes& block, std::uint64_t limit = no_limit)
{
    auto value = read(block, limit);
    return value ? "<read>" : value.error().to_string();
}

Value object(std::string name, Value value)
{
    return Value(Object{{make_text(name), std::move(value)}});
}

TEST(Kv3, HandWrittenBlocks)
{
    // Legacy, stored plain: one string, an object holding k = -5 as an 8-byte Int.
    Bytes legacy = concat({legacy_head(0), u32s({1}), Bytes{'k', 0, 9}, u32s({1, 0}), Bytes{3}});
    legacy.insert(legacy.end(), {0xfb, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff});
    EXPECT_TRUE(same_value(*read(legacy, no_limit), object("k", Value(std::int64_t(-5)))));

    // Legacy with its block compression: a literal 0, a back reference repeating it 3 times, a literal 1 (Null).
    Bytes packed = concat({legacy_head(1), u32s({5}), Bytes{0x02, 0x00, 0x00, 0x00, 0x00, 0x01}});
    EXPECT_TRUE(same_value(*read(packed, no_limit), Value()));
    EXPECT_EQ(*decoded_size(packed), 5u);

    // "3VK" version 1: the 4-byte lane holds the strings count, the object's member count, a name index and the
    // Int32 7; the strings follow at the next multiple of 8, then the types and the trailer.
    Bytes v1 = concat({vk3_head(1, 0), u32s({0, 4, 0, 24}), u32s({1, 1, 0, 7}), Bytes{'k', 0, 9, 11},
                       u32s({0xffeedd00})});
    EXPECT_TRUE(same_value(*read(v1, no_limit), object("k", Value(std::int64_t(7)))));

    // Version 3: type byte 0xc8 is an Array with a flag byte and one more byte; version 2 reads it as type 0x48.
    Bytes buffer = concat({u32s({0, 0}), Bytes{0xc8, 0x01, 0x00}, u32s({0xffeedd00})});
    EXPECT_TRUE(same_value(*read(v2_block(3, 0, 2, 3, buffer), no_limit), Value(Array{})));
    EXPECT_EQ(error_of(v2_block(2, 0, 2, 3, buffer)), "unknown KV3 node type 72");
    EXPECT_EQ(error_of(v2_block(2, 1, 2, 3, buffer)), "KV3 compression dictionaries are not supported");

    // Version 5: a type-25 array takes its count from the main 1-byte lane (second buffer) and its 1-byte elements
    // from the auxiliary lane of the first buffer, right after the strings.
    Bytes first = concat({Bytes{'s', 0, 42, 43}, u32s({1})});
    Bytes second = concat({Bytes{2, 25, 23}, u32s({0xffeedd00})});
    Bytes v5 = vk3_head(5, 0);
    put_u16(v5, 0);
    put_u16(v5, 0);
    cs2_files::put_bytes(v5, u32s({4, 1, 0, 2}));
    put_u16(v5, 0);
    put_u16(v5, 0);
    cs2_files::put_bytes(v5, u32s({0, 15, 0, 0, 0, 0, 8, 8, 7, 7, 1, 0, 0, 0, 0, 0, 0, 0}));
    cs2_files::put_bytes(v5, first);
    cs2_files::put_bytes(v5, second);
    EXPECT_TRUE(
        same_value(*read(v5, no_limit), Value(Array{Value(std::uint64_t(42)), Value(std::uint64_t(43))})));
    EXPECT_EQ(*decoded_size(v5), 15u);
}

// The legacy layout of the game's files: the encoding identifier picks block compression or one raw LZ4 block, the
// decoded size sits at offset 36 and the body starts at 40; type bytes with bit 7 set carry a flag byte, the newer
// node types occur, and the body ends with FF FF FF FF after the root.
TEST(Kv3, LegacyBlocksOfTheGamesLayout)
{
    auto i32 = [](std::int32_t v) { return u32s({static_cast<std::uint32_t>(v)}); };
    auto f64 = [](double v) {
        Bytes out;
        cs2_files::put_raw(out, v);
        return out;
    };
    // Strings n u t f z o x y arr s ta, then the root: an object (flagged) of eleven members.
    Bytes body = concat({i32(12), Bytes{'n', 0, 'u', 0, 't', 0, 'f', 0, 'z', 0, 'o', 0, 'x', 0, 'y', 0},
                         Bytes{'a', 'r', 'r', 0, 's', 0, 't', 'a', 0, 'v', 'a', 'l', 'u', 'e', 0},
                         Bytes{0x89, 0x01}, i32(11),
                         i32(0), Bytes{0x8b, 0x02}, i32(-7),              // n: i32, flagged
                         i32(1), Bytes{12}, u32s({0xfffffff0u}),           // u: u32
                         i32(2), Bytes{13}, i32(3), Bytes{0x8e, 0x00},    // t: true; f: false, flagged
                         i32(4), Bytes{15}, i32(5), Bytes{16},             // z: 0; o: 1
                         i32(6), Bytes{17}, i32(7), Bytes{18},             // x: 0.0; y: 1.0
                         i32(8), Bytes{10}, i32(3), Bytes{0x85, 0x04},    // arr: typed array of 3 flagged doubles
                         f64(0.5), f64(-2), f64(1e10),
                         i32(9), Bytes{0x86, 0x00}, i32(11),              // s: the string "value", flagged
                         i32(10), Bytes{0x8a, 0x00}, i32(2), Bytes{11},   // ta: typed array of 2 i32
                         i32(40000), i32(-40000),
                         u32s({0xffffffffu})});
    auto member = [](const char* name, Value value) { return Member{make_text(name), std::move(value)}; };
    const Value expected(Object{
        member("n", Value(std::int64_t(-7))), member("u", Value(std::uint64_t(0xfffffff0u))),
        member("t", Value(true)), member("f", Value(false)), member("z", Value(std::int64_t(0))),
        member("o", Value(std::int64_t(1))), member("x", Value(0.0)), member("y", Value(1.0)),
        member("arr", Value(Array{Value(0.5), Value(-2.0), Value(1e10)})), member("s", Value(make_text("value"))),
        member("ta", Value(Array{Value(std::int64_t(40000)), Value(std::int64_t(-40000))}))});

    for (auto storage : {cs2_files::LegacyStorage::Block, cs2_files::LegacyStorage::Lz4}) {
        SCOPED_TRACE(static_cast<int>(storage));
        const Bytes block = cs2_files::legacy_block(body, storage);
        auto value = read(block, no_limit);
        ASSERT_TRUE(value) << value.error().to_string();
        EXPECT_TRUE(same_value(*value, expected));
        EXPECT_EQ(*decoded_size(block), body.size());
        // The whole body is values: a budget one short of them fails.
        EXPECT_EQ(error_of(block, 16), "KV3 block holds more values than its size allows");
        EXPECT_TRUE(read(block, 17));
    }

    // A body cut short, and an LZ4 body that claims more than its block can hold (within the limit of a block).
    Bytes cut_body(body.begin(), body.begin() + 60);
    EXPECT_EQ(error_of(cs2_files::legacy_block(cut_body, cs2_files::LegacyStorage::Lz4)).substr(0, 17),
              "KV3 read past end");
    Bytes oversized = cs2_files::legacy_block(body, cs2_files::LegacyStorage::Lz4);
    const std::uint32_t claim = max_block_bytes - 1;
    for (std::size_t k = 0; k < 4; ++k)
        oversized[36 + k] = static_cast<std::uint8_t>(claim >> (8 * k));
    EXPECT_EQ(error_of(oversized), "KV3 LZ4 size mismatch");
    EXPECT_EQ(*decoded_size(oversized), claim);
}

struct RoundTrip {
    Kv3Format format;
    Kv3Compression compression;
    bool compact;
    bool blobs;
};

class Kv3RoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(Kv3RoundTrip, WriterOutputReadsBack)
{
    const auto& c = GetParam();
    Value tree = cs2_files::sample_tree(300, c.blobs);
    Bytes block = cs2_files::encode_kv3(tree, {.format = c.format, .compression = c.compression, .compact = c.compact,
                                               .flags = c.compact});
    auto value = read(block, no_limit);
    ASSERT_TRUE(value) << value.error().to_string();
    EXPECT_TRUE(same_value(*value, tree));
    EXPECT_TRUE(decoded_size(block));
}

std::vector<RoundTrip> round_trips()
{
    std::vector<RoundTrip> cases;
    for (auto format : {Kv3Format::V1, Kv3Format::V2, Kv3Format::V3, Kv3Format::V4, Kv3Format::V5})
        for (auto compression : {Kv3Compression::None, Kv3Compression::Lz4, Kv3Compression::Zstd})
            for (bool compact : {false, true})
                cases.push_back({format, compression, compact, format != Kv3Format::V1});
    cases.push_back({Kv3Format::Legacy, Kv3Compression::None, false, true});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Kv3, Kv3RoundTrip, testing::ValuesIn(round_trips()), [](const auto& info) {
    const auto& c = info.param;
    return "Format" + std::to_string(static_cast<int>(c.format)) + "Method" +
           std::to_string(static_cast<int>(c.compression)) + (c.compact ? "Compact" : "Wide");
});

TEST(Kv3, LegacyCompressionAndLz4BlobFramesAcrossBlobs)
{
    Value tree = cs2_files::sample_tree(40, true);
    Bytes legacy = cs2_files::encode_kv3(tree, {.format = Kv3Format::Legacy, .legacy_compressed = true});
    EXPECT_TRUE(same_value(*read(legacy, no_limit), tree));

    // Two large blobs with the same contents: the second one's frames refer back into the first.
    std::vector<std::uint8_t> data(40000);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>((i * i) >> 3);
    Value blobs(Array{Value(make_bytes(data)), Value(make_bytes(data)), Value(make_bytes({}))});
    for (auto format : {Kv3Format::V4, Kv3Format::V5}) {
        Bytes block = cs2_files::encode_kv3(blobs, {.format = format, .compression = Kv3Compression::Lz4});
        EXPECT_LT(block.size(), data.size() + 2000) << "the second blob is stored as references to the first";
        auto value = read(block, no_limit);
        ASSERT_TRUE(value) << value.error().to_string();
        EXPECT_TRUE(same_value(*value, blobs));
    }
}

// Versions 2 to 4 with zstd keep their blobs behind the first buffer's bytes; the game stores the two as two frames
// one after the other, and the stored size covers both.
TEST(Kv3, ZstdBlobsInASecondFrame)
{
    Value tree = cs2_files::sample_tree(60, true);
    for (auto format : {Kv3Format::V2, Kv3Format::V3, Kv3Format::V4}) {
        SCOPED_TRACE(static_cast<int>(format));
        const Bytes one = cs2_files::encode_kv3(tree, {.format = format, .compression = Kv3Compression::Zstd});
        const Bytes two = cs2_files::encode_kv3(
            tree, {.format = format, .compression = Kv3Compression::Zstd, .zstd_two_frames = true});
        ASSERT_NE(one, two);
        auto value = read(two, no_limit);
        ASSERT_TRUE(value) << value.error().to_string();
        EXPECT_TRUE(same_value(*value, tree));
        EXPECT_TRUE(same_value(*read(one, no_limit), tree));
    }
}

// Some of the game's version 2 to 4 zstd blocks end with the trailer right after the frames and count it in their
// stored size; only the frames go to the decoder.
TEST(Kv3, ZstdBlockWithItsTrailerCountedInTheStoredSize)
{
    for (bool with_blobs : {false, true}) {
        Value tree = cs2_files::sample_tree(60, with_blobs);
        for (auto format : {Kv3Format::V2, Kv3Format::V3, Kv3Format::V4}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(format) << (with_blobs ? " with blobs" : ""));
            const Bytes block = cs2_files::encode_kv3(
                tree, {.format = format, .compression = Kv3Compression::Zstd, .zstd_counted_trailer = true});
            ASSERT_EQ(std::vector(block.end() - 4, block.end()), (Bytes{0x00, 0xdd, 0xee, 0xff}));
            auto value = read(block, no_limit);
            ASSERT_TRUE(value) << value.error().to_string() << " " << value.error().cause.value_or("");
            EXPECT_TRUE(same_value(*value, tree));
        }
    }
}

// Frames that fill the capacity exactly decode whole, also when an empty or a skippable frame follows; bytes that are
// no frame still fail.
TEST(Kv3, ZstdFramesFillingTheCapacityExactly)
{
    Bytes raw(200000);
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<std::uint8_t>((i * 7 / 5) ^ (i >> 9));
    const Bytes frame = cs2_files::compress(Kv3Compression::Zstd, raw);
    const Bytes skippable = concat({u32s({0x184d2a50, 3}), Bytes{1, 2, 3}});
    struct Case {
        const char* name;
        Bytes stored;
        std::string error; // empty: decodes to `raw`
    };
    const Case cases[] = {
        {"OneFrame", frame, ""},
        {"AnEmptyFrameAfter", concat({frame, cs2_files::compress(Kv3Compression::Zstd, Bytes())}), ""},
        {"ASkippableFrameAfter", concat({frame, skippable}), ""},
        {"TheTrailerAfter", concat({frame, u32s({0xffeedd00})}), "the zstd frame is malformed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto out = zstd_decode(c.stored, raw.size());
        if (c.error.empty()) {
            ASSERT_TRUE(out) << out.error();
            EXPECT_EQ(*out, raw);
        } else {
            ASSERT_FALSE(out);
            EXPECT_EQ(out.error(), c.error);
        }
    }
}

// A version 4 header over `stored`, claiming `decoded` bytes for the first buffer and `blob_total` for its blobs.
Bytes v4_claim(Compression compression, std::uint32_t decoded, std::uint32_t blob_total, const Bytes& stored)
{
    Bytes out = vk3_head(4, static_cast<std::uint32_t>(compression));
    put_u16(out, 0);
    put_u16(out, 0);
    cs2_files::put_bytes(out, u32s({0, 1, 0, 0}));
    put_u16(out, 0);
    put_u16(out, 0);
    cs2_files::put_bytes(out, u32s({decoded, static_cast<std::uint32_t>(stored.size()), blob_total ? 1u : 0u, blob_total, 0, 0}));
    cs2_files::put_bytes(out, stored);
    return out;
}

// A block may decode to at most max_block_bytes, buffers and blobs together; a header claiming more is refused before
// anything is decoded, however small the stored bytes that would make it.
TEST(Kv3, BlockClaimingMoreThanTheLimitIsRefusedFirst)
{
    WEIGHS_MEMORY();
    constexpr std::uint32_t over = max_block_bytes + 1;
    const Bytes zeros = cs2_files::zstd_run_frame(over, 0); // 8 KB
    Bytes v5 = cs2_files::encode_kv3(cs2_files::sample_tree(5, false), {.format = Kv3Format::V5, .compression = Kv3Compression::Zstd});
    for (std::size_t k = 0; k < 4; ++k)
        v5[72 + k] = static_cast<std::uint8_t>(over >> (8 * k)); // the first buffer's decoded size
    struct Case {
        const char* name;
        Bytes block;
        std::uint64_t claim;
    };
    const Case cases[] = {
        {"Zstd", v4_claim(Compression::Zstd, over, 0, zeros), over},
        {"ZstdBuffersAndBlobs", v4_claim(Compression::Zstd, over / 2, over / 2 + 1, zeros), over},
        {"ZstdMostThatBlocksCanClaim", v4_claim(Compression::Zstd, 0x7fffffff, 0x7fffffff, zeros), 0xfffffffe},
        {"Lz4", v4_claim(Compression::Lz4, over, 0, Bytes(over / 255 + 1, 0xff)), over},
        {"Version5", v5, std::uint64_t{over} + 100},
        {"Legacy", concat({legacy_head(1), u32s({over}), zeros}), over},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::reset_peak();
        const long before = test_support::peak_kib();
        const std::string error = error_of(c.block);
        EXPECT_LT(test_support::peak_kib() - before, 64 * 1024) << "KiB of peak memory taken for a refused block";
        if (c.claim != std::uint64_t{over} + 100)
            EXPECT_EQ(error, fmt::format("KV3 block of {} bytes decoded, over the limit of {}", c.claim, max_block_bytes));
        else
            EXPECT_TRUE(error.starts_with("KV3 block of ")) << error;
    }
    // Just under the limit the block is decoded, and then fails on what it holds.
    EXPECT_EQ(error_of(v4_claim(Compression::Zstd, max_block_bytes, 0, cs2_files::zstd_run_frame(max_block_bytes, 0))),
              "KV3 trailer");
}

// The zstd decoder stops at max_decoded_bytes whatever capacity its caller allows, and grows without copying: its
// peak stays near what it decoded.
TEST(Kv3, ZstdOutputStopsAtTheDecodeLimit)
{
    WEIGHS_MEMORY();
    const Bytes zeros = cs2_files::zstd_run_frame(max_decoded_bytes + 1, 0);
    test_support::reset_peak();
    const long before = test_support::peak_kib();
    auto out = zstd_decode(zeros, std::numeric_limits<std::uint64_t>::max());
    ASSERT_FALSE(out);
    EXPECT_EQ(out.error(), fmt::format("the zstd frames decode to more than {} bytes", max_decoded_bytes));
    // The limit, and room for the decoder and for the sanitizers' shadow of the buffer (an eighth of it); a buffer
    // that doubled by copying would take half as much again.
    EXPECT_LT(test_support::peak_kib() - before, static_cast<long>(max_decoded_bytes / 1024 + 128 * 1024));
    auto whole = zstd_decode(cs2_files::zstd_run_frame(3000000, 7), 3000000);
    ASSERT_TRUE(whole) << whole.error();
    EXPECT_EQ(*whole, Bytes(3000000, 7));
}

// The room a zstd run is charged before it is decoded holds its decoder's window too (up to the limit, whatever the
// frames hold), beside the output: the budget of game files counted the output alone and let the decoder take some
// 9 MiB a decode past it. A frame whose window is its small content is charged little more than it.
TEST(Kv3, TheRoomOfAZstdRunHoldsItsDecodersWindow)
{
    WEIGHS_MEMORY();
    namespace frames = test_support::zstd_frames;
    struct Case {
        const char* name;
        Bytes stored;
        std::uint64_t content;
        std::uint64_t window; // the largest its frames declare
    };
    Bytes small(3000);
    for (std::size_t i = 0; i < small.size(); ++i)
        small[i] = static_cast<std::uint8_t>(i * 7);
    const Case cases[] = {
        {"a window at the limit", frames::window_frame(13, 0, "", 1 << 20, 'a'), 1 << 20, max_window_bytes},
        {"two frames, the second at the limit",
         concat({frames::window_frame(10, 0, "abc"), frames::window_frame(13, 0, "", 1 << 20, 'b')}), (1 << 20) + 3,
         max_window_bytes},
        {"a small frame", frames::packed(small, {}), small.size(), frames::window_of(frames::packed(small, {}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t room = zstd_room(c.stored, 64 << 20);
        test_support::HeapTaken taken;
        auto out = zstd_decode(c.stored, 64 << 20);
        const std::uint64_t heap = taken.bytes();
        ASSERT_TRUE(out) << out.error();
        EXPECT_EQ(out->size(), c.content);
        EXPECT_LE(heap, room) << "the decode took more than its room";
        EXPECT_LE(room, c.content + c.window + (std::uint64_t{2} << 20)) << "charged far past it";
    }
}

// The window a zstd frame asks for is what its decoder keeps before any content comes: one past the limit is refused
// before it is made, whatever the frame holds (the six bytes of a header alone, a run after it, a frame after one
// within the limit), and one at the limit, or what the command line writes at level 19 and with --long, decodes as
// before.
TEST(Kv3, AZstdWindowPastTheLimitIsRefusedBeforeItIsMade)
{
    WEIGHS_MEMORY();
    namespace frames = test_support::zstd_frames;
    ASSERT_EQ(max_window_bytes, frames::declared_window(13));
    const std::string refusal = "a zstd frame needs a window of more than 8388608 bytes";
    // The decoder's context and buffers, the output's room for what the frames hold, and the window of a frame within
    // the limit before it.
    constexpr std::uint64_t no_window = std::uint64_t{2} << 20;
    struct Refused {
        const char* name;
        Bytes stored;
        std::uint64_t most = no_window;
    };
    const Refused refused[] = {
        {"the six bytes", frames::six_byte_header()},
        {"an eighth past the limit", frames::window_frame(13, 1, "", 1 << 20, 'a')},
        {"past the limit after a frame within it",
         concat({frames::window_frame(13, 0, "abc"), frames::window_frame(14, 0, "", 1000, 'b')}),
         no_window + max_window_bytes},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.name);
        test_support::HeapTaken taken;
        auto out = zstd_decode(c.stored, 64 << 20);
        const std::uint64_t heap = taken.bytes();
        EXPECT_EQ(out ? "decoded" : out.error(), refusal);
        EXPECT_LT(heap, c.most) << "the window was made before the refusal";
        auto block = decompress(Compression::Zstd, c.stored, 1 << 20);
        EXPECT_EQ(block ? "decoded" : block.error().message + ": " + block.error().cause.value_or(""),
                  "KV3 zstd: " + refusal);
    }

    Bytes raw((2 << 20) + 12345);
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<std::uint8_t>(i * 7 / 5 + i / 1000);
    struct Read {
        const char* name;
        Bytes stored;
        Bytes content;
    };
    const Read reads[] = {
        {"a window at the limit", frames::window_frame(13, 0, "", 9 << 20, 'z'), Bytes(9 << 20, 'z')},
        {"zstd -19", frames::packed(raw, {.level = 19}), raw},
        {"zstd --long", frames::packed(raw, {.level = 3, .long_distance = true}), raw},
    };
    for (const Read& c : reads) {
        SCOPED_TRACE(c.name);
        auto out = zstd_decode(c.stored, c.content.size());
        ASSERT_TRUE(out) << out.error();
        EXPECT_TRUE(*out == c.content);
    }
}

std::string error_of_lz4(const Bytes& block, std::uint64_t claim)
{
    auto out = decompress(Compression::Lz4, block, claim);
    return out ? std::string("decoded") : out.error().message;
}

// A frame header may claim any content size; the output grows with what the frame really holds, so a tiny frame
// claiming 1.5 GB costs an error, not the memory.
TEST(Kv3, ZstdFrameClaimingAHugeSizeAllocatesLittle)
{
    WEIGHS_MEMORY();
    Bytes frame{0x28, 0xb5, 0x2f, 0xfd, 0xe0}; // single segment, 8-byte content size
    for (int k = 0; k < 8; ++k)
        frame.push_back(static_cast<std::uint8_t>(std::uint64_t{1500000000} >> (8 * k)));
    cs2_files::put_bytes(frame, Bytes{0x21, 0x00, 0x00, 'a', 'b', 'c', 'd'}); // the last block: 4 raw bytes
    test_support::reset_peak();
    const long before = test_support::peak_kib();
    auto out = zstd_decode(frame, 0x7fffffff);
    EXPECT_FALSE(out);
    EXPECT_LT(test_support::peak_kib() - before, 256 * 1024) << "KiB of peak memory taken for 4 real bytes";
    // Real frames, one or two after another, decode whole; more than the capacity allows fails.
    Bytes raw(300000);
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<std::uint8_t>(i * 7 / 5);
    Bytes two = cs2_files::compress(Kv3Compression::Zstd, raw);
    cs2_files::put_bytes(two, cs2_files::compress(Kv3Compression::Zstd, Bytes(1000, 9)));
    auto both = zstd_decode(two, 301000);
    ASSERT_TRUE(both) << both.error();
    EXPECT_EQ(both->size(), 301000u);
    EXPECT_TRUE(std::equal(raw.begin(), raw.end(), both->begin()));
    EXPECT_FALSE(zstd_decode(two, 300999));
    EXPECT_FALSE(zstd_decode(Bytes(two.begin(), two.end() - 3), 301000)) << "a cut frame";
}

// An LZ4 block may claim up to 255 bytes a stored byte. A block that fails early costs an error, not the memory of
// its claim; real blocks, also those larger than one step of the growing buffer, decode whole.
TEST(Kv3, Lz4BlockClaimingAHugeSizeAllocatesLittle)
{
    WEIGHS_MEMORY();
    // 2.4 MB of a block whose first sequence copies from before the start of the output.
    Bytes hostile(2400000, 0);
    hostile[0] = 0x10;      // one literal, then a match
    hostile[1] = 'a';
    hostile[2] = 0x09;      // match offset 9: before the start
    hostile[3] = 0x00;
    test_support::reset_peak();
    const long before = test_support::peak_kib();
    auto failed = decompress(Compression::Lz4, hostile, 500000000);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, "KV3 LZ4");
    EXPECT_LT(test_support::peak_kib() - before, 256 * 1024) << "KiB of peak memory taken for 1 real byte";

    Bytes raw(300000);
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<std::uint8_t>((i * 7 / 5) ^ (i >> 9));
    const Bytes block = cs2_files::compress(Kv3Compression::Lz4, raw);
    auto whole = decompress(Compression::Lz4, block, raw.size());
    ASSERT_TRUE(whole) << whole.error().to_string();
    EXPECT_EQ(*whole, raw);
    // A claim the block overruns is malformed output; one it falls short of, at any step, is another size.
    for (std::uint64_t claim : {std::uint64_t{raw.size() - 1}, std::uint64_t{70000}})
        EXPECT_EQ(error_of_lz4(block, claim), "KV3 LZ4") << claim;
    for (std::uint64_t claim : {std::uint64_t{raw.size() + 1}, std::uint64_t{600000}})
        EXPECT_EQ(error_of_lz4(block, claim), "KV3 LZ4 size mismatch") << claim;
    Bytes damaged = block;
    damaged.resize(damaged.size() / 2);
    EXPECT_FALSE(decompress(Compression::Lz4, damaged, raw.size())) << "a cut block";
}

Value nested_arrays(int depth)
{
    Value value(Array{});
    for (int i = 1; i < depth; ++i)
        value = Value(Array{value});
    return value;
}

TEST(Kv3, NestingAndValueBudget)
{
    for (auto format : {Kv3Format::Legacy, Kv3Format::V2, Kv3Format::V5}) {
        SCOPED_TRACE(static_cast<int>(format));
        cs2_files::Kv3Options options{.format = format, .compact = false};
        EXPECT_TRUE(read(cs2_files::encode_kv3(nested_arrays(128), options), no_limit));
        EXPECT_EQ(error_of(cs2_files::encode_kv3(nested_arrays(129), options)), "KV3 nested deeper than 128");
        EXPECT_EQ(error_of(cs2_files::encode_kv3(nested_arrays(5), options), 4),
                  "KV3 block holds more values than its size allows");
        EXPECT_TRUE(read(cs2_files::encode_kv3(nested_arrays(5), options), 5));
    }
    // A typed array is charged its whole count before any element is read.
    Value numbers(Array(300, Value(std::int64_t(-7))));
    Bytes typed = cs2_files::encode_kv3(numbers, {.format = Kv3Format::V4});
    EXPECT_EQ(error_of(typed, 300), "KV3 block holds more values than its size allows");
    EXPECT_TRUE(same_value(*read(typed, 301), numbers));
}

// A version 4 block of one zstd frame over `buffer`, its 4-byte lane `count4` values long at its start, with
// `blob_count` blobs (their sizes in the buffer, their bytes, all in the frame, adding to none).
Bytes v4_zstd(std::uint32_t count4, std::uint32_t types_size, const Bytes& buffer, std::uint32_t blob_count = 0)
{
    const Bytes stored = cs2_files::compress(Kv3Compression::Zstd, buffer, 1);
    Bytes out = vk3_head(4, static_cast<std::uint32_t>(Compression::Zstd));
    put_u16(out, 0);
    put_u16(out, 0);
    cs2_files::put_bytes(out, u32s({0, count4, 0, types_size}));
    put_u16(out, 0);
    put_u16(out, 0);
    cs2_files::put_bytes(out, u32s({static_cast<std::uint32_t>(buffer.size()), static_cast<std::uint32_t>(stored.size()),
                                    blob_count, 0, 0, 0}));
    cs2_files::put_bytes(out, stored);
    if (blob_count > 0)
        put_u32(out, 0xffeedd00);
    return out;
}

// A version 4 block whose 4-byte lane holds `lane` (the strings count first) and whose types follow at the next
// multiple of 8 after `strings`, the strings table.
Bytes v4_values(const std::vector<std::uint32_t>& lane, const Bytes& strings, const Bytes& types,
                std::uint32_t empty_blobs = 0)
{
    Bytes buffer;
    for (auto value : lane)
        put_u32(buffer, value);
    buffer.resize((buffer.size() + 7) / 8 * 8);
    cs2_files::put_bytes(buffer, strings);
    cs2_files::put_bytes(buffer, types);
    buffer.resize(buffer.size() + 4 * std::size_t{empty_blobs}, 0);
    put_u32(buffer, 0xffeedd00);
    return v4_zstd(static_cast<std::uint32_t>(lane.size()), static_cast<std::uint32_t>(strings.size() + types.size()),
                   buffer, empty_blobs);
}

Bytes repeated(std::initializer_list<std::uint8_t> head, std::uint32_t count, std::uint8_t value)
{
    Bytes out(head);
    out.insert(out.end(), count, value);
    return out;
}

// A value takes 32 bytes in its array and an object's member 48, however few bytes of the block made it (one type
// byte, or none for the constants of a typed array), the strings table 16 for each of its entries, and an empty blob
// some 90 with its size and its own list: what a block's values take in memory meets max_value_bytes before each
// list is made, so a block that stands for gigabytes of values is refused having taken little more than its decoded
// bytes, or at most the limit where the values are made one by one.
TEST(Kv3, ValuesMeetTheirMemoryLimitBeforeTheyAreMade)
{
    WEIGHS_MEMORY();
    const auto values = static_cast<std::uint32_t>(max_value_bytes / sizeof(Value) + 1);
    const auto members = static_cast<std::uint32_t>(max_value_bytes / sizeof(Member) + 1);
    const auto strings = static_cast<std::uint32_t>(max_value_bytes / sizeof(Text) + 1);
    const std::uint32_t half = values / 2 + 1;
    std::vector<std::uint32_t> names(2 + members, 0);
    names[1] = members;
    Bytes two_arrays = repeated({8, 8}, half, 13);
    cs2_files::put_bytes(two_arrays, repeated({8}, half, 13));
    // Legacy, stored plain: no strings, a typed array of `values` Trues, and bytes enough for its value count.
    Bytes legacy = concat({legacy_head(0), u32s({0}), Bytes{10}, u32s({values}), Bytes{13}});
    legacy.resize(legacy.size() + values, 0);
    struct Case {
        const char* name;
        Bytes block;
        long most_kib; // of peak memory beyond the block's decoded bytes
    };
    const Case cases[] = {
        {"AnArrayOfOneTypeByteAValue", v4_values({0, values}, {}, repeated({8}, values, 13)), 64 * 1024},
        {"ATypedArrayOfConstants", v4_values({0, values}, {}, repeated({10, 13}, values, 0)), 64 * 1024},
        {"AnObjectOfOneTypeByteAMember", v4_values(names, {}, repeated({9}, members, 13)), 64 * 1024},
        {"AStringsTableOfEmptyStrings", v4_values({strings}, Bytes(strings, 0), {1}), 64 * 1024},
        {"LegacyTypedArrayOfConstants", legacy, 64 * 1024},
        // Each blob is made as its turn comes, up to the limit.
        {"EmptyBlobs", v4_values({0}, {}, {1}, static_cast<std::uint32_t>(max_value_bytes / 64)),
         static_cast<long>(max_value_bytes / 1024) + 256 * 1024},
        // Two arrays each within the limit: the first is made, the second refused before it is.
        {"TwoArraysTogether", v4_values({0, 2, half, half}, {}, two_arrays),
         static_cast<long>(max_value_bytes / 2 / 1024) + 128 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const long decoded_kib = static_cast<long>(*decoded_size(c.block) / 1024);
        test_support::reset_peak();
        const long before = test_support::peak_kib();
        const std::string error = error_of(c.block);
        EXPECT_EQ(error, fmt::format("KV3 values take more than {} bytes in memory", max_value_bytes));
        const long taken_kib = test_support::peak_kib() - before;
        EXPECT_LT(taken_kib, decoded_kib + c.most_kib) << "KiB of peak memory taken";
        // Beside the most a process that reads game files holds, the read keeps it under 1 GiB.
        EXPECT_LE(static_cast<std::uint64_t>(taken_kib) * 1024 + most_held_beside_a_read, std::uint64_t{1} << 30)
            << taken_kib << " KiB of peak memory taken";
    }
    // A block of 20 MB of 3 million values, as the world nodes of large maps hold, is read whole.
    const Value rows = cs2_files::sample_tree(200000, true);
    auto read_rows = read(cs2_files::encode_kv3(rows, {.format = Kv3Format::V5, .compression = Kv3Compression::Zstd}), no_limit);
    ASSERT_TRUE(read_rows) << read_rows.error().to_string();
    EXPECT_TRUE(same_value(*read_rows, rows));
}

TEST(Kv3, RefusesDamagedBlocks)
{
    Value tree = cs2_files::sample_tree(5, false);
    auto written = [&](Kv3Format format, Kv3Compression compression) {
        return cs2_files::encode_kv3(tree, {.format = format, .compression = compression});
    };
    auto changed = [](Bytes bytes, std::size_t at, std::initializer_list<std::uint8_t> with) {
        std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return bytes;
    };
    Bytes v4 = written(Kv3Format::V4, Kv3Compression::None);
    Bytes v4_tail = changed(v4, v4.size() - 1, {0xfe});
    Bytes v4_garbage = v4;
    v4_garbage.insert(v4_garbage.end(), 9, 0x55);
    Bytes lz4 = written(Kv3Format::V2, Kv3Compression::Lz4);
    Bytes zstd = written(Kv3Format::V5, Kv3Compression::Zstd);
    Bytes blobs = cs2_files::encode_kv3(cs2_files::sample_tree(20, true), {.format = Kv3Format::V3});
    Bytes blob_end = changed(blobs, blobs.size() - 4, {0, 0, 0, 0});

    struct Case {
        const char* name;
        Bytes block;
        std::string error;
    };
    const Case cases[] = {
        {"ThreeBytes", Bytes{1, 2, 3}, "KV3 block too short"},
        {"ForeignMagic", Bytes{0x41, 0x42, 0x43, 0x44}, "not a KV3 block (magic 0x44434241)"},
        {"Version0", Bytes{0, '3', 'V', 'K'}, "not a KV3 block (magic 0x4b563300)"},
        {"Version6", Bytes{6, '3', 'V', 'K', 0, 0}, "not a KV3 block (magic 0x4b563306)"},
        {"LegacyShort", Bytes{0x56, 0x4b, 0x56, 0x03, 0, 0}, "KV3 read past end (4 + 16 > 6)"},
        {"LegacyEmptyBody", legacy_head(0), "KV3 read past end (0 + 4 > 0)"},
        {"LegacyUnknownFlags", legacy_head(0x80000000u), "legacy KV3 with unknown flags"},
        {"LegacyBackReference", concat({legacy_head(1), u32s({8}), Bytes{0x01, 0x00, 0x00, 0x00}}),
         "legacy KV3 back reference"},
        {"LegacyNegativeCount", concat({legacy_head(0), u32s({0xffffffff})}), "negative KV3 size"},
        {"LegacyUnknownType", concat({legacy_head(0), u32s({0}), Bytes{19}}), "legacy KV3 type 19"},
        {"LegacyTypeZero", concat({legacy_head(0), u32s({0}), Bytes{0}}), "legacy KV3 type 0"},
        {"LegacyMemberFails", concat({legacy_head(0), u32s({1}), Bytes{'k', 0, 9}, u32s({1, 0}), Bytes{19}}),
         "legacy KV3 type 19"},
        {"UnknownCompression", changed(v4, 20, {3}), "unknown KV3 compression 3"},
        {"NegativeCount", changed(v4, 32, {0xff, 0xff, 0xff, 0xff}), "negative KV3 size"},
        {"BufferTruncated", Bytes(v4.begin(), v4.end() - 1), "KV3 buffer truncated"},
        {"Trailer", v4_tail, "KV3 trailer"},
        {"Lz4Malformed", changed(lz4, 64, {0xff, 0xff, 0xff, 0xff}), "KV3 LZ4"},
        {"Lz4SizeMismatch", changed(lz4, 48, {0x01, 0x00, 0x01, 0x00}), "KV3 LZ4 size mismatch"},
        {"ZstdMalformed", changed(zstd, 120, {0, 0, 0, 0}), "KV3 zstd"},
        {"BlobEndTrailer", blob_end, "KV3 end trailer"},
        {"HeaderCut", Bytes(v4.begin(), v4.begin() + 50), "KV3 read past end (48 + 4 > 50)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(error_of(c.block), c.error);
    }
    EXPECT_TRUE(read(v4_garbage, no_limit)) << "what follows the trailer is not read";
}

} // namespace
