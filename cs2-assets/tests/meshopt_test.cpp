// The meshopt decoders on vectors written by the codec's reference encoder (tools/cs2_files/meshopt), and on
// damaged streams.
#include "cs2-assets/mesh/meshopt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstring>
#include <sstream>

namespace {

// Runs the vertex and index decoders over recorded streams, then over cut, lengthened and
// relabelled copies of them. load_vectors turns each manifest line into one case with its input,
// its stream and the bytes the decoder must give, and decode picks the codec from the case's flag,
// so one loop serves both codecs. Each test loads the cases afresh and shares no state with the
// others. The last test needs no recorded data: it passes sizes and counts that must be refused
// before any decoding.
struct Vector {
    std::string name;
    bool vertex = false;
    std::size_t count = 0;
    std::size_t size = 0;
    std::vector<std::uint8_t> plain;
    std::vector<std::uint8_t> encoded;
    // What the reference decoder gives: the plain bytes for vertices; for indices the same triangles, each
    // perhaps starting at another corner.
    std::vector<std::uint8_t> decoded;
};

// A file that cannot be opened gives an empty vector rather than an error. For a .in file the size
// check in DecodesEveryReferenceVectorExactly then fails.
std::vector<std::uint8_t> read_all(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<Vector> load_vectors()
{
    const std::filesystem::path folder = std::filesystem::path(CS2_ASSETS_TEST_DATA) / "meshopt";
    std::ifstream manifest(folder / "vectors.txt");
    std::vector<Vector> vectors;
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        Vector v;
        std::string kind;
        fields >> v.name >> kind >> v.count >> v.size;
        // Any kind other than "vertex" is treated as an index stream.
        v.vertex = kind == "vertex";
        v.plain = read_all(folder / (v.name + ".in"));
        v.encoded = read_all(folder / (v.name + ".enc"));
        v.decoded = v.vertex ? v.plain : read_all(folder / (v.name + ".out"));
        vectors.push_back(std::move(v));
    }
    return vectors;
}

int decode(const Vector& v, std::span<const std::uint8_t> stored, std::vector<std::uint8_t>& out)
{
    if (v.vertex)
        return assets::mesh::decode_vertex_buffer_growing(out, v.count, v.size, stored);
    // The index decoder fills room the caller has made, while the vertex decoder sizes its output
    // itself. The 0xcd fill makes a byte left unwritten differ from an expected zero.
    out.assign(v.count * v.size, 0xcd);
    return assets::mesh::decode_index_buffer(out, v.count, v.size, stored);
}

// Here i counts indices, not bytes: with size 2, i = 5 reads bytes 10 and 11. The size must be at
// most 4, and v starts at zero so that the bytes a narrow index does not fill stay clear.
std::uint32_t index_at(const std::vector<std::uint8_t>& bytes, std::size_t i, std::size_t size)
{
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + i * size, size);
    return v;
}

// Whether every decoded triangle is its input triangle with the same winding.
bool same_triangles(const Vector& v, const std::vector<std::uint8_t>& out)
{
    for (std::size_t t = 0; t < v.count; t += 3) {
        bool found = false;
        // r is the corner at which the decoded triangle starts. Input (4, 5, 6) decoded as (6, 4,
        // 5) matches at r = 1, while the reversed (4, 6, 5) matches at no r.
        for (std::size_t r = 0; r < 3 && !found; ++r) {
            found = true;
            for (std::size_t k = 0; k < 3; ++k)
                found = found && index_at(out, t + (k + r) % 3, v.size) == index_at(v.plain, t + k, v.size);
        }
        if (!found)
            return false;
    }
    return true;
}

