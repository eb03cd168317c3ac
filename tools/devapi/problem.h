#pragma once
// The error bodies the stand-in answers with: problem documents with the members the launcher reads (type, title,
// status, code, detail, errors, request_id, min_version, meta).
#include "tools/devapi/message.h"

#include "base/json/value.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devapi {

struct ProblemDetails {
    std::optional<std::string> detail {};
    // Field name to its messages; written in ascending order of field name.
    std::map<std::string, std::vector<std::string>> errors {};
    std::optional<std::string> min_version {};
    std::optional<base::json::Object> meta {};
};

// The reason phrase that serves as a problem's title ("Not Found" for 404).
std::string_view status_title(unsigned status);

// A problem answer: "application/problem+json", type "about:blank", the status's title, the code and the request id.
Response problem(unsigned status, std::string_view code, std::string_view request_id, ProblemDetails details = {});

} // namespace devapi
