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
// "ready" is the whole wait from the step that opened the arena (its file read, installed, every bot's compile
// done and taken) to the first frame the script went on in ("away" waits for them in its turn of the camera, and
// shows none).
// With --edits it measures instead what one bot's edit and its undo cost once the arena is open and compiled: the
// median and the most of the frames that renamed one bot and of those that undid it, over `edit_rounds` rounds, each
// count beside 100 bots (the small case an edit should cost no more than 1.5x of).
// Not a test: run it by hand from a build of the programs (build/run).
//   editor_bench_bots_frame [--edits] [bot counts...]   (300 2000 when none are given; the empty arena is always
//   measured, and with --edits 100 bots)
#include "tolvo-editor/tests/runs/editor_process.h"

#include "base/file.h"
#include "platform/tests/stop_process.h"
#include "platform/tests/temp_folder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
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
    double ready = 0;       // ms, from the step that opened the arena until its compiles were done and taken
};

// The camera turned from the player spawn (where an opened arena places it) to look away from the bots, which stand
// in front of the spawn.
constexpr const char* away_camera = "cam:0,-620,124,-90,-10;";

// The frames: lines the run printed, each as the longest of its frames and the most own work of one.
struct Timed {
    double first = 0;
    double first_work = 0;
};

// An editor run's error stream holds a few lines a frame: far below this, whatever the arena.
constexpr std::uintmax_t most_log_bytes = 64ull << 20;

// Rounds of a rename of one bot and its undo, each timed by the frame that took it.
constexpr int edit_rounds = 20;

// One run of the editor on an arena of `count` bots through a script of `steps`: the lines it wrote to its error
// stream and the seconds from its start to its end.
struct EditorRun {
    std::vector<std::string> lines;
    double seconds = 0;
};

std::optional<EditorRun> run_editor(int count, const std::string& steps, const char* what)
{
    platform::testing::TempFolder folder;
    fs::create_directories(folder.path() / "home");
    editor::testing::use_synthetic_map(folder.path());
    const fs::path arena = folder.path() / "bots.json";
    std::ofstream(arena) << editor::testing::arena_of(count);
    const std::string script = "wait:2;arena:" + arena.string() + ";" + steps + "quit";
    const auto started = std::chrono::steady_clock::now();
    auto child = editor::testing::start_editor(HEADLESS_SCRIPT, EDITOR_PROGRAM, folder.path(), {},
                                               {{"TOLVO_EDITOR_SCRIPT", script}});
    if (!child) {
        std::fprintf(stderr, "the editor did not start: %s\n", child.error().to_string().c_str());
        return std::nullopt;
    }
    auto ended = child->wait_for(600s);
    if (!ended || !*ended) {
        std::fprintf(stderr, "%d bots (%s): the editor did not end within 600 s\n", count, what);
        (void)platform::testing::stop(*child, 5s);
        return std::nullopt;
    }
    EditorRun run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    auto text = base::read_file(folder.path() / "stderr.txt", most_log_bytes);
    if (!text) {
        std::fprintf(stderr, "%d bots (%s): %s\n", count, what, text.error().to_string().c_str());
        return std::nullopt;
    }
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);)
        run.lines.push_back(std::move(line));
    return run;
}

std::optional<std::vector<Timed>> run_script(int count, const std::string& steps, const char* what)
{
    const auto run = run_editor(count, steps, what);
    if (!run)
        return std::nullopt;
    std::vector<Timed> timed;
    for (const std::string& line : run->lines) {
        int frames = 0;
        Timed one;
        double median = 0, most = 0, held_most = 0, work_median = 0, work_most = 0;
        int held = 0;
        if (std::sscanf(line.c_str(),
                        "frames: %d first=%lf median=%lf max=%lf held=%d held_max=%lf work_first=%lf "
                        "work_median=%lf work_max=%lf",
                        &frames, &one.first, &median, &most, &held, &held_most, &one.first_work, &work_median,
                        &work_most) == 9) {
            // A step is taken in one frame and what it changed rebuilt in that frame or the next: the longer counts.
            one.first = std::max(one.first, most);
            one.first_work = std::max(one.first_work, work_most);
            timed.push_back(one);
        }
    }
    return timed;
}

struct EditFigures {
    double rename = 0, rename_most = 0, rename_work = 0;
    double undo = 0, undo_most = 0, undo_work = 0;
};

double median_of(std::vector<double> all)
{
    std::sort(all.begin(), all.end());
    return all.empty() ? 0 : all[all.size() / 2];
}

