#pragma once
// The password of the user's own game server, kept in the system credential store instead of settings.json. When
// the store cannot take it (no session bus, no store running) the password stays in the file, so it is never lost.
#include "platform/credentials/credential_store.h"

#include <memory>
#include <optional>
#include <string>

namespace editor::settings {

class GamePassword {
public:
    // Service "tolvo-editor", account "game-server-password".
    static platform::credentials::Entry entry();

    // `store` may be null: then every password stays in the file.
    explicit GamePassword(std::shared_ptr<platform::credentials::CredentialStore> store);

    // The password the store holds; nothing when it holds none or cannot be reached (logged once).
    std::optional<std::string> recall();

    // Puts `password` into the store (an empty one forgets the stored password, but only when the store was read
    // this run, so a password it holds is never dropped unseen). True when the file may hold an empty text: the store
    // has the password, or there is none. After the store failed once it is not asked again this run, since each
    // attempt can block for its time-out.
    bool keep(const std::string& password);

private:
    std::shared_ptr<platform::credentials::CredentialStore> store_;
    bool store_read_ = false; // recall() reached the store, so `stored_` is what it holds
    bool store_failed_ = false;
    std::optional<std::string> stored_;
};

} // namespace editor::settings
