/*
 * Turns recorded JSON frames into a recording that can be read at any time between them.
 * recording_from_json only parses and leaves the rest to build_recording, which adds the running
 * distance; sample_recording indexes that list like the frames, so both must have the same length.
 */
#include "sim/timeline/recording.h"

#include "arena-format/json/access.h"

#include <algorithm>
#include <cmath>

namespace {

using base::json::Value;

// Recorded flags: a bool, or a number other than 0; anything else is false.
bool frame_flag(const Value& frame, std::string_view key)
{
    const Value* value = arena::json::field(frame, key);
    if (!value)
        return false;
    if (auto* flag = value->get_if<bool>())
        return *flag;
    if (auto number = arena::json::number_field(frame, key))
        return *number != 0;
    return false;
}

float frame_number(const Value& frame, std::string_view key)
{
    return static_cast<float>(arena::json::number_field(frame, key).value_or(0));
}

float lerp(float a, float b, float f)
{
    return (1 - f) * a + f * b;
}

} // namespace

sim::timeline::Recording sim::timeline::recording_from_json(const base::json::Value& recording)
{
    // A missing rate counts as 32 and one below 1 is raised to 1.
    double rate = std::max(arena::json::number_field(recording, "Rate").value_or(32), 1.0);
    std::vector<RecordedFrame> frames;
    auto elements = arena::json::array_field(recording, "Frames");
    frames.reserve(elements.size());
    // Each element yields a frame, with 0 or false for unusable fields. Skipping one would shift
    // the time of those after it.
    for (const Value& frame : elements) {
        frames.push_back({
            .x = frame_number(frame, "x"),
            .y = frame_number(frame, "y"),
            .z = frame_number(frame, "z"),
            .pitch = frame_number(frame, "p"),
            .yaw = frame_number(frame, "w"),
            .d = frame_flag(frame, "d"),
            .a = frame_flag(frame, "a"),
            .i = frame_flag(frame, "i"),
        });
    }
    return build_recording(std::move(frames), rate);
}

// Distance is horizontal only, so climbing adds nothing: (0,0), (3,4), (3,4) give 0, 5, 5.
sim::timeline::Recording sim::timeline::build_recording(std::vector<RecordedFrame> frames, double rate)
{
    std::vector<float> distance(frames.size(), 0.0f);
    for (std::size_t k = 1; k < frames.size(); ++k) {
        float dx = frames[k].x - frames[k - 1].x;
        float dy = frames[k].y - frames[k - 1].y;
        distance[k] = distance[k - 1] + std::sqrt(dx * dx + dy * dy);
    }
    return Recording { std::move(frames), std::move(distance), rate };
}

std::optional<sim::timeline::RecordingSample> sim::timeline::sample_recording(
    const Recording& recording, double seconds)
{
    const auto& frames = recording.frames;
    if (frames.empty())
        return std::nullopt;
    double last = static_cast<double>(frames.size() - 1);
    // Time in frames, held at both ends. At rate 32, 0.05 s gives 1.6, which blends frames 1 and 2
    // with f = 0.6.
    double u = std::clamp(seconds * recording.rate, 0.0, last);
    auto i0 = std::min(static_cast<std::size_t>(std::floor(u)), frames.size() - 1);
    auto i1 = std::min(i0 + 1, frames.size() - 1);
    auto f = static_cast<float>(u - static_cast<double>(i0));
    const RecordedFrame& a = frames[i0];
    const RecordedFrame& b = frames[i1];
    // Takes the short way round. From 170 to -170 the remainder is -160, raised to 200, which
    // makes a turn of 20. The blended yaw is not wrapped again: three quarters of the way gives
    // 185.
    float turn = std::fmod(b.yaw - a.yaw + 180.0f, 360.0f);
    if (turn < 0)
        turn += 360.0f;
    return RecordingSample {
        .x = lerp(a.x, b.x, f),
        .y = lerp(a.y, b.y, f),
        .z = lerp(a.z, b.z, f),
        .yaw = a.yaw + f * (turn - 180.0f),
        .pitch = a.pitch + (b.pitch - a.pitch) * f,
        .distance = recording.distance[i0] + (recording.distance[i1] - recording.distance[i0]) * f,
    };
}
