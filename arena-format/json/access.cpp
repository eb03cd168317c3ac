/*
 * Reads members of a JSON value in layers: a lookup by name, then a check of the member's type,
 * then readers that fix the member's name and its default for props, bots and variants. A missing
 * member and one of the wrong type mostly come out alike, as null, none, an empty view or the
 * default. Spans and string views point into the value that was passed in, so they hold only while
 * it lives unchanged. Points, sizes and numbers are returned as copies.
 */
#include "arena-format/json/access.h"

#include "arena-format/value/codec.h"
#include "arena-format/value/input.h"

#include <cmath>

namespace {

using base::json::Value;

// Recording flags as the editor reads them: only a false bool, a zero, null and absence mean false.
bool loose_flag(const Value* value)
{
    if (!value || value->is_null())
        return false;
    if (auto* b = value->get_if<bool>())
        return *b;
    if (auto n = arena::json::number_of(*value))
        return *n != 0;
    // What is left is a string, an array or an object, and its content does not matter: the text
    // "false" and an empty array both count as set.
    return true;
}

// A null member counts as absent, but an empty one does not: "Frames": [] is present.
bool present(const Value& variant, std::string_view key)
{
    auto* found = arena::json::field(variant, key);
    return found && !found->is_null();
}

} // namespace

std::optional<double> arena::json::number_of(const Value& value)
{
    // A number is held as one of three types, so each is tried in turn. Integers above 2^53 may be
    // rounded on the way: 9007199254740993 becomes 9007199254740992.
    if (auto* n = value.get_if<std::uint64_t>())
        return static_cast<double>(*n);
    if (auto* n = value.get_if<std::int64_t>())
        return static_cast<double>(*n);
    if (auto* n = value.get_if<double>())
        return *n;
    return std::nullopt;
}

std::optional<double> arena::json::number_of(const Value* value)
{
    return value ? number_of(*value) : std::nullopt;
}

const Value* arena::json::field(const Value& value, std::string_view key)
{
    auto* object = value.get_if<base::json::Object>();
    return object ? object->find(key) : nullptr;
}

std::span<const Value> arena::json::array_field(const Value& value, std::string_view key)
{
    auto* found = arena::json::field(value, key);
    auto* array = found ? found->get_if<base::json::Array>() : nullptr;
    if (!array)
        return {};
    return *array;
}

const Value* arena::json::lookup_path(const Value& value, std::string_view path)
{
    // Each round looks up the text before the next dot and then drops it with the dot:
    // "Rules.Win.Targets" goes through "Rules", "Win" and "Targets". A member whose own name holds
    // a dot cannot be reached this way.
    const Value* current = &value;
    while (true) {
        auto dot = path.find('.');
        current = arena::json::field(*current, path.substr(0, dot));
        // The null test has to come before the next round, which dereferences current. Without a
        // dot, the substr above has taken the whole remaining path, so this was the last step.
        if (!current || dot == std::string_view::npos)
            return current;
        path.remove_prefix(dot + 1);
    }
}

std::span<const Value> arena::json::array_at_path(const Value& value, std::string_view path)
{
    auto* found = lookup_path(value, path);
    auto* array = found ? found->get_if<base::json::Array>() : nullptr;
    if (!array)
        return {};
    return *array;
}

std::optional<double> arena::json::number_field(const Value& value, std::string_view key)
{
    auto* found = arena::json::field(value, key);
    return found ? number_of(*found) : std::nullopt;
}

std::string_view arena::json::str_field(const Value& value, std::string_view key)
{
    auto* found = arena::json::field(value, key);
    auto* text = found ? found->get_if<std::string>() : nullptr;
    return text ? std::string_view(*text) : std::string_view();
}

std::string_view arena::json::id_of(const Value& value)
{
    return str_field(value, "Id");
}

std::span<const Value> arena::json::variants_of(const Value& bot)
{
    return array_field(bot, "Variants");
}

