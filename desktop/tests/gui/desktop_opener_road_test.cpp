// The Steam sign-in on a machine without a desktop session, as a newcomer on a bare X session has it. The launcher
// names itself the handler of its link schemes at start (its entry, made the default by the machine's xdg-mime);
// the browser stand-in gives the sign-in page's link to the machine's own opener, xdg-open on its generic road or
// gio open, and the launcher that opener starts hands the link over to the one already running. On a machine with
// no browser at all, the waiting page offers the sign-in address to copy, and the link of a browser elsewhere
// finishes the sign-in.
#include "desktop/tests/gui/road_launcher.h"

#include "platform/process.h"
#include "platform/unique_fd.h"

#include "base/file.h"
#include "test-support/read_to_end.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <vector>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;
using desktop::testing::Session;

// What a program wrote to its standard output, once it ended within 30 seconds; "(failed)" otherwise.
std::string output_of(const fs::path& program, std::vector<std::string> args)
{
    auto process = platform::Process::start(program, {.args = std::move(args),
                                                      .stdin_mode = platform::Stdio::null,
                                                      .stdout_mode = platform::Stdio::pipe,
                                                      .stderr_mode = platform::Stdio::null});
    if (!process)
        return "(failed)";
    auto text = read_to_end(process->stdout_pipe().get());
    auto status = process->wait_for(30s);
    if (!text || !status || !status->has_value() || !(*status)->success())
        return "(failed)";
    return *text;
}

struct Opener {
    const char* name;
    std::vector<std::string> hand_over;
};
void PrintTo(const Opener& opener, std::ostream* out) { *out << opener.name; }

// xdg-open with no desktop named anywhere takes its generic road: the scheme's default from mimeapps.list, then the
// entry's Exec line, read by its own shell code.
const Opener openers[] = {
    {"XdgOpenGeneric",
     {"/usr/bin/env", "-u", "XDG_CURRENT_DESKTOP", "-u", "XDG_SESSION_DESKTOP", "-u", "DESKTOP_SESSION", "-u",
      "KDE_FULL_SESSION", "-u", "GNOME_DESKTOP_SESSION_ID", "-u", "MATE_DESKTOP_SESSION_ID", "-u", "BROWSER",
      "/usr/bin/xdg-open"}},
    {"GioOpen", {"/usr/bin/gio", "open"}},
};

class SignInThroughTheDesktop : public RoadLauncher, public ::testing::WithParamInterface<Opener> {
protected:
    SignInThroughTheDesktop() : RoadLauncher("desktop-opener-") {}
    void SetUp() override
    {
        hand_over_ = GetParam().hand_over;
        // The umask of a usual desktop session, which the launcher and the programs it starts inherit.
        desktop_umask_ = ::umask(022);
        RoadLauncher::SetUp();
    }
    void TearDown() override
    {
        RoadLauncher::TearDown();
        ::umask(desktop_umask_);
    }

private:
    mode_t desktop_umask_ = 022;
};

// The mode bits of `path`, in octal; "(none)" when it cannot be read.
std::string mode_of(const fs::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return "(none)";
    char text[8];
    std::snprintf(text, sizeof text, "%04o", unsigned(status.st_mode & 07777));
    return text;
}

