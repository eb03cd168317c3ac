#pragma once
// The two files that remember the game set-up across starts, both in the launcher's data folder: the setup file
// "setup-<word>.json" (the CS2 folder and the chosen game server) and the secrets file
// "server-secret-<word>.json" (the passwords of a self-hosted server). Both are replaced whole through a
// temporary "<name>.<process id>.tmp", readable by the owner only, in a folder closed to other users.
#include "core/ports/setup.h"

#include "base/io_error.h"
#include "base/json/value.h"
#include "base/result.h"
#include "web/app.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace desktop::setup {

// The launcher's own dedicated server.
struct Local {
    bool autostart = true; // started together with the launcher
    bool operator==(const Local&) const = default;
};

// A self-hosted server elsewhere.
struct Remote {
    std::string host; // any text, also empty
    std::uint16_t port = 0;
    bool operator==(const Remote&) const = default;
};

using ServerChoice = std::optional<std::variant<Local, Remote>>;

// The values the launcher reads from the setup file.
struct SetupValues {
    std::optional<std::filesystem::path> cs2_root;
    ServerChoice server;
    bool later = false; // the player chose to set the server up later
    bool done = false;  // the server setup was finished
    bool operator==(const SetupValues&) const = default;
};

// A setup file as read: its values, and its members as written (unknown ones included) for a later rewrite.
struct SetupFile {
    SetupValues values;
    base::json::Object members;
};

// "<folder>/setup-<word>.json" and "<folder>/server-secret-<word>.json", the word one of "dev", "nightly",
// "beta", "stable".
std::filesystem::path setup_file_path(const std::filesystem::path& folder, std::string_view word);
std::filesystem::path secrets_file_path(const std::filesystem::path& folder, std::string_view word);

// The temporary that replaces `target`: "<name>.<process id>.tmp". The launcher and the editor may write at once.
std::string temporary_name(const std::filesystem::path& target);

// The most read of the setup file and of the secrets file; anything longer is damaged or was put there, and is not
// read at all. The launcher writes a few hundred bytes to the setup file (a folder path of at most 4096 bytes, a
// host name of at most 253). The passwords of the secrets file are what the self-hosted server's form sent, whose
// body is at most the pages' default body limit: JSON writes each of their bytes as at most six ("\u0001"), and the
// protection adds its mark, nonce and tag, all within a kilobyte with the members' names.
inline constexpr std::uintmax_t setup_file_limit = std::uintmax_t{1} << 20;
inline constexpr std::uintmax_t secrets_file_limit = 6 * std::uintmax_t{web::default_body_limit} + 1024;

// The text read as a whole setup file, or nothing when it is not a JSON object, has no "version" 1 (the integer), or
// breaks any rule of its members.
std::optional<SetupFile> parse_setup_file(std::string_view text);

// What a load of the setup file found: the file, or the defaults; and the name a broken one was kept aside under.
struct LoadedSetupFile {
    SetupFile file;
    std::optional<std::filesystem::path> kept_aside;
};
// Reads the file whole. A missing one gives the defaults; one that is there but cannot be read (a pipe, a device,
// one longer than setup_file_limit) is logged and gives them too. One that was read but cannot be taken (empty, cut
// off, of a newer launcher) is moved aside to "<name>.broken-<unix seconds>" in its folder and logged, so that the next write of the
// set-up never replaces the player's earlier choices; the defaults apply. A move that fails is logged, and the
// file stays where it is.
LoadedSetupFile load_setup_file(const std::filesystem::path& file);

// The text that replaces a file whose members were `members` with `values`: members the launcher does not read
// stay, a member set again keeps its place, "cs2" and "server" go to the end each time they are written, a
// removed member's place is taken by the last member. Pretty JSON, two spaces per level, one line feed at the end.
std::string setup_file_text(base::json::Object members, const SetupValues& values);

// The secrets read from the file's plain text, or nothing when it is not JSON or a member is missing or wrong.
std::optional<ports::ServerSecrets> parse_secrets(std::string_view text);

// Compact JSON: "rcon_password", "join_password" only when present, "refused" only when true; one line feed.
std::string secrets_text(const ports::ServerSecrets& secrets);

// Creates the folder (mode 0700, parents as needed), writes `bytes` to the temporary with mode 0600 and renames
// it over `file`. Fails with the first error; the temporary is gone afterwards and the old file is untouched.
base::Result<void, base::IoError> write_private_file(const std::filesystem::path& file, std::string_view bytes);

} // namespace desktop::setup
