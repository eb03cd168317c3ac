#pragma once
// Where the local server's state file and home of a release channel lie in the launcher's data folder.
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace server_link::paths {

// "dev", "nightly", "beta" or "stable" for the channel index 0 to 3; "stable" for any other index.
std::string_view channel_name(std::uint8_t channel);

// <folder>/server-<channel>.json: the state file.
std::filesystem::path state_file_for_channel(const std::filesystem::path& folder, std::uint8_t channel);
// <folder>/server-<channel>: the launcher's own server home.
std::filesystem::path home_for_channel(const std::filesystem::path& folder, std::uint8_t channel);

} // namespace server_link::paths
