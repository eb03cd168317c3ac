/*
 * Works out boxes and rings for drawing, decides whether an arena may be copied, and recognises
 * the file names of a package's parts. The functions keep no state and change nothing they are
 * given. copy_refusal rests on is_current_format, so the format is judged in one place.
 */
#include "tolvo-editor/document/shapes.h"

#include "arena-format/json/access.h"
#include "base/ascii.h"

#include <cmath>

namespace editor::arena {

namespace {

Vec3 point_of(const Value& object, std::string_view member)
{
    const Value* point = ::arena::json::field(object, member);
    if (!point)
        return {};
    // A coordinate that is missing or not a number reads as 0 by itself, leaving the others as
    // given.
    return { ::arena::json::number_field(*point, "X").value_or(0), ::arena::json::number_field(*point, "Y").value_or(0),
        ::arena::json::number_field(*point, "Z").value_or(0) };
}

bool valid_utf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // A stray continuation byte such as 0x80 fits no lead pattern and gets length 0. A
        // sequence cut off by the end is refused here, before the loop below would read past the
        // text.
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2)
                return false;
        i += length;
    }
    return true;
}

} // namespace

Box zone_shape(const Value& zone)
{
    if (::arena::json::str_field(zone, "Shape") == "Cylinder") {
        // The centre lies on the bottom face, so only z grows upwards: centre (0, 0, 10) with the
        // default sizes gives (-64, -64, 10) to (64, 64, 138).
        Vec3 centre = point_of(zone, "Center");
        double r = ::arena::json::number_field(zone, "Radius").value_or(64);
        double h = ::arena::json::number_field(zone, "Height").value_or(128);
        return { { centre.x - r, centre.y - r, centre.z }, { centre.x + r, centre.y + r, centre.z + h } };
    }
    return { point_of(zone, "Min"), point_of(zone, "Max") };
}

bool is_current_format(const Value& arena)
{
    const Value* format = ::arena::json::field(arena, "Format");
    // The parsed number may be held unsigned or signed, so both are asked; a double is not, which
    // is why 2.0 fails.
    const auto* whole = format ? format->get_if<std::uint64_t>() : nullptr;
    const auto* integer = format ? format->get_if<std::int64_t>() : nullptr;
    return (whole && *whole == 2) || (integer && *integer == 2);
}

std::optional<std::string_view> copy_refusal(const Value& arena)
{
    // The format goes first, so an old arena without spawns is told about its format.
    if (!is_current_format(arena))
        return "is in the old format";
    if (::arena::json::array_at_path(arena, "Player.Spawns").empty())
        return "needs a player spawn";
    return std::nullopt;
}

std::vector<Float3> ring_points(Float3 centre, Float3 axis, float radius, int first, int last)
{
    std::vector<Float3> out;
    // Both ends are included: 0 to 16 gives 17 points, the last back at the first to close the
    // ring. With first above last the result is empty.
    for (int i = first; i <= last; ++i) {
        float a = static_cast<float>(i) * 0.0625f * 6.2831855f;
        float across = radius * std::cos(a);
        float up = radius * std::sin(a);
        out.push_back({ centre[0] + axis[0] * across, centre[1] + axis[1] * across, centre[2] + axis[2] * across + up });
    }
    return out;
}

bool is_package_part(std::string_view prefix, std::string_view file_name)
{
    if (!valid_utf8(file_name))
        return false;
    // Only the file name is lowered, so a prefix with a capital letter matches nothing.
    const std::string name = base::ascii_lower(file_name);
    if (!std::string_view(name).starts_with(prefix))
        return false;
    std::string_view rest = std::string_view(name).substr(prefix.size());
    // The rest must look like "_012.vpk"; the length is tested first, so the reads at fixed places
    // stay within the text.
    if (rest.size() != 8 || rest[0] != '_' || !rest.ends_with(".vpk"))
        return false;
    for (char c : rest.substr(1, 3))
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace editor::arena
