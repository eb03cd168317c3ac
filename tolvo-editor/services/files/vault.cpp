/*
 * Moves the session token in and out of its file through contract::session_file, turning each
 * failure into a log line and a plain return value. The free functions build on load and clear,
 * and work with a set of refused tokens that their caller owns. Every call reads the file afresh,
 * so a token stored by another process in the meantime is noticed.
 */
#include "tolvo-editor/services/files/vault.h"

#include "tolvo-editor/services/files/folders.h"

#include <spdlog/spdlog.h>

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
    // The write can succeed and still give false, which is passed on without a log line.
    return *written;
}

void editor::vault::Vault::clear() const
{
    auto removed = contract::session_file::remove(store_);
    if (!removed)
        spdlog::warn("vault.clear: the session file was not removed error={}", removed.error().to_string());
}

std::optional<std::string> editor::vault::usable_token(const Vault& vault, const std::set<std::string>& refused)
{
    std::optional<std::string> token = vault.load();
    if (!token || token->empty() || refused.contains(*token))
        return std::nullopt;
    return token;
}

bool editor::vault::forget_token_if_same(const Vault& vault, const std::string& token)
{
    const std::optional<std::string> stored = vault.load();
    if (!stored || *stored != token)
        return false;
    vault.clear();
    return true;
}

std::optional<std::string> editor::vault::refuse_token(const Vault& vault, const std::string& token,
                                                       std::set<std::string>& refused)
{
    // Inserted before the file is read, so the token counts as refused even when the file can't be
    // read or removed.
    refused.insert(token);
    const std::optional<std::string> stored = vault.load();
    if (!stored)
        return std::nullopt;
    if (*stored == token) {
        vault.clear();
        return std::nullopt;
    }
    // With B refused earlier, a stored B gives nothing and stays in the file; a stored C not yet
    // refused is handed back.
    if (stored->empty() || refused.contains(*stored))
        return std::nullopt;
    return stored;
}
