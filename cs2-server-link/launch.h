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
