// Feeds textures to the texture reader as compiled resources, at the size caps of its callers and both cube answers,
// decoding every kept level to RGBA, and reads them as the pictures a page shows (a stored PNG measured by its
// header, any other texture decoded and written as PNG). Each read meets its budget: the heap an input makes it take
// never passes the budget, plus the input's size for the copies made of it and a little for the decoders' own
// state (fuzz_heap), whatever the input says of itself.
// The mutator knows a resource's blocks and a texture's header fields and levels as units, and packs the levels it
// makes with zstd or LZ4 as the game does, so that inputs of a few kilobytes reach the levels of hundreds of megabytes
// that a byte mutator never builds. Its seeds (marrowfin_cs2_seeds) hold a DXT1 level of 32768 x 32768 packed into
// 16 KB and a PNG whose header claims 20000 x 20000.
#include "cs2-assets/kv3/zstd_decode.h"
#include "cs2-assets/little_endian.h"
#include "cs2-assets/texture/png.h"
#include "cs2-assets/texture/texture.h"

#include "tools/cs2_files/kv3_writer.h"
#include "tools/cs2_files/map_pictures.h"
#include "tools/cs2_files/texture_writer.h"

#include "test-support/fuzz_heap.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <random>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace {

using cs2_files::Bytes;
using cs2_files::TextureFile;

// What the reads take beyond their budgets: the decoders' contexts, the PNG encoder's state, the texture's record.
constexpr std::uint64_t decoder_state = std::uint64_t{4} << 20;
// The copies a read makes of its input (the mip-size list, the stored PNG) take at most its size.
constexpr std::uint64_t input_ratio = 1;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The edge of a level: halved per level, never below one pixel; a texture may keep more levels than a u32 has bits.
std::uint32_t edge(std::uint32_t first, std::size_t level)
{
    return level >= 32 ? 1 : std::max<std::uint32_t>(1, first >> level);
}

void read_plainly(const assets::resource::Resource& resource)
{
    for (std::uint32_t cap : {0u, 64u, 1024u}) {
        for (bool cube : {false, true}) {
            base::MemoryBudget budget("the texture's levels and pixels", assets::texture::max_texture_bytes);
            auto texture = assets::load_texture(resource, cap, cube, budget);
            if (!texture) {
                check(!texture.error().message.empty());
                continue;
            }
            // Within the cap, or the smallest level alone, kept over the cap up to the largest image a device takes.
            const std::uint32_t larger = std::max(texture->width, texture->height);
            const bool within = larger <= std::max(cap, 1u);
            check(within || (texture->mips.size() == 1 && larger <= assets::texture::largest_edge));
            // A level kept over the cap is read, not decoded: up to 8192 a side, it takes longer with the fuzzer's
            // instrumentation than an input may, and the levels within the caps go through the same decoders.
            if (!within)
                continue;
            for (std::size_t level = 0; level < texture->mips.size(); ++level) {
                base::BudgetCharge charge(budget);
                auto pixels = assets::texture::decode_rgba8(*texture, level, charge);
                if (pixels)
                    check(pixels->size() == std::size_t{edge(texture->width, level)} * edge(texture->height, level) * 4);
            }
        }
    }
}

void read_as_pictures(const assets::resource::Resource& resource)
{
    // The launcher's caps are 512 and 4096; a level of 4096 pixels a side in the slowest block format takes longer
    // to decode with the fuzzer's instrumentation than an input may, and 2048 goes through the same checks.
    for (std::uint32_t cap : {512u, 2048u}) {
        base::MemoryBudget budget("the map picture's texture, pixels and PNG", assets::max_picture_read_bytes);
        auto picture = assets::texture_as_png(resource, cap, budget);
        check(budget.held() == 0);
        if (!picture) {
            check(picture.error().failure == assets::PictureFailure::EncoderFailed || !picture.error().error.empty());
            continue;
        }
        check(std::uint64_t{picture->width} * picture->height * 4 <= assets::max_picture_bytes);
        if (!picture->stored)
            check(std::max(picture->width, picture->height) <= cap);
    }
}

// --- The mutator ---

// A texture as the mutator changes it: the blocks besides its DATA block, and its header, extra data and stored
// levels as the reader would find them.
struct Model {
    std::vector<cs2_files::ResourceBlock> others;
    TextureFile texture;
};

