// What a read makes of the file as a whole: the tick rate from the file info, demos without players by build, the eye
// angles as the demo stores them, and bytes handed over read as those only lent.
#include "cs2-demo/read.h"

#include "tools/demo_writer/match.h"
#include "tools/demo_writer/shapes.h"

#include <gtest/gtest.h>
#include <zstd.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace {

std::vector<std::uint8_t> empty_demo(demo_writer::Options options)
{
    demo_writer::DemoWriter writer(std::move(options));
    writer.create(300, "CCSTeam", 1, {{"m_iTeamNum", std::int64_t {2}}});
    for (std::uint32_t t = 1; t <= 128; ++t)
        writer.tick(t);
    return writer.finish();
}

TEST(Read, TickRateFromTheFileInfo)
{
    struct Case {
        const char* name;
        bool file_info;
        std::optional<float> time;
        std::optional<std::int32_t> ticks;
        float expected;
    };
    Case cases[] = {
        {"no file info", false, std::nullopt, std::nullopt, 64.0f},
        {"playback time 0", true, 0.0f, 128, 64.0f},
        {"128 ticks in 2 s", true, 2.0f, 128, 64.0f},
        {"256 ticks in 2 s", true, 2.0f, 256, 128.0f},
        {"no ticks", true, 0.5f, 0, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        demo_writer::Options options;
        options.file_info = c.file_info;
        options.playback_time = c.time;
        options.playback_ticks = c.ticks;
        auto bytes = empty_demo(options);
        if (!c.file_info) {
            // Without its file info the frame walk cannot end at it: the file is refused as cut off.
            auto read = cs2_demo::read_bytes(std::vector<std::uint8_t>(bytes));
            ASSERT_FALSE(read.has_value());
            continue;
        }
        auto read = cs2_demo::read_bytes(std::vector<std::uint8_t>(bytes));
        ASSERT_TRUE(read.has_value()) << cs2_demo::describe_demo_error(read.error());
        EXPECT_EQ(read->tick_rate, c.expected);
    }
}

TEST(Read, NoPlayerIsEmptyForAKnownBuildAndUnknownForANewerOne)
{
    demo_writer::Options known;
    auto read = cs2_demo::read_bytes(empty_demo(known));
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->players.empty());
    EXPECT_EQ(read->first_tick, 1u);
    EXPECT_EQ(read->last_tick, 128u);
    EXPECT_EQ(read->weapons, std::vector<std::string> {""});

    demo_writer::Options newer;
    newer.build = 10956;
    auto refused = cs2_demo::read_bytes(empty_demo(newer));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(cs2_demo::describe_demo_error(refused.error()),
        "the demo is from a game build this reader does not know (build 10956, version 14100; the newest it has read "
        "is build 10955, version 14194): the demo was read to its end and no player was found in it");
}

TEST(Read, EyeAnglesAreTheTrueLookDirection)
{
    // Stored yaw and pitch -> the sample's yaw in [-180, 180) and pitch in [-89, 89].
    struct Case {
        float yaw, pitch, expected_yaw, expected_pitch;
    };
    Case cases[] = {{270, 0, -90, 0}, {-90, 0, -90, 0}, {90, 45, 90, 45}, {179, 100, 179, 89}, {10, -30, 10, -30},
        {10, 300, 10, -60}};
    demo_writer::Match m;
    m.setup({{"Alice", 76561198000000001ull, 2}}, {{0, 0, 0}});
    m.tick(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        m.move(0, {0, 0, 0}, cases[i].yaw, cases[i].pitch);
        m.tick(static_cast<std::uint32_t>(i + 2));
    }
    auto read = cs2_demo::read_bytes(m.finish());
    ASSERT_TRUE(read.has_value()) << cs2_demo::describe_demo_error(read.error());
    const auto& samples = read->players.at(0).samples;
    ASSERT_EQ(samples.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(samples[i + 1].yaw, cases[i].expected_yaw, 0.001);
        EXPECT_NEAR(samples[i + 1].pitch, cases[i].expected_pitch, 0.001);
    }
}

// The long match's players move on fixed curves (tools/demo_writer/shapes.cpp): player s at tick t stands at its
// start plus 300 units along (sin, cos) of t / 100 + s and looks at yaw (1.5 t mod 360) - 180. A page given back
// before it was read would read as zeros and put a sample off its curve.
void expect_samples_on_their_curves(const cs2_demo::Demo& demo)
{
    ASSERT_EQ(demo.players.size(), 10u);
    for (const auto& player : demo.players) {
        SCOPED_TRACE(player.name);
        ASSERT_TRUE(player.name.starts_with("Player "));
        const int s = std::stoi(player.name.substr(7));
        ASSERT_GT(player.samples.size(), 1000u);
        for (const auto& sample : player.samples) {
            if (sample.tick < 2)
                continue;
            const double t = sample.tick;
            const double phase = static_cast<float>(t) * 0.01f + static_cast<float>(s);
            ASSERT_NEAR(sample.position.x, s * 100 + 300 * std::sin(phase), 0.5) << "tick " << sample.tick;
            ASSERT_NEAR(sample.position.y, s * -50 + 300 * std::cos(phase), 0.5) << "tick " << sample.tick;
            double yaw_off = std::fmod(std::abs(sample.yaw - (std::fmod(t * 1.5, 360.0) - 180.0)), 360.0);
            ASSERT_LT(std::min(yaw_off, 360.0 - yaw_off), 0.1) << "tick " << sample.tick;
        }
    }
}

// The reader lets go of the pages it has read of the bytes handed to it: a demo of several MiB, plain and packed,
// still reads whole, every sample where the writer put it.
TEST(Read, BytesHandedOverReadWhole)
{
    auto plain = demo_writer::long_match(6);
    std::vector<std::uint8_t> packed(ZSTD_compressBound(plain.size()));
    packed.resize(ZSTD_compress(packed.data(), packed.size(), plain.data(), plain.size(), 1));
    for (const auto* bytes : {&plain, &packed}) {
        SCOPED_TRACE(bytes == &plain ? "plain" : "zstd");
        auto handed = cs2_demo::read_bytes(std::vector<std::uint8_t>(*bytes));
        ASSERT_TRUE(handed.has_value()) << cs2_demo::describe_demo_error(handed.error());
        expect_samples_on_their_curves(*handed);
    }
}

} // namespace