TEST(Meshopt, DecodesEveryReferenceVectorExactly)
{
    auto vectors = load_vectors();
    ASSERT_GE(vectors.size(), 100u);
    bool versions[2][2] = {};
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.name);
        ASSERT_EQ(v.plain.size(), v.count * v.size);
        // The low bit of the first byte is the version: a vertex stream starting with 0xa1 sets
        // versions[1][1].
        versions[v.vertex][v.encoded[0] & 1] = true;
        std::vector<std::uint8_t> out;
        ASSERT_EQ(decode(v, v.encoded, out), assets::mesh::kMeshoptOk);
        EXPECT_EQ(out, v.decoded);
        if (!v.vertex) {
            EXPECT_TRUE(same_triangles(v, out));
        } else {
            // The output starts with three stale bytes to show that the decoder replaces what is
            // there: 300 vertices of 16 bytes must give 4800 bytes, not 4803.
            std::vector<std::uint8_t> grown{1, 2, 3};
            ASSERT_EQ(assets::mesh::decode_vertex_buffer_growing(grown, v.count, v.size, v.encoded),
                      assets::mesh::kMeshoptOk);
            EXPECT_EQ(grown, v.decoded);
        }
    }
    // Both codecs in both versions.
    EXPECT_TRUE(versions[0][0] && versions[0][1] && versions[1][0] && versions[1][1]);
}

TEST(Meshopt, RefusesDamagedStreams)
{
    std::vector<std::uint8_t> out;
    for (const auto& v : load_vectors()) {
        SCOPED_TRACE(v.name);
        // Every shortened stream fails; under the sanitizers this also shows that no read leaves the buffer.
        for (std::size_t cut : {std::size_t{1}, std::size_t{7}, v.encoded.size() / 2, v.encoded.size()}) {
            // A cut longer than the stream would put the end before the beginning. A cut of the
            // full length is kept and tests an empty stream.
            if (cut > v.encoded.size())
                continue;
            std::vector<std::uint8_t> shorter(v.encoded.begin(), v.encoded.end() - static_cast<std::ptrdiff_t>(cut));
            EXPECT_NE(decode(v, shorter, out), assets::mesh::kMeshoptOk) << "cut " << cut;
        }
        std::vector<std::uint8_t> longer = v.encoded;
        longer.push_back(0);
        EXPECT_NE(decode(v, longer, out), assets::mesh::kMeshoptOk);
        std::vector<std::uint8_t> other_version = v.encoded;
        // The high half, which names the codec, stays and the low half becomes version 2, so 0xa1
        // turns into 0xa2. This must be reported as a bad header, where the damage above may give
        // any error.
        other_version[0] = static_cast<std::uint8_t>((other_version[0] & 0xf0) | 2);
        EXPECT_EQ(decode(v, other_version, out), assets::mesh::kMeshoptBadHeader);
    }
}

TEST(Meshopt, RefusesSizesTheCodecCannotHold)
{
    std::vector<std::uint8_t> out(1024);
    const std::vector<std::uint8_t> stream(64, 0xa1);
    std::vector<std::uint8_t> grown;
    // A vertex size must be a multiple of 4 and at most 256, which rules out 6 and 260. In the
    // third call count x size does not fit in size_t.
    EXPECT_EQ(assets::mesh::decode_vertex_buffer_growing(grown, 2, 6, stream), assets::mesh::kMeshoptBadHeader);
    EXPECT_EQ(assets::mesh::decode_vertex_buffer_growing(grown, 1, 260, stream), assets::mesh::kMeshoptBadHeader);
    EXPECT_EQ(assets::mesh::decode_vertex_buffer_growing(grown, SIZE_MAX / 2, 4, stream), assets::mesh::kMeshoptBadHeader);
    EXPECT_EQ(assets::mesh::decode_index_buffer(out, 300, 4, stream), assets::mesh::kMeshoptBadHeader);
    // Four indices make no whole triangle, and the one-byte index of the next call is neither of
    // the widths 2 and 4.
    EXPECT_EQ(assets::mesh::decode_index_buffer(out, 4, 2, stream), assets::mesh::kMeshoptBadHeader);
    EXPECT_EQ(assets::mesh::decode_index_buffer(out, 3, 1, stream), assets::mesh::kMeshoptBadHeader);
}

} // namespace
