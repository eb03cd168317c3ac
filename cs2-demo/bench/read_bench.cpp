// Reading a synthetic 300 MB demo (ten players moving every tick, rounds, shots) into a Demo, in MB/s of demo bytes,
// beside the independent parser of the tests (tests/oracle, when scripts/setup installed it) reading the same file's
// player positions. Usage: cs2_demo_bench_read_bench [MiB] [file]: the demo is written for the run (default
// 300 MiB of ticks), or read from `file` when it exists (marrowfin_demo_writer long <MiB> <file> writes one).
#include "cs2-demo/read.h"

#include "tools/demo_writer/shapes.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

template <typename F> double seconds(F&& work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

} // namespace

int main(int argc, char** argv)
{
    std::size_t mebibytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 300;
    std::vector<std::uint8_t> bytes;
    if (argc > 2 && std::filesystem::exists(argv[2])) {
        std::ifstream in(argv[2], std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        bytes = demo_writer::long_match(mebibytes);
    }
    double megabytes = static_cast<double>(bytes.size()) / 1e6;
    std::printf("demo: %.1f MB\n", megabytes);

    std::size_t players = 0;
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        best = std::min(best, seconds([&] {
            auto demo = cs2_demo::read_bytes(bytes);
            if (!demo) {
                std::fprintf(stderr, "read failed: %s\n", cs2_demo::describe_demo_error(demo.error()).c_str());
                std::exit(1);
            }
            players = demo->players.size();
        }));
    }
    std::printf("reader: %.2f s, %.1f MB/s (%zu players)\n", best, megabytes / best, players);

    std::filesystem::path oracle = CS2_DEMO_ORACLE_DIR;
    if (!std::filesystem::exists(oracle / "node_modules" / "@laihoe" / "demoparser2")) {
        std::printf("independent parser: not installed (scripts/setup installs it)\n");
        return 0;
    }
    auto file = std::filesystem::temp_directory_path() / ("cs2_demo_bench_" + std::to_string(::getpid()) + ".dem");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // It decodes every tick but is asked for the rows of every 64th only: all rows of a long demo do not fit in the
    // memory of its JavaScript objects.
    auto command = "cd '" + oracle.string() + "' && node -e \"const p = require('@laihoe/demoparser2'); "
                   "const ticks = []; for (let t = 0; t < 5000000; t += 64) ticks.push(t); "
                   "p.parseTicks(process.argv[1], ['X','Y','Z','yaw','pitch','health'], ticks)\" '" + file.string() + "'";
    double took = seconds([&] {
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "the independent parser failed\n");
    });
    std::filesystem::remove(file);
    std::printf("independent parser (positions, angles, health, rows of every 64th tick): %.2f s, %.1f MB/s\n", took,
        megabytes / took);
    return 0;
}
