// Feeds any bytes to the match library's reader of its "index.json". The reader never fails: what it gives holds
// only match ids, saves, and reads back as the same index; a file it cannot take is kept aside byte for byte and
// the library starts empty, and a file it takes stays where it was. With MARROWFIN_FUZZ_SEEDS=<folder> it writes
// its seeds there instead: indexes the library saves, from an empty one to one with an entry in every state.
#include "core/matches/index.h"
#include "test-support/fuzz_heap.h"
#include "test-support/fuzz_seeds.h"

#include <spdlog/spdlog.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path library_folder;

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "index_fuzz: %s\n", what);
        std::abort();
    }
}

void remove_folder()
{
    std::error_code ignored;
    fs::remove_all(library_folder, ignored);
}

std::string read_text(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<fs::path> files_in(const fs::path& folder)
{
    std::vector<fs::path> found;
    for (const auto& item : fs::directory_iterator(folder))
        found.push_back(item.path());
    return found;
}

std::string id_of(int n)
{
    char text[33];
    std::snprintf(text, sizeof text, "%032x", n);
    return text;
}

base::Timestamp at(std::int64_t unix_seconds)
{
    return base::Timestamp::from_sys_time(std::chrono::sys_seconds(std::chrono::seconds(unix_seconds)));
}

matches::Entry entry(int n, matches::State state)
{
    matches::Entry e;
    e.id = id_of(n);
    e.name = "match " + std::to_string(n) + ".dem";
    e.source = n % 3 == 0 ? replay::Source::valve : n % 3 == 1 ? replay::Source::faceit : replay::Source::other;
    e.state = state;
    e.added_at = at(1714566896 + n);
    e.file_time = at(1714560000 + n);
    e.demo = {.path = "/home/player/replays/match " + std::to_string(n) + ".dem", .ours = n % 2 == 0,
              .bytes = 104857600u + static_cast<std::uint64_t>(n), .gone = state == matches::State::failed};
    return e;
}

void write_seeds(const fs::path& folder)
{
    std::vector<matches::Index> seeds(3);
    seeds[1].settings = {.budget_bytes = 0, .watch_downloads = false};
    seeds[1].player = 76561198000000001u;
    seeds[1].matches.push_back(entry(1, matches::State::queued));
    matches::Index& full = seeds[2];
    full.player = 76561198000000002u;
    int n = 2;
    for (auto state : {matches::State::queued, matches::State::reading, matches::State::ready, matches::State::failed})
        full.matches.push_back(entry(n++, state));
    matches::Entry& ready = full.matches[2];
    ready.source_match_id = "3-1f2e3d4c-5b6a";
    ready.map = "de_ancient";
    ready.reader = matches::READER_VERSION;
    ready.read_for = 76561198000000002u;
    ready.mine = true;
    ready.won = true;
    ready.score = std::array<std::uint32_t, 2>{13, 9};
    ready.rounds = 22;
    ready.kills = 19;
    ready.deaths = 14;
    ready.assists = 4;
    full.matches[3].error = "demo.unreadable";
    full.matches[3].attempts = 2;
    full.forgotten = {id_of(90), id_of(91)};
    full.source_gone = {{replay::Source::valve, "3-0a0b0c", at(1714600000)}};
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        auto saved = matches::save_index(folder / ("index" + std::to_string(i)), seeds[i]);
        check(saved.has_value(), "a seed could not be saved");
        fs::rename(folder / ("index" + std::to_string(i)) / "index.json", folder / ("index" + std::to_string(i) + ".json"));
        fs::remove(folder / ("index" + std::to_string(i)));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    spdlog::set_level(spdlog::level::off);
    fuzz_seeds::write_when_asked(write_seeds);
    // Each input is written, read, saved and read again, with the saves' fsync: in memory when the machine has a
    // memory file system, so that the disk does not set the pace.
    std::error_code no_memory_folder;
    const fs::path base = fs::is_directory("/dev/shm", no_memory_folder) ? fs::path("/dev/shm") : fs::temp_directory_path();
    library_folder = base / ("index_fuzz-" + std::to_string(getpid()));
    std::atexit(remove_folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    remove_folder();
    fs::create_directories(library_folder);
    const fs::path file = library_folder / "index.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    const matches::Index index = fuzz_heap::read_within("the match index reader", size,
                                                        matches::read_index_heap_ratio, matches::read_index_heap_floor,
                                                        [&] { return matches::read_index(library_folder); });
    const auto left = files_in(library_folder);
    check(left.size() == 1, "the reader left other than one file");
    if (left[0] == file) {
        check(read_text(file) == bytes, "a taken index was changed");
    } else {
        check(left[0].filename().string().starts_with("index.json.broken-"), "a refused index went elsewhere");
        check(read_text(left[0]) == bytes, "a refused index was not kept byte for byte");
        check(index == matches::Index{}, "a refused index did not start the library empty");
    }
    for (const matches::Entry& entry : index.matches)
        check(matches::is_match_id(entry.id), "an entry without a match id was taken");
    for (const std::string& id : index.forgotten)
        check(matches::is_match_id(id), "a forgotten id that is no match id was taken");

    auto saved = matches::save_index(library_folder, index);
    check(saved.has_value(), "a read index could not be saved");
    check(matches::read_index(library_folder) == index, "a saved index read back differently");
    return 0;
}
