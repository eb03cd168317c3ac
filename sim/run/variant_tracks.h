#pragma once
// The run's way of sending a bot into one of its variants from wherever it stands: a factory, made once per run,
// that compiles and plays the variant into a recording (cached per request) and hands back the driver through which
// the run moves the bot along it frame by frame.
#include "sim/compile/results.h"
#include "sim/timeline/recording.h"
#include "arena-format/enums.h"

#include "base/json/value.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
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

struct TrackResult {
    std::optional<Look> final_look;
    timeline::Recording recording;
    // Seconds of settling wait at the track's start that a switched bot skips.
    double skip = 0;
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
    VariantTrackFactory(std::span<const base::json::Value> bots, std::vector<ThrowSetting> throws,
        const compile::HullWorld* world);

    // A driver for the request; a bot with nothing to play gets a driver that keeps it at the request's place.
    TrackDriver operator()(const TrackRequest& request);
    std::size_t cached() const { return cache_.size(); }

private:
    using Key = std::tuple<std::size_t, std::uint64_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
        std::int32_t, std::uint64_t>;

    std::span<const base::json::Value> bots_;
    std::vector<ThrowSetting> throws_;
    const compile::HullWorld* world_;
    std::map<Key, std::shared_ptr<const TrackResult>> cache_;
};

} // namespace sim::run
