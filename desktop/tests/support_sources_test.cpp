/*
 * Runs desktop::SupportSources against real files in a temporary folder and checks the log files,
 * diagnostics and secrets it gathers. A source is built from a log folder, a state file path and
 * two callbacks, one naming the local server's folder and one giving the plugin's answer. The
 * snapshot takes the log tail and the add-on versions from the named folder, while the secrets
 * depend on the state file. Several tests keep one source and change files or captured variables
 * between calls, which shows that each snapshot is read afresh.
 */
#include "desktop/support_sources.h"

#include "cs2-local-server/token.h"
#include "cs2-server-link/state.h"

#include "test-support/planted_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Nothing creates the folder up front: each test makes it by calling create_directories on
// something inside it, which has to happen before the first stream is opened there.
class SupportSourcesTest : public testing::Test {
protected:
    // Tests in one process share the path, so files left behind would show up in the next test.
    // The member can still be used here, because members are destroyed after the destructor's
    // body.
    ~SupportSourcesTest() override { fs::remove_all(folder); }
    // The process id keeps test programs running at the same time out of each other's files.
    fs::path folder = fs::temp_directory_path() / ("support_sources_test_" + std::to_string(::getpid()));
};

TEST_F(SupportSourcesTest, LogFilesAreTheLaunchersLogsInPathOrder)
{
    // A folder whose name looks like a log's must not be listed. This call also creates the parent
    // folder that the streams below write into.
    fs::create_directories(folder / "launcher.x.log");
    for (const auto* name : {"launcher.log", "other.log", "launcher.2026-01-02.log", "launcher.txt"})
        std::ofstream(folder / name) << "line\n";
    // The link's name fits as well and it leads to a real log, yet it is expected to be left out.
    fs::create_symlink(folder / "launcher.log", folder / "launcher.link.log");

    desktop::SupportSources sources(folder, folder / "no-server.json", nullptr, nullptr);
    // "launcher.2026-01-02.log" comes first because '2' sorts before 'l', although it was written
    // after "launcher.log".
    EXPECT_EQ(sources.log_files(),
              (std::vector<fs::path>{folder / "launcher.2026-01-02.log", folder / "launcher.log"}));
    // A folder that does not exist gives an empty list, just as no folder at all does.
    EXPECT_EQ(desktop::SupportSources(folder / "missing", std::nullopt, nullptr, nullptr).log_files(),
              std::vector<fs::path>{});
    EXPECT_EQ(desktop::SupportSources(std::nullopt, std::nullopt, nullptr, nullptr).log_files(),
              std::vector<fs::path>{});
    // Without a local server's folder its facts are not available, never made up.
    EXPECT_FALSE(sources.diagnostics_snapshot().has_value());
    // The state file named above was never written, so there is nothing to take a secret from.
    EXPECT_TRUE(sources.secrets().empty());
}

