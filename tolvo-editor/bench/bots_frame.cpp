// The editor with many bots beside an empty arena, measured in the same run: the real program on a private virtual
// display with the software GPU driver, on the synthetic map, opening a generated arena through a scripted run that
// times its frames. "open" is the longest frame from the one that opened the arena (the document installed, the
// bots' compiles handed out, the first picture drawn) through those that took the compiles as they came ("held"
// counts them); "frame" the median of the frames after, each with the 3D view drawn anew. Each arena is measured
// twice: with the camera an opened arena starts with (over the bots), and turned away from all of them ("away"), where
// the bots off the view should cost nothing beside the empty arena under the same camera. The "work" columns are the
// same frames less what they waited for the GPU: the editor's own thread, which is what a frame costs on a GPU that
// draws the picture in a few milliseconds rather than the software driver's hundreds. ("away" turns the camera after
// the opening, so its "open" is that of the turn.)
// Not a test: run it by hand from a build of the programs (build/run).
//   editor_bench_bots_frame [bot counts...]   (300 2000 when none are given; the empty arena is always measured)
#include "tolvo-editor/tests/runs/editor_process.h"

#include "platform/tests/stop_process.h"
#include "platform/tests/temp_folder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Frames timed after the one that opens the arena.
constexpr int timed_frames = 60;

struct Figures {
    double first = 0;  // ms, the frame that opened the arena
    double median = 0; // ms, the frames after it
    double whole = 0;  // s, the run from start to exit
    int held = 0;      // frames the script waited through after the open (the bots compiling behind the window)
    double first_work = 0;  // ms, the longest of those opening frames' own work
    double median_work = 0; // ms, the median own work of the frames after
};

// The camera turned from the player spawn (where an opened arena places it) to look away from the bots, which stand
// in front of the spawn.
constexpr const char* away_camera = "cam:0,-620,124,-90,-10;";

std::optional<Figures> measure(int count, bool away)
{
    platform::testing::TempFolder folder;
    fs::create_directories(folder.path() / "home");
    editor::testing::use_synthetic_map(folder.path());
    const fs::path arena = folder.path() / "bots.json";
    std::ofstream(arena) << editor::testing::arena_of(count);
    const std::string script = "wait:2;arena:" + arena.string() + ";" + (away ? away_camera : "") +
                               "frames:" + std::to_string(timed_frames) + ";quit";
    const auto started = std::chrono::steady_clock::now();
    auto child = editor::testing::start_editor(HEADLESS_SCRIPT, EDITOR_PROGRAM, folder.path(), {},
                                               {{"TOLVO_EDITOR_SCRIPT", script}});
    if (!child) {
        std::fprintf(stderr, "the editor did not start: %s\n", child.error().to_string().c_str());
        return std::nullopt;
    }
    auto ended = child->wait_for(600s);
    if (!ended || !*ended) {
        std::fprintf(stderr, "%d bots: the editor did not end within 600 s\n", count);
        (void)platform::testing::stop(*child, 5s);
        return std::nullopt;
    }
    Figures figures;
    figures.whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::ifstream err(folder.path() / "stderr.txt");
    std::vector<std::string> tail;
    for (std::string line; std::getline(err, line);) {
        int frames = 0;
        int held = 0;
        double most = 0;
        double held_most = 0;
        double work_most = 0;
        double held_work = 0;
        const int read = std::sscanf(line.c_str(),
                                     "frames: %d first=%lf median=%lf max=%lf held=%d held_max=%lf work_first=%lf "
                                     "work_median=%lf work_max=%lf held_work_max=%lf",
                                     &frames, &figures.first, &figures.median, &most, &held, &held_most,
                                     &figures.first_work, &figures.median_work, &work_most, &held_work);
        if (read >= 3) {
            // The frames the script waited through while the bots compiled belong to the opening.
            if (read >= 6 && held > 0) {
                figures.first = std::max(figures.first, held_most);
                figures.held = held;
            }
            if (read == 10 && held > 0)
                figures.first_work = std::max(figures.first_work, held_work);
            return figures;
        }
        tail.push_back(line);
        if (tail.size() > 20)
            tail.erase(tail.begin());
    }
    std::fprintf(stderr, "%d bots: the run printed no frame times; its last lines:\n", count);
    for (const auto& line : tail)
        std::fprintf(stderr, "  %s\n", line.c_str());
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = {300, 2000};
    std::printf("%-10s %-6s %10s %8s %10s %8s %10s %8s %10s %8s %8s %6s\n", "bots", "camera", "open ms", "x empty",
                "work ms", "x empty", "frame ms", "x empty", "work ms", "x empty", "run s", "held");
    const auto row = [](const std::string& name, const char* camera, const Figures& ours, const Figures& empty) {
        std::printf("%-10s %-6s %10.1f %8.2f %10.1f %8.2f %10.2f %8.2f %10.2f %8.2f %8.1f %6d\n", name.c_str(), camera,
                    ours.first, ours.first / empty.first, ours.first_work, ours.first_work / empty.first_work,
                    ours.median, ours.median / empty.median, ours.median_work, ours.median_work / empty.median_work,
                    ours.whole, ours.held);
        std::fflush(stdout);
    };
    for (const bool away : {false, true}) {
        const char* camera = away ? "away" : "over";
        const auto empty = measure(0, away);
        if (!empty)
            return 1;
        row("0 (empty)", camera, *empty, *empty);
        for (int count : counts) {
            if (const auto ours = measure(count, away))
                row(std::to_string(count), camera, *ours, *empty);
        }
    }
    return 0;
}
