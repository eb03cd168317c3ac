#include "arena-format/inputs/cut_inputs.h"

#include "arena-format/saturate.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// The tick at the time of frame `frame`, rounded to the nearest one.
std::uint64_t tick_at(std::uint64_t frame, double tick_rate, double frame_rate)
{
    return arena::saturate_to_u64(std::round(static_cast<double>(frame) * tick_rate / frame_rate));
}

} // namespace

std::optional<arena::Inputs> arena::inputs::cut_inputs(
    const Inputs& inputs, double frame_rate, std::uint64_t first, std::uint64_t last, CutEnd end)
{
    std::uint64_t count = inputs.ticks.size();
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    if (frame_rate <= 0) {
        to = end == CutEnd::recording_end ? count : std::min<std::uint64_t>(count, 1);
    } else {
        from = std::min(tick_at(first, inputs.rate, frame_rate), count);
        if (end == CutEnd::recording_end) {
            to = count;
        } else {
            // The last tick is included; a tick at the saturated end must not wrap to 0 when one is added.
            std::uint64_t last_tick = tick_at(last, inputs.rate, frame_rate);
            to = std::max(last_tick < count ? last_tick + 1 : count, from);
        }
    }
    if (from >= to)
        return std::nullopt;
    Inputs cut;
    cut.rate = inputs.rate;
    cut.ticks.assign(inputs.ticks.begin() + static_cast<std::ptrdiff_t>(from),
        inputs.ticks.begin() + static_cast<std::ptrdiff_t>(to));
    cut.extra_members = inputs.extra_members;
    return cut;
}