std::uint32_t faces(const TextureFile& t)
{
    return (t.flags & 0x10) ? 6 : 1;
}

// What level `m` takes unpacked, as the reader counts it (any other format as 16-byte blocks).
std::uint64_t expected_size(const TextureFile& t, std::uint32_t m)
{
    const std::uint64_t w = edge(t.width, m), h = edge(t.height, m);
    const std::uint64_t depth = std::max<std::uint32_t>(1, t.depth);
    const std::uint64_t d = (t.flags & 0x20) ? std::max<std::uint64_t>(1, m >= 32 ? 0 : depth >> m) : depth;
    if (t.format_code == 4 || t.format_code == 28)
        return w * h * d * 4 * faces(t);
    const std::uint64_t block = (t.format_code == 1 || t.format_code == 27) ? 8 : 16;
    return ((w + 3) / 4) * ((h + 3) / 4) * d * block * faces(t);
}

std::uint32_t level_count(const TextureFile& t)
{
    return std::max<std::uint32_t>(1, t.mip_count);
}

// The last compressed-mip-sizes record of the DATA block, read as the reader reads it; nothing when it has none or
// it lies outside the block.
void read_mip_sizes(std::span<const std::uint8_t> data, TextureFile& t)
{
    const std::uint64_t start = 32 + std::uint64_t{*assets::u32_at(data, 32)};
    const std::uint32_t count = std::min<std::uint32_t>(*assets::u32_at(data, 36), 64);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t record = start + 12 * i;
        auto type = assets::u32_at(data, record);
        auto offset = assets::u32_at(data, record + 4);
        if (!type || !offset)
            return;
        if (*type != 4)
            continue;
        const std::uint64_t fields = record + 4 + *offset;
        auto method = assets::u32_at(data, fields);
        auto list = assets::u32_at(data, fields + 4);
        auto length = assets::u32_at(data, fields + 8);
        if (!method || !list || !length)
            return;
        auto sizes = assets::texture::read_mip_sizes(data, fields + 4 + std::uint64_t{*list}, *length);
        if (!sizes)
            return;
        t.method = *method;
        t.mip_sizes = std::move(*sizes);
    }
}

std::optional<Model> read_model(std::span<const std::uint8_t> input)
{
    auto resource = assets::resource::parse_resource(Bytes(input.begin(), input.end()));
    if (!resource)
        return std::nullopt;
    Model model;
    const assets::resource::Block* data_block = nullptr;
    for (const auto& block : resource->blocks) {
        if (data_block == nullptr && block.tag_text() == "DATA") {
            data_block = &block;
            continue;
        }
        auto bytes = resource->block_bytes(block);
        model.others.push_back({std::string(block.tag_text()), Bytes(bytes.begin(), bytes.end())});
    }
    if (data_block == nullptr || data_block->size < 40)
        return std::nullopt;
    const auto data = resource->block_bytes(*data_block);
    TextureFile& t = model.texture;
    t.resource_version = resource->resource_version;
    t.vtex_version = *assets::u16_at(data, 0);
    t.flags = *assets::u16_at(data, 2);
    for (std::size_t i = 0; i < 4; ++i)
        t.reflectivity[i] = *assets::f32_at(data, 4 + 4 * i);
    t.width = *assets::u16_at(data, 20);
    t.height = *assets::u16_at(data, 22);
    t.depth = *assets::u16_at(data, 24);
    t.format_code = data[26];
    t.mip_count = data[27];
    read_mip_sizes(data, t);
    // The stored levels, smallest first, each as long as the reader takes it or as what is left.
    std::uint64_t at = data_block->begin + data_block->size;
    t.levels.resize(level_count(t));
    for (std::uint32_t m = level_count(t); m-- > 0;) {
        std::uint64_t stored = expected_size(t, m);
        if (t.method && m < t.mip_sizes.size())
            stored = std::min<std::uint64_t>(stored, t.mip_sizes[m]);
        stored = std::min<std::uint64_t>(stored, resource->bytes.size() - std::min(at, resource->bytes.size()));
        auto from = resource->bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at, resource->bytes.size()));
        t.levels[m].assign(from, from + static_cast<std::ptrdiff_t>(stored));
        at += stored;
    }
    return model;
}

