// A batch of 100 small demos entered and read into a library that already holds 10, 2,000 and 10,000 matches, each
// in the same run: the cost the index write adds with every match already there shows as the batch's time beside
// the one into the smallest library (the anchor), and the ratio. Each figure is the best of the runs; the sizes take
// turns, so that a machine that grows busier or quieter weighs on each alike. The demos lie in a replays folder, so
// no copy is made; the reads are the launcher's own.
//
//     core_matches_bench_batch_bench [runs=2]
#include "core/matches/bench/launcher_reader.h"
#include "core/matches/tests/library_views.h"
#include "core/matches/bench/made_library.h"
#include "core/matches/library.h"

#include "tools/demo_writer/shapes.h"
#include "platform/tests/temp_folder.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr matches::SteamId owner = 76561198000000001ULL;
constexpr int batch = 100;

// Seconds to enter and read the whole batch into a library of `count` matches made afresh in `folder`.
double batch_seconds(const fs::path& folder, const fs::path& replays, int count)
{
    fs::remove_all(folder);
    matches::Index index = matches::bench::library_of(count, folder);
    index.settings.budget_bytes = 0; // no copy is dropped: the batch's own work only
    if (!matches::save_index(folder, index)) {
        std::printf("the index could not be written\n");
        std::exit(1);
    }
    auto library = matches::open_library(folder, std::make_shared<matches::bench::LauncherReader>(),
                                         std::make_shared<matches::bench::ReplaysFolder>(replays));
    auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < batch; ++n)
        if (!matches::add_demo_file(*library, replays / ("demo" + std::to_string(n) + ".dem"), owner)) {
            std::printf("a demo was not entered\n");
            std::exit(1);
        }
    int read = 0;
    while (matches::read_next_demo(*library))
        ++read;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto entries = test::entry_views(*library);
    auto ready = std::count_if(entries.begin(), entries.end(),
                               [](const auto& entry) { return entry.state == matches::State::ready; });
    if (read != batch || ready != count + batch) {
        std::printf("the batch did not end ready (%d read, %ld ready)\n", read, static_cast<long>(ready));
        std::exit(1);
    }
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    spdlog::set_level(spdlog::level::warn);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2;
    const fs::path root = fs::temp_directory_path() / ("batch-bench-" + std::to_string(::getpid()));
    platform::testing::remove_on_termination(root);
    const fs::path replays = root / "replays";
    fs::create_directories(replays);
    for (int n = 0; n < batch; ++n) {
        demo_writer::Options options;
        options.server = "Synthetic server " + std::to_string(n); // a demo of its own, so a match of its own
        auto bytes = demo_writer::tiny_match(options);
        std::ofstream(replays / ("demo" + std::to_string(n) + ".dem"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const int sizes[] = {10, 2000, 10000};
    double best[3] = {1e30, 1e30, 1e30};
    for (int run = 0; run < runs; ++run)
        for (int i = 0; i < 3; ++i)
            best[i] = std::min(best[i], batch_seconds(root / "matches", replays, sizes[i]));
    std::printf("%d demos entered and read, best of %d\n", batch, runs);
    std::printf("%-22s %10s %12s %10s\n", "library", "seconds", "index MB", "ratio");
    for (int i = 0; i < 3; ++i) {
        fs::path folder = root / ("size-" + std::to_string(sizes[i]));
        matches::save_index(folder, matches::bench::library_of(sizes[i] + batch, folder)).value();
        std::printf("%-22s %10.3f %12.2f %10.2f%s\n", ("into " + std::to_string(sizes[i]) + " matches").c_str(),
                    best[i], static_cast<double>(fs::file_size(folder / "index.json")) / 1e6, best[i] / best[0],
                    i == 0 ? " (anchor)" : "");
    }
    fs::remove_all(root);
    return 0;
}
