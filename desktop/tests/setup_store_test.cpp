#include "desktop/setup/setup_store.h"

#include "platform/tests/temp_folder.h"

#include "test-support/planted_files.h"
#include "test-support/weighing.h"

#include "base/file.h"

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

namespace {

namespace fs = std::filesystem;
using platform::credentials::CredentialStore;
using platform::credentials::Entry;
using platform::credentials::StoreError;
using desktop::setup::Local;
using desktop::setup::Remote;
using desktop::setup::SetupStore;
using desktop::setup::SetupValues;

// The held secrets' refused mark, as the setup's readers see it; false without secrets.
bool refused(SetupStore& store)
{
    auto secrets = store.secrets();
    return secrets && secrets->refused;
}

// The user's credential store, in memory; `down` makes it unreachable.
class MemoryStore : public CredentialStore {
public:
    base::Result<std::optional<std::string>, StoreError> read(const Entry& entry) override
    {
        if (down)
            return base::unexpected(StoreError{"no session bus"});
        auto found = entries.find(entry.account);
        return found == entries.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    base::Result<void, StoreError> write(const Entry& entry, const std::string& secret) override
    {
        if (down)
            return base::unexpected(StoreError{"no session bus"});
        entries[entry.account] = secret;
        return {};
    }
    base::Result<void, StoreError> remove(const Entry& entry) override
    {
        entries.erase(entry.account);
        return {};
    }
    std::map<std::string, std::string> entries;
    bool down = false;
};

// A credential store whose next read, once armed, waits until it is let go: a save caught inside its protection.
class OneGateStore : public MemoryStore {
public:
    base::Result<std::optional<std::string>, StoreError> read(const Entry& entry) override
    {
        std::unique_lock lock(mutex);
        if (armed) {
            armed = false;
            entered = true;
            changed.notify_all();
            changed.wait(lock, [&] { return released; });
        }
        return MemoryStore::read(entry);
    }
    std::mutex mutex;
    std::condition_variable changed;
    bool armed = false;
    bool entered = false;
    bool released = false;
};

// Far above the few hundred bytes the store writes.
constexpr std::uintmax_t test_file_limit = 1 << 20;

class SetupStoreTest : public ::testing::Test {
protected:
    fs::path folder() const { return temp_.path() / "tolvo"; }
    fs::path setup_file() const { return folder() / "setup-nightly.json"; }
    fs::path secrets_file() const { return folder() / "server-secret-nightly.json"; }
    std::string read(const fs::path& file) const
    {
        return base::read_file(file, test_file_limit).value_or("<missing>");
    }
    void write(const fs::path& file, const std::string& text)
    {
        fs::create_directories(file.parent_path());
        ASSERT_TRUE(base::write_file_atomic(file, text, ".t").has_value());
    }

