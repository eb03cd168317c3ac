#pragma once
// The launcher's own installer: the program the setup carries as its launcher payload and runs silently. Started
// under any name but "uninstall" it installs: it unpacks the launcher's files it carries into the folder given with
// "/D=" (the last argument, unquoted, spaces and all), places its own program part beside them as "uninstall",
// writes the uninstall entry and its brand's key into the user's registry store, and adds the menu entry (which
// also names the launcher the handler of its link schemes) and the desktop shortcut. Started as "uninstall" it
// removes all of that again from the folder given with "_?=" (else its own folder), but leaves itself, which the
// one who started it removes. One build per brand: the earlier brand's build is what the setup takes over.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace launcher_installer {

struct Brand {
    std::string_view entry_name;    // the uninstall entry, and the desktop shortcut's name
    std::string_view registry_key;  // the brand's own key under the current user
    std::string_view desktop_id;    // the menu entry's file name without ".desktop"
    std::string_view default_folder; // below the local application data folder, "/"-separated
};

inline constexpr Brand present_brand{"Marrowfin", "Software\\tolvo", "app.tolvo.launcher", "Programs/tolvo"};
inline constexpr Brand earlier_brand{"Quarro", "Software\\quarro", "app.quarro.launcher", "Quarro"};

// The launcher's picture for the desktop entries, when its files carry one: an SVG file beside the program.
inline constexpr std::string_view icon_name = "tolvo.svg";

// The most read of the install's list of the files it placed ("uninstall.dat", a relative path a line): the
// launcher's files take a few KB; an install whose list would be longer is refused before it is written.
inline constexpr std::uintmax_t file_list_limit = std::uintmax_t{16} << 20;

// The exit codes.
inline constexpr int exit_ok = 0;
inline constexpr int exit_usage = 1;
inline constexpr int exit_failed = 2;
// A write failed because the disk (or the player's quota) is full: the setup then tells the player to free space.
inline constexpr int exit_disk_full = 4;

// The uninstall entry's key in the registry store.
std::string uninstall_key(std::string_view entry_name);

// Runs the installer or the uninstaller as `self` (the running program's file) with `args` (without the program);
// returns the exit code. What failed is written to standard error.
int run(const Brand& brand, const std::filesystem::path& self, const std::vector<std::string>& args);

} // namespace launcher_installer
