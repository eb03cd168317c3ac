#pragma once
// The bytes of a match file taken apart and put together again, so that a test can replace one frame with a record
// of its own: a record the writer would refuse, or one no writer makes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include <zstd.h>

namespace replay_test {

using Bytes = std::vector<std::uint8_t>;

inline void put_u32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void append_u32(Bytes& bytes, std::uint32_t value)
{
    bytes.resize(bytes.size() + 4);
    put_u32(bytes, bytes.size() - 4, value);
}

inline std::uint64_t get_u64(const Bytes& bytes, std::size_t at)
{
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value |= static_cast<std::uint64_t>(bytes[at + i]) << (8 * i);
    return value;
}

// The frames of a well-formed file, header frame first.
inline std::vector<Bytes> frames_of(const Bytes& file)
{
    std::uint32_t rounds = file[16] | file[17] << 8 | file[18] << 16 | static_cast<std::uint32_t>(file[19]) << 24;
    std::vector<Bytes> frames;
    std::size_t offset = 8 + 20 + 8 * rounds;
    for (std::uint32_t k = 0; k <= rounds; ++k) {
        auto length = static_cast<std::size_t>(get_u64(file, 20 + 8 * k));
        frames.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(offset),
            file.begin() + static_cast<std::ptrdiff_t>(offset + length));
        offset += length;
    }
    return frames;
}

// A file of these frames behind a correct index.
inline Bytes assemble(const std::vector<Bytes>& frames)
{
    Bytes file;
    append_u32(file, 0x184D2A50);
    append_u32(file, static_cast<std::uint32_t>(20 + 8 * (frames.size() - 1)));
    for (char c : std::string("TOLVOMF"))
        file.push_back(static_cast<std::uint8_t>(c));
    file.push_back(1);
    append_u32(file, static_cast<std::uint32_t>(frames.size() - 1));
    for (const auto& frame : frames) {
        for (int i = 0; i < 8; ++i)
            file.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(frame.size()) >> (8 * i)));
    }
    for (const auto& frame : frames)
        file.insert(file.end(), frame.begin(), frame.end());
    return file;
}

inline Bytes zstd_frame(const std::string& text)
{
    Bytes frame(ZSTD_compressBound(text.size()));
    frame.resize(ZSTD_compress(frame.data(), frame.size(), text.data(), text.size(), 3));
    return frame;
}

} // namespace replay_test
