/*
 * Compiles a bot's variant, plays it into a recording and drives the bot along that recording by
 * time. The factory looks a request up in its cache first, and on a miss charges the room of the
 * largest play, compiles, plays, then shrinks the charge to what the recording keeps. The result
 * is shared between the cache and the drivers, while each driver has its own clock. A request that
 * yields no recording gets a driver without one, which holds the bot in its standing pose.
 */
#include "sim/run/variant_tracks.h"

#include "sim/compile/bot_attributes.h"
#include "sim/compile/compile_motion.h"
#include "sim/follow/follow.h"
#include "sim/recipes/motion_track.h"
#include "arena-format/json/access.h"
#include "arena-format/validate/reach.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using namespace sim::run;

// Halves away from zero, saturating to 32 bits; not-a-number gives 0.
std::int32_t key_part(double value, double scale)
{
    double r = std::round(value * scale);
    // Tested before the clamp, which would let not-a-number through to a cast that is undefined
    // for it.
    if (std::isnan(r))
        return 0;
    r = std::clamp(r, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
        static_cast<double>(std::numeric_limits<std::int32_t>::max()));
    return static_cast<std::int32_t>(r);
}

// What one play makes on its way, at most, before its recording is kept: the compile's path sampled every 8 u over
// the longest path, the steps it plays (the motion and the list its repeats unroll into, which the play refuses past
// `resolved_steps_limit`), the plan's ticks over 300 s (64 a second) with their views, and the recording of 32
// frames a second. A list grown by doubling holds up to three times its size while it moves, so those count three
// times. Some 42 MB, taken for one play at a time: the run makes its plays one after the other.
constexpr std::uint64_t grown(std::uint64_t count, std::uint64_t each)
{
    return base::bytes_for(3 * count, each);
}
constexpr std::uint64_t most_ticks = static_cast<std::uint64_t>(sim::follow::follow_time_limit) * 64 + 2;
constexpr std::uint64_t most_frames = static_cast<std::uint64_t>(sim::follow::follow_time_limit) * 32 + 2;
constexpr std::uint64_t play_room = grown(sim::compile::longest_path / 8 + arena::validate::most_keys,
                                        sizeof(arena::V3) + sizeof(std::array<double, 3>))
    + grown(sim::recipes::resolved_steps_limit, sizeof(arena::Step))
    + base::bytes_for(sim::recipes::resolved_steps_limit, sizeof(arena::Step))
    + grown(most_ticks, sizeof(sim::plan::PlanTick) + 2 * sizeof(double))
    + grown(most_frames, sizeof(sim::timeline::RecordedFrame) + sizeof(float));

// Counts capacity rather than size, since a vector holds its spare room too.
std::uint64_t kept_bytes(const TrackResult& result)
{
    return sizeof(TrackResult) + result.recording.frames.capacity() * sizeof(sim::timeline::RecordedFrame)
        + result.recording.distance.capacity() * sizeof(float);
}

} // namespace

namespace {

// The search of sim::run::final_look, which tells "nothing found" from "recorded frames end it".
struct LastLook {
    bool found = false;
    std::optional<Look> look;
};

// Walks backwards, so the first look or recorded frames met are the last ones played. A repeat
// with neither in it reports nothing found, and the search goes on before it: for a look, then a
// repeat of plain moves, the look is the answer.
LastLook last_look(const std::vector<arena::Step>& steps)
{
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        if (const auto* repeat = std::get_if<arena::RepeatStep>(&it->body)) {
            if (LastLook inner = last_look(repeat->steps); inner.found)
                return inner;
            continue;
        }
        if (std::holds_alternative<arena::FramesJson>(it->body))
            return { true, std::nullopt };
        if (const auto* look = std::get_if<arena::LookStep>(&it->body))
            return { true, Look { look->yaw, look->pitch, look->at } };
    }
    return {};
}

} // namespace

std::optional<Look> sim::run::final_look(const std::vector<arena::Step>& steps)
{
    return last_look(steps).look;
}

// Members are set in the order they are declared, and the time comes before the result there, so
// the skip is read before the pointer is moved away.
sim::run::TrackDriver::TrackDriver(std::shared_ptr<const TrackResult> result, std::array<float, 3> place,
    arena::OnSightMode mode, StandingPose standing)
    : time_(result ? result->skip : 0)
    , result_(std::move(result))
    , place_(place)
    , mode_(mode)
    , standing_(std::move(standing))
{
}

