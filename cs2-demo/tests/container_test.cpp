#include "cs2-demo/container.h"
#include "cs2-demo/parser/parser.h"
#include "cs2-demo/read.h"

#include "tools/demo_writer/shapes.h"

#include "base/memory_budget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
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
        // The fifth byte's bits apart from the fourth's: a tick of the fifth byte's lowest bit alone.
        {"a tick of its fifth byte alone", frame_varint(8, 1) + frame_varint(0x10000000u, 5) + frame_varint(1, 1),
         true, 8, false, 0x10000000u, 1},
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

// The frame read from the bytes at hand is the one read_frame reads.
void expect_same_frame(const cs2_demo::Frame& frame, const cs2_demo::Frame& read)
{
    EXPECT_EQ(frame.command, read.command);
    EXPECT_EQ(frame.compressed, read.compressed);
    EXPECT_EQ(frame.tick, read.tick);
    EXPECT_EQ(frame.payload, read.payload);
    EXPECT_EQ(frame.size, read.size);
    EXPECT_EQ(frame.end, read.end);
}

// Bytes held a few at a time, as a file read in step with the walk holds them: each view brings `step` bytes from its
// start (or the view's own count), and what lies outside them is not at hand: they are a copy in room of their size
// alone, so that a byte looked at past them is a read outside the room.
class FewAtHand final : public cs2_demo::DemoBytes {
public:
    FewAtHand(const Bytes& data, std::size_t step) : DemoBytes(data.size()), data_(data), step_(step) {}

private:
    const std::uint8_t* bring(std::size_t at, std::size_t count) override
    {
        const auto held = std::min(data_.size() - at, std::max(count, step_));
        copy_ = std::make_unique<std::uint8_t[]>(held);
        std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(at), held, copy_.get());
        hold(copy_.get(), at, held, held);
        return copy_.get();
    }

    const Bytes& data_;
    std::size_t step_;
    std::unique_ptr<std::uint8_t[]> copy_;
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
            expect_same_frame(frame, read);
            EXPECT_EQ(payload, held + (frame.payload - at));
            EXPECT_LE(frame.end - at, have);
        }
        // The whole data at hand takes every whole frame far enough from the end.
        if (step == data.size()) {
            EXPECT_EQ(taken, starts.size() - 1);
        }
    }
}

// Bytes at hand that end exactly where the data shown to them ends: a copy of `held` bytes from `at` in room of that
// size alone, so that a byte looked at past them is a read outside the room.
class EdgeAtHand final : public cs2_demo::DemoBytes {
public:
    EdgeAtHand(const Bytes& data, std::size_t at, std::size_t held)
        : DemoBytes(data.size()), data_(data), copy_(std::make_unique<std::uint8_t[]>(held))
    {
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), held, copy_.get());
        hold(copy_.get(), at, held, held);
    }
    const std::uint8_t* copy() const { return copy_.get(); }

private:
    const std::uint8_t* bring(std::size_t at, std::size_t) override { return data_.data() + at; }

    const Bytes& data_;
    std::unique_ptr<std::uint8_t[]> copy_;
};

// A frame is taken from the bytes at hand only where they hold its header and payload, whatever their length; the
// bytes at hand ending anywhere from the frame's first byte to past its end, a frame of every length of number is
// the frame read_frame reads, and one reaching a byte past them is left to it.
TEST(Container, AFrameIsTakenFromTheBytesAtHandOnlyWhereTheyHoldAllOfIt)
{
    const Bytes frames[] = {
        frame_varint(7, 1) + frame_varint(5, 1) + frame_varint(0, 1),
        frame_varint(7, 1) + frame_varint(5, 1) + frame_varint(20, 1) + Bytes(20, 0xAB),
        frame_varint(7 | 64, 2) + frame_varint(300, 3) + frame_varint(127, 1) + Bytes(127, 0xCD),
        frame_varint(1, 5) + frame_varint(0xFFFFFFFFu, 5) + frame_varint(3, 5) + Bytes(3, 0x81),
        frame_varint(8, 4) + frame_varint(0x0FFFFFFF, 4) + frame_varint(300, 2) + Bytes(300, 0x80),
    };
    for (const auto& bytes : frames) {
        const std::size_t at = 16;
        Bytes data = Bytes(16, 0) + bytes + Bytes(40, 0xEE);
        cs2_demo::BytesInMemory whole(data);
        cs2_demo::Frame read;
        ASSERT_TRUE(cs2_demo::read_frame(whole, at, read));
        ASSERT_EQ(read.end - at, bytes.size());
        for (std::size_t held = 0; held <= bytes.size() + 20; ++held) {
            SCOPED_TRACE("a frame of " + std::to_string(bytes.size()) + " bytes, " + std::to_string(held)
                         + " of them at hand");
            EdgeAtHand few(data, at, held);
            cs2_demo::Frame frame;
            const std::uint8_t* payload = nullptr;
            const bool taken = cs2_demo::read_frame_at_hand(few, at, frame, payload);
            if (held < bytes.size()) {
                EXPECT_FALSE(taken);
                continue;
            }
            // Held whole with room for the longest header: the frame is taken.
            if (held >= cs2_demo::detail::most_header_bytes) {
                EXPECT_TRUE(taken);
            }
            if (!taken)
                continue;
            expect_same_frame(frame, read);
            EXPECT_EQ(payload, few.copy() + (read.payload - at));
        }
    }
}