TEST_F(SupportSourcesTest, TheLocalServersFilesGiveItsLogTailAnswerAndSecrets)
{
    auto home = folder / "server";
    fs::create_directories(home);
    auto state = server_link::state::ServerState::make(server_link::state::Owner::launcher, 42,
                                                        server_link::state::Layout::home, "127.0.0.1", 27015,
                                                        "rcon-secret-1", home, base::Timestamp::now());
    auto state_file = folder / "server-state.json";
    ASSERT_EQ(server_link::state::write_state_file(state_file, state).kind, server_link::state::WriteKind::written);
    // The token file's place is derived from the state, and a stream does not create missing
    // folders, so they are made first.
    fs::create_directories(server_link::state::token_file_path(state).parent_path());
    std::ofstream(server_link::state::token_file_path(state))
        << local_server::token::encode_token_file("https://api.example/", "gs-token-2", base::Timestamp::now());
    {
        // The inner block closes the stream, so the whole log is on disk before the first snapshot
        // reads it.
        std::ofstream log(home / "server.log");
        for (int i = 0; i < 250; ++i)
            log << "line " << i << "\r\n";
        // A last line without a line break still counts as a line.
        log << "last without end";
    }
    server_link::plugin::PluginInfo info;
    info.version = "0.9.1";
    info.ready = true;
    info.target.kind = server_link::plugin::TargetState::Kind::NoMap;
    // Captured by reference below, so setting it later changes the plugin's answer without
    // building a new source.
    bool answered = false;
    desktop::SupportSources sources(folder, state_file, [home] { return home; },
                                    [&]() -> std::optional<server_link::plugin::PluginInfo> {
        if (!answered)
            return std::nullopt;
        return info;
    });

    auto snapshot = sources.diagnostics_snapshot();
    ASSERT_TRUE(snapshot.has_value());
    ASSERT_EQ(snapshot->server_log.size(), 200u);
    EXPECT_EQ(snapshot->server_log.front(), "line 51");
    EXPECT_EQ(snapshot->server_log.back(), "last without end");
    EXPECT_FALSE(snapshot->tolvo_info.has_value()) << "no answer yet: not available";
    EXPECT_FALSE(snapshot->plugin_version.has_value()) << "no add-ons installed";
    EXPECT_FALSE(snapshot->metamod.has_value());

    // The versions come from the manifest of the release in use, not from a newer one lying beside it.
    auto release = [&](const std::string& name, const std::string& manifest) {
        fs::create_directories(home / "addons" / name / "addons" / "tolvo");
        std::ofstream(home / "addons" / name / "addons" / "tolvo" / "manifest.json") << manifest;
    };
    release("1.4.0-gd7", R"({"version":"1.4.0","channel":"stable","platform":"linux",)"
                         R"("metamod":"2.0.0-git1300 dev","gamedata_revision":7})");
    release("1.5.0-gd8", R"({"version":"1.5.0","channel":"stable","platform":"linux",)"
                         R"("metamod":"2.0.0-git1310 dev","gamedata_revision":8})");
    // The file holds the release's folder name; its line break must not become part of that name.
    // The addons folder exists by now because release() made it.
    std::ofstream(home / "addons" / "current") << "1.4.0-gd7\n";
    snapshot = sources.diagnostics_snapshot();
    ASSERT_TRUE(snapshot.has_value());
    EXPECT_EQ(snapshot->plugin_version, "1.4.0");
    EXPECT_EQ(snapshot->metamod, "2.0.0-git1300 dev");
    EXPECT_EQ(snapshot->server_log.size(), 200u);

    // A manifest that does not read leaves both versions out, and the rest of the snapshot as it was.
    std::ofstream(home / "addons" / "1.4.0-gd7" / "addons" / "tolvo" / "manifest.json") << R"({"version":"1.4.0"})";
    // The shortened manifest is still valid JSON and has a version, but lacks the other members.
    // It is refused as a whole, so not even "1.4.0" is reported.
    snapshot = sources.diagnostics_snapshot();
    ASSERT_TRUE(snapshot.has_value());
    EXPECT_FALSE(snapshot->plugin_version.has_value());
    EXPECT_FALSE(snapshot->metamod.has_value());
    EXPECT_EQ(snapshot->server_log.size(), 200u);
    std::ofstream(home / "addons" / "current") << "1.6.0-gd9\n";
    snapshot = sources.diagnostics_snapshot();
    EXPECT_FALSE(snapshot->plugin_version.has_value()) << "the release in use has no folder";
    EXPECT_FALSE(snapshot->metamod.has_value());

    // The plugin's answer does not depend on the manifest: it appears although the add-on versions
    // are still absent.
    answered = true;
    snapshot = sources.diagnostics_snapshot();
    ASSERT_TRUE(snapshot->tolvo_info.has_value());
    EXPECT_EQ(snapshot->tolvo_info->at("version"), "0.9.1");
    EXPECT_EQ(snapshot->tolvo_info->at("ready"), "true");
    EXPECT_EQ(snapshot->tolvo_info->at("target"), "Failed(NoMap)");
    // The order is fixed: the password from the state file first, then the token from the token
    // file.
    EXPECT_EQ(sources.secrets(), (std::vector<std::string>{"rcon-secret-1", "gs-token-2"}));
}

// A local server whose state file names `home`, with its plugin answering what `info` holds at each call.
desktop::SupportSources sources_of_server(const fs::path& folder, const fs::path& home,
                                          const std::optional<server_link::plugin::PluginInfo>& info)
{
    fs::create_directories(home);
    auto state = server_link::state::ServerState::make(server_link::state::Owner::launcher, 42,
                                                        server_link::state::Layout::home, "127.0.0.1", 27015, "rcon",
                                                        home, base::Timestamp::now());
    auto state_file = folder / "server-state.json";
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot stand in
    // a function that returns one.
    EXPECT_EQ(server_link::state::write_state_file(state_file, state).kind, server_link::state::WriteKind::written);
    // The source keeps a reference to the caller's optional, so the caller must pass a named
    // std::optional that outlives it. A temporary, or a bare PluginInfo converted on the way in,
    // would be gone by the first call. The folder is copied and has no such limit.
    return desktop::SupportSources(folder, state_file, [home] { return home; }, [&info] { return info; });
}

