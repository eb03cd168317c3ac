// The in-game overlay end to end: the real launcher and the stand-in game client on the test's private X display.
// The client is seen by the game watch, the shortcut pressed with xdotool lays the overlay over it, and a second
// press hands the keyboard back to the game's window.
#include "desktop/tests/gui/launcher_home.h"
#include "desktop/tests/gui/polling.h"

#include "desktop/game/display.h"

#include "platform/process.h"
#include "platform/tests/stop_process.h"

#include "test-support/planted_files.h"
#include "test-support/weighing.h"

#include "base/file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs a program to its end and gives what it printed, without the final line feed; empty when it failed.
std::string output_of(const std::string& program, std::vector<std::string> args)
{
    auto process = platform::Process::start(program, {.args = std::move(args),
                                                      .stdin_mode = platform::Stdio::null,
                                                      .stdout_mode = platform::Stdio::pipe,
                                                      .stderr_mode = platform::Stdio::null});
    if (!process)
        return {};
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(process->stdout_pipe().get(), buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    auto status = process->wait();
    if (!status || !status->success())
        return {};
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

std::string focused_title()
{
    return output_of("/usr/bin/xdotool", {"getwindowfocus", "getwindowname"});
}

void press_shortcut()
{
    ASSERT_EQ(output_of("/usr/bin/xdotool", {"key", "--clearmodifiers", "ctrl+shift+Caps_Lock"}), "");
}

void screenshot(const std::string& name)
{
    fs::create_directories(DESKTOP_ARTIFACTS);
    auto import = platform::Process::start("/usr/bin/import",
                                           {.args = {"-window", "root", DESKTOP_ARTIFACTS "/" + name + ".png"}});
    ASSERT_TRUE(import.has_value()) << import.error().to_string();
    EXPECT_TRUE(import->wait().value().success());
}

class Overlay : public ::testing::Test {
protected:
    platform::Process start_launcher()
    {
        auto process = platform::Process::start(LAUNCHER_PROGRAM, {.env = home_.env("http://127.0.0.1:1"),
                                                                   .stdin_mode = platform::Stdio::null,
                                                                   .stdout_mode = platform::Stdio::null,
                                                                   .stderr_mode = platform::Stdio::null});
        if (!process)
            throw std::runtime_error(process.error().to_string());
        return std::move(*process);
    }

    // The stand-in client started as the game's own program is: an executable named "cs2".
    platform::Process start_game()
    {
        fs::path program = home_.root() / "game" / "cs2";
        fs::create_directories(program.parent_path());
        fs::create_symlink(FAKE_CS2_PROGRAM, program);
        auto process = platform::Process::start(program, {.args = {"+connect", "127.0.0.1:1"},
                                                          .working_folder = program.parent_path(),
                                                          .stdin_mode = platform::Stdio::null,
                                                          .stdout_mode = platform::Stdio::null,
                                                          .stderr_mode = platform::Stdio::null});
        if (!process)
            throw std::runtime_error(process.error().to_string());
        return std::move(*process);
    }

    // CS2 set to fullscreen that stays up on focus loss in one account, fullscreen that minimises in a newer one.
    void write_video_configs()
    {
        fs::path userdata = home_.root() / "home" / ".steam" / "steam" / "userdata";
        auto write = [&](const std::string& account, const std::string& minimise, fs::file_time_type written) {
            fs::path file = userdata / account / "730" / "local" / "cfg" / "cs2_video.txt";
            fs::create_directories(file.parent_path());
            std::ofstream(file) << "\"video.cfg\"\n{\n\t\"setting.fullscreen\"\t\t\"1\"\n"
                                << "\t\"setting.fullscreen_min_on_focus_loss\"\t\t\"" << minimise << "\"\n}\n";
            fs::last_write_time(file, written);
        };
        auto now = fs::file_time_type::clock::now();
        write("1001", "0", now - 1h);
        write("1002", "1", now);
    }

    // Gives the stand-in game's window the keyboard once the launcher has registered the shortcut for it: with no
    // window manager here, nothing gives it the keyboard on its own.
    void focus_the_game()
    {
        ASSERT_TRUE(wait_for_log("game.shortcut: overlay shortcut registered")) << log();
        ASSERT_TRUE(desktop::testing::poll_until(
            [] { return !output_of("/usr/bin/xdotool", {"search", "--name", "^cs2 stand-in$"}).empty(); }, 10s));
        std::string game_window = output_of("/usr/bin/xdotool", {"search", "--name", "^cs2 stand-in$"});
        output_of("/usr/bin/xdotool", {"windowfocus", game_window});
        ASSERT_TRUE(desktop::testing::poll_until([] { return focused_title() == "cs2 stand-in"; }, 10s))
            << "focused: " << focused_title();
    }

    // Presses the shortcut and waits until the window titled `title` has the keyboard.
    void press_until_focused(const std::string& title)
    {
        ASSERT_NO_FATAL_FAILURE(press_shortcut());
        ASSERT_TRUE(desktop::testing::poll_until([&] { return focused_title() == title; }, 30s))
            << "focused: " << focused_title() << "\n"
            << log();
    }

    bool wait_for_log(const std::string& line, std::size_t times = 1) const { return home_.wait_for_log(line, times); }
    std::string log() const { return home_.log(); }

    desktop::testing::LauncherHome home_;
};

TEST_F(Overlay, ShortcutShowsTheOverlayOverTheGameAndGivesTheKeyboardBack)
{
    write_video_configs();
    auto launcher = start_launcher();
    ASSERT_TRUE(wait_for_log("shell.page: a page finished loading path=/login\n")) << log();

    auto started = std::chrono::steady_clock::now();
    auto game = start_game();
    ASSERT_TRUE(wait_for_log("game.watch: CS2 started")) << log();
    auto seen_after = std::chrono::steady_clock::now() - started;
    // The watch looks every 2 seconds; the slack is for a loaded machine, not for a missed look.
    EXPECT_LT(seen_after, 6s) << "seen after "
                              << std::chrono::duration_cast<std::chrono::milliseconds>(seen_after).count() << " ms";
    // The player is in the game: its window has the keyboard.
    ASSERT_NO_FATAL_FAILURE(focus_the_game());
    screenshot("overlay-0-game");

    ASSERT_NO_FATAL_FAILURE(press_until_focused("tolvo overlay"));
    EXPECT_TRUE(wait_for_log("game.overlay: CS2 display mode mode=Fullscreen")) << log();
    screenshot("overlay-1-shown");

    ASSERT_NO_FATAL_FAILURE(press_until_focused("cs2 stand-in"));
    screenshot("overlay-2-closed");

    // The game quits: the shortcut goes with it.
    (void)platform::testing::stop(game, 5s);
    ASSERT_TRUE(wait_for_log("game.watch: CS2 stopped")) << log();
    EXPECT_TRUE(wait_for_log("game.shortcut: overlay shortcut unregistered")) << log();
    (void)platform::testing::stop(launcher, 5s);
}

// What is no video config the game wrote, in place of the only one: a pipe with no writer, a link to an endless
// device, files past the limit that begin with the game's own lines. The overlay is shown over the game at once as
// for an unknown display mode, the log names the file passed over, and the launcher grows no more than when it
// showed the overlay with the game's file.
class PlantedVideoConfig : public Overlay, public ::testing::WithParamInterface<std::string> {};

TEST_P(PlantedVideoConfig, TheOverlayShowsAsForAnUnknownModeAndTheLogNamesTheFile)
{
    WEIGHS_MEMORY();
    const std::string fullscreen = "\"video.cfg\"\n{\n\t\"setting.fullscreen\"\t\t\"1\"\n}\n";
    const fs::path file =
        home_.root() / "home" / ".steam" / "steam" / "userdata" / "1001" / "730" / "local" / "cfg" / "cs2_video.txt";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << fullscreen;
    auto launcher = start_launcher();
    ASSERT_TRUE(wait_for_log("shell.page: a page finished loading path=/login\n")) << log();
    auto game = start_game();
    ASSERT_TRUE(wait_for_log("game.watch: CS2 started")) << log();
    ASSERT_NO_FATAL_FAILURE(focus_the_game());

    // The anchor: the overlay shown with the game's own file.
    ASSERT_NO_FATAL_FAILURE(press_until_focused("tolvo overlay"));
    EXPECT_TRUE(wait_for_log("game.overlay: CS2 display mode mode=Fullscreen")) << log();
    ASSERT_NO_FATAL_FAILURE(press_until_focused("cs2 stand-in"));
    const long anchor = test_support::status_kib_of(launcher.pid(), "VmHWM");

    for (const auto& planted : test_support::planted_files())
        if (planted.name == GetParam())
            planted.plant(file, desktop::game::display::video_config_limit, fullscreen);
    ASSERT_NO_FATAL_FAILURE(press_until_focused("tolvo overlay"));
    EXPECT_TRUE(wait_for_log("game.overlay: CS2 display mode mode=Unknown")) << log();
    EXPECT_TRUE(wait_for_log(file.string())) << "the log names the file\n" << log();
    ASSERT_NO_FATAL_FAILURE(press_until_focused("cs2 stand-in"));
    const long peak = test_support::status_kib_of(launcher.pid(), "VmHWM");
    std::cerr << "LAUNCHER " << GetParam() << ": peak with the game's file " << anchor / 1024 << " MiB, with this one "
              << peak / 1024 << " MiB\n";
    // Far under what reading the longest planted file (64 MiB past the limit) would take.
    EXPECT_LT(peak - anchor, 32 * 1024) << "KiB grown";

    (void)platform::testing::stop(game, 5s);
    (void)platform::testing::stop(launcher, 5s);
}

INSTANTIATE_TEST_SUITE_P(Planted, PlantedVideoConfig, ::testing::ValuesIn(test_support::planted_file_names()),
                         [](const auto& info) { return info.param; });

} // namespace