// What a run hands on, in turn: each entity event with its tick and index, each game event's name, each tick's end.
class Trace final : public cs2_demo::parser::Visitor {
public:
    void on_entity(const cs2_demo::parser::Context& context, cs2_demo::parser::EntityEvent event,
                   const cs2_demo::parser::Entity& entity) override
    {
        heard.push_back("entity " + std::to_string(int(event)) + " " + std::to_string(entity.index()) + " at "
                        + std::to_string(context.tick));
    }
    void on_game_event(const cs2_demo::parser::Context& context, const cs2_demo::parser::GameEvent& event) override
    {
        heard.push_back("event " + event.name() + " at " + std::to_string(context.tick));
    }
    void on_tick_end(const cs2_demo::parser::Context& context) override
    {
        heard.push_back("tick " + std::to_string(context.tick));
    }
    std::vector<std::string> heard;
};

struct RunSeen {
    std::string result; // the failure's text, or "read"
    std::vector<std::string> heard;
    cs2_demo::FrameWalk walk = cs2_demo::FrameWalk::whole;
    std::size_t frames = 0;
};

RunSeen run_over(cs2_demo::DemoBytes& data)
{
    RunSeen seen;
    Trace trace;
    base::MemoryBudget budget("the test's tables", cs2_demo::memory_limit(data.size()));
    cs2_demo::FrameWalker walker(data);
    const auto run = cs2_demo::parser::parse(data, trace, budget, {}, {}, &walker);
    seen.result = run ? std::string("read") : run.error();
    seen.heard = std::move(trace.heard);
    seen.walk = walker.finish(data, &seen.frames);
    return seen;
}

// The run over a made demo, plain and with compressed frames, whole and cut a byte before, at and after each frame's
// start, inside its header, inside its payload and a byte before its end, hears the same, fails the same and leaves
// the walk over the frames the same whether its bytes are all at hand or brought a few at a time, each frame of them
// lying against their end in turn.
TEST(Container, ARunOverBytesBroughtAFewAtATimeGoesAsOverTheWholeData)
{
    for (const bool compress : {false, true}) {
        demo_writer::Options options;
        options.compress = compress;
        const Bytes demo = demo_writer::tiny_match(options);
        std::vector<std::size_t> cuts {demo.size()};
        {
            cs2_demo::BytesInMemory whole(demo);
            cs2_demo::Frame frame;
            for (std::size_t at = cs2_demo::frames_start; at < demo.size(); at = frame.end) {
                ASSERT_TRUE(cs2_demo::read_frame(whole, at, frame));
                const std::size_t inside[] = {
                    at - 1, at, at + 1, at + 2, frame.payload + frame.size / 2, frame.end - 1};
                for (const auto cut : inside)
                    if (cut > cs2_demo::frames_start && cut < demo.size())
                        cuts.push_back(cut);
            }
        }
        for (const auto cut : cuts) {
            SCOPED_TRACE(std::string(compress ? "compressed, " : "plain, ") + "cut to " + std::to_string(cut)
                         + " of " + std::to_string(demo.size()) + " bytes");
            const Bytes data(demo.begin(), demo.begin() + static_cast<std::ptrdiff_t>(cut));
            cs2_demo::BytesInMemory whole(data);
            const auto expected = run_over(whole);
            if (cut == demo.size()) {
                ASSERT_EQ(expected.result, "read");
                ASSERT_EQ(expected.walk, cs2_demo::FrameWalk::whole);
            }
            for (const std::size_t step : {15, 16, 17, 24, 100, 1000}) {
                SCOPED_TRACE("a step of " + std::to_string(step));
                FewAtHand few(data, step);
                const auto seen = run_over(few);
                EXPECT_EQ(seen.result, expected.result);
                EXPECT_EQ(seen.heard, expected.heard);
                EXPECT_EQ(seen.walk, expected.walk);
                EXPECT_EQ(seen.frames, expected.frames);
            }
        }
    }
}

} // namespace