// The facts come from the server's folder as the control names it: also after a stop, a crash or a failed start,
// which leave no state file behind. A control that names no folder (a self-hosted server is chosen) gives none.
TEST_F(SupportSourcesTest, TheServersFolderIsTheOneTheControlNamesWithOrWithoutAStateFile)
{
    auto home = folder / "server";
    fs::create_directories(home / "addons" / "1.4.0-gd7" / "addons" / "tolvo");
    std::ofstream(home / "addons" / "1.4.0-gd7" / "addons" / "tolvo" / "manifest.json")
        << R"({"version":"1.4.0","channel":"stable","platform":"linux","metamod":"2.0.0-git1300 dev",)"
           R"("gamedata_revision":7})";
    std::ofstream(home / "addons" / "current") << "1.4.0-gd7\n";
    std::ofstream(home / "server.log") << "exiting: no map\n";
    // Captured by reference, so the reset further down acts on the same source.
    std::optional<fs::path> named = home;
    desktop::SupportSources sources(folder, folder / "no-state.json", [&named] { return named; }, nullptr);

    auto snapshot = sources.diagnostics_snapshot();
    ASSERT_TRUE(snapshot.has_value());
    EXPECT_EQ(snapshot->server_log, std::vector<std::string>{"exiting: no map"});
    EXPECT_EQ(snapshot->plugin_version, "1.4.0");
    EXPECT_EQ(snapshot->metamod, "2.0.0-git1300 dev");
    EXPECT_FALSE(snapshot->tolvo_info.has_value());
    // The folder alone yields no secrets, even though it was enough for the log and the versions.
    EXPECT_TRUE(sources.secrets().empty());

    named.reset();
    EXPECT_FALSE(sources.diagnostics_snapshot().has_value());
}

// A server log that is a pipe (whose plain open waits for a writer) or a link to an endless device gives no lines,
// at once; the rest of the snapshot is there.
TEST_F(SupportSourcesTest, AServerLogThatIsNoRegularFileGivesNoLinesWithoutWaiting)
{
    auto home = folder / "server";
    // The plugin's answer serves as the rest of the snapshot: its version must still arrive when
    // the log gives nothing.
    std::optional<server_link::plugin::PluginInfo> info = server_link::plugin::PluginInfo{};
    info->version = "0.9.1";
    auto sources = sources_of_server(folder, home, info);
    for (const auto& planted : test_support::planted_files()) {
        if (planted.name != "Fifo" && planted.name != "LinkToDevZero")
            continue;
        SCOPED_TRACE(planted.name);
        planted.plant(home / "server.log", 0, "");
        // Declared anew for each planted file, so a result from the first cannot pass for the
        // second. The callback fills it because the helper itself returns only whether the call
        // came back in time.
        std::optional<ports::DiagnosticsSnapshot> snapshot;
        EXPECT_TRUE(test_support::returns_without_waiting(home / "server.log",
                                                          [&] { snapshot = sources.diagnostics_snapshot(); }));
        ASSERT_TRUE(snapshot.has_value());
        EXPECT_TRUE(snapshot->server_log.empty());
        ASSERT_TRUE(snapshot->tolvo_info.has_value());
        EXPECT_EQ(snapshot->tolvo_info->at("version"), "0.9.1");
    }
}

// A player's name is written into the log as the game got it, not always as UTF-8: each ill-formed byte reads as
// U+FFFD, so that the lines stay text that the diagnostics can carry, and the lines around it are kept as they are.
TEST_F(SupportSourcesTest, BytesOfTheServerLogThatAreNoUtf8ReadAsReplacementCharacters)
{
    auto home = folder / "server";
    // A named variable is needed even for no answer, as the source goes on referring to it.
    const std::optional<server_link::plugin::PluginInfo> no_answer;
    auto sources = sources_of_server(folder, home, no_answer);
    std::ofstream(home / "server.log", std::ios::binary)
        << "joined: Zo\xEB\n"
           "said: \xC3\xA9t\xE9 \xF0\x9F\n"
           "left: \xC3\xA9\n";

    auto snapshot = sources.diagnostics_snapshot();
    ASSERT_TRUE(snapshot.has_value());
    // E9 before a space is a lead byte without its continuation and becomes one U+FFFD. F0 9F is
    // the start of a four-byte sequence that breaks off, and the two bytes together also give just
    // one. C3 A9 is well formed and stays é.
    EXPECT_EQ(snapshot->server_log,
              (std::vector<std::string>{"joined: Zo\uFFFD", "said: \u00E9t\uFFFD \uFFFD", "left: \u00E9"}));
}