std::optional<std::vector<std::string_view>> arena::json::win_target_ids(const Value& arena)
{
    const Value* targets = lookup_path(arena, "Rules.Win.Targets");
    const auto* list = targets ? targets->get_if<base::json::Array>() : nullptr;
    if (!list)
        return std::nullopt;
    // An empty array, or one without strings, gives an empty list and not none, which keeps "names
    // no set" apart from "has no list".
    std::vector<std::string_view> ids;
    for (const Value& element : *list) {
        if (const auto* id = element.get_if<std::string>())
            ids.push_back(*id);
    }
    return ids;
}

std::optional<arena::V3> arena::json::read_xyz(const Value& value)
{
    auto x = number_field(value, "X");
    auto y = number_field(value, "Y");
    auto z = number_field(value, "Z");
    if (!x || !y || !z)
        return std::nullopt;
    return arena::V3 { *x, *y, *z };
}

std::optional<arena::V3> arena::json::xyz_field(const Value& value, std::string_view key)
{
    auto* found = arena::json::field(value, key);
    return found ? read_xyz(*found) : std::nullopt;
}

std::optional<arena::V3> arena::json::size_of(const Value& prop)
{
    auto size = xyz_field(prop, "Size");
    // The finite test is needed beside the comparison, since infinity is above 0 as well.
    auto positive = [](double v) { return std::isfinite(v) && v > 0; };
    if (!size || !positive(size->x) || !positive(size->y) || !positive(size->z))
        return std::nullopt;
    return size;
}

double arena::json::scale_of(const Value& prop)
{
    // Only a missing or non-numeric member gives 1; a stored 0 or negative number is returned as
    // it is, unlike in size_of.
    return number_field(prop, "Scale").value_or(1.0);
}

double arena::json::yaw_of(const Value& object)
{
    return number_field(object, "Yaw").value_or(0.0);
}

bool arena::json::enabled_of(const Value& object)
{
    // Stricter than loose_flag: a 0 or a null here is not a bool and leaves the object enabled;
    // only a false turns it off.
    auto* found = arena::json::field(object, "Enabled");
    auto* flag = found ? found->get_if<bool>() : nullptr;
    return flag ? *flag : true;
}

std::optional<arena::PropKind> arena::json::kind_of(const Value& prop)
{
    auto* found = arena::json::field(prop, "Kind");
    // Only absence means Normal. A null is a member that was found, so it goes to the codec like
    // any other value.
    if (!found)
        return arena::PropKind::Normal;
    auto kind = arena::value::Codec<arena::PropKind>::read(arena::value::Input(*found));
    if (!kind)
        return std::nullopt;
    return *kind;
}

std::optional<arena::json::MotionSource> arena::json::motion_source(const Value& variant)
{
    constexpr std::pair<std::string_view, MotionSource> sources[] = {
        { "Recipe", MotionSource::Recipe },
        { "Timeline", MotionSource::Timeline },
        { "Frames", MotionSource::Frames },
    };
    std::optional<MotionSource> found;
    for (const auto& [name, source] : sources) {
        if (!present(variant, name))
            continue;
        // A second source makes the choice ambiguous: with "Recipe" and "Frames" both present, the
        // first is stored and the second ends the search with none.
        if (found)
            return std::nullopt;
        found = source;
    }
    return found;
}

std::vector<arena::json::FramePoint> arena::json::read_frames(const Value* recording)
{
    std::vector<FramePoint> points;
    if (!recording)
        return points;
    auto frames = array_field(*recording, "Frames");
    points.reserve(frames.size());
    for (const Value& frame : frames) {
        // A malformed frame still adds a point, so point i stays frame i: { "x": 5 } gives x 5,
        // the other numbers 0 and both flags false.
        points.push_back({
            .x = number_field(frame, "x").value_or(0),
            .y = number_field(frame, "y").value_or(0),
            .z = number_field(frame, "z").value_or(0),
            .w = number_field(frame, "w").value_or(0),
            .a = loose_flag(arena::json::field(frame, "a")),
            .d = loose_flag(arena::json::field(frame, "d")),
        });
    }
    return points;
}
