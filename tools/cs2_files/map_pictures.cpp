/*
 * Draws small RGBA pictures in memory and wraps them as texture resources, next to a text file
 * that says where the radar lies in the world. synthetic_map_pictures drives the work:
 * radar_pixels and artwork_pixels make raw pixels, encoded turns them into a PNG and png_texture
 * stores that PNG in a texture, while the lower level goes in as raw pixels. Drawing and text both
 * take their placement from RadarPlacement, so the two agree on which pixel a world position
 * falls. png_claiming stands apart and assembles a PNG chunk by chunk, with a header that may
 * promise far more pixels than its data holds.
 */
#include "tools/cs2_files/map_pictures.h"

#include "tools/cs2_files/texture_writer.h"

#include "cs2-assets/texture/png.h"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace cs2_files {

namespace {

using Colour = std::array<std::uint8_t, 4>;

// A rectangle of a square picture in pixel coordinates, clipped to the picture.
void fill(Bytes& pixels, std::uint32_t size, double x0, double y0, double x1, double y1, Colour colour)
{
    // Cuts to whole pixels, and the loops exclude the end, so rectangles that share an edge
    // neither overlap nor leave a gap. One that lies wholly outside the picture becomes empty.
    auto clamp = [&](double v) { return static_cast<std::int64_t>(std::clamp(v, 0.0, static_cast<double>(size))); };
    for (std::int64_t y = clamp(y0); y < clamp(y1); ++y)
        for (std::int64_t x = clamp(x0); x < clamp(x1); ++x)
            std::copy(colour.begin(), colour.end(), pixels.begin() + (y * size + x) * 4);
}

Bytes encoded(std::uint32_t width, std::uint32_t height, const Bytes& pixels)
{
    // Throwing here keeps a list with a missing picture from ever reaching the caller.
    auto png = assets::encode_png(width, height, pixels);
    if (!png)
        throw std::runtime_error("the synthetic picture could not be encoded");
    return *png;
}

// A rectangle of a picture `width` pixels wide, from (x0, y0) up to (x1, y1).
void paint(Bytes& pixels, std::uint32_t width, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1,
           Colour colour)
{
    // Nothing is clipped here, unlike in fill: x1 must not exceed `width`, nor y1 the picture's
    // height. The row offset is computed in size_t so that it doesn't wrap at 32 bits.
    for (std::uint32_t y = y0; y < y1; ++y)
        for (std::uint32_t x = x0; x < x1; ++x)
            std::copy(colour.begin(), colour.end(), pixels.begin() + (std::size_t{y} * width + x) * 4);
}

// The artwork: a dusk sky over a sand-coloured ground with the room's silhouette.
Bytes artwork_pixels(std::uint32_t width, std::uint32_t height)
{
    Bytes pixels(std::size_t{width} * height * 4);
    for (std::uint32_t y = 0; y < height; ++y) {
        // t runs from 0 to just under 1, which keeps the colours within a byte: red climbs from 40
        // towards 190 and blue falls from 140 towards 100.
        double t = static_cast<double>(y) / height;
        paint(pixels, width, 0, y, width, y + 1,
              {static_cast<std::uint8_t>(40 + 150 * t), static_cast<std::uint8_t>(60 + 90 * t),
               static_cast<std::uint8_t>(140 - 40 * t), 255});
    }
    // Painted over the sky, so it has to come later. At 640 x 360 the ground starts at row 240,
    // and the silhouette fills columns 160 to 479 of rows 120 to 239, standing on the horizon.
    paint(pixels, width, 0, height * 2 / 3, width, height, {196, 164, 110, 255});
    paint(pixels, width, width / 4, height / 3, width * 3 / 4, height * 2 / 3, {70, 62, 58, 255});
    return pixels;
}

std::string overview_text(const MapPictureOptions& options, double scale)
{
    std::string text = fmt::format("// The synthetic room's radar.\n\"{}\"\n{{\n"
                                   "\t\"material\"\t\"overviews/{}\"\n"
                                   "\t\"pos_x\"\t\t\"{}\"\n\t\"pos_y\"\t\t\"{}\"\n\t\"scale\"\t\t\"{}\" // units per pixel\n",
                                   options.map, options.map, RadarPlacement::pos_x, RadarPlacement::pos_y, scale);
    // The two sections meet at -100. The second one's name is also part of the level picture's
    // file name in synthetic_map_pictures, so both must come from lower_level.
    if (!options.lower_level.empty())
        text += fmt::format("\t\"verticalsections\"\n\t{{\n"
                            "\t\t\"default\" // the room\n\t\t{{\n\t\t\t\"AltitudeMax\" \"10000\"\n\t\t\t\"AltitudeMin\" \"-100\"\n\t\t}}\n"
                            "\t\t\"{}\"\n\t\t{{\n\t\t\t\"AltitudeMax\" \"-100\"\n\t\t\t\"AltitudeMin\" \"-10000\"\n\t\t}}\n\t}}\n",
                            options.lower_level);
    return text + "}\n";
}

void put_u32_big(Bytes& out, std::uint32_t value)
{
    // PNG stores its numbers with the highest byte first: 512 becomes 00 00 02 00.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A PNG chunk: its length, type, data and the checksum of type and data.
void put_chunk(Bytes& out, std::string_view type, const Bytes& data)
{
    put_u32_big(out, static_cast<std::uint32_t>(data.size()));
    // The checksum starts at the type and leaves out the length before it. An offset is kept
    // because the inserts may move the buffer.
    const std::size_t typed = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    put_u32_big(out, static_cast<std::uint32_t>(::crc32(0, out.data() + typed, static_cast<uInt>(out.size() - typed))));
}

Bytes text_bytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

} // namespace

Bytes radar_pixels(std::uint32_t size, bool lower)
{
    Bytes pixels(std::size_t{size} * size * 4);
    // Pixels per world unit: 0.4 for a radar of 512, which puts the world's origin at pixel (256,
    // 256).
    const double per_unit = size / RadarPlacement::world_size;
    // World x runs right, world y up; the picture's rows run down from pos_y.
    auto px = [&](double x) { return (x - RadarPlacement::pos_x) * per_unit; };
    // The flip means the larger world y is the upper edge and has to be passed to fill first: at
    // 512 pixels py(64) is 230.4 and py(-64) is 281.6. Swapped, the rectangle would be empty.
    auto py = [&](double y) { return (RadarPlacement::pos_y - y) * per_unit; };
    fill(pixels, size, 0, 0, size, size, {0, 0, 0, 0});
    if (lower) {
        // The level below: a tunnel across the room.
        fill(pixels, size, px(-512), py(64), px(512), py(-64), {92, 120, 160, 255});
        fill(pixels, size, px(-512), py(72), px(512), py(64), {200, 220, 240, 255});
        fill(pixels, size, px(-512), py(-64), px(512), py(-72), {200, 220, 240, 255});
        return pixels;
    }
    const int tiles = 8;
    const double tile = 1024.0 / tiles;
    for (int ty = 0; ty < tiles; ++ty)
        for (int tx = 0; tx < tiles; ++tx) {
            bool dark = (tx + ty) % 2 == 1;
            Colour colour = dark ? Colour{118, 112, 98, 255} : Colour{168, 160, 140, 255};
            double x = -512 + tx * tile, y = 512 - ty * tile;
            // A tile is 51.2 pixels wide at 512, so the cut to whole pixels makes it 51 or 52
            // wide.
            fill(pixels, size, px(x), py(y), px(x + tile), py(y - tile), colour);
        }
    const Colour wall{236, 232, 220, 255};
    // The walls reach 8 units into the floor, so they're drawn after it. At 512 pixels the left
    // one covers columns 48 to 53.
    fill(pixels, size, px(-520), py(520), px(520), py(504), wall);
    fill(pixels, size, px(-520), py(-504), px(520), py(-520), wall);
    fill(pixels, size, px(-520), py(520), px(-504), py(-520), wall);
    fill(pixels, size, px(504), py(520), px(520), py(-520), wall);
    const Colour crate{170, 110, 50, 255};
    // The synthetic map's three crates, on its grid of two by two.
    for (int c = 0; c < 3; ++c) {
        // Gives (-416, -416), (416, -416) and (-416, 416), the places synthetic_map_files computes
        // for three crates. That function also turns them; here they stay upright.
        double x = c % 2 ? 416 : -416, y = c / 2 ? 416 : -416;
        fill(pixels, size, px(x - 32), py(y + 32), px(x + 32), py(y - 32), crate);
    }
    return pixels;
}

Bytes png_claiming(std::uint32_t width, std::uint32_t height)
{
    Bytes out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    put_u32_big(header, width);
    put_u32_big(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, the standard filters, not interlaced
    put_chunk(out, "IHDR", header);
    // The first row's filter byte and up to 64 of its pixels: a stream the viewer reads on from, then runs dry.
    const Bytes row(1 + 4 * std::min<std::size_t>(width, 64), 0);
    // compress needs room for the worst case. It reads packed_size as the room available and
    // overwrites it with the length used, hence the resize afterwards.
    Bytes packed(::compressBound(static_cast<uLong>(row.size())));
    uLongf packed_size = static_cast<uLongf>(packed.size());
    if (::compress(packed.data(), &packed_size, row.data(), static_cast<uLong>(row.size())) != Z_OK)
        throw std::runtime_error("the claiming PNG's data could not be packed");
    packed.resize(packed_size);
    put_chunk(out, "IDAT", packed);
    put_chunk(out, "IEND", {});
    return out;
}

Bytes png_texture(const Bytes& png, std::uint16_t width, std::uint16_t height)
{
    TextureFile texture;
    texture.width = width;
    texture.height = height;
    texture.format_code = 16;
    // The PNG is the only level, stored as it is. Its own header isn't read, so the caller must
    // pass matching sides.
    texture.levels = {png};
    return build_texture(texture);
}

std::vector<VpkFile> synthetic_map_pictures(const MapPictureOptions& options)
{
    const std::uint32_t size = options.radar_size;
    // The texture holds its sides in 16 bits, so radar_size must not exceed 65535.
    const auto edge = static_cast<std::uint16_t>(size);
    std::vector<VpkFile> files;
    files.push_back({fmt::format("panorama/images/overheadmaps/{}_radar_psd.vtex_c", options.map),
                     png_texture(encoded(size, size, radar_pixels(size, false)), edge, edge)});
    if (!options.lower_level.empty()) {
        TextureFile lower;
        lower.width = edge;
        lower.height = edge;
        lower.format_code = 4; // RGBA, so that the reader decodes and encodes it
        lower.levels = {radar_pixels(size, true)};
        files.push_back({fmt::format("panorama/images/overheadmaps/{}_{}_radar_psd.vtex_c", options.map,
                                     options.lower_level),
                         build_texture(lower)});
    }
    if (options.artwork)
        files.push_back({fmt::format("panorama/images/map_icons/screenshots/360p/{}_png.vtex_c", options.map),
                         png_texture(encoded(640, 360, artwork_pixels(640, 360)), 640, 360)});
    // The scale is the inverse of radar_pixels' per_unit: 1280 / 512 gives 2.5 units per pixel.
    files.push_back({fmt::format("resource/overviews/{}.txt", options.map),
                     text_bytes(overview_text(options, RadarPlacement::world_size / size))});
    return files;
}

} // namespace cs2_files
