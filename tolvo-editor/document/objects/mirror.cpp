/*
 * Reflects a bot's variant, held as JSON, across a vertical plane and edits it in place.
 * mirror_plane derives the plane from the bot and its optional aim; mirror_variant_value then
 * walks the members that hold places, headings or velocities and hands each to MirrorPlane's
 * point, angle or direction. Heights are not reflected, since the plane is vertical. An entry of
 * the wrong shape is passed over, so the rest is still mirrored.
 */
#include "tolvo-editor/document/objects/mirror.h"

#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/member_reads.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/objects/bot.h"
#include "arena-format/json/access.h"

#include <cmath>

namespace editor::arena {

namespace {

double number_or_zero(const Value* value) { return ::arena::json::number_of(value).value_or(0); }

void mirror_point(const MirrorPlane& m, Value& object, std::string_view name, bool as_direction)
{
    Value* target = member_mut(object, name);
    if (!target)
        return;
    const auto p = ::arena::json::read_xyz(*target);
    if (!p)
        return;
    // A velocity has no place, so it is reflected without the plane's origin; point() would mix
    // the bot's position into it.
    const auto [x, y] = as_direction ? m.direction(static_cast<float>(p->x), static_cast<float>(p->y))
                                     : m.point(static_cast<float>(p->x), static_cast<float>(p->y));
    // A position's z is not reflected but still rounded to 32 bits like its x and y; a direction's
    // z passes through unrounded.
    const double z = as_direction ? p->z : static_cast<double>(static_cast<float>(p->z));
    *target = xyz_value({x, y, z});
}

void mirror_throws(const MirrorPlane& m, Value& holder)
{
    base::json::Array* throws = array_at_path_mut(holder, "Throws");
    if (!throws)
        return;
    for (Value& throw_key : *throws) {
        base::json::Array* path = array_at_path_mut(throw_key, "Path");
        if (!path)
            continue;
        for (Value& entry : *path) {
            auto* point = entry.get_if<base::json::Array>();
            // Only entries of four elements are points here: x and y sit at 1 and 2, and elements
            // 0 and 3 keep their values.
            if (!point || point->size() != 4)
                continue;
            const auto [x, y] = m.point(static_cast<float>(number_or_zero(&(*point)[1])),
                                        static_cast<float>(number_or_zero(&(*point)[2])));
            (*point)[1] = number_value(x);
            (*point)[2] = number_value(y);
        }
    }
}

void mirror_timeline(const MirrorPlane& m, Value& timeline)
{
    if (base::json::Array* pos = array_at_path_mut(timeline, "Pos"))
        for (Value& key : *pos)
            mirror_point(m, key, "V", false);
    if (base::json::Array* yaw = array_at_path_mut(timeline, "Yaw"))
        for (Value& key : *yaw) {
            if (!key.is<base::json::Object>())
                continue;
            // A V that is no number reads as 0 and is written back as the mirror of 0.
            set_field(key, "V", number_value(m.angle(number_or_zero(member_mut(key, "V")))));
            mirror_point(m, key, "At", false);
        }
    mirror_throws(m, timeline);
}

void mirror_frames(const MirrorPlane& m, Value& recording)
{
    if (base::json::Array* frames = array_at_path_mut(recording, "Frames"))
        for (Value& frame : *frames) {
            if (!frame.is<base::json::Object>())
                continue;
            const auto [x, y] = m.point(static_cast<float>(number_or_zero(member_mut(frame, "x"))),
                                        static_cast<float>(number_or_zero(member_mut(frame, "y"))));
            set_field(frame, "x", number_value(x));
            set_field(frame, "y", number_value(y));
            set_field(frame, "w", number_value(m.angle(number_or_zero(member_mut(frame, "w")))));
        }
    mirror_throws(m, recording);
}

} // namespace

std::pair<float, float> MirrorPlane::point(float x, float y) const
{
    const float dx = x - ox;
    const float dy = y - oy;
    // Doubling the part of the offset along n and subtracting the offset keeps what lies along the
    // axis and flips what lies across it. With o at (0, 0) and n = (1, 0), the point (3, 2) gives
    // along = 6 and ends at (3, -2).
    const float along = 2 * (dx * nx + dy * ny);
    return {ox + along * nx - dx, oy + along * ny - dy};
}

std::pair<float, float> MirrorPlane::direction(float x, float y) const
{
    const float along = 2 * (x * nx + y * ny);
    return {along * nx - x, along * ny - y};
}

double MirrorPlane::angle(double a) const
{
    // The mirrored heading is 2 * theta - a; the 180 added here comes off again after the wrap.
    // The second fmod is there for negative remainders: theta = -90 and a = 100 give t = -100,
    // then 260, then 80.
    const double t = 2 * theta - a + 180;
    return std::fmod(std::fmod(t, 360) + 360, 360) - 180;
}

MirrorPlane mirror_plane(const Value& bot, const std::optional<::arena::V3>& aim)
{
    const BotRef ref(bot);
    MirrorPlane m;
    if (const auto pos = ref.position()) {
        m.ox = static_cast<float>(pos->x);
        m.oy = static_cast<float>(pos->y);
    }
    const float r = static_cast<float>(ref.yaw()) * 0.017453292f;
    double ax = std::cos(r);
    double ay = std::sin(r);
    if (aim) {
        const double dx = static_cast<float>(aim->x) - m.ox;
        const double dy = static_cast<float>(aim->y) - m.oy;
        // An aim at a flat distance of 1 or less gives no dependable heading, so the axis from the
        // yaw stays; height plays no part.
        if (std::hypot(dx, dy) > 1.0) {
            ax = dx;
            ay = dy;
        }
    }
    m.theta = std::atan2(ay, ax) * 57.29577951308232;
    const double inverse = 1 / std::hypot(ax, ay);
    // Fails for an axis whose length is zero, infinite or NaN; n then keeps its zeros instead of
    // taking in NaN or infinity.
    if (std::isnormal(inverse) && inverse > 0) {
        m.nx = static_cast<float>(ax * inverse);
        m.ny = static_cast<float>(ay * inverse);
    }
    return m;
}

std::vector<Value> mirror_side(std::span<const Value> side)
{
    std::vector<Value> out;
    // Reading from the back while negating keeps an ascending range ascending: [-50, 100] becomes
    // [-100, 50].
    for (std::size_t i = 0; i < side.size(); ++i)
        out.push_back(number_value(-number_or_zero(&side[side.size() - 1 - i])));
    return out;
}

void mirror_variant_value(Value& target, const MirrorPlane& m)
{
    if (Value* recipe = member_mut(target, "Recipe")) {
        mirror_point(m, *recipe, "To", false);
        if (Value* side = member_mut(*recipe, "Side"))
            if (const auto* elements = side->get_if<base::json::Array>()) {
                // Built as a separate list first, because elements points into the very array that
                // set_field replaces.
                std::vector<Value> mirrored = mirror_side(*elements);
                set_field(*recipe, "Side", Value(base::json::Array(mirrored.begin(), mirrored.end())));
            }
    }
    if (Value* timeline = member_mut(target, "Timeline"))
        mirror_timeline(m, *timeline);
    if (Value* from = member_mut(target, "From"))
        mirror_point(m, *from, "To", false);
    if (Value* motion = member_mut(target, "Motion"))
        if (base::json::Array* steps = array_at_path_mut(*motion, "Steps"))
            for (Value& step : *steps) {
                Value* throw_step = member_mut(step, "Throw");
                Value* release = throw_step ? member_mut(*throw_step, "Release") : nullptr;
                if (!release)
                    continue;
                mirror_point(m, *release, "Pos", false);
                mirror_point(m, *release, "Velocity", true);
            }
    // The variant's Frames is a recording object, with its own Frames list and Throws inside.
    if (Value* frames = member_mut(target, "Frames"))
        mirror_frames(m, *frames);
}

} // namespace editor::arena
