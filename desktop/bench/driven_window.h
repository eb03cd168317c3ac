#pragma once
// The launcher's window driven as a player would use it, for the window's benchmarks: a fresh per-user world with a
// fake CS2 install (whose replays folder may hold synthetic demos), the web API stand-in, the browser stand-in of
// the sign-in, and WebKitWebDriver starting the launcher. The helpers are those of the end-to-end tests; a step
// that fails ends the program with its reason, since a figure of a half-done road would mislead.
#include "desktop/bench/big_catalogue.h"
#include "desktop/tests/gui/browser_stand_in.h"
#include "desktop/tests/gui/dev_api.h"
#include "desktop/tests/gui/launcher_home.h"
#include "desktop/tests/gui/webdriver.h"

#include "tools/demo_writer/shapes.h"
#include "tools/fake_cs2/install.h"

#include "base/file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace desktop::bench {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::Session;
using testing::WebDriverResult;

[[noreturn]] inline void fail(std::string_view what, std::string_view why)
{
    std::fprintf(stderr, "bench: %.*s: %.*s\n", int(what.size()), what.data(), int(why.size()), why.data());
    std::exit(1);
}

template <typename T>
T must(std::string_view what, WebDriverResult<T> result)
{
    if (!result)
        fail(what, result.error().message);
    return std::move(*result);
}

inline void must(std::string_view what, WebDriverResult<void> result)
{
    if (!result)
        fail(what, result.error().message);
}

// Wall-clock milliseconds since the epoch, the clock the page's performance.timeOrigin counts from.
inline double epoch_ms()
{
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

// The middle of the figures once sorted (the upper one of an even count); 0 for none.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The library sizes a benchmark is asked for, joined by commas ("10,2000"), or 10, 2,000 and 10,000 without any.
inline std::vector<int> library_sizes(const char* argument)
{
    if (argument == nullptr)
        return {10, 2000, 10000};
    std::vector<int> sizes;
    std::istringstream list(argument);
    for (std::string size; std::getline(list, size, ',');)
        sizes.push_back(std::atoi(size.c_str()));
    return sizes;
}

// Resident size of a process in MB from /proc/<pid>/status ("VmRSS", "RssAnon"); 0 when it is gone.
inline double status_mb(pid_t pid, std::string_view key)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(std::string(key) + ":"))
            return std::strtod(line.c_str() + key.size() + 1, nullptr) / 1024.0;
    return 0;
}

// The most read of a process's name (15 bytes) or of a task's list of children (a number for each).
inline constexpr std::uintmax_t proc_file_limit = std::uintmax_t{1} << 20;

inline std::string comm_of(pid_t pid)
{
    std::string name = base::read_file("/proc/" + std::to_string(pid) + "/comm", proc_file_limit).value_or("");
    while (!name.empty() && name.back() == '\n')
        name.pop_back();
    return name;
}

// Every process below `root` (children, grandchildren, ...).
inline std::vector<pid_t> descendants_of(pid_t root)
{
    std::vector<pid_t> found;
    std::vector<pid_t> todo{root};
    while (!todo.empty()) {
        pid_t parent = todo.back();
        todo.pop_back();
        std::error_code ec;
        for (const auto& task : fs::directory_iterator(fs::path("/proc") / std::to_string(parent) / "task", ec)) {
            std::istringstream list(base::read_file(task.path() / "children", proc_file_limit).value_or(""));
            pid_t child = 0;
            while (list >> child) {
                found.push_back(child);
                todo.push_back(child);
            }
        }
    }
    return found;
}

// The launcher program the benchmarks start: this build's, or another build's named by BENCH_LAUNCHER (to set two
// builds side by side on one machine's load).
inline fs::path launcher_program()
{
    const char* other = std::getenv("BENCH_LAUNCHER");
    return other != nullptr && *other != '\0' ? fs::path(other) : fs::path(LAUNCHER_PROGRAM);
}

