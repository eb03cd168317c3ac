#pragma once
// Keeping an untimed timeline's stored times in line with the movement model after an edit: every Pos key gets the
// time at which the bot now arrives there, the look, gait and on-sight keys keep their place along the path rather
// than their clock time, and dragging a Pos key in time becomes a change of the wait before it.
#include "sim/timeline/bot_timeline.h"
#include "sim/timeline/path.h"
#include "sim/timeline/schedule.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim::timeline {

enum class AnchorTrack : std::uint8_t { Yaw, Pitch, Walk, Crouch, OnSight };
enum class GaitRole : std::uint8_t { None, Walk, Crouch };

// A key whose time follows its place on the path.
struct AnchoredKey {
    std::size_t index = 0;
    double t = 0;
    // The number for Yaw and Pitch, 0 or 1 for Walk and Crouch, the mode's index for OnSight.
    double value = 0;
    AnchorTrack track = AnchorTrack::Yaw;
    GaitRole role = GaitRole::None;
    bool operator==(const AnchoredKey&) const = default;
};

// Yaw, Pitch, Walk, Crouch and OnSight keys, in that track order and key order within each track.
std::vector<AnchoredKey> anchored_keys(const BotTimeline& timeline);

struct PlacedAnchor {
    PathAnchor anchor;
    AnchorTrack track = AnchorTrack::Yaw;
    double value = 0;
};

struct AnchoredSchedule {
    MotionSchedule schedule;
    // Per anchor, in the order given: when the bot passes it, rounded to a millionth.
    std::vector<double> times;
};

// The schedule of a path when the walk and crouch changes stay at their places on it, with the waits given per Pos
// key, and the time at which the bot passes every anchor.
AnchoredSchedule schedule_with_anchors(const BotPath& path, const BotTimeline& timeline, const Point3& start,
    const MovementContext& context, const std::vector<PlacedAnchor>& anchors, const std::vector<double>& waits);

// Brings the stored times of an untimed timeline back in line with the model after an edit; `reference` is the
// timeline as it was stored before the edit (none: the timeline itself at the same start). A timed timeline is only
// sorted.
void retime(BotTimeline& timeline, const Point3& start, const BotTimeline* reference, const Point3& reference_start,
    const MovementContext& context);
void retime(BotTimeline& timeline, const Point3& start, const MovementContext& context);

} // namespace sim::timeline
