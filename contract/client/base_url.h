#pragma once
// The client's base URL and the joining of relative paths to it, private to the client's sources.
#include <optional>
#include <string>
#include <string_view>

namespace contract::client::detail {

// The absolute URL `text` with a path that ends in "/" ("/api" becomes "/api/"), or none when `text` is not an
// absolute URL with an authority.
std::optional<std::string> normalize_base_url(std::string_view text);

// `relative` (a path such as "v1/me", maybe with a query) resolved against the normalised `base`; none when it
// cannot be.
std::optional<std::string> join_url(std::string_view base, std::string_view relative);

} // namespace contract::client::detail