std::optional<EditFigures> measure_edits(int count)
{
    // The arena's compiles are done first (the opening's frames wait for them), then each round renames bot 0,
    // times the frame that took it and the one after, undoes it and times those.
    std::string steps = "frames:30;";
    for (int round = 0; round < edit_rounds; ++round)
        steps += "botset:0,Name,Renamed " + std::to_string(round) + ";frames:2;wait:2;undo;frames:2;wait:2;";
    const auto timed = run_script(count, steps, "edits");
    if (!timed || timed->size() != 1 + 2 * edit_rounds) {
        std::fprintf(stderr, "%d bots: the edit run printed %zu frame lines, not %d\n", count,
                     timed ? timed->size() : 0, 1 + 2 * edit_rounds);
        return std::nullopt;
    }
    std::vector<double> rename, rename_work, undo, undo_work;
    for (int round = 0; round < edit_rounds; ++round) {
        const Timed& renamed = (*timed)[1 + 2 * round];
        const Timed& undone = (*timed)[2 + 2 * round];
        rename.push_back(renamed.first);
        rename_work.push_back(renamed.first_work);
        undo.push_back(undone.first);
        undo_work.push_back(undone.first_work);
    }
    EditFigures figures;
    figures.rename = median_of(rename);
    figures.rename_most = *std::max_element(rename.begin(), rename.end());
    figures.rename_work = median_of(rename_work);
    figures.undo = median_of(undo);
    figures.undo_most = *std::max_element(undo.begin(), undo.end());
    figures.undo_work = median_of(undo_work);
    return figures;
}

int edits_main(std::vector<int> counts)
{
    std::printf("%-10s %10s %8s %10s %8s %10s %8s %10s %8s %10s %8s\n", "bots", "rename ms", "x 100", "max ms",
                "work ms", "x 100", "undo ms", "x 100", "max ms", "work ms", "x 100");
    const auto small = measure_edits(100);
    if (!small)
        return 1;
    const auto row = [&](int count, const EditFigures& ours) {
        std::printf("%-10d %10.1f %8.2f %10.1f %8.1f %10.2f %8.1f %10.2f %8.1f %10.1f %8.2f\n", count, ours.rename,
                    ours.rename / small->rename, ours.rename_most, ours.rename_work,
                    ours.rename_work / small->rename_work, ours.undo, ours.undo / small->undo, ours.undo_most,
                    ours.undo_work, ours.undo_work / small->undo_work);
        std::fflush(stdout);
    };
    row(100, *small);
    for (int count : counts)
        if (const auto ours = measure_edits(count))
            row(count, *ours);
    return 0;
}

std::optional<Figures> measure(int count, bool away)
{
    const auto run = run_editor(
        count, std::string(away ? away_camera : "") + "frames:" + std::to_string(timed_frames) + ";", "frames");
    if (!run)
        return std::nullopt;
    Figures figures;
    figures.whole = run->seconds;
    std::vector<std::string> tail;
    for (const std::string& line : run->lines) {
        int frames = 0;
        int held = 0;
        double most = 0;
        double held_most = 0;
        double work_most = 0;
        double held_work = 0;
        const int read = std::sscanf(line.c_str(),
                                     "frames: %d first=%lf median=%lf max=%lf held=%d held_max=%lf work_first=%lf "
                                     "work_median=%lf work_max=%lf held_work_max=%lf held_ms=%lf",
                                     &frames, &figures.first, &figures.median, &most, &held, &held_most,
                                     &figures.first_work, &figures.median_work, &work_most, &held_work,
                                     &figures.ready);
        if (read >= 3) {
            // The frames the script waited through while the bots compiled belong to the opening.
            if (read >= 6 && held > 0) {
                figures.first = std::max(figures.first, held_most);
                figures.held = held;
            }
            if (read >= 10 && held > 0)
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
    bool edits = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--edits")
            edits = true;
        else
            counts.push_back(std::atoi(argv[i]));
    }
    if (counts.empty())
        counts = {300, 2000};
    if (edits)
        return edits_main(counts);
    std::printf("%-10s %-6s %10s %8s %10s %8s %10s %8s %10s %8s %10s %8s %8s %6s\n", "bots", "camera", "open ms",
                "x empty", "work ms", "x empty", "frame ms", "x empty", "work ms", "x empty", "ready ms", "x empty",
                "run s", "held");
    const auto row = [](const std::string& name, const char* camera, const Figures& ours, const Figures& empty) {
        std::printf("%-10s %-6s %10.1f %8.2f %10.1f %8.2f %10.2f %8.2f %10.2f %8.2f %10.1f %8.2f %8.1f %6d\n",
                    name.c_str(), camera, ours.first, ours.first / empty.first, ours.first_work,
                    ours.first_work / empty.first_work, ours.median, ours.median / empty.median, ours.median_work,
                    ours.median_work / empty.median_work, ours.ready, empty.ready > 0 ? ours.ready / empty.ready : 0.0, ours.whole, ours.held);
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
