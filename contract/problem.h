#pragma once
// The error body that the web API sends with a failed answer, and the few figures that some of its codes carry.
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/result.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace contract {

struct ProblemMeta {
    std::optional<std::int32_t> current;
    std::optional<std::string> expected;
    // An upper limit; the editor shows it as the largest arena size, in bytes, that the service accepts.
    std::optional<std::uint64_t> max;
    std::vector<std::string> messages;
    std::vector<std::string> ids;

    friend bool operator==(const ProblemMeta&, const ProblemMeta&) = default;
};

// "about:blank": the problem type when a body leaves it out, and the type of every problem made here.
std::string default_problem_type();

struct Problem {
    std::string kind = default_problem_type(); // the JSON member "type"
    std::string title;
    // As the body states it; the answer's own status travels beside the record.
    std::uint16_t status = 0;
    std::string code; // machine-readable, such as "arena.not_found" or "rate_limited"
    std::optional<std::string> detail;
    // Messages by form field. std::string orders by unsigned bytes, so the keys iterate in byte order.
    std::map<std::string, std::vector<std::string>> errors;
    std::optional<std::string> request_id;
    std::optional<std::string> min_version; // the lowest client version the service still accepts
    std::optional<ProblemMeta> meta;

    friend bool operator==(const Problem&, const Problem&) = default;
};

// A problem body: an object (or an array of its members in order, at least up to "code"). Fails on a missing
// title, status or code, a member given twice, a member of the wrong kind (null for type, title, status, code or
// errors included) and a status outside 0 to 65535.
base::Result<Problem, base::json::RawError> read_json(const base::json::RawValue& value,
                                                      std::type_identity<Problem>);
base::Result<ProblemMeta, base::json::RawError> read_json(const base::json::RawValue& value,
                                                          std::type_identity<ProblemMeta>);

} // namespace contract

namespace contract::client {

// A problem made here rather than read from the service: type "about:blank", the given status, code and title, and
// nothing else.
Problem api_problem(std::uint16_t status, std::string_view code, std::string_view title);

} // namespace contract::client
