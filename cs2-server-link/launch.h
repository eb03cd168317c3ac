#pragma once
// Getting the game onto a server: Steam's connect link, the console command that joins, starting programs without
// waiting for them, and the maker of random RCON passwords. Also the checks and
// masking that keep the RCON password off command lines and out of logs.
#include "base/io_error.h"
#include "base/result.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace server_link::launch {

enum class Platform { Windows, Linux, MacOs };

struct LaunchCommand {
    std::string program;
    std::vector<std::string> arguments;
    bool operator==(const LaunchCommand&) const = default;
};

struct BadAddress {
    std::string host; // trimmed
};
struct BadPassword { };
using ConnectError = std::variant<BadAddress, BadPassword>;

struct TooFewBytes { };
using PasswordError = std::variant<base::IoError, TooFewBytes>;

// "steam://connect/{host}:{port}"; an empty host or "localhost" (after trimming) becomes 127.0.0.1. BadAddress for
// a host that is not 1 to 253 ASCII letters, digits, "." and "-" not starting with "-".
base::Result<std::string, BadAddress> steam_url(std::string_view host, std::uint16_t port);

// "connect {host}:{port}", preceded by "password {password}; " for a non-empty password. BadPassword for a
// password with a space, a double quote, a semicolon or a control character.
base::Result<std::string, ConnectError> console_connect(
    std::string_view host, std::uint16_t port, const std::optional<std::string>& password);

// Starts the program and returns at once; a background thread reaps it. The system's error when it cannot start.
base::Result<void, base::IoError> spawn_detached(const LaunchCommand& command);

// The program that opens a link or a folder with the system's default handler: "explorer.exe", "xdg-open" or
// "open", with the target as its one argument.
LaunchCommand open_command(Platform platform, std::string_view target);

// A CrossOver bottle that holds CS2: the CrossOver application that runs it, the bottle's name and its folder.
struct CrossOverBottle {
    std::filesystem::path application;
    std::string name;
    std::filesystem::path folder;
    bool operator==(const CrossOverBottle&) const = default;
};

// The two questions the bottle search asks of the file system.
struct FileQueries {
    std::function<bool(const std::filesystem::path&)> is_file;
    // The path with its links resolved; the path itself when it cannot be resolved.
    std::function<std::filesystem::path(const std::filesystem::path&)> canonical;
};
// The queries answered by the disk itself.
FileQueries disk_queries();

// The bottle under <home>/Library/Application Support/CrossOver/Bottles whose drive_c holds the CS2 folder, with the
// CrossOver application (/Applications first, then the one in the home folder) whose wine program is a file. None
// when the folder lies in no bottle or no such application is there. It only reads.
std::optional<CrossOverBottle> detect_crossover(
    const FileQueries& files, const std::filesystem::path& home, const std::filesystem::path& cs2);

// <application>/Contents/SharedSupport/CrossOver/bin/wine: the program that runs a Windows program in a bottle.
std::filesystem::path wine_path(const std::filesystem::path& application);

// The bottle's wine with "--bottle <name> --start <link>": the bottle's own Steam opens the link.
LaunchCommand crossover_launch(const CrossOverBottle& bottle, std::string_view link);

// Fills the span with random bytes, or fails.
using RandomSource = std::function<base::Result<void, base::IoError>(std::span<std::byte>)>;

// 24 characters from a 57-character alphabet without look-alikes, each equally likely: bytes below 228 are taken
// modulo 57, others skipped; at most 16 draws of 32 bytes.
base::Result<std::string, PasswordError> make_password(const RandomSource& random);

// 1 to 64 ASCII letters, digits, "-" or "_": the RCON passwords a server command line may carry.
bool is_plain_token(std::string_view text);

// 1 to 64 digits, lower-case ASCII letters or "_".
bool is_map_name(std::string_view text);

// Every occurrence of the secret replaced by eight asterisks; an empty secret replaces nothing.
std::string mask_secret(std::string_view text, std::string_view secret);

// The program and its arguments as one line for logs (arguments with a space in double quotes), secret masked.
std::string masked_command_line(
    std::string_view program, const std::vector<std::string>& arguments, std::string_view secret);

} // namespace server_link::launch
