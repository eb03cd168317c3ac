// marrowfin_cs2_seeds <folder>: writes seed files for the game file readers' fuzz targets, one folder per reader
// (vdf, vpk, resource, kv3, key_values, world, clip, texture), made by the writers in every version and compression.
#include "tools/cs2_files/key_values_writer.h"
#include "tools/cs2_files/kv3_writer.h"
#include "tools/cs2_files/map_pictures.h"
#include "tools/cs2_files/map_writer.h"
#include "tools/cs2_files/resource_writer.h"
#include "tools/cs2_files/samples.h"
#include "tools/cs2_files/texture_writer.h"
#include "tools/cs2_files/vpk_writer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <tuple>
#include <utility>

namespace {

namespace fs = std::filesystem;

// Makes the missing folders first, since a file stream does not, and replaces a file that is
// already there.
void write(const fs::path& file, const cs2_files::Bytes& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

// Writes the characters as they are, without a terminating zero.
void write_text(const fs::path& file, const std::string& text)
{
    write(file, cs2_files::Bytes(text.begin(), text.end()));
}

} // namespace

int main(int argc, char** argv)
{
    // Exactly one argument, the output folder; anything else ends with status 2 before a file is
    // written.
    if (argc != 2) {
        std::cerr << "usage: marrowfin_cs2_seeds <folder>\n";
        return 2;
    }
    const fs::path out = argv[1];
    using namespace cs2_files;

    write_text(out / "vdf/library.vdf",
               "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"C:\\\\Steam\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"730\"\t\t\"1\"\n"
               "\t\t}\n\t}\n\t\"1\"\t\"/games\"\n}\n");
    // Covers what the first text lacks: bare words, a comment and escaped quotes.
    write_text(out / "vdf/manifest.acf", "AppState { StateFlags 4 installdir cs2 // note\n \"q\" \"a\\\"b\" }");

    // Kept so that the containers below can hold real blocks: front() is the plain version 1
    // block, back() the compact version 5 one in zstd.
    std::vector<Bytes> blocks;
    int n = 0;
    // 5 versions, 3 compressions and 2 forms make block0 to block29. The number follows the loop
    // order: version 4 with LZ4 in compact form is 3 * 6 + 1 * 2 + 1 = block21, so a new value in
    // any loop renumbers the files after it.
    for (auto format : {Kv3Format::V1, Kv3Format::V2, Kv3Format::V3, Kv3Format::V4, Kv3Format::V5})
        for (auto compression : {Kv3Compression::None, Kv3Compression::Lz4, Kv3Compression::Zstd})
            for (bool compact : {false, true}) {
                // Flags go along with the compact form; the encoder ignores them below version 3.
                Kv3Options options{.format = format, .compression = compression, .compact = compact, .flags = compact};
                auto block = encode_kv3(sample_tree(3, format != Kv3Format::V1), options);
                write(out / "kv3" / ("block" + std::to_string(n++)), block);
                blocks.push_back(block);
            }
    for (bool compressed : {false, true})
        write(out / "kv3" / ("legacy" + std::to_string(compressed)),
              encode_kv3(sample_tree(3, true), {.format = Kv3Format::Legacy, .legacy_compressed = compressed}));

    write(out / "resource/two_blocks",
          build_resource({{"DATA", blocks.back()}, {"CTRL", blocks.front()}, {"VBIB", Bytes(40, 3)}}, 2));
    write(out / "resource/empty", build_resource({}));

    for (int version : {1, 2}) {
        // The paths include one without folder or extension. Only the package's directory is
        // written out.
        std::vector<VpkFile> files{{"materials/dev/floor.vmat_c", Bytes(100, 1), 16},
                                   {"maps/de_x/world.vwrld_c", blocks.back(), 0},
                                   {"readme", Bytes{'h', 'i'}, 2},
                                   {"scripts/a.txt", Bytes(10, 'a'), 0}};
        write(out / "vpk" / ("package_v" + std::to_string(version)), build_vpk(files, version).directory);
    }

    // One entry through most of the typed calls, plus an unnamed one and a raw one whose 8 value
    // bytes are given directly.
    write(out / "key_values/entity", KeyValuesWriter()
                                         .unnamed_i32(3)
                                         .text("classname", "prop_dynamic")
                                         .vec3("origin", {1, 0.5f, -2})
                                         .colour("rendercolor", {255, 128, 0, 255})
                                         .boolean("startdisabled", false)
                                         .f32("health", 10)
                                         .u32("spawnflags", 256)
                                         .raw("id", KeyValuesWriter::Skipped64, Bytes(8, 7))
                                         .build());

    // The synthetic map as one package (the world target reads "mf_synthetic" out of it).
    write(out / "world/synthetic", build_vpk(synthetic_map_files({.floor_tiles = 2, .crates = 1}), 2).directory);

    // Three frames of two bones. Only the second bone of the middle frame is changed, to a
    // rotation of unit length: 0.7071068 squared, twice, is 1.
    std::vector<std::vector<assets::mesh::BoneTransform>> frames(3, std::vector<assets::mesh::BoneTransform>(2));
    frames[1][1].rotation = {0, 0, 0.7071068f, 0.7071068f};
    // Default options: version 5, compact, not compressed.
    write(out / "clip/wave", encode_kv3(clip_data(frames, 0.5f, "skeleton"), {}));

    // RGBA textures with their levels down to one pixel, and one that keeps more levels than a u32 has bits.
    for (auto [name, edge, levels] : {std::tuple{"rgba_4x4", 4, 3}, std::tuple{"rgba_forty_levels", 1, 40}}) {
        TextureFile texture;
        texture.format_code = 4;
        texture.width = static_cast<std::uint16_t>(edge);
        texture.height = static_cast<std::uint16_t>(edge);
        texture.mip_count = static_cast<std::uint8_t>(levels);
        for (int m = 0; m < levels; ++m) {
            // Halves the edge down to 1: 4, 2, 1. The shift stops at 15 because the forty-level
            // texture would otherwise shift an int by 32 or more, which is undefined.
            const int side = std::max(1, edge >> std::min(m, 15));
            // Four bytes a pixel, so the 4 x 4 texture has levels of 64, 16 and 4 bytes, each
            // filled with its own level number.
            texture.levels.push_back(Bytes(static_cast<std::size_t>(side * side * 4), static_cast<std::uint8_t>(m)));
        }
        write(out / "texture" / name, build_texture(texture));
    }
    // A DXT1 texture with its levels packed by zstd and LZ4, a radar and an artwork as the game stores them (a PNG),
    // and two that would take gigabytes: one DXT1 level of 32768 x 32768 packed into 16 KB, and a PNG whose header
    // claims 20000 x 20000 pixels.
    for (auto [name, compression] : {std::pair{"dxt1_zstd_mips", Kv3Compression::Zstd},
                                     std::pair{"dxt1_lz4_mips", Kv3Compression::Lz4}}) {
        TextureFile texture;
        texture.format_code = 1;
        texture.width = texture.height = 16;
        texture.mip_count = 3;
        // The texture's own method number, 1 for LZ4 and 2 for zstd.
        texture.method = compression == Kv3Compression::Lz4 ? 1 : 2;
        for (std::size_t side : {16, 8, 4}) {
            // DXT1 packs 4 x 4 pixels into 8 bytes, so the levels are 128, 32 and 8 bytes before
            // compression.
            texture.levels.push_back(compress(compression, Bytes((side / 4) * (side / 4) * 8, 0x5a)));
            // The stored size, taken after compression, with one entry for each level in the same
            // order.
            texture.mip_sizes.push_back(static_cast<std::uint32_t>(texture.levels.back().size()));
        }
        write(out / "texture" / name, build_texture(texture));
    }
    const auto pictures = synthetic_map_pictures({.map = "de_seed", .radar_size = 16});
    // The pictures are taken by position, so the file names here depend on the order in which
    // synthetic_map_pictures returns them.
    write(out / "texture/radar_png", pictures[0].contents);
    write(out / "texture/radar_lower_rgba", pictures[1].contents);
    TextureFile huge_dxt1;
    huge_dxt1.format_code = 1;
    huge_dxt1.width = huge_dxt1.height = 32768;
    // 32768 pixels are 8192 blocks a side, and at 8 bytes a block the level decodes to 512 MiB.
    write(out / "texture/dxt1_32768_zstd", run_packed_texture(huge_dxt1, std::uint64_t{8192} * 8192 * 8));
    write(out / "texture/png_claiming_20000", png_texture(png_claiming(20000, 20000), 20000, 20000));
    return 0;
}
