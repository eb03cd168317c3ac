// The fake install and Steam library as the install search reads them, its game program starting the stand-in,
// the plugin's add-on files, and the stand-in's command line and RCON configuration.
#include "tools/fake_cs2/harness.h"
#include "tools/fake_cs2/install.h"
#include "tools/fake_cs2/options.h"
#include "tools/fake_cs2/plugin_files.h"

#include "cs2-server-link/rcon.h"

#include "cs2-assets/discovery.h"

#include "platform/tests/temp_folder.h"

#include "base/file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Answers every variable as unset, so the install search in these tests depends only on the home
// folder it is handed and not on the environment of the machine that runs them.
class NoEnv : public assets::EnvSource {
public:
    std::optional<std::string> var(std::string_view) const override { return std::nullopt; }
};

// Builds the library at ".local/share/Steam" under a throw-away home and hands the search that
// home alone, so the search has to reach the Steam folder by itself.
TEST(FakeInstall, FoundByTheInstallSearch)
{
    platform::testing::TempFolder home;
    auto steam = home.path() / ".local/share/Steam";
    auto root = fake_cs2::make_steam_library(steam, FAKE_CS2_PROGRAM);
    ASSERT_TRUE(root.has_value()) << root.error().to_string();

    assets::RealFiles files;
    auto found = assets::find_install_records(files, assets::HostKind::Linux, home.path(), NoEnv{});
    // An assertion, not an expectation: found[0] is read next and an empty result must end the
    // test here.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(assets::same_path(found[0].game_root, *root));
    ASSERT_TRUE(found[0].manifest_state.has_value());
    EXPECT_FALSE(found[0].manifest_state->busy);
    EXPECT_EQ(assets::find_cs2(files, steam), *root);
    EXPECT_EQ(assets::list_maps(*root), (std::vector<std::string>{"de_dust2", "de_inferno", "de_mirage"}));
    auto gameinfo = base::read_file(*root / "game/csgo/gameinfo.gi", test_file_limit);
    ASSERT_TRUE(gameinfo.has_value());
    EXPECT_NE(gameinfo->find("Game_LowViolence\tcsgo_lv"), std::string::npos);
    // Steam's client library, where ~/.steam/sdk64 leads in a home that Steam set up.
    EXPECT_TRUE(fs::is_regular_file(steam / "linux64/steamclient.so"));
}

// Runs the whole chain as a real process: the cs2.sh of the made install is started with a server
// command line, and the test then talks to it over RCON until it quits.
TEST(FakeInstall, GameProgramStartsTheStandIn)
{
    platform::testing::TempFolder home;
    auto root = fake_cs2::make_steam_library(home.path() / "Steam", FAKE_CS2_PROGRAM).value();
    auto game = root / "game";
    // Written before the start because "+exec" names this file and the RCON login below uses the
    // password set in it.
    ASSERT_TRUE(base::write_file_atomic(game / "csgo/cfg/tolvo_rcon.cfg", "rcon_password \"Pw-1\"\n", "cfg.tmp"));
    auto port = fake_cs2::free_port();
    auto server = platform::Process::start(
        game / "cs2.sh", {.args = {"-dedicated", "-port", std::to_string(port), "+exec", "tolvo_rcon.cfg", "+map",
                                   "de_mirage"},
                          .working_folder = game,
                          .stdout_mode = platform::Stdio::null});
    ASSERT_TRUE(server.has_value()) << server.error().to_string();
    std::optional<server_link::rcon::Rcon> rcon;
    // The process needs time before it listens, so a failed connect only means another try: 200
    // rounds of 25 ms give at least 5 seconds before the test gives up.
    for (int i = 0; i < 200 && !rcon; ++i) {
        std::this_thread::sleep_for(25ms);
        if (auto connected = server_link::rcon::connect("127.0.0.1", port, "Pw-1", 1s))
            rcon.emplace(std::move(*connected));
    }
    ASSERT_TRUE(rcon.has_value());
    EXPECT_NE(rcon->command("status").value().find("de_mirage"), std::string::npos);
    // No plugin files in this game folder: its commands are unknown.
    EXPECT_NE(rcon->command("rb_f2 hello").value().find("Unknown command"), std::string::npos);
    ASSERT_TRUE(rcon->send_quit().has_value());
    auto ended = server->wait_for(10s);
    // Two layers have to hold a value before code() can be read: the wait itself and the exit
    // status inside it.
    ASSERT_TRUE(ended.has_value() && ended->has_value());
    EXPECT_EQ((*ended)->code(), 0);
}

