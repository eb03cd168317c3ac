#pragma once
// Header values read as text: only values of visible ASCII and tabs are trusted, anything else counts as absent.
#include "web/headers.h"

#include "contract/client/api_client.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace web {

// A copy of the first value of the header when it is text (bytes 0x20-0x7E and tab; an empty value gives the
// empty text); nothing when it is missing or holds any other byte.
std::optional<std::string> header_text(const Headers& headers, std::string_view name);

// The same for the answer of a host the launcher fetched from (the replay host's ETag, Last-Modified and
// Content-Range), whose header names are compared without regard to letter case.
std::optional<std::string> header_text(const std::vector<contract::client::Header>& headers, std::string_view name);

// The request's "x-request-id" by the same rule.
std::optional<std::string> request_id(const Headers& headers);

} // namespace web
