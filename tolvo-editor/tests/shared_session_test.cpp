// The session file the editor shares with the launcher: the editor's vault on its own, and one sign-in seen by both
// programs, each through its own code.
#include "tolvo-editor/services/files/vault.h"

#include "core/config/core_config.h"
#include "core/session/session.h"
#include "core/session/session_file.h"

#include "platform/data_folders.h"
#include "platform/tests/scoped_env.h"
#include "platform/tests/temp_folder.h"

#include "base/file.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <sstream>
#include <vector>

#include <unistd.h>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;
using editor::Channel;
using editor::vault::Vault;

class SharedSession : public testing::Test {
protected:
    SharedSession() { env_.set("LOCALAPPDATA", temp_.path().string()).unset("USERPROFILE"); }

    fs::path folder() const { return temp_.path() / "tolvo"; }

    // The launcher's session as the launcher builds it: its channel's file word in its data folder.
    session::Session launcher(config::Channel channel) const
    {
        auto store = std::make_shared<session_file::FileSessionStore>(
            session_file::StoreData{std::string(config::file_word(channel)), platform::data_dir()});
        return session::Session(store, std::chrono::nanoseconds(0));
    }

    platform::testing::TempFolder temp_;
    platform::testing::ScopedEnv env_;
};

TEST_F(SharedSession, TheVaultKeepsTheTokenInTheStateFolder)
{
    const Vault vault(Channel::nightly, platform::data_dir());
    EXPECT_EQ(vault.load(), std::nullopt); // no folder, no file yet
    ASSERT_TRUE(vault.save("tok-123"));
    EXPECT_EQ(base::read_file(folder() / "session-nightly", test_file_limit).value(), "tok-123\n");
    EXPECT_EQ(fs::status(folder() / "session-nightly").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(vault.load(), "tok-123");
    EXPECT_EQ(contract::session_file::temporary_name(vault.store()),
              ".session-nightly." + std::to_string(::getpid()) + ".tmp");

    struct Case {
        const char* name;
        std::string content;
        std::optional<std::string> token;
    };
    const Case cases[] = {
        {"TokenAndLineBreak", "abc\n", "abc"},
        {"TrailingSpaces", "abc\r\n   ", "abc"},
        {"LeadingSpaces", " \tabc", "abc"},
        {"OnlyWhiteSpace", " \n\t ", std::nullopt},
        {"Empty", "", std::nullopt},
        {"NotText", "abc\xff", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(base::write_file_atomic(folder() / "session-nightly", c.content, "t").has_value());
        EXPECT_EQ(vault.load(), c.token);
    }

    vault.clear();
    EXPECT_FALSE(fs::exists(folder() / "session-nightly"));
    vault.clear(); // a missing file is no failure
    fs::create_directories(folder() / "session-nightly" / "inside");
    EXPECT_EQ(vault.load(), std::nullopt);
    EXPECT_FALSE(vault.save("tok")); // a folder stands where the file goes
}

TEST_F(SharedSession, ASessionFilePastItsLimitIsUnreadableForBothPrograms)
{
    // Something else written under the session file's name must not be taken into memory whole, by either side.
    const Vault vault(Channel::nightly, platform::data_dir());
    fs::create_directories(folder());
    const fs::path file = folder() / "session-nightly";
    const std::string at_limit = std::string(64 * 1024 - 1, 't') + "\n";
    ASSERT_TRUE(base::write_file_atomic(file, at_limit, "t").has_value());
    // Compared as a flag: a failure would print the whole token.
    const std::string token = at_limit.substr(0, at_limit.size() - 1);
    EXPECT_TRUE(vault.load() == token);
    EXPECT_TRUE(launcher(config::Channel::Staging).cached_token() == token);

    ASSERT_TRUE(base::write_file_atomic(file, at_limit + "t", "t").has_value());
    std::ostringstream log;
    auto previous = spdlog::default_logger();
    spdlog::set_default_logger(
        std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(log)));
    const std::optional<std::string> editor_token = vault.load();
    spdlog::set_default_logger(previous);
    EXPECT_FALSE(editor_token.has_value());
    EXPECT_NE(log.str().find("the session file is unreadable"), std::string::npos) << log.str();
    EXPECT_FALSE(launcher(config::Channel::Staging).cached_token().has_value());
    // The launcher keeps a file that can never hold a sign-in aside, whole, and frees the name for the next one.
    EXPECT_FALSE(fs::exists(file));
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(folder()))
        if (entry.path().filename().string().starts_with("session-nightly.broken-"))
            aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fs::file_size(aside[0]), 64 * 1024 + 1);
}

TEST_F(SharedSession, WithoutAStateFolderNothingIsKept)
{
    env_.unset("LOCALAPPDATA").unset("XDG_STATE_HOME").unset("HOME");
    const Vault vault(Channel::nightly, platform::data_dir());
    EXPECT_EQ(vault.store().data_folder, std::nullopt);
    EXPECT_FALSE(vault.save("tok"));
    EXPECT_EQ(vault.load(), std::nullopt);
    vault.clear();
    EXPECT_FALSE(fs::exists(folder()));
}

TEST_F(SharedSession, ChannelsKeepTheirOwnFiles)
{
    Vault(Channel::dev, platform::data_dir()).save("d");
    Vault(Channel::beta, platform::data_dir()).save("b");
    Vault(Channel::stable, platform::data_dir()).save("s");
    EXPECT_EQ(base::read_file(folder() / "session-dev", test_file_limit).value(), "d\n");
    EXPECT_EQ(base::read_file(folder() / "session-beta", test_file_limit).value(), "b\n");
    EXPECT_EQ(base::read_file(folder() / "session-stable", test_file_limit).value(), "s\n");
    EXPECT_EQ(Vault(Channel::nightly, platform::data_dir()).load(), std::nullopt);
}

TEST_F(SharedSession, ASignInToTheLauncherSignsInTheEditor)
{
    // The launcher's default channel and the editor's share one file; so do the two development and stable builds.
    const std::pair<config::Channel, Channel> pairs[] = {
        {config::Channel::Staging, Channel::nightly},
        {config::Channel::Dev, Channel::dev},
        {config::Channel::Stable, Channel::stable},
    };
    for (const auto& [launcher_channel, editor_channel] : pairs) {
        SCOPED_TRACE(std::string(config::file_word(launcher_channel)));
        session::Session signed_in = launcher(launcher_channel);
        ASSERT_TRUE(signed_in.set_token("launcher-token"));
        EXPECT_EQ(Vault(editor_channel, platform::data_dir()).load(), "launcher-token");

        signed_in.sign_out();
        EXPECT_EQ(Vault(editor_channel, platform::data_dir()).load(), std::nullopt);
    }
}

TEST_F(SharedSession, ASignInToTheEditorSignsInTheLauncher)
{
    // A launcher already running and signed out picks the editor's sign-in up; one started later reads it at once.
    session::Session running = launcher(config::Channel::Staging);
    EXPECT_EQ(running.token(), std::nullopt);
    ASSERT_TRUE(Vault(Channel::nightly, platform::data_dir()).save("editor-token"));
    EXPECT_EQ(running.token(), "editor-token");
    EXPECT_EQ(launcher(config::Channel::Staging).cached_token(), "editor-token");

    // Signing out in the editor leaves the launcher's next start signed out.
    Vault(Channel::nightly, platform::data_dir()).clear();
    EXPECT_EQ(launcher(config::Channel::Staging).cached_token(), std::nullopt);
}

} // namespace
