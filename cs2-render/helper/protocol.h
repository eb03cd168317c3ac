#pragma once
// The render helper's line protocol: the launcher's `Input` lines (a job or a cancel) and the helper's
// `HelperMessage` lines, one compact JSON object per line. Both sides use it, so it needs nothing but base.
#include "cs2-render/helper/hello.h"

#include "base/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace render::helper {

// Which of an entry's pictures a job draws.
enum class Part { poster, lead, all };

struct Job {
    std::uint64_t job = 0;
    std::string install;
    std::string document;
    std::optional<std::string> zeduva; // none: the job shows the arena itself
    Part part = Part::all;
    std::string out;
    std::string scratch;
    std::uint32_t texture = 1024;
    bool operator==(const Job&) const = default;
};

struct Cancel {
    std::uint64_t job = 0;
    bool operator==(const Cancel&) const = default;
};

using Input = std::variant<Cancel, Job>;

// The reading error of a well-formed JSON line that is neither a cancel nor a job.
inline constexpr std::string_view no_input_variant = "data did not match any variant of untagged enum Input";

// One input line (its line end already removed): the cancel form first, then the job form. Fails with the JSON
// reader's syntax error, or with `no_input_variant` for JSON that is neither.
base::Result<Input, std::string> read_input(std::string_view line);

// A line that did not read as an `Input` but names a job the launcher waits for.
struct UnreadableJob {
    std::uint64_t job = 0;
    std::string message; // "unreadable job: " and the reading error
    bool operator==(const UnreadableJob&) const = default;
};

// For a line that is not an `Input`: the job it names when it is a JSON object whose `job` is a non-negative
// integer of 64 bits; nothing otherwise (the caller logs the line).
std::optional<UnreadableJob> parse_input_line(std::string_view line, std::string_view error);

struct PlanStill {
    std::string id;
    std::string kind; // "start", "overview", "view", "stand", "aim" or "landing"
    bool operator==(const PlanStill&) const = default;
};

struct Cut {
    std::uint32_t first = 0;
    std::uint32_t frames = 0;
    bool operator==(const Cut&) const = default;
};

struct PlanGameplay {
    std::uint32_t frames = 0;
    std::uint32_t fps = 30;
    double seconds = 0;
    Cut cut;
    std::vector<double> marks;
    std::string difficulty; // "Easy" ... "Smart", or empty
    std::uint32_t kills = 0;
    bool operator==(const PlanGameplay&) const = default;
};

struct Plan {
    std::vector<PlanStill> stills;
    std::string poster;
    std::optional<PlanGameplay> gameplay;
    std::optional<std::string> gameplay_refused; // set exactly when `gameplay` is not
    bool operator==(const Plan&) const = default;
};

enum class FailureKind { no_map, refused, failed };
std::string_view failure_kind_name(FailureKind kind);

namespace message {
struct HelloLine {
    Hello hello;
};
struct Stage {
    std::uint64_t job = 0;
    std::string stage; // "map", "simulate" or "models"
    float frac = 0;
};
struct PlanLine {
    std::uint64_t job = 0;
    Plan plan;
};
struct Still {
    std::uint64_t job = 0;
    std::string id;
};
struct Frames {
    std::uint64_t job = 0;
    std::uint32_t frames = 0;
};
struct Done {
    std::uint64_t job = 0;
};
struct Cancelled {
    std::uint64_t job = 0;
};
struct Failed {
    std::uint64_t job = 0;
    FailureKind kind = FailureKind::failed;
    std::optional<std::string> detail;
};
} // namespace message

using HelperMessage = std::variant<message::HelloLine, message::Stage, message::PlanLine, message::Still,
                                   message::Frames, message::Done, message::Cancelled, message::Failed>;

// The compact JSON text of one message, without its line end.
std::string output_line(const HelperMessage& message);

} // namespace render::helper
