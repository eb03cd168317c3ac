// Opening a package whose directory lists 100,000 files, and looking every file up, beside the floor of the same
// work done without the format: reading the directory file into memory and building a hash map of the same names.
#include "bench_support.h"

#include "cs2-assets/vpk/package.h"

#include "tools/cs2_files/vpk_writer.h"

#include <cstdio>
#include <unordered_map>

// Builds one package on disk, then times opening it, looking up its names and the format-free
// anchor, in that order, because the lookups use the package that the opening runs leave behind.
int main()
{
    constexpr int entries = 100000;
    bench::ScratchFolder scratch;
    std::vector<cs2_files::VpkFile> files;
    std::vector<std::string> names;
    files.reserve(entries);
    for (int i = 0; i < entries; ++i) {
        // Integer division puts 500 files in a folder, so there are 200 folders; entry 1234
        // becomes "models/props/set_2/item_1234.vmdl_c".
        std::string name = "models/props/set_" + std::to_string(i / 500) + "/item_" + std::to_string(i) + ".vmdl_c";
        names.push_back(name);
        files.push_back({name, cs2_files::Bytes(24, static_cast<std::uint8_t>(i)), 8, static_cast<std::uint16_t>(i % 4)});
    }
    auto path = cs2_files::write_vpk(cs2_files::build_vpk(files), scratch.path(), "pak01");

    // Declared outside the timed work so that the last opened package outlives it. An assignment
    // also drops the previous run's package, so that release counts towards the opening time.
    std::shared_ptr<const assets::vpk::Package> package;
    double open = bench::best_seconds(10, [&] { package = *assets::vpk::open_package(path); });
    std::size_t found = 0;
    double lookup = bench::best_seconds(10, [&] {
        // Starts again in each run, since the count would otherwise add up over the ten runs.
        found = 0;
        for (const auto& name : names)
            found += assets::vpk::file_size(*package, name).has_value();
    });

    double floor = bench::best_seconds(10, [&] {
        std::ifstream file(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::unordered_map<std::string, assets::vpk::Entry> map;
        for (const auto& name : names)
            map.emplace(name, assets::vpk::Entry{});
        found += bytes.size() > 0;
    });
    std::printf("package tree of %d entries (%zu directory bytes), best of 10 runs\n", entries,
                static_cast<std::size_t>(std::filesystem::file_size(path)));
    std::printf("  open_package:                %8.2f ms\n", open * 1e3);
    std::printf("  anchor, read file + hash map: %8.2f ms\n", floor * 1e3);
    std::printf("  ratio open / anchor:          %8.2f\n", open / floor);
    // The time is in seconds for the whole pass: 0.005 s over 100,000 names prints as 5.00 ms and
    // 50 ns each.
    std::printf("  %d lookups:              %8.2f ms (%.0f ns each, all found: %s)\n", entries, lookup * 1e3,
                lookup * 1e9 / entries, found >= static_cast<std::size_t>(entries) ? "yes" : "no");
    return 0;
}
