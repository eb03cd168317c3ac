/*
 * Converts between PNG data and unpadded RGBA rows through libpng's simplified API, whose
 * png_image carries the size, the pixel format and any error text between calls. Decoding and
 * writing hand failures back as results, while the icon, which goes through the same decoder,
 * aborts on one.
 */
#include "tolvo-editor/gui/png.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>

namespace editor::gui {
std::string_view icon_file();
}

namespace editor::gui {

base::Result<Picture, PngError> decode_png(std::string_view bytes)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return base::unexpected(PngError{image.message});
    // Set between the two reads: the first fills in the file's own format, and both the buffer
    // size and the second read go by this one, so a grey or palette PNG also comes out at 4 bytes
    // a pixel.
    image.format = PNG_FORMAT_RGBA;
    Picture picture;
    picture.width = image.width;
    picture.height = image.height;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
        std::string message = image.message;
        png_image_free(&image);
        return base::unexpected(PngError{message});
    }
    return picture;
}

base::Result<void, PngError> write_png(const std::filesystem::path& file, std::span<const std::uint8_t> rgba,
                                       std::uint32_t width, std::uint32_t height)
{
    // The product can need 66 bits: 2^31 x 2^31 x 4 is 2^64, which 64 bits would wrap to 0,
    // letting an empty buffer pass the check.
    const unsigned __int128 needed = static_cast<unsigned __int128>(width) * height * 4;
    if (rgba.size() < needed || width == 0 || height == 0)
        return base::unexpected(PngError{"the picture holds fewer bytes than its size needs"});
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, file.c_str(), 0, rgba.data(), 0, nullptr))
        return base::unexpected(PngError{image.message});
    return {};
}

Picture window_icon()
{
    auto picture = decode_png(icon_file());
    if (!picture) {
        std::fputs("the bundled icon is a PNG\n", stderr);
        std::abort();
    }
    return std::move(*picture);
}

} // namespace editor::gui
