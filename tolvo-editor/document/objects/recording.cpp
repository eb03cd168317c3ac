/*
 * Reads a recording's frame rate and frames, with a usable answer when there is no recording.
 */
#include "tolvo-editor/document/objects/recording.h"

#include "arena-format/json/access.h"

namespace editor::arena {

namespace {

constexpr double recorded_rate = 32;

} // namespace

double RecordingRef::rate() const
{
    const double rate =
        recording_ ? ::arena::json::number_field(*recording_, "Rate").value_or(recorded_rate) : recorded_rate;
    // NaN fails this test too, so callers can divide by the result.
    return rate > 0 ? rate : recorded_rate;
}

std::span<const Value> RecordingRef::frames() const
{
    return recording_ ? ::arena::json::array_field(*recording_, "Frames") : std::span<const Value>{};
}

} // namespace editor::arena