    platform::testing::TempFolder temp_;
    SetupStore store_{folder(), "nightly"};
};

TEST_F(SetupStoreTest, NoFileGivesDefaultsAndAFirstChangeCreatesIt)
{
    auto held = store_.current_setup();
    EXPECT_EQ(held.values, SetupValues{});
    EXPECT_FALSE(held.secrets);
    EXPECT_TRUE(store_.update_setup_file([](SetupValues&) {}));
    EXPECT_EQ(read(setup_file()), "{\n  \"version\": 1,\n  \"later\": false,\n  \"done\": false\n}\n");
}

TEST_F(SetupStoreTest, ChangesKeepUnknownMembersAndSkipNeedlessWrites)
{
    write(setup_file(), R"({"version":1,"mine":"kept","server":{"kind":"local","y":true},"done":false})");
    EXPECT_EQ(store_.current_setup().values.server, desktop::setup::ServerChoice(Local{true}));

    ASSERT_TRUE(store_.update_setup_file([](SetupValues& values) { values.done = true; }));
    std::string text = read(setup_file());
    EXPECT_NE(text.find("\"mine\": \"kept\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"y\": true"), std::string::npos) << text;
    EXPECT_TRUE(store_.current_setup().values.done);

    // The same values again: the file is not touched.
    auto stamp = fs::last_write_time(setup_file());
    fs::last_write_time(setup_file(), stamp - std::chrono::hours(1));
    stamp = fs::last_write_time(setup_file());
    ASSERT_TRUE(store_.update_setup_file([](SetupValues& values) { values.done = true; }));
    EXPECT_EQ(fs::last_write_time(setup_file()), stamp);
}

// Another program's members, read compact and written back indented, may pass what a start reads: the player's own
// choices must still read back, and then they alone are written.
TEST_F(SetupStoreTest, OtherMembersTooWideToReadBackGiveWayToThePlayersChoices)
{
    std::string many = "[1";
    while (many.size() < desktop::setup::setup_file_limit / 2)
        many += ",1";
    many += "]";
    write(setup_file(), R"({"version":1,"mine":"kept","other":)" + many + "}");
    ASSERT_EQ(store_.current_setup().values, SetupValues{});

    ASSERT_TRUE(store_.update_setup_file([](SetupValues& values) {
        values.done = true;
        values.server = Local{false};
    }));
    EXPECT_LE(fs::file_size(setup_file()), desktop::setup::setup_file_limit);
    SetupStore again{folder(), "nightly"};
    EXPECT_TRUE(again.current_setup().values.done);
    EXPECT_EQ(again.current_setup().values.server, desktop::setup::ServerChoice(Local{false}));
}

// A setup file that is there but cannot be taken (empty, cut in half, of a newer launcher) gives the defaults, and is
// kept aside and said so, in the log and to the pages: the next step of the set-up then writes a file of its own and
// never over the player's earlier choices, a self-hosted server's address among them.
TEST_F(SetupStoreTest, ABrokenFileIsKeptAsideAndSaidSoAndAChangeWritesAFileOfItsOwn)
{
    const std::string whole = R"({"version":1,"server":{"kind":"remote","host":"10.0.0.5","port":27015},"done":true})";
    struct Case {
        const char* name;
        std::string text;
        const char* said;
    };
    const Case cases[] = {
        {"empty", "", "the file is empty"},
        {"cut in half", whole.substr(0, whole.size() / 2), "the file is no setup file this launcher reads"},
        {"of a newer launcher", R"({"version":2,"cs2":{"root":"/x"}})", "the file is no setup file this launcher reads"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder());
        write(setup_file(), c.text);
        std::ostringstream log;
        auto previous = spdlog::default_logger();
        spdlog::set_default_logger(
            std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(log)));
        SetupStore store(folder(), "nightly");
        auto held = store.current_setup();
        spdlog::set_default_logger(previous);
        EXPECT_EQ(held.values, SetupValues{});
        ASSERT_TRUE(held.kept_aside.has_value()) << log.str();
        EXPECT_EQ(held.kept_aside->parent_path(), folder());
        EXPECT_TRUE(held.kept_aside->filename().string().starts_with("setup-nightly.json.broken-"))
            << held.kept_aside->string();
        EXPECT_EQ(read(*held.kept_aside), c.text);
        EXPECT_EQ(store.current().broken_file_kept_as, held.kept_aside);
        EXPECT_NE(log.str().find(std::string("setup: the setup file is broken; the set-up starts again and the file "
                                             "is kept aside error=") + c.said + " aside=" + held.kept_aside->string()),
                  std::string::npos)
            << log.str();

        ASSERT_TRUE(store.update_setup_file([](SetupValues& values) { values.later = true; }));
        EXPECT_EQ(read(setup_file()), "{\n  \"version\": 1,\n  \"later\": true,\n  \"done\": false\n}\n");
        EXPECT_EQ(read(*held.kept_aside), c.text) << "the broken file is never written over";
    }
}

TEST_F(SetupStoreTest, ANewServerAddressClearsARefusedPassword)
{
    write(setup_file(), R"({"version":1,"server":{"kind":"remote","host":"h","port":1}})");
    write(secrets_file(), R"({"rcon_password":"pw","refused":true})");
    EXPECT_TRUE(refused(store_));

    ASSERT_TRUE(store_.update_setup_file([](SetupValues& values) { values.later = true; }));
    EXPECT_TRUE(refused(store_)) << "only a change of the server clears the mark";

    ASSERT_TRUE(store_.update_setup_file([](SetupValues& values) { values.server = Remote{"h", 2}; }));
    EXPECT_FALSE(refused(store_));
    EXPECT_EQ(read(secrets_file()), "{\"rcon_password\":\"pw\"}\n");
}

TEST_F(SetupStoreTest, AFailedWriteIsLoggedAndChangesNothingHeld)
{
    std::ostringstream log;
    auto logger = std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
    auto previous = spdlog::default_logger();
    spdlog::set_default_logger(logger);

    // The data folder's place is taken by a file, so nothing can be written below it.
    write(temp_.path() / "blocked", "x");
    SetupStore blocked(temp_.path() / "blocked", "dev");
    EXPECT_FALSE(blocked.update_setup_file([](SetupValues& values) { values.done = true; }));
    EXPECT_FALSE(blocked.current_setup().values.done);
    auto put_off = blocked.put_off();
    ASSERT_FALSE(put_off);
    EXPECT_TRUE(std::holds_alternative<ports::SetupFileNotWritten>(put_off.error()));
    EXPECT_EQ(ports::to_string(put_off.error()), "the setup file could not be written");
    EXPECT_FALSE(blocked.current().later);
    // A password no path or text of the log holds by chance: the temporary folder's random name once held "pw".
    const std::string password = "Secret-Password-9";
    EXPECT_FALSE(blocked.save_remote_secrets({password, std::nullopt, false}));
    auto secrets = blocked.save_secrets(password, std::nullopt);
    ASSERT_FALSE(secrets);
    EXPECT_TRUE(std::holds_alternative<ports::SecretsFileNotWritten>(secrets.error()));
    EXPECT_FALSE(blocked.current_setup().secrets);
    spdlog::set_default_logger(previous);
    EXPECT_NE(log.str().find("setup: the setup file could not be written code=write_denied"), std::string::npos)
        << log.str();
    EXPECT_NE(log.str().find("setup.remote: the secrets file could not be written code=write_denied"),
              std::string::npos);
    EXPECT_EQ(log.str().find(password), std::string::npos) << "no password in the log";
}

// A pipe, a link to an endless device or a file longer than any the launcher writes, in place of the setup file or
// the secrets file: refused at once and said so, with little memory; that file counts as absent, the other one reads.
TEST_F(SetupStoreTest, WhatIsNoSetupOrSecretsFileIsRefusedAtOnceAndSaidSo)
{
    WEIGHS_MEMORY();
    const std::string setup = R"({"version":1,"later":true})";
    const std::string secrets = R"({"rcon_password":"pw"})";
    struct Target {
        std::string name;
        fs::path file;
        std::uintmax_t limit;
        std::string good;
        std::string said;
    };
    const Target targets[] = {
        {"setup", setup_file(), desktop::setup::setup_file_limit, setup,
         "setup: the setup file cannot be read and counts as absent error=could not "},
        {"secrets", secrets_file(), desktop::setup::secrets_file_limit, secrets,
         "setup.remote: the secrets file cannot be read; no passwords are kept error=could not "},
    };
    for (const auto& target : targets) {
        for (const auto& planted : test_support::planted_files()) {
            SCOPED_TRACE(target.name + " " + planted.name);
            write(setup_file(), setup);
            write(secrets_file(), secrets);
            planted.plant(target.file, target.limit, target.good);
            std::ostringstream log;
            auto previous = spdlog::default_logger();
            spdlog::set_default_logger(
                std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(log)));
            test_support::reset_peak();
            const long before = test_support::peak_kib();
            desktop::setup::HeldSetup held;
            bool returned = test_support::returns_without_waiting(
                target.file, [&] { held = SetupStore(folder(), "nightly").load_setup(); });
            const long grown = test_support::peak_kib() - before;
            spdlog::set_default_logger(previous);
            EXPECT_TRUE(returned) << "the read waited on what is at the file";
            EXPECT_LT(grown, 8 * 1024) << "KiB taken";
            EXPECT_EQ(held.values.later, target.name != "setup");
            EXPECT_EQ(held.secrets.has_value(), target.name != "secrets");
            EXPECT_NE(log.str().find(target.said), std::string::npos) << log.str();
            EXPECT_NE(log.str().find(target.file.string()), std::string::npos) << log.str();
        }
        test_support::write_padded(target.file, target.good, target.limit);
        auto held = SetupStore(folder(), "nightly").load_setup();
        EXPECT_TRUE(held.values.later && held.secrets) << target.name << " at the limit reads";
    }

