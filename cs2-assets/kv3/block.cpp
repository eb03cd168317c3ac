/*
 * Turns a binary KV3 block into a tree of values. The entry point checks the size the header
 * claims against a fixed limit, takes working memory from the caller's budget, and then picks the
 * legacy or the "3VK" reader by the block's first four bytes. Both readers decode the stored bytes
 * into buffers, load the strings table, and place cursors on the packed values and type bytes
 * before the root value is read. One memory budget is passed through strings, blobs and values, so
 * what each takes leaves less for the next. The block cursor moves strictly forward, so header,
 * buffers, blobs and end trailer have to be consumed in that order.
 */
#include "cs2-assets/kv3/block.h"

#include "cs2-assets/kv3/zstd_decode.h"

#include "base/saturating.h"
#include "base/utf8.h"

#include <fmt/format.h>

#include <cstring>
#include <limits>
#include <lz4.h>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

using assets::asset_error;
using assets::AssetError;
using namespace assets::kv3;
using base::saturating_add;

// Magic numbers are compared after a little-endian read, so the lowest byte here is the first byte
// of the block.
constexpr std::uint32_t legacy_magic = 0x03564b56;
constexpr std::uint32_t trailer = 0xffeedd00;
// Added to a block's decoded size to cap its number of values, so a body of 1,000 bytes may hold
// at most 66,536.
constexpr std::uint64_t slack_values = 65536;
// Sizes to reserve come from the input, so at most 1 MiB is reserved on their word; the vector
// grows past that as bytes are really decoded.
constexpr std::size_t max_reserved_bytes = 1024 * 1024;
// Floor for the frame size a header states. A stated 0 becomes 16384, which keeps the room for
// each LZ4 frame above zero.
constexpr std::size_t min_blob_frame = 16384;

std::uint64_t round_up(std::uint64_t offset, std::uint64_t alignment)
{
    // Integer division drops the remainder: offset 13 with alignment 8 gives 20 / 8 = 2, so 16,
    // while 16 stays 16. The alignment must not be 0.
    return (offset + alignment - 1) / alignment * alignment;
}

bool is_3vk(std::uint32_t magic)
{
    // The version is the low byte, the first one on disk, and "3VK" is the three above it:
    // 0x4b563305 is version 5.
    return (magic >> 8) == 0x4b5633 && (magic & 0xff) >= 1 && (magic & 0xff) <= 5;
}

// Needs at least four bytes; both callers check the block's length first.
std::uint32_t magic_of(std::span<const std::uint8_t> block)
{
    // The last byte is widened before its shift because a byte promotes to a signed int, where a
    // high bit shifted by 24 would land in the sign.
    return block[0] | (block[1] << 8) | (block[2] << 16) | (std::uint32_t(block[3]) << 24);
}

// The legacy block compression: 16 flags per mask, each a literal byte or a back reference of 3 to 18 bytes.
base::Result<std::vector<std::uint8_t>, AssetError> legacy_decompress(Cursor& input, std::uint32_t size)
{
    std::vector<std::uint8_t> out;
    out.reserve(std::min<std::size_t>(size, max_reserved_bytes));
    while (out.size() < size) {
        const std::uint16_t mask = TRY(input.read_u16());
        // Flags are used from the lowest bit up. The size is tested for each flag as well, so the
        // spare flags of the last mask consume no input.
        for (int bit = 0; bit < 16 && out.size() < size; ++bit) {
            if (!(mask & (1u << bit))) {
                out.push_back(TRY(input.read_u8()));
                continue;
            }
            // The upper 12 bits hold the distance less 1 and the lower 4 the length less 3: token
            // 0x0123 goes back 0x12 + 1 = 19 bytes and copies 3 + 3 = 6.
            const std::uint16_t token = TRY(input.read_u16());
            const std::size_t back = (token >> 4) + 1u;
            const int length = (token & 0xf) + 3;
            // The distance is at least 1, so reaching back before the first output byte is the one
            // invalid case. It also covers a reference that comes before any literal.
            if (back > out.size())
                return base::unexpected(asset_error("legacy KV3 back reference"));
            // Byte by byte: an overlapping reference repeats a short pattern.
            for (int i = 0; i < length; ++i)
                out.push_back(out[out.size() - back]);
        }
    }
    return out;
}

