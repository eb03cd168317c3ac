/*
 * Turns the last rendered frame into tightly packed pixels in memory. read_frame copies the output
 * texture into a buffer kept in the renderer, waits for that copy, then strips the padding that
 * row_pitch adds to the rows. The kept buffer is shared state, so it is used under readback_mutex.
 */
#include "cs2-render/gpu/readback.h"

#include <cstring>

namespace render::gpu {

std::string to_string(const ReadFrameError& error)
{
    return std::visit([](const auto& e) { return e.to_string(); }, error);
}

// Width must be at least 1. Width 64 gives 63 / 64 + 1 = 1 step, 256 bytes; width 65 gives 2
// steps, 512 bytes.
std::uint32_t row_pitch(std::uint32_t width) { return ((width - 1) / 64 + 1) * 256; }

base::Result<FramePicture, ReadFrameError> read_frame(Renderer& renderer)
{
    const auto& output = renderer.output();
    if (!output)
        return base::unexpected(ReadFrameError{NothingDrawn{}});
    std::lock_guard lock(renderer.readback_mutex);
    const std::uint32_t width = output->width, height = output->height;
    const std::uint32_t pitch = row_pitch(width);
    gfx::Device& device = *renderer.device();
    if (!renderer.readback_buffer || renderer.readback_width != width || renderer.readback_height != height) {
        renderer.readback_buffer = device.create_buffer(
            {"read", std::uint64_t{pitch} * height, gfx::buffer_usage::copy_dst | gfx::buffer_usage::map_read});
        renderer.readback_width = width;
        renderer.readback_height = height;
    }
    auto encoder = device.create_command_encoder("read");
    encoder.copy_texture_to_buffer(output->texture, 0, renderer.readback_buffer, 0, pitch, height, {width, height, 1});
    const auto submission = device.submit(encoder.finish());
    if (auto waited = device.wait(submission); !waited.has_value()) {
        renderer.readback_buffer.reset();
        return base::unexpected(ReadFrameError{ReadWaitFailed{waited.error().text}});
    }
    auto mapped = renderer.readback_buffer->mapped();
    // The last row needs no padding: at width 65 and height 2 the least size is 512 + 260 = 772
    // bytes, not 1024.
    if (mapped.size() < std::size_t{pitch} * (height - 1) + std::size_t{width} * 4) {
        renderer.readback_buffer.reset();
        return base::unexpected(ReadFrameError{MapFailed{"the read buffer is not mapped"}});
    }
    FramePicture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(std::size_t{width} * height * 4);
    for (std::uint32_t y = 0; y < height; ++y)
        std::memcpy(picture.pixels.data() + std::size_t{y} * width * 4, mapped.data() + std::size_t{y} * pitch,
                    std::size_t{width} * 4);
    return picture;
}

} // namespace render::gpu
