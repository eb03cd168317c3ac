// Unpacking a 300 MB demo packed with gzip, bzip2 and zstd into memory, in MB/s of unpacked bytes, beside the
// command-line tools unpacking the same files to /dev/null (`gzip -dc`, `bzip2 -dc`, `zstd -dc`).
#include "replay/bench/timing.h"
#include "replay/tests/temp_folder.h"
#include "replay/unpack.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Bytes that pack about as well as a recording: runs of repeated records with counters and noise between them.
void write_demo(const std::filesystem::path& path, std::size_t size)
{
    std::vector<char> bytes(size);
    std::copy_n("PBDEMS2", 8, bytes.begin());
    std::uint32_t state = 2463534242u;
    for (std::size_t i = 8; i < size; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const std::size_t record = i / 48;
        bytes[i] = (state & 3) == 0 ? static_cast<char>(state >> 8) : static_cast<char>((record * 7 + i % 48) & 0x3F);
    }
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

int main()
{
    replay_test::TempFolder scratch;
    const std::size_t size = 300'000'000;
    const auto plain = scratch / "demo.dem";
    write_demo(plain, size);
    const std::string p = plain.string();
    replay_bench::run("gzip -6 -k -f '" + p + "'");
    replay_bench::run("bzip2 -9 -k -f '" + p + "'");
    replay_bench::run("zstd -q -3 -k -f '" + p + "' -o '" + p + ".zst'");

    struct Row {
        const char* name;
        std::string file;
        std::string anchor;
        int runs;
    };
    const Row rows[] = {
        { "gzip", p + ".gz", "gzip -dc '" + p + ".gz' > /dev/null", 3 },
        { "bzip2", p + ".bz2", "bzip2 -dc '" + p + ".bz2' > /dev/null", 2 },
        { "zstd", p + ".zst", "zstd -q -dc '" + p + ".zst' > /dev/null", 3 },
    };
    std::printf("Unpacking a demo of %.0f MB into memory, best of 2-3 runs\n", size / 1e6);
    std::printf("  %-6s %10s %12s %14s %12s %8s\n", "packing", "packed MB", "ours MB/s", "anchor", "anchor MB/s",
        "ratio");
    for (const auto& row : rows) {
        bool ok = true;
        double ours = replay_bench::best_seconds(row.runs, [&] {
            auto unpacked = replay::unpack::unpack_demo(row.file);
            ok = ok && unpacked.has_value() && unpacked->size() == size;
        });
        double anchor = replay_bench::best_seconds(row.runs, [&] { replay_bench::run(row.anchor); });
        std::printf("  %-7s %10.1f %12.1f %14s %12.1f %8.2f%s\n", row.name,
            std::filesystem::file_size(row.file) / 1e6, size / ours / 1e6,
            row.anchor.substr(0, row.anchor.find(' ')).c_str(), size / anchor / 1e6, anchor / ours,
            ok ? "" : "  (UNPACKING FAILED)");
    }
    return 0;
}
