/*
 * Turns RGBA pixels into finished JPEG files in two stages: the picture is first compressed whole
 * in memory, then the bytes go to a sibling file that is renamed into place. Stills and gameplay
 * frames both end in write_jpeg, which checks the pixel buffer before compress reads it. Nothing
 * is shared between calls, but two writers of the same target would use the same ".part" name.
 */
#include "cs2-render/helper/process/pictures.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <system_error>

namespace {

// libjpeg reports a fault through its error manager; with the memory destination, RGB rows of the right size and
// sides within its limit none can happen, so the default handler (which ends the process) stays in place.
std::vector<unsigned char> compress(const render::helper::Picture& picture, int quality)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the output itself and grows it as needed; pointer and
    // size are final only after jpeg_finish_compress, so the copy waits for that.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = picture.width;
    info.image_height = picture.height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, which therefore has to be set first.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(std::size_t(picture.width) * 3);
    while (info.next_scanline < info.image_height) {
        // jpeg_write_scanlines advances next_scanline, which both picks the source row and ends
        // the loop. Alpha is dropped, since the encoder was told three components.
        const std::uint8_t* source = picture.rgba.data() + std::size_t(info.next_scanline) * picture.width * 4;
        for (std::uint32_t x = 0; x < picture.width; ++x)
            std::memcpy(&row[x * 3], source + x * 4, 3);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<unsigned char> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    // jpeg_destroy_compress leaves the memory destination's buffer to the caller.
    std::free(buffer);
    return bytes;
}

// The largest side libjpeg encodes (its JPEG_MAX_DIMENSION); a larger one would end the process in its error handler.
constexpr std::uint32_t largest_side = 65500;

} // namespace

// The source needs at least one pixel and a full buffer; neither is checked here. Integer bounds
// make neighbouring boxes meet without gaps when shrinking: from 1000 to 320 columns, target 0
// takes columns 0 to 2 and target 1 takes 3 to 5. When enlarging, the max with x0 + 1 keeps a box
// from being empty, and so the count from being zero.
render::helper::Picture render::helper::box_average(const Picture& picture, std::uint32_t width,
                                                    std::uint32_t height)
{
    Picture small{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t x0 = x * picture.width / width, x1 = std::max(x0 + 1, (x + 1) * picture.width / width);
            const std::uint32_t y0 = y * picture.height / height,
                                y1 = std::max(y0 + 1, (y + 1) * picture.height / height);
            std::uint32_t sum[4] = {};
            for (std::uint32_t sy = y0; sy < y1; ++sy)
                for (std::uint32_t sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += picture.rgba[(std::size_t(sy) * picture.width + sx) * 4 + c];
            const std::uint32_t count = (x1 - x0) * (y1 - y0);
            // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives (10 + 2) /
            // 4 = 3.
            for (int c = 0; c < 4; ++c)
                small.rgba[(std::size_t(y) * width + x) * 4 + c] = std::uint8_t((sum[c] + count / 2) / count);
        }
    return small;
}

base::Result<void, std::string> render::helper::write_jpeg(const std::filesystem::path& file, const Picture& picture,
                                                           int quality)
{
    // compress trusts these sizes for its row reads, so a buffer of the wrong length is refused
    // here too.
    if (picture.width == 0 || picture.height == 0 ||
        picture.rgba.size() != std::size_t(picture.width) * picture.height * 4)
        return base::unexpected(std::string("the picture is empty"));
    if (picture.width > largest_side || picture.height > largest_side)
        return base::unexpected(std::string("the picture is too large to encode"));
    const std::vector<unsigned char> bytes = compress(picture, quality);
    std::filesystem::path part = file;
    part += ".part";
    std::FILE* f = std::fopen(part.c_str(), "wb");
    if (!f)
        return base::unexpected(std::generic_category().message(errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Saved at once because fclose may overwrite errno. The close runs even after a short write,
    // and its own failure counts, as buffered bytes may reach the disk only then.
    const int write_errno = errno;
    if (std::fclose(f) != 0 || !written) {
        const int code = written ? errno : write_errno;
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        return base::unexpected(std::generic_category().message(code));
    }
    std::error_code ec;
    // Both names are in one folder, so the rename replaces an older picture in a single step.
    std::filesystem::rename(part, file, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        return base::unexpected(ec.message());
    }
    return {};
}

bool render::helper::still_present(const std::filesystem::path& out, std::string_view name)
{
    std::error_code ec;
    // A failed lookup counts as absent, as the error code overload returns false instead of
    // throwing.
    return std::filesystem::exists(out / fmt::format("{}.jpg", name), ec) &&
           std::filesystem::exists(out / fmt::format("{}.thumb.jpg", name), ec);
}

base::Result<void, std::string> render::helper::write_still(const Picture& picture, const std::filesystem::path& out,
                                                            std::string_view name)
{
    // The full picture goes first, so its size checks have passed before box_average reads the
    // pixels. If the thumbnail then fails, the full one stays and still_present remains false.
    for (const bool thumb : {false, true}) {
        const std::filesystem::path file = out / (std::string(name) + (thumb ? ".thumb.jpg" : ".jpg"));
        if (auto written = write_jpeg(file, thumb ? box_average(picture, 320, 180) : picture, 85); !written)
            return base::unexpected(fmt::format("writing {}: {}", file.string(), written.error()));
    }
    return {};
}

std::filesystem::path render::helper::frame_path(const std::filesystem::path& out, std::uint32_t n)
{
    // Frame 42 becomes "000042.jpg"; the width is a minimum, so numbers above 999999 simply get
    // longer.
    return out / "gameplay" / fmt::format("{:06}.jpg", n);
}

base::Result<void, std::string> render::helper::write_gameplay_frame(const Picture& picture,
                                                                     const std::filesystem::path& out, std::uint32_t n)
{
    std::error_code ec;
    // A folder that already exists is no error, so each frame can ask for it.
    std::filesystem::create_directories(out / "gameplay", ec);
    if (ec)
        return base::unexpected(ec.message());
    return write_jpeg(frame_path(out, n), picture, 70);
}