using Random = std::minstd_rand;

template <typename T, std::size_t N>
T pick(Random& random, const std::array<T, N>& values)
{
    return values[random() % N];
}

std::uint16_t pick_edge(Random& random)
{
    constexpr std::array<std::uint16_t, 16> edges{1, 2, 3, 4, 5, 16, 63, 64, 512, 513, 1024, 4096, 4097, 16384, 32768,
                                                  65535};
    return random() % 4 ? pick(random, edges) : static_cast<std::uint16_t>(random());
}

// What the mutator's inputs may take in all: libFuzzer's longest input, at least as long as the longest seed.
std::size_t room = 0;

// A level of `size` bytes, all `value`, as `method` stores it; nothing when that does not fit in the inputs' room.
std::optional<Bytes> pack_run(std::uint32_t method, std::uint64_t size, std::uint8_t value)
{
    // A zstd frame of run-length blocks takes 4 bytes for every 128 KiB.
    if (method == 2 && size / (32 * 1024) < room)
        return cs2_files::zstd_run_frame(size, value);
    if (method == 1 && size <= (std::uint64_t{4} << 20))
        return cs2_files::compress(cs2_files::Kv3Compression::Lz4, Bytes(static_cast<std::size_t>(size), value));
    if (size <= (std::uint64_t{64} << 10))
        return Bytes(static_cast<std::size_t>(size), value);
    return std::nullopt;
}

// Every level made anew at the size its header asks, packed by a method of its own choosing.
void remake_levels(TextureFile& t, Random& random)
{
    constexpr std::array<std::uint32_t, 5> methods{0, 1, 2, 2, 3};
    const std::uint32_t method = pick(random, methods);
    t.method = method == 0 ? std::nullopt : std::optional(method);
    t.levels.assign(level_count(t), Bytes{});
    t.mip_sizes.assign(level_count(t), 0);
    for (std::uint32_t m = 0; m < level_count(t); ++m) {
        auto level = pack_run(method == 3 ? 0 : method, expected_size(t, m), static_cast<std::uint8_t>(random()));
        if (!level)
            level = pack_run(2, expected_size(t, m), static_cast<std::uint8_t>(random()));
        t.levels[m] = level.value_or(Bytes{});
        t.mip_sizes[m] = static_cast<std::uint32_t>(t.levels[m].size());
    }
    // Now and then a list shorter than the levels, whose levels past it are read unpacked.
    if (random() % 4 == 0)
        t.mip_sizes.resize(random() % (t.mip_sizes.size() + 1));
}

// One header field set to a value the readers meet at their edges.
void change_header(TextureFile& t, Random& random)
{
    constexpr std::array<std::uint8_t, 14> formats{1, 2, 4, 19, 20, 21, 27, 28, 16, 18, 0, 3, 29, 255};
    constexpr std::array<std::uint16_t, 8> flags{0, 0x10, 0x20, 0x01, 0x02, 0x30, 0x13, 0xffff};
    constexpr std::array<std::uint16_t, 8> depths{0, 1, 2, 6, 7, 64, 4096, 65535};
    switch (random() % 7) {
    case 0:
        t.width = pick_edge(random);
        break;
    case 1:
        t.height = pick_edge(random);
        break;
    case 2:
        t.width = t.height = pick_edge(random);
        break;
    case 3:
        t.depth = pick(random, depths);
        break;
    case 4:
        t.format_code = pick(random, formats);
        break;
    case 5:
        t.mip_count = static_cast<std::uint8_t>(random() % 8 ? random() % 18 : random());
        break;
    default:
        t.flags = pick(random, flags);
        break;
    }
    if (random() % 2)
        remake_levels(t, random);
}