namespace {

// The standing bot's facing: toward its look point from its eye, else the yaw and pitch it was given.
TrackSample standing_sample(const std::array<float, 3>& place, const StandingPose& pose)
{
    TrackSample s { place, pose.yaw, pose.pitch, pose.crouch.value_or(false), pose.walk.value_or(false) };
    if (pose.at) {
        // The eye height follows the pose: 46 above the feet when crouched, 64 when standing.
        double eye = place[2] + (s.crouched ? 46.0 : 64.0);
        double dx = pose.at->x - place[0];
        double dy = pose.at->y - place[1];
        double dz = pose.at->z - eye;
        constexpr double degrees = 57.29577951308232;
        s.yaw = static_cast<float>(std::atan2(dy, dx) * degrees);
        // Pitch is negative upwards. From a standing bot at the origin, a point at (100, 0, 164)
        // is 100 ahead of the eye and 100 above it, which gives yaw 0 and pitch -45.
        s.pitch = static_cast<float>(-std::atan2(dz, std::hypot(dx, dy)) * degrees);
    }
    return s;
}

} // namespace

// The time of the last frame: the first is at 0, so 97 frames at 32 a second end at 3 s. An empty
// recording ends at 0.
double sim::run::TrackDriver::end() const
{
    if (!result_)
        return 0;
    const auto& r = result_->recording;
    double frames = static_cast<double>(r.frames.size());
    return std::max(frames - 1, 0.0) / r.rate;
}

const sim::timeline::RecordedFrame* sim::run::TrackDriver::frame_now() const
{
    if (!result_ || result_->recording.frames.empty())
        return nullptr;
    const auto& frames = result_->recording.frames;
    // The frame at or before the current time: at 32 a second, 0.99 s gives 31.68 and so frame 31.
    // Times past the end stay on the last frame. The pointer is into the shared result, so it is
    // good while the driver holds that.
    double index = std::floor(result_->recording.rate * time_);
    std::size_t i = index > 0 ? std::min(static_cast<std::size_t>(index), frames.size() - 1) : 0;
    return &frames[i];
}

void sim::run::TrackDriver::advance(double seconds)
{
    // Without a track the end is 0, so the time stays there.
    if (!paused_)
        time_ = std::min(time_ + seconds, end());
}

TrackSample sim::run::TrackDriver::sample() const
{
    if (!result_)
        return standing_sample(place_, standing_);
    auto s = timeline::sample_recording(result_->recording, time_);
    if (!s)
        return TrackSample { place_ };
    // The crouch and walk flags come from the frame reached, as they are on or off and have no
    // value between two frames.
    const auto* frame = frame_now();
    return TrackSample { { s->x, s->y, s->z }, s->yaw, s->pitch, frame && frame->d, frame && frame->walk };
}

arena::OnSightMode sim::run::TrackDriver::on_sight_mode() const
{
    // The frame being played can force Ignore while it lasts; otherwise the mode given at
    // construction holds, as it does for a bot without a track.
    const auto* frame = frame_now();
    return frame && frame->i ? arena::OnSightMode::Ignore : mode_;
}

bool sim::run::TrackDriver::finished() const
{
    // The small tolerance absorbs rounding in the summed steps. A driver without a track is
    // finished from the start, as its time and its end are both 0.
    return time_ >= end() - 0.000000001;
}

bool sim::run::TrackDriver::has_moved() const
{
    if (!result_)
        return false;
    auto s = timeline::sample_recording(result_->recording, time_);
    return s && s->distance > 1;
}

Look sim::run::TrackDriver::look() const
{
    // The final look replaces the recorded view once the play is over, and unlike that view it may
    // carry a point or leave the pitch out.
    if (finished() && result_ && result_->final_look)
        return *result_->final_look;
    if (!result_)
        return Look { standing_.at ? sample().yaw : standing_.yaw, standing_.pitch, standing_.at };
    TrackSample s = sample();
    return Look { s.yaw, s.pitch, std::nullopt };
}

// The bots and the world are borrowed, so both must outlive the factory. The room is never null
// after this, which the calls below rely on.
sim::run::VariantTrackFactory::VariantTrackFactory(
    std::span<const base::json::Value> bots, std::vector<ThrowSetting> throws, const compile::HullWorld* world,
    std::shared_ptr<MotionRoom> room)
    : bots_(bots)
    , throws_(std::move(throws))
    , world_(world)
    , room_(room ? std::move(room) : std::make_shared<MotionRoom>())
{
}

std::uint64_t sim::run::largest_play_room()
{
    return play_room;
}

