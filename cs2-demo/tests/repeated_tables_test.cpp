// A file that sends its serializers and classes a second time, after entities exist, still reads: the entities made
// before keep what they were made with.
#include "cs2-demo/container.h"
#include "cs2-demo/read.h"

#include "tools/demo_writer/shapes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The demo with copies of its send-tables and class-info frames put after its first tick's packet.
Bytes with_tables_again(const Bytes& demo)
{
    cs2_demo::BytesInMemory bytes(demo);
    Bytes tables;
    std::size_t after_first_tick = 0;
    // Each frame's end is where the next begins. A frame that can't be read ends the walk, so only
    // tables before it are copied.
    for (std::size_t at = cs2_demo::frames_start; at < demo.size();) {
        auto frame = cs2_demo::read_frame(bytes, at);
        if (!frame)
            break;
        // The copy runs from the frame's start to its end, header included, so the bytes can be
        // inserted elsewhere as whole frames.
        if (frame->command == 4 || frame->command == 5)
            tables.insert(tables.end(), demo.begin() + static_cast<std::ptrdiff_t>(at),
                demo.begin() + static_cast<std::ptrdiff_t>(frame->end));
        // Zero means no packet found yet, so later packets leave the first one's end in place.
        if (frame->command == 7 && after_first_tick == 0)
            after_first_tick = frame->end;
        at = frame->end;
    }
    // With no tables found, the result would equal the input and the test would prove nothing.
    EXPECT_FALSE(tables.empty());
    EXPECT_NE(after_first_tick, 0u);
    Bytes out(demo.begin(), demo.begin() + static_cast<std::ptrdiff_t>(after_first_tick));
    out.insert(out.end(), tables.begin(), tables.end());
    out.insert(out.end(), demo.begin() + static_cast<std::ptrdiff_t>(after_first_tick), demo.end());
    // The file info lies behind the inserted bytes, so its offset grows by their size: 5000 with
    // 300 bytes of tables becomes 5300. The header keeps it in the four bytes at 8.
    auto info = cs2_demo::file_info_offset(bytes) + static_cast<std::uint32_t>(tables.size());
    std::memcpy(out.data() + 8, &info, 4);
    return out;
}

TEST(RepeatedTables, EntitiesMadeBeforeKeepTheirClasses)
{
    auto demo = demo_writer::tiny_match();
    auto plain = cs2_demo::read_bytes(std::vector<std::uint8_t>(demo));
    ASSERT_TRUE(plain.has_value()) << cs2_demo::describe_demo_error(plain.error());
    auto again = cs2_demo::read_bytes(with_tables_again(demo));
    ASSERT_TRUE(again.has_value()) << cs2_demo::describe_demo_error(again.error());
    ASSERT_EQ(again->players.size(), plain->players.size());
    for (std::size_t p = 0; p < plain->players.size(); ++p) {
        SCOPED_TRACE(plain->players[p].name);
        EXPECT_EQ(again->players[p].samples.size(), plain->players[p].samples.size());
        // Equal last positions show that updates after the second tables still decode for entities
        // made under the first.
        EXPECT_EQ(again->players[p].samples.back().position, plain->players[p].samples.back().position);
    }
    ASSERT_EQ(again->grenades.size(), 1u);
    EXPECT_EQ(again->grenades[0].trajectory.size(), plain->grenades[0].trajectory.size());
    EXPECT_EQ(again->kills.size(), plain->kills.size());
}

} // namespace