TEST(FakeInstall, AddonFilesMakeThePluginWhole)
{
    platform::testing::TempFolder temp;
    ASSERT_TRUE(fake_cs2::write_addons_release(temp.path(), {.version = "1.4.0", .gamedata = 7}));
    // The folder name is built from both numbers, version 1.4.0 and gamedata 7 giving "1.4.0-gd7",
    // and "current" holds that name with a line end.
    EXPECT_EQ(base::read_file(temp.path() / "addons/current", test_file_limit).value(), "1.4.0-gd7\n");
    auto release = temp.path() / "addons/1.4.0-gd7";
    auto plugin = fake_cs2::find_plugin(release);
    ASSERT_TRUE(plugin.has_value());
    EXPECT_EQ(plugin->version, "1.4.0");
    EXPECT_EQ(plugin->gamedata, 7u);
    // The call above sets neither platform nor channel, so this line and the next pin the values a
    // plain release gets.
    EXPECT_EQ(plugin->platform, "linux");
    EXPECT_EQ(plugin->channel, "nightly");

    // One empty add-on file and the plugin is not whole.
    std::ofstream(release / "addons/tolvo/bin/linuxsteamrt64/tolvo.so", std::ios::trunc);
    // The truncated file still exists, so find_plugin must look at more than the presence of each
    // file.
    EXPECT_FALSE(fake_cs2::find_plugin(release).has_value());
    // Uses a folder of its own, apart from the Linux release that was just spoilt.
    ASSERT_TRUE(fake_cs2::write_addons(temp.path() / "win", {.platform = fake_cs2::AddonPlatform::Windows}));
    EXPECT_EQ(fake_cs2::find_plugin(temp.path() / "win")->platform, "windows");
}

TEST(FakeOptions, CommandLineAndConfig)
{
    std::string error;
    auto options = fake_cs2::parse_options({"-dedicated", "-usercon", "-ip", "127.0.0.1", "-port", "27016",
                                            "+sv_lan", "1", "+exec", "tolvo_rcon.cfg", "+map", "de_mirage"},
                                           error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_TRUE(options->dedicated);
    EXPECT_EQ(options->port, 27016);
    EXPECT_EQ(options->map, "de_mirage");
    EXPECT_EQ(options->exec_files, std::vector<std::string>{"tolvo_rcon.cfg"});
    // An option whose value is no number and one whose value is missing both refuse the whole
    // command line.
    EXPECT_FALSE(fake_cs2::parse_options({"-port", "x"}, error).has_value());
    EXPECT_FALSE(fake_cs2::parse_options({"+map"}, error).has_value());

    EXPECT_EQ(fake_cs2::rcon_password_in("rcon_password \"Pw-1\"\n"), "Pw-1");
    // Covers a comment line before the setting, leading spaces, a tab as separator, a value
    // without quotes and CRLF line ends, whose "\r" must not end up in the password.
    EXPECT_EQ(fake_cs2::rcon_password_in("// x\r\n  rcon_password\tbare\r\nsv_cheats 0\n"), "bare");
    // The setting's name has to match as a whole word, not as a prefix.
    EXPECT_FALSE(fake_cs2::rcon_password_in("rcon_passwordx \"a\"\n").has_value());
}

TEST(FakeToken, Reading)
{
    auto token = fake_cs2::read_token(R"({"api_url":"http://x/","token":"t","expires_at":"2030-01-01T00:00:00Z"})");
    ASSERT_TRUE(token.has_value());
    EXPECT_EQ(token->token, "t");
    // A token without "api_url" is refused, and so is one whose expiry is no timestamp.
    EXPECT_FALSE(fake_cs2::read_token(R"({"token":"t","expires_at":"2030-01-01T00:00:00Z"})").has_value());
    EXPECT_FALSE(fake_cs2::read_token(R"({"api_url":"u","token":"t","expires_at":"soon"})").has_value());
}

} // namespace