base::Result<void, base::BudgetExceeded> sim::run::VariantTrackFactory::make_room(base::BudgetCharge& charge)
{
    auto taken = charge.grow(largest_play_room());
    if (taken)
        return taken;
    // A cached play no bot or checkpoint holds any more is made again if it is asked for again.
    std::erase_if(cache_, [](const auto& entry) { return entry.second.use_count() == 1; });
    return charge.grow(largest_play_room());
}

TrackDriver sim::run::VariantTrackFactory::operator()(const TrackRequest& request)
{
    arena::OnSightMode mode = request.bot_mode.value_or(arena::OnSightMode::Fight);
    // Places are compared in tenths of a unit and offsets in hundredths: 12.34 and 12.31 both
    // become 123 and share a play, while 12.36 becomes 124. The random state is part of the key
    // because the play draws from it.
    Key key { request.bot, request.variant_key, key_part(request.place[0], 10), key_part(request.place[1], 10),
        key_part(request.place[2], 10), key_part(request.offset[0], 100), key_part(request.offset[1], 100),
        request.random_state };
    // The cache holds successful plays alone, so a hit has a track and needs no standing pose. A
    // request that failed is tried anew each time.
    if (auto it = cache_.find(key); it != cache_.end())
        return TrackDriver(it->second, request.place, mode);

    // A bot missing from the list keeps the defaults, throws on up to level 4; of several entries
    // for one bot the first counts.
    ThrowSetting setting { request.bot };
    for (const auto& entry : throws_) {
        if (entry.bot == request.bot) {
            setting = entry;
            break;
        }
    }
    std::shared_ptr<const TrackResult> result;
    if (request.kind == 1 && request.bot < bots_.size()) {
        const auto& bot = bots_[request.bot];
        auto variants = arena::json::variants_of(bot);
        auto start = compile::bot_start(bot);
        if (request.variant < variants.size() && start) {
            // Until it is moved into the result, the charge belongs to this scope, so a failed
            // compile or play gives the room back on the way out.
            base::BudgetCharge charge(room_->budget);
            if (auto room = make_room(charge); !room) {
                ++room_->refused;
                room_->refusal = "bot " + std::string(arena::json::id_of(bot)) + " variant "
                    + std::string(arena::json::id_of(variants[request.variant])) + " is not played: "
                    + room.error().to_string();
                return TrackDriver(nullptr, request.place, mode, request.standing);
            }
            auto compiled = compile::compile_bot_motion(bot, variants[request.variant], world_);
            if (compiled) {
                // The place already includes the offset, and the roll below carries the same
                // offset, so it is taken off the start here. A place of x 105 with an offset of 5
                // starts from 100.
                if (request.from_here)
                    start->position = { request.place[0] - static_cast<double>(request.offset[0]),
                        request.place[1] - static_cast<double>(request.offset[1]), request.place[2] };
                // The variant and the other values are already settled by the request, so they are
                // handed over as drawn.
                recipes::BotRoll roll;
                roll.variant_drawn = true;
                roll.variant = request.variant;
                roll.offset = { request.offset[0], request.offset[1], 0 };
                roll.speed = request.speed;
                roll.reach = request.reach;
                roll.waits = request.waits;
                recipes::BotRandom random { request.random_state };
                // A throw without a level gets 255 and passes whenever throws are on. With a limit
                // of 2, levels 0 to 2 stay and 3 is dropped.
                auto keep = [&](const arena::Throw& thrown) {
                    std::uint8_t level = thrown.from ? static_cast<std::uint8_t>(*thrown.from) : 255;
                    return setting.throws_on && (level == 255 || setting.level_limit >= level);
                };
                auto track = recipes::motion_track(*start, compiled->motion, world_, &random, &roll, keep);
                if (track) {
                    auto made = std::make_shared<TrackResult>();
                    made->final_look = final_look(compiled->motion.steps);
                    made->recording = std::move(*track);
                    made->skip = recipes::starts_settling(compiled->motion) ? 0.5 : 0.0;
                    // Down from the room of the largest play to what the recording keeps.
                    (void)charge.hold(kept_bytes(*made));
                    // The result keeps the room alive for its own charge. The charge is declared
                    // after the room in the result, so it is destroyed first and still has a
                    // budget to return its bytes to.
                    made->room = room_;
                    made->held = std::move(charge);
                    cache_.emplace(key, made);
                    result = std::move(made);
                }
            }
        }
    }
    // The result is still null here if any step above gave nothing, and the driver then stands in
    // the request's pose.
    return TrackDriver(result, request.place, mode, request.standing);
}
