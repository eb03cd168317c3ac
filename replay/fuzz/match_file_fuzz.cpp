// Feeds any bytes to the match file reader as a `match.json.zst` of the library's folder: the index, the header
// frame and every round it names. Each ends in a record or a described error, within the fuzzer's time and memory
// limits (a frame that decompresses to gigabytes is a finding). With MARROWFIN_FUZZ_SEEDS=<folder> it writes its
// seeds there instead: match files of one and three rounds converted from synthetic demos.
#include "replay/store/match_file.h"

#include "replay/convert/convert.h"
#include "replay/tests/demo_builder.h"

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
    for (int rounds : {1, 3}) {
        auto demo = demo_builder::full_match({.minutes = 1, .rounds = rounds, .grenades = rounds});
        auto match = replay::convert::build_match(demo, true, demo.players[0].steam_id, std::nullopt);
        check(match.has_value());
        check(replay::store::write_match_file(folder / ("rounds" + std::to_string(rounds)), *match).has_value());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* seeds = std::getenv("MARROWFIN_FUZZ_SEEDS")) {
        write_seeds(seeds);
        std::exit(0);
    }
    const fs::path folder = fs::temp_directory_path() / ("match_file_fuzz-" + std::to_string(getpid()));
    fs::create_directories(folder);
    match_path = folder / "match.json.zst";
    std::atexit(remove_folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::ofstream(match_path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    auto header = replay::store::open_match_file(match_path);
    if (!header) {
        check(!replay::describe_match_file_error(header.error()).empty());
        return 0;
    }
    const std::uint64_t rounds = header->rounds.size();
    check(rounds <= replay::store::most_rounds);
    for (std::uint64_t position = 0; position <= rounds && position < 64; ++position) {
        auto round = replay::store::read_round(match_path, position);
        if (!round)
            check(!replay::describe_match_file_error(round.error()).empty());
        else
            check(position < rounds);
    }
    return 0;
}
