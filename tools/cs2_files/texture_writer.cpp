#include "tools/cs2_files/texture_writer.h"

#include "tools/cs2_files/kv3_writer.h"
#include "tools/cs2_files/resource_writer.h"

#include <algorithm>

namespace cs2_files {

Bytes build_texture(const TextureFile& texture, const std::vector<ResourceBlock>& before)
{
    Bytes data;
    put_u16(data, texture.vtex_version);
    put_u16(data, texture.flags);
    for (float value : texture.reflectivity)
        put_raw(data, value);
    put_u16(data, texture.width);
    put_u16(data, texture.height);
    put_u16(data, texture.depth);
    put_u8(data, texture.format_code);
    put_u8(data, texture.mip_count);
    put_u32(data, 0);
    if (!texture.method) {
        put_u32(data, 8); // no records: the offset points past the count
        put_u32(data, 0);
    } else {
        put_u32(data, 8); // records right after the count field
        put_u32(data, 2);
        // A record of another type comes first: readers skip it.
        put_u32(data, 3);
        put_u32(data, 8);
        put_u32(data, 0);
        put_u32(data, 4);
        put_u32(data, 8); // its data right after this record: 8 from this field
        put_u32(data, 12 + 4 * static_cast<std::uint32_t>(texture.mip_sizes.size()));
        put_u32(data, *texture.method);
        put_u32(data, 8); // the list right after the count: 8 from this field
        put_u32(data, static_cast<std::uint32_t>(texture.mip_sizes.size()));
        for (std::uint32_t size : texture.mip_sizes)
            put_u32(data, size);
    }
    std::vector<ResourceBlock> blocks = before;
    blocks.push_back({"DATA", std::move(data)});
    Bytes out = build_resource(blocks, texture.resource_version);
    for (std::size_t level = texture.levels.size(); level-- > 0;)
        put_bytes(out, texture.levels[level]);
    set_u32(out, 0, static_cast<std::uint32_t>(out.size()));
    return out;
}

Bytes run_packed_texture(TextureFile texture, std::uint64_t level_bytes, std::uint8_t value)
{
    const std::uint32_t levels = std::max<std::uint32_t>(1, texture.mip_count);
    texture.levels.resize(levels);
    texture.levels[0] = zstd_run_frame(level_bytes, value);
    texture.method = 2;
    texture.mip_sizes.resize(levels);
    for (std::uint32_t m = 0; m < levels; ++m)
        texture.mip_sizes[m] = static_cast<std::uint32_t>(texture.levels[m].size());
    return build_texture(texture);
}

} // namespace cs2_files
