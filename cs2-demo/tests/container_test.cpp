#include "cs2-demo/container.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Bytes held a few at a time, as a file read in step with the walk holds them: each view brings `step` bytes from its
// start (or the view's own count), and what lies outside them is not at hand.
class FewAtHand final : public cs2_demo::DemoBytes {
public:
    FewAtHand(const Bytes& data, std::size_t step) : DemoBytes(data.size()), data_(data), step_(step) {}

private:
    const std::uint8_t* bring(std::size_t at, std::size_t count) override
    {
        const auto held = std::min(data_.size() - at, std::max(count, step_));
        hold(data_.data() + at, at, held, held);
        return data_.data() + at;
    }

    const Bytes& data_;
    std::size_t step_;
};

// The walk over the frames takes each from the bytes at hand where they hold its header and payload, and from a view
// where they do not: either way the same frames, the payload's bytes those of the data, and a frame reaching past
// the bytes at hand (or past the data's end) is never taken from them.
TEST(Container, FramesAtHandAreTheFramesReadAnyWay)
{
    Bytes data(16, 0);
    std::vector<std::size_t> starts;
    for (std::uint32_t i = 0; i < 60; ++i) {
        starts.push_back(data.size());
        const std::uint32_t size = (i * 37) % 300;
        data = data + frame_varint(i % 2 ? 7 : 7 | 64, 1 + i % 3) + frame_varint(i * 1000, 1 + i % 5)
            + frame_varint(size, 1 + i % 2 + (size >= 128));
        for (std::uint32_t b = 0; b < size; ++b)
            data.push_back(static_cast<std::uint8_t>(i + b));
    }
    // A last frame whose payload runs past the data's end.
    starts.push_back(data.size());
    data = data + frame_varint(7, 1) + frame_varint(1, 1) + frame_varint(500, 2) + Bytes(20, 1);
    for (std::size_t step : {std::size_t(16), std::size_t(100), std::size_t(1000), data.size()}) {
        SCOPED_TRACE("step " + std::to_string(step));
        FewAtHand few(data, step);
        cs2_demo::BytesInMemory whole(data);
        std::size_t taken = 0;
        for (const auto at : starts) {
            SCOPED_TRACE("frame at " + std::to_string(at));
            cs2_demo::Frame read;
            const bool readable = cs2_demo::read_frame(whole, at, read);
            // Bytes at hand from the frame's start on, as the walk meets them: brought by the view of the last frame.
            (void)few.view(at, 1);
            const std::uint8_t* held = nullptr;
            const auto have = few.at_hand(at, held);
            cs2_demo::Frame frame;
            const std::uint8_t* payload = nullptr;
            if (!cs2_demo::read_frame_at_hand(few, at, frame, payload))
                continue;
            ++taken;
            ASSERT_TRUE(readable);
            EXPECT_EQ(frame.command, read.command);
            EXPECT_EQ(frame.compressed, read.compressed);
            EXPECT_EQ(frame.tick, read.tick);
            EXPECT_EQ(frame.payload, read.payload);
            EXPECT_EQ(frame.size, read.size);
            EXPECT_EQ(frame.end, read.end);
            EXPECT_EQ(payload, held + (frame.payload - at));
            EXPECT_LE(frame.end - at, have);
        }
        // The whole data at hand takes every whole frame far enough from the end.
        if (step == data.size()) {
            EXPECT_EQ(taken, starts.size() - 1);
        }
    }
}

} // namespace
