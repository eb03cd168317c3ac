#pragma once
// How the setup program carries its payloads behind its own program bytes: the payload manifest, the launcher's
// installer program and the editor archive, then their three lengths (8 bytes each, little-endian) and a 16-byte
// mark. The engine reads it too, to keep the program bytes alone as the uninstaller.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace setup::carried {

inline constexpr std::string_view mark = "MARROWFIN-SETUP!";
// The lengths and the mark at the very end of a packed program.
inline constexpr std::size_t trailer_size = 3 * 8 + mark.size();

struct Blobs {
    std::string_view manifest;
    std::string_view installer;
    std::string_view editor; // empty when the setup carries no editor
};

// The program bytes with the three blobs behind them.
std::string pack(std::string_view program, const Blobs& blobs);
// The blobs behind the program bytes; nothing when the bytes end without the mark or the lengths do not fit.
std::optional<Blobs> read(std::string_view image);
// How many bytes of a file of `size` bytes whose last bytes are `tail` are the program's own: the size less the
// blobs and the trailer when `tail` is a trailer whose lengths fit, else the whole size.
std::uint64_t program_size(std::string_view tail, std::uint64_t size);

} // namespace setup::carried
