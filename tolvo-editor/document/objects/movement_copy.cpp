/*
 * Builds a copy of the target bot that moves as the source bot does. copy_movement makes one
 * BotTransform from the two bots' places and yaws, and move_variant applies it to a copy of each
 * source variant: points are turned and shifted, velocities only turned, yaws offset. After that
 * the ids are settled, the variant names that event rows would lose are gathered, and the Variants
 * and Engage of the result are written. That order matters, since lost names are judged by the
 * final ids.
 */
#include "tolvo-editor/document/objects/movement_copy.h"

#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/member_reads.h"
#include "tolvo-editor/document/members.h"
#include "arena-format/json/access.h"

#include <algorithm>
#include <cmath>

namespace editor::arena {

namespace {

using base::json::Value;

double number_or_zero(const Value* value) { return ::arena::json::number_of(value).value_or(0); }

bool is_number(const Value* value) { return ::arena::json::number_of(value).has_value(); }

void move_point(const BotTransform& t, Value* node)
{
    if (!node)
        return;
    const auto p = ::arena::json::read_xyz(*node);
    if (!p)
        return;
    const auto moved = t.point(p->x, p->y, p->z);
    *node = xyz_value({moved[0], moved[1], moved[2]});
}

void turn_yaw(const BotTransform& t, Value& object, std::string_view name)
{
    Value* yaw = member_mut(object, name);
    // A yaw that is no number is left as it is, so no turned 0 is written in its place.
    if (is_number(yaw))
        *yaw = number_value(t.yaw(number_or_zero(yaw)));
}

// lead is the number of elements before x in an entry: 1 for the paths of throws, whose entries
// hold four elements, and 0 for a motion's own path, whose entries hold three. Entries of another
// length are left untouched.
void move_path(const BotTransform& t, Value* node, std::size_t lead)
{
    auto* path = node ? node->get_if<base::json::Array>() : nullptr;
    if (!path)
        return;
    for (Value& entry : *path) {
        auto* point = entry.get_if<base::json::Array>();
        if (!point || point->size() != lead + 3)
            continue;
        // All three coordinates are read before one is written, since the new x and the new y both
        // need the old x and y.
        const auto moved = t.point(number_or_zero(&(*point)[lead]), number_or_zero(&(*point)[lead + 1]),
                                   number_or_zero(&(*point)[lead + 2]));
        for (std::size_t k = 0; k < 3; ++k)
            (*point)[lead + k] = number_value(moved[k]);
    }
}

void move_throws(const BotTransform& t, Value& holder)
{
    if (base::json::Array* throws = array_at_path_mut(holder, "Throws"))
        for (Value& element : *throws)
            move_path(t, member_mut(element, "Path"), 1);
}

void move_recording(const BotTransform& t, Value* node)
{
    if (!node || !node->is<base::json::Object>())
        return;
    if (base::json::Array* frames = array_at_path_mut(*node, "Frames"))
        for (Value& frame : *frames) {
            if (!frame.is<base::json::Object>())
                continue;
            const auto moved = t.point(number_or_zero(member_mut(frame, "x")), number_or_zero(member_mut(frame, "y")),
                                       number_or_zero(member_mut(frame, "z")));
            set_field(frame, "x", number_value(moved[0]));
            set_field(frame, "y", number_value(moved[1]));
            set_field(frame, "z", number_value(moved[2]));
            // Unlike x, y and z above, which are written even when they read as 0 for want of a
            // number, w changes only if it holds one.
            turn_yaw(t, frame, "w");
        }
    move_throws(t, *node);
}

void move_steps(const BotTransform& t, Value* node)
{
    auto* steps = node ? node->get_if<base::json::Array>() : nullptr;
    if (!steps)
        return;
    for (Value& step : *steps) {
        if (!step.is<base::json::Object>())
            continue;
        if (Value* look = member_mut(step, "Look")) {
            turn_yaw(t, *look, "Yaw");
            move_point(t, member_mut(*look, "At"));
        }
        if (Value* jump = member_mut(step, "Jump")) {
            move_point(t, member_mut(*jump, "From"));
            move_point(t, member_mut(*jump, "To"));
        }
        if (Value* throw_step = member_mut(step, "Throw")) {
            if (Value* release = member_mut(*throw_step, "Release")) {
                move_point(t, member_mut(*release, "Pos"));
                if (Value* velocity = member_mut(*release, "Velocity"))
                    if (const auto v = ::arena::json::read_xyz(*velocity)) {
                        // The velocity is turned but not shifted; adding the distance between the
                        // bots would change the speed of the throw.
                        const auto turned = t.velocity(v->x, v->y, v->z);
                        *velocity = xyz_value({turned[0], turned[1], turned[2]});
                    }
            }
            if (Value* aim = member_mut(*throw_step, "Aim"))
                turn_yaw(t, *aim, "Yaw");
        }
        move_recording(t, member_mut(step, "Frames"));
        // A Repeat has steps of its own, which may hold further Repeats, so the walk recurses as
        // deep as the document nests.
        if (Value* repeat = member_mut(step, "Repeat"))
            move_steps(t, member_mut(*repeat, "Steps"));
    }
}

// Works on its own copy of the variant, so the source bot stays as it was; count is the caller's
// running total across variants.
Value move_variant(Value v, const BotTransform& t, const std::optional<::arena::V3>& aim, std::size_t& count,
                   const std::string& reaction)
{
    if (!v.is<base::json::Object>())
        return v;
    // A Motion is carried over only when motion_source answers Frames for this variant; otherwise
    // it is dropped from the copy, and the other members are still moved below.
    if (::arena::json::motion_source(v) == ::arena::json::MotionSource::Frames) {
        if (Value* motion = member_mut(v, "Motion"); motion && motion->is<base::json::Object>()) {
            move_path(t, member_mut(*motion, "Path"), 0);
            move_steps(t, member_mut(*motion, "Steps"));
        }
    } else {
        remove_member(v, "Motion");
    }
    for (std::string_view name : {"Recipe", "From"}) {
        Value* m = member_mut(v, name);
        if (!m || !m->is<base::json::Object>())
            continue;
        move_point(t, member_mut(*m, "To"));
        // Without an aim from the caller, the source's Aim is carried along like other points.
        // With one, a Recipe gets it even if it had no Aim, while a From has its Aim replaced only
        // if there is one.
        if (!aim)
            move_point(t, member_mut(*m, "Aim"));
        else if (name == "Recipe" || member_mut(*m, "Aim"))
            set_field(*m, "Aim", xyz_value({aim->x, aim->y, aim->z}));
    }
    if (Value* timeline = member_mut(v, "Timeline")) {
        ++count;
        if (base::json::Array* pos = array_at_path_mut(*timeline, "Pos"))
            for (Value& key : *pos)
                move_point(t, member_mut(key, "V"));
        if (base::json::Array* yaw = array_at_path_mut(*timeline, "Yaw"))
            for (Value& key : *yaw) {
                turn_yaw(t, key, "V");
                move_point(t, member_mut(key, "At"));
            }
        move_throws(t, *timeline);
        if (base::json::Array* sight = array_at_path_mut(*timeline, "OnSight"))
            for (Value& key : *sight) {
                const Value* time = member_mut(key, "T");
                // A sight key at the very start takes the target's own reaction, and later keys
                // keep the source's: T = 0 is rewritten, T = 0.5 is not. The small margin allows
                // for rounding in a stored zero.
                if (is_number(time) && number_or_zero(time) <= 0.000001)
                    set_field(key, "V", Value(reaction));
            }
    }
    if (Value* frames = member_mut(v, "Frames")) {
        ++count;
        move_recording(t, frames);
    }
    return v;
}

void push_unique_name(std::vector<std::string>& names, const Value* name)
{
    const auto* text = name ? name->get_if<std::string>() : nullptr;
    // Keeps each name once, in order of first appearance; a value that is no text is passed over.
    if (text && std::find(names.begin(), names.end(), *text) == names.end())
        names.push_back(*text);
}

} // namespace

BotTransform BotTransform::between(const Value& source, const Value& target)
{
    BotTransform t;
    // Left unwrapped, because sine and cosine do not depend on whole turns and yaw() wraps its own
    // result. A missing Yaw counts as 0.
    t.delta = ::arena::json::number_field(target, "Yaw").value_or(0) - ::arena::json::number_field(source, "Yaw").value_or(0);
    if (const auto s = ::arena::json::xyz_field(source, "Pos")) {
        t.sx = static_cast<float>(s->x);
        t.sy = static_cast<float>(s->y);
        t.sz = static_cast<float>(s->z);
    }
    if (const auto p = ::arena::json::xyz_field(target, "Pos")) {
        t.tx = static_cast<float>(p->x);
        t.ty = static_cast<float>(p->y);
        t.tz = static_cast<float>(p->z);
    }
    const float a = static_cast<float>(t.delta) * 0.017453292f;
    t.s = std::sin(a);
    t.c = std::cos(a);
    return t;
}

std::array<double, 3> BotTransform::point(double x, double y, double z) const
{
    const float dx = static_cast<float>(x) - sx;
    const float dy = static_cast<float>(y) - sy;
    // Takes the offset from the source's spot, turns it by delta and sets it down at the target's.
    // With the source at the origin facing 0 and the target at (100, 0, 0) facing 90, c is about 0
    // and s is 1, so (10, 0, 0) lands at (100, 10, 0).
    return {c * dx - s * dy + tx, s * dx + c * dy + ty, static_cast<float>(z) - sz + tz};
}

std::array<double, 3> BotTransform::velocity(double x, double y, double z) const
{
    const float vx = static_cast<float>(x);
    const float vy = static_cast<float>(y);
    return {c * vx - s * vy, s * vx + c * vy, static_cast<float>(z)};
}

// The inner fmod can be negative, hence the added 360 and the second fmod. For w = 170 and delta =
// 30 the sum 380 wraps to 20, which gives -160.
double BotTransform::yaw(double w) const { return std::fmod(std::fmod(w + delta + 180, 360) + 360, 360) - 180; }

// The span looks into arena, so it may be used only while that arena lives and its event list is
// unchanged.
std::span<const Value> event_row_values(const Value& arena) { return ::arena::json::array_at_path(arena, "Events"); }

MovementCopy copy_movement(const Value& source, const Value& target, const std::optional<::arena::V3>& aim,
                           std::span<const Value> events)
{
    const BotTransform t = BotTransform::between(source, target);
    const Value* engage = ::arena::json::field(target, "Engage");
    const Value* on_sight = engage ? ::arena::json::field(*engage, "OnSight") : nullptr;
    const std::string reaction =
        on_sight && on_sight->get_if<std::string>() ? *on_sight->get_if<std::string>() : std::string("Fight");
    MovementCopy out;
    std::vector<Value> moved;
    for (const Value& variant : ::arena::json::variants_of(source))
        moved.push_back(move_variant(variant, t, aim, out.moved, reaction));
    std::vector<std::string> ids;
    for (const Value& variant : ::arena::json::variants_of(target))
        ids.emplace_back(::arena::json::id_of(variant));
    // The target's ids are taken over by position, so event rows that name them still find a
    // variant. It is all or nothing: if the target has A and B, two copies become A and B, but
    // three copies keep the source's ids.
    if (ids.size() == moved.size() && std::none_of(ids.begin(), ids.end(), [](const std::string& id) { return id.empty(); }))
        for (std::size_t i = 0; i < moved.size(); ++i)
            set_field_in_order(moved[i], "Id", Value(ids[i]), variant_members());
    std::vector<std::string> new_ids;
    for (const Value& variant : moved)
        new_ids.emplace_back(::arena::json::id_of(variant));
    const std::string_view tid = ::arena::json::id_of(target);
    std::vector<std::string> names;
    for (const Value& event : events) {
        const Value* when = ::arena::json::field(event, "When");
        // A row can name a variant of the target in its When or in a PlayVariant action, and both
        // are gathered. The type test keeps a Bot that is no text from matching.
        if (when && ::arena::json::field(*when, "Bot") && ::arena::json::str_field(*when, "Bot") == tid &&
            ::arena::json::field(*when, "Bot")->is<std::string>())
            push_unique_name(names, ::arena::json::field(*when, "Variant"));
        for (const Value& action : ::arena::json::array_field(event, "Do")) {
            const Value* play = ::arena::json::field(action, "PlayVariant");
            if (play && play->get_if<std::string>() && *play->get_if<std::string>() == tid)
                push_unique_name(names, ::arena::json::field(action, "Variant"));
        }
    }
    for (const std::string& name : names)
        if (std::find(new_ids.begin(), new_ids.end(), name) == new_ids.end())
            out.gone_names.push_back(name);
    out.bot = target;
    set_field_in_order(out.bot, "Variants", Value(base::json::Array(moved.begin(), moved.end())),
                              bot_members());
    const Value* source_engage = ::arena::json::field(source, "Engage");
    const Value* at_end = source_engage ? ::arena::json::field(*source_engage, "AtEnd") : nullptr;
    const Value* new_engage = ::arena::json::field(out.bot, "Engage");
    // Engage stays the target's own except for AtEnd, which follows the source even when the
    // source has none. It is edited as a copy because new_engage points into out.bot, which is
    // written to below.
    Value end_object = new_engage ? *new_engage : Value(base::json::Object{});
    if (!at_end)
        remove_member(end_object, "AtEnd");
    else
        set_field_in_order(end_object, "AtEnd", *at_end, engage_members());
    const auto* members = end_object.get_if<base::json::Object>();
    // An Engage left empty is removed, so a bot without one does not gain an empty object and one
    // that held only AtEnd loses it whole.
    if (members && members->empty())
        remove_member(out.bot, "Engage");
    else
        set_field_in_order(out.bot, "Engage", std::move(end_object), bot_members());
    return out;
}

} // namespace editor::arena
