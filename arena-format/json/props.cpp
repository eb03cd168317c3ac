/*
 * Works out where a prop's box stands in the world and condenses the enabled props into one
 * number. prop_world_box places the box that prop_model_box chose; prop_triangles hands the
 * arena's "Props" to prop_box_triangles, and props_fingerprint hashes the result. Positions and
 * sizes are narrowed to float before the placing arithmetic.
 */
#include "arena-format/json/props.h"

#include "arena-format/json/access.h"
#include "arena-format/json/siphash.h"
#include "arena-format/json/prop_box_triangles.h"

#include "arena-format/props/models.h"
#include "arena-format/v3_ops.h"

#include <bit>
#include <cmath>

namespace {

arena::json::Point3 to_point(const arena::V3& v)
{
    return { static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z) };
}

// Writes the lowest byte first whatever the host's byte order. The width may be at most 8, as a
// shift by 64 bits is undefined.
void append_le(std::vector<std::uint8_t>& bytes, std::uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace

std::optional<arena::json::PropBox> arena::json::prop_model_box(const base::json::Value& prop)
{
    if (auto box = arena::props::builtin_box(str_field(prop, "Model")))
        return PropBox { to_point(box->low), to_point(box->high) };
    auto size = size_of(prop);
    if (!size)
        return std::nullopt;
    Point3 s = to_point(*size);
    // Centred on x and y: a size of 32, 32, 64 runs from -16, -16, 0 to 16, 16, 64.
    return PropBox { { -s[0] / 2, -s[1] / 2, 0.0f }, { s[0] / 2, s[1] / 2, s[2] } };
}

std::optional<arena::json::PropCorners> arena::json::prop_world_box(const base::json::Value& prop)
{
    auto box = prop_model_box(prop);
    if (!box)
        return std::nullopt;
    auto pos = xyz_field(prop, "Pos");
    if (!pos)
        return std::nullopt;
    auto scale = static_cast<float>(scale_of(prop));
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(scale > 0 && scale <= 16))
        return std::nullopt;
    auto yaw = static_cast<float>(yaw_of(prop) * arena::radians_per_degree);
    float s = std::sin(yaw);
    float c = std::cos(yaw);
    Point3 at = to_point(*pos);
    const Point3& lo = box->min;
    const Point3& hi = box->max;
    const PropCorners local { {
        { lo[0], lo[1], lo[2] },
        { hi[0], lo[1], lo[2] },
        { hi[0], hi[1], lo[2] },
        { lo[0], hi[1], lo[2] },
        { lo[0], lo[1], hi[2] },
        { hi[0], lo[1], hi[2] },
        { hi[0], hi[1], hi[2] },
        { lo[0], hi[1], hi[2] },
    } };
    PropCorners placed;
    for (std::size_t i = 0; i < local.size(); ++i) {
        float x = local[i][0] * scale;
        float y = local[i][1] * scale;
        float z = local[i][2] * scale;
        // The turn is about the prop's origin, so it comes before the move: a yaw of 90 degrees
        // takes x = 1, y = 0 to x = 0, y = 1.
        placed[i] = { x * c - y * s + at[0], x * s + y * c + at[1], z + at[2] };
    }
    return placed;
}

std::vector<arena::json::PropTriangle> arena::json::prop_triangles(const base::json::Value& arena)
{
    return arena::json::prop_box_triangles(array_at_path(arena, "Props"));
}

std::uint64_t arena::json::props_fingerprint(const base::json::Value& arena)
{
    auto triangles = prop_triangles(arena);
    if (triangles.empty())
        return 0;
    std::vector<std::uint8_t> bytes;
    // A point takes 20 bytes: an 8-byte count of its coordinates, then three 4-byte floats.
    bytes.reserve(triangles.size() * 3 * 20);
    for (const auto& triangle : triangles) {
        for (const auto& point : triangle) {
            append_le(bytes, 3, 8);
            for (float coordinate : point)
                append_le(bytes, std::bit_cast<std::uint32_t>(coordinate), 4);
        }
    }
    // Setting the lowest bit keeps 0 for the empty case; hashes 6 and 7 both become 7.
    return siphash(bytes, {}, 1, 3) | 1;
}
