#pragma once
// The passwords of a self-hosted server the player chose: its RCON password, its join password and whether the
// server refused the stored RCON password. One compact JSON record per channel. The file is readable by its owner
// only (0600, in a folder made 0700): on this system the file's permissions are the per-user protection.
#include "base/io_error.h"
#include "base/result.h"

#include <filesystem>
#include <optional>
#include <string>

namespace server_link::secrets {

struct ServerSecrets {
    std::string rcon_password;
    std::optional<std::string> join_password;
    bool refused = false;
    bool operator==(const ServerSecrets&) const = default;
};

// The record text: one compact JSON object and a line feed; no join password and an unset flag are left out.
std::string encode_secrets(const ServerSecrets& secrets);

// The record, or nothing when the file is absent, unreadable, not JSON, lacks `rcon_password` or has a member of
// the wrong type.
std::optional<ServerSecrets> read_secrets(const std::filesystem::path& path);

// Replaces the file whole; on failure the previous file is intact and the error is returned.
base::Result<void, base::IoError> write_secrets(const std::filesystem::path& path, const ServerSecrets& secrets);

} // namespace server_link::secrets
