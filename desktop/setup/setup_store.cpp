/*
 * Answers reads of the set-up from one held copy and sends changes to the disk first and to that
 * copy second, so a failed write leaves memory as it was. A change of the set-up starts from the
 * file as it is now, not from the held values. The file lock spans a whole change, while the setup
 * lock is taken inside it for short steps on the held copy. In a for-this-run store the changes go
 * to the held copy alone. The port methods at the end translate between the port's types and the
 * stored ones and leave locking, writing and the refused mark to the methods above them.
 */
#include "desktop/setup/setup_store.h"

#include "base/file.h"

#include <spdlog/spdlog.h>

namespace {

namespace fs = std::filesystem;
using desktop::setup::Local;
using desktop::setup::Remote;
using desktop::setup::ServerChoice;

// A new kind, or a remote server at another address: the password refused by the old server may work.
bool server_moved(const ServerChoice& before, const ServerChoice& after)
{
    // Exactly one side names a server, so one was chosen for the first time or dropped.
    if (before.has_value() != after.has_value())
        return true;
    if (!before)
        return false;
    if (before->index() != after->index())
        return true;
    // The kinds are equal here, so testing `before` alone makes both std::get calls valid.
    // Remote{"a", 1000} to Remote{"a", 1001} is a move; Local{true} to Local{false} is not, as the
    // start preference has no bearing on a password.
    return std::holds_alternative<Remote>(*before) && std::get<Remote>(*before) != std::get<Remote>(*after);
}

} // namespace

desktop::setup::SetupStore::SetupStore(std::optional<fs::path> data_folder, std::string word,
                                       std::shared_ptr<const platform::credentials::UserProtection> protection,
                                       Keeping keeping)
    : data_folder_(std::move(data_folder)), word_(std::move(word)), protection_(std::move(protection)),
      keeping_(keeping)
{
}

std::optional<ports::ServerSecrets> desktop::setup::SetupStore::read_secrets_file(const fs::path& file) const
{
    auto bytes = base::read_file(file, secrets_file_limit);
    if (!bytes) {
        // No file is the normal state before any password was saved, so only other errors are
        // logged.
        if (bytes.error().code != std::errc::no_such_file_or_directory)
            spdlog::warn("setup.remote: the secrets file cannot be read; no passwords are kept error={}",
                         bytes.error().to_string());
        return std::nullopt;
    }
    if (!platform::credentials::UserProtection::is_protected(*bytes))
        return parse_secrets(*bytes); // written before the protection; the next save protects it
    if (!protection_) {
        spdlog::warn("setup.remote: the secrets file is protected and cannot be opened here");
        return std::nullopt;
    }
    auto plain = protection_->unprotect(*bytes);
    if (!plain) {
        spdlog::warn("setup.remote: the secrets file could not be unprotected error={}", plain.error().to_string());
        return std::nullopt;
    }
    return parse_secrets(*plain);
}

std::optional<fs::path> desktop::setup::SetupStore::setup_path() const
{
    return data_folder_ ? std::optional(setup_file_path(*data_folder_, word_)) : std::nullopt;
}

std::optional<fs::path> desktop::setup::SetupStore::secrets_path() const
{
    return data_folder_ ? std::optional(secrets_file_path(*data_folder_, word_)) : std::nullopt;
}

desktop::setup::HeldSetup desktop::setup::SetupStore::load_setup() const
{
    // Without a data folder the result is an empty HeldSetup. The two paths dereferenced below
    // have a value only because of this check.
    HeldSetup held;
    if (!data_folder_)
        return held;
    auto loaded = load_setup_file(*setup_path());
    held.values = std::move(loaded.file.values);
    held.kept_aside = std::move(loaded.kept_aside);
    held.secrets = read_secrets_file(*secrets_path());
    return held;
}

// The first caller loads the files while holding the setup lock, so others wait for that load
// instead of starting their own. `f` runs under the same lock and must not call anything that
// takes it again, such as current_setup or save_remote_secrets. The plain `auto` return type makes
// the result a copy, which stays valid after the lock is released.
template <typename F> auto desktop::setup::SetupStore::with_held(F&& f)
{
    auto held = held_.lock_taking_over();
    if (!*held)
        *held = load_setup();
    return f(**held);
}

desktop::setup::HeldSetup desktop::setup::SetupStore::current_setup()
{
    return with_held([](HeldSetup& held) { return held; });
}

void desktop::setup::SetupStore::reload_setup()
{
    // Taken like a change takes it: a change saved while the files are read (the passwords may wait on the
    // keyring) would otherwise be replaced in the held setup by what the files said before it.
    auto file_lock = file_lock_.lock_taking_over();
    // Read before the setup lock is taken, so that current_setup can go on answering from the copy
    // already held while the disk or the keyring is slow.
    HeldSetup fresh = load_setup();
    *held_.lock_taking_over() = std::move(fresh);
}

