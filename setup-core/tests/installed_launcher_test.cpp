// The real launcher of this build, installed silently by the engine into a temporary desktop home, starts from the
// install folder against the web API stand-in and shows its first page; then it is stopped and uninstalled.
#include "setup-core/tests/setup_home.h"

#include "setup-core/linux_system.h"
#include "setup-core/silent.h"

#include "platform/process.h"
#include "platform/tests/stop_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Polls every 100 ms on the steady clock, so a change of the system time does not move the
// deadline. The wait can run past the limit by one sleep and the time done itself takes.
bool wait_until(const std::function<bool()>& done, std::chrono::seconds limit)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (done())
            return true;
        std::this_thread::sleep_for(100ms);
    }
    // One last look after the deadline catches a condition that came true during the final sleep,
    // and makes sure done runs at least once even with a limit of zero.
    return done();
}

// Joins the contents of the entries directly inside the folder, in no fixed order, so search the
// result only for text that lies within one file.
std::string folder_text(const fs::path& folder)
{
    std::string text;
    // With the error code a folder that does not exist yet gives empty text instead of an
    // exception, which lets the test poll for logs before the launcher has created them.
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        text += setup::testing::read_bytes(it->path());
    return text;
}

TEST(InstalledLauncher, StartsFromTheInstallFolderAgainstTheWebApiStandIn)
{
    // Comes first, because it points the environment into the temporary folders that the install
    // and the checks below rely on.
    setup::testing::SetupHome home;
    fs::path setup_program = home.root() / "quarro_setup";
    // A real executable that ends at once with success is enough for the setup program's path.
    fs::copy_file("/bin/true", setup_program);
    setup::LinuxSystem system({setup_program, nullptr});
    // The real launcher's bytes replace the default program that installer_bundle would otherwise
    // pack.
    auto carried = setup::testing::carried({.launcher_program = setup::testing::read_bytes(LAUNCHER_PROGRAM)});
    ASSERT_EQ(setup::silent::run_silent(system, carried.payloads(), {}), setup::silent::exit_ok);
    fs::path installed = home.default_folder() / "tolvo";
    ASSERT_TRUE(fs::is_regular_file(installed));

    fs::path devapi_log = home.temp() / "devapi.log";
    // Standard output and standard error share this one descriptor and so one file offset, which
    // keeps them from overwriting each other. The test closes its own copy right after the start.
    int log_fd = ::open(devapi_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(log_fd, 0);
    // Port 0 lets the system pick a free port, so parallel runs do not collide. The address is
    // therefore known only from the log, read below.
    auto devapi = platform::Process::start(DEVAPI_PROGRAM, {.args = {"--port", "0"},
                                                            .stdin_mode = platform::Stdio::null,
                                                            .stdout_mode = platform::Stdio::descriptor,
                                                            .stderr_mode = platform::Stdio::descriptor,
                                                            .stdout_descriptor = log_fd,
                                                            .stderr_descriptor = log_fd});
    ::close(log_fd);
    ASSERT_TRUE(devapi.has_value()) << devapi.error().to_string();
    std::string origin;
    ASSERT_TRUE(wait_until(
        [&] {
            auto text = setup::testing::read_bytes(devapi_log);
            constexpr std::string_view serving = "marrowfin_devapi: serving ";
            auto at = text.find(serving);
            if (at == std::string::npos)
                return false;
            // For a log starting "marrowfin_devapi: serving X\n", the marker is found at 0, at
            // becomes 26, and origin is what lies between 26 and the newline.
            at += serving.size();
            auto end = text.find_first_of(" \n", at);
            // Without a space or newline after it the address may be only half written, so the
            // next poll tries again.
            if (end == std::string::npos)
                return false;
            origin = text.substr(at, end - at);
            return true;
        },
        60s));

    // Must follow the wait above, since the launcher is given the origin read there. Its standard
    // streams are discarded, so the checks work from its log files.
    auto launcher = platform::Process::start(
        HEADLESS_SCRIPT,
        {.args = {installed.string()},
         .env = {{"LANGUAGE", "en"},
                 {"SPDLOG_LEVEL", "debug"},
                 {"NO_COLOR", "1"},
                 {"QUARRO_API_URL", origin},
                 {"QUARRO_APP_URL", std::nullopt},
                 {"QUARRO_CHANNEL", std::nullopt},
                 {"WEBKIT_DISABLE_COMPOSITING_MODE", "1"},
                 {"LIBGL_ALWAYS_SOFTWARE", "1"},
                 {"NO_AT_BRIDGE", "1"},
                 {"GSETTINGS_BACKEND", "memory"},
                 {"GTK_USE_PORTAL", "0"},
                 {"LSAN_OPTIONS", "suppressions=" MARROWFIN_SOURCE_DIR "/platform/shell/tests/gui/lsan.supp"}},
         .stdin_mode = platform::Stdio::null,
         .stdout_mode = platform::Stdio::null,
         .stderr_mode = platform::Stdio::null});
    ASSERT_TRUE(launcher.has_value()) << launcher.error().to_string();
    fs::path logs = home.data() / "app.tolvo.launcher" / "logs";
    // The newline in the searched text pins the path to exactly /login, so a longer path starting
    // the same way does not count.
    bool shown = wait_until(
        [&] { return folder_text(logs).find("shell.page: a page finished loading path=/login\n") != std::string::npos; },
        120s);
    // EXPECT and not ASSERT, so that the launcher is still stopped and uninstalled when the page
    // never shows.
    EXPECT_TRUE(shown) << folder_text(logs);
    // The process started above is the headless script, so the launcher has to be looked up by its
    // installed path.
    EXPECT_TRUE(system.is_running(installed)) << "the launcher runs as the installed program";
    // The launcher names itself the links' handler at each start; the menu entry the installer wrote already does,
    // and stays as it is, shown in the menu.
    auto menu = setup::testing::read_bytes(home.data() / "applications" / "app.tolvo.launcher.desktop");
    EXPECT_NE(menu.find("Categories=Game;"), std::string::npos) << menu;
    EXPECT_EQ(menu.find("NoDisplay"), std::string::npos) << menu;
    EXPECT_NE(folder_text(logs).find("kept=true"), std::string::npos) << folder_text(logs);

    // The signal goes to the installed program's own processes, not to the script, whose end is
    // then awaited through the launcher handle.
    for (int pid : setup::processes_running(installed))
        ::kill(pid, SIGTERM);
    auto ended = launcher->wait_for(60s);
    ASSERT_TRUE(ended.has_value() && ended->has_value()) << "the launcher ends on SIGTERM";
    EXPECT_FALSE(system.is_running(installed));
    (void)platform::testing::stop(*devapi, 5s);

    // Runs only after the launcher has been seen to end, with the same system and payloads as the
    // install.
    EXPECT_EQ(setup::silent::run_silent(system, carried.payloads(), {.uninstall = true, .purge = true}),
              setup::silent::exit_ok);
    EXPECT_FALSE(fs::exists(home.default_folder()));
}

} // namespace
