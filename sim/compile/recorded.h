#pragma once
// Variants that keep the times of their motion: a recording and a timed timeline, both compiled into Frames steps
// over spans of frames with their Weapon, OnSight and Throw steps placed at the frames where they happen.
#include "sim/compile/bot_attributes.h"
#include "sim/compile/results.h"
#include "sim/timeline/bot_timeline.h"
#include "arena-format/motion.h"
#include "arena-format/recording.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sim::compile {

using TimedStep = std::pair<std::uint64_t, arena::Step>;

// The frame of `seconds` on a recording of `rate`: rounded, halves away from zero, never negative.
std::uint64_t frame_index(double seconds, double rate);

CompiledMotion compile_recording(
    const BotStart& start, const arena::FramesJson& recording, const std::optional<arena::Motion>& motion);
CompiledMotion compile_timed_timeline(const BotStart& start, const timeline::BotTimeline& timeline);
// The steps after the first OnSight: Frames steps cut at the timed steps, which are emitted in frame order.
std::vector<arena::Step> recorded_steps(double rate, const std::vector<arena::Frame>& frames,
    const std::optional<arena::Inputs>& inputs, std::vector<TimedStep> timed);
arena::Step frames_step(const arena::FramesJson& recording, std::size_t first, std::size_t last);
// A Throw released at the flight's first sample with the velocity towards its second; none under two samples.
std::optional<arena::Step> throw_step_from_flight(
    const std::string& item, const std::vector<std::array<double, 4>>& flight);

} // namespace sim::compile