struct WorldOptions {
    int demos = 0; // synthetic demos of de_mirage in the install's replays folder
    int demo_regulation = 3;
    std::vector<platform::EnvChange> env = {};
    // Added to the web API stand-in's training catalogue; none keeps its fixtures as they are.
    Catalogue catalogue = {};
    // A fixture folder of the benchmark's own in place of the stand-in's (without a catalogue).
    std::optional<fs::path> fixtures = std::nullopt;
};

// The world, the services and the launcher's session, in that order of making and the reverse of ending.
class DrivenWindow {
public:
    explicit DrivenWindow(WorldOptions options = {})
    {
        // A bench stopped by hand (Ctrl-C, a kill) takes its world with it: some hold a library of 100,000 matches.
        platform::testing::remove_on_termination();
        auto install = fake_cs2::make_steam_library(home_.root() / "home" / ".steam" / "steam", FAKE_CS2_PROGRAM);
        if (!install)
            fail("the fake install", install.error().to_string());
        install_ = *install;
        fs::path replays = install_ / "game" / "csgo" / "replays";
        fs::create_directories(replays);
        for (int i = 0; i < options.demos; ++i) {
            demo_writer::Options shape;
            shape.map = "de_mirage";
            shape.server = "Synthetic server " + std::to_string(i + 1); // each demo its own match
            auto demo = demo_writer::full_match(options.demo_regulation, shape);
            fs::path file = replays / ("match730_0035984712039487120" + std::to_string(10 + i) + "_0817262518_183.dem");
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(demo.data()), static_cast<std::streamsize>(demo.size()));
            // The scan takes only files that have settled for a while.
            fs::last_write_time(file, fs::file_time_type::clock::now() - 1h);
        }
        std::optional<fs::path> fixtures = options.fixtures;
        if (options.catalogue.arenas > 0 || options.catalogue.sets > 0)
            fixtures = write_catalogue(home_.root() / "fixtures", options.catalogue);
        auto devapi = testing::DevApi::start(60s, fixtures);
        if (!devapi)
            fail("the web API stand-in", devapi.error());
        devapi_.emplace(std::move(*devapi));
        fs::create_directories(home_.root() / "browser");
        browser_.emplace(home_.root() / "browser", launcher_program());
        auto env = home_.env(devapi_->origin());
        env.push_back({"PATH", browser_->search_path()});
        // The launcher's own log level: its debug lines cost time the player does not pay.
        env.push_back({"SPDLOG_LEVEL", "info"});
        env.insert(env.end(), options.env.begin(), options.env.end());
        driver_.emplace(must("WebKitWebDriver", testing::WebDriver::start({.env = std::move(env)})));
    }

    testing::LauncherHome& home() { return home_; }
    // Prints the launcher's log lines that hold `mark` ("shell.memory:": the figures each move to a fresh web process
    // was decided on, which tell a slow navigation from a slow page).
    // With `any`, only the lines that also hold one of its texts.
    void print_log_lines(std::string_view mark, std::initializer_list<std::string_view> any = {}) const
    {
        std::istringstream log(home_.log());
        for (std::string line; std::getline(log, line);)
            if (line.find(mark) != std::string::npos &&
                (any.size() == 0 || std::any_of(any.begin(), any.end(), [&](std::string_view text) {
                     return line.find(text) != std::string::npos;
                 })))
                std::printf("%s\n", line.c_str());
    }
    testing::WebDriver& driver() { return *driver_; }
    Session& session() { return *session_; }
    const fs::path& root() const { return home_.root(); }
    // The fake CS2 install (its replays folder is "game/csgo/replays").
    const fs::path& install() const { return install_; }

    // Starts the launcher; gives the wall-clock time (epoch ms) just before the WebDriver service was asked to.
    double start_launcher()
    {
        double asked = epoch_ms();
        session_.emplace(must("the launcher's session", driver_->new_session(launcher_program(), {"--automation"})));
        return asked;
    }

    // The launcher's own process (the WebDriver service's child).
    pid_t launcher_pid() const
    {
        auto started = driver_->started_processes();
        if (started.empty())
            fail("the launcher", "no process runs");
        return started.front();
    }

    // The launcher's web process: the largest WebKitWebProcess below it (the window's; a spare one is small).
    pid_t web_process() const
    {
        pid_t best = 0;
        double best_mb = -1;
        for (pid_t pid : descendants_of(launcher_pid())) {
            // The kernel keeps the first 15 bytes of a program's name.
            if (!comm_of(pid).starts_with("WebKitWebProces"))
                continue;
            double mb = status_mb(pid, "VmRSS");
            if (mb > best_mb) {
                best = pid;
                best_mb = mb;
            }
        }
        if (best == 0)
            fail("the web process", "none below the launcher");
        return best;
    }

    std::string path() { return url_path(must("the address", session_->current_url())); }

    void wait_for_path(std::string_view wanted, std::chrono::milliseconds limit = 90s)
    {
        std::string last;
        must("the page " + std::string(wanted), testing::wait_until(wanted, limit, [&]() -> WebDriverResult<bool> {
                 last = url_path(TRY(session_->current_url()));
                 if (last == wanted)
                     return true;
                 return base::unexpected(testing::WebDriverError{"the window shows " + last});
             }));
    }

    void click(std::string_view css)
    {
        auto element = must(css, session_->wait_for_element(css, 30s));
        must(css, session_->click(element));
    }

    // What `script` gives as text ("" for anything else).
    std::string text(std::string_view script)
    {
        auto value = must(script.substr(0, 60), session_->execute(script));
        const auto* text = value.get_if<std::string>();
        return text != nullptr ? *text : std::string();
    }

    // The sign-in road of a new player: the Steam sign-in through the browser stand-in, the install that set-up
    // finds, the server put off for later; it ends on the dashboard (without `to_the_dashboard`, once the window was
    // sent there, however long it takes to show it).
    void sign_in(bool to_the_dashboard = true)
    {
        wait_for_path("/login");
        click("form[action$='/login/steam'] button");
        if (!browser_->wait_for_log("handed over status=0"))
            fail("the sign-in", browser_->log());
        wait_for_path("/setup/cs2");
        click("form[action$='/setup/cs2'] button[type=submit]");
        wait_for_path("/setup/server");
        click("form[action$='/setup/later'] button");
        if (to_the_dashboard)
            wait_for_path("/dashboard");
    }

    // Loads a local page by its path and waits until it has loaded.
    void open(std::string_view path)
    {
        std::string origin = text("return location.origin;");
        must(path, session_->navigate(origin + std::string(path)));
    }

    // The replay pages of the demos in the install: the matches page's scan finds and reads them.
    std::vector<std::string> replay_paths(std::size_t wanted)
    {
        open("/dashboard/matches");
        click("form[action$='/dashboard/matches/scan'] button");
        std::vector<std::string> paths;
        const std::string links = "return [...document.querySelectorAll(\"a.app-btn[href*='/dashboard/matches/']"
                                  ":not([href*='overlays'])\")].map((a) => a.getAttribute('href')).join(' ');";
        must("the replay links", testing::wait_until("the replay links", 180s, [&]() -> WebDriverResult<bool> {
                 open("/dashboard/matches");
                 std::istringstream list(text(links));
                 paths.clear();
                 for (std::string path; list >> path;)
                     paths.push_back(path);
                 if (paths.size() >= wanted)
                     return true;
                 return base::unexpected(testing::WebDriverError{std::to_string(paths.size()) + " found"});
             }));
        return paths;
    }

private:
    static std::string url_path(const std::string& url)
    {
        auto scheme = url.find("://");
        auto slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
        if (slash == std::string::npos)
            return "/";
        std::string path = url.substr(slash);
        return path.substr(0, path.find_first_of("?#"));
    }

    testing::LauncherHome home_;
    fs::path install_;
    std::optional<testing::DevApi> devapi_;
    std::optional<testing::BrowserStandIn> browser_;
    std::optional<testing::WebDriver> driver_;
    std::optional<Session> session_;
};

} // namespace desktop::bench