TEST_P(SignInThroughTheDesktop, TheOpenerHandsTheLinkToTheRunningLauncher)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_TRUE(wait_for_path(*session, "/login").has_value());

    // The handler entry names this launcher bare on its Exec line, and xdg-mime made it the default.
    ASSERT_TRUE(home_.wait_for_log("launcher.links: the link schemes are registered entry=")) << diagnostics();
    fs::path entry = home_.root() / "data" / "applications" / "app.tolvo.launcher.desktop";
    auto text = base::read_file(entry, test_file_limit).value_or("");
    EXPECT_NE(text.find("\nExec=" + fs::canonical(LAUNCHER_PROGRAM).string() + " %u\n"), std::string::npos) << text;
    EXPECT_EQ(home_.count(" default=true kept=false"), 1u) << diagnostics();

    submit(*session, "form[action$='/login/steam'] button", "/login/steam");
    ASSERT_TRUE(browser_->wait_for_log("handed over status=0")) << diagnostics();
    // What the launcher keeps is the player's alone, but the programs it starts make their files as the desktop's
    // other programs do: the browser its downloads, xdg-mime the desktop's list of default handlers.
    EXPECT_EQ(browser_->started_umask(), "0022");
    EXPECT_EQ(mode_of(home_.root() / "config" / "mimeapps.list"), "0644");

    // The sign-in went through: a player without a set-up is led to its first step.
    auto setup = wait_for_path(*session, "/setup/cs2");
    ASSERT_TRUE(setup.has_value()) << setup.error().message << diagnostics();
    EXPECT_EQ(home_.count("launcher.start: launcher starting"), 1u) << "the opener's launcher handed its link over";
    shot(*session, std::string(GetParam().name) + "-signed-in");

    ASSERT_TRUE(session->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

INSTANTIATE_TEST_SUITE_P(Openers, SignInThroughTheDesktop, ::testing::ValuesIn(openers),
                         [](const auto& info) { return std::string(info.param.name); });

// A home folder with a space and no desktop session: xdg-open's generic road splits the data folders at the space
// and never finds the launcher's entry, so the link the service's page hands the browser does not come back. The
// launcher sees that at start; its waiting page says so and takes the link pasted, which finishes the sign-in.
class SignInFromAHomeWithASpace : public RoadLauncher {
protected:
    SignInFromAHomeWithASpace() : RoadLauncher("home-with-space-") {}
    void SetUp() override
    {
        // The browser's hand-over, as in XdgOpenGeneric; its own browser list fails at once instead of starting one.
        hand_over_ = {"/usr/bin/env", "-u", "XDG_CURRENT_DESKTOP", "-u", "XDG_SESSION_DESKTOP", "-u",
                      "DESKTOP_SESSION", "-u", "KDE_FULL_SESSION", "-u", "GNOME_DESKTOP_SESSION_ID", "-u",
                      "MATE_DESKTOP_SESSION_ID", "BROWSER=/bin/false", "/usr/bin/xdg-open"};
        const fs::path home = home_.root() / "my home";
        fs::create_directories(home);
        extra_env_.push_back({"HOME", home.string()});
        extra_env_.push_back({"XDG_DATA_HOME", std::nullopt});
        for (const char* session : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION",
                                    "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID"})
            extra_env_.push_back({session, std::nullopt});
        RoadLauncher::SetUp();
    }
};

