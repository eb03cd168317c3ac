#pragma once
// A recording as the view draws it and the rows tell its length: a route's "Recording", or a take of the game that
// carries its frames at its top level.
#include "base/json/value.h"

#include <span>

namespace editor::arena {

using base::json::Value;

// A recording, or none. Borrowed: valid while the value is unchanged.
class RecordingRef {
public:
    explicit RecordingRef(const Value* recording) : recording_(recording) {}

    // "Rate", the frames per second, when a number above 0; else 32, the rate the game records at (a rate of 0 or
    // below would play no frames).
    double rate() const;
    // The elements of "Frames"; none when the recording is missing or they are no array.
    std::span<const Value> frames() const;

private:
    const Value* recording_;
};

} // namespace editor::arena
