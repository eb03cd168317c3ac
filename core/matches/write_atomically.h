#pragma once
// Whole-file writes of the match library's files, so that a name never refers to a partly written file.
#include "base/io_error.h"
#include "base/result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace matches {

// Writes `bytes` to "<name>.tmp-<process id>" in `folder`, flushes it to the disk and renames it over
// `folder`/`name`. The folder must exist; none is created. On failure the temporary is removed, the target keeps
// its old contents (or stays absent) and the first failure is returned. Blocks; callers keep two writes of one
// target within the process apart.
base::Result<void, base::IoError> write_atomically(const std::filesystem::path& folder, const std::string& name,
                                                   std::string_view bytes);

// The temporary file name that write_atomically uses for `name` in this process.
std::string temporary_name(const std::string& name);

// Where the index a write replaced waits, while the library is open, for the next write to fill it in place: the
// index is rewritten whole at every change, and most of it is the same each time.
inline constexpr std::string_view kept_index_name = "index.json.previous";

} // namespace matches
