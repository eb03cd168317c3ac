// Compressed frames of the commands the reader has no use for (full packets, the copy of the string tables, the
// animation data) are not uncompressed: a demo reads alike whatever their bytes hold, and only a claimed length that
// no frame may have is refused, as in any other frame.
#include "cs2-demo/container.h"
#include "cs2-demo/read.h"

#include "tools/demo_writer/shapes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

void put_varint(Bytes& out, std::uint64_t value)
{
    for (; value >= 0x80; value >>= 7)
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
    out.push_back(static_cast<std::uint8_t>(value));
}

// The demo with a compressed frame of `command` put after its first tick's packet: `payload` as the frame's bytes.
Bytes with_frame(const Bytes& demo, std::uint32_t command, const Bytes& payload)
{
    cs2_demo::BytesInMemory bytes(demo);
    std::size_t after_first_tick = 0;
    for (std::size_t at = cs2_demo::frames_start; at < demo.size() && after_first_tick == 0;) {
        auto frame = cs2_demo::read_frame(bytes, at);
        if (!frame)
            break;
        if (frame->command == 7)
            after_first_tick = frame->end;
        at = frame->end;
    }
    EXPECT_NE(after_first_tick, 0u);
    Bytes frame;
    put_varint(frame, command | 64);
    put_varint(frame, 1);
    put_varint(frame, payload.size());
    frame.insert(frame.end(), payload.begin(), payload.end());
    Bytes out(demo.begin(), demo.begin() + static_cast<std::ptrdiff_t>(after_first_tick));
    out.insert(out.end(), frame.begin(), frame.end());
    out.insert(out.end(), demo.begin() + static_cast<std::ptrdiff_t>(after_first_tick), demo.end());
    auto info = cs2_demo::file_info_offset(bytes) + static_cast<std::uint32_t>(frame.size());
    std::memcpy(out.data() + 8, &info, 4);
    return out;
}

// A snappy payload that claims `length` bytes and holds tags that do not uncompress: a copy from before its start.
Bytes claiming(std::uint64_t length)
{
    Bytes payload;
    put_varint(payload, length);
    for (int i = 0; i < 16; ++i) {
        payload.push_back(0xFE); // a copy with a two-byte offset
        payload.push_back(0xFF);
        payload.push_back(0xFF);
    }
    return payload;
}

TEST(UnreadFrames, ACompressedFrameOfNoUseIsNotUncompressedAndItsClaimIsChecked)
{
    const auto demo = demo_writer::tiny_match();
    auto plain = cs2_demo::read_bytes(Bytes(demo));
    ASSERT_TRUE(plain.has_value()) << cs2_demo::describe_demo_error(plain.error());
    // Full packets, the string tables, the animation data and its header.
    for (std::uint32_t command : {13u, 6u, 16u, 17u}) {
        SCOPED_TRACE(command);
        auto read = cs2_demo::read_bytes(with_frame(demo, command, claiming(100)));
        ASSERT_TRUE(read.has_value()) << cs2_demo::describe_demo_error(read.error());
        ASSERT_EQ(read->players.size(), plain->players.size());
        for (std::size_t p = 0; p < plain->players.size(); ++p) {
            EXPECT_EQ(read->players[p].samples.size(), plain->players[p].samples.size());
            EXPECT_EQ(read->players[p].samples.back().position, plain->players[p].samples.back().position);
        }
        EXPECT_EQ(read->kills.size(), plain->kills.size());

        auto too_long = cs2_demo::read_bytes(with_frame(demo, command, claiming((std::uint64_t(1) << 28) + 1)));
        ASSERT_FALSE(too_long.has_value());
        EXPECT_NE(cs2_demo::describe_demo_error(too_long.error())
                      .find("a compressed frame claims more bytes than a demo frame holds"),
            std::string::npos)
            << cs2_demo::describe_demo_error(too_long.error());
        auto no_length = cs2_demo::read_bytes(with_frame(demo, command, Bytes(6, 0xFF)));
        ASSERT_FALSE(no_length.has_value());
        EXPECT_NE(cs2_demo::describe_demo_error(no_length.error()).find("a compressed frame has no valid length"),
            std::string::npos)
            << cs2_demo::describe_demo_error(no_length.error());
    }
    // A frame the reader reads is uncompressed, and refused when it does not uncompress.
    auto packet = cs2_demo::read_bytes(with_frame(demo, 7, claiming(100)));
    ASSERT_FALSE(packet.has_value());
    EXPECT_NE(cs2_demo::describe_demo_error(packet.error()).find("a compressed frame does not uncompress"),
        std::string::npos)
        << cs2_demo::describe_demo_error(packet.error());
}

} // namespace
