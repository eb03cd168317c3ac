#include "cs2-demo/container.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes frame_varint(std::uint32_t value, std::size_t length)
{
    Bytes out;
    for (std::size_t i = 0; i < length; ++i) {
        const bool more = i + 1 < length;
        out.push_back(static_cast<std::uint8_t>((value & 0x7F) | (more ? 0x80 : 0)));
        value >>= 7;
    }
    return out;
}

// A frame's header of numbers of every length, with the data ending right after its payload (fewer than fifteen bytes
// after the frame's start) and long after it: the same frame each way; a header or payload cut by the end is none.
TEST(Container, FrameHeadersReadAlikeNearTheEndAndFarFromIt)
{
    struct Case {
        std::string name;
        Bytes header;
        bool read;
        std::uint32_t command;
        bool compressed;
        std::uint32_t tick;
        std::uint32_t size;
    } cases[] = {
        {"short numbers", frame_varint(7, 1) + frame_varint(5, 1) + frame_varint(2, 1), true, 7, false, 5, 2},
        {"a compressed packet", frame_varint(7 | 64, 1) + frame_varint(300, 2) + frame_varint(3, 1), true, 7, true,
         300, 3},
        {"every number of five bytes", frame_varint(1, 5) + frame_varint(0xFFFFFFFFu, 5) + frame_varint(4, 5), true, 1,
         false, 0xFFFFFFFFu, 4},
        // Of a fifth byte only its low four bits count, its high bit too: the next number begins after it.
        {"a fifth byte's high bits", Bytes {0x81, 0x80, 0x80, 0x80, 0xF0} + frame_varint(9, 1) + frame_varint(1, 1),
         true, 1, false, 9, 1},
        {"numbers of three and four bytes", frame_varint(7, 3) + frame_varint(0x0FFFFFFF, 4) + frame_varint(300, 3),
         true, 7, false, 0x0FFFFFFF, 300},
        {"a long tick", frame_varint(8, 1) + frame_varint(0xFFFFFFFFu, 5) + frame_varint(1, 2), true, 8, false,
         0xFFFFFFFFu, 1},
        {"a payload past the end", frame_varint(7, 1) + frame_varint(1, 1) + frame_varint(1000, 2), false, 0, false,
         0, 0},
    };
    for (const auto& c : cases) {
        for (std::size_t after : {std::size_t(0), std::size_t(40)}) {
            SCOPED_TRACE(c.name + ", " + std::to_string(after) + " bytes after it");
            Bytes data(16, 0);
            data.insert(data.end(), c.header.begin(), c.header.end());
            data.resize(data.size() + (c.read ? c.size : 0) + after, 0xEE);
            cs2_demo::BytesInMemory bytes(data);
            cs2_demo::Frame frame;
            ASSERT_EQ(cs2_demo::read_frame(bytes, 16, frame), c.read);
            if (!c.read)
                continue;
            EXPECT_EQ(frame.command, c.command);
            EXPECT_EQ(frame.compressed, c.compressed);
            EXPECT_EQ(frame.tick, c.tick);
            EXPECT_EQ(frame.size, c.size);
            EXPECT_EQ(frame.payload, 16 + c.header.size());
            EXPECT_EQ(frame.end, 16 + c.header.size() + c.size);
        }
        // The header cut short by the data's end: no frame.
        for (std::size_t cut = 1; cut < c.header.size(); ++cut) {
            SCOPED_TRACE(c.name + ", header cut to " + std::to_string(cut));
            Bytes data(16, 0);
            data.insert(data.end(), c.header.begin(), c.header.begin() + static_cast<std::ptrdiff_t>(cut));
            cs2_demo::BytesInMemory bytes(data);
            cs2_demo::Frame frame;
            EXPECT_FALSE(cs2_demo::read_frame(bytes, 16, frame));
        }
    }
}

} // namespace
