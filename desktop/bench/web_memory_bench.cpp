// The window's web process after heavy use, as a player leaves it: its resident size on the idle dashboard after
// sign-in (the anchor, measured in the same run), after the heavy pages (synthetic demos read and each replay played
// for a while, the radar's pictures, the guide's and a lesson's videos), and every few seconds of an idle dashboard
// after them, with the launcher's own size beside it. BENCH_LAUNCHER names another build's launcher to measure.
//
//     headless.sh desktop_bench_web_memory_bench [demos=4] [rounds per demo=24] [idle seconds=240] [passes=2]
//
// The figures are VmRSS and RssAnon of /proc/<pid>/status (MB). The last line gives the end of the idle over the
// anchor: the goal is at most 1.2.
#include "desktop/bench/driven_window.h"

#include <algorithm>
#include <cstdio>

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
    for (int pass = 0; pass < passes; ++pass) {
        for (const std::string& replay : replays) {
            window.open(replay);
            must("the replay", window.session().wait_for_element(loaded, 180s));
            play_replay(window, 4);
            note_peak(sizes(window));
        }
        window.open("/dashboard/zeduvas?map=de_mirage");
        idle(2);
        window.open("/dashboard/guide/getting-started");
        play_video(window, 3);
        window.open("/dashboard/academy/utility-basics/smoke-lineups");
        play_video(window, 3);
        note_peak(sizes(window));
    }
    Sizes left = sizes(window);
    print("the last heavy page", left);
    print("peak seen", peak);

    window.open("/dashboard");
    Sizes now = sizes(window);
    for (int waited = 0; waited < idle_seconds; waited += 20) {
        idle(std::min(20, idle_seconds - waited));
        now = sizes(window);
        char what[64];
        std::snprintf(what, sizeof what, "idle dashboard, %3d s after the heavy pages",
                      std::min(waited + 20, idle_seconds));
        print(what, now);
    }
    std::printf("\nweb process: anchor %.1f MB, peak %.1f MB, after %d s idle %.1f MB; after/anchor %.2f (goal at most "
                "1.20)\n",
                start.web, peak.web, idle_seconds, now.web, start.web > 0 ? now.web / start.web : 0.0);
    return 0;
}
