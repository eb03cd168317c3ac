/*
 * Moves a sign-in from the system credential store into the session file, and serves the session
 * from that file afterwards. The first load runs the carry-over; saving and removing touch the
 * file alone.
 */
#include "desktop/vault/vault.h"

#include <spdlog/spdlog.h>

std::vector<vault::Entry> vault::earlier_entries(config::Channel channel)
{
    return {{"tolvo", std::string(config::file_word(channel))},
            {"quarro-launcher", std::string(config::name_word(channel))}};
}

std::optional<std::string> vault::read(CredentialStore& store, const Entry& entry)
{
    auto secret = store.read(entry);
    if (!secret) {
        spdlog::warn("vault.read: system credential store unavailable error={}", secret.error().to_string());
        return std::nullopt;
    }
    return std::move(*secret);
}

void vault::remove(CredentialStore& store, const Entry& entry)
{
    auto removed = store.remove(entry);
    if (!removed)
        spdlog::warn("vault.delete: system credential store unavailable error={}", removed.error().to_string());
}

std::optional<std::string> vault::carry_over(const session_file::StoreData& file, std::span<const Entry> entries,
                                             CredentialStore& store)
{
    std::optional<std::string> token = session_file::read(file);
    // An empty token counts as no sign-in, so an entry may still replace it.
    if (token && token->empty())
        token.reset();
    for (const Entry& entry : entries) {
        auto secret = read(store, entry);
        if (!secret || secret->empty())
            continue;
        // With an empty file and entries holding A and B, A is written to the file and its entry
        // deleted; B then lands here and is deleted unused.
        if (token) {
            remove(store, entry);
            continue;
        }
        token = std::move(*secret);
        // Deleting an entry whose token is not safely in the file would sign the player out for good.
        if (!session_file::write(file, *token))
            return token;
        remove(store, entry);
    }
    return token;
}

// `files_` is built from `file_` by its default initializer, so `file_` must stay declared before
// it.
vault::DesktopSessionStore::DesktopSessionStore(session_file::StoreData file, std::vector<Entry> entries,
                                                std::shared_ptr<CredentialStore> store)
    : file_(std::move(file)), entries_(std::move(entries)), store_(std::move(store))
{
}

std::optional<std::string> vault::DesktopSessionStore::load()
{
    // The exchange hands false to exactly one caller, even when several threads arrive together.
    if (carried_over_.exchange(true))
        return files_.load();
    // The file's own look first: a broken one is kept aside (and said) before an earlier sign-in of the credential
    // store may take its place.
    (void)files_.load();
    return carry_over(file_, entries_, *store_);
}

bool vault::DesktopSessionStore::save(const std::string& token)
{
    return files_.save(token);
}

void vault::DesktopSessionStore::remove()
{
    session_file::remove(file_);
}