// How a legacy block stores its body. The game's files name it by their encoding identifier: block compression or one
// raw LZ4 block, with the decoded body's size at offset 36 and the body from offset 40. A block with any other
// identifier is read in the flag-word form: flags at 36, and when bit 0 is set the size at 40 and the body at 44.
enum class LegacyStorage { FlagWord, Block, Lz4 };

// Compares the first four bytes of the identifier, so the span must hold at least four; callers
// pass bytes that start at offset 4 of the block.
LegacyStorage legacy_storage(std::span<const std::uint8_t> encoding)
{
    static constexpr std::uint8_t block_id[] = {0x46, 0x1a, 0x79, 0x95};
    static constexpr std::uint8_t lz4_id[] = {0x8a, 0x34, 0x47, 0x68};
    if (std::memcmp(encoding.data(), block_id, sizeof block_id) == 0)
        return LegacyStorage::Block;
    if (std::memcmp(encoding.data(), lz4_id, sizeof lz4_id) == 0)
        return LegacyStorage::Lz4;
    return LegacyStorage::FlagWord;
}

base::Result<Value, AssetError> read_legacy(std::span<const std::uint8_t> block, std::uint64_t value_limit,
                                            std::uint64_t value_bytes, base::MemoryBudget* room)
{
    Cursor head(block, 4);
    const auto encoding = TRY(head.take(16));
    // Steps over a second 16-byte field, which leaves the cursor at offset 36 for the flags or the
    // size.
    TRY(head.take(16));
    const LegacyStorage storage = legacy_storage(encoding);
    std::vector<std::uint8_t> body;
    if (storage == LegacyStorage::FlagWord) {
        const std::uint32_t flags = TRY(head.read_u32());
        if (flags & 0x80000000u)
            return base::unexpected(asset_error("legacy KV3 with unknown flags"));
        if (flags & 1u) {
            const std::uint32_t size = TRY(head.read_u32());
            body = TRY(legacy_decompress(head, size));
        } else {
            // Reading the flags has already proved that the block has 40 bytes, so this range is
            // valid, if perhaps empty.
            body.assign(block.begin() + 40, block.end());
        }
    } else {
        const std::uint32_t size = TRY(head.read_u32());
        if (storage == LegacyStorage::Block)
            body = TRY(legacy_decompress(head, size));
        else
            body = TRY(decompress(Compression::Lz4, block.subspan(40), size));
    }
    // Only the game's own layout marks type bytes with flags.
    const bool flag_bytes = storage != LegacyStorage::FlagWord;
    // From here the three storage forms are alike: the body starts with a 4-byte string count,
    // then come the strings, then the root's type and value.
    Cursor cursor(body);
    const std::int32_t count = TRY(cursor.read_size());
    // The value cap follows the decoded body, not the stored block, so compression does not lower
    // it. The caller's limit wins when it is smaller.
    Budget budget{.values = std::min(value_limit, saturating_add(body.size(), slack_values)),
                  .bytes = value_bytes,
                  .room = value_bytes,
                  .shared = room};
    auto [strings, used] = TRY(read_strings(body, 4, static_cast<std::uint64_t>(count), budget));
    // Values start right after the strings, with no padding: the 4 bytes of the count plus what
    // the table took.
    Cursor values(body, static_cast<std::size_t>(4 + used));
    const std::uint8_t root = TRY(read_legacy_type(values, flag_bytes));
    return read_legacy_value(values, strings, root, 0, budget, flag_bytes);
}

// Some of the game's zstd blocks count the end trailer in the stored size of their frames: 4 when `stored` is whole
// frames followed by the trailer alone, so that only the frames reach the decoder and the trailer stays in the block.
std::size_t trailer_after_frames(std::span<const std::uint8_t> stored)
{
    // With 104 stored bytes whose frames take 100, the last 4 are compared with the trailer and 4
    // is returned. Any other remainder gives 0, and so does a failed read, since 0 is not the
    // trailer.
    const std::size_t frames = zstd_frames_length(stored);
    if (stored.size() - frames != 4 || read_u32_at(stored, frames).value_or(0) != trailer)
        return 0;
    return 4;
}

base::Result<std::int32_t, AssetError> read_i32_field(Cursor& cursor)
{
    return cursor.read_size();
}

