#pragma once
// The job's picture files: stills with their thumbnails and the clip's numbered gameplay frames, JPEG-compressed
// and each written through a ".part" sibling, so that a reader of the entry folder never sees half a picture.
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace render::helper {

// RGBA rows, top row first.
struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

// The picture shrunk to `width` x `height` by averaging the boxes of source pixels that fall on each target pixel.
Picture box_average(const Picture& picture, std::uint32_t width, std::uint32_t height);

// Writes the picture as a JPEG file at `quality` (1 to 100) through "<file>.part". Fails with the system's error
// text alone (the caller says what was being written); a side above 65,500 pixels, more than the encoder takes, is
// refused before anything is written.
base::Result<void, std::string> write_jpeg(const std::filesystem::path& file, const Picture& picture, int quality);

// Whether "<name>.jpg" and "<name>.thumb.jpg" are both in `out`.
bool still_present(const std::filesystem::path& out, std::string_view name);
// "<name>.jpg" at quality 85 and its 320 x 180 "<name>.thumb.jpg". Fails with "writing <file>: <the system's text>".
base::Result<void, std::string> write_still(const Picture& picture, const std::filesystem::path& out,
                                            std::string_view name);

// "<out>/gameplay/<n, six digits>.jpg".
std::filesystem::path frame_path(const std::filesystem::path& out, std::uint32_t n);
// The frame at quality 70, the "gameplay" folder made when missing. Fails with the system's text alone (the frame
// writer names the frame).
base::Result<void, std::string> write_gameplay_frame(const Picture& picture, const std::filesystem::path& out,
                                                     std::uint32_t n);

} // namespace render::helper
