// Feeds any bytes to the match file reader as a `match.json.zst` of the library's folder: the index, the header
// frame and every round it names. Each ends in a record or a described error, within the fuzzer's time limit and
// the heap the reader states for a file of that size (match_file.h: its ratio of the file and its floor); more is a
// finding. With MARROWFIN_FUZZ_SEEDS=<folder> it writes its seeds there instead: match files of one and three rounds
// and one of a round as long as a round may be, converted from synthetic demos.
#include "replay/store/match_file.h"

#include "replay/convert/convert.h"
#include "replay/tests/demo_builder.h"
#include "test-support/fuzz_heap.h"
#include "test-support/fuzz_seeds.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path match_path;

void remove_folder()
{
    std::error_code ignored;
    fs::remove_all(match_path.parent_path(), ignored);
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void write_seeds(const fs::path& folder)
{
    fs::create_directories(folder);
    struct Seed {
        const char* name;
        demo_builder::MatchShape shape;
    };
    // Besides short matches, one round as long as a round may be: the largest round frame an honest file holds.
    const Seed seeds[] = {
        {"rounds1", {.minutes = 1, .rounds = 1, .grenades = 1}},
        {"rounds3", {.minutes = 1, .rounds = 3, .grenades = 3}},
        {"long-round", {.minutes = 60, .rounds = 1, .grenades = 20}},
    };
    for (const auto& seed : seeds) {
        auto demo = demo_builder::full_match(seed.shape);
        auto match = replay::convert::build_match(demo, true, demo.players[0].steam_id, std::nullopt);
        check(match.has_value());
        check(replay::store::write_match_file(folder / seed.name, *match).has_value());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_seeds::write_when_asked(write_seeds);
    const fs::path folder = fs::temp_directory_path() / ("match_file_fuzz-" + std::to_string(getpid()));
    fs::create_directories(folder);
    match_path = folder / "match.json.zst";
    std::atexit(remove_folder);
    return 0;
}

// The header, then each round it names (up to 64), as the library reads them.
void read_all()
{
    auto header = replay::store::open_match_file(match_path);
    if (!header) {
        check(!replay::describe_match_file_error(header.error()).empty());
        return;
    }
    const std::uint64_t rounds = header->rounds.size();
    check(rounds <= replay::store::most_rounds);
    header = {};
    for (std::uint64_t position = 0; position <= rounds && position < 64; ++position) {
        auto round = replay::store::read_round(match_path, position);
        if (!round)
            check(!replay::describe_match_file_error(round.error()).empty());
        else
            check(position < rounds);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::ofstream(match_path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    fuzz_heap::within("the match file reader", size, replay::store::read_heap_ratio, replay::store::read_heap_floor,
                      read_all);
    return 0;
}
