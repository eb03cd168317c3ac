// The editor's processor use while the player does nothing, beside the same editor with no arena open, measured in
// the same run: the real program on a private virtual display with the software GPU driver, on the synthetic map,
// opening an arena of a few bots through a scripted run that then ends, so that nothing asks for a frame any more.
// The span begins once the run has ended (the bots' motions all compiled: the script waits for them) and the window
// has had a moment to settle; the editor's process id is printed then, for a profiler to attach to.
// The figure is the editor's own user and system time (/proc/<pid>/stat) over the measured span, as a share of one
// core.
// Not a test: run it by hand from a build of the programs (build/run).
//   editor_bench_idle [seconds=60] [bots=10]   (the arena of no bots and one of 10 are always measured)
#include "tolvo-editor/tests/runs/editor_process.h"

#include "platform/tests/stop_process.h"
#include "platform/tests/temp_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What the editor is given after its scripted run ended before the span is measured.
constexpr auto settle = 3s;
// The longest the map's load, the arena's open and the bots' compiles may take before the run counts as failed.
constexpr auto longest_open = 600s;

// The process's user and system time so far, in clock ticks; none when it is gone.
std::optional<unsigned long long> cpu_ticks(pid_t pid)
{
    const std::string stat = editor::testing::read_all("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    // After the command's closing parenthesis: state (field 3) ... utime (14), stime (15).
    const char* at = stat.c_str() + close + 2;
    unsigned long long utime = 0, stime = 0;
    if (std::sscanf(at, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2)
        return std::nullopt;
    return utime + stime;
}

// The share of one core, in percent, that the editor took over `span` once settled; none when the run failed.
std::optional<double> measure(int bots, std::chrono::seconds span)
{
    platform::testing::TempFolder folder;
    fs::create_directories(folder.path() / "home");
    editor::testing::use_synthetic_map(folder.path());
    std::string script = "wait:2";
    if (bots > 0) {
        const fs::path arena = folder.path() / "idle.json";
        std::ofstream(arena) << editor::testing::arena_of(bots);
        script += ";arena:" + arena.string() + ";wait:10";
    }
    // The timed frame prints its line once every step before it was taken, which the script holds while the map
    // loads and the bots compile.
    script += ";frames:1";
    auto child = editor::testing::start_editor(HEADLESS_SCRIPT, EDITOR_PROGRAM, folder.path(), {},
                                               {{"TOLVO_EDITOR_SCRIPT", script}});
    if (!child) {
        std::fprintf(stderr, "the editor did not start: %s\n", child.error().to_string().c_str());
        return std::nullopt;
    }
    const fs::path said = folder.path() / "stderr.txt";
    const auto opening = std::chrono::steady_clock::now();
    while (editor::testing::read_all(said).find("frames: ") == std::string::npos) {
        if (std::chrono::steady_clock::now() - opening > longest_open) {
            std::fprintf(stderr, "%d bots: the scripted run did not end within %lld s\n", bots,
                         static_cast<long long>(longest_open.count()));
            (void)platform::testing::stop(*child, 10s);
            return std::nullopt;
        }
        std::this_thread::sleep_for(250ms);
    }
    const double opened = std::chrono::duration<double>(std::chrono::steady_clock::now() - opening).count();
    std::this_thread::sleep_for(settle);
    const auto pid = editor::testing::editor_pid(child->pid());
    const auto before = pid ? cpu_ticks(*pid) : std::nullopt;
    std::fprintf(stderr, "%d bots: opened in %.1f s; measuring the editor (process %d) for %lld s\n", bots, opened,
                 pid ? static_cast<int>(*pid) : 0, static_cast<long long>(span.count()));
    const auto from = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(span);
    const auto after = pid ? cpu_ticks(*pid) : std::nullopt;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    (void)platform::testing::stop(*child, 10s);
    if (!before || !after) {
        std::fprintf(stderr, "%d bots: the editor was not running through the span; it said:\n%s\n", bots,
                     editor::testing::read_all(folder.path() / "stderr.txt").c_str());
        return std::nullopt;
    }
    const double ticks_per_second = static_cast<double>(::sysconf(_SC_CLK_TCK));
    return 100.0 * static_cast<double>(*after - *before) / ticks_per_second / seconds;
}

} // namespace

int main(int argc, char** argv)
{
    platform::testing::remove_on_termination();
    const auto span = std::chrono::seconds(argc > 1 ? std::max(1, std::atoi(argv[1])) : 60);
    const int bots = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    // The anchors: no arena, and an arena as small as most are.
    constexpr int small = 10;
    const auto empty = measure(0, span);
    if (!empty)
        return 1;
    const auto few = measure(small, span);
    const auto ours = bots == small ? few : measure(bots, span);
    if (!few || !ours)
        return 1;
    std::printf("over %lld s: no arena %.2f %% of a core; %d bots %.2f %%; an arena of %d bots %.2f %% of a core, %.2f "
                "times the %d-bot arena (goal under 1 %%)\n",
                static_cast<long long>(span.count()), *empty, small, *few, bots, *ours,
                *few > 0 ? *ours / *few : 0.0, small);
    return 0;
}
