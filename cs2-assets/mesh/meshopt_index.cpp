// The meshopt index codec. Each triangle is one code byte that names an edge of a 16-entry edge FIFO and a vertex
// (the next new one, one from a 16-entry vertex FIFO, or a free index stored as a zigzag varint delta), or, for
// triangles that share no recent edge, a lookup into the 16-byte table at the end of the stream or a whole
// following byte. Version 1 spends two of the vertex FIFO codes on the free indices one above and one below the
// last free index.
#include "cs2-assets/mesh/meshopt.h"

#include <cstring>

namespace {

constexpr std::uint8_t kIndexHeader = 0xe0;

struct Fifos {
    std::uint32_t edges[16][2];
    std::uint32_t vertices[16];
    std::size_t edge_at = 0;
    std::size_t vertex_at = 0;

    Fifos()
    {
        std::memset(edges, 0xff, sizeof edges);
        std::memset(vertices, 0xff, sizeof vertices);
    }
    void push_edge(std::uint32_t a, std::uint32_t b)
    {
        edges[edge_at][0] = a;
        edges[edge_at][1] = b;
        edge_at = (edge_at + 1) & 15;
    }
    void push_vertex(std::uint32_t v, bool advance = true)
    {
        vertices[vertex_at] = v;
        vertex_at = (vertex_at + (advance ? 1 : 0)) & 15;
    }
    std::uint32_t vertex_back(std::size_t distance) const { return vertices[(vertex_at - distance) & 15]; }
};

// The caller guarantees 16 readable bytes past `data`, the most one triangle can read.
std::uint32_t read_varint(const std::uint8_t*& data)
{
    std::uint32_t lead = *data++;
    if (lead < 128)
        return lead;
    std::uint32_t result = lead & 127;
    int shift = 7;
    for (int i = 0; i < 4; ++i) {
        std::uint32_t group = *data++;
        result |= (group & 127) << shift;
        shift += 7;
        if (group < 128)
            break;
    }
    return result;
}

std::uint32_t read_free_index(const std::uint8_t*& data, std::uint32_t last)
{
    std::uint32_t v = read_varint(data);
    return last + ((v >> 1) ^ (0u - (v & 1)));
}

void write_triangle(std::uint8_t* out, std::size_t at, std::size_t size, std::uint32_t a, std::uint32_t b,
                    std::uint32_t c)
{
    const std::uint32_t triangle[3] = {a, b, c};
    for (int k = 0; k < 3; ++k) {
        if (size == 2) {
            auto v = static_cast<std::uint16_t>(triangle[k]);
            std::memcpy(out + (at + k) * 2, &v, 2);
        } else {
            std::memcpy(out + (at + k) * 4, &triangle[k], 4);
        }
    }
}

} // namespace

int assets::mesh::decode_index_buffer(std::span<std::uint8_t> out, std::size_t count, std::size_t size,
                                      std::span<const std::uint8_t> stored)
{
    if (count % 3 != 0 || (size != 2 && size != 4) || out.size() / size < count)
        return kMeshoptBadHeader;
    // The shortest stream: the header, a code byte a triangle and the 16-byte table.
    if (stored.size() < 1 + count / 3 + 16)
        return kMeshoptTruncated;
    if ((stored[0] & 0xf0) != kIndexHeader)
        return kMeshoptBadHeader;
    const int version = stored[0] & 0x0f;
    if (version > 1)
        return kMeshoptBadHeader;

    Fifos fifo;
    std::uint32_t next = 0;
    std::uint32_t last = 0;
    const int fifo_codes = version >= 1 ? 13 : 15;
    const std::uint8_t* code = stored.data() + 1;
    const std::uint8_t* data = code + count / 3;
    const std::uint8_t* table = stored.data() + stored.size() - 16;

    for (std::size_t i = 0; i < count; i += 3) {
        // Triangle data must start before the table, which leaves every triangle its 16 bytes to read.
        if (data > table)
            return kMeshoptTruncated;
        const std::uint8_t triangle = *code++;
        if (triangle < 0xf0) {
            const std::size_t edge = (fifo.edge_at - 1 - (triangle >> 4)) & 15;
            const std::uint32_t a = fifo.edges[edge][0];
            const std::uint32_t b = fifo.edges[edge][1];
            const int vertex_code = triangle & 15;
            std::uint32_t c;
            if (vertex_code < fifo_codes) {
                c = vertex_code == 0 ? next : fifo.vertex_back(1 + static_cast<std::size_t>(vertex_code));
                if (vertex_code == 0)
                    ++next;
                fifo.push_vertex(c, vertex_code == 0);
            } else {
                // 13 and 14 are the last free index minus and plus one; 15 reads a free index.
                c = vertex_code != 15 ? last + (vertex_code == 13 ? -1u : 1u) : read_free_index(data, last);
                last = c;
                fifo.push_vertex(c);
            }
            fifo.push_edge(c, b);
            fifo.push_edge(a, c);
            write_triangle(out.data(), i, size, a, b, c);
            continue;
        }

        std::uint32_t a, b, c;
        bool b_new, c_new;
        if (triangle < 0xfe) {
            const std::uint8_t aux = table[triangle & 15];
            const int b_code = aux >> 4, c_code = aux & 15;
            a = next++;
            b = b_code == 0 ? next : fifo.vertex_back(static_cast<std::size_t>(b_code));
            next += b_code == 0;
            c = c_code == 0 ? next : fifo.vertex_back(static_cast<std::size_t>(c_code));
            next += c_code == 0;
            b_new = b_code == 0;
            c_new = c_code == 0;
        } else {
            const std::uint8_t aux = *data++;
            const int b_code = aux >> 4, c_code = aux & 15;
            // A whole zero byte restarts the count of new vertices.
            if (aux == 0)
                next = 0;
            a = triangle == 0xfe ? next++ : 0;
            b = b_code == 0 ? next++ : fifo.vertex_back(static_cast<std::size_t>(b_code));
            c = c_code == 0 ? next++ : fifo.vertex_back(static_cast<std::size_t>(c_code));
            if (triangle == 0xff)
                last = a = read_free_index(data, last);
            if (b_code == 15)
                last = b = read_free_index(data, last);
            if (c_code == 15)
                last = c = read_free_index(data, last);
            b_new = b_code == 0 || b_code == 15;
            c_new = c_code == 0 || c_code == 15;
        }
        write_triangle(out.data(), i, size, a, b, c);
        fifo.push_vertex(a);
        fifo.push_vertex(b, b_new);
        fifo.push_vertex(c, c_new);
        fifo.push_edge(b, a);
        fifo.push_edge(c, b);
        fifo.push_edge(a, c);
    }
    if (data != table)
        return kMeshoptTrailing;
    return kMeshoptOk;
}
