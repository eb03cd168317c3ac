#pragma once
// Why a bot's motion could not be planned. The callers drop the error and leave the bot without planned motion.
#include "arena-format/motion.h"

#include <cstdint>
#include <string>
#include <variant>

namespace sim::plan {

// A step that cannot be planned where it stands: a Repeat (repeats are expanded before planning) or a Back with
// no Move before it.
struct Message {
    std::string text;
    bool operator==(const Message&) const = default;
};

// A Move's span reaches past the motion's path.
struct SpanOutsidePath {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::size_t points = 0;
    bool operator==(const SpanOutsidePath&) const = default;
};

// A range that still has two different ends: the run set-up picks a value in it before planning.
struct Unresolved {
    // "Wait", "Until.Time" or "Until.Reach".
    std::string label;
    arena::NumRange range;
    bool operator==(const Unresolved&) const = default;
};

// A step would carry the motion past the longest time a plan may run.
struct TooLong {
    arena::StepKind step = arena::StepKind::Wait;
    double limit = 0;
    bool operator==(const TooLong&) const = default;
};

using PlanError = std::variant<Message, SpanOutsidePath, Unresolved, TooLong>;

} // namespace sim::plan
