#pragma once
// The disk space below a folder, as the pages show it for the match library and the showcase's documents.
#include <cstdint>
#include <filesystem>

namespace matches {

// The bytes of every file below the folder: subfolders are walked, a link counts as an entry of its own and is not
// followed, entries that cannot be read are skipped, a folder that cannot be read counts 0, and the sum stops at
// the largest 64-bit value instead of wrapping.
std::uint64_t folder_size(const std::filesystem::path& folder);

} // namespace matches
