#pragma once
// The pictures of a synthetic map as the game keeps them in its packages: the radar (a texture storing a PNG), the
// radar of its lower level (a plain RGBA texture, so readers must decode it), the overview text with the radar's
// placement and vertical sections, and the map's artwork (a texture storing a PNG). The radar draws the synthetic
// room seen from above: its checkerboard floor, the walls around it and the crates.
#include "tools/cs2_files/bytes.h"
#include "tools/cs2_files/vpk_writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cs2_files {

struct MapPictureOptions {
    std::string map = "mf_synthetic";
    std::uint32_t radar_size = 512; // pixels along each side of the radar
    std::string lower_level = "lower"; // empty: the overview has no vertical sections and no level picture
    bool artwork = true;
};

// Where the radar lies in the world: the room of the synthetic map fills the middle 1024 of 1280 units.
struct RadarPlacement {
    static constexpr double pos_x = -640;
    static constexpr double pos_y = 640;
    static constexpr double world_size = 1280;
};

// The files by their compiled names, in a fixed order: the radar and level textures below
// panorama/images/overheadmaps, the artwork below panorama/images/map_icons/screenshots/360p, and
// resource/overviews/<map>.txt.
std::vector<VpkFile> synthetic_map_pictures(const MapPictureOptions& options);

// A texture resource that stores `png` whole (image format 16).
Bytes png_texture(const Bytes& png, std::uint16_t width, std::uint16_t height);

// A PNG whose header chunk says `width` x `height` pixels of 8-bit RGBA, with a tiny image data chunk (the start of
// its first row, all zeros) and its end chunk: a few dozen bytes for which a viewer makes width x height x 4 bytes
// of pixels.
Bytes png_claiming(std::uint32_t width, std::uint32_t height);

// The radar's RGBA pixels (size x size), the lower level's when `lower` is set.
Bytes radar_pixels(std::uint32_t size, bool lower);

} // namespace cs2_files