// Takes no file lock itself: the callers in this class already hold it, and a new caller has to
// take it first.
bool desktop::setup::SetupStore::save_remote_secrets(const ports::ServerSecrets& secrets)
{
    // Tested before `keeping_`, so without a data folder even a for-this-run store refuses
    // passwords.
    if (!data_folder_)
        return false;
    if (keeping_ == Keeping::for_this_run) {
        with_held([&](HeldSetup& held) { held.secrets = secrets; });
        return true;
    }
    std::string bytes = secrets_text(secrets);
    bool is_protected = false;
    if (protection_) {
        if (auto sealed = protection_->protect(bytes)) {
            bytes = std::move(*sealed);
            is_protected = true;
        } else {
            // Refusing to save would leave a self-hosted server unusable on a desktop without a keyring; the file
            // stays readable by its owner only, and the player is told.
            spdlog::warn("setup.remote: the passwords are kept unprotected; the Secret Service cannot be used "
                         "error={}",
                         sealed.error().to_string());
        }
    }
    auto written = write_private_file(*secrets_path(), bytes);
    if (!written) {
        spdlog::warn("setup.remote: the secrets file could not be written code=write_denied kind={}",
                     written.error().code.message());
        return false;
    }
    // Set only after the write succeeded, so the flag describes the file that was really saved. A
    // failed save leaves both it and the held secrets alone.
    unprotected_ = !is_protected;
    with_held([&](HeldSetup& held) { held.secrets = secrets; });
    return true;
}

std::optional<bool> desktop::setup::SetupStore::mark_refused(const std::string& host, std::uint16_t port,
                                                            const std::string& rcon_password)
{
    // The read that decides and the write under one holding of the file lock: a save of new passwords in between
    // would otherwise be replaced by the old ones, marked refused.
    auto file_lock = file_lock_.lock_taking_over();
    // A copy, so the setup lock is free again when save_remote_secrets takes it below.
    auto held = current_setup();
    const auto* remote = held.values.server ? std::get_if<Remote>(&*held.values.server) : nullptr;
    // The answer of a server may arrive after the player changed the address or the password.
    // Comparing all three keeps a late refusal of an old password from marking the new one.
    if (!remote || remote->host != host || remote->port != port || !held.secrets
        || held.secrets->rcon_password != rcon_password)
        return std::nullopt;
    if (held.secrets->refused)
        return true;
    auto secrets = *held.secrets;
    secrets.refused = true;
    return save_remote_secrets(secrets);
}

bool desktop::setup::SetupStore::update_setup_file(const std::function<void(SetupValues&)>& change)
{
    if (!data_folder_)
        return false;
    auto file_lock = file_lock_.lock_taking_over();
    if (keeping_ == Keeping::for_this_run) {
        // Nothing on the disk changes: the held values are the run's own from their first read on.
        SetupValues before;
        SetupValues after;
        // `change` runs under the setup lock here, so it must not call back into this store. The
        // values before and after are copied out because the refused mark is cleared through
        // save_remote_secrets, which needs that lock itself.
        auto refused = with_held([&](HeldSetup& held) {
            before = held.values;
            change(held.values);
            after = held.values;
            return held.secrets && held.secrets->refused ? held.secrets : std::nullopt;
        });
        if (refused && server_moved(before.server, after.server)) {
            refused->refused = false;
            save_remote_secrets(*refused);
        }
        return true;
    }
    fs::path path = *setup_path();
    // Read again from the disk, so a change another process wrote since the first load is kept and
    // reaches the held values as well.
    LoadedSetupFile loaded = load_setup_file(path);
    SetupFile& file = loaded.file;
    SetupValues before = file.values;
    SetupValues after = before;
    change(after);

    std::error_code ec;
    // Asked after the load, which may have moved a broken file aside. The file then counts as
    // absent and is written anew even when `change` altered nothing. An existing file with equal
    // values is not rewritten.
    bool exists = fs::exists(path, ec);
    if (after != before || !exists) {
        std::string text = setup_file_text(std::move(file.members), after);
        // What other programs keep in the file is carried along only while the whole still reads back: read compact
        // and written back indented, it may pass what a start reads, and the player's choices would go with it.
        if (text.size() > setup_file_limit) {
            spdlog::warn("setup: the setup file's other members would make it longer than it is read; only the "
                         "launcher's own are kept bytes={} limit={}",
                         text.size(), setup_file_limit);
            text = setup_file_text(base::json::Object(), after);
        }
        auto written = write_private_file(path, text);
        if (!written) {
            spdlog::warn("setup: the setup file could not be written code=write_denied kind={}",
                         written.error().code.message());
            return false;
        }
    }

    // Reached only when the file is written or needed no write. `kept_aside` is replaced only if
    // this load moved a file, so a name found earlier in the run is not lost.
    auto refused = with_held([&](HeldSetup& held) {
        held.values = after;
        if (loaded.kept_aside)
            held.kept_aside = loaded.kept_aside;
        return held.secrets && held.secrets->refused ? held.secrets : std::nullopt;
    });
    // With a refused password, going from Remote{"a", 1000} to Remote{"b", 1000} saves the same
    // passwords again with the mark off, so they can be tried at the new address. A change of the
    // CS2 folder alone leaves the mark.
    if (refused && server_moved(before.server, after.server)) {
        refused->refused = false;
        save_remote_secrets(*refused);
    }
    return true;
}