    // A change replaces the pipe with a good setup file.
    test_support::planted_files().front().plant(setup_file(), desktop::setup::setup_file_limit, setup);
    ASSERT_TRUE(store_.update_setup_file([](SetupValues& values) { values.done = true; }));
    EXPECT_TRUE(SetupStore(folder(), "nightly").load_setup().values.done);
}

TEST_F(SetupStoreTest, WithoutADataFolderNothingIsReadOrWritten)
{
    SetupStore none(std::nullopt, "stable");
    EXPECT_FALSE(none.update_setup_file([](SetupValues& values) { values.done = true; }));
    EXPECT_FALSE(none.save_remote_secrets({"pw", std::nullopt, false}));
    EXPECT_EQ(none.current().server, std::nullopt);
}

// A run that was told at its start that nothing of it is kept reads what an earlier run left and goes through its
// set-up all the same: each change holds until the run ends, and no file is written or removed, also where the
// disk would take one.
TEST_F(SetupStoreTest, ForThisRunOnlyChangesHoldAndNoFileIsTouched)
{
    write(setup_file(), R"({"version":1,"server":{"kind":"remote","host":"old","port":27015},"done":true})");
    write(secrets_file(), R"({"rcon_password":"old","refused":true})" "\n");
    const std::string setup_before = read(setup_file());
    const std::string secrets_before = read(secrets_file());
    SetupStore run(folder(), "nightly", nullptr, desktop::setup::Keeping::for_this_run);
    ports::Setup& port = run;
    EXPECT_EQ(port.current().server, std::optional<ports::ServerChoice>(ports::RemoteServer{"old", 27015}));
    ASSERT_TRUE(port.secrets());
    EXPECT_TRUE(port.secrets()->refused);

    EXPECT_TRUE(port.put_off());
    EXPECT_TRUE(port.save_cs2_root("/games/cs2"));
    // A new address clears the held refusal, as with files.
    EXPECT_TRUE(port.save_choice(ports::RemoteServer{"new", 27016}));
    ASSERT_TRUE(port.secrets());
    EXPECT_FALSE(port.secrets()->refused);
    EXPECT_TRUE(port.save_secrets("rc", std::string("join")));
    auto now = port.current();
    EXPECT_TRUE(now.later);
    EXPECT_EQ(now.cs2_root, fs::path("/games/cs2"));
    EXPECT_EQ(now.server, std::optional<ports::ServerChoice>(ports::RemoteServer{"new", 27016}));
    EXPECT_EQ(port.secrets()->join_password, "join");
    port.clear_secrets();
    EXPECT_FALSE(port.secrets());

    EXPECT_EQ(read(setup_file()), setup_before);
    EXPECT_EQ(read(secrets_file()), secrets_before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 2);
}