// Blob sizes, their trailer and the blobs themselves, by compression method.
base::Result<std::vector<Bytes>, AssetError> read_blobs(const Header& header, std::span<const std::uint8_t> buffer,
                                                        std::uint64_t tail, Cursor& block,
                                                        std::span<const std::uint8_t> first, Budget& budget)
{
    const auto count = static_cast<std::uint64_t>(header.blob_count);
    // Each size takes 4 bytes of the buffer; the lists of sizes and blobs are charged once they are known to be there.
    if (tail > buffer.size() || (buffer.size() - tail) / 4 < count)
        return base::unexpected(asset_error("KV3 read"));
    // Sizes are gathered before any blob is made, because every storage method below needs the
    // whole list to divide its bytes.
    std::vector<std::uint64_t> sizes;
    TRY(make_room(budget, sizes, count));
    for (std::uint64_t i = 0; i < count; ++i) {
        auto size = static_cast<std::int32_t>(TRY(read_u32_at(buffer, tail + i * 4)));
        if (size < 0)
            return base::unexpected(asset_error("negative KV3 blob size"));
        sizes.push_back(static_cast<std::uint64_t>(size));
    }
    // With the sizes at offset 100 and 3 blobs, the trailer is at 112 and, for LZ4, the list of
    // frame lengths starts at 116.
    const std::uint64_t after_sizes = tail + count * 4;
    if (TRY(read_u32_at(buffer, after_sizes)) != trailer)
        return base::unexpected(asset_error("KV3 blob trailer"));

    std::vector<Bytes> blobs;
    TRY(make_room(budget, blobs, count));
    // The blobs cut out of one decoded run, in order.
    auto cut = [&](std::span<const std::uint8_t> run, std::uint64_t start) -> base::Result<void, AssetError> {
        // The run may be longer than the sizes add up to, but not shorter. Each blob is charged
        // before its bytes are copied, so a refused budget stops the read before the allocation.
        for (std::uint64_t size : sizes) {
            const std::uint64_t end = start + size;
            if (end > run.size())
                return base::unexpected(asset_error("KV3 blob past end"));
            TRY(charge(budget, size + blob_overhead));
            blobs.push_back(make_bytes(run.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(size))));
            start = end;
        }
        return {};
    };

    switch (header.compression) {
    case Compression::None:
        // Plain blobs lie back to back in the block itself, right after the buffers, so taking
        // them in order leaves the cursor at the end trailer.
        for (std::uint64_t size : sizes) {
            auto bytes = TRY(block.take(static_cast<std::size_t>(size)));
            TRY(charge(budget, size + blob_overhead));
            blobs.push_back(make_bytes(bytes));
        }
        break;
    case Compression::Lz4: {
        std::uint64_t sum = 0;
        for (std::uint64_t size : sizes)
            sum += size; // at most 2^31 sizes below 2^31 each: no overflow in 64 bits
        const auto total = static_cast<std::uint64_t>(header.blob_total);
        // This bounds the output below: no blob decodes past its own size, so the vector cannot
        // outgrow the total that was checked against the block limit.
        if (sum > total)
            return base::unexpected(
                asset_error(fmt::format("KV3 blobs of {} bytes, more than the {} the header states", sum, total)));
        std::vector<std::uint8_t> out;
        out.reserve(std::min<std::uint64_t>(total, max_reserved_bytes));
        // The header field has 16 bits, so a frame's room lies between 16384 and 65535 bytes.
        const std::size_t frame = std::max<std::size_t>(header.blob_frame_size, min_blob_frame);
        std::uint64_t lengths = after_sizes + 4;
        for (std::uint64_t size : sizes) {
            std::uint64_t missing = size;
            // A frame never crosses the end of a blob. With frames of 16384, a blob of 40000 bytes
            // takes 16384, 16384 and 7232 when each fills its room, and so uses three lengths. An
            // empty blob uses none.
            while (missing > 0) {
                const std::uint16_t stored_length = TRY(read_u16_at(buffer, lengths));
                lengths += 2;
                auto stored = TRY(block.take(stored_length));
                const std::size_t room = static_cast<std::size_t>(std::min<std::uint64_t>(frame, missing));
                const std::size_t before = out.size();
                // Frames refer back across blobs: the last 64 KiB of everything decoded so far is the dictionary.
                const std::size_t dictionary = std::min<std::size_t>(before, 65536);
                // Must come before the pointers below are taken, since growing the vector can move
                // its bytes, the dictionary among them.
                out.resize(before + room);
                // The dictionary ends exactly where the output starts, in the same vector, so
                // references run on from earlier frames as if all were one stream.
                int got = LZ4_decompress_safe_usingDict(
                    reinterpret_cast<const char*>(stored.data()), reinterpret_cast<char*>(out.data() + before),
                    static_cast<int>(stored.size()), static_cast<int>(room),
                    reinterpret_cast<const char*>(out.data() + before - dictionary), static_cast<int>(dictionary));
                // LZ4 reports a malformed input position as a negative number less 1: -13 means
                // input byte 12.
                if (got < 0)
                    return base::unexpected(
                        asset_error("KV3 LZ4 blob frame", fmt::format("the LZ4 block is malformed at input byte {}", -got - 1)));
                // A frame that yields nothing would leave the missing count as it was, and the
                // loop would go on consuming lengths without progress.
                if (got == 0)
                    return base::unexpected(asset_error("empty KV3 LZ4 frame"));
                // A frame may fill less than its room. Trimming the rest keeps the output
                // contiguous, both for the next frame and for cutting.
                out.resize(before + static_cast<std::size_t>(got));
                missing -= static_cast<std::uint64_t>(got);
            }
        }
        TRY(cut(out, 0));
        break;
    }
    case Compression::Zstd:
        // Before version 5 the blobs were decoded together with the first buffer and follow it
        // directly, so cutting starts at that buffer's own length.
        if (header.version < 5) {
            TRY(cut(first, static_cast<std::uint64_t>(header.first_decoded)));
            break;
        }
        {
            // The stored size covers both buffers and the blobs: 1000 in all, less 300 and 200,
            // leaves 500 for the blobs. The sum is done in 64 bits so that it can go negative and
            // be refused, not wrap.
            const std::int64_t length =
                std::int64_t(header.stored_size) - header.first_stored - header.second_stored;
            if (length < 0)
                return base::unexpected(asset_error("KV3 compressed sizes"));
            auto stored = TRY(block.take(static_cast<std::size_t>(length)));
            auto run = zstd_decode(stored, static_cast<std::uint64_t>(header.blob_total));
            if (!run)
                return base::unexpected(asset_error("KV3 zstd blobs", run.error()));
            TRY(cut(*run, 0));
        }
        break;
    }
    // This trailer stands in the block after the stored blobs; the one checked earlier stands in
    // the decoded buffer after the sizes.
    if (TRY(block.read_u32()) != trailer)
        return base::unexpected(asset_error("KV3 end trailer"));
    return blobs;
}

