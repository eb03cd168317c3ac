#pragma once
// The desktop's setup store: the setup file and the secrets file held in memory after their first read, changed
// one at a time and written whole. It is the launcher's ports::Setup.
#include "desktop/setup/setup_file.h"

#include "core/ports/setup.h"

#include "platform/credentials/protected_bytes.h"

#include "base/locked.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace desktop::setup {

// What the store holds in memory: the values of the setup file and the secrets.
struct HeldSetup {
    SetupValues values;
    std::optional<ports::ServerSecrets> secrets;
    // Where the broken setup file this run found was kept aside; the set-up started again from the defaults.
    std::optional<std::filesystem::path> kept_aside;
};

// Where the store's changes go: into the files, or, in a run whose data folder takes no files (the player was told
// at its start that nothing of it is kept), into memory alone, where they hold until the run ends.
enum class Keeping { in_files, for_this_run };

class SetupStore final : public ports::Setup {
public:
    // `data_folder`: none means that nothing is read or written. `word`: the channel's file word. `protection`
    // seals the secrets file for the user; without it (or while it cannot be used) the file holds plain text.
    // `keeping`: for_this_run still reads the files an earlier run left, and writes none.
    SetupStore(std::optional<std::filesystem::path> data_folder, std::string word,
               std::shared_ptr<const platform::credentials::UserProtection> protection = nullptr,
               Keeping keeping = Keeping::in_files);

    const std::optional<std::filesystem::path>& data_folder() const { return data_folder_; }
    std::optional<std::filesystem::path> setup_path() const;
    std::optional<std::filesystem::path> secrets_path() const;

    // Reads both files without any lock; missing or bad files give the defaults and no secrets.
    HeldSetup load_setup() const;
    // A copy of the held setup, loaded on first use; after that never touches the disk.
    HeldSetup current_setup();
    // Reads both files again and replaces the held setup (files changed behind the store).
    void reload_setup();
    // Writes the secrets file, then holds the secrets (for this run only: holds them). False (logged) when there is
    // no data folder or the write fails; the held secrets stay as they were then.
    bool save_remote_secrets(const ports::ServerSecrets& secrets);
    // Marks the held passwords refused when the setup still names the self-hosted server at `host`:`port` with
    // `rcon_password`. Nothing when it names another server or password; otherwise whether the mark is kept (it was
    // there already, or the secrets file was written).
    std::optional<bool> mark_refused(const std::string& host, std::uint16_t port, const std::string& rcon_password);
    // Applies `change` to the values of the setup file as it is on disk and writes the file when a value changed
    // (or when there is no file yet), then holds the new values. A new server kind or address clears a refused
    // mark of the secrets; for this run only, applies it to the held values alone. False (logged) when there is no
    // data folder or the write fails; nothing held changes.
    bool update_setup_file(const std::function<void(SetupValues&)>& change);

    // ports::Setup
    ports::ServerSetup current() override;
    base::Result<void, ports::SetupSaveError> save_choice(const ports::ServerChoice& choice) override;
    base::Result<void, ports::SetupSaveError> save_cs2_root(const std::filesystem::path& folder) override;
    base::Result<void, ports::SetupSaveError> forget_cs2_root() override;
    base::Result<void, ports::SetupSaveError> put_off() override;
    base::Result<void, ports::SetupSaveError> mark_done() override;
    base::Result<void, ports::SetupSaveError> update(
        const std::function<void(ports::ServerSetup&)>& edit) override;
    void reload() override { reload_setup(); }
    std::optional<ports::ServerSecrets> secrets() override;
    base::Result<void, ports::SecretsSaveError> save_secrets(const std::string& rcon_password,
                                                             const std::optional<std::string>& join_password) override;
    void clear_secrets() override;
    bool secrets_unprotected() override { return unprotected_.load(); }

private:
    // The secrets of the file, protected or plain; none when the file is missing or unusable (logged when it is
    // there but cannot be read, is longer than secrets_file_limit, or is protected and cannot be opened).
    std::optional<ports::ServerSecrets> read_secrets_file(const std::filesystem::path& file) const;

    // Runs `f` on the held setup (loaded first when needed) under the setup lock.
    template <typename F> auto with_held(F&& f);

    const std::optional<std::filesystem::path> data_folder_;
    const std::string word_;
    const std::shared_ptr<const platform::credentials::UserProtection> protection_;
    const Keeping keeping_;
    std::atomic<bool> unprotected_{false}; // the last save had to keep the passwords in plain text
    // Order: the file lock first, the setup lock second. Both are taken over when a holder failed: what they
    // guard stays usable (the files are replaced whole, the held copy is replaced whole).
    base::Locked<int> file_lock_{"setup file"};
    base::Locked<std::optional<HeldSetup>> held_{"setup"};
};

} // namespace desktop::setup
