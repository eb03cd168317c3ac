/*
 * Drives the launcher's window through a WebDriver session, finding controls by CSS selector, and
 * turns what goes wrong into GoogleTest failures. A control is awaited before it is acted on, then
 * worked either by the driver's pointer or by a script in the page. The sign-in helpers chain
 * clicks with waits for the next path, so they must start with the window on its way to the login
 * page. An ASSERT leaves only the helper it stands in, so a caller that must stop has to check for
 * itself. The last functions look at processes through the process list and /proc instead of the
 * page.
 */
#include "desktop/tests/gui/road_launcher.h"

#include "desktop/tests/gui/polling.h"

#include "base/file.h"
#include "platform/process_list.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

void desktop::testing::RoadLauncher::shot(Session& session, std::string_view name)
{
    // The inner callback runs one frame after the outer, so a frame has been produced with the
    // loaded fonts before the picture is taken.
    auto fonts = session.execute("return document.fonts.ready.then(() => new Promise((done) => "
                                 "requestAnimationFrame(() => requestAnimationFrame(() => done(true)))));");
    EXPECT_TRUE(fonts.has_value()) << fonts.error().message;
    auto saved = save_screenshot(session, shot_prefix_ + std::string(name));
    EXPECT_TRUE(saved.has_value()) << saved.error().message;
}

void desktop::testing::RoadLauncher::click(Session& session, std::string_view css)
{
    auto element = session.wait_for_element(css, 30s);
    ASSERT_TRUE(element.has_value()) << css << ": " << element.error().message;
    // A control below the fold is brought to the middle first: the driver's own scrolling can leave it under the
    // pointer's old place.
    base::json::Array args;
    args.push_back(base::json::Value(std::string(css)));
    (void)session.execute("document.querySelector(arguments[0]).scrollIntoView({block: 'center'}); return true;",
                          std::move(args));
    // The scroll's result is dropped on purpose: only a failed wait or a failed click fails the
    // step.
    auto clicked = session.click(*element);
    ASSERT_TRUE(clicked.has_value()) << clicked.error().message;
}

void desktop::testing::RoadLauncher::submit(Session& session, std::string_view css, std::string_view path)
{
    // The space after the path ends the match: without it, waiting for "/a" would also count a
    // POST to "/a/b".
    std::string posted = "started processing request method=POST path=" + std::string(path) + " ";
    // Earlier posts of the same form stay in the log, so the wait is for one more than are there
    // now: with two logged, the third ends it. The count is taken once, before the first click, so
    // a post that arrives late from one click also satisfies the wait after the next.
    std::size_t before = home_.count(posted);
    for (int attempt = 0; attempt < 3; ++attempt) {
        click(session, css);
        if (home_.wait_for_log(posted, before + 1, 10s))
            return;
    }
    ADD_FAILURE() << "three clicks on " << css << " never posted " << path;
}

void desktop::testing::RoadLauncher::press(Session& session, std::string_view css)
{
    ASSERT_TRUE(session.wait_for_element(css, 30s).has_value()) << css;
    base::json::Array args;
    args.push_back(base::json::Value(std::string(css)));
    auto pressed = session.execute("document.querySelector(arguments[0]).click(); return true;", std::move(args));
    ASSERT_TRUE(pressed.has_value()) << pressed.error().message;
}

void desktop::testing::RoadLauncher::fill(Session& session, std::string_view css, std::string_view value)
{
    ASSERT_TRUE(session.wait_for_element(css, 30s).has_value()) << css;
    base::json::Array args;
    args.push_back(base::json::Value(std::string(css)));
    args.push_back(base::json::Value(std::string(value)));
    // Assigning the value from a script fires no event by itself, so the input event is sent by
    // hand; it bubbles to reach listeners set on an enclosing element too.
    auto filled = session.execute("const input = document.querySelector(arguments[0]); input.value = arguments[1]; "
                                  "input.dispatchEvent(new Event('input', {bubbles: true})); return true;",
                                  std::move(args));
    ASSERT_TRUE(filled.has_value()) << filled.error().message;
}

void desktop::testing::RoadLauncher::open(Session& session, std::string_view path)
{
    // A request the engine was answering as a process of the page died is answered with its plain "unknown error";
    // the engine ends the session or loads the page again after that answer, and the request is made again.
    auto cut_short = [](const auto& answer) {
        // Only this one error is worth repeating; any other makes the loops below end at once and
        // the assertion report it. The parameter is generic because the two calls return different
        // result types.
        return !answer.has_value() && answer.error().message.find("): unknown error") != std::string::npos;
    };
    auto url = session.current_url();
    // At most 75 pauses of 200 ms, so about 15 seconds plus the calls' own time; the navigation
    // below has a budget of its own.
    for (int again = 0; cut_short(url) && again < 75; ++again) {
        std::this_thread::sleep_for(200ms);
        url = session.current_url();
    }
    ASSERT_TRUE(url.has_value()) << url.error().message;
    const std::string address = url->substr(0, url->find('/', url->find("//") + 2)) + std::string(path);
    auto navigated = session.navigate(address);
    for (int again = 0; cut_short(navigated) && again < 75; ++again) {
        std::this_thread::sleep_for(200ms);
        navigated = session.navigate(address);
    }
    ASSERT_TRUE(navigated.has_value()) << navigated.error().message;
}

