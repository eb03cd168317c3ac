#pragma once
// Local file paths from the "file" URLs that desktops hand over for dropped files and chosen dialog entries.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::shell {

// The local path a "file" URL names: its host must be empty or "localhost" and its path absolute; percent escapes
// are decoded. Nothing for any other URL, another host, or a path that would hold a NUL byte.
std::optional<std::filesystem::path> path_from_file_url(std::string_view url);

// The local paths of a text/uri-list (one URL per line, CRLF or LF, "#" lines are comments), in list order; entries
// that are not local files are left out.
std::vector<std::filesystem::path> paths_from_uri_list(std::string_view list);

} // namespace platform::shell
