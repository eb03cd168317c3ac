/*
 * Builds the JSON values that the editor writes into an arena document and reads a few facts back
 * out of it. Coordinates and yaws go through number_value, which joins round_milli and
 * rounded_value; yaw_value wraps an angle first, and the builders for points, poses, paths, walls
 * and zones rest on these, so one rounding rule holds for them. add_object makes the array that a
 * new element goes into, while find_by_id and layout_of read without changing the document. Apart
 * from these, jump_spans and recorded_seconds measure recorded movement. Nothing here keeps state
 * between calls.
 */
#include "tolvo-editor/document/arena_edit.h"

#include "tolvo-editor/document/members.h"

#include "tolvo-editor/document/collections.h"
#include "arena-format/json/access.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace editor::arena {

namespace {

using base::json::Array;
using base::json::Object;

Value rounded_value(double r)
{
    // JSON has no notation for NaN or an infinity, so both are stored as null.
    if (std::isnan(r) || std::isinf(r))
        return nullptr;
    // The bound lies well inside the range of a 64-bit integer, so the cast can't overflow. 128.0
    // becomes the integer 128, while 0.5 and 1e15 stay doubles.
    if (std::fabs(r) < 1e15 && r - std::trunc(r) == 0)
        return static_cast<std::int64_t>(r);
    return r;
}

// min and max that take the other operand when one is NaN.
double min_of(double a, double b)
{
    if (std::isnan(a))
        return b;
    if (std::isnan(b))
        return a;
    return std::min(a, b);
}
double max_of(double a, double b)
{
    if (std::isnan(a))
        return b;
    if (std::isnan(b))
        return a;
    return std::max(a, b);
}

// Adds up the frame steps and calls itself for the steps inside a repeat. Eleven frames at rate 10
// span ten intervals, so 1 second; inside a repeat counted 2 to 3 they give 3 seconds. Other kinds
// of step add nothing.
double steps_seconds(std::span<const ::arena::Step> steps)
{
    double total = 0;
    for (const auto& step : steps) {
        if (const auto* frames = std::get_if<::arena::FramesJson>(&step.body)) {
            // The empty check keeps size() - 1 from wrapping round to a huge number, and the rate
            // check keeps the division from a zero or negative rate.
            if (frames->rate > 0 && !frames->frames.empty())
                total += static_cast<double>(frames->frames.size() - 1) / frames->rate;
        } else if (const auto* repeat = std::get_if<::arena::RepeatStep>(&step.body)) {
            double n = 1;
            if (repeat->count) {
                n = max_of(repeat->count->first, repeat->count->second);
                // The negated test also catches NaN, which is left when both bounds are NaN; a
                // repeat then counts once, as it does without a count.
                if (!(n >= 1))
                    n = 1;
            }
            total += steps_seconds(repeat->steps) * n;
        }
    }
    return total;
}

} // namespace

double round_milli(double v)
{
    // Past 2^53 every double is a whole number, and scaling one near the top of the range would overflow to infinity.
    if (!(std::fabs(v) < 9007199254740992.0))
        return v;
    double r = std::round(v * 1000.0) / 1000.0;
    // A small negative such as -0.0004 rounds to -0, which compares equal to 0 and is replaced
    // here.
    return r == 0 ? 0.0 : r;
}

Value number_value(double v)
{
    return rounded_value(round_milli(v));
}

Value yaw_value(double degrees)
{
    // fmod keeps the sign of its first operand, so 360 is added and the remainder taken again to
    // get out of the negatives: -190 gives -10, then 350, then 170. 270 gives 90, then -90.
    double y1 = std::fmod(std::fmod(degrees + 180.0, 360.0) + 360.0, 360.0) - 180.0;
    return number_value(y1);
}

void set_yaw(Value& object, double degrees) { set_field(object, "Yaw", yaw_value(degrees)); }

std::string_view point_member_name(PointMember member)
{
    switch (member) {
    case PointMember::Pos:
        return "Pos";
    case PointMember::From:
        return "From";
    case PointMember::To:
        return "To";
    }
    return "Pos";
}

Value xyz_value(Vec3 v)
{
    return Object({ { "X", number_value(v.x) }, { "Y", number_value(v.y) }, { "Z", number_value(v.z) } });
}

Value pose_value(Vec3 pos, double yaw)
{
    return Object({ { "Pos", xyz_value(pos) }, { "Yaw", yaw_value(yaw) } });
}

Value path_value(Vec3 point)
{
    return Object({ { "Points", Array { xyz_value(point) } } });
}

