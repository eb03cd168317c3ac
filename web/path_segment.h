#pragma once
// The check of a path parameter before it becomes part of a file path, so a request cannot leave the folder that
// its handler serves.
#include <string_view>

namespace web {

// True when the (decoded) parameter is one plain name: not empty, not "." or "..", and without "/", "\" or a
// control character.
bool is_safe_file_segment(std::string_view segment);

} // namespace web
