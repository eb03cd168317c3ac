/*
 * Writes a table with empty offsets first, then appends each block and patches its entry, so
 * blocks land in the order given.
 */
#include "tools/cs2_files/resource_writer.h"

namespace cs2_files {

Bytes build_resource(const std::vector<ResourceBlock>& blocks, std::uint16_t resource_version)
{
    Bytes out;
    put_u32(out, 0); // file size, patched below
    put_u16(out, 12);
    put_u16(out, resource_version);
    put_u32(out, 8); // the table right after the header: 8 counted from this field
    put_u32(out, static_cast<std::uint32_t>(blocks.size()));
    const std::size_t table = out.size();
    for (const auto& block : blocks) {
        // Patching assumes 12-byte entries, so a longer tag is cut; a shorter one is not filled
        // up.
        put_text(out, block.tag.substr(0, 4));
        put_u32(out, 0);
        put_u32(out, static_cast<std::uint32_t>(block.bytes.size()));
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        pad_to(out, 16);
        const std::size_t field = table + i * 12 + 4;
        // Counted from the field itself: a single block starts at 32, its field is at 20, so 12 is
        // stored.
        set_u32(out, field, static_cast<std::uint32_t>(out.size() - field));
        put_bytes(out, blocks[i].bytes);
    }
    // Covers the blocks only; build_texture sets it again after appending its levels.
    set_u32(out, 0, static_cast<std::uint32_t>(out.size()));
    return out;
}

} // namespace cs2_files
