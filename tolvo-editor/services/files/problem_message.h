#pragma once
// How a failed web-service call reads to an arena author: one short English sentence saying what the server refused
// and, where it helps, what to do next. The only place where the service's problem codes become the editor's text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor::api {

// What the service's problem said beyond its code.
struct FailureDetails {
    std::optional<std::uint64_t> max_bytes; // the largest arena the service takes
    std::vector<std::string> errors; // the service's reasons, one per item
    std::optional<std::string> rules_revision; // the arena's rules revision on the service
    std::optional<std::uint32_t> revision; // the arena's revision on the service
};

// The failure of one web-service call.
struct ApiFailure {
    std::uint16_t status = 0; // 0 when no answer arrived
    std::string code; // the problem's code; empty when the answer had none
    std::string message; // the transport's text when no answer arrived
    std::optional<std::uint64_t> retry_after; // whole seconds
    std::optional<std::string> min_version; // the oldest editor the service accepts
    std::optional<FailureDetails> details;
};

// The headline alone without reasons; else the headline, ":", a line break and the reasons one per line.
std::string with_reasons(std::string_view headline, const std::vector<std::string>& reasons);

// The sentence for the failure; codes it does not know read as "<code> (HTTP <status>)".
std::string problem_message(const ApiFailure& failure);

} // namespace editor::api
