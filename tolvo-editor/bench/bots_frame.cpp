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
// shows none). "ready work" is that wait less what its frames waited for the GPU: with the software driver each
// frame drawn while the compiles come back costs hundreds of milliseconds, where a GPU draws it in a few.
// With --edits it measures instead what one edit and its undo cost once the arena is open and compiled, over
// `edit_rounds` rounds: a frame that took no step (the anchor of each count: what every frame costs anyway), a rename
// of one bot, its undo and redo, a change of one of that bot's keys, a change of an arena setting (no bot), and the
// undo of each; then a hundred undos in a row, their frames summed. Each figure is the longest of the frame that took
// the step (with those it held the script through) and the two after it, the median over the rounds, beside the
// same at 100 bots (the small case an edit should cost no more than 1.5x of).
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
    double ready_work = 0;  // ms, the same less what its frames waited for the GPU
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

// Rounds of the edits and undos, each timed by the frame that took it.
constexpr int edit_rounds = 4;

// Undos in a row, after as many renames: the history keeps a hundred steps.
constexpr int undos_in_a_row = 100;

// One run of the editor on an arena of `count` bots through a script of `steps`: the lines it wrote to its error
// stream and the seconds from its start to its end.
struct EditorRun {
    std::vector<std::string> lines;
    double seconds = 0;
};

// A run's longest: the edits run of thousands of bots takes some hundreds of frames on the software GPU.
constexpr auto most_run_time = 1800s;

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
    auto ended = child->wait_for(most_run_time);
    if (!ended || !*ended) {
        std::fprintf(stderr, "%d bots (%s): the editor did not end within %lld s\n", count, what,
                     static_cast<long long>(most_run_time.count()));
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
        double median = 0, most = 0, held_most = 0, work_median = 0, work_most = 0, held_work_most = 0;
        int held = 0;
        if (std::sscanf(line.c_str(),
                        "frames: %d first=%lf median=%lf max=%lf held=%d held_max=%lf work_first=%lf "
                        "work_median=%lf work_max=%lf held_work_max=%lf",
                        &frames, &one.first, &median, &most, &held, &held_most, &one.first_work, &work_median,
                        &work_most, &held_work_most) == 10) {
            // A step is taken in one frame and what it changed rebuilt in that frame or the next: the longer counts.
            // A frame the step left the script waiting in (its checks behind the frames) is that step's too.
            one.first = std::max(one.first, most);
            one.first_work = std::max(one.first_work, work_most);
            if (held > 0) {
                one.first = std::max(one.first, held_most);
                one.first_work = std::max(one.first_work, held_work_most);
            }
            timed.push_back(one);
        }
    }
    return timed;
}

// What the edits run measures, in the order its script takes them in each round.
enum Operation { steady, rename, rename_undo, rename_redo, rename_undo_again, key, key_undo, setting, setting_undo,
                 operations };
constexpr const char* operation_names[operations] = {"no step",  "rename",   "undo",    "redo",        "undo again",
                                                     "key",      "key undo", "setting", "setting undo"};
constexpr const char* operation_steps[operations] = {"",
                                                     "botset:0,Name,Renamed;",
                                                     "undo;",
                                                     "redo;",
                                                     "undo;",
                                                     "tlsmooth:0;",
                                                     "undo;",
                                                     "winrule:Kills,3;",
                                                     "undo;"};

struct Figure {
    double frame = 0; // ms, the median over the rounds of the longest frame
    double most = 0;  // ms, the longest of all rounds
    double work = 0;  // ms, the median of the same frames' own work
};

struct EditFigures {
    Figure of[operations];
    double undos_frames = 0; // s, the hundred undos' frames summed
    double undos_work = 0;   // s, their own work summed
};

double median_of(std::vector<double> all)
{
    std::sort(all.begin(), all.end());
    return all.empty() ? 0 : all[all.size() / 2];
}