base::Result<Value, AssetError> read_3vk(std::span<const std::uint8_t> block, int version, std::uint64_t value_limit,
                                         std::uint64_t value_bytes, base::MemoryBudget* room)
{
    Cursor cursor(block, 4);
    const Header header = TRY(read_header(version, cursor));

    // The first buffer.
    std::uint64_t stored_length = static_cast<std::uint64_t>(header.first_stored);
    // The length to decode to, which can differ from the buffer's own length once the blobs are
    // added below.
    std::uint64_t expected = static_cast<std::uint64_t>(header.first_decoded);
    // A plain buffer takes as many bytes as it decodes to, so the header's stored size is not used
    // for it.
    if (header.compression == Compression::None)
        stored_length = expected;
    // In these versions one zstd run holds the first buffer and then the blobs, so both must be
    // decoded together.
    if (header.compression == Compression::Zstd && version < 5)
        expected += static_cast<std::uint64_t>(header.blob_total);
    // Keeps the subspan below inside the block. A block cut short then fails in decompress, which
    // has to deliver exactly the expected length.
    stored_length = std::min<std::uint64_t>(stored_length, cursor.remaining());
    // A trailer counted in the stored size is left for the cursor, because the blob reader expects
    // to read it from the block.
    if (header.compression == Compression::Zstd)
        stored_length -= trailer_after_frames(block.subspan(cursor.position(), static_cast<std::size_t>(stored_length)));
    auto first_stored = TRY(cursor.take(static_cast<std::size_t>(stored_length)));

    Reader reader;
    reader.version = version;
    reader.budget.bytes = value_bytes;
    reader.budget.room = value_bytes;
    reader.budget.shared = room;
    reader.first = TRY(decompress(header.compression, first_stored, expected));

    // The lanes start at offset 0 of the first buffer, and their counts are indexed by width: 1,
    // 2, 4 and 8 bytes.
    auto [first_lanes, lanes_end] = place_lanes(0, header.first_counts);
    // A reference, so that stepping past the string count also shows in the lane set copied into
    // the reader later. The first 4-byte value is the string count, not part of the tree.
    Lane& counts = first_lanes.of_width(4);
    if (header.first_counts[2] == 0)
        return base::unexpected(asset_error("KV3 without a strings count"));
    const std::uint32_t string_count = TRY(read_u32_at(reader.first, counts.position));
    counts.position += 4;

    if (version < 5) {
        // Up to version 4 the first buffer holds lanes, padding to a multiple of 8, strings, types
        // and then the tail.
        const std::uint64_t strings_start = round_up(lanes_end, 8);
        auto [strings, used] = TRY(read_strings(reader.first, strings_start, string_count, reader.budget));
        reader.strings = std::move(strings);
        const std::uint64_t types_start = strings_start + used;
        std::int64_t types_length = 0;
        if (version == 1) {
            // Version 1 states no length for its types, so it is what remains before the 4-byte
            // trailer: 500 decoded bytes with types from 400 leave 96, and the trailer at 496.
            types_length = std::int64_t(header.first_decoded) - std::int64_t(types_start + 4);
            if (types_length < 0)
                return base::unexpected(asset_error("KV3 types past end"));
        } else {
            // The header's size covers strings and types together: 300 with strings of 220 leaves
            // 80 type bytes.
            types_length = std::int64_t(header.types_size) - std::int64_t(used);
            if (types_length < 0)
                return base::unexpected(asset_error("KV3 strings longer than the types count"));
        }
        reader.main = first_lanes;
        reader.auxiliary = first_lanes;
        reader.types_position = types_start;
        reader.types_end = types_start + static_cast<std::uint64_t>(types_length);
    } else {
        auto [strings, used] = TRY(read_strings(reader.first, 0, string_count, reader.budget));
        reader.strings = std::move(strings);
        // In version 5 the strings sit at the front of the first buffer's one-byte values, so that
        // lane continues after them. The copy into the reader must follow this step, or it would
        // start at the strings again.
        first_lanes.of_width(1).position = used;
        reader.auxiliary = first_lanes;
        std::uint64_t second_length = static_cast<std::uint64_t>(
            header.compression == Compression::None ? header.second_decoded : header.second_stored);
        auto second_stored = TRY(cursor.take(static_cast<std::size_t>(second_length)));
        reader.second = TRY(decompress(header.compression, second_stored, static_cast<std::uint64_t>(header.second_decoded)));
        // The second buffer opens with one 4-byte count per object. With 10 objects the lanes
        // start at 40, and the type bytes follow the last lane.
        const std::uint64_t counts_end = static_cast<std::uint64_t>(header.object_count) * 4;
        reader.object_counts_position = 0;
        reader.object_counts_end = counts_end;
        auto [main_lanes, main_end] = place_lanes(counts_end, header.second_counts);
        reader.main = main_lanes;
        reader.types_position = main_end;
        reader.types_end = main_end + static_cast<std::uint64_t>(header.types_size);
    }

    // What follows the types depends on the blobs: with none the trailer comes at once, otherwise
    // the list of blob sizes comes first.
    const std::uint64_t tail = reader.types_end;
    if (header.blob_count == 0) {
        if (TRY(read_u32_at(reader.types_buffer(), tail)) != trailer)
            return base::unexpected(asset_error("KV3 trailer"));
    } else {
        reader.blobs = TRY(read_blobs(header, reader.types_buffer(), tail, cursor, reader.first, reader.budget));
    }

    // Set this late because it needs the length of both decoded buffers. The additions saturate,
    // so a huge sum becomes the maximum and not a small cap.
    reader.budget.values = std::min(
        value_limit,
        saturating_add(saturating_add(saturating_add(reader.first.size(), reader.second.size()),
                                      static_cast<std::uint64_t>(header.blob_total)),
                       slack_values));
    const NodeType root = TRY(read_type(reader));
    return read_value(reader, root.type);
}

} // namespace

