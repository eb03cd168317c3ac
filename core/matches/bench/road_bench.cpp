// The road from a demo to a ready match, as the library walks it: the demo entered, read (a plain demo from its file,
// in step with the reader's walk), converted, its match file written and the index saved (read_next_demo with the
// launcher's reader), beside the read alone (the reader reading the same file) measured in the same run, and the
// ratio; also beside the read from memory (the file unpacked whole, then read), the road's way before it read plain
// demos from their files. Each figure is the best of 3 runs, with the highest peak of the resident size over what it
// was before the run (the allocator's free memory given back first). Then the match file write of that match beside
// `zstd -3` packing the same JSON lines to /dev/null. The demo lies in a replays folder, so the road makes no copy
// of it.
//
//     core_matches_bench_road_bench [MiB=100] [file] [runs=3]   (a synthetic long demo, or `file` when it exists)
#include "core/matches/bench/launcher_reader.h"
#include "core/matches/tests/library_views.h"
#include "core/matches/library.h"
#include "core/matches/reading_crew.h"

#include "cs2-demo/read.h"
#include "replay/convert/convert.h"
#include "replay/store/match_file.h"
#include "replay/unpack.h"
#include "tools/demo_writer/shapes.h"

#include "platform/free_memory.h"
#include "platform/tests/temp_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The processor time of the whole process (every thread), user and system.
double cpu_seconds()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Figures {
    double seconds = 1e30; // the fastest run
    double cpu = 1e30; // the least processor time of a run, every thread's
    double peak_mb = 0; // the highest peak of the resident size over what it was before the run
};

// One run of `work` added to the figures.
template <typename F> void measure(Figures& figures, F&& work)
{
    platform::give_back_free_memory();
    double before = matches::bench::status_mb("VmRSS");
    std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from the size now
    double cpu = cpu_seconds();
    auto start = std::chrono::steady_clock::now();
    work();
    figures.seconds = std::min(figures.seconds, seconds_since(start));
    figures.cpu = std::min(figures.cpu, cpu_seconds() - cpu);
    figures.peak_mb = std::max(figures.peak_mb, matches::bench::status_mb("VmHWM") - before);
}

template <typename F> Figures best_of(int runs, F&& work)
{
    Figures figures;
    for (int i = 0; i < runs; ++i)
        measure(figures, work);
    return figures;
}

constexpr matches::SteamId owner = 76561198000000100ULL;

} // namespace

int main(int argc, char** argv)
{
    platform::keep_few_allocator_arenas(matches::readers_at_once()); // as the launcher's main does
    std::size_t mebibytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
    fs::path root = fs::temp_directory_path() / ("road-bench-" + std::to_string(::getpid()));
    platform::testing::remove_on_termination(root);
    fs::create_directories(root / "replays");
    fs::path demo = root / "replays" / "long.dem";
    if (argc > 2 && fs::exists(argv[2])) {
        fs::copy_file(argv[2], demo);
    } else {
        auto bytes = demo_writer::long_match(mebibytes);
        std::ofstream(demo, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    std::printf("a demo of %.1f MB to a ready match, best of %d\n", static_cast<double>(fs::file_size(demo)) / 1e6,
        runs);

    auto read_alone_once = [&] {
        if (!cs2_demo::read_file(demo)) {
            std::printf("the read failed\n");
            std::exit(1);
        }
    };
    auto from_memory_once = [&] {
        auto bytes = replay::unpack::unpack_demo(demo);
        if (!bytes || !cs2_demo::read_bytes(std::move(*bytes))) {
            std::printf("the read failed\n");
            std::exit(1);
        }
    };
    int run = 0;
    double best_enter = 0;
    double best_read = 0;
    auto road_once = [&] {
        fs::path folder = root / ("matches-" + std::to_string(run++));
        auto library = matches::open_library(folder, std::make_shared<matches::bench::LauncherReader>(),
                                             std::make_shared<matches::bench::ReplaysFolder>(root / "replays"));
        auto start = std::chrono::steady_clock::now();
        if (!matches::add_demo_file(*library, demo, owner)) {
            std::printf("the demo was not entered\n");
            std::exit(1);
        }
        double enter = seconds_since(start);
        start = std::chrono::steady_clock::now();
        if (!matches::read_next_demo(*library)) {
            std::printf("the road failed\n");
            std::exit(1);
        }
        double read = seconds_since(start);
        auto entries = test::entry_views(*library);
        if (entries.size() != 1 || entries[0].state != matches::State::ready) {
            std::printf("the match is not ready\n");
            std::exit(1);
        }
        if (best_read == 0 || enter + read < best_enter + best_read) {
            best_enter = enter;
            best_read = read;
        }
    };
    // The three take turns, so that a machine that grows busier or quieter weighs on each alike.
    Figures read_alone;
    Figures from_memory;
    Figures road;
    for (int i = 0; i < runs; ++i) {
        measure(read_alone, read_alone_once);
        measure(from_memory, from_memory_once);
        measure(road, road_once);
    }
    std::printf("  road (enter, read, convert, match file, index) %.3f s (processor %.3f s), peak +%.0f MB\n",
        road.seconds, road.cpu, road.peak_mb);
    std::printf("  the read alone (read_file) %.3f s (processor %.3f s), peak +%.0f MB: ratio %.2f (processor %.2f)\n",
        read_alone.seconds, read_alone.cpu, read_alone.peak_mb, road.seconds / read_alone.seconds,
        road.cpu / read_alone.cpu);
    std::printf("  the read from memory (unpack, read_bytes) %.3f s (processor %.3f s), peak +%.0f MB: ratio %.2f "
                "(processor %.2f)\n",
        from_memory.seconds, from_memory.cpu, from_memory.peak_mb, road.seconds / from_memory.seconds,
        road.cpu / from_memory.cpu);
    std::printf("  of the fastest road: entering the demo %.3f s, reading it into a ready match %.3f s\n", best_enter,
        best_read);

    // The write on its own, beside its anchor on the same bytes.
    auto read = cs2_demo::read_file(demo);
    auto match = replay::convert::build_match(*read, true, owner, std::nullopt).value();
    fs::path file = root / "match.json.zst";
    double write = best_of(3, [&] { replay::store::write_match_file(file, match).value(); }).seconds;
    std::string lines = replay::to_json(match.header).value() + "\n";
    for (const auto& round : match.rounds)
        lines += replay::to_json(round).value() + "\n";
    fs::path json = root / "match.jsonl";
    std::ofstream(json, std::ios::binary).write(lines.data(), static_cast<std::streamsize>(lines.size()));
    double anchor = best_of(3, [&] {
        std::string command = "zstd -q -3 -c '" + json.string() + "' > /dev/null";
        if (std::system(command.c_str()) != 0)
            std::exit(1);
    }).seconds;
    std::printf("  match file write of %.1f MB of JSON lines (%zu rounds) into %.2f MB: %.3f s, zstd -3 on the same "
                "JSON lines %.3f s, ratio %.2f\n",
        static_cast<double>(lines.size()) / 1e6, match.rounds.size(), static_cast<double>(fs::file_size(file)) / 1e6,
        write, anchor, write / anchor);
    fs::remove_all(root);
    return 0;
}
