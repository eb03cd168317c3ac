#pragma once
// CS2's display mode, read from the player's own video configuration in the Steam folders below the home folder:
// whether the game runs fullscreen in the way that minimises it when another window takes the focus.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace desktop::game::display {

enum class DisplayMode {
    Fullscreen, // fullscreen, minimised when it loses the focus
    Windowed,   // a window, or fullscreen that stays up on focus loss
    Unknown,    // no usable configuration
};

// "Fullscreen", "Windowed", "Unknown".
std::string_view to_string(DisplayMode mode);

// The mode that the text of a "cs2_video.txt" gives; Unknown without a readable "setting.fullscreen".
DisplayMode mode_from_video_config(std::string_view text);

// The Steam folders to search, in order: "~/.steam/steam" (the link Steam keeps to its install, the counterpart
// of its registry entry elsewhere), then Steam's default install folder "~/.local/share/Steam". A folder named
// twice is searched twice.
std::vector<std::filesystem::path> steam_roots(const std::filesystem::path& home);

struct Candidate {
    std::filesystem::path path;
    std::filesystem::file_time_type written;
};

// The account folder's "730/local/cfg/cs2_video.txt" when it is a regular file; anything else there (a folder, a link,
// a pipe, a device) is passed over without being opened, and said so in a debug log line naming it.
std::optional<Candidate> video_config_candidate(const std::filesystem::directory_entry& account);

// The most read of CS2's video configuration: the game writes some fifty short lines (a few KB), so a longer file
// is not its own and tells nothing.
inline constexpr std::uintmax_t video_config_limit = std::uintmax_t{1} << 20;

// Reads the most recently written configuration of any account under the roots' "userdata"; never fails: every
// failure (a file longer than video_config_limit included) gives Unknown and a debug log line. Nothing is cached,
// so a setting changed in the game counts at once.
DisplayMode display_mode(const std::vector<std::filesystem::path>& roots);

} // namespace desktop::game::display