// The cursor must stand at offset 4, just past the magic. Fields are read in file order, and those
// read without being kept still have to be consumed, or all later ones would shift. The three
// layouts end at 40, 64 or 72, and 120 bytes, as the size field records.
base::Result<Header, AssetError> assets::kv3::read_header(int version, Cursor& cursor)
{
    Header header;
    header.version = version;
    TRY(cursor.take(16));
    const std::uint32_t method = TRY(cursor.read_u32());
    if (method > 2)
        return base::unexpected(asset_error(fmt::format("unknown KV3 compression {}", method)));
    header.compression = static_cast<Compression>(method);
    if (version == 1) {
        header.first_counts[0] = TRY(read_i32_field(cursor));
        header.first_counts[2] = TRY(read_i32_field(cursor));
        header.first_counts[3] = TRY(read_i32_field(cursor));
        header.first_decoded = TRY(read_i32_field(cursor));
        header.size = 40;
        // Version 1 has no stored length, so the rest of the block stands in for it, held to what
        // the signed 32-bit field can carry.
        header.first_stored = static_cast<std::int32_t>(std::min<std::size_t>(cursor.remaining(), INT32_MAX));
        return header;
    }
    header.dictionary_id = TRY(cursor.read_u16());
    if (header.dictionary_id != 0)
        return base::unexpected(asset_error("KV3 compression dictionaries are not supported"));
    header.blob_frame_size = TRY(cursor.read_u16());
    header.first_counts[0] = TRY(read_i32_field(cursor));
    header.first_counts[2] = TRY(read_i32_field(cursor));
    header.first_counts[3] = TRY(read_i32_field(cursor));
    header.types_size = TRY(read_i32_field(cursor));
    TRY(cursor.read_u16());
    TRY(cursor.read_u16());
    header.first_decoded = TRY(read_i32_field(cursor));
    header.first_stored = TRY(read_i32_field(cursor));
    // Kept before version 5 overwrites the first buffer's stored length below; there this earlier
    // field is the total for buffers and blobs.
    header.stored_size = header.first_stored;
    header.blob_count = TRY(read_i32_field(cursor));
    header.blob_total = TRY(read_i32_field(cursor));
    header.size = 64;
    if (version >= 4) {
        // Two-byte values have a count from version 4 on; in earlier versions it stays 0 and their
        // lane stays empty.
        header.first_counts[1] = TRY(read_i32_field(cursor));
        TRY(cursor.read_u32());
        header.size = 72;
    }
    if (version == 5) {
        // Version 5 states the first buffer's own lengths again here, and these replace the ones
        // read above.
        header.first_decoded = TRY(read_i32_field(cursor));
        header.first_stored = TRY(read_i32_field(cursor));
        header.second_decoded = TRY(read_i32_field(cursor));
        header.second_stored = TRY(read_i32_field(cursor));
        for (auto& count : header.second_counts)
            count = TRY(read_i32_field(cursor));
        TRY(cursor.read_u32());
        header.object_count = TRY(read_i32_field(cursor));
        TRY(cursor.read_u32());
        TRY(cursor.read_u32());
        header.size = 120;
    }
    return header;
}

