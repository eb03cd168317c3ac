#pragma once
// The screenshots a scripted run of the editor writes, read back as pixels.
#include <png.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

namespace editor::testing {

struct Picture {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> pixels; // RGBA, rows top to bottom
};

inline std::optional<Picture> read_png(const std::filesystem::path& file)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        return std::nullopt;
    image.format = PNG_FORMAT_RGBA;
    Picture picture{image.width, image.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return picture;
}

// The pixels of the accent blue that the CS2 folder prompt's primary button ("Choose CS2 folder…") is drawn on.
inline std::size_t accent_pixels(const Picture& picture)
{
    std::size_t accent = 0;
    for (std::size_t i = 0; i + 3 < picture.pixels.size(); i += 4) {
        const std::uint8_t* p = &picture.pixels[i];
        if (std::abs(p[0] - 55) < 12 && std::abs(p[1] - 142) < 12 && std::abs(p[2] - 240) < 12)
            ++accent;
    }
    return accent;
}

} // namespace editor::testing