Value wall_value(Vec3 from, Vec3 to)
{
    return Object({ { "From", xyz_value(from) }, { "To", xyz_value(to) }, { "Height", 128 }, { "Role", "Fail" } });
}

Value box_zone_value(Vec3 a, Vec3 b, double height, std::string_view role)
{
    Vec3 low { min_of(a.x, b.x), min_of(a.y, b.y), min_of(a.z, b.z) - 16 };
    Vec3 high { max_of(a.x, b.x), max_of(a.y, b.y), max_of(a.z, b.z) + height };
    return Object({ { "Shape", "Box" }, { "Role", role }, { "Min", xyz_value(low) }, { "Max", xyz_value(high) } });
}

double zone_yaw(const Value& zone)
{
    if (::arena::json::str_field(zone, "Shape") == "Cylinder")
        return 0;
    return ::arena::json::number_field(zone, "Yaw").value_or(0);
}

std::optional<FoundObject> find_by_id(const Value& arena, std::string_view id)
{
    if (id.empty())
        return std::nullopt;
    // The pointer in the result leads into the document, so it is good only until the document is
    // changed.
    for (const auto& [collection, prefix] : id_collections) {
        auto elements = ::arena::json::array_at_path(arena, collection);
        for (std::size_t i = 0; i < elements.size(); ++i)
            if (::arena::json::id_of(elements[i]) == id)
                return FoundObject { collection, i, &elements[i] };
    }
    return std::nullopt;
}

// Walks down the path one segment at a time: each segment but the last must be an object and the
// last an array. For "Player.Spawns" in an empty document it makes Player as {} and Spawns as [].
// The reference leads into the document, so use it before changing the document elsewhere.
Array& add_object(Value& arena, std::string_view path)
{
    if (!arena.is<Object>())
        arena = Object();
    auto segments = split_path(path);
    Value* current = &arena;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        bool last = i + 1 == segments.size();
        auto& object = *current->get_if<Object>();
        Value* member = object.find(segments[i]);
        bool fits = member && (last ? member->is<Array>() : member->is<Object>());
        if (!fits) {
            Value fresh = last ? Value(Array {}) : Value(Object {});
            if (member)
                *member = std::move(fresh);
            else
                object.insert_or_assign(std::string(segments[i]), std::move(fresh));
            member = object.find(segments[i]);
        }
        current = member;
    }
    return *current->get_if<Array>();
}

std::int64_t layout_of(const Value& bot)
{
    const Value* layout = ::arena::json::field(bot, "Layout");
    if (!layout)
        return 0;
    if (const auto* negative = layout->get_if<std::int64_t>())
        return *negative;
    if (const auto* positive = layout->get_if<std::uint64_t>())
        if (*positive <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(*positive);
    return 0;
}

std::optional<std::int64_t> typed_layout(double typed)
{
    const double whole = std::round(typed);
    if (!(whole > 0))
        return 0;
    // Tested before the cast, so infinity and huge numbers give no layout instead of an undefined
    // conversion. 2.5 gives 3 and 0.4 gives 0.
    if (whole > static_cast<double>(largest_typed_layout))
        return std::nullopt;
    return static_cast<std::int64_t>(whole);
}

std::vector<JumpSpan> jump_spans(std::span<const MotionSample> samples)
{
    std::vector<JumpSpan> out;
    std::size_t i = 1;
    while (i < samples.size()) {
        // A jump starts only where a grounded sample is followed by an airborne one, so a run that
        // begins in the air gives no jump until it has landed once.
        if (!samples[i].airborne || samples[i - 1].airborne) {
            ++i;
            continue;
        }
        JumpSpan jump { .take_off = i - 1 };
        double ground = samples[i - 1].z;
        double high = ground;
        std::size_t j = i;
        for (; j < samples.size() && samples[j].airborne; ++j) {
            if (!std::isnan(samples[j].z))
                high = std::isnan(high) ? samples[j].z : std::max(high, samples[j].z);
            jump.flags |= samples[j].flags;
        }
        // A run that ends in the air has no landing sample, so its last sample stands in.
        jump.landing = j < samples.size() ? j : samples.size() - 1;
        // With a NaN take-off height the difference is NaN and the test fails, so no jump is
        // reported.
        if (high - ground >= 16)
            out.push_back(jump);
        // Sample j is on the ground, so the next possible take-off pair is j and j + 1.
        i = j + 1;
    }
    return out;
}

double recorded_seconds(std::span<const ::arena::Step> steps)
{
    return steps_seconds(steps);
}

} // namespace editor::arena
