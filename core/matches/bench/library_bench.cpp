// Times of a library of 1,000 and of 10,000 matches (or of the counts given): opening with reconciliation, listing
// the entries for the match list, and the index write at a guard's release. The opening the launcher's start makes,
// with the index read behind it, beside it: what the start waits for (until the library stands, opening), and until
// the index is read and in place. Each is given beside two anchors measured in the same run
// on the same index file: reading its bytes with `cat`, and a plain parse of them with the JSON layer.
#include "core/matches/bench/made_library.h"
#include "core/matches/tests/library_views.h"
#include "core/matches/index.h"
#include "core/matches/library.h"

#include "base/file.h"
#include "base/json/parse.h"
#include "platform/tests/temp_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

template <typename F> double best_ms(int runs, F&& work)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = {1000, 10000};
    const fs::path root = fs::temp_directory_path() / ("matchlib-bench-" + std::to_string(::getpid()));
    platform::testing::remove_on_termination(root);
    std::printf("%-8s %10s %10s %14s %12s %12s %10s %12s %10s\n", "matches", "cat ms", "parse ms", "open+rec ms",
                "behind ms", "opened ms", "list ms", "save ms", "index MB");
    for (int count : counts) {
        const fs::path folder = root / std::to_string(count);
        fs::remove_all(folder);
        if (!matches::save_index(folder, matches::bench::library_of(count, folder)))
            throw std::runtime_error("the index could not be written");
        const fs::path file = folder / "index.json";
        const std::string cat = "cat '" + file.string() + "' > /dev/null";
        double cat_ms = best_ms(5, [&] {
            if (std::system(cat.c_str()) != 0)
                throw std::runtime_error("cat failed");
        });
        double parse_ms = best_ms(5, [&] {
            auto bytes = base::read_file(file, matches::index_file_limit);
            auto parsed = base::json::parse(*bytes);
            if (!parsed)
                throw std::runtime_error("the index does not parse");
        });
        std::shared_ptr<matches::Library> library;
        double open_ms = best_ms(5, [&] {
            library = matches::open_library(folder, std::make_shared<matches::NoDemoReader>(),
                                            std::make_shared<matches::NoReplayFolders>());
        });
        double behind_ms = 1e30;
        double opened_ms = 1e30;
        for (int run = 0; run < 5; ++run) {
            auto start = std::chrono::steady_clock::now();
            auto behind = matches::open_library_behind(folder, std::make_shared<matches::NoDemoReader>(),
                                                       std::make_shared<matches::NoReplayFolders>());
            std::chrono::duration<double, std::milli> stands = std::chrono::steady_clock::now() - start;
            behind->wait_opened();
            std::chrono::duration<double, std::milli> open = std::chrono::steady_clock::now() - start;
            behind_ms = std::min(behind_ms, stands.count());
            opened_ms = std::min(opened_ms, open.count());
            if (test::entry_views(*behind).size() != static_cast<std::size_t>(count))
                throw std::runtime_error("the library opened behind is short");
        }
        std::size_t listed = 0;
        double list_ms = best_ms(20, [&] { listed = test::entry_views(*library).size(); });
        if (listed != static_cast<std::size_t>(count))
            throw std::runtime_error("the list is short");
        double save_ms = best_ms(5, [&] {
            auto guard = matches::lock_library(*library);
            guard->index.matches.front().attempts += 1;
            matches::mark_changed(guard);
        });
        std::printf("%-8d %10.2f %10.2f %14.2f %12.3f %12.2f %10.3f %12.2f %10.2f\n", count, cat_ms, parse_ms, open_ms,
                    behind_ms, opened_ms, list_ms, save_ms, static_cast<double>(fs::file_size(file)) / 1e6);
    }
    fs::remove_all(root);
    return 0;
}
