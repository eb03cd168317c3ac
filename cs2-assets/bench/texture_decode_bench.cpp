// Decoding a 2048x2048 BC7 and BC6H texture level to RGBA8, in megapixels per second, on one thread and on every
// core (block rows split between threads), beside two anchors measured in the same run: Pillow's decoder on the
// same blocks (timed inside Python, so the interpreter's start is not counted) and a memcpy of the RGBA output.
#include "bench_support.h"

#include "cs2-assets/texture/block_decode.h"
#include "cs2-assets/texture/texture.h"

#include "base/usable_cores.h"

#include <cstdio>
#include <cstring>
#include <random>
#include <thread>

namespace {

using assets::texture::BlockFormat;
using assets::texture::TextureFormat;

// A multiple of 4, so the level divides into 512 by 512 whole blocks with no partial block at an
// edge.
constexpr std::uint32_t kEdge = 2048;

// Random blocks of the format's defined modes, each mode as often as the others.
std::vector<std::uint8_t> random_blocks(BlockFormat format)
{
    // The fixed seed gives the same blocks in every run of the bench, which keeps timings
    // comparable.
    std::mt19937 random(7);
    // 512 * 512 blocks of 16 bytes make 4,194,304 bytes, one byte per pixel.
    std::vector<std::uint8_t> bytes(std::size_t{kEdge / 4} * (kEdge / 4) * 16);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    static const std::uint8_t bc6h_codes[] = {0x00, 0x01, 0x02, 0x06, 0x0a, 0x0e, 0x12,
                                               0x16, 0x1a, 0x1e, 0x03, 0x07, 0x0b, 0x0f};
    // Only the first byte of a block is rewritten, as the mode sits in its lowest bits; the other
    // 15 bytes stay random.
    for (std::size_t i = 0; i < bytes.size() / 16; ++i) {
        std::uint8_t& first = bytes[i * 16];
        if (format == BlockFormat::Bc7) {
            const int mode = static_cast<int>(i % 8);
            // A BC7 mode is the number of zero bits below the lowest set bit. For mode 3 the mask
            // 15 clears four bits and 8 is set; for mode 7 the whole byte becomes 0x80.
            first = static_cast<std::uint8_t>((first & ~((2u << mode) - 1)) | (1u << mode));
        } else {
            const std::uint8_t code = bc6h_codes[i % std::size(bc6h_codes)];
            // Codes 0 and 1 take two bits, the others five. The five-bit codes all have bit 1 set,
            // so the low two bits tell the two kinds apart, and the bits above a code stay random.
            first = code < 2 ? static_cast<std::uint8_t>((first & ~0x03) | code)
                             : static_cast<std::uint8_t>((first & ~0x1f) | code);
        }
    }
    return bytes;
}

// Times the decode with the block rows split over `threads` threads. Starting and joining the
// threads is part of the measured time. `out` must already hold the whole level, as the threads
// share it without a lock.
double decode_all_cores(BlockFormat format, const std::vector<std::uint8_t>& blocks, std::vector<std::uint32_t>& out,
                        unsigned threads)
{
    return bench::best_seconds(5, [&] {
        std::vector<std::thread> workers;
        const std::uint32_t rows = kEdge / 4;
        for (unsigned t = 0; t < threads; ++t) {
            // Multiplying before dividing leaves no gap or overlap when the rows do not divide
            // evenly: 512 rows on 3 threads give 0 to 170, 170 to 341 and 341 to 512, each end
            // exclusive.
            const std::uint32_t first = rows * t / threads, end = rows * (t + 1) / threads;
            // The bounds are captured by value because they end with the loop pass, while the
            // thread may still be running.
            workers.emplace_back([&, first, end] {
                (void)assets::texture::decode_block_rows(format, blocks, kEdge, kEdge, out, first, end);
            });
        }
        for (auto& worker : workers)
            worker.join();
    });
}

// Returns Pillow's best of five in seconds, handed over through a text file. The caller must first
// have written the blocks to the scratch file called `name`, which is also the script's key for
// its decoder arguments.
double pillow_seconds(const bench::ScratchFolder& scratch, const char* name)
{
    const auto script = scratch.path() / "pillow.py";
    const auto result = scratch.path() / "pillow.txt";
    std::FILE* file = std::fopen(script.c_str(), "w");
    // The script is a printf format whose two %u take the edge length, so any other percent sign
    // added to it has to be doubled.
    std::fprintf(file,
                 "import sys, time\nfrom PIL import Image\n"
                 "args = {'bc7': ('RGBA', (7,)), 'bc6h': ('RGB', (6, 'BC6H'))}[sys.argv[1]]\n"
                 "data = open(sys.argv[2], 'rb').read()\nbest = 1e30\n"
                 "for _ in range(5):\n"
                 "    start = time.perf_counter()\n"
                 "    Image.frombytes(args[0], (%u, %u), data, 'bcn', args[1]).load()\n"
                 "    best = min(best, time.perf_counter() - start)\n"
                 "open(sys.argv[3], 'w').write(str(best))\n",
                 kEdge, kEdge);
    std::fclose(file);
    bench::run(std::string("/usr/bin/python3 ") + script.string() + " " + name + " " +
               (scratch.path() / name).string() + " " + result.string());
    double seconds = 0;
    file = std::fopen(result.c_str(), "r");
    if (!file || std::fscanf(file, "%lf", &seconds) != 1)
        throw std::runtime_error("no Pillow timing");
    std::fclose(file);
    return seconds;
}

} // namespace

