// How long the launcher's pages take in its real window, as a new player meets them: the launcher's start to its
// first page drawn, then each page's first load and its later loads, beside the anchor measured in the same run: the
// offline page, which the same server renders from memory in the same layout without asking the web API anything.
// The start's anchor is WebKitGTK's own MiniBrowser started by the same WebDriver service up to its first page drawn.
//
// Each page has two figures, both from its own Navigation and Paint Timing after the navigation began:
// - shown: the page drawn and usable, what the player waits for: its first contentful paint and the end of its
//   DOMContentLoaded (its scripts have run and bound their handlers), whichever is later; for the replay also its
//   first moment drawn, which its script marks ("replay-drawn") once the match, the round and the radar are in.
// - loaded: its load event, which also waits for what the player does not: a video element's metadata (the engine
//   holds the load event until its media pipeline knows the video); for the replay the later of it and the drawing.
//
//     headless.sh desktop_bench_page_loads_bench [loads per page=3] [profile]
//
// BENCH_LAUNCHER names another build's launcher to measure instead of this build's (two builds on one load);
// BENCH_PAGES (names joined by commas, e.g. "replay,lesson") measures only those pages beside the anchor.
// With "profile" the launcher logs at debug level and its start is told line by line (ms after it was asked for,
// up to the first page), and each first load lists its parts: the server's answer (request to first byte), every
// subresource with its start, duration and size, longest first, and the marks its scripts set (performance.mark);
// the later loads are listed one line each. The launcher's lines about its web process end the output: a page that
// moved to a fresh one is slower for that.
#include "desktop/bench/driven_window.h"
#include "desktop/bench/page_timing.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>

namespace {

using namespace desktop::bench;

constexpr const char* mini_browser = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

struct Page {
    std::string name;
    std::string path;
    std::string ready_mark; // the mark the page sets when its own data is drawn; empty: it has none
};

// The anchor: MiniBrowser started by the WebDriver service up to a small static page drawn, in ms.
double mini_browser_start(DrivenWindow& window)
{
    fs::path page = window.root() / "static.html";
    std::ofstream(page) << "<!doctype html><html><head><meta charset=\"utf-8\"><title>Static</title></head>"
                           "<body><h1>A static page</h1><p>Nothing but text.</p></body></html>";
    double asked = epoch_ms();
    auto session = must("MiniBrowser's session", window.driver().new_session(mini_browser, {"--automation"}));
    must("MiniBrowser's page", session.navigate("file://" + page.string()));
    auto value = must("MiniBrowser's paint",
                      session.execute("return new Promise((done) => { const look = () => {"
                                      " const p = performance.getEntriesByType('paint')"
                                      "   .find((e) => e.name === 'first-contentful-paint');"
                                      " if (p) done(String(performance.timeOrigin + p.startTime));"
                                      " else setTimeout(look, 10); }; look(); });"));
    const auto* drawn = value.get_if<std::string>();
    must("MiniBrowser's end", session.end());
    return drawn ? std::strtod(drawn->c_str(), nullptr) - asked : -1;
}

// The launcher's log lines up to `until` (epoch ms), each after the ms since `asked`; the lines begin with
// "<YYYY-MM-DD>T<hh:mm:ss.ffffff>Z".
void print_start(const std::string& log, double asked, double until)
{
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::tm at{};
        double seconds = 0;
        if (std::sscanf(line.c_str(), "%d-%d-%dT%d:%d:%lfZ", &at.tm_year, &at.tm_mon, &at.tm_mday, &at.tm_hour,
                        &at.tm_min, &seconds) != 6)
            continue;
        at.tm_year -= 1900;
        at.tm_mon -= 1;
        double ms = static_cast<double>(timegm(&at)) * 1000.0 + seconds * 1000.0;
        if (ms > until)
            break;
        auto text = line.find(' ');
        std::printf("  %7.0f ms %s\n", ms - asked, line.substr(text + 1, 150).c_str());
    }
}

} // namespace

