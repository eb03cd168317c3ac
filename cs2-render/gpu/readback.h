#pragma once
// Reading the renderer's finished frame into memory: tightly packed RGBA rows, top to bottom.
#include "cs2-render/gpu/renderer.h"
#include "base/result.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace render::gpu {

struct FramePicture {
    std::vector<std::uint8_t> pixels; // width x height x 4
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct NothingDrawn {
    std::string to_string() const { return "nothing was drawn yet"; }
};
struct ReadWaitFailed {
    std::string text;
    std::string to_string() const { return "waiting for the device failed: " + text; }
};
struct MapFailed {
    std::string text;
    std::string to_string() const { return "the picture could not be mapped: " + text; }
};
using ReadFrameError = std::variant<NothingDrawn, ReadWaitFailed, MapFailed>;
std::string to_string(const ReadFrameError& error);

// The byte length of one row copied into a buffer: width x 4 rounded up to a multiple of 256.
std::uint32_t row_pitch(std::uint32_t width);

// Copies the output texture into the renderer's "read" buffer (made anew when the size changes, dropped after an
// error) and waits for it. Fails with `NothingDrawn` before the first frame, `ReadWaitFailed` when the device
// cannot be waited for, `MapFailed` when the buffer gives no bytes.
base::Result<FramePicture, ReadFrameError> read_frame(Renderer& renderer);

} // namespace render::gpu
