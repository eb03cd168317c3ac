#pragma once
// Renaming a file or folder that another program may hold open for a moment (a virus scanner, an indexer).
#include <filesystem>
#include <functional>
#include <system_error>

namespace desktop {

using RenameStep = std::function<std::error_code(const std::filesystem::path&, const std::filesystem::path&)>;

// Renames `from` to `to` with `rename` (the file system's rename when none is given). While the rename is refused
// because access is denied, waits 200 ms and tries again, up to 5 more times; any other failure, or the sixth
// refusal, is returned at once as the last attempt's error.
std::error_code rename_retrying(const std::filesystem::path& from, const std::filesystem::path& to,
                                const RenameStep& rename = {});

} // namespace desktop
