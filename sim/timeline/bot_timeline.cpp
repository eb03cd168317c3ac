/*
 * Converts a variant's "Timeline" between JSON and the struct the simulation edits, and sorts its
 * key tracks. Reading works on a copy: the frame rate is taken out and read by hand, the arena
 * codec reads the rest, and the tracks are moved over while a mask notes which members were there.
 * Writing goes the other way and asks that mask whether a default value or an empty track has to
 * appear. Reading keeps the keys in their written order; sorting is a separate call.
 */
#include "sim/timeline/bot_timeline.h"

#include "arena-format/json/access.h"

#include "arena-format/raw/record_codecs.h"
#include "arena-format/writer_value.h"

#include <algorithm>
#include <compare>
#include <limits>

namespace {

using sim::timeline::BotTimeline;
using sim::timeline::TimelineMember;
using sim::timeline::TimelinePresence;

// "Fps" is an unsigned 32-bit count, wider than the arena record's field, so the timeline reads it on its own.
struct FpsRead {
    // Keeps a wrong value apart from an absent one: false makes the whole timeline unreadable,
    // while true without a value leaves the default rate.
    bool readable = true;
    std::optional<std::uint32_t> value{}; // none when absent or null
};

FpsRead read_fps(const base::json::Value* value)
{
    if (!value || value->is_null())
        return {};
    auto* number = value->get_if<std::uint64_t>();
    // The range is checked before the cast, which would otherwise wrap: 4294967295 passes, and
    // 4294967296 would become 0.
    if (!number || *number > std::numeric_limits<std::uint32_t>::max())
        return { .readable = false };
    return { .value = static_cast<std::uint32_t>(*number) };
}

template <typename K> std::vector<K> take(std::optional<std::vector<K>>& track, TimelinePresence& presence,
    TimelineMember member)
{
    // A track that is present but empty also sets its bit, which is how an empty list survives
    // reading and writing. The keys are moved out, so each track can be taken only once.
    if (!track)
        return {};
    presence.set(member);
    return std::move(*track);
}

template <typename K>
std::optional<std::vector<K>> give(const std::vector<K>& track, TimelinePresence presence, TimelineMember member)
{
    // A track that was read and then lost all its keys is written as an empty list; one that was
    // never there and is still empty is left out.
    if (track.empty() && !presence.has(member))
        return std::nullopt;
    return track;
}

template <typename K> void sort_by_time(std::vector<K>& keys)
{
    // The total order also ranks NaN and puts -0 before +0, so the sort has a valid ordering for
    // whatever times the keys hold. A plain less-than would break the sort's precondition on NaN.
    // Keys with equal times keep their order.
    std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return std::strong_order(a.t, b.t) < 0; });
}

} // namespace

std::optional<BotTimeline> sim::timeline::bot_timeline_from_json(const base::json::Value& variant)
{
    const base::json::Value* member = arena::json::field(variant, "Timeline");
    if (!member || member->is_null())
        return std::nullopt;
    if (!member->is<base::json::Object>())
        return std::nullopt;
    // The frame rate is erased below, and the caller's variant must not change, so the work is
    // done on a copy.
    base::json::Value copy = *member;
    auto& object = *copy.get_if<base::json::Object>();
    auto fps = read_fps(object.find("Fps"));
    if (!fps.readable)
        return std::nullopt;
    // With the member gone, the codec's narrower field for it plays no part in the read.
    object.erase("Fps");
    auto read = arena::value::Codec<arena::Timeline>::read(arena::value::Input(copy));
    if (!read)
        return std::nullopt;
    arena::Timeline& json = *read;

    BotTimeline timeline;
    // A written 30 equals the default but still sets the bit, so it is written back.
    if (fps.value) {
        timeline.fps = *fps.value;
        timeline.presence.set(TimelineMember::Fps);
    }
    if (json.hold) {
        timeline.hold = *json.hold;
        timeline.presence.set(TimelineMember::Hold);
    }
    if (json.timed) {
        timeline.timed = *json.timed;
        timeline.presence.set(TimelineMember::Timed);
    }
    auto& p = timeline.presence;
    timeline.pos = take(json.pos, p, TimelineMember::Pos);
    timeline.yaw = take(json.yaw, p, TimelineMember::Yaw);
    timeline.pitch = take(json.pitch, p, TimelineMember::Pitch);
    timeline.walk = take(json.walk, p, TimelineMember::Walk);
    timeline.crouch = take(json.crouch, p, TimelineMember::Crouch);
    timeline.on_sight = take(json.on_sight, p, TimelineMember::OnSight);
    timeline.air = take(json.air, p, TimelineMember::Air);
    timeline.alive = take(json.alive, p, TimelineMember::Alive);
    timeline.health = take(json.health, p, TimelineMember::Health);
    timeline.weapon = take(json.weapon, p, TimelineMember::Weapon);
    timeline.fire = take(json.fire, p, TimelineMember::Fire);
    timeline.throws = take(json.throws, p, TimelineMember::Throws);
    // Members the record does not know travel along untouched and come out again when the timeline
    // is written.
    timeline.extra_members = std::move(json.extra_members);
    return timeline;
}

