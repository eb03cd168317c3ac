/*
 * Moves the game server's password between the credential store and the caller, which keeps it in
 * the settings file whenever keep() answers false. recall() and keep() share a record of what the
 * store holds, and the first failed read or write shuts the store off for both.
 */
#include "tolvo-editor/services/files/game_password.h"

#include <spdlog/spdlog.h>

platform::credentials::Entry editor::settings::GamePassword::entry()
{
    return {"tolvo-editor", "game-server-password"};
}

editor::settings::GamePassword::GamePassword(std::shared_ptr<platform::credentials::CredentialStore> store)
    : store_(std::move(store))
{
}

std::optional<std::string> editor::settings::GamePassword::recall()
{
    if (!store_ || store_failed_)
        return std::nullopt;
    auto read = store_->read(entry());
    if (!read) {
        store_failed_ = true;
        spdlog::warn("settings.password: the credential store cannot be read, the password stays in the settings "
                     "file error={}",
                     read.error().to_string());
        return std::nullopt;
    }
    store_read_ = true;
    stored_ = *read;
    return stored_;
}

bool editor::settings::GamePassword::keep(const std::string& password)
{
    if (password.empty()) {
        // A removal that fails leaves stored_ set, so the next call with an empty password tries
        // again.
        if (store_ && !store_failed_ && store_read_ && stored_) {
            if (auto removed = store_->remove(entry()); removed)
                stored_.reset();
            else
                spdlog::warn("settings.password: the stored password could not be removed error={}",
                             removed.error().to_string());
        }
        return true;
    }
    // An unchanged password costs no store access, and this still answers true after a later
    // failure, because the store is known to have that text.
    if (stored_ == password)
        return true;
    if (!store_ || store_failed_)
        return false;
    auto written = store_->write(entry(), password);
    if (!written) {
        store_failed_ = true;
        spdlog::warn("settings.password: the credential store refused the password, it stays in the settings file "
                     "error={}",
                     written.error().to_string());
        return false;
    }
    stored_ = password;
    return true;
}