base::Result<std::pair<std::vector<Text>, std::uint64_t>, AssetError>
assets::kv3::read_strings(std::span<const std::uint8_t> buffer, std::uint64_t start, std::uint64_t count,
                          Budget& budget)
{
    // Each string ends with its own zero byte.
    if (start > buffer.size() || buffer.size() - start < count)
        return base::unexpected(asset_error("KV3 strings past end"));
    std::vector<Text> table;
    TRY(make_room(budget, table, count));
    // The keys are views into the buffer, which outlives the map, so finding a repeated string
    // copies nothing.
    std::unordered_map<std::string_view, Text> seen;
    std::uint64_t position = start;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (position > buffer.size())
            return base::unexpected(asset_error("KV3 strings past end"));
        const auto* begin = buffer.data() + position;
        const auto* nul = static_cast<const std::uint8_t*>(std::memchr(begin, 0, buffer.size() - position));
        if (!nul)
            return base::unexpected(asset_error("KV3 string not terminated"));
        std::string_view raw(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(nul - begin));
        // Looked up by the raw bytes, before any repair. For "a", "b", "a" the table gets three
        // entries but two texts are made and charged.
        auto found = seen.find(raw);
        if (found == seen.end()) {
            // Charged as it will be kept: a byte that is no UTF-8 becomes three.
            const std::string text = base::utf8_replace_invalid(raw);
            TRY(charge(budget, text.size() + text_overhead));
            found = seen.emplace(raw, make_text(text)).first;
        }
        table.push_back(found->second);
        // Advances by the raw length, not that of the repaired text, plus the zero byte. "ab" and
        // "c" from offset 0 move it to 3 and then 5, so 5 bytes are reported as used.
        position += raw.size() + 1;
    }
    return std::pair(std::move(table), position - start);
}

