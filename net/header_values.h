#pragma once
// Reading values out of an answer's header fields: plain text values and the Retry-After delay.
#include "net/response.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// The value of the first header named `name`, when every byte of it is visible ASCII (0x20 to 0x7E) or a tab;
// none when the header is missing or holds any other byte.
std::optional<std::string> header_text(const Response& response, std::string_view name);

// A Retry-After value as whole seconds: decimal digits, optionally behind a "+", with surrounding spaces and tabs
// ignored, fitting in 64 bits. None for anything else (an HTTP date, "-1", "1.5", an empty value, too many digits).
std::optional<std::uint64_t> parse_retry_after(std::string_view value);

// parse_retry_after of the answer's first Retry-After header text.
std::optional<std::uint64_t> retry_after(const Response& response);

} // namespace net
