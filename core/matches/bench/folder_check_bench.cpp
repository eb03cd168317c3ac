// A check of the folders of a big library that finds many demos it does not know: a library of 100,000 matches (half
// of them the library's own copies, half demos of a replays folder; the most it keeps, so that the new demos are
// looked up and left out) and a replays folder of 1,000 new demos. The
// time of the check (listing, fingerprints, the lookups of each file among the entries, the entries made, the gone
// marks and the index written), the best and the median of the runs, each on a library opened afresh from the same
// index; beside it, as its anchor in the same run, the time of the fingerprints of the same demos alone.
//
//     core_matches_bench_folder_check_bench [matches=100000] [demos=1000] [runs=5]
#include "core/matches/bench/cpus.h"
#include "core/matches/bench/made_library.h"
#include "core/matches/index.h"
#include "core/matches/library.h"

#include "replay/fingerprint.h"

#include "base/file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using matches::bench::load_average;

class OneFolder : public matches::ReplayFolders {
public:
    explicit OneFolder(fs::path folder) : folder_(std::move(folder)) {}
    std::vector<fs::path> folders() override { return {folder_}; }
    std::optional<fs::path> downloads_folder() override { return std::nullopt; }

private:
    fs::path folder_;
};

double ms_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int demos = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    const fs::path root = fs::temp_directory_path() / ("folder-check-bench-" + std::to_string(::getpid()));
    const fs::path folder = root / "matches";
    const fs::path replays = root / "replays";
    fs::create_directories(replays);
    matches::Index index = matches::bench::library_of(count, folder);
    // Half of them found in the replays folder, as a player's library of years is: their files are gone since.
    for (std::size_t n = 0; n < index.matches.size(); n += 2)
        index.matches[n].demo = {(replays / index.matches[n].name).string(), false, 50000000, false};
    if (!matches::save_index(folder, index))
        throw std::runtime_error("the index could not be written");
    std::vector<fs::path> files;
    for (int i = 0; i < demos; ++i) {
        const fs::path file = replays / ("new_" + std::to_string(i) + ".dem");
        std::ofstream(file, std::ios::binary) << "PBDEMS2" << std::string(4096, static_cast<char>('a' + i % 26)) << i;
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
        files.push_back(file);
    }
    std::vector<double> check_ms;
    std::vector<double> anchor_ms;
    std::uint64_t entered = 0;
    for (int run = 0; run < runs; ++run) {
        auto start = std::chrono::steady_clock::now();
        for (const fs::path& file : files)
            if (!replay::fingerprint::fingerprint_demo(file))
                throw std::runtime_error("a demo could not be fingerprinted");
        anchor_ms.push_back(ms_since(start));
        auto library = matches::open_library(folder, std::make_shared<matches::NoDemoReader>(),
                                             std::make_shared<OneFolder>(replays));
        start = std::chrono::steady_clock::now();
        const matches::FolderCheck found = matches::check_folders(*library, std::nullopt);
        check_ms.push_back(ms_since(start));
        // A library of the most matches it keeps enters none of them; it looks each up all the same.
        if (found.entered + found.left_out != static_cast<std::uint64_t>(demos))
            throw std::runtime_error("the check did not take every demo");
        entered = found.entered;
        // The next run finds the same new demos in the same library.
        if (!matches::save_index(folder, index))
            throw std::runtime_error("the index could not be written again");
    }
    std::printf("matches=%d demos=%d entered=%llu runs=%d %s\n", count, demos, static_cast<unsigned long long>(entered),
                runs, load_average().c_str());
    std::printf("check ms: best %.1f median %.1f; fingerprints alone (anchor) ms: best %.1f median %.1f\n",
                *std::min_element(check_ms.begin(), check_ms.end()), median(check_ms),
                *std::min_element(anchor_ms.begin(), anchor_ms.end()), median(anchor_ms));
    fs::remove_all(root);
    return 0;
}
