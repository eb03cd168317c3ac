#pragma once
// Forgiving reads of the open arena's JSON value, shared by the editor and the simulation: each looks a member up by
// its exact name, checks its JSON type and falls back to a fixed default when it is missing or of another type. None
// fails; a malformed arena yields defaults. A value that is not an object behaves like one without the member.
#include "arena-format/enums.h"
#include "arena-format/values.h"
#include "base/json/value.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace arena::json {

using base::json::Value;

// Which member carries a variant's motion.
enum class MotionSource : std::uint8_t { Recipe, Timeline, Frames };

// One point of a recording as the editor draws it; w is the yaw in degrees.
struct FramePoint {
    double x = 0;
    double y = 0;
    double z = 0;
    double w = 0;
    bool a = false;
    bool d = false;
    bool operator==(const FramePoint&) const = default;
};

// The member `key` of any kind; null when missing or when `value` is not an object.
const Value* field(const Value& value, std::string_view key);
// The elements of the array member `key` (borrowed while `value` is unchanged); empty when missing or not an array.
std::span<const Value> array_field(const Value& value, std::string_view key);
// The elements of the array reached by the dotted `path` ("Player.Spawns"); empty when any step is missing or not an
// object, or the end is not an array.
std::span<const Value> array_at_path(const Value& value, std::string_view path);
// The value reached by the dotted `path`, of any kind; null when any step is missing or not an object.
const Value* lookup_path(const Value& value, std::string_view path);
// A number of any of JSON's three kinds as a double; none for another type, or for no value at all.
std::optional<double> number_of(const Value& value);
std::optional<double> number_of(const Value* value);
// The number member `key` as a double; none when missing or not a number.
std::optional<double> number_field(const Value& value, std::string_view key);
// The string member `key` (borrowed); the empty string when missing or not a string.
std::string_view str_field(const Value& value, std::string_view key);
// "Id", or the empty string.
std::string_view id_of(const Value& value);
// A bot's "Variants" elements, or an empty list.
std::span<const Value> variants_of(const Value& bot);
// The Ids a TargetsHit win names in "Rules.Win.Targets": its string elements in order (borrowed; other elements are
// skipped). None when the member is missing, null or not an array: such a win counts every target set of the arena.
std::optional<std::vector<std::string_view>> win_target_ids(const Value& arena);
// "X", "Y" and "Z" of the value itself; none unless all three are numbers.
std::optional<arena::V3> read_xyz(const Value& value);
// The member `key` read by read_xyz; none when it does not read.
std::optional<arena::V3> xyz_field(const Value& value, std::string_view key);
// A prop's "Size"; none unless it reads and every part is finite and above 0.
std::optional<arena::V3> size_of(const Value& prop);
// "Scale", 1 when missing or not a number.
double scale_of(const Value& prop);
// "Yaw" in degrees, 0 when missing or not a number.
double yaw_of(const Value& object);
// "Enabled", true when missing or not a bool.
bool enabled_of(const Value& object);
// A prop's "Kind": Normal when missing; none (the invalid marker) when present but not naming a kind.
std::optional<arena::PropKind> kind_of(const Value& prop);
// The one of "Recipe", "Timeline" and "Frames" that the variant carries (null counts as absent); none when it
// carries none of them or more than one.
std::optional<MotionSource> motion_source(const Value& variant);
// The points of a recording's "Frames" array, in order; empty when there is no recording or no array.
std::vector<FramePoint> read_frames(const Value* recording);

} // namespace arena::json
