#pragma once
// The page that an action's path belongs to: where a failed form post returns, and which page a form post renders
// as the current one.
#include <string_view>

namespace web {

// The page of `path` by a fixed table of exact paths and prefixes (case-sensitive); the path itself when no rule
// applies. The result is a slice of `path` or a static text.
std::string_view page_for_path(std::string_view path);

} // namespace web
