#pragma once
// The run's way of sending a bot into one of its variants from wherever it stands: a factory, made once per run,
// that compiles and plays the variant into a recording (cached per request) and hands back the driver through which
// the run moves the bot along it frame by frame.
#include "sim/compile/results.h"
#include "sim/timeline/recording.h"
#include "arena-format/enums.h"

#include "base/json/value.h"
#include "base/memory_budget.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace sim::run {

// Where a bot looks once its variant has played out.
struct Look {
    double yaw = 0;
    std::optional<double> pitch;
    std::optional<arena::V3> at;
    bool operator==(const Look&) const = default;
};

// The last Look step of a motion, searched from the end and into repeats; none without one, and none when recorded
// frames come after it (they set the view themselves).
std::optional<Look> final_look(const std::vector<arena::Step>& steps);

// The most the plays a run has made hold at once. Each play is a recording of up to 300 s, 32 frames a second, and
// plays are kept while the run or its checkpoints may come back to them, so a valid arena of 4096 bots playing 300 s
// each would hold 1.1 GB of frames (1.8 GB before its frames were made to measure): the arena's document says
// nothing of that. A full play holds some 270 KB, so this holds a thousand of them at once, or all 4096 bots
// playing a minute each; an honest arena's bots play seconds.
inline constexpr std::uint64_t compile_heap_ceiling = std::uint64_t{256} << 20;

// What the plays of one run hold, shared by the factory and by every play it made, so that a play that outlives
// its factory (in a checkpoint, after the run's map changed) still gives its bytes back to it; and the last play
// refused for want of room, for the run to say so.
struct MotionRoom {
    explicit MotionRoom(std::uint64_t limit = compile_heap_ceiling)
        : budget("the arena's compiled motions", limit)
    {
    }
    base::MemoryBudget budget;
    std::uint64_t refused = 0;
    // "bot b1 variant v2 is not played: the arena's compiled motions take more than 268435456 bytes in memory"
    std::string refusal;
};

// The room one play is charged before its samples are made: the most a play makes on its way, some 42 MB.
std::uint64_t largest_play_room();

struct TrackResult {
    std::optional<Look> final_look;
    timeline::Recording recording;
    // Seconds of settling wait at the track's start that a switched bot skips.
    double skip = 0;
    // The recording's bytes, held from the room of the run that made it (none for a result made by hand).
    std::shared_ptr<MotionRoom> room;
    base::BudgetCharge held;
};

// How a bot stands when it has nothing compiled to play: where, facing what, and in which pose.
struct StandingPose {
    std::optional<arena::V3> at;
    float yaw = 0;
    float pitch = 0;
    std::optional<bool> crouch;
    std::optional<bool> walk;
    bool operator==(const StandingPose&) const = default;
};

struct TrackSample {
    std::array<float, 3> position {};
    float yaw = 0;
    float pitch = 0;
    bool crouched = false;
    bool walking = false;
    bool operator==(const TrackSample&) const = default;
};

class TrackDriver {
public:
    TrackDriver(std::shared_ptr<const TrackResult> result, std::array<float, 3> place, arena::OnSightMode mode,
        StandingPose standing = {});

    void advance(double seconds);
    TrackSample sample() const;
    arena::OnSightMode on_sight_mode() const;
    bool finished() const;
    bool has_moved() const;
    Look look() const;
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    TrackDriver clone() const { return *this; }

    double time() const { return time_; }
    bool has_track() const { return result_ != nullptr; }
    // The compiled play it drives; null when it has none.
    const TrackResult* result() const { return result_.get(); }

private:
    double end() const;
    const timeline::RecordedFrame* frame_now() const;

    double time_ = 0;
    std::shared_ptr<const TrackResult> result_;
    std::array<float, 3> place_ {};
    arena::OnSightMode mode_ = arena::OnSightMode::Fight;
    StandingPose standing_;
    bool paused_ = false;
};

struct TrackRequest {
    // 1 asks for a variant; anything else for no track.
    std::uint32_t kind = 0;
    std::size_t variant = 0;
    std::size_t bot = 0;
    // The on-sight mode the run's record of the bot carries.
    std::optional<arena::OnSightMode> bot_mode;
    std::array<float, 2> offset {};
    double speed = 1;
    double reach = 0;
    double waits = 0.25;
    std::uint64_t random_state = 0;
    std::uint64_t variant_key = 0;
    std::array<float, 3> place {};
    bool from_here = false;
    // The pose of the driver when the variant gives no track.
    StandingPose standing;
};

struct ThrowSetting {
    std::size_t bot = 0;
    bool throws_on = true;
    std::uint8_t level_limit = 4;
};

class VariantTrackFactory {
public:
    // `room`: what its plays are charged to; none, a room of its own.
    VariantTrackFactory(std::span<const base::json::Value> bots, std::vector<ThrowSetting> throws,
        const compile::HullWorld* world, std::shared_ptr<MotionRoom> room = nullptr);

    // A driver for the request; a bot with nothing to play gets a driver that keeps it at the request's place, as
    // does a variant whose play finds no room left (the room then says which).
    TrackDriver operator()(const TrackRequest& request);
    std::size_t cached() const { return cache_.size(); }

private:
    // Takes the room of the largest play into `charge`, first dropping the cached plays nobody plays any more.
    base::Result<void, base::BudgetExceeded> make_room(base::BudgetCharge& charge);

    using Key = std::tuple<std::size_t, std::uint64_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
        std::int32_t, std::uint64_t>;

    std::span<const base::json::Value> bots_;
    std::vector<ThrowSetting> throws_;
    const compile::HullWorld* world_;
    std::shared_ptr<MotionRoom> room_;
    std::map<Key, std::shared_ptr<const TrackResult>> cache_;
};

} // namespace sim::run