TEST_F(SupportSourcesTest, ThePluginsAnswerIsOneTextPerField)
{
    using Kind = server_link::plugin::TargetState::Kind;
    struct Case {
        const char* name;
        server_link::plugin::TargetState target;
        server_link::plugin::SessionState session;
        // Failures are wrapped as Failed(...), and the name inside can differ from the enumerator:
        // ApiUnreachable is written "Unreachable", and a plain Failed becomes Other with its
        // detail.
        const char* target_text;
        const char* session_text;
    };
    const Case cases[] = {
        {"NoTarget", {Kind::NoTarget, ""}, server_link::plugin::SessionState::NoSession, "None", "None"},
        {"Loading", {Kind::Loading, ""}, server_link::plugin::SessionState::Ready, "Loading", "Ready"},
        {"Ready", {Kind::Ready, ""}, server_link::plugin::SessionState::Upgrade, "Ready", "Upgrade"},
        {"NotFound", {Kind::NotFound, ""}, server_link::plugin::SessionState::Ready, "Failed(NotFound)", "Ready"},
        {"Unreachable", {Kind::ApiUnreachable, ""}, server_link::plugin::SessionState::Ready, "Failed(Unreachable)",
         "Ready"},
        {"NoMap", {Kind::NoMap, ""}, server_link::plugin::SessionState::Ready, "Failed(NoMap)", "Ready"},
        // The detail is quoted with its quote, backslash and line break escaped, so it reads as one value.
        {"Other", {Kind::Failed, "bad \"set\"\\x\n"}, server_link::plugin::SessionState::Ready,
         R"(Failed(Other("bad \"set\"\\x\n")))", "Ready"},
    };
    // The one source reads this variable at each snapshot, so assigning to it in the loop is
    // enough to move on to the next case.
    std::optional<server_link::plugin::PluginInfo> answer;
    auto sources = sources_of_server(folder, folder / "server", answer);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object per case leaves map, player and ready at their defaults, which the
        // expected texts "-", no member and "false" rely on.
        server_link::plugin::PluginInfo info;
        // The four numbers all differ, so two fields written under each other's names would fail
        // the comparison.
        info.form = 3;
        info.link = 1;
        info.version = "1.4.0";
        info.channel = "stable";
        info.platform = "linux";
        info.gamedata = 7;
        info.humans = 2;
        info.target = c.target;
        info.session = c.session;
        answer = info;
        auto snapshot = sources.diagnostics_snapshot();
        ASSERT_TRUE(snapshot && snapshot->tolvo_info);
        // Comparing the whole map also catches a member too many, such as a "player" that was
        // never set.
        EXPECT_EQ(*snapshot->tolvo_info, (std::map<std::string, std::string>{{"channel", "stable"},
                                                                             {"form", "3"},
                                                                             {"gamedata", "7"},
                                                                             {"humans", "2"},
                                                                             {"link", "1"},
                                                                             {"map", "-"},
                                                                             {"platform", "linux"},
                                                                             {"ready", "false"},
                                                                             {"session", c.session_text},
                                                                             {"target", c.target_text},
                                                                             {"version", "1.4.0"}}))
            << "no map is written \"-\" and no player value leaves its member out";
    }
    // The answer still holds the last case here; only these two fields change.
    answer->map = "de_nuke";
    answer->player = false;
    auto snapshot = sources.diagnostics_snapshot();
    ASSERT_TRUE(snapshot && snapshot->tolvo_info);
    EXPECT_EQ(snapshot->tolvo_info->at("map"), "de_nuke");
    // A player value of false is written out. Only an unset one leaves the member away.
    EXPECT_EQ(snapshot->tolvo_info->at("player"), "false");
}

TEST_F(SupportSourcesTest, ALargeServerLogIsReadFromItsLastMebibyteOnly)
{
    auto home = folder / "server";
    std::optional<server_link::plugin::PluginInfo> no_answer;
    auto sources = sources_of_server(folder, home, no_answer);
    // 300 lines of 10,000 bytes: the last 1,048,576 bytes begin inside line 195, which is dropped as cut.
    {
        std::ofstream log(home / "server.log", std::ios::binary);
        for (int i = 0; i < 300; ++i) {
            std::string line = "line " + std::to_string(i) + " ";
            // Cuts or pads to 9,999 characters, which with the line break makes exactly 10,000
            // bytes, so line n begins at byte n * 10,000.
            line.resize(9999, 'x');
            log << line << '\n';
        }
    }
    auto snapshot = sources.diagnostics_snapshot();
    ASSERT_TRUE(snapshot.has_value());
    ASSERT_EQ(snapshot->server_log.size(), 104u);
    EXPECT_TRUE(snapshot->server_log.front().starts_with("line 196 "));
    // The full length shows that the first line kept is a whole one and not the rest of a cut
    // line.
    EXPECT_EQ(snapshot->server_log.front().size(), 9999u);
    EXPECT_TRUE(snapshot->server_log.back().starts_with("line 299 "));
}

} // namespace