bool desktop::testing::RoadLauncher::wait_for_pill(Session& session, const std::string& pill,
                                                   std::chrono::seconds limit)
{
    return poll_until(
        [&] {
            // A failed address or navigation is not reported here: this round finds what it can,
            // and the next one loads the dashboard again.
            auto url = session.current_url();
            if (url)
                (void)session.navigate(url->substr(0, url->find('/', url->find("//") + 2)) + "/dashboard");
            auto element = session.find("[data-server-pill]");
            if (!element)
                return false;
            auto shown = session.attribute(*element, "data-state");
            // The attribute itself may be absent, which compares unequal to any wanted state.
            return shown && *shown == pill;
        },
        limit);
}

std::string desktop::testing::RoadLauncher::script_text(Session& session, const std::string& script)
{
    auto value = session.execute(script);
    if (!value)
        return "error: " + value.error().message;
    // Numbers and booleans are not converted, so a script whose answer is compared has to return a
    // string, for instance through String().
    const auto* text = value->get_if<std::string>();
    return text ? *text : std::string();
}

bool desktop::testing::RoadLauncher::wait_for_text(Session& session, const std::string& script,
                                                   const std::string& wanted, std::chrono::milliseconds limit)
{
    // A launcher that died (a crash in the window's engine, say) answers no script again: the wait ends at once
    // instead of running out its limit, and the failure's diagnostics carry the crash report.
    bool gone = false;
    auto waited = wait_until(script, limit, [&]() -> WebDriverResult<bool> {
        if (driver_ && driver_->started_processes().empty()) {
            gone = true;
            // True here only ends the polling; the flag turns the result into false below.
            return true;
        }
        return script_text(session, script) == wanted;
    });
    if (gone)
        ADD_FAILURE() << "the launcher is no longer running";
    return waited.has_value() && !gone;
}

void desktop::testing::RoadLauncher::sign_in_with_the_install(Session& session)
{
    // The lambda's ASSERT returns from the lambda alone; the NO_FATAL_FAILURE checks here and in
    // the called function carry the stop outwards.
    ASSERT_NO_FATAL_FAILURE(sign_in_leaving_the_setup(session, [&] {
        click(session, "form[action$='/setup/cs2'] button[type=submit]");
        ASSERT_TRUE(wait_for_path(session, "/setup/server").has_value()) << diagnostics();
    }));
}

void desktop::testing::RoadLauncher::sign_in_choosing_the_local_server(Session& session)
{
    ASSERT_TRUE(wait_for_path(session, "/login").has_value());
    click(session, "form[action$='/login/steam'] button");
    ASSERT_TRUE(wait_for_path(session, "/setup/cs2").has_value()) << diagnostics();
    click(session, "form[action$='/setup/cs2'] button[type=submit]");
    ASSERT_TRUE(wait_for_path(session, "/setup/server").has_value()) << diagnostics();
    click(session, "form[data-choice=local] button");
    ASSERT_TRUE(wait_for_path(session, "/dashboard", 120s).has_value()) << diagnostics();
}

void desktop::testing::RoadLauncher::sign_in_leaving_the_setup(Session& session, const std::function<void()>& first_steps)
{
    ASSERT_TRUE(wait_for_path(session, "/login").has_value());
    click(session, "form[action$='/login/steam'] button");
    ASSERT_TRUE(wait_for_path(session, "/setup/cs2").has_value()) << diagnostics();
    // The steps must end on a page that still has the form for leaving the set-up, since it is
    // clicked next.
    if (first_steps) {
        ASSERT_NO_FATAL_FAILURE(first_steps());
    }
    click(session, "form[action$='/setup/later'] button");
    ASSERT_TRUE(wait_for_path(session, "/dashboard").has_value()) << diagnostics();
}

std::vector<pid_t> desktop::testing::RoadLauncher::web_processes() const
{
    auto started = driver_->started_processes();
    if (started.empty())
        return {};
    // The name is 15 characters long because Linux cuts a process's command name to that length. A
    // failed lookup gives the same empty list as no match.
    return platform::find_descendants_by_name(started.front(), "WebKitWebProces").value_or(std::vector<pid_t>{});
}

std::optional<std::chrono::milliseconds> desktop::testing::RoadLauncher::age(pid_t pid)
{
    auto stat = base::read_file(std::filesystem::path("/proc") / std::to_string(pid) / "stat", 4096);
    auto uptime = base::read_file("/proc/uptime", 256);
    if (!stat || !uptime)
        return std::nullopt;
    // The name in parentheses may itself hold spaces or parentheses, so fields can be counted
    // reliably only from the last one.
    auto close = stat->rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    // The start time is the 22nd field, the 20th after the name's closing parenthesis, in clock ticks.
    std::istringstream fields(stat->substr(close + 2));
    std::string field;
    // The empty body is intended: reading starts at field 3, and after the last pass the string
    // holds field 22.
    for (int at = 3; at <= 22 && fields >> field; ++at) {
    }
    const double started_s = std::stod(field) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    // Both figures count from boot, and the conversion stops at the space after the first number.
    // A start of 12000 ticks at 100 per second is 120 s; with an uptime of 120.75 the age is 750
    // ms.
    const double now_s = std::stod(*uptime);
    return std::chrono::milliseconds(static_cast<long long>((now_s - started_s) * 1000));
}

bool desktop::testing::RoadLauncher::wait_past_first_moments(const std::vector<pid_t>& pids,
                                                             std::chrono::milliseconds limit)
{
    return poll_until(
        [&] {
            // A process that is gone has no age and counts as past the limit, so it cannot hold up
            // the wait; an empty list passes at once.
            return std::all_of(pids.begin(), pids.end(),
                               [](pid_t pid) { return age(pid).value_or(least_child_age) >= least_child_age; });
        },
        limit);
}
