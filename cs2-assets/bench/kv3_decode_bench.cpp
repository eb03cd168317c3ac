// Decoding a large KV3 block (version 5) stored plain, as LZ4 and as zstd, in MB/s of decoded bytes, beside the
// command-line tools decompressing the same decoded bytes (`lz4 -d`, `zstd -d`; `cat` for the plain block).
#include "bench_support.h"

#include "cs2-assets/kv3/block.h"

#include "tools/cs2_files/kv3_writer.h"
#include "tools/cs2_files/samples.h"

#include <cstdio>
#include <limits>

int main()
{
    bench::ScratchFolder scratch;
    const auto tree = cs2_files::sample_tree(200000, true);
    using cs2_files::Kv3Compression;
    cs2_files::Kv3Options options{.format = cs2_files::Kv3Format::V5};
    // The decoded bytes: the plain block without its header.
    auto plain = cs2_files::encode_kv3(tree, options);
    const std::vector<std::uint8_t> payload(plain.begin() + 120, plain.end());
    const auto raw = scratch.path() / "payload";
    bench::write_file(raw, payload);
    bench::run("lz4 -q -1 -f " + raw.string() + " " + raw.string() + ".lz4");
    bench::run("zstd -q -3 -f " + raw.string() + " -o " + raw.string() + ".zst");

    struct Row {
        const char* name;
        Kv3Compression method;
        std::string anchor;
    };
    const Row rows[] = {
        {"none", Kv3Compression::None, "cat " + raw.string() + " > /dev/null"},
        {"lz4", Kv3Compression::Lz4, "lz4 -d -q -c " + raw.string() + ".lz4 > /dev/null"},
        {"zstd", Kv3Compression::Zstd, "zstd -d -q -c " + raw.string() + ".zst > /dev/null"},
    };
    std::printf("KV3 version 5 block of %.1f MB decoded (200,000 rows), best of 5 runs\n", payload.size() / 1e6);
    std::printf("  %-5s %10s %12s %14s %12s %8s\n", "codec", "stored MB", "ours MB/s", "anchor", "anchor MB/s",
                "ratio");
    for (const auto& row : rows) {
        options.compression = row.method;
        auto block = cs2_files::encode_kv3(tree, options);
        const double decoded = static_cast<double>(*assets::kv3::decoded_size(block));
        bool ok = true;
        double ours = bench::best_seconds(5, [&] {
            ok = ok && assets::kv3::read(block, std::numeric_limits<std::uint64_t>::max()).has_value();
        });
        double anchor = bench::best_seconds(5, [&] { bench::run(row.anchor); });
        std::printf("  %-5s %10.1f %12.1f %14s %12.1f %8.2f%s\n", row.name, block.size() / 1e6, decoded / ours / 1e6,
                    row.anchor.substr(0, row.anchor.find(' ')).c_str(), payload.size() / anchor / 1e6,
                    (decoded / ours) / (payload.size() / anchor), ok ? "" : "  (READ FAILED)");
    }
    return 0;
}
