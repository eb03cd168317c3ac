// The in-game overlay end to end: the real launcher and the stand-in game client on the test's private X display.
// The client is seen by the game watch, the shortcut pressed with xdotool lays the overlay over it, and a second
// press hands the keyboard back to the game's window.
#include "desktop/tests/gui/launcher_home.h"
#include "desktop/tests/gui/polling.h"

#include "platform/process.h"
#include "platform/tests/stop_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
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
    ASSERT_TRUE(wait_for_log("game.shortcut: overlay shortcut registered")) << log();
    // The player is in the game: its window has the keyboard (with no window manager here, nothing gives it the
    // keyboard on its own).
    ASSERT_TRUE(desktop::testing::poll_until(
        [] { return !output_of("/usr/bin/xdotool", {"search", "--name", "^cs2 stand-in$"}).empty(); }, 10s));
    std::string game_window = output_of("/usr/bin/xdotool", {"search", "--name", "^cs2 stand-in$"});
    output_of("/usr/bin/xdotool", {"windowfocus", game_window});
    ASSERT_TRUE(desktop::testing::poll_until([] { return focused_title() == "cs2 stand-in"; }, 10s))
        << "focused: " << focused_title();
    screenshot("overlay-0-game");

    press_shortcut();
    ASSERT_TRUE(desktop::testing::poll_until([] { return focused_title() == "tolvo overlay"; }, 30s))
        << "focused: " << focused_title() << "\n"
        << log();
    EXPECT_TRUE(wait_for_log("game.overlay: CS2 display mode mode=Fullscreen")) << log();
    screenshot("overlay-1-shown");

    press_shortcut();
    ASSERT_TRUE(desktop::testing::poll_until([] { return focused_title() == "cs2 stand-in"; }, 30s))
        << "focused: " << focused_title() << "\n"
        << log();
    screenshot("overlay-2-closed");

    // The game quits: the shortcut goes with it.
    (void)platform::testing::stop(game, 5s);
    ASSERT_TRUE(wait_for_log("game.watch: CS2 stopped")) << log();
    EXPECT_TRUE(wait_for_log("game.shortcut: overlay shortcut unregistered")) << log();
    (void)platform::testing::stop(launcher, 5s);
}

} // namespace
