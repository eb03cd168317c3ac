/*
 * Lays out the block front to back in one growing buffer: header, both header tables, then each
 * buffer's attribute entries followed by its data, with offsets patched in once the positions are
 * known.
 */
#include "tools/cs2_files/mesh_writer.h"

namespace cs2_files {

Bytes build_vbib(const std::vector<VbibBuffer>& vertex_buffers, const std::vector<VbibBuffer>& index_buffers)
{
    Bytes out;
    put_u32(out, 16); // vertex table right after the header
    put_u32(out, static_cast<std::uint32_t>(vertex_buffers.size()));
    // Index headers follow the vertex headers: with two vertex buffers the field holds 56, and 8 +
    // 56 = 64 = 16 + 2 * 24.
    put_u32(out, static_cast<std::uint32_t>(8 + 24 * vertex_buffers.size())); // from byte 8
    put_u32(out, static_cast<std::uint32_t>(index_buffers.size()));
    std::vector<const VbibBuffer*> all;
    for (const auto& b : vertex_buffers)
        all.push_back(&b);
    for (const auto& b : index_buffers)
        all.push_back(&b);
    // Vertex headers must come before index headers in this space, as the two table offsets
    // assume. Positions are kept as indices because appending may reallocate the buffer.
    const std::size_t headers = out.size();
    out.resize(out.size() + 24 * all.size());
    for (std::size_t k = 0; k < all.size(); ++k) {
        const VbibBuffer& buffer = *all[k];
        const std::size_t header = headers + 24 * k;
        set_u32(out, header, buffer.count);
        set_u32(out, header + 4, buffer.size_field);
        // Offsets count from their own field: with one vertex and one index buffer, the first
        // attributes start at byte 64 and the field at 24 holds 40.
        set_u32(out, header + 8, static_cast<std::uint32_t>(out.size() - (header + 8)));
        set_u32(out, header + 12, static_cast<std::uint32_t>(buffer.attributes.size()));
        for (const auto& attribute : buffer.attributes) {
            Bytes name(32, 0);
            std::copy(attribute.name.begin(), attribute.name.begin() + std::min<std::size_t>(32, attribute.name.size()),
                      name.begin());
            put_bytes(out, name);
            put_u32(out, attribute.semantic_index);
            put_u32(out, attribute.format);
            put_u32(out, attribute.offset);
            put_bytes(out, Bytes(12, 0));
        }
        set_u32(out, header + 16, static_cast<std::uint32_t>(out.size() - (header + 16)));
        set_u32(out, header + 20, static_cast<std::uint32_t>(buffer.data.size()));
        put_bytes(out, buffer.data);
    }
    return out;
}

} // namespace cs2_files