TEST_F(SignInFromAHomeWithASpace, TheWaitingPageTakesThePastedLink)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_TRUE(wait_for_path(*session, "/login").has_value());
    ASSERT_TRUE(home_.wait_for_log("launcher.links: links handed to the desktop will not come back reason=xdg-open "
                                   "splits the data folders"))
        << diagnostics();

    submit(*session, "form[action$='/login/steam'] button", "/login/steam");
    ASSERT_TRUE(browser_->wait_for_log("handed over status=")) << diagnostics();
    EXPECT_EQ(browser_->log().find("handed over status=0"), std::string::npos) << "the machine's xdg-open lost it";
    ASSERT_TRUE(wait_for_path(*session, "/login/steam").has_value()) << diagnostics();
    auto said = session->wait_for_element("form[data-pasted-link] p", 30s);
    ASSERT_TRUE(said.has_value()) << diagnostics();
    EXPECT_EQ(session->text(*said).value_or("?"),
              "We have opened the Steam sign-in page in your browser, but your desktop will not hand the sign-in "
              "back to Marrowfin by itself. Once you have signed in there, copy the address of the link back to "
              "Marrowfin (it starts with tolvo://) and paste it here.");
    // The page promises no return by itself.
    const std::string page = script_text(*session, "return document.body.innerText;");
    EXPECT_NE(page.find("Finish signing in in your browser"), std::string::npos) << page;
    EXPECT_EQ(page.find("come back here automatically"), std::string::npos) << page;
    shot(*session, "waiting");

    // Something else pasted is said so, and the sign-in still waits.
    fill(*session, "form[data-pasted-link] input[name=link]", "https://example.invalid/auth?code=1");
    submit(*session, "form[data-pasted-link] button", "/login/steam/link");
    auto flash = session->wait_for_element(".flash.flash-error[role=status]", 30s);
    ASSERT_TRUE(flash.has_value()) << diagnostics();
    EXPECT_EQ(session->text(*flash).value_or("?"),
              "That is not the sign-in link from the browser. Copy the address of its link back to Marrowfin, which "
              "starts with tolvo://auth.");

    const std::string log = browser_->log();
    const auto start = log.find("link tolvo://auth?");
    ASSERT_NE(start, std::string::npos) << log;
    const std::string link = log.substr(start + 5, log.find('\n', start) - start - 5);
    fill(*session, "form[data-pasted-link] input[name=link]", " " + link + " ");
    submit(*session, "form[data-pasted-link] button", "/login/steam/link");
    auto setup = wait_for_path(*session, "/setup/cs2");
    ASSERT_TRUE(setup.has_value()) << setup.error().message << diagnostics();

    ASSERT_TRUE(session->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

// No browser: no opener on PATH at all, or one that fails as gio does without a handler for web addresses.
struct NoBrowserCase {
    const char* name;
    const char* opener_script; // written as "gio" in the only folder on PATH; none when empty
};
void PrintTo(const NoBrowserCase& c, std::ostream* out) { *out << c.name; }

const NoBrowserCase no_browser_cases[] = {
    {"NoOpener", ""},
    {"OpenerFails", "#!/bin/sh\necho \"gio: $2: Operation not supported\" >&2\nexit 2\n"},
};

class SignInWithoutABrowser : public RoadLauncher, public ::testing::WithParamInterface<NoBrowserCase> {
protected:
    SignInWithoutABrowser() : RoadLauncher("no-browser-") {}
    void SetUp() override
    {
        fs::path bin = home_.root() / "bare-bin";
        fs::create_directories(bin);
        if (*GetParam().opener_script) {
            ASSERT_TRUE(
                base::write_file_atomic(bin / "gio", GetParam().opener_script, ".tmp", {.mode = 0755}).has_value());
        }
        extra_env_.push_back({"PATH", bin.string()});
        RoadLauncher::SetUp();
    }
};

TEST_P(SignInWithoutABrowser, TheWaitingPageOffersTheAddressToCopy)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_TRUE(wait_for_path(*session, "/login").has_value());

    submit(*session, "form[action$='/login/steam'] button", "/login/steam");
    ASSERT_TRUE(wait_for_path(*session, "/login/steam").has_value()) << diagnostics();
    ASSERT_TRUE(home_.wait_for_log("steam.sign_in: failed to open browser for Steam sign-in error=")) << diagnostics();
    EXPECT_EQ(browser_->log(), "") << "nothing reached a browser";

    auto flash = session->wait_for_element(".flash.flash-error[role=status]", 30s);
    ASSERT_TRUE(flash.has_value());
    EXPECT_EQ(session->text(*flash).value_or("?"), "Could not open the system browser.");
    auto button = session->wait_for_element("button[data-copy]", 30s);
    ASSERT_TRUE(button.has_value()) << diagnostics();
    std::string address = session->attribute(*button, "data-copy").value_or(std::nullopt).value_or("");
    EXPECT_TRUE(address.starts_with(devapi_->origin() + "/launcher/auth?challenge=")) << address;
    auto code = session->find("code");
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(session->text(*code).value_or("?"), address);
    shot(*session, std::string(GetParam().name) + "-waiting");

    // The button puts the address on the clipboard of the X display.
    click(*session, "button[data-copy]");
    std::string copied;
    for (int i = 0; i < 50 && copied != address; ++i) {
        copied = output_of("/usr/bin/xclip", {"-o", "-selection", "clipboard"});
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(copied, address);

    // The player opens the address in a browser elsewhere; the link its page gives finishes the sign-in here.
    std::string page = output_of("/usr/bin/curl", {"--silent", "--fail", "--noproxy", "*", "--", address});
    auto start = page.find("tolvo://auth?");
    ASSERT_NE(start, std::string::npos) << page;
    std::string link = page.substr(start, page.find('"', start) - start);
    for (auto at = link.find("&amp;"); at != std::string::npos; at = link.find("&amp;", at + 1))
        link.replace(at, 5, "&");
    auto second = platform::Process::start(LAUNCHER_PROGRAM, {.args = {link},
                                                               .env = home_.env(devapi_->origin()),
                                                               .stdin_mode = platform::Stdio::null,
                                                               .stdout_mode = platform::Stdio::null,
                                                               .stderr_mode = platform::Stdio::null});
    ASSERT_TRUE(second.has_value());
    auto handed = second->wait_for(60s);
    ASSERT_TRUE(handed.has_value() && handed->has_value());
    EXPECT_EQ(**handed, platform::ExitStatus::exited(0));
    auto setup = wait_for_path(*session, "/setup/cs2");
    ASSERT_TRUE(setup.has_value()) << setup.error().message << diagnostics();

    ASSERT_TRUE(session->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

INSTANTIATE_TEST_SUITE_P(NoBrowser, SignInWithoutABrowser, ::testing::ValuesIn(no_browser_cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
