#pragma once
// The launcher's side of the render helper's line protocol: the one job line written to the helper's input, and
// each line the helper writes on its output decoded into a message.
#include "core/showcase/plan_record.h"

#include "cs2-render/helper/hello.h"

#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace showcase::worker {

struct JobLine {
    std::uint64_t job = 0;
    std::filesystem::path install;
    std::filesystem::path document;
    std::optional<std::string> zeduva;
    std::string part; // "poster", "lead" or "all"
    std::filesystem::path out;
    std::filesystem::path scratch;
    std::uint32_t texture = 1024;
};

// The compact JSON line (members job, install, document, zeduva, part, out, scratch, texture; "zeduva" null when
// there is none), without its line end. Fails with "path contains invalid UTF-8 characters" for a path that is not
// text.
base::Result<std::string, std::string> job_line(const JobLine& job);

namespace said {
struct Hello {
    render::helper::Hello hello;
};
struct Plan {
    std::uint64_t job = 0;
    PlanRecord plan;
    std::string json; // the plan's value as compact JSON, as the entry folder keeps it
};
struct Stage {
    std::uint64_t job = 0;
    std::string name;
};
struct Still {
    std::uint64_t job = 0;
    std::string name;
};
struct Frames {
    std::uint64_t job = 0;
    std::uint32_t count = 0; // saturated at the largest 32-bit value
};
struct Done {
    std::uint64_t job = 0;
};
struct Cancelled {
    std::uint64_t job = 0;
};
struct Failed {
    std::uint64_t job = 0;
    std::string text;
    std::optional<std::string> detail;
};
// A job line of no kind the launcher knows.
struct Other {
    std::uint64_t job = 0;
};
} // namespace said

using HelperMessage =
    std::variant<said::Hello, said::Plan, said::Stage, said::Still, said::Frames, said::Done, said::Cancelled,
                 said::Failed, said::Other>;

// The job id a message names; none for a hello.
std::optional<std::uint64_t> job_of(const HelperMessage& message);

// One output line decoded; none when it is not the protocol's (not one JSON object, a hello or plan that does not
// read, or no "job" that is a non-negative 64-bit integer).
std::optional<HelperMessage> parse_helper_line(std::string_view line);

} // namespace showcase::worker
