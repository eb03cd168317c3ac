#pragma once
// A recorded run: frames at a fixed rate, the recorded inputs, and the keyed lists of throws, weapons and firing,
// which the recording keeps as free JSON and which are checked when it is read.
#include "arena-format/values.h"

#include <optional>
#include <vector>

namespace arena {

struct Frame {
    double x = 0;
    double y = 0;
    double z = 0;
    double p = 0;
    double w = 0;
    std::optional<bool> d;
    std::optional<bool> a;
    std::optional<bool> i;
    KeptMembers extra_members;
    bool operator==(const Frame&) const = default;
};

struct Inputs {
    double rate = 0;
    std::vector<InputTick> ticks;
    KeptMembers extra_members;
    bool operator==(const Inputs&) const = default;
};

// The recording as the document writes it.
struct FramesJson {
    // Frames per second.
    double rate = 0;
    std::vector<Frame> frames;
    std::optional<Inputs> inputs;
    std::optional<base::json::Value> throws;
    std::optional<base::json::Value> weapon;
    std::optional<base::json::Value> fire;
    KeptMembers extra_members;
    bool operator==(const FramesJson&) const = default;
};

} // namespace arena
