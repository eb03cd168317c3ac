#pragma once
// PNG pictures as 8-bit RGBA: the window icon decoded from the program's copy, and screen captures written to files.
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace editor::gui {

struct Picture {
    std::vector<std::uint8_t> rgba; // rows top to bottom, 4 bytes a pixel
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct PngError {
    std::string message;
    std::string to_string() const { return message; }
};

// Decodes a PNG into 8-bit RGBA; fails with libpng's message.
base::Result<Picture, PngError> decode_png(std::string_view bytes);

// Writes `width` x `height` RGBA pixels as a PNG. Nothing is written when the buffer holds fewer than
// width x height x 4 bytes (counted without overflow); fails then, or with libpng's message.
base::Result<void, PngError> write_png(const std::filesystem::path& file, std::span<const std::uint8_t> rgba,
                                       std::uint32_t width, std::uint32_t height);

// The editor's window icon, decoded from the copy compiled into the program. Stops the program with "the bundled
// icon is a PNG" when it cannot be decoded (broken build data).
Picture window_icon();

} // namespace editor::gui
