// Mesh buffers in the binary VBIB form and the KV3 form, with zstd and meshopt undone.
#include "cs2-assets/mesh/mesh_buffer.h"

#include "cs2-assets/kv3/zstd_decode.h"

#include "kv3_build.h"
#include "test-support/weighing.h"
#include "tools/cs2_files/kv3_writer.h"
#include "tools/cs2_files/mesh_writer.h"
#include "tools/cs2_files/resource_writer.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// One buffer decoded by itself, under the budget of one read of a block's buffers.
base::Result<std::vector<std::uint8_t>, assets::AssetError> decode_alone(std::uint64_t count, std::uint64_t size,
    std::span<const std::uint8_t> stored, assets::mesh::BufferKind kind, bool meshopt, bool zstd)
{
    base::MemoryBudget budget(assets::mesh::buffers_budget_name, assets::mesh::read_heap_ceiling);
    return assets::mesh::decode_buffer_data(count, size, stored, kind, meshopt, zstd, budget);
}


using namespace kv3_build;
using assets::mesh::BufferKind;
using cs2_files::Bytes;
using cs2_files::VbibBuffer;

constexpr std::uint32_t kNotMeshopt = 1u << 26;
constexpr std::uint32_t kZstd = 1u << 27;

Bytes fixture(const std::string& name)
{
    std::ifstream in(std::filesystem::path(CS2_ASSETS_TEST_DATA) / "meshopt" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 300 vertices of 16 bytes, meshopt version 1, and the same as plain bytes.
const Bytes& encoded_vertices()
{
    static const Bytes bytes = fixture("vertex_v1_l2_mesh_300x16.enc");
    return bytes;
}
const Bytes& plain_vertices()
{
    static const Bytes bytes = fixture("vertex_v1_l2_mesh_300x16.in");
    return bytes;
}

TEST(Vbib, ReadsBuffersAndAttributes)
{
    EXPECT_EQ(assets::mesh::read_vbib(Bytes(15, 0)).error().message, "VBIB");
    auto empty = assets::mesh::read_vbib(Bytes(16, 0));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->vertex_buffers.empty() && empty->index_buffers.empty());

    VbibBuffer exact{4, 4, {{"position", 0, 6, 0}, {std::string(32, 'n'), 3, 28, 12}}, Bytes(16, 7)};
    VbibBuffer larger{2, 4, {}, Bytes(11, 8)};
    VbibBuffer packed{300, 16 | kNotMeshopt * 0, {}, encoded_vertices()};
    VbibBuffer zipped{300, 16 | kZstd, {}, cs2_files::compress(cs2_files::Kv3Compression::Zstd, encoded_vertices())};
    VbibBuffer indices{3, 2 | kNotMeshopt, {}, Bytes{0, 0, 1, 0, 2, 0}};
    auto read = assets::mesh::read_vbib(cs2_files::build_vbib({exact, larger, packed, zipped}, {indices}));
    ASSERT_TRUE(read) << read.error().to_string();
    ASSERT_EQ(read->vertex_buffers.size(), 4u);
    ASSERT_EQ(read->index_buffers.size(), 1u);
    const auto& first = read->vertex_buffers[0];
    EXPECT_EQ(first.data, Bytes(16, 7)); // taken raw although bit 26 is clear: the size matches
    ASSERT_EQ(first.attributes.size(), 2u);
    EXPECT_EQ(first.attributes[0].semantic, "POSITION");
    EXPECT_EQ(first.attributes[0].format, 6u);
    EXPECT_EQ(first.attributes[1].semantic, std::string(32, 'N'));
    EXPECT_EQ(first.attributes[1].semantic_index, 3u);
    EXPECT_EQ(first.attributes[1].offset, 12u);
    EXPECT_EQ(read->vertex_buffers[1].data, Bytes(11, 8)); // more than count x size: all bytes kept
    EXPECT_EQ(read->vertex_buffers[2].data, plain_vertices());
    EXPECT_EQ(read->vertex_buffers[3].data, plain_vertices());
    EXPECT_EQ(read->index_buffers[0].element_size, 2u);
}

TEST(Vbib, RefusesDamagedBlocks)
{
    VbibBuffer one{1, 4, {{"POSITION", 0, 41, 0}}, Bytes(4, 1)};
    const Bytes good = cs2_files::build_vbib({one}, {});
    struct Case {
        const char* name;
        Bytes block;
        std::string error;
    };
    Bytes header_past = good;
    cs2_files::set_u32(header_past, 0, 1000); // the vertex table past the end of the block
    Bytes attribute_past = good;
    cs2_files::set_u32(attribute_past, 16 + 12, 1000);
    Bytes attribute_fields_past = good;
    attribute_fields_past.resize(16 + 24 + 36);
    cs2_files::set_u32(attribute_fields_past, 16 + 20, 0);
    Bytes data_past = good;
    cs2_files::set_u32(data_past, 16 + 20, 5);
    Bytes truncated_meshopt = cs2_files::build_vbib({{300, 16, {}, Bytes(encoded_vertices().begin(), encoded_vertices().end() - 20)}}, {});
    const Case cases[] = {
        {"HeaderPastBlock", header_past, "VBIB"},
        {"AttributeNamePastBlock", attribute_past, "VBIB attribute"},
        {"AttributeFieldsPastBlock", attribute_fields_past, "VBIB"},
        {"DataPastBlock", data_past, "VBIB data"},
        {"TruncatedMeshopt", truncated_meshopt, "meshopt vertex decode failed (-2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = assets::mesh::read_vbib(c.block);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().message, c.error);
    }
}

// Each buffer of a block has bytes of its own: buffer headers that all name the same data or the same attribute table
// are refused once they claim more than the block holds, before a copy is taken for each (here 600 MiB of copies
// of 1 MiB of data, and 8 million attributes of one table of 8,000).
TEST(Vbib, BuffersSharingTheirBytesAllocateLittle)
{
    WEIGHS_MEMORY();
    struct Case {
        const char* name;
        std::uint32_t buffers;
        std::uint32_t attributes; // in the shared table
        std::uint32_t data;       // bytes of the shared data
        std::string error;
    };
    const Case cases[] = {
        {"SharedData", 600, 0, 1 << 20, "VBIB data"},
        {"SharedAttributes", 1000, 8000, 0, "VBIB attribute"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t shared = 16 + 24 * c.buffers;
        Bytes block;
        for (std::uint32_t word : {16u, c.buffers, 8u, 0u})
            cs2_files::put_u32(block, word);
        for (std::uint32_t k = 0; k < c.buffers; ++k) {
            const std::uint32_t header = 16 + 24 * k;
            const std::uint32_t count = c.data / 4, size = 4 | kNotMeshopt;
            const std::uint32_t attribute_offset = c.attributes ? shared - (header + 8) : 0;
            const std::uint32_t data_offset = c.data ? shared - (header + 16) : 0;
            for (std::uint32_t word : {count, size, attribute_offset, c.attributes, data_offset, c.data})
                cs2_files::put_u32(block, word);
        }
        for (std::uint32_t a = 0; a < c.attributes; ++a) {
            Bytes name(32, 0);
            std::copy_n("POSITION", 8, name.begin());
            cs2_files::put_bytes(block, name);
            for (std::uint32_t word : {0u, 6u, 0u, 0u, 0u, 0u})
                cs2_files::put_u32(block, word);
        }
        block.resize(block.size() + c.data, 3);
        test_support::reset_peak();
        const long before = test_support::peak_kib();
        auto read = assets::mesh::read_vbib(block);
        EXPECT_LT(test_support::peak_kib() - before, 16 * 1024)
            << "KiB of peak memory taken for a block of " << block.size();
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().message, c.error);
    }
}

TEST(MeshBuffers, ReadsTheKv3Form)
{
    auto resource = *assets::resource::parse_resource(cs2_files::build_resource(
        {{"DATA", Bytes(8, 0)}, {"VBIB", encoded_vertices()}, {"IDX0", Bytes{0, 0, 1, 0, 2, 0}}}, 1));
    const auto layout = arr({obj({{"m_pSemanticName", blob({'t', 'e', 'x', 'c', 'o', 'o', 'r', 'd', 0, 0})},
                                  {"m_nSemanticIndex", num(4)},
                                  {"m_Format", num(28)},
                                  {"m_nOffset", num(12)}})});
    const auto value = obj({
        {"m_vertexBuffers",
         arr({
             // Flagged meshopt but exactly count x size bytes: copied.
             obj({{"m_nElementCount", num(2)}, {"m_nElementSizeInBytes", num(4)}, {"m_pData", blob(Bytes(8, 5))},
                  {"m_bMeshoptCompressed", Value(true)}, {"m_inputLayoutFields", layout}}),
             // Not flagged, but a blob shorter than count x size: meshopt.
             obj({{"m_nElementCount", num(300)}, {"m_nElementSizeInBytes", num(16)}, {"m_pData", blob(encoded_vertices())}}),
             // zstd, then meshopt, from a block.
             obj({{"m_nElementCount", num(300)}, {"m_nElementSizeInBytes", num(16)}, {"m_nBlockIndex", num(1)},
                  {"m_bMeshoptCompressed", Value(true)}}),
         })},
        {"m_indexBuffers", arr({obj({{"m_nElementCount", num(3)}, {"m_nElementSizeInBytes", num(2)}, {"m_nBlockIndex", num(2)}})})},
    });
    auto read = assets::mesh::read_mesh_buffers(resource, value);
    ASSERT_TRUE(read) << read.error().to_string();
    ASSERT_EQ(read->vertex_buffers.size(), 3u);
    EXPECT_EQ(read->vertex_buffers[0].data, Bytes(8, 5));
    ASSERT_EQ(read->vertex_buffers[0].attributes.size(), 1u);
    EXPECT_EQ(read->vertex_buffers[0].attributes[0].semantic, "TEXCOORD");
    EXPECT_EQ(read->vertex_buffers[0].attributes[0].semantic_index, 4u);
    EXPECT_EQ(read->vertex_buffers[1].data, plain_vertices());
    EXPECT_EQ(read->vertex_buffers[2].data, plain_vertices());
    EXPECT_EQ(read->index_buffers.at(0).data, (Bytes{0, 0, 1, 0, 2, 0}));
}

// Each buffer of the KV3 form has a block of its own: buffers that all name one block are refused once their blocks
// come to more than the resource holds, before a copy is taken for each (here 600 MiB of copies of 1 MiB).
TEST(MeshBuffers, BuffersNamingOneBlockAllocateLittle)
{
    WEIGHS_MEMORY();
    auto resource = *assets::resource::parse_resource(
        cs2_files::build_resource({{"DATA", Bytes(8, 0)}, {"VBIB", Bytes(1 << 20, 3)}}, 1));
    assets::kv3::Array buffers(600, obj({{"m_nElementCount", num(1 << 18)}, {"m_nElementSizeInBytes", num(4)}, {"m_nBlockIndex", num(1)}}));
    struct Case {
        const char* name;
        Value value;
    };
    const Case cases[] = {
        {"VertexBuffers", obj({{"m_vertexBuffers", Value(buffers)}})},
        {"IndexBuffers", obj({{"m_indexBuffers", Value(buffers)}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::reset_peak();
        const long before = test_support::peak_kib();
        auto read = assets::mesh::read_mesh_buffers(resource, c.value);
        EXPECT_LT(test_support::peak_kib() - before, 16 * 1024) << "KiB of peak memory taken";
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().message, "mesh buffer block");
    }
}

// A meshopt vertex stream may stand for 1,024 bytes a stored byte. One that fails in its first block costs an
// error, not the memory its count claims; a real stream of several blocks still decodes whole.
TEST(MeshBuffers, HostileVertexCountAllocatesLittle)
{
    WEIGHS_MEMORY();
    // 600,000,000 bytes claimed by 600 KB: version 1, the first block all zero, a channel kind no decoder knows.
    Bytes hostile(600000, 0);
    hostile.front() = 0xa1;
    hostile[1] = 0xaa;
    hostile.back() = 0x03;
    test_support::reset_peak();
    const long before = test_support::peak_kib();
    auto failed = decode_alone(150000000, 4, hostile, BufferKind::Vertex, true, false);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().to_string(), "meshopt vertex decode failed (-2)");
    EXPECT_LT(test_support::peak_kib() - before, 256 * 1024) << "KiB of peak memory taken for one block";

    auto whole = decode_alone(300, 16, encoded_vertices(), BufferKind::Vertex, true, false);
    ASSERT_TRUE(whole) << whole.error().to_string();
    EXPECT_EQ(*whole, plain_vertices());
    EXPECT_FALSE(decode_alone(301, 16, encoded_vertices(), BufferKind::Vertex, true, false));
}

// The index codec holds indices of 2 or 4 bytes: a stream that claims wider ones, or a count no triangles make, is
// refused before count x size bytes are taken for it (here 1.5 GB claimed by 40 KB).
TEST(MeshBuffers, HostileIndexSizeAllocatesLittle)
{
    WEIGHS_MEMORY();
    Bytes stored(40685, 0);
    stored.front() = 0xe1;
    struct Case {
        const char* name;
        std::uint64_t count;
        std::uint64_t size;
    };
    const Case cases[] = {
        {"WideIndices", 3 * 40000, 13212},
        {"OneByteIndices", 3 * 40000, 1},
        {"CountNotOfTriangles", 3 * 40000 + 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::reset_peak();
        const long before = test_support::peak_kib();
        auto failed = decode_alone(c.count, c.size, stored, BufferKind::Index, true, false);
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().to_string(), "meshopt index decode failed (-1)");
        EXPECT_LT(test_support::peak_kib() - before, 16 * 1024) << "KiB of peak memory taken";
    }
}

// A meshopt stream may stand for 1,024 bytes a stored byte, and zstd for far more: what a buffer decodes to meets
// the decode limit, as the stream's blocks reach it or, for indices, before the room for them is made (here 768 MiB
// of vertices from 786 KB that zstd keeps in some hundred bytes, and 576 MiB of indices from 48 MiB in zstd).
TEST(MeshBuffers, StreamsDecodingPastTheLimitAreRefused)
{
    WEIGHS_MEMORY();
    constexpr std::uint64_t vertices = std::uint64_t{48} << 20;
    Bytes vertex_stream{0xa1};
    vertex_stream.resize(1 + vertices / 256 * 4, 0xaa); // four control bytes a block of 256: every stream all zero
    vertex_stream.resize(vertex_stream.size() + 24, 0); // the first vertex and the channel kinds, padded
    constexpr std::uint64_t triangles = std::uint64_t{48} << 20;
    Bytes index_stream{0xe1};
    index_stream.resize(1 + triangles + 16, 0); // each triangle an edge of the last and a new vertex
    struct Case {
        const char* name;
        std::uint64_t count;
        std::uint64_t size;
        Bytes stored;
        BufferKind kind;
        bool zstd;
        long most_kib;
        std::string error;
    };
    // The limit, and room for the sanitizers' shadow of the buffer (an eighth of it).
    const long limit_kib = static_cast<long>(assets::kv3::max_decoded_bytes / 1024);
    const std::string vertex_error = fmt::format("the meshopt vertex stream decodes to more than {} bytes",
                                                 assets::kv3::max_decoded_bytes);
    const Case cases[] = {
        {"VerticesInZstd", vertices, 16, cs2_files::compress(cs2_files::Kv3Compression::Zstd, vertex_stream),
         BufferKind::Vertex, true, limit_kib + 128 * 1024, vertex_error},
        {"IndicesInZstd", 3 * triangles, 4, cs2_files::compress(cs2_files::Kv3Compression::Zstd, index_stream),
         BufferKind::Index, true, 96 * 1024,
         fmt::format("the meshopt index stream decodes to more than {} bytes", assets::kv3::max_decoded_bytes)},
    };
    index_stream.clear();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::reset_peak();
        const long before = test_support::peak_kib();
        auto read = decode_alone(c.count, c.size, c.stored, c.kind, true, c.zstd);
        EXPECT_LT(test_support::peak_kib() - before, c.most_kib) << "KiB of peak memory taken";
        EXPECT_FALSE(read) << c.stored.size() << " stored bytes decoded";
        if (!read) {
            EXPECT_EQ(read.error().to_string(), c.error);
        }
    }
}

// Each packed stream may decode to the decode limit from some hundred bytes, so a block of a few of them stood for
// gigabytes: one read's buffers meet one budget before each is made (three streams of 384 MiB took 1.21 GB).
TEST(Vbib, BuffersTogetherMeetTheReadsCeiling)
{
    WEIGHS_MEMORY();
    constexpr std::uint32_t vertices = 24u << 20;
    Bytes stream{0xa1};
    stream.resize(1 + vertices / 256 * 4, 0xaa); // four control bytes a block of 256: every stream all zero
    stream.resize(stream.size() + 24, 0);       // the first vertex and the channel kinds, padded
    const VbibBuffer packed{vertices, 16 | kZstd, {}, cs2_files::compress(cs2_files::Kv3Compression::Zstd, stream)};
    const Bytes block = cs2_files::build_vbib({packed, packed, packed}, {});
    test_support::HeapTaken heap;
    auto read = assets::mesh::read_vbib(block);
    EXPECT_FALSE(read);
    if (!read) {
        EXPECT_EQ(read.error().to_string(), "the mesh's buffers take more than 1073741824 bytes in memory");
    }
    EXPECT_LT(heap.bytes(), assets::mesh::read_heap_ceiling) << "bytes of heap at the peak";
}

TEST(MeshBuffers, RefusesBuffersWithoutUsableData)
{
    auto resource = *assets::resource::parse_resource(
        cs2_files::build_resource({{"DATA", Bytes(8, 0)}, {"VBIB", encoded_vertices()}}, 1));
    auto buffer = [](std::initializer_list<std::pair<const char*, Value>> members) {
        return obj({{"m_vertexBuffers", arr({obj(members)})}});
    };
    struct Case {
        const char* name;
        Value value;
        std::string error;
    };
    const Case cases[] = {
        {"NoDataAtAll", buffer({{"m_nElementCount", num(1)}}), "mesh buffer without data"},
        {"NegativeBlock", buffer({{"m_nBlockIndex", num(-1)}}), "mesh buffer without data"},
        {"BlockPastTable", buffer({{"m_nBlockIndex", num(2)}}), "mesh buffer block"},
        // The same short bytes meshopt-decode from a blob but not from a block that is not flagged.
        {"ShortBlockNotFlagged",
         buffer({{"m_nElementCount", num(300)}, {"m_nElementSizeInBytes", num(16)}, {"m_nBlockIndex", num(1)}}),
         "mesh buffer is " + std::to_string(encoded_vertices().size()) + " bytes, expected 4800"},
        {"DamagedZstd",
         buffer({{"m_nElementCount", num(1)}, {"m_nElementSizeInBytes", num(4)}, {"m_pData", blob(Bytes(9, 3))},
                 {"m_bCompressedZSTD", Value(true)}}),
         "mesh buffer zstd: the zstd frame is malformed"},
        // Far more vertices than any stream of these bytes could hold: refused before allocating for them.
        {"ImpossibleCount",
         buffer({{"m_nElementCount", num(std::int64_t{1} << 40)}, {"m_nElementSizeInBytes", num(16)},
                 {"m_pData", blob(encoded_vertices())}}),
         "meshopt vertex decode failed (-2)"},
        {"IndexCodecOnVertexBytes",
         obj({{"m_indexBuffers", arr({obj({{"m_nElementCount", num(300)}, {"m_nElementSizeInBytes", num(4)},
                                           {"m_pData", blob(encoded_vertices())}})})}}),
         "meshopt index decode failed (-1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = assets::mesh::read_mesh_buffers(resource, c.value);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().to_string(), c.error);
    }
}

} // namespace
