#pragma once
// Making a rename into a folder survive a power cut.
#include <filesystem>

namespace base {

// Flushes the folder's entries to the disk, so that a file just renamed into it keeps its new name after a crash.
// By then the rename is done: a folder that cannot be synced only makes that name less sure to last, so the
// failure is logged as a warning, not returned.
void sync_folder(const std::filesystem::path& folder);

} // namespace base