int main()
{
    bench::ScratchFolder scratch;
    const unsigned cores = static_cast<unsigned>(base::usable_cores());
    const double megapixels = double(kEdge) * kEdge / 1e6;
    std::vector<std::uint32_t> scratch_pixels(std::size_t{kEdge} * kEdge);
    // Filling both buffers here touches their memory before the timing, so the copy is not charged
    // for first use of the pages.
    std::vector<std::uint8_t> copy_from(scratch_pixels.size() * 4, 1), copy_to(copy_from.size());
    const double memcpy_seconds =
        bench::best_seconds(5, [&] { std::memcpy(copy_to.data(), copy_from.data(), copy_from.size()); });

    std::printf("%ux%u texture level decoded to RGBA8, best of 5 runs, %u cores\n", kEdge, kEdge, cores);
    std::printf("  %-5s %14s %14s %14s %14s %14s %12s\n", "codec", "1 thread MP/s", "all cores MP/s", "Pillow MP/s",
                "memcpy MP/s", "1T / Pillow", "1T / memcpy");
    struct Row {
        const char* name;
        BlockFormat block;
        TextureFormat format;
    };
    for (const Row& row : {Row{"bc7", BlockFormat::Bc7, TextureFormat::Bc7},
                           Row{"bc6h", BlockFormat::Bc6h, TextureFormat::Bc6h}}) {
        const auto blocks = random_blocks(row.block);
        bench::write_file(scratch.path() / row.name, blocks);
        assets::texture::Texture texture;
        texture.format = row.format;
        texture.width = texture.height = kEdge;
        texture.mips = {blocks};
        // Once a decode fails this stays false and the remaining runs skip the decode, so the
        // row's times mean nothing and the row is marked.
        bool ok = true;
        const double one = bench::best_seconds(5, [&] { ok = ok && assets::texture::decode_rgba8(texture, 0); });
        const double all = decode_all_cores(row.block, blocks, scratch_pixels, cores);
        const double pillow = pillow_seconds(scratch, row.name);
        // The ratios divide the anchor's time by ours, so above 1 means we are faster: Pillow at
        // 0.2 s against 0.1 s prints 2.00.
        std::printf("  %-5s %14.1f %14.1f %14.1f %14.1f %14.2f %12.3f%s\n", row.name, megapixels / one,
                    megapixels / all, megapixels / pillow, megapixels / memcpy_seconds, pillow / one,
                    memcpy_seconds / one, ok ? "" : "  (DECODE FAILED)");
    }
    return 0;
}