TEST_F(SetupStoreTest, ThePortSavesChoicesAndSecrets)
{
    ports::Setup& port = store_;
    EXPECT_TRUE(port.save_choice(ports::RemoteServer{"srv", 27015}));
    EXPECT_EQ(port.current().server, std::optional<ports::ServerChoice>(ports::RemoteServer{"srv", 27015}));
    EXPECT_TRUE(port.save_secrets("rc", std::string("join")));
    EXPECT_EQ(read(secrets_file()), "{\"rcon_password\":\"rc\",\"join_password\":\"join\"}\n");
    EXPECT_EQ(port.secrets()->join_password, "join");

    // Another store over the same files (the next start) sees what was saved.
    SetupStore next(folder(), "nightly");
    EXPECT_EQ(next.current().server, std::optional<ports::ServerChoice>(ports::RemoteServer{"srv", 27015}));
    EXPECT_EQ(next.secrets()->rcon_password, "rc");

    port.clear_secrets();
    EXPECT_FALSE(fs::exists(secrets_file()));
    EXPECT_FALSE(port.secrets());

    ASSERT_TRUE(store_.update_setup_file([](SetupValues& values) { values.server = Local{false}; }));
    EXPECT_TRUE(port.save_choice(ports::LocalServer{}));
    EXPECT_FALSE(port.current().autostart) << "a local server keeps its start preference";

    // A CS2 folder that is gone is forgotten; the rest of the setup stays, also for the next start.
    ASSERT_TRUE(store_.update_setup_file([](SetupValues& values) { values.cs2_root = "/games/cs2"; }));
    EXPECT_TRUE(port.forget_cs2_root());
    EXPECT_FALSE(port.current().cs2_root);
    EXPECT_EQ(port.current().server, std::optional<ports::ServerChoice>(ports::LocalServer{}));
    EXPECT_FALSE(SetupStore(folder(), "nightly").current().cs2_root);

    // Putting the set-up off keeps the rest of it, also for the next start.
    EXPECT_TRUE(port.put_off());
    EXPECT_TRUE(port.current().later);
    auto after = SetupStore(folder(), "nightly").current();
    EXPECT_TRUE(after.later);
    EXPECT_EQ(after.server, std::optional<ports::ServerChoice>(ports::LocalServer{}));

    // Choosing a CS2 folder keeps a set-up that was put off put off, also for the next start.
    EXPECT_TRUE(port.save_cs2_root("/games/Counter-Strike Global Offensive"));
    auto chosen = SetupStore(folder(), "nightly").current();
    EXPECT_EQ(chosen.cs2_root, fs::path("/games/Counter-Strike Global Offensive"));
    EXPECT_TRUE(chosen.later);
}

