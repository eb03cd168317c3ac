// Digests of what the library's road makes of a fixed set of demo files: every synthetic shape and a long synthetic
// demo, each also cut, with bytes flipped, and packed with zstd, gzip and bzip2 (whole and cut in half). Each file is
// entered into a fresh library, as a demo in a replays folder, and read into a match as the launcher reads it. One
// line per file: the entry's state and error code, the digest of the match file's bytes (or "none") and that of the
// index, with the match id, the time it was added, the file's time and the folder of the run left out; then
// what the library logged while it read the file, without the match id. A change of the road made for speed must
// leave every line as it was:
//
//     core_matches_bench_road_digest [long MiB=8] > before.txt   (then after the change)   diff before.txt after.txt
//
// The inputs are written to a folder made for the run; the packings come from the zstd, gzip and bzip2 tools.
#include "core/matches/bench/launcher_reader.h"
#include "core/matches/tests/library_views.h"
#include "core/matches/library.h"

#include "cs2-demo/read.h"
#include "replay/convert/convert.h"
#include "tools/demo_writer/shapes.h"
#include "platform/tests/temp_folder.h"

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr matches::SteamId owner = 76561198000000001ULL;

// FNV-1a of a file's bytes.
std::uint64_t digest(const std::string& bytes)
{
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char c : bytes)
        hash = (hash ^ c) * 0x100000001B3ull;
    return hash;
}

std::string read_all(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_all(const fs::path& file, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

fs::path root;
int inputs = 0;
std::ostringstream logged;

// Enters the file into a fresh library and reads it.
void print(const std::string& name, const fs::path& demo)
{
    fs::path folder = root / ("matches-" + std::to_string(inputs++));
    auto library = matches::open_library(folder, std::make_shared<matches::bench::LauncherReader>(),
                                         std::make_shared<matches::bench::ReplaysFolder>(root / "replays"));
    auto id = matches::add_demo_file(*library, demo, owner);
    if (!id) {
        std::printf("%-34s not entered: %s\n", name.c_str(), matches::to_string(id.error()).c_str());
        return;
    }
    while (matches::read_next_demo(*library)) {
    }
    auto entries = test::entry_views(*library);
    std::string state = entries.size() == 1 ? std::string(matches::wire_name(entries[0].state)) : "?";
    std::string error = entries.size() == 1 ? entries[0].error.value_or("-") : "?";
    std::string match = "none";
    if (auto match_folder = library->match_folder(*id); match_folder && fs::exists(*match_folder / "match.json.zst")) {
        std::string bytes = read_all(*match_folder / "match.json.zst");
        char text[48];
        std::snprintf(text, sizeof text, "%016llx %zu", static_cast<unsigned long long>(digest(bytes)), bytes.size());
        match = text;
    }
    library.reset();
    static const std::regex varying(R"re("(id|added_at|file_time|path)": "[^"]*")re");
    std::string index = std::regex_replace(read_all(folder / "index.json"), varying, "\"$1\": \"\"");
    std::printf("%-34s %-6s %-16s match %-26s index %016llx\n", name.c_str(), state.c_str(), error.c_str(),
                match.c_str(), static_cast<unsigned long long>(digest(index)));
    static const std::regex match_id(" id=[0-9a-f]+");
    std::istringstream lines(logged.str());
    for (std::string line; std::getline(lines, line);)
        std::printf("    %s\n", std::regex_replace(line, match_id, "").c_str());
    logged.str({});
    fs::remove_all(folder);
}

std::vector<std::uint8_t> packed(const fs::path& plain, const std::string& command)
{
    fs::path out = root / "packed";
    std::string line = command + " -c '" + plain.string() + "' > '" + out.string() + "'";
    if (std::system(line.c_str()) != 0) {
        std::fprintf(stderr, "%s failed\n", line.c_str());
        std::exit(1);
    }
    std::string bytes = read_all(out);
    fs::remove(out);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

void print_bytes(const std::string& name, const std::vector<std::uint8_t>& bytes, const std::string& extension)
{
    fs::path demo = root / "replays" / ("input" + extension);
    write_all(demo, bytes);
    print(name, demo);
    fs::remove(demo);
}

std::vector<std::uint8_t> first_part(const std::vector<std::uint8_t>& bytes, std::size_t part)
{
    return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / part));
}

// The input and its damaged copies: cut at an eighth, a third, half and one byte short; a byte flipped at many
// places; packed whole and cut in half.
void print_with_copies(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    print_bytes(name, bytes, ".dem");
    for (auto [label, part] : {std::pair{"cut 1/8", 8}, {"cut 1/3", 3}, {"cut 1/2", 2}})
        print_bytes(name + " " + label, first_part(bytes, static_cast<std::size_t>(part)), ".dem");
    print_bytes(name + " cut last byte", std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1), ".dem");
    std::vector<double> places{0.0005, 0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.999};
    for (int i = 1; i < 12; ++i)
        places.push_back(i / 12.0);
    for (double at : places) {
        auto copy = bytes;
        auto index = std::min(copy.size() - 1, static_cast<std::size_t>(static_cast<double>(copy.size()) * at));
        copy[index] ^= 0x5A;
        char label[32];
        std::snprintf(label, sizeof label, " flip at %.4f", at);
        print_bytes(name + label, copy, ".dem");
    }
    fs::path plain = root / "plain.dem";
    write_all(plain, bytes);
    for (auto [tool, extension] : {std::pair{"zstd -q -3", ".dem.zst"}, {"gzip", ".dem.gz"}, {"bzip2", ".dem.bz2"}}) {
        auto pack = packed(plain, tool);
        std::string label = name + " " + std::string(extension + 5);
        print_bytes(label, pack, extension);
        print_bytes(label + " cut 1/2", first_part(pack, 2), extension);
    }
    fs::remove(plain);
}

} // namespace

int main(int argc, char** argv)
{
    std::size_t mebibytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 8;
    root = fs::temp_directory_path() / ("road-digest-" + std::to_string(::getpid()));
    platform::testing::remove_on_termination(root);
    fs::create_directories(root / "replays");
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(logged);
    sink->set_pattern("%l %v");
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("road", sink));
    for (const char* shape : {"warmup", "match", "pauses", "takeover", "grenades", "bomb", "tiny"})
        print_with_copies(shape, demo_writer::shape(shape));
    print_with_copies("long " + std::to_string(mebibytes) + " MiB", demo_writer::long_match(mebibytes));
    for (auto [label, bytes] : {std::pair{"empty", std::vector<std::uint8_t>{}},
                                {"magic only", std::vector<std::uint8_t>{'P', 'B', 'D', 'E', 'M', 'S', '2', 0}},
                                {"older game", std::vector<std::uint8_t>{'H', 'L', '2', 'D', 'E', 'M', 'O', 0}}})
        print_bytes(label, bytes, ".dem");
    fs::remove_all(root);
    return 0;
}
