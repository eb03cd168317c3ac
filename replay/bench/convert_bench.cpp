// Converting a full-size read demo (45 minutes at 64 ticks a second, ten players, 300 grenades) with build_match,
// beside copying that demo once (the cost of touching its input); then writing the match file, beside `zstd -3`
// packing the same JSON lines (the match file's content) to /dev/null; then the fingerprint of files from 8 MiB to
// 1 GiB, beside `sha256sum` reading each whole.
#include "replay/bench/timing.h"
#include "replay/convert/convert.h"
#include "replay/fingerprint.h"
#include "replay/store/match_file.h"
#include "replay/tests/demo_builder.h"
#include "replay/tests/temp_folder.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

// Each section times our code and an anchor with best_seconds and prints ours divided by the
// anchor, so a ratio below 1 means ours took less time. An anchor command that fails makes run
// throw, which ends the benchmark instead of printing a meaningless time.
int main()
{
    replay_test::TempFolder scratch;
    const auto demo = demo_builder::full_match();
    std::size_t samples = 0;
    for (const auto& player : demo.players)
        samples += player.samples.size();

    replay::ConvertedMatch match;
    // The result goes into `match` outside the lambda because the writing section below stores
    // that same match. Passing the first player's id as owner makes the owner lookup part of the
    // measured work.
    double convert = replay_bench::best_seconds(5, [&] {
        match = replay::convert::build_match(demo, true, demo.players[0].steam_id, std::nullopt).value();
    });
    // Printing something that depends on the copy keeps the copy in use, so that the optimizer has
    // no ground to drop it. With players present it prints an empty string.
    double copy = replay_bench::best_seconds(5, [&] {
        auto copied = demo;
        std::printf("%s", copied.players.empty() ? "?" : "");
    });
    std::printf("build_match on a 45-minute demo (%zu player samples, %zu grenades), best of 5 runs\n", samples,
        demo.grenades.size());
    std::printf("  ours %.1f ms, copying the demo once %.1f ms, ratio %.2f; %zu rounds, %.1f M samples/s\n",
        convert * 1e3, copy * 1e3, convert / copy, match.rounds.size(), samples / convert / 1e6);

    const auto path = scratch / "match.json.zst";
    double write = replay_bench::best_seconds(5, [&] { replay::store::write_match_file(path, match).value(); });
    std::string lines = replay::to_json(match.header).value() + "\n";
    for (const auto& round : match.rounds)
        lines += replay::to_json(round).value() + "\n";
    const auto json = scratch / "match.jsonl";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // zstd opens the file.
    std::ofstream(json, std::ios::binary).write(lines.data(), static_cast<std::streamsize>(lines.size()));
    double anchor = replay_bench::best_seconds(5,
        [&] { replay_bench::run("zstd -q -3 -c '" + json.string() + "' > /dev/null"); });
    // Times the JSON text alone, without joining, packing or writing, to show its share of
    // write_match_file's time. The summed size feeds the printf so that the strings count as used.
    double text = replay_bench::best_seconds(5, [&] {
        std::size_t bytes = replay::to_json(match.header).value().size();
        for (const auto& round : match.rounds)
            bytes += replay::to_json(round).value().size();
        std::printf("%s", bytes == 0 ? "?" : "");
    });
    std::printf("write_match_file (JSON, level 7, fsync, rename) of %.1f MB of JSON lines into %.2f MB, best of 5\n",
        lines.size() / 1e6, std::filesystem::file_size(path) / 1e6);
    std::printf("  ours %.1f ms (of which the JSON text %.1f ms), zstd -3 on the same JSON lines %.1f ms, ratio %.2f\n",
        write * 1e3, text * 1e3, anchor * 1e3, write / anchor);

    std::printf("fingerprint_demo beside sha256sum of the whole file, best of 5 (page cache warm)\n");
    for (std::uint64_t size : { 8ull << 20, 64ull << 20, 1ull << 30 }) {
        const auto file = scratch / ("demo-" + std::to_string(size) + ".dem");
        {
            // Real bytes throughout, so that the anchor reads data, not holes.
            std::ofstream out(file, std::ios::binary);
            // The block is 1 MiB and every size is a whole multiple of it, so the loop below
            // writes exactly `size` bytes, for example 8 blocks for 8 MiB. The enclosing scope
            // closes the stream before the file is measured.
            std::vector<char> block(1 << 20);
            for (std::size_t i = 0; i < block.size(); ++i)
                block[i] = static_cast<char>(i * 131 + 7);
            for (std::uint64_t done = 0; done < size; done += block.size())
                out.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
        double ours = replay_bench::best_seconds(5, [&] { replay::fingerprint::fingerprint_demo(file).value(); });
        double whole = replay_bench::best_seconds(5,
            [&] { replay_bench::run("sha256sum '" + file.string() + "' > /dev/null"); });
        std::printf("  %5llu MiB: ours %.2f ms, sha256sum %.1f ms, ratio %.4f\n",
            static_cast<unsigned long long>(size >> 20), ours * 1e3, whole * 1e3, ours / whole);
        // Removing each file before the next is written keeps only one of them on disk at a time.
        std::filesystem::remove(file);
    }
    return 0;
}
