/*
 * Builds a release channel's paths by joining a prefix, the channel's name and a suffix below the
 * given folder, without touching the disk.
 */
#include "cs2-server-link/paths.h"

#include <array>
#include <string>

std::string_view server_link::paths::channel_name(std::uint8_t channel)
{
    // The views point at string literals, so they stay valid after the return.
    static constexpr std::array<std::string_view, 4> names{"dev", "nightly", "beta", "stable"};
    return channel < names.size() ? names[channel] : names.back();
}

namespace {

std::filesystem::path channel_file(
    const std::filesystem::path& folder, std::string_view prefix, std::uint8_t channel, std::string_view suffix)
{
    // Channel 1 with "server-" and ".json" gives "server-nightly.json".
    auto name = std::string(prefix);
    name += server_link::paths::channel_name(channel);
    name += suffix;
    return folder / name;
}

} // namespace

std::filesystem::path server_link::paths::state_file_for_channel(const std::filesystem::path& folder, std::uint8_t channel)
{
    return channel_file(folder, "server-", channel, ".json");
}

std::filesystem::path server_link::paths::home_for_channel(const std::filesystem::path& folder, std::uint8_t channel)
{
    return channel_file(folder, "server-", channel, "");
}
