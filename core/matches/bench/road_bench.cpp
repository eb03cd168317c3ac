// The road from a demo to a ready match, as the library walks it: the demo entered, unpacked and read, converted,
// its match file written and the index saved (read_next_demo with the launcher's reader), beside the read alone
// (unpacking and reading the same file) measured in the same run, and the ratio. Then the match file write of that
// match beside `zstd -3` packing the same JSON lines to /dev/null. The demo lies in a replays folder, so the road
// makes no copy of it.
//
//     core_matches_bench_road_bench [MiB=100] [file]   (a synthetic long demo, or `file` when it exists)
#include "core/matches/library.h"

#include "cs2-demo/read.h"
#include "replay/convert/convert.h"
#include "replay/store/match_file.h"
#include "replay/unpack.h"
#include "tools/demo_writer/shapes.h"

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

class RealReader : public matches::DemoReader {
public:
    base::Result<replay::ConvertedMatch, replay::DemoError> read(const fs::path& demo,
                                                                std::optional<matches::SteamId> player) override
    {
        auto parse = [](std::vector<std::uint8_t> bytes) { return cs2_demo::read_bytes(std::move(bytes)); };
        return replay::convert::convert_demo(demo, player.has_value(), player.value_or(0), parse);
    }
};

class Folders : public matches::ReplayFolders {
public:
    explicit Folders(fs::path folder) : folder_(std::move(folder)) {}
    std::vector<fs::path> folders() override { return {folder_}; }
    std::optional<fs::path> downloads_folder() override { return std::nullopt; }

private:
    fs::path folder_;
};

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <typename F> double best_seconds(int runs, F&& work)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, seconds_since(start));
    }
    return best;
}

constexpr matches::SteamId owner = 76561198000000100ULL;

} // namespace

int main(int argc, char** argv)
{
    std::size_t mebibytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
    fs::path root = fs::temp_directory_path() / ("road-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "replays");
    fs::path demo = root / "replays" / "long.dem";
    if (argc > 2 && fs::exists(argv[2])) {
        fs::copy_file(argv[2], demo);
    } else {
        auto bytes = demo_writer::long_match(mebibytes);
        std::ofstream(demo, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::printf("a demo of %.1f MB to a ready match, best of 3\n", static_cast<double>(fs::file_size(demo)) / 1e6);

    double read_alone = best_seconds(3, [&] {
        auto bytes = replay::unpack::unpack_demo(demo);
        if (!bytes || !cs2_demo::read_bytes(std::move(*bytes))) {
            std::printf("the read failed\n");
            std::exit(1);
        }
    });

    int run = 0;
    double best_enter = 0;
    double best_read = 0;
    double road = best_seconds(3, [&] {
        fs::path folder = root / ("matches-" + std::to_string(run++));
        auto library = matches::open_library(folder, std::make_shared<RealReader>(),
                                             std::make_shared<Folders>(root / "replays"));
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
        auto entries = matches::entry_views(*library);
        if (entries.size() != 1 || entries[0].state != matches::State::ready) {
            std::printf("the match is not ready\n");
            std::exit(1);
        }
        if (best_read == 0 || enter + read < best_enter + best_read) {
            best_enter = enter;
            best_read = read;
        }
    });
    std::printf("  road (enter, unpack, read, convert, match file, index) %.3f s, the read alone (unpack, read) "
                "%.3f s, ratio %.2f\n",
        road, read_alone, road / read_alone);
    std::printf("  of the fastest road: entering the demo %.3f s, reading it into a ready match %.3f s\n", best_enter,
        best_read);

    // The write on its own, beside its anchor on the same bytes.
    auto bytes = replay::unpack::unpack_demo(demo);
    auto read = cs2_demo::read_bytes(std::move(*bytes));
    auto match = replay::convert::build_match(*read, true, owner, std::nullopt).value();
    fs::path file = root / "match.json.zst";
    double write = best_seconds(3, [&] { replay::store::write_match_file(file, match).value(); });
    std::string lines = replay::to_json(match.header).value() + "\n";
    for (const auto& round : match.rounds)
        lines += replay::to_json(round).value() + "\n";
    fs::path json = root / "match.jsonl";
    std::ofstream(json, std::ios::binary).write(lines.data(), static_cast<std::streamsize>(lines.size()));
    double anchor = best_seconds(3, [&] {
        std::string command = "zstd -q -3 -c '" + json.string() + "' > /dev/null";
        if (std::system(command.c_str()) != 0)
            std::exit(1);
    });
    std::printf("  match file write of %.1f MB of JSON lines (%zu rounds) into %.2f MB: %.3f s, zstd -3 on the same "
                "JSON lines %.3f s, ratio %.2f\n",
        static_cast<double>(lines.size()) / 1e6, match.rounds.size(), static_cast<double>(fs::file_size(file)) / 1e6,
        write, anchor, write / anchor);
    fs::remove_all(root);
    return 0;
}