int main(int argc, char** argv)
{
    int loads = argc > 1 ? std::max(2, std::atoi(argv[1])) : 3;
    bool profile = argc > 2 && std::string_view(argv[2]) == "profile";

    WorldOptions world{.demos = 1};
    if (profile)
        world.env.push_back({"SPDLOG_LEVEL", "debug"});
    DrivenWindow window(std::move(world));
    double anchor_start = mini_browser_start(window);

    // Start to the first page drawn: the sign-in page's first contentful paint on the wall clock.
    double asked = window.start_launcher();
    window.wait_for_path("/login");
    std::string drawn = window.text(
        "return new Promise((done) => { const look = () => {"
        " const p = performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint');"
        " if (p) done(String(performance.timeOrigin + p.startTime)); else setTimeout(look, 10); }; look(); });");
    double start_ms = std::strtod(drawn.c_str(), nullptr) - asked;
    std::printf("start to the first page drawn: launcher %.0f ms, anchor (MiniBrowser, a static page) %.0f ms, "
                "ratio %.2f\n\n",
                start_ms, anchor_start, anchor_start > 0 ? start_ms / anchor_start : 0.0);
    if (profile) {
        std::printf("the launcher's start, after it was asked for:\n");
        print_start(window.home().log(), asked, asked + start_ms);
        std::printf("  %7.0f ms the sign-in page drawn\n\n", start_ms);
    }
    std::fflush(stdout);

    window.sign_in();
    auto replays = window.replay_paths(1);

    std::vector<Page> pages = {
        {"anchor: offline page", "/offline", ""},
        {"dashboard", "/dashboard", ""},
        {"arenas", "/dashboard/arenas", ""},
        {"sets", "/dashboard/sets", ""},
        {"community", "/dashboard/community", ""},
        {"matches", "/dashboard/matches", ""},
        {"replay", replays.front(), "replay-drawn"},
        {"academy", "/dashboard/academy", ""},
        {"lesson", "/dashboard/academy/utility-basics/smoke-lineups", ""},
        {"guide", "/dashboard/guide/getting-started", ""},
        {"contact", "/dashboard/support/contact", ""},
        {"zeduvas radar", "/dashboard/zeduvas?map=de_mirage", ""},
        {"tickets", "/dashboard/tickets", ""},
        {"profile", "/dashboard/profile", ""},
        {"licences", "/licences", ""},
    };
    if (const char* only = std::getenv("BENCH_PAGES"); only != nullptr && *only != '\0') {
        const std::string wanted = "," + std::string(only) + ",";
        const std::string anchor = pages.front().name;
        std::erase_if(pages, [&](const Page& page) {
            return page.name != anchor && wanted.find("," + page.name + ",") == std::string::npos;
        });
    }
    std::map<std::string, std::vector<Load>> seen;
    for (int round = 0; round < loads; ++round) {
        for (const Page& page : pages) {
            window.open(page.path);
            seen[page.name].push_back(measure(window, page.ready_mark, profile && round == 0));
        }
    }

    // A figure's first load and the median of its later loads, for one page.
    struct Figures {
        double first = 0;
        double after = 0;
    };
    auto figures = [&](const std::string& name, double (Load::*end)() const) {
        const auto& all = seen[name];
        std::vector<double> later;
        for (std::size_t i = 1; i < all.size(); ++i)
            later.push_back((all[i].*end)());
        return Figures{(all.front().*end)(), median(later)};
    };
    auto ratio = [](double ours, double anchor) { return anchor > 0 ? ours / anchor : 0.0; };
    const Figures anchor_shown = figures(pages.front().name, &Load::shown_ms);
    const Figures anchor_loaded = figures(pages.front().name, &Load::loaded_ms);

    std::printf("%-22s %7s %8s %7s %7s | %7s %7s %9s %9s | %7s %7s %9s %9s\n", "page (ms)", "server", "painted",
                "parsed", "loaded", "shown", "after", "first/anc", "after/anc", "loaded", "after", "first/anc",
                "after/anc");
    for (const Page& page : pages) {
        const Load& first = seen[page.name].front();
        const Figures shown = figures(page.name, &Load::shown_ms);
        const Figures loaded = figures(page.name, &Load::loaded_ms);
        std::printf("%-22s %7.1f %8.1f %7.1f %7.1f | %7.1f %7.1f %9.2f %9.2f | %7.1f %7.1f %9.2f %9.2f\n",
                    page.name.c_str(), first.server_ms, first.content_ms, first.dom_ms, first.load_ms, shown.first,
                    shown.after, ratio(shown.first, anchor_shown.first), ratio(shown.after, anchor_shown.after),
                    loaded.first, loaded.after, ratio(loaded.first, anchor_loaded.first),
                    ratio(loaded.after, anchor_loaded.after));
    }
    std::printf("\nshown: the page drawn and usable (the later of its first contentful paint and its DOMContentLoaded "
                "end; the replay's: its data shown too), first load and the median of the %d later loads; loaded: "
                "the same for its load event (the replay's: its data shown), which also waits for a video's "
                "metadata; server, painted, parsed, loaded: the first load's answer, first contentful paint, "
                "DOMContentLoaded end and load event\n",
                loads - 1);
    if (profile) {
        for (const Page& page : pages) {
            const Load& first = seen[page.name].front();
            std::printf("\n%s (%s): server %.1f ms, load event %.1f ms\n%s\n", page.name.c_str(), page.path.c_str(),
                        first.server_ms, first.load_ms, first.parts.c_str());
            for (std::size_t i = 1; i < seen[page.name].size(); ++i) {
                const Load& later = seen[page.name][i];
                std::printf("    load %zu: painted %.0f ms, parsed %.0f ms, loaded %.0f ms, drawn %.0f ms\n", i + 1,
                            later.content_ms, later.dom_ms, later.load_ms, later.ready_ms);
            }
        }
    }
    std::printf("\n");
    window.print_log_lines("shell.memory:");
    return 0;
}