std::optional<EditFigures> measure_edits(int count)
{
    // The arena's compiles are done first (the opening's frames wait for them) and bot 0 is selected, as the key
    // change needs; then each round takes every operation in turn, each timed by the frame that took it and the
    // two after it.
    std::string steps = "frames:30;sel:1,0;wait:2;";
    for (int round = 0; round < edit_rounds; ++round)
        for (const char* step : operation_steps)
            steps += std::string(step) + "frames:2;wait:2;";
    for (int i = 0; i < undos_in_a_row; ++i)
        steps += "botset:1,Name,Step " + std::to_string(i) + ";";
    steps += "wait:2;";
    for (int i = 0; i < undos_in_a_row; ++i)
        steps += "undo;frames:1;";
    const auto timed = run_script(count, steps, "edits");
    const std::size_t expected = 1 + edit_rounds * operations + undos_in_a_row;
    if (!timed || timed->size() != expected) {
        std::fprintf(stderr, "%d bots: the edit run printed %zu frame lines, not %zu\n", count,
                     timed ? timed->size() : 0, expected);
        return std::nullopt;
    }
    EditFigures figures;
    for (int op = 0; op < operations; ++op) {
        std::vector<double> frame, work;
        for (int round = 0; round < edit_rounds; ++round) {
            const Timed& one = (*timed)[1 + round * operations + op];
            frame.push_back(one.first);
            work.push_back(one.first_work);
        }
        figures.of[op] = {median_of(frame), *std::max_element(frame.begin(), frame.end()), median_of(work)};
    }
    for (int i = 0; i < undos_in_a_row; ++i) {
        const Timed& one = (*timed)[1 + edit_rounds * operations + i];
        figures.undos_frames += one.first / 1000;
        figures.undos_work += one.first_work / 1000;
    }
    return figures;
}

int edits_main(std::vector<int> counts)
{
    std::vector<std::pair<int, EditFigures>> measured;
    const auto small = measure_edits(100);
    if (!small)
        return 1;
    measured.emplace_back(100, *small);
    for (int count : counts)
        if (const auto ours = measure_edits(count))
            measured.emplace_back(count, *ours);
    std::printf("%-13s %6s %9s %7s %9s %9s %7s\n", "operation", "bots", "frame ms", "x 100", "max ms", "work ms",
                "x 100");
    for (int op = 0; op < operations; ++op)
        for (const auto& [count, ours] : measured) {
            const Figure& one = ours.of[op];
            const Figure& anchor = small->of[op];
            std::printf("%-13s %6d %9.1f %7.2f %9.1f %9.1f %7.2f\n", operation_names[op], count, one.frame,
                        one.frame / anchor.frame, one.most, one.work, one.work / anchor.work);
        }
    for (const auto& [count, ours] : measured)
        std::printf("%-13s %6d %8.2fs %7.2f %9s %8.2fs %7.2f\n", "100 undos", count, ours.undos_frames,
                    ours.undos_frames / small->undos_frames, "", ours.undos_work, ours.undos_work / small->undos_work);
    std::fflush(stdout);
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
                                     "work_median=%lf work_max=%lf held_work_max=%lf held_ms=%lf held_work_ms=%lf",
                                     &frames, &figures.first, &figures.median, &most, &held, &held_most,
                                     &figures.first_work, &figures.median_work, &work_most, &held_work,
                                     &figures.ready, &figures.ready_work);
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
    platform::testing::remove_on_termination();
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
    std::printf("%-10s %-6s %10s %8s %10s %8s %10s %8s %10s %8s %10s %8s %10s %8s %8s %6s\n", "bots", "camera",
                "open ms", "x empty", "work ms", "x empty", "frame ms", "x empty", "work ms", "x empty", "ready ms",
                "x empty", "work ms", "x empty", "run s", "held");
    const auto row = [](const std::string& name, const char* camera, const Figures& ours, const Figures& empty) {
        std::printf(
            "%-10s %-6s %10.1f %8.2f %10.1f %8.2f %10.2f %8.2f %10.2f %8.2f %10.1f %8.2f %10.1f %8.2f %8.1f %6d\n",
            name.c_str(), camera, ours.first, ours.first / empty.first, ours.first_work,
            ours.first_work / empty.first_work, ours.median, ours.median / empty.median, ours.median_work,
            ours.median_work / empty.median_work, ours.ready, empty.ready > 0 ? ours.ready / empty.ready : 0.0,
            ours.ready_work, empty.ready_work > 0 ? ours.ready_work / empty.ready_work : 0.0, ours.whole, ours.held);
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
