#pragma once
// The remembered set-up of the game: the CS2 folder, the chosen game server and its secrets.
#include "base/locked.h"
#include "base/result.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace ports {

struct LocalServer {
    bool operator==(const LocalServer&) const = default;
};
struct RemoteServer {
    std::string host;
    std::uint16_t port = 0;
    bool operator==(const RemoteServer&) const = default;
};
using ServerChoice = std::variant<LocalServer, RemoteServer>;

// The set-up without its secrets.
struct ServerSetup {
    std::optional<std::filesystem::path> cs2_root;
    std::optional<ServerChoice> server;
    bool later = false; // the player put the set-up off
    bool done = false;
    bool autostart = true;
    // The set-up file this run found could not be read: the set-up started again, and the file was kept aside
    // under this name. Not part of what a save writes.
    std::optional<std::filesystem::path> broken_file_kept_as;
};

struct ServerSecrets {
    std::string rcon_password;
    std::optional<std::string> join_password;
    bool refused = false; // the server refused this RCON password; it is not tried again
};

// The setup file could not be written; what was held stays as it was.
struct SetupFileNotWritten {
    std::string to_string() const { return "the setup file could not be written"; }
};

// The secrets file could not be written; the held secrets stay as they were.
struct SecretsFileNotWritten {
    std::string to_string() const { return "the secrets file could not be written"; }
};

using SetupSaveError = std::variant<SetupFileNotWritten>;
using SecretsSaveError = std::variant<SecretsFileNotWritten>;

// The failure's sentence, as the logs carry it.
std::string to_string(const SetupSaveError& error);

// The destructors of Setup and MemorySetup are defined in setup.cpp: their tables of virtual functions then exist
// once, in the core library, and not as a copy in every object that uses them (the linker keeps whichever it meets).
class Setup {
public:
    virtual ~Setup();
    virtual ServerSetup current() = 0;
    // Each save fails when its file could not be written; nothing held changes then.
    virtual base::Result<void, SetupSaveError> save_choice(const ServerChoice& choice) = 0;
    // Remembers the CS2 folder, keeping the rest of the set-up.
    virtual base::Result<void, SetupSaveError> save_cs2_root(const std::filesystem::path& folder) = 0;
    // Forgets the remembered CS2 folder (it is gone), keeping the rest of the set-up.
    virtual base::Result<void, SetupSaveError> forget_cs2_root() = 0;
    // Remembers that the player put the set-up off, keeping the rest of it.
    virtual base::Result<void, SetupSaveError> put_off() = 0;
    // The local server's add-ons are in place: the set-up is done and no longer put off.
    virtual base::Result<void, SetupSaveError> mark_done() = 0;
    // Applies the edit to the set-up as it is kept now and keeps the result; the secrets are not part of it.
    virtual base::Result<void, SetupSaveError> update(const std::function<void(ServerSetup&)>& edit) = 0;
    // Reads the set-up again where it is kept (another program may have changed it).
    virtual void reload() {}
    virtual std::optional<ServerSecrets> secrets() = 0;
    virtual base::Result<void, SecretsSaveError> save_secrets(const std::string& rcon_password,
                                                              const std::optional<std::string>& join_password) = 0;
    virtual void clear_secrets() = 0;
    // The last save of the passwords could not protect them for the user (no Secret Service): they are kept in a
    // file only its owner can read, but in plain text.
    virtual bool secrets_unprotected() { return false; }
};

// Without a desktop: the set-up lives in memory for the run, fresh unless a start is given.
class MemorySetup : public Setup {
public:
    MemorySetup() = default;
    explicit MemorySetup(ServerSetup start) { *record_.lock() = std::move(start); }
    ~MemorySetup() override;

    ServerSetup current() override { return *record_.lock(); }
    base::Result<void, SetupSaveError> save_choice(const ServerChoice& choice) override
    {
        record_.lock()->server = choice;
        return {};
    }
    base::Result<void, SetupSaveError> save_cs2_root(const std::filesystem::path& folder) override
    {
        record_.lock()->cs2_root = folder;
        return {};
    }
    base::Result<void, SetupSaveError> forget_cs2_root() override
    {
        record_.lock()->cs2_root.reset();
        return {};
    }
    base::Result<void, SetupSaveError> put_off() override
    {
        record_.lock()->later = true;
        return {};
    }
    base::Result<void, SetupSaveError> mark_done() override
    {
        auto held = record_.lock();
        held->later = false;
        held->done = true;
        return {};
    }
    base::Result<void, SetupSaveError> update(const std::function<void(ServerSetup&)>& edit) override
    {
        edit(*record_.lock());
        return {};
    }
    std::optional<ServerSecrets> secrets() override { return *secrets_.lock(); }
    base::Result<void, SecretsSaveError> save_secrets(const std::string& rcon_password,
                                                      const std::optional<std::string>& join_password) override
    {
        *secrets_.lock() = ServerSecrets{rcon_password, join_password, false};
        return {};
    }
    void clear_secrets() override { secrets_.lock()->reset(); }
    bool secrets_unprotected() override { return unprotected.load(); }

    // What secrets_unprotected answers; a test sets it.
    std::atomic<bool> unprotected{false};

private:
    base::Locked<ServerSetup> record_{"setup"};
    base::Locked<std::optional<ServerSecrets>> secrets_{"setup"};
};

} // namespace ports