namespace {

// The start preference lies inside Local but beside the server in the port's type, so it is copied
// only for a local server. A remote or absent one leaves the port's own default.
ports::ServerSetup port_view(const desktop::setup::SetupValues& values)
{
    ports::ServerSetup setup;
    setup.cs2_root = values.cs2_root;
    setup.later = values.later;
    setup.done = values.done;
    if (values.server) {
        if (const auto* local = std::get_if<Local>(&*values.server)) {
            setup.server = ports::LocalServer{};
            setup.autostart = local->autostart;
        } else {
            const auto& remote = std::get<Remote>(*values.server);
            setup.server = ports::RemoteServer{remote.host, remote.port};
        }
    }
    return setup;
}

} // namespace

ports::ServerSetup desktop::setup::SetupStore::current()
{
    HeldSetup held = current_setup();
    ports::ServerSetup setup = port_view(held.values);
    // Added here and not in port_view, so an edit passed to update neither sees this name nor can
    // change it.
    setup.broken_file_kept_as = std::move(held.kept_aside);
    return setup;
}

base::Result<void, ports::SetupSaveError> desktop::setup::SetupStore::update(
    const std::function<void(ports::ServerSetup&)>& edit)
{
    // The edit works on a view of the values just read from the disk, and each field is copied
    // back. The start preference survives only with a local server; for a remote one or none it is
    // dropped.
    bool saved = update_setup_file([&](SetupValues& values) {
        ports::ServerSetup setup = port_view(values);
        edit(setup);
        values.cs2_root = setup.cs2_root;
        values.later = setup.later;
        values.done = setup.done;
        if (!setup.server)
            values.server.reset();
        else if (const auto* remote = std::get_if<ports::RemoteServer>(&*setup.server))
            values.server = Remote{remote->host, remote->port};
        else
            values.server = Local{setup.autostart};
    });
    if (!saved)
        return base::unexpected(ports::SetupFileNotWritten{});
    return {};
}

base::Result<void, ports::SetupSaveError> desktop::setup::SetupStore::save_cs2_root(const std::filesystem::path& folder)
{
    if (!update_setup_file([&](SetupValues& values) { values.cs2_root = folder; }))
        return base::unexpected(ports::SetupFileNotWritten{});
    return {};
}

base::Result<void, ports::SetupSaveError> desktop::setup::SetupStore::forget_cs2_root()
{
    if (!update_setup_file([](SetupValues& values) { values.cs2_root.reset(); }))
        return base::unexpected(ports::SetupFileNotWritten{});
    return {};
}

base::Result<void, ports::SetupSaveError> desktop::setup::SetupStore::put_off()
{
    if (!update_setup_file([](SetupValues& values) { values.later = true; }))
        return base::unexpected(ports::SetupFileNotWritten{});
    return {};
}

base::Result<void, ports::SetupSaveError> desktop::setup::SetupStore::mark_done()
{
    // Both flags change in one write, so the file cannot be left saying that the set-up is
    // finished and still put off.
    if (!update_setup_file([](SetupValues& values) {
            values.later = false;
            values.done = true;
        }))
        return base::unexpected(ports::SetupFileNotWritten{});
    return {};
}

base::Result<void, ports::SetupSaveError> desktop::setup::SetupStore::save_choice(const ports::ServerChoice& choice)
{
    bool saved = update_setup_file([&](SetupValues& values) {
        if (const auto* remote = std::get_if<ports::RemoteServer>(&choice)) {
            values.server = Remote{remote->host, remote->port};
            return;
        }
        // The choice names no start preference: a local server keeps the one it had.
        bool autostart = true;
        // Local{false} chosen again stays Local{false}, which is no change and needs no write.
        // Going from Local{false} to a remote server and back gives Local{true}, since Remote has
        // no place for the preference.
        if (values.server && std::holds_alternative<Local>(*values.server))
            autostart = std::get<Local>(*values.server).autostart;
        values.server = Local{autostart};
    });
    if (!saved)
        return base::unexpected(ports::SetupFileNotWritten{});
    return {};
}

std::optional<ports::ServerSecrets> desktop::setup::SetupStore::secrets()
{
    return current_setup().secrets;
}

base::Result<void, ports::SecretsSaveError> desktop::setup::SetupStore::save_secrets(
    const std::string& rcon_password, const std::optional<std::string>& join_password)
{
    auto file_lock = file_lock_.lock_taking_over();
    // New passwords start without the refused mark, whatever the old ones had.
    if (!save_remote_secrets({rcon_password, join_password, false}))
        return base::unexpected(ports::SecretsFileNotWritten{});
    return {};
}

void desktop::setup::SetupStore::clear_secrets()
{
    auto file_lock = file_lock_.lock_taking_over();
    // A for-this-run store leaves the file of an earlier run in place.
    if (auto path = secrets_path(); path && keeping_ == Keeping::in_files) {
        std::error_code ignored;
        fs::remove(*path, ignored);
    }
    // Going through with_held loads the set-up first if nothing is held yet. Otherwise a later
    // first read would bring back the passwords of a file that was left in place.
    with_held([](HeldSetup& held) { held.secrets.reset(); });
}
