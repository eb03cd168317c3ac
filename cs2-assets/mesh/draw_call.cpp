/*
 * Turns one draw call record of a mesh into a DrawCall that holds its own indices and vertices.
 * read_draw_call reads the indices first, because their lowest and highest values give the range
 * of vertices to decode from the bound buffers. The decoders share one scheme: attribute_width
 * gives the bytes a format takes for a reading, fits checks them against the vertex and the range,
 * and only then is raw memory read. At the end the indices are shifted to start at the first
 * decoded vertex, and absent normals, texture coordinates and weights are filled in.
 */
#include "cs2-assets/mesh/draw_call.h"

#include "cs2-assets/half_float.h"
#include "base/ascii.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using assets::asset_error;
using assets::AssetError;
using assets::mesh::Vec3;
using assets::mesh::VertexAttribute;
using assets::mesh::VertexRange;

// What an attribute is read as; each reading has its own formats and widths.
enum class Reading { Attribute, Normal, BlendIndices, BlendWeights, Colour };

// Gives the number of bytes the matching decoder touches, or nothing for a format it does not
// read. The width depends on the reading: format 28 takes 3 bytes as an Attribute, 2 as a Normal
// and 4 as BlendIndices. A format added here needs a matching case in the decoder, and the width
// must cover all that the decoder loads.
std::optional<std::uint64_t> attribute_width(Reading reading, std::uint32_t format)
{
    switch (reading) {
    case Reading::Attribute:
        switch (format) {
        case 2:
        case 6:
            return 12;
        case 10:
            return 6;
        case 16:
            return 8;
        case 28:
            return 3;
        case 34:
        case 35:
        case 37:
        case 41:
            return 4;
        default:
            return std::nullopt;
        }
    case Reading::Normal:
        if (format == 2 || format == 6)
            return 12;
        if (format == 28)
            return 2;
        if (format == 42)
            return 4;
        return std::nullopt;
    case Reading::BlendIndices:
        if (format == 12)
            return 8;
        if (format == 28 || format == 30)
            return 4;
        return std::nullopt;
    case Reading::BlendWeights:
        if (format == 11)
            return 8;
        if (format == 28 || format == 30 || format == 35)
            return 4;
        return std::nullopt;
    case Reading::Colour:
        // The width is the same for all formats, so a caller that cares about the format has to
        // test it itself.
        return 4;
    }
    return std::nullopt;
}

// Whether `width` bytes at the attribute's offset lie inside every vertex of the range.
bool fits(const VertexRange& range, const VertexAttribute& attribute, std::uint64_t width)
{
    // The order matters: stride is tested before the division, and offset <= stride before the
    // unsigned subtraction, which would otherwise wrap. With stride 32 and offset 28, a width of 4
    // fits and a width of 8 does not. Dividing the byte count by the stride avoids a product of
    // count and stride that could overflow.
    return range.stride != 0 && attribute.offset <= range.stride && range.stride - attribute.offset >= width &&
           range.bytes.size() / range.stride >= range.count;
}

AssetError past_vertex(const VertexAttribute& attribute)
{
    return asset_error(fmt::format("vertex attribute {} runs past its vertex", attribute.semantic));
}

