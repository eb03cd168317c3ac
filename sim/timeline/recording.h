#pragma once
// A recorded variant's frames at a fixed rate, read from the arena's JSON value and sampled at any moment with the
// view yaw turned the short way round.
#include "base/json/value.h"

#include <optional>
#include <vector>

namespace sim::timeline {

// One recorded frame: position in world units, view angles in degrees; d crouched, a in the air, i ignoring the
// player; walk walking, known only to frames the simulation makes (an arena's stored frames have no such flag).
struct RecordedFrame {
    float x = 0;
    float y = 0;
    float z = 0;
    float pitch = 0;
    float yaw = 0;
    bool d = false;
    bool a = false;
    bool i = false;
    bool walk = false;
    bool operator==(const RecordedFrame&) const = default;
};

struct Recording {
    std::vector<RecordedFrame> frames;
    // The horizontal path length from frame 0 to each frame; height changes add nothing.
    std::vector<float> distance;
    // Frames per second, at least 1.
    double rate = 32;
};

struct RecordingSample {
    float x = 0;
    float y = 0;
    float z = 0;
    float yaw = 0;
    float pitch = 0;
    float distance = 0;
    bool operator==(const RecordingSample&) const = default;
};

// The recording of an object's "Rate" (32 when missing, at least 1) and "Frames"; never fails: what does not read
// gives defaults, a missing "Frames" array no frames.
Recording recording_from_json(const base::json::Value& recording);
// The recording of these frames with their distances.
Recording build_recording(std::vector<RecordedFrame> frames, double rate);
// The recording at `seconds`, held at the first frame before the start and at the last after the end; none for a
// recording without frames. The yaw is not wrapped into any range.
std::optional<RecordingSample> sample_recording(const Recording& recording, double seconds);

} // namespace sim::timeline
