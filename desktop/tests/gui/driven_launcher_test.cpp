// The real launcher driven like a player through WebKitWebDriver: its window's pages are read and clicked, its
// screen is captured, and ending the session closes the launcher.
#include "desktop/tests/gui/driven_launcher.h"

#include "base/file.h"
#include "platform/shell/software_gl.h"

#include <gtest/gtest.h>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

using namespace std::chrono_literals;
using desktop::testing::DrivenLauncher;

std::string text_capability(const desktop::testing::Session& session, std::string_view name)
{
    const auto* value = session.capabilities().find(name);
    const auto* text = value != nullptr ? value->get_if<std::string>() : nullptr;
    return text != nullptr ? *text : std::string();
}

TEST_F(DrivenLauncher, APlayerFindsTheWayBackFromAMissingPageAndClosesTheLauncher)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    EXPECT_EQ(text_capability(*session, "browserName"), "Marrowfin");
    EXPECT_EQ(text_capability(*session, "browserVersion"), "0.2") << "WebKit names major and minor version";
    EXPECT_TRUE(home_.wait_for_log("launcher.start: automation is allowed"));
    // The launcher's own log says how its pages are drawn, for a player's report of a window that draws wrongly.
    if (platform::shell::gl_is_software().value_or(false)) {
        EXPECT_TRUE(home_.wait_for_log("shell.web: GL is drawn in software here; the pages are drawn in memory\n"));
    }

    // The boot gate sends the window on to "/", which sends a player without a session to the sign-in page.
    auto first = wait_for_path(*session, "/login");
    ASSERT_TRUE(first.has_value()) << first.error().message;
    ASSERT_TRUE(session->wait_for_element("form[action$='/login/steam'] button", 30s).has_value());

    auto missing = session->find("#no-such-element");
    ASSERT_FALSE(missing.has_value());
    EXPECT_NE(missing.error().message.find("failed (HTTP 404): no such element"), std::string::npos)
        << missing.error().message;

    // A page that does not exist offers the way back to the start page.
    std::string origin = first->substr(0, first->size() - std::string_view("/login").size());
    ASSERT_TRUE(session->navigate(origin + "/matches/no-such-match").has_value());
    ASSERT_TRUE(wait_for_path(*session, "/matches/no-such-match").has_value());
    auto heading = session->wait_for_element("h1.page-title", 30s);
    ASSERT_TRUE(heading.has_value()) << heading.error().message;
    EXPECT_EQ(session->text(*heading).value_or("?"), "Page not found");
    EXPECT_EQ(session->title().value_or("?"), "Page not found · Marrowfin");
    auto back = session->wait_for_element("a.btn-secondary", 30s);
    ASSERT_TRUE(back.has_value()) << back.error().message;
    EXPECT_EQ(session->text(*back).value_or("?"), "Back to the home page");
    EXPECT_EQ(session->attribute(*back, "href").value_or(std::nullopt), origin + "/") << "the resolved address of \"/\"";
    ASSERT_TRUE(session->click(*back).has_value());
    auto home = wait_for_path(*session, "/login", 30s);
    ASSERT_TRUE(home.has_value()) << home.error().message;
    EXPECT_EQ(*home, *first);
    EXPECT_TRUE(home_.wait_for_log("shell.page: a page finished loading path=/matches/no-such-match\n"));
    EXPECT_TRUE(home_.wait_for_log("shell.page: a page finished loading path=/login\n", 2));

    // The page script sees the shell's window commands, as in a launcher without automation.
    auto shell = session->execute("return typeof window.marrowfinShell?.close;");
    ASSERT_TRUE(shell.has_value()) << shell.error().message;
    EXPECT_EQ(*shell, base::json::Value("function"));

    auto screenshot = save_screenshot(*session, "driven-launcher-home");
    ASSERT_TRUE(screenshot.has_value()) << screenshot.error().message;
    auto png = base::read_file(*screenshot, test_file_limit);
    ASSERT_TRUE(png.has_value());
    EXPECT_TRUE(png->starts_with("\x89PNG\r\n\x1a\n")) << "a PNG file";
    EXPECT_GT(png->size(), 4096u) << "more than a blank image";

    // Ending the session closes the window, and with it the launcher.
    auto ended = session->end();
    ASSERT_TRUE(ended.has_value()) << ended.error().message;
    EXPECT_TRUE(home_.wait_for_log("launcher.exit: the launcher window was closed status=0"));
    EXPECT_TRUE(wait_for_launcher_exit());
    EXPECT_EQ(driver_->output().find("Sanitizer"), std::string::npos) << driver_->output();
}

} // namespace