std::pair<LaneSet, std::uint64_t> assets::kv3::place_lanes(std::uint64_t start, const std::array<std::int32_t, 4>& counts)
{
    constexpr std::array<std::uint64_t, 4> widths{1, 2, 4, 8};
    LaneSet set;
    std::uint64_t offset = start;
    for (std::size_t i = 0; i < 4; ++i) {
        if (counts[i] <= 0)
            continue;
        // From 0 with counts 2, 0, 1 and 1, the lanes are 0 to 2, 4 to 8 and 8 to 16, and 16 is
        // returned. The empty two-byte lane adds no padding and keeps its default position.
        const std::uint64_t begin = round_up(offset, widths[i]);
        set.lanes[i] = Lane{begin, begin + widths[i] * static_cast<std::uint64_t>(counts[i])};
        offset = set.lanes[i].end;
    }
    return {set, offset};
}

base::Result<Value, AssetError> assets::kv3::read(std::span<const std::uint8_t> block, std::uint64_t value_limit,
                                                  std::uint64_t value_bytes, base::MemoryBudget* room)
{
    // A caller can lower the memory limit but not raise it above the fixed maximum.
    value_bytes = std::min(value_bytes, max_value_bytes);
    if (block.size() < 4)
        return base::unexpected(asset_error("KV3 block too short"));
    // A header too short to tell is refused below, in the words of the reader that meets it.
    const auto decoded = decoded_size(block);
    if (decoded && *decoded > max_block_bytes)
        return base::unexpected(asset_error(
            fmt::format("KV3 block of {} bytes decoded, over the limit of {}", *decoded, max_block_bytes)));
    // The block decoded and the read's own tables are let go when it returns; the values stay with the caller.
    base::BudgetCharge working;
    if (room != nullptr) {
        // The floor less its shares for the block and the values leaves the read's own tables and
        // the zstd decoder. The decoded size is added separately, as this block's header states
        // it.
        constexpr std::uint64_t own = read_heap_floor - max_block_bytes - max_value_bytes;
        working = base::BudgetCharge(*room);
        // An unreadable header counts as 0 here, so that its error comes from the reader below and
        // not from the budget. The charge is declared outside this branch so that it lasts until
        // the read returns.
        if (auto taken = working.grow(decoded.value_or(0) + own); !taken)
            return base::unexpected(budget_error(taken.error()));
    }
    const std::uint32_t magic = magic_of(block);
    // Each reader starts its own cursor at offset 4, so nothing read for the size check carries
    // over.
    if (magic == legacy_magic)
        return read_legacy(block, value_limit, value_bytes, room);
    if (is_3vk(magic))
        return read_3vk(block, static_cast<int>(magic & 0xff), value_limit, value_bytes, room);
    return base::unexpected(asset_error(fmt::format("not a KV3 block (magic {:#x})", magic)));
}

// Trusts the header's figures without decoding anything, so the result is a claim to hold against
// a limit, not a measured length.
base::Result<std::uint64_t, AssetError> assets::kv3::decoded_size(std::span<const std::uint8_t> block)
{
    if (block.size() < 4)
        return base::unexpected(asset_error("KV3 block too short"));
    const std::uint32_t magic = magic_of(block);
    if (magic == legacy_magic) {
        Cursor head(block, 4);
        // Takes both 16-byte fields at once to reach offset 36; the storage form is told from the
        // first four bytes.
        const auto ids = TRY(head.take(32));
        if (legacy_storage(ids) != LegacyStorage::FlagWord)
            return std::uint64_t(TRY(head.read_u32()));
        const std::uint32_t flags = TRY(head.read_u32());
        // An uncompressed body is everything from offset 40. The flags were just read from 36 to
        // 40, so the subtraction cannot wrap.
        if (!(flags & 1u))
            return std::uint64_t(block.size() - 40);
        return std::uint64_t(TRY(head.read_u32()));
    }
    if (!is_3vk(magic))
        return base::unexpected(asset_error(fmt::format("not a KV3 block (magic {:#x})", magic)));
    Cursor cursor(block, 4);
    const Header header = TRY(read_header(static_cast<int>(magic & 0xff), cursor));
    // Fields a version lacks are 0, so one sum serves all five. It saturates, so an excessive
    // claim stays above the limit it is compared with.
    return saturating_add(saturating_add(static_cast<std::uint64_t>(header.first_decoded),
                                         static_cast<std::uint64_t>(header.second_decoded)),
                          static_cast<std::uint64_t>(header.blob_total));
}
