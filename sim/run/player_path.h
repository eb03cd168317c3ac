#pragma once
// A recorded player's movement as a path a run follows instead of the spawn pose: samples at a fixed rate, sampled
// between neighbours, and the camera's eye with a crouch height that moves over a tenth of a second.
#include "arena-format/recording.h"
#include "base/result.h"

#include <array>
#include <string>
#include <vector>

namespace sim::run {

struct PathSample {
    float x = 0;
    float y = 0;
    float z = 0;
    // Degrees; yaw 0 looks along +x, a positive pitch looks down.
    float yaw = 0;
    float pitch = 0;
    bool crouched = false;
    bool operator==(const PathSample&) const = default;
};

struct SampledPath {
    // Never empty; sample i belongs to path time i / rate.
    std::vector<PathSample> samples;
    double rate = 1;
};

// Path time counts from the drill start; before the first sample the player stands on it, after the last on that.
PathSample sample_path(const SampledPath& path, double t);
// Fails with "the recording has no frames" or "the recording's rate {rate} is not a rate".
base::Result<SampledPath, std::string> path_from_recording(const arena::FramesJson& recording);
// The feet raised by 64 units standing and 46 crouched, blended over the last 0.1 s.
std::array<float, 3> player_eye(const SampledPath& path, double t);

} // namespace sim::run
