/*
 * Parses a resource's header and block table, then decodes single blocks into KV3 trees on
 * request. parse_resource checks each block's range against the file, and the readers rely on that
 * when they take a block's bytes. Both KV3 readers hand the read a limit from value_room, which
 * counts the file, its table and the decoded block against one ceiling.
 */
#include "cs2-assets/resource/resource.h"

#include "cs2-assets/kv3/block.h"

#include "base/saturating.h"
#include "base/utf8.h"

#include <fmt/format.h>

#include <limits>

namespace {

using assets::asset_error;

// Little-endian, without a range check: the caller must know that at + 3 is inside. The top byte
// is widened first, as 128 or more shifted by 24 doesn't fit an int.
std::uint32_t u32_at(const std::vector<std::uint8_t>& bytes, std::uint64_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (std::uint32_t(bytes[at + 3]) << 24);
}

constexpr std::uint64_t no_value_limit = std::numeric_limits<std::uint64_t>::max();

} // namespace

base::Result<assets::resource::Resource, assets::AssetError> assets::resource::parse_resource(std::vector<std::uint8_t> bytes)
{
    const std::uint64_t length = bytes.size();
    // The fixed fields read below end at byte 16, so this one check covers them.
    if (length < 16)
        return base::unexpected(asset_error("resource too short"));
    const std::uint16_t header_version = static_cast<std::uint16_t>(bytes[4] | (bytes[5] << 8));
    if (header_version != 12)
        return base::unexpected(asset_error(fmt::format("not a compiled resource (header version {})", header_version)));
    Resource resource;
    resource.resource_version = static_cast<std::uint16_t>(bytes[6] | (bytes[7] << 8));
    // The stored offset counts from its own place at byte 8: a stored 8 puts the table at 16,
    // right behind the header.
    const std::uint64_t table = 8 + std::uint64_t(u32_at(bytes, 8));
    const std::uint32_t count = u32_at(bytes, 12);
    if (count > max_blocks)
        return base::unexpected(asset_error(fmt::format("the resource lists {} blocks, more than {}", count, max_blocks)));
    // A damaged count in a small file must not reserve much.
    resource.blocks.reserve(std::min<std::uint64_t>(count, length / 12));
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t entry = table + i * 12;
        // An entry is tag, offset and size, 4 bytes each. One cut within its tag and one cut later
        // are reported differently.
        if (entry + 4 > length)
            return base::unexpected(asset_error("block table"));
        if (entry + 12 > length)
            return base::unexpected(asset_error("resource header"));
        Block block;
        for (int k = 0; k < 4; ++k)
            block.tag[k] = static_cast<char>(bytes[entry + k]);
        // This offset too counts from its own field, 4 bytes into the entry: an entry at 16 with a
        // stored 20 begins at 40.
        block.begin = entry + 4 + u32_at(bytes, entry + 4);
        block.size = u32_at(bytes, entry + 8);
        // Both numbers are sums of a few 32-bit values in 64 bits, so adding them can't wrap. A
        // block may end exactly at the file's end.
        if (block.begin + block.size > length) {
            // The tag is four raw bytes from the file, so one that isn't UTF-8 is kept out of the
            // message.
            std::string_view tag = block.tag_text();
            return base::unexpected(asset_error(
                fmt::format("block {} outside the resource", base::is_valid_utf8(tag) ? tag : std::string_view("?"))));
        }
        resource.blocks.push_back(block);
    }
    // Moved only after the loop, which still reads from it. Blocks hold offsets, not pointers, so
    // the move leaves them valid.
    resource.bytes = std::move(bytes);
    return resource;
}

base::Result<assets::kv3::Value, assets::AssetError> assets::resource::read_kv3_block(const Resource& resource,
                                                                                      std::string_view tag,
                                                                                      base::MemoryBudget* room)
{
    const Block* found = nullptr;
    // A tag is four bytes, so no other length can match.
    if (tag.size() == 4)
        for (const auto& block : resource.blocks)
            if (block.tag_text() == tag) {
                found = &block;
                break;
            }
    if (!found)
        return base::unexpected(asset_error(fmt::format("no {} block", tag)));
    auto value = kv3::read(resource.block_bytes(*found), no_value_limit, value_room(resource, *found), room);
    if (!value)
        return base::unexpected(std::move(value.error()).with_context(fmt::format("{} block", tag)));
    return std::move(*value);
}

base::Result<assets::kv3::Value, assets::AssetError> assets::resource::read_kv3_block_at(const Resource& resource,
                                                                                         std::size_t index,
                                                                                         base::MemoryBudget* room)
{
    if (index >= resource.blocks.size())
        return base::unexpected(asset_error("block index out of range"));
    const Block& block = resource.blocks[index];
    auto value = kv3::read(resource.block_bytes(block), no_value_limit, value_room(resource, block), room);
    if (!value) {
        std::string_view tag = block.tag_text();
        return base::unexpected(std::move(value.error())
                                    .with_context(fmt::format("block {} ({})", index,
                                                              base::is_valid_utf8(tag) ? tag : std::string_view("????"))));
    }
    return std::move(*value);
}

std::uint64_t assets::resource::value_room(const Resource& resource, const Block& block)
{
    // The KV3 read's own working memory beside its decoded buffers and values, as its heap floor states it.
    constexpr std::uint64_t kv3_own = kv3::read_heap_floor - kv3::max_block_bytes - kv3::max_value_bytes;
    // A block whose decoded size can't be told counts as 0 here.
    const std::uint64_t decoded = kv3::decoded_size(resource.block_bytes(block)).value_or(0);
    std::uint64_t held = resource.bytes.size();
    // The sum is capped at the ceiling after each part, so the subtraction below can't wrap; when
    // the ceiling is reached, the values get 0.
    for (std::uint64_t part : {resource.blocks.capacity() * sizeof(Block), std::min(decoded, kv3::max_block_bytes), kv3_own})
        held = std::min(read_heap_ceiling, base::saturating_add(held, part));
    return std::min(read_heap_ceiling - held, kv3::max_value_bytes);
}

std::uint64_t assets::resource::decoded_bytes(const Resource& resource)
{
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t total = resource.bytes.size();
    // Blocks without a decoded size add nothing. Comparing with most - total finds an overflow
    // before the addition would wrap.
    for (const auto& block : resource.blocks)
        if (auto decoded = kv3::decoded_size(resource.block_bytes(block)))
            total = *decoded > most - total ? most : total + *decoded;
    return total;
}
