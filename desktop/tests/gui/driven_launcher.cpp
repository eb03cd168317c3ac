#include "desktop/tests/gui/driven_launcher.h"

#include "desktop/tests/gui/polling.h"

#include "base/url.h"

#include <fstream>
#include <iostream>

namespace {

namespace fs = std::filesystem;

std::string tail(const std::string& text, std::size_t bytes = 16 * 1024)
{
    // With the default limit, 20000 bytes become "..." and the last 16384. The cut goes by bytes,
    // so the first line shown may be a partial one.
    return text.size() <= bytes ? text : "..." + text.substr(text.size() - bytes);
}

// The launcher's log without its per-request and page-load lines, which at debug level bury the events that tell a
// failure.
std::string events_of(const std::string& log)
{
    std::string events;
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find('\n', start);
        // The newline stays with its line, and a last line without one runs to the end of the log:
        // "a\nb" gives the ranges 0 to 2 and 2 to 3. Each round moves forward by at least one
        // byte, so the loop ends.
        end = end == std::string::npos ? log.size() : end + 1;
        std::string_view line(log.data() + start, end - start);
        if (line.find(" http: ") == std::string_view::npos && line.find(" shell.page: ") == std::string_view::npos)
            events.append(line);
        start = end;
    }
    return events;
}

// The path of a local page; the boot address is not shown, since it carries the one-time token.
std::string shown_path(const std::string& url)
{
    auto parsed = base::Url::parse(url);
    if (!parsed)
        return url;
    std::string path(parsed->path());
    // The prefix test hides every path that begins with "/__boot". Other pages show their path
    // alone, without a query.
    return path.starts_with("/__boot") ? "the boot address" : path;
}

} // namespace

void desktop::testing::DrivenLauncher::SetUp()
{
    auto devapi = DevApi::start(std::chrono::seconds(60), fixtures_);
    // A failed assertion leaves SetUp here with the later members still empty. GoogleTest then
    // skips the test body but still calls TearDown, so code reached from there must cope with
    // empty optionals.
    ASSERT_TRUE(devapi.has_value()) << devapi.error();
    devapi_.emplace(std::move(*devapi));
    fs::create_directories(home_.root() / "browser");
    browser_.emplace(home_.root() / "browser", LAUNCHER_PROGRAM, game_, hand_over_, browser_road_);

    // The service passes its own environment on to the launchers it starts.
    auto env = home_.env(devapi_->origin());
    env.push_back({"PATH", browser_->search_path()});
    if (browser_road_ == BrowserRoad::desktop_entries) {
        env.push_back({"XDG_DATA_DIRS", browser_->system_share().string() + ":/usr/local/share:/usr/share"});
        env.push_back({"XDG_CONFIG_DIRS", browser_->system_config().string()});
    }
    env.insert(env.end(), extra_env_.begin(), extra_env_.end());
    // The launcher chooses how its pages are drawn, as on a player's machine (the other window tests set the engine's
    // switch for their own windows).
    env.push_back({"WEBKIT_DISABLE_COMPOSITING_MODE", std::nullopt});
    auto driver = WebDriver::start({.env = std::move(env)});
    ASSERT_TRUE(driver.has_value()) << driver.error().message;
    driver_.emplace(std::move(*driver));
}

void desktop::testing::DrivenLauncher::TearDown()
{
    if (HasFailure()) {
        std::cerr << diagnostics();
        // The whole log, request lines included, stays beside the screenshots for a failure that needs them.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        fs::path kept = fs::path(DESKTOP_ARTIFACTS) /
                        (std::string(test->test_suite_name()) + "." + test->name() + ".launcher.log");
        // With an error code, a folder that cannot be made throws nothing out of TearDown; the
        // write below then fails and its message is left out.
        std::error_code ec;
        fs::create_directories(kept.parent_path(), ec);
        if (std::ofstream(kept) << home_.log())
            std::cerr << "\nthe launcher's whole log: " << kept.string() << "\n";
    }
    driver_.reset();
    devapi_.reset();
}

desktop::testing::WebDriverResult<desktop::testing::Session>
desktop::testing::DrivenLauncher::start_launcher(std::vector<std::string> args)
{
    args.insert(args.begin(), "--automation");
    return driver_->new_session(LAUNCHER_PROGRAM, std::move(args));
}

desktop::testing::WebDriverResult<std::string>
desktop::testing::DrivenLauncher::wait_for_path(Session& session, std::string_view path,
                                               std::chrono::milliseconds timeout)
{
    std::string url;
    TRY(wait_until("the page " + std::string(path), timeout, [&]() -> WebDriverResult<bool> {
        url = TRY(session.current_url());
        // The whole path must match, while a query is ignored: "/login?next=x" passes for
        // "/login", but "/login/steam" does not. The address returned at the end is the full one
        // from the matching try.
        if (auto parsed = base::Url::parse(url); parsed && parsed->path() == path)
            return true;
        return base::unexpected(WebDriverError{"the window shows " + shown_path(url)});
    }));
    return url;
}

desktop::testing::WebDriverResult<fs::path> desktop::testing::DrivenLauncher::save_screenshot(Session& session,
                                                                                          std::string_view name)
{
    fs::path file = fs::path(DESKTOP_ARTIFACTS) / (std::string(name) + ".png");
    TRY(session.save_screenshot(file));
    return file;
}

bool desktop::testing::DrivenLauncher::wait_for_launcher_exit(std::chrono::milliseconds timeout) const
{
    // Needs a driver_ that SetUp has filled. With no launcher started the list is already empty,
    // so this holds at once.
    return poll_until([&] { return driver_->started_processes().empty(); }, timeout);
}

std::string desktop::testing::DrivenLauncher::diagnostics() const
{
    // Filtering comes before the cut, so that request lines do not use up the bytes kept for
    // events.
    std::string text =
        "\n--- launcher log (without its request and page-load lines) ---\n" + tail(events_of(home_.log()));
    if (browser_)
        text += "\n--- browser stand-in ---\n" + tail(browser_->log());
    if (driver_)
        text += "\n--- WebKitWebDriver and the launchers it started ---\n" + tail(driver_->output());
    if (devapi_)
        text += "\n--- marrowfin_devapi ---\n" + tail(devapi_->output(), 4096);
    return text;
}
