/*
 * Keeps a token in the session file that store_ names, from the channel's name and a folder
 * settled at construction. Errors end here: each is logged as a warning, and the caller sees an
 * empty optional from load, false from save and nothing from clear.
 */
#include "tolvo-editor/files/vault.h"

#include "tolvo-editor/files/folders.h"

#include <spdlog/spdlog.h>

editor::vault::Vault::Vault(Channel channel)
    : Vault(channel, settings::state_dir())
{
}

editor::vault::Vault::Vault(Channel channel, std::optional<std::filesystem::path> folder)
    : store_{std::string(channel_name(channel)), std::move(folder)}
{
}

std::optional<std::string> editor::vault::Vault::load() const
{
    auto token = contract::session_file::read(store_);
    if (!token) {
        spdlog::warn("vault.load: the session file is unreadable error={}", token.error().to_string());
        return std::nullopt;
    }
    return std::move(*token);
}

bool editor::vault::Vault::save(const std::string& token) const
{
    auto written = contract::session_file::write(store_, token);
    if (!written) {
        spdlog::warn("vault.save: the session file was not written error={}", written.error().to_string());
        return false;
    }
    // The write can succeed as a call and still answer false, which is passed on without a
    // warning.
    return *written;
}

void editor::vault::Vault::clear() const
{
    auto removed = contract::session_file::remove(store_);
    if (!removed)
        spdlog::warn("vault.clear: the session file was not removed error={}", removed.error().to_string());
}