BotTimeline sim::timeline::new_timeline()
{
    return BotTimeline {};
}

void sim::timeline::sort_tracks(BotTimeline& timeline)
{
    sort_by_time(timeline.yaw);
    sort_by_time(timeline.pitch);
    sort_by_time(timeline.walk);
    sort_by_time(timeline.crouch);
    sort_by_time(timeline.on_sight);
    sort_by_time(timeline.air);
    sort_by_time(timeline.alive);
    sort_by_time(timeline.health);
    sort_by_time(timeline.weapon);
    sort_by_time(timeline.fire);
    sort_by_time(timeline.throws);
    if (timeline.timed)
        sort_by_time(timeline.pos);
}

base::json::Value sim::timeline::timeline_to_json(const BotTimeline& timeline)
{
    const TimelinePresence p = timeline.presence;
    arena::Timeline json;
    // A hold of 0 is written only when the JSON had one; any other value is written in either
    // case.
    if (timeline.hold != 0 || p.has(TimelineMember::Hold))
        json.hold = timeline.hold;
    if (timeline.timed || p.has(TimelineMember::Timed))
        json.timed = timeline.timed;
    json.pos = give(timeline.pos, p, TimelineMember::Pos);
    json.yaw = give(timeline.yaw, p, TimelineMember::Yaw);
    json.pitch = give(timeline.pitch, p, TimelineMember::Pitch);
    json.walk = give(timeline.walk, p, TimelineMember::Walk);
    json.crouch = give(timeline.crouch, p, TimelineMember::Crouch);
    json.on_sight = give(timeline.on_sight, p, TimelineMember::OnSight);
    json.air = give(timeline.air, p, TimelineMember::Air);
    json.alive = give(timeline.alive, p, TimelineMember::Alive);
    json.health = give(timeline.health, p, TimelineMember::Health);
    json.weapon = give(timeline.weapon, p, TimelineMember::Weapon);
    json.fire = give(timeline.fire, p, TimelineMember::Fire);
    json.throws = give(timeline.throws, p, TimelineMember::Throws);
    json.extra_members = timeline.extra_members;

    auto written = arena::to_general_json(arena::raw::Codec<arena::Timeline>::write(json));
    std::vector<base::json::Object::Member> members;
    // The record above never received the frame rate, so it is added here, ahead of the codec's
    // members. An unmarked 30 is left out, while 25 or a marked 30 is written.
    if (timeline.fps != 30 || p.has(TimelineMember::Fps))
        members.emplace_back("Fps", base::json::Value(timeline.fps));
    // The codec's members follow in the order it gave them. The dereference relies on the codec
    // writing a timeline as an object.
    for (auto& member : *written.get_if<base::json::Object>())
        members.push_back(std::move(member));
    return base::json::Value(base::json::Object(std::move(members)));
}
