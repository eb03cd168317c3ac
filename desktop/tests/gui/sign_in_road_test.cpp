// A player's first run, end to end: a fresh launcher on the sign-in page, the Steam sign-in through the system
// browser (the stand-in fetches the web API's sign-in page and hands its link to the running launcher as a second
// start), the set-up put off for later, the dashboard with the player's own data, and sign-out back to the start.
#include "desktop/tests/gui/driven_launcher.h"
#include "desktop/tests/gui/polling.h"

#include "core/tests/languages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop::testing::DrivenLauncher;

// The launcher's session file below the test's per-user folders, if there is one.
std::optional<fs::path> session_file(const fs::path& root)
{
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (it->is_regular_file(ec) && name.starts_with("session-") && !name.ends_with(".unreadable"))
            return it->path();
    }
    return std::nullopt;
}

class FirstRun : public DrivenLauncher {
protected:
    // The texts the dashboard's headings show, in page order.
    std::vector<std::string> heading_texts(desktop::testing::Session& session)
    {
        std::vector<std::string> texts;
        for (const char* css : {"h1.page-title", "#coach-heading", "#sets-heading", "#news-heading"}) {
            auto element = session.find(css);
            texts.push_back(element ? session.text(*element).value_or("?") : "(missing " + std::string(css) + ")");
        }
        return texts;
    }

    static std::vector<std::string> expected_headings(const std::string& code)
    {
        auto localizer = test::localizer_of(code, code);
        std::vector<std::string> texts;
        for (const char* id : {"dashboard-overview-heading", "coach-title", "dashboard-sets-title", "news-title"})
            texts.push_back(i18n::localizer::text(*localizer, id));
        return texts;
    }

    void shot(desktop::testing::Session& session, std::string_view name)
    {
        // The web fonts arrive after the page's load event, and the window shows them from its next frame on: the
        // picture should show the page as the player sees it.
        auto fonts = session.execute("return document.fonts.ready.then(() => new Promise((done) => "
                                     "requestAnimationFrame(() => requestAnimationFrame(() => done(true)))));");
        EXPECT_TRUE(fonts.has_value()) << fonts.error().message;
        auto saved = save_screenshot(session, "sign-in-road-" + std::string(name));
        EXPECT_TRUE(saved.has_value()) << saved.error().message;
    }

    void click(desktop::testing::Session& session, std::string_view css)
    {
        auto element = session.wait_for_element(css, 30s);
        ASSERT_TRUE(element.has_value()) << element.error().message;
        auto clicked = session.click(*element);
        ASSERT_TRUE(clicked.has_value()) << clicked.error().message;
    }
};

TEST_F(FirstRun, SignInPutOffTheSetupSeeTheDashboardAndSignOut)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;

    // A fresh launcher has no session: the front door sends the player to the sign-in page.
    ASSERT_TRUE(wait_for_path(*session, "/login").has_value());
    EXPECT_FALSE(session_file(home_.root()).has_value());
    shot(*session, "1-sign-in");

    // Steam sign-in: the launcher opens the service's sign-in address in the system browser and waits. The browser
    // stand-in follows the page's link back into the launcher as a second start, which hands it over.
    click(*session, "form[action$='/login/steam'] button");
    ASSERT_TRUE(browser_->wait_for_log("handed over status=0")) << browser_->log();
    EXPECT_NE(browser_->log().find("open " + devapi_->origin() + "/launcher/auth?challenge="), std::string::npos)
        << browser_->log();
    EXPECT_EQ(home_.count("launcher.start: launcher starting"), 1u) << "the second start handed its link over";

    // Signed in, the dashboard's set-up gate leads a player without a set-up to its first step.
    auto setup = wait_for_path(*session, "/setup/cs2");
    ASSERT_TRUE(setup.has_value()) << setup.error().message;
    auto file = session_file(home_.root());
    ASSERT_TRUE(file.has_value()) << "the sign-in left a session file";
    EXPECT_EQ(fs::status(*file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    shot(*session, "2-setup");

    // "Later" puts the set-up off and opens the dashboard's overview with the player's own data.
    click(*session, "form[action$='/setup/later'] button");
    ASSERT_TRUE(wait_for_path(*session, "/dashboard").has_value());
    ASSERT_TRUE(session->wait_for_element("[data-set]", 30s).has_value());
    auto sets = session->find_all("[data-set]");
    ASSERT_TRUE(sets.has_value());
    EXPECT_EQ(sets->size(), 3u) << "the first three official sets of the service";
    auto heading = session->find("h1.page-title");
    ASSERT_TRUE(heading.has_value());
    EXPECT_EQ(session->text(*heading).value_or("?"), "Ready to practise?");
    auto player = session->execute(
        "return document.querySelector(\"details[data-header-menu]:has(form[action$='/logout'])\")?.textContent ?? '';");
    ASSERT_TRUE(player.has_value()) << player.error().message;
    const auto* name = player->get_if<std::string>();
    ASSERT_NE(name, nullptr);
    EXPECT_NE(name->find("Nova"), std::string::npos) << "the account menu names the player: " << *name;
    shot(*session, "3-dashboard");
    EXPECT_EQ(heading_texts(*session), expected_headings("en"));

    // The language menu switches the page to German: the same page, every heading in the new language.
    click(*session, "details[data-header-menu]:has(form[action$='/locale']) > summary");
    click(*session, "details[data-header-menu] form[action$='/locale'] button[value='de']");
    ASSERT_TRUE(desktop::testing::poll_until(
        [&] {
            auto lang = session->execute("return document.documentElement.lang;");
            return lang && lang->get_if<std::string>() && *lang->get_if<std::string>() == "de";
        },
        30s))
        << "the page language became German";
    ASSERT_TRUE(wait_for_path(*session, "/dashboard").has_value());
    ASSERT_TRUE(session->wait_for_element("#news-heading", 30s).has_value());
    EXPECT_EQ(heading_texts(*session), expected_headings("de"));
    EXPECT_NE(expected_headings("de"), expected_headings("en"));
    shot(*session, "3-dashboard-de");

    // Sign-out from the account menu: back on the sign-in page, and the session file is gone.
    click(*session, "details[data-header-menu]:has(form[action$='/logout']) > summary");
    click(*session, "details[data-header-menu] form[action$='/logout'] button");
    ASSERT_TRUE(wait_for_path(*session, "/login").has_value());
    EXPECT_TRUE(desktop::testing::poll_until([&] { return !session_file(home_.root()).has_value(); }, 30s))
        << "the session file is gone after sign-out";
    shot(*session, "4-signed-out");

    ASSERT_TRUE(session->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
    EXPECT_EQ(driver_->output().find("Sanitizer"), std::string::npos) << driver_->output();
}

} // namespace