// The bytes of one level, unpacked, changed by the byte mutator, and packed again as they were.
void change_level(TextureFile& t, Random& random)
{
    if (t.levels.empty())
        return;
    const std::uint32_t m = static_cast<std::uint32_t>(random() % t.levels.size());
    Bytes& stored = t.levels[m];
    const std::uint64_t expected = expected_size(t, m);
    const bool packed = t.method && (*t.method == 1 || *t.method == 2) && m < t.mip_sizes.size() &&
                        stored.size() < expected;
    constexpr std::uint64_t most = std::uint64_t{256} << 10;
    Bytes plain = stored;
    if (packed && expected <= most) {
        if (*t.method == 2) {
            auto out = assets::kv3::zstd_decode(stored, expected);
            if (out)
                plain = std::move(*out);
        } else if (auto out = assets::kv3::lz4_decode(stored, expected)) {
            plain = std::move(*out);
        }
    }
    if (plain.size() > most)
        return;
    plain.resize(std::max<std::size_t>(plain.size(), 1) * 2);
    plain.resize(LLVMFuzzerMutate(plain.data(), plain.size() / 2, plain.size()));
    stored = packed ? cs2_files::compress(*t.method == 1 ? cs2_files::Kv3Compression::Lz4
                                                          : cs2_files::Kv3Compression::Zstd,
                                          plain)
                    : plain;
    if (packed)
        t.mip_sizes[m] = static_cast<std::uint32_t>(stored.size());
}

// One entry of the size list: none, the level's own, one more than it, or anything.
void change_mip_size(TextureFile& t, Random& random)
{
    if (t.mip_sizes.empty()) {
        t.method = 2;
        t.mip_sizes.assign(level_count(t), 0);
    }
    const std::size_t m = random() % t.mip_sizes.size();
    const std::uint64_t expected = expected_size(t, static_cast<std::uint32_t>(m));
    const std::array<std::uint64_t, 4> sizes{0, expected, expected + 1, random()};
    t.mip_sizes[m] = static_cast<std::uint32_t>(pick(random, sizes));
}

// A PNG stored in place of the levels: one claiming a size at the picture limit's edges, or a small real one.
void store_png(TextureFile& t, Random& random)
{
    constexpr std::array<std::uint32_t, 8> sides{1, 3, 4096, 4097, 20000, 16777216, 16777217, 0xffffffff};
    t.format_code = random() % 2 ? 16 : 18;
    t.method.reset();
    t.mip_sizes.clear();
    Bytes png;
    if (random() % 3 == 0) {
        png = assets::encode_png(2, 2, Bytes(16, static_cast<std::uint8_t>(random()))).value_or(Bytes{});
    } else {
        png = cs2_files::png_claiming(pick(random, sides), pick(random, sides));
    }
    t.levels = {png};
}

// A block besides DATA added, one taken away, or a second DATA block before the texture's own.
void change_blocks(Model& model, Random& random)
{
    constexpr std::array<const char*, 4> tags{"REDI", "RERL", "NTRO", "DATA"};
    if (!model.others.empty() && random() % 2) {
        model.others.erase(model.others.begin() + static_cast<std::ptrdiff_t>(random() % model.others.size()));
        return;
    }
    model.others.push_back({pick(random, tags), Bytes(random() % 64, static_cast<std::uint8_t>(random()))});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto resource = assets::resource::parse_resource(std::vector<std::uint8_t>(data, data + size));
    if (!resource)
        return 0;
    fuzz_heap::within("texture", size, input_ratio, assets::texture::max_texture_bytes + decoder_state,
                      [&] { read_plainly(*resource); });
    fuzz_heap::within("map picture", size, input_ratio, assets::max_picture_read_bytes + decoder_state,
                      [&] { read_as_pictures(*resource); });
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned int seed)
{
    Random random(seed);
    room = max_size;
    auto model = read_model(std::span(data, size));
    if (!model || random() % 8 == 0)
        return LLVMFuzzerMutate(data, size, max_size);
    switch (random() % 6) {
    case 0:
        change_header(model->texture, random);
        break;
    case 1:
        remake_levels(model->texture, random);
        break;
    case 2:
        change_level(model->texture, random);
        break;
    case 3:
        change_mip_size(model->texture, random);
        break;
    case 4:
        store_png(model->texture, random);
        break;
    default:
        change_blocks(*model, random);
        break;
    }
    const Bytes out = cs2_files::build_texture(model->texture, model->others);
    if (out.size() > max_size)
        return LLVMFuzzerMutate(data, size, max_size);
    std::copy(out.begin(), out.end(), data);
    return out.size();
}
