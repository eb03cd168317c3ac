#pragma once
// Building local links: one query pair added to a path, and identifiers put into a path segment.
#include <string>
#include <string_view>

namespace web {

// `base`, then "?" (or "&" when `base` already holds a "?"), then the form-encoded pair "key=value".
std::string with_query(std::string_view base, std::string_view key, std::string_view value);

// One path segment: A-Z a-z 0-9 - . _ ~ kept, every other byte as "%XX".
std::string encode_path_segment(std::string_view bytes);

} // namespace web
