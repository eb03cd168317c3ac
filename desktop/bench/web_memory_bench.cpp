// The window's web process after heavy use, as a player leaves it: its resident size on the idle dashboard after
// sign-in (the anchor, measured in the same run), after the heavy pages (synthetic demos read and each replay played
// for a while, the radar's pictures, the guide's and a lesson's videos), and every few seconds of an idle dashboard
// after them, with the launcher's own size beside it. BENCH_LAUNCHER names another build's launcher to measure.
//
//     headless.sh desktop_bench_web_memory_bench [demos=4] [rounds per demo=24] [idle seconds=240] [passes=2]
//
// The figures are VmRSS and RssAnon of /proc/<pid>/status (MB). The last lines give the end of the idle over the
// anchor (the goal is at most 1.2), whether leaving the heavy pages moved the window to a fresh web process, and the
// time of each kind of navigation of the road: those that moved to a fresh process beside those that stayed, and the
// launcher's lines about its web process (the figures each move was decided on).
#include "desktop/bench/driven_window.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace desktop::bench;

struct Sizes {
    double web = 0;
    double web_anon = 0;
    double launcher = 0;
};

Sizes sizes(DrivenWindow& window)
{
    pid_t web = window.web_process();
    return {status_mb(web, "VmRSS"), status_mb(web, "RssAnon"), status_mb(window.launcher_pid(), "VmRSS")};
}

void print(const char* what, const Sizes& now)
{
    std::printf("%-44s web %7.1f MB (anon %7.1f)   launcher %7.1f MB\n", what, now.web, now.web_anon, now.launcher);
    std::fflush(stdout);
}

void idle(int seconds)
{
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
}

// Plays the open replay for `seconds`, then pauses it.
void play_replay(DrivenWindow& window, int seconds)
{
    (void)window.text("document.querySelector(\"[data-replay-act='play']\").click(); return '';");
    idle(seconds);
    (void)window.text("const b = document.querySelector(\"[data-replay-act='play']\");"
                      "if (b.getAttribute('aria-pressed') === 'true') b.click(); return '';");
}

// Plays the page's first video for `seconds`.
void play_video(DrivenWindow& window, int seconds)
{
    (void)window.text("const v = document.querySelector('video'); if (v) { v.muted = true; v.play().catch(() => {}); }"
                      " return '';");
    idle(seconds);
    (void)window.text("const v = document.querySelector('video'); if (v) v.pause(); return '';");
}

bool alive(pid_t pid)
{
    return fs::exists("/proc/" + std::to_string(pid));
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Every timed navigation by the kind of page it opens, and whether the window moved to a fresh web process for it:
// the process that showed the page before is gone by the next navigation (or the end).
class Navigations {
public:
    explicit Navigations(DrivenWindow& window) : window_(window) {}

    double open(const std::string& kind, const std::string& path)
    {
        settle();
        pid_t before = window_.web_process();
        double at = epoch_ms();
        window_.open(path);
        double took = epoch_ms() - at;
        list_.push_back({kind, took, before, false});
        unsettled_ = true;
        return took;
    }

    // Whether the last navigation moved; asked before any later one could end its process.
    bool settle()
    {
        if (unsettled_) {
            list_.back().moved = !alive(list_.back().before);
            unsettled_ = false;
        }
        return !list_.empty() && list_.back().moved;
    }

    void print()
    {
        settle();
        std::vector<std::string> kinds;
        for (const Navigation& n : list_)
            if (std::find(kinds.begin(), kinds.end(), n.kind) == kinds.end())
                kinds.push_back(n.kind);
        std::printf("\nnavigations, median ms (count): in the same web process | moved to a fresh one\n");
        auto line = [&](const std::string& name, const std::function<bool(const Navigation&)>& of) {
            std::vector<double> stayed, moved;
            for (const Navigation& n : list_)
                if (of(n))
                    (n.moved ? moved : stayed).push_back(n.ms);
            std::printf("  %-10s %7.0f (%2zu) | %7.0f (%2zu)", name.c_str(), median(stayed), stayed.size(),
                        median(moved), moved.size());
            if (!stayed.empty() && !moved.empty())
                std::printf("   moved/same %.2f", median(moved) / median(stayed));
            std::printf("\n");
        };
        for (const std::string& kind : kinds)
            line(kind, [&](const Navigation& n) { return n.kind == kind; });
        line("all", [](const Navigation&) { return true; });
    }

private:
    struct Navigation {
        std::string kind;
        double ms;
        pid_t before;
        bool moved;
    };
    DrivenWindow& window_;
    std::vector<Navigation> list_;
    bool unsettled_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    int demos = argc > 1 ? std::max(1, std::atoi(argv[1])) : 4;
    int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 24;
    int idle_seconds = argc > 3 ? std::max(10, std::atoi(argv[3])) : 240;
    int passes = argc > 4 ? std::max(1, std::atoi(argv[4])) : 2;

    DrivenWindow window({.demos = demos, .demo_regulation = rounds});
    window.start_launcher();
    window.sign_in();
    auto replays = window.replay_paths(static_cast<std::size_t>(demos));
    window.open("/dashboard");
    idle(15);
    Sizes start = sizes(window);
    print("anchor: idle dashboard after sign-in", start);

    Sizes peak = start;
    auto note_peak = [&](const Sizes& now) {
        peak.web = std::max(peak.web, now.web);
        peak.web_anon = std::max(peak.web_anon, now.web_anon);
        peak.launcher = std::max(peak.launcher, now.launcher);
    };
    const std::string loaded = "main[data-replay] [data-replay-loading][hidden]";
    Navigations navigations(window);
    for (int pass = 0; pass < passes; ++pass) {
        for (const std::string& replay : replays) {
            navigations.open("replay", replay);
            must("the replay", window.session().wait_for_element(loaded, 180s));
            play_replay(window, 4);
            note_peak(sizes(window));
        }
        navigations.open("radar", "/dashboard/zeduvas?map=de_mirage");
        idle(2);
        navigations.open("guide", "/dashboard/guide/getting-started");
        play_video(window, 3);
        navigations.open("lesson", "/dashboard/academy/utility-basics/smoke-lineups");
        play_video(window, 3);
        note_peak(sizes(window));
    }
    Sizes left = sizes(window);
    print("the last heavy page", left);
    print("peak seen", peak);

    // Leaving the heavy pages is where the window may move to a fresh web process.
    double leaving_ms = navigations.open("dashboard", "/dashboard");
    Sizes now = sizes(window);
    for (int waited = 0; waited < idle_seconds; waited += 20) {
        idle(std::min(20, idle_seconds - waited));
        now = sizes(window);
        char what[64];
        std::snprintf(what, sizeof what, "idle dashboard, %3d s after the heavy pages",
                      std::min(waited + 20, idle_seconds));
        print(what, now);
    }
    bool moved = navigations.settle();
    navigations.open("dashboard", "/dashboard");
    std::printf("\nweb process: anchor %.1f MB, peak %.1f MB, after %d s idle %.1f MB; after/anchor %.2f (goal at most "
                "1.20)\n",
                start.web, peak.web, idle_seconds, now.web, start.web > 0 ? now.web / start.web : 0.0);
    std::printf("leaving the heavy pages for the dashboard: %.0f ms, %s\n", leaving_ms,
                moved ? "moved to a fresh web process" : "in the same web process");
    navigations.print();
    window.print_log_lines("shell.memory:");
    return 0;
}