// The passwords' life: forgotten before anything was read, saved again after a refusal, and a join password that
// goes away when saved without one.
TEST_F(SetupStoreTest, PasswordsForgottenFirstAndSavedAgain)
{
    write(secrets_file(), "{\"rcon_password\":\"old\",\"refused\":true}\n");
    write(setup_file(), "{}");
    SetupStore first(folder(), "nightly");
    first.clear_secrets();
    EXPECT_FALSE(fs::exists(secrets_file()));
    EXPECT_FALSE(first.secrets());
    first.clear_secrets();
    EXPECT_FALSE(first.secrets());

    write(secrets_file(), "{\"rcon_password\":\"old\",\"refused\":true}\n");
    SetupStore second(folder(), "nightly");
    EXPECT_TRUE(refused(second));
    ASSERT_TRUE(second.save_secrets("new", std::string("join")));
    EXPECT_FALSE(refused(second));
    ASSERT_TRUE(second.save_secrets("new", std::nullopt));
    EXPECT_EQ(second.secrets()->join_password, std::nullopt);
    EXPECT_EQ(read(secrets_file()), "{\"rcon_password\":\"new\"}\n");
}

TEST_F(SetupStoreTest, ThePasswordsAreKeptProtectedForTheUserAndAPlainFileIsProtectedAtTheNextSave)
{
    auto keys = std::make_shared<MemoryStore>();
    auto protection = std::make_shared<const platform::credentials::UserProtection>(
        keys, Entry{"quarro-launcher", "server-secret-nightly"});

    // A file from before the protection is read as it is.
    write(secrets_file(), "{\"rcon_password\":\"old-pass\"}\n");
    SetupStore store(folder(), "nightly", protection);
    ASSERT_TRUE(store.current_setup().secrets);
    EXPECT_EQ(store.current_setup().secrets->rcon_password, "old-pass");

    ASSERT_TRUE(store.save_secrets("Remote-Pass_7", std::string("join-me")).has_value());
    std::string bytes = read(secrets_file());
    EXPECT_TRUE(platform::credentials::UserProtection::is_protected(bytes));
    EXPECT_EQ(bytes.find("Remote-Pass_7"), std::string::npos) << "no password at rest";
    EXPECT_EQ(bytes.find("join-me"), std::string::npos);
    EXPECT_EQ(fs::status(secrets_file()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(store.secrets_unprotected());

    SetupStore again(folder(), "nightly", protection);
    auto secrets = again.current_setup().secrets;
    ASSERT_TRUE(secrets);
    EXPECT_EQ(secrets->rcon_password, "Remote-Pass_7");
    EXPECT_EQ(secrets->join_password, std::optional<std::string>("join-me"));
    EXPECT_FALSE(SetupStore(folder(), "nightly").current_setup().secrets) << "nothing opens without the key";

    // A changed file reads as no secrets.
    bytes[bytes.size() - 3] = static_cast<char>(bytes[bytes.size() - 3] ^ 0x20);
    write(secrets_file(), bytes);
    EXPECT_FALSE(SetupStore(folder(), "nightly", protection).current_setup().secrets);
}

TEST_F(SetupStoreTest, PasswordsAsLongAsTheFormSendsReadBackPlainAndProtected)
{
    // A password of the whole form body, each byte one JSON writes at its longest.
    const std::string rcon(web::default_body_limit - 64, '\x01');
    auto keys = std::make_shared<MemoryStore>();
    const std::pair<const char*, std::shared_ptr<const platform::credentials::UserProtection>> cases[] = {
        {"plain", nullptr},
        {"protected", std::make_shared<const platform::credentials::UserProtection>(
                          keys, Entry{"quarro-launcher", "server-secret-nightly"})},
    };
    for (const auto& [name, protection] : cases) {
        SCOPED_TRACE(name);
        SetupStore store(folder(), "nightly", protection);
        ASSERT_TRUE(store.save_secrets(rcon, std::string("join")).has_value());
        auto secrets = SetupStore(folder(), "nightly", protection).current_setup().secrets;
        ASSERT_TRUE(secrets);
        EXPECT_EQ(secrets->rcon_password, rcon);
        EXPECT_EQ(secrets->join_password, std::optional<std::string>("join"));
    }
}

TEST_F(SetupStoreTest, WithoutASecretServiceThePasswordsAreKeptPlainAndThatIsSaid)
{
    std::ostringstream log;
    auto logger = std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
    auto previous = spdlog::default_logger();
    spdlog::set_default_logger(logger);
    auto keys = std::make_shared<MemoryStore>();
    keys->down = true;
    SetupStore store(folder(), "nightly",
                     std::make_shared<const platform::credentials::UserProtection>(keys, Entry{"q", "s"}));
    ASSERT_TRUE(store.save_secrets("Remote-Pass_7", std::nullopt).has_value());
    spdlog::set_default_logger(previous);
    EXPECT_TRUE(store.secrets_unprotected());
    EXPECT_EQ(read(secrets_file()), "{\"rcon_password\":\"Remote-Pass_7\"}\n");
    EXPECT_NE(log.str().find("setup.remote: the passwords are kept unprotected; the Secret Service cannot be used "
                             "error=no session bus"),
              std::string::npos)
        << log.str();
    EXPECT_EQ(log.str().find("Remote-Pass_7"), std::string::npos);

    keys->down = false;
    ASSERT_TRUE(store.save_secrets("Remote-Pass_7", std::nullopt).has_value());
    EXPECT_FALSE(store.secrets_unprotected());
    EXPECT_TRUE(platform::credentials::UserProtection::is_protected(read(secrets_file())));
}

} // namespace

namespace {

// A credential store whose reads can be held at a gate, as a slow Secret Service holds a reload of the passwords.
class GatedStore : public MemoryStore {
public:
    base::Result<std::optional<std::string>, StoreError> read(const Entry& entry) override
    {
        std::unique_lock lock(mutex_);
        if (closed_) {
            entered_ = true;
            changed_.notify_all();
            changed_.wait(lock, [&] { return !closed_; });
        }
        lock.unlock();
        return MemoryStore::read(entry);
    }
    void close()
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        entered_ = false;
    }
    void open()
    {
        {
            std::lock_guard lock(mutex_);
            closed_ = false;
        }
        changed_.notify_all();
    }
    void wait_entered()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return entered_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool closed_ = false;
    bool entered_ = false;
};

TEST_F(SetupStoreTest, AReloadWhileAChangeIsSavedNeverBringsBackTheOldSetup)
{
    auto keys = std::make_shared<GatedStore>();
    auto protection = std::make_shared<const platform::credentials::UserProtection>(
        keys, Entry{"quarro-launcher", "server-secret-nightly"});
    SetupStore store(folder(), "nightly", protection);
    ASSERT_TRUE(store.update_setup_file([](SetupValues& values) { values.later = false; }));
    ASSERT_TRUE(store.save_secrets("Remote-Pass_7", std::nullopt).has_value());

    // A reload reads the setup file, then waits on the keyring for the passwords; the player puts the setup off
    // meanwhile.
    keys->close();
    std::thread reload([&] { store.reload_setup(); });
    keys->wait_entered();
    std::atomic<bool> saved{false};
    std::thread change([&] {
        EXPECT_TRUE(store.update_setup_file([](SetupValues& values) { values.later = true; }));
        saved = true;
    });
    for (int i = 0; i < 30 && !saved; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    keys->open();
    reload.join();
    change.join();

    EXPECT_TRUE(store.current_setup().values.later) << "the held setup went back to what the file said before";
    EXPECT_TRUE(store.load_setup().values.later);
}

// The mark of a refused password is decided and written under the same lock as a save: a refusal of the old
// password that is being written while the player saves new ones never puts the old ones back.
TEST_F(SetupStoreTest, ARefusalOfTheOldPasswordNeverReplacesNewOnesSavedMeanwhile)
{
    auto keys = std::make_shared<OneGateStore>();
    auto protection = std::make_shared<const platform::credentials::UserProtection>(
        keys, Entry{"quarro-launcher", "server-secret-nightly"});
    SetupStore store(folder(), "nightly", protection);
    ASSERT_TRUE(store.save_choice(ports::RemoteServer{"srv.example", 27015}).has_value());
    ASSERT_TRUE(store.save_secrets("old-pass", std::nullopt).has_value());

    {
        std::lock_guard lock(keys->mutex);
        keys->armed = true;
    }
    std::optional<bool> marked;
    std::thread refusal([&] { marked = store.mark_refused("srv.example", 27015, "old-pass"); });
    {
        std::unique_lock lock(keys->mutex);
        ASSERT_TRUE(keys->changed.wait_for(lock, std::chrono::seconds(10), [&] { return keys->entered; }));
    }
    std::atomic<bool> saved{false};
    std::thread save([&] {
        EXPECT_TRUE(store.save_secrets("new-pass", std::string("join")).has_value());
        saved = true;
    });
    for (int i = 0; i < 50 && !saved; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    {
        std::lock_guard lock(keys->mutex);
        keys->released = true;
        keys->changed.notify_all();
    }
    refusal.join();
    save.join();

    EXPECT_EQ(marked, std::optional<bool>(true)) << "the old password was the saved one when it was refused";
    for (auto secrets : {store.current_setup().secrets, SetupStore(folder(), "nightly", protection).current_setup().secrets}) {
        ASSERT_TRUE(secrets);
        EXPECT_EQ(secrets->rcon_password, "new-pass");
        EXPECT_EQ(secrets->join_password, std::optional<std::string>("join"));
        EXPECT_FALSE(secrets->refused);
    }
    // Another password or another server is not the saved one and marks nothing.
    EXPECT_EQ(store.mark_refused("srv.example", 27015, "old-pass"), std::nullopt);
    EXPECT_EQ(store.mark_refused("srv.example", 27016, "new-pass"), std::nullopt);
    EXPECT_FALSE(store.current_setup().secrets->refused);
    EXPECT_EQ(store.mark_refused("srv.example", 27015, "new-pass"), std::optional<bool>(true));
    EXPECT_TRUE(store.current_setup().secrets->refused);
}

} // namespace
