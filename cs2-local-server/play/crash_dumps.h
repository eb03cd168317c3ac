#pragma once
// Moving the dedicated server's crash dumps ("*.mdmp" in the sub-folders of the game folder's "bin") into the home's
// crashes folder, which keeps only the 20 newest. Nothing here fails: a problem only means fewer dumps are moved.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace local_server::play {

// The largest dump moved: a minidump holds the threads' stacks and the modules' list, some megabytes; a larger file
// named like one stays where it is.
inline constexpr std::uint64_t largest_crash_dump = std::uint64_t{256} << 20;

// The dumps newly placed in `crashes` (empty when nothing was moved).
std::vector<std::filesystem::path> collect_crash_dumps(const std::filesystem::path& game, const std::filesystem::path& crashes);
// The dumps directly in `folder`, sorted by path; empty when it cannot be listed.
std::vector<std::filesystem::path> list_dumps(const std::filesystem::path& folder);
// The dump's new path; nothing when it could not be moved, or when an equal copy was there already (the dump goes).
std::optional<std::filesystem::path> move_dump(const std::filesystem::path& crashes, const std::filesystem::path& dump);

} // namespace local_server::play
