#pragma once
// The small edits of the open arena document: how coordinates and angles are written into it (the arena number
// rule and the yaw rule), the members freshly placed objects start with, where each collection lives, and lookups
// that never fail on a malformed document.
#include "arena-format/motion.h"
#include "base/json/value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace editor::arena {

using base::json::Value;

struct Vec3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

// `v` rounded to 0.001, halves away from zero, with -0 made 0; values past 2^53 (and those that are no finite
// number) as they are.
double round_milli(double v);
// A value rounded to 0.001 (half away from zero), -0 as 0, whole values below 10^15 as integers, other finite values
// as doubles and values that are not finite as null.
Value number_value(double v);
// An angle about Z put into [-180, 180), then rounded and written as number_value does. Rounding can give 180.
Value yaw_value(double degrees);
// Writes an object's "Yaw" by yaw_value, in place or last when new; a value that is no object is left as it is.
void set_yaw(Value& object, double degrees);

// The point members that the rows of a spawn, a bot and a wall edit: a spawn's or bot's position, a wall's ends.
enum class PointMember : std::uint8_t { Pos, From, To };
std::string_view point_member_name(PointMember member);

// {"X", "Y", "Z"} by the number rule.
Value xyz_value(Vec3 v);
// The names of a point's coordinates in their order, "X", "Y" and "Z": the panels label a point's cells by them.
inline constexpr std::array<std::string_view, 3> axis_names = {"X", "Y", "Z"};
// {"Pos", "Yaw"}: the first members of a new player spawn or bot.
Value pose_value(Vec3 pos, double yaw);
// {"Points": [point]}: a new path with its first point.
Value path_value(Vec3 point);
// {"From", "To", "Height": 128, "Role": "Fail"}: a new wall, whatever the tool's settings.
Value wall_value(Vec3 from, Vec3 to);
// {"Shape": "Box", "Role", "Min", "Max"}: the box spanned by two clicked corners, 16 units below the lower and
// `height` above the higher one. A NaN coordinate gives way to the other corner's.
Value box_zone_value(Vec3 a, Vec3 b, double height, std::string_view role);

// 0 for a cylinder; else the zone's numeric "Yaw", else 0.
double zone_yaw(const Value& zone);

struct FoundObject {
    std::string_view collection; // the dotted path, e.g. "Player.Spawns"
    std::size_t index = 0;
    const Value* object = nullptr;
};
// The first object whose "Id" equals `id` in the ten id-carrying collections, in their order; none for an empty id.
// Targets and the bomb are not searched.
std::optional<FoundObject> find_by_id(const Value& arena, std::string_view id);

// The array at a dotted collection path, made (with the objects leading to it) when missing; a member of another
// type is replaced in its place. A root that is not an object becomes an empty object first, so that the path can
// always be made.
base::json::Array& add_object(Value& arena, std::string_view path);

// A bot's integer "Layout" that fits 64 bits signed; 0 otherwise.
std::int64_t layout_of(const Value& bot);
// The largest layout a typed number sets: a reader of the arena takes a layout as a signed 32-bit integer, and
// refuses the whole document over a larger one.
inline constexpr std::int64_t largest_typed_layout = std::numeric_limits<std::int32_t>::max();
// The layout a typed number sets: rounded to the nearest whole number, a negative one (or not a number) counts as 0;
// none above the largest.
std::optional<std::int64_t> typed_layout(double typed);

// One sample of a movement: where, whether in the air, and flag bits.
struct MotionSample {
    double x = 0;
    double y = 0;
    double z = 0;
    bool airborne = false;
    std::uint8_t flags = 0;
};
struct JumpSpan {
    std::size_t take_off = 0;
    std::size_t landing = 0;
    std::uint8_t flags = 0;
    bool operator==(const JumpSpan&) const = default;
};
// The jumps of a run of samples: airborne stretches that rise at least 16 units above the take-off.
std::vector<JumpSpan> jump_spans(std::span<const MotionSample> samples);

// The seconds that the recorded frames of these steps last, repeats counted by their larger bound.
double recorded_seconds(std::span<const ::arena::Step> steps);

} // namespace editor::arena