// Copies the bytes because an attribute may sit at any offset; reading through a cast pointer
// would need alignment.
template <typename T>
T load(const std::uint8_t* at)
{
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

// Loads no more bytes than attribute_width states for Reading::Attribute, so the caller must have
// checked that width. Formats with one or two components leave the others at 0.
Vec3 read_vec3(const std::uint8_t* at, std::uint32_t format)
{
    switch (format) {
    case 2:
    case 6:
        return {load<float>(at), load<float>(at + 4), load<float>(at + 8)};
    case 10:
        return {assets::half_to_float(load<std::uint16_t>(at)), assets::half_to_float(load<std::uint16_t>(at + 2)),
                assets::half_to_float(load<std::uint16_t>(at + 4))};
    case 16:
        return {load<float>(at), load<float>(at + 4), 0};
    case 28:
        return {at[0] / 255.0f, at[1] / 255.0f, at[2] / 255.0f};
    case 34:
        return {assets::half_to_float(load<std::uint16_t>(at)), assets::half_to_float(load<std::uint16_t>(at + 2)), 0};
    case 35:
        return {load<std::uint16_t>(at) / 65535.0f, load<std::uint16_t>(at + 2) / 65535.0f, 0};
    case 37:
        // -32768 / 32767 is slightly below -1, so the lowest stored value is clamped to -1.
        return {std::max(-1.0f, load<std::int16_t>(at) / 32767.0f), std::max(-1.0f, load<std::int16_t>(at + 2) / 32767.0f),
                0};
    case 41:
        return {load<float>(at), 0, 0};
    default:
        return {0, 0, 0};
    }
}

// Unfolds a unit vector from two bytes. The upper or lower half of u gives the sign of z, and the
// half within that gives the sign of x; v gives the sign of y in the same way. Bytes 192, 192
// become x = 0, y = 0, z = 1, so (0, 0, 1); 64, 192 gives (0, 0, -1), and 255, 192 gives (1, 0,
// 0).
Vec3 normal_from_two_bytes(std::uint8_t u, std::uint8_t v)
{
    float x = static_cast<float>(u) - 128, y = static_cast<float>(v) - 128;
    const float sz = x < 0 ? 1.0f : 0.0f, st = y < 0 ? 1.0f : 0.0f;
    const float z_sign = 1 - 2 * sz, t_sign = 1 - 2 * st;
    // Folds the negative half onto 0..127: -1 becomes 0 and -128 becomes 127. The extra - sz is
    // what keeps the two halves the same size.
    x = x * z_sign - sz;
    y = y * t_sign - st;
    x -= 64;
    y -= 64;
    const float sx = x < 0 ? 1.0f : 0.0f, sy = y < 0 ? 1.0f : 0.0f;
    const float x_sign = 1 - 2 * sx, y_sign = 1 - 2 * sy;
    // The second fold leaves 0..63, so x and y lie in 0..1 after the division.
    x = (x * x_sign - sx) / 63;
    y = (y * y_sign - sy) / 63;
    // The three parts add up to 1, so they cannot all be 0 and the root below is not 0.
    const float z = 1 - x - y;
    const float k = 1 / std::sqrt(x * x + y * y + z * z);
    return {x * k * x_sign, y * k * y_sign, z * k * z_sign};
}

// Octahedral decoding: bits 12 to 21 hold x and bits 22 to 31 hold y, both mapped from 0..1023 to
// -1..1. The low 12 bits are not used.
Vec3 normal_from_word(std::uint32_t w)
{
    float x = static_cast<float>((w >> 12) & 1023) / 1023.0f * 2 - 1;
    float y = static_cast<float>(w >> 22) / 1023.0f * 2 - 1;
    const float z = 1 - std::abs(x) - std::abs(y);
    // t is above 0 only where |x| + |y| exceeds 1, which is the folded lower half. With both
    // fields at 1023, x = y = 1, z = -1 and t = 1, so x and y go to 0 and the normal is (0, 0,
    // -1).
    const float t = std::clamp(-z, 0.0f, 1.0f);
    x = x < 0 ? x + t : x - t;
    y = y < 0 ? y + t : y - t;
    const float length = std::max(std::sqrt(x * x + y * y + z * z), 1e-8f);
    return {x / length, y / length, z / length};
}

// A member without an integer value counts as 0. Callers that cast the result to unsigned turn a
// negative number into a huge one, which the comparison with a buffer count then rejects.
std::int64_t member_i64(const assets::kv3::Value& value, std::string_view name)
{
    return value.get(name).as_i64().value_or(0);
}

// The first exact match wins. The pointer leads into buffer.attributes, so it is valid only while
// that list is unchanged.
const VertexAttribute* find_attribute(const assets::mesh::MeshBuffer& buffer, std::string_view semantic,
                                      std::uint32_t index)
{
    for (const auto& attribute : buffer.attributes)
        if (attribute.semantic == semantic && attribute.semantic_index == index)
            return &attribute;
    return nullptr;
}

// A supported attribute whose bytes run past its vertex fails the draw call; an unsupported one is the caller's
// to judge.
base::Result<bool, AssetError> check_fits(const VertexRange& range, const VertexAttribute& attribute, Reading reading)
{
    // False means an unsupported format and true means that the decoder for the same reading will
    // succeed. read_draw_call relies on this when it dereferences decoder results without a test.
    auto width = attribute_width(reading, attribute.format);
    if (!width)
        return false;
    if (!fits(range, attribute, *width))
        return base::unexpected(past_vertex(attribute));
    return true;
}

std::vector<assets::mesh::Vec2> keep_xy(const std::vector<Vec3>& values)
{
    std::vector<assets::mesh::Vec2> out;
    out.reserve(values.size());
    for (const auto& v : values)
        out.push_back({v[0], v[1]});
    return out;
}

// The first element of the vertex range in a buffer bound `offset` bytes in: offset / stride + the first vertex,
// in signed arithmetic; nothing when it is negative or does not fit.
std::optional<std::uint64_t> first_element(std::int64_t offset, std::uint64_t stride,
                                           std::optional<std::int64_t> first_vertex)
{
    // A stride above INT64_MAX would turn negative in the cast below.
    if (!first_vertex || stride > static_cast<std::uint64_t>(INT64_MAX))
        return std::nullopt;
    // A stride of 0 is divided as 1. Offset 96, stride 32 and first vertex 5 give 3 + 5 = 8;
    // offset -64 gives -2 + 5 = 3.
    const std::int64_t bound = offset / static_cast<std::int64_t>(stride == 0 ? 1 : stride);
    // Compares against the limit less the other term, because signed overflow in the sum itself
    // would be undefined.
    if ((bound > 0 && *first_vertex > INT64_MAX - bound) || (bound < 0 && *first_vertex < INT64_MIN - bound))
        return std::nullopt;
    const std::int64_t start = bound + *first_vertex;
    if (start < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(start);
}

} // namespace

base::Result<std::vector<std::uint32_t>, assets::AssetError>
assets::mesh::read_indices(const MeshBuffer& buffer, std::uint64_t first, std::uint64_t count)
{
    // The first test keeps the subtraction from wrapping. Once both pass, first + count is at most
    // element_count, so the sum further down cannot wrap either.
    if (first > buffer.element_count || buffer.element_count - first < count)
        return base::unexpected(asset_error("draw call indices out of range"));
    // Also rules out a size of 0 before it is used as a divisor.
    if (buffer.element_size != 2 && buffer.element_size != 4)
        return base::unexpected(asset_error(fmt::format("index size {}", buffer.element_size)));
    // A binary buffer may hold fewer bytes than its count claims only if it was never decoded; check the bytes too.
    if (buffer.data.size() / buffer.element_size < first + count)
        return base::unexpected(asset_error("draw call indices out of range"));
    std::vector<std::uint32_t> out(static_cast<std::size_t>(count));
    const std::uint8_t* at = buffer.data.data() + first * buffer.element_size;
    for (auto& index : out) {
        index = buffer.element_size == 2 ? load<std::uint16_t>(at) : load<std::uint32_t>(at);
        at += buffer.element_size;
    }
    return out;
}

base::Result<std::vector<Vec3>, assets::AssetError> assets::mesh::decode_attribute(const VertexRange& range,
                                                                                   const VertexAttribute& attribute)
{
    // An unsupported format is an error here. A caller that can do without the attribute asks
    // check_fits first.
    auto width = attribute_width(Reading::Attribute, attribute.format);
    if (!width)
        return base::unexpected(
            asset_error(fmt::format("unsupported {} format {}", attribute.semantic, attribute.format)));
    if (!fits(range, attribute, *width))
        return base::unexpected(past_vertex(attribute));
    std::vector<Vec3> out(static_cast<std::size_t>(range.count));
    for (std::uint64_t v = 0; v < range.count; ++v)
        out[v] = read_vec3(range.bytes.data() + v * range.stride + attribute.offset, attribute.format);
    return out;
}

base::Result<std::vector<Vec3>, assets::AssetError> assets::mesh::decode_normals(const VertexRange& range,
                                                                                 const VertexAttribute& attribute)
{
    auto width = attribute_width(Reading::Normal, attribute.format);
    if (!width)
        return base::unexpected(asset_error(fmt::format("unsupported normal format {}", attribute.format)));
    if (!fits(range, attribute, *width))
        return base::unexpected(past_vertex(attribute));
    std::vector<Vec3> out(static_cast<std::size_t>(range.count));
    for (std::uint64_t v = 0; v < range.count; ++v) {
        const std::uint8_t* at = range.bytes.data() + v * range.stride + attribute.offset;
        // Formats 28 and 42 are packed and need their own decoders. The remaining ones allowed by
        // attribute_width, 2 and 6, are three plain floats, which read_vec3 loads.
        if (attribute.format == 28)
            out[v] = normal_from_two_bytes(at[0], at[1]);
        else if (attribute.format == 42)
            out[v] = normal_from_word(load<std::uint32_t>(at));
        else
            out[v] = read_vec3(at, attribute.format);
    }
    return out;
}

std::optional<std::vector<std::array<std::uint16_t, 4>>>
assets::mesh::read_blend_indices(const VertexRange& range, const VertexAttribute& attribute)
{
    // An unsupported format and bytes past the vertex both give nothing; check_fits is what tells
    // them apart.
    auto width = attribute_width(Reading::BlendIndices, attribute.format);
    if (!width || !fits(range, attribute, *width))
        return std::nullopt;
    std::vector<std::array<std::uint16_t, 4>> out(static_cast<std::size_t>(range.count));
    for (std::uint64_t v = 0; v < range.count; ++v) {
        const std::uint8_t* at = range.bytes.data() + v * range.stride + attribute.offset;
        // Format 12 holds four 16-bit values; the others hold four bytes, widened so that callers
        // see one type.
        for (int k = 0; k < 4; ++k)
            out[v][k] = attribute.format == 12 ? load<std::uint16_t>(at + 2 * k) : at[k];
    }
    return out;
}

std::optional<std::vector<std::array<std::uint8_t, 4>>>
assets::mesh::read_blend_weights(const VertexRange& range, const VertexAttribute& attribute)
{
    auto width = attribute_width(Reading::BlendWeights, attribute.format);
    if (!width || !fits(range, attribute, *width))
        return std::nullopt;
    std::vector<std::array<std::uint8_t, 4>> out(static_cast<std::size_t>(range.count));
    for (std::uint64_t v = 0; v < range.count; ++v) {
        const std::uint8_t* at = range.bytes.data() + v * range.stride + attribute.offset;
        auto& w = out[v];
        if (attribute.format == 11) {
            // Keeps the high byte, so 65535 becomes 255 and 32768 becomes 128.
            for (int k = 0; k < 4; ++k)
                w[k] = static_cast<std::uint8_t>(load<std::uint16_t>(at + 2 * k) >> 8);
        } else if (attribute.format == 35) {
            // Only two weights are stored, and the third is what remains of 255: 32768 and 16384
            // give 128 and 64, then 63. Two weights that add up to more than 255 leave 0, not a
            // wrapped byte.
            w[0] = static_cast<std::uint8_t>(load<std::uint16_t>(at) >> 8);
            w[1] = static_cast<std::uint8_t>(load<std::uint16_t>(at + 2) >> 8);
            w[2] = static_cast<std::uint8_t>(std::max(0, 255 - w[0] - w[1]));
            w[3] = 0;
        } else {
            std::memcpy(w.data(), at, 4);
        }
    }
    return out;
}

std::vector<std::array<std::uint8_t, 4>> assets::mesh::read_vertex_colours(const VertexRange& range,
                                                                          const VertexAttribute& attribute)
{
    // Reports a range that does not fit as an empty list, not as an error, and does not look at
    // the format.
    if (!fits(range, attribute, 4))
        return {};
    std::vector<std::array<std::uint8_t, 4>> out(static_cast<std::size_t>(range.count));
    for (std::uint64_t v = 0; v < range.count; ++v)
        std::memcpy(out[v].data(), range.bytes.data() + v * range.stride + attribute.offset, 4);
    return out;
}

std::vector<Vec3> assets::mesh::smooth_normals(std::span<const Vec3> positions, std::span<const std::uint32_t> indices)
{
    // Adds up the face normals at each vertex. The cross products are not normalized first, so a
    // larger triangle has more influence.
    std::vector<Vec3> sums(positions.size(), Vec3{0, 0, 0});
    // Written as t + 2 < size because size - 2 would wrap for a short list. One or two leftover
    // indices are ignored.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        // A triangle with an index past the positions is skipped whole, so it adds nothing to its
        // other corners.
        if (i0 >= positions.size() || i1 >= positions.size() || i2 >= positions.size())
            continue;
        const Vec3 &p0 = positions[i0], &p1 = positions[i1], &p2 = positions[i2];
        const Vec3 a{p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
        const Vec3 b{p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
        const Vec3 cross{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        for (std::uint32_t i : {i0, i1, i2})
            for (int k = 0; k < 3; ++k)
                sums[i][k] += cross[k];
    }
    for (auto& n : sums) {
        // A vertex with no usable triangle has a zero sum, whose inverse is infinite, and a sum
        // too large to square has an inverse of 0. Both, like NaN, take the upward normal instead.
        const float inverse = 1 / std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (std::isfinite(inverse) && inverse > 0)
            n = {n[0] * inverse, n[1] * inverse, n[2] * inverse};
        else
            n = {0, 0, 1};
    }
    return sums;
}

// There are three outcomes: an error for broken data, an empty optional for a call with nothing to
// draw, and the decoded call.
base::Result<std::optional<assets::mesh::DrawCall>, assets::AssetError>
assets::mesh::read_draw_call(const ModelMesh& mesh, const kv3::Value& value)
{
    const auto primitive = value.get("m_nPrimitiveType").as_text();
    // A call that states no primitive type is taken as triangles.
    if (primitive && *primitive != "RENDER_PRIM_TRIANGLES")
        return std::optional<DrawCall>();

    const auto& index_binding = value.get("m_indexBuffer");
    const auto index_handle = static_cast<std::uint64_t>(member_i64(index_binding, "m_hBuffer"));
    if (index_handle >= mesh.index_buffers.size())
        return base::unexpected(asset_error("draw call index buffer"));
    const MeshBuffer& index_buffer = mesh.index_buffers[static_cast<std::size_t>(index_handle)];
    // A size of 0 is replaced only to keep the division below defined; read_indices rejects such a
    // buffer. With 2-byte indices, a start index of 30 and a bind offset of 12 bytes give 30 + 6 =
    // 36.
    const std::uint64_t index_size = index_buffer.element_size == 0 ? 1 : index_buffer.element_size;
    const std::uint64_t first_index = static_cast<std::uint64_t>(member_i64(value, "m_nStartIndex")) +
                                      static_cast<std::uint64_t>(member_i64(index_binding, "m_nBindOffsetBytes")) /
                                          index_size;
    const auto index_count = static_cast<std::uint64_t>(member_i64(value, "m_nIndexCount"));
    // Has to come before the search for the lowest and highest index, whose iterators may not be
    // dereferenced for an empty list.
    if (index_count == 0)
        return std::optional<DrawCall>();
    const std::int64_t base_vertex = member_i64(value, "m_nBaseVertex");

    DrawCall call;
    call.indices = TRY(read_indices(index_buffer, first_index, index_count));
    const auto [low, high] = std::minmax_element(call.indices.begin(), call.indices.end());
    // A copy, because the loop that shifts the indices at the end changes the element `low` points
    // to.
    const std::uint32_t lo = *low;
    // The first vertex in signed arithmetic: a negative base vertex may reach below the lowest index, but not
    // below vertex 0 and not round past 64 bits.
    // Set in a statement of its own: from a conditional expression GCC's -O2 flow analysis takes the empty
    // optional's value for read uninitialized.
    std::optional<std::int64_t> first_vertex;
    // lo is never negative, so only the upper limit can be passed. On overflow first_vertex stays
    // empty, and first_element then gives nothing.
    if (base_vertex <= INT64_MAX - std::int64_t{lo})
        first_vertex = std::int64_t{lo} + base_vertex;
    // Both ends count: indices 100 to 103 are 4 vertices. The sum is 64 bits wide, since the full
    // 32-bit range plus 1 would wrap to 0.
    const std::uint64_t vertex_count = std::uint64_t{*high} - lo + 1;

    // A flag is set only after a successful decode. The first usable attribute wins, and one in an
    // unsupported format leaves the search open for a later binding.
    bool have_position = false, have_normal = false, have_uv0 = false, have_uv3 = false, have_blend = false,
         have_weights = false, have_colours = false;
    for (const auto& binding : value.get("m_vertexBuffers").as_list()) {
        const auto handle = static_cast<std::uint64_t>(member_i64(binding, "m_hBuffer"));
        if (handle >= mesh.vertex_buffers.size())
            return base::unexpected(asset_error("draw call vertex buffer"));
        const MeshBuffer& buffer = mesh.vertex_buffers[static_cast<std::size_t>(handle)];
        const std::uint64_t stride = buffer.element_size;
        const auto start = first_element(member_i64(binding, "m_nBindOffsetBytes"), stride, first_vertex);
        const std::uint64_t size = buffer.data.size();
        // Counts whole vertices: 1000 bytes at stride 32 hold 31, so 4 vertices from 28 on fail,
        // as only 3 are left. A stride of 0 passes with an empty range, and fits then refuses any
        // attribute read from it.
        if (!start || (stride != 0 && (*start > size / stride || vertex_count > size / stride - *start)))
            return base::unexpected(asset_error("draw call vertices out of range"));
        // For a stride other than 0, the check above bounds both products by the buffer size, so
        // they cannot overflow.
        const std::uint64_t begin_byte = stride * *start;
        const std::uint64_t end_byte = begin_byte + stride * vertex_count;
        // The call's vertices read in place: a copy would take as much again as the buffer's range for no gain.
        const VertexRange range{std::span(buffer.data).subspan(static_cast<std::size_t>(begin_byte),
                                                               static_cast<std::size_t>(end_byte - begin_byte)),
                                vertex_count, stride};

        if (!have_position) {
            if (const auto* a = find_attribute(buffer, "POSITION", 0)) {
                // Positions cannot be substituted, so an unsupported format fails the whole call,
                // while the attributes below are skipped in that case.
                call.positions = TRY(decode_attribute(range, *a));
                have_position = true;
            }
        }
        if (!have_normal) {
            if (const auto* a = find_attribute(buffer, "NORMAL", 0)) {
                if (TRY(check_fits(range, *a, Reading::Normal))) {
                    call.normals = *decode_normals(range, *a);
                    have_normal = true;
                }
            }
        }
        if (!have_uv0) {
            if (const auto* a = find_attribute(buffer, "TEXCOORD", 0)) {
                if (TRY(check_fits(range, *a, Reading::Attribute))) {
                    call.uv0 = keep_xy(*decode_attribute(range, *a));
                    have_uv0 = true;
                }
            }
        }
        if (!have_uv3) {
            if (const auto* a = find_attribute(buffer, "TEXCOORD", 3)) {
                if (TRY(check_fits(range, *a, Reading::Attribute))) {
                    call.uv3 = keep_xy(*decode_attribute(range, *a));
                    have_uv3 = true;
                }
            }
        }
        if (!have_blend) {
            if (const auto* a = find_attribute(buffer, "BLENDINDICES", 0)) {
                if (TRY(check_fits(range, *a, Reading::BlendIndices))) {
                    call.blend_indices = *read_blend_indices(range, *a);
                    have_blend = true;
                }
            }
        }
        if (!have_weights) {
            if (const auto* a = find_attribute(buffer, "BLENDWEIGHT", 0)) {
                if (TRY(check_fits(range, *a, Reading::BlendWeights))) {
                    call.blend_weights = *read_blend_weights(range, *a);
                    have_weights = true;
                }
            }
        }
        if (!have_colours) {
            // The format is tested here because Reading::Colour accepts any. Another format under
            // this semantic is left out without an error.
            if (const auto* a = find_attribute(buffer, "TEXCOORD", 4); a && a->format == 28) {
                // For this reading the value is never false; the call is made for its error, which
                // read_vertex_colours would hide as an empty list.
                TRY(check_fits(range, *a, Reading::Colour));
                call.colours = read_vertex_colours(range, *a);
                have_colours = true;
            }
        }
    }
    if (!have_position)
        return std::optional<DrawCall>();

    // The decoded vertices start at the lowest index, so 100, 102, 101 become 0, 2, 1. This must
    // precede smooth_normals, which looks the positions up by these indices.
    for (auto& index : call.indices)
        index -= lo;
    if (!have_normal)
        call.normals = smooth_normals(call.positions, call.indices);
    // Only the first set of coordinates is filled in; uv3 and the colours stay empty when no
    // buffer has them.
    if (!have_uv0)
        call.uv0.assign(static_cast<std::size_t>(vertex_count), Vec2{0, 0});
    // Gives the first bone of each vertex the full weight. The size follows the blend indices, so
    // a call without bones gets no weights.
    if (!have_weights)
        call.blend_weights.assign(call.blend_indices.size(), {255, 0, 0, 0});

    // Without this member the call keeps the tint that DrawCall starts with.
    if (value.has("m_vTintColor"))
        call.tint = value.get("m_vTintColor").to_vec3();
    if (auto material = draw_call_material(value))
        call.material = base::ascii_lower(*material);
    return std::optional<DrawCall>(std::move(call));
}

std::optional<std::string_view> assets::mesh::draw_call_material(const kv3::Value& value)
{
    // m_pMaterial is read only when m_material holds no text. The result is a view that owns
    // nothing, so read_draw_call stores a lowered copy.
    if (auto material = value.get("m_material").as_text())
        return material;
    return value.get("m_pMaterial").as_text();
}
