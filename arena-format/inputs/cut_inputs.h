#pragma once
// The recorded inputs that go with a slice of a recording's frames: a bot variant compiled from frames first to
// last replays the inputs of the same span of time.
#include "arena-format/recording.h"

#include <cstdint>
#include <optional>

namespace arena::inputs {

// Where a slice of frames ends.
enum class CutEnd {
    // At its last frame, which lies before the recording's end.
    last_frame,
    // At the recording's end: every input after the first frame's time is kept.
    recording_end,
};

// The ticks of `inputs` from the time of frame `first` to the time of frame `last` (both rounded to the nearest
// tick, halves away from zero, the end included), or to the last tick for CutEnd::recording_end. Frame j lies at
// j / frame_rate seconds and tick k at k / Rate. The ticks are copied unchanged, not renumbered; Rate and the kept
// members go along. A frame rate of 0 or less keeps only the first tick (all ticks for CutEnd::recording_end).
// None when the cut holds no tick: no ticks at all, or a first frame at or past the last tick.
std::optional<Inputs> cut_inputs(
    const Inputs& inputs, double frame_rate, std::uint64_t first, std::uint64_t last, CutEnd end);

} // namespace arena::inputs
