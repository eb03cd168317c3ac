// A player's samples kept as poses and runs: where runs split, that every sample reads back as it was pushed, and that
// walks, bisections and comparisons see what a plain vector of the same samples gives.
#include "replay/demo/player_samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

using cs2_demo::PlayerSample;
using cs2_demo::PlayerSamples;

// What the bisections and the ranges take it for.
static_assert(std::random_access_iterator<PlayerSamples::const_iterator>);

// Samples on ticks from `first` on, one apart, alike but for their poses.
std::vector<PlayerSample> walk(std::uint32_t first, std::size_t n)
{
    std::vector<PlayerSample> samples;
    for (std::size_t i = 0; i < n; ++i) {
        PlayerSample s;
        s.tick = first + static_cast<std::uint32_t>(i);
        s.position = { float(i), float(2 * i), 64 };
        s.yaw = float(i) - 90;
        s.pitch = -float(i);
        s.duck_amount = 0.25f;
        s.weapon = 3;
        s.health = 100;
        s.team = 2;
        s.alive = true;
        samples.push_back(s);
    }
    return samples;
}

// The same values, and the same bits of the duck amount (a -0 read back as 0 would be another sample).
void expect_same(const PlayerSample& ours, const PlayerSample& plain)
{
    EXPECT_EQ(ours, plain);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ours.duck_amount), std::bit_cast<std::uint32_t>(plain.duck_amount));
}

void expect_reads_back(const PlayerSamples& ours, const std::vector<PlayerSample>& plain)
{
    ASSERT_EQ(ours.size(), plain.size());
    ASSERT_EQ(ours.empty(), plain.empty());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        SCOPED_TRACE("sample " + std::to_string(i));
        expect_same(ours[i], plain[i]);
    }
    if (!plain.empty()) {
        expect_same(ours.front(), plain.front());
        expect_same(ours.back(), plain.back());
    }
}

TEST(PlayerSamples, ARunEndsAtATickGapOrAChangeOfASlowValue)
{
    struct Case {
        const char* name;
        std::function<void(PlayerSample&)> change; // made to the fourth of eight samples, or from it on
        bool from_on;
        std::size_t runs;
        float duck = 0.25f; // of every sample before the change
    };
    const Case cases[] = {
        { "the pose only",
            [](PlayerSample& s) {
                s.position.z += 1;
                s.yaw = 0;
                s.pitch = 5;
            },
            false, 1 },
        { "a tick gap", [](PlayerSample& s) { s.tick += 1; }, true, 2 },
        { "ticks that go back", [](PlayerSample& s) { s.tick -= 2; }, true, 2 },
        { "the duck amount", [](PlayerSample& s) { s.duck_amount = 0.5f; }, false, 3 },
        { "a duck amount of -0 beside 0", [](PlayerSample& s) { s.duck_amount = -0.0f; }, false, 3, 0.0f },
        { "the weapon", [](PlayerSample& s) { s.weapon = 4; }, false, 3 },
        { "the health", [](PlayerSample& s) { s.health = 99; }, false, 3 },
        { "the team", [](PlayerSample& s) { s.team = 3; }, false, 3 },
        { "airborne", [](PlayerSample& s) { s.airborne = true; }, false, 3 },
        { "walking", [](PlayerSample& s) { s.walking = true; }, false, 3 },
        { "alive", [](PlayerSample& s) { s.alive = false; }, false, 3 },
        { "scoped", [](PlayerSample& s) { s.scoped = true; }, false, 3 },
        { "a slow value from there on", [](PlayerSample& s) { s.weapon = 0; }, true, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto plain = walk(1000, 8);
        for (auto& s : plain)
            s.duck_amount = c.duck;
        for (std::size_t i = 3; i < (c.from_on ? plain.size() : 4); ++i)
            c.change(plain[i]);
        PlayerSamples ours;
        for (const auto& s : plain)
            ours.push_back(s);
        EXPECT_EQ(ours.run_count(), c.runs);
        expect_reads_back(ours, plain);
    }
}

TEST(PlayerSamples, EverySampleItsOwnRunStillReadsBack)
{
    // The health changing at every tick: the worst case, a run a sample.
    auto plain = walk(0, 300);
    for (std::size_t i = 0; i < plain.size(); ++i)
        plain[i].health = static_cast<std::uint8_t>(i % 2 == 0 ? 100 : 99);
    const PlayerSamples ours(plain);
    EXPECT_EQ(ours.run_count(), plain.size());
    expect_reads_back(ours, plain);
    auto before = [](const PlayerSample& s, std::uint32_t t) { return s.tick < t; };
    const auto at = std::lower_bound(ours.begin(), ours.end(), 150u, before);
    EXPECT_EQ(at - ours.begin(), 150);
    expect_same(*at, plain[150]);
}

// The samples of a team's low bit, or alive, counted over the runs as one by one: runs of several samples and of one,
// cut by a tick gap, by the team and by the life, the last run included, and none at all.
TEST(PlayerSamples, SamplesCountedByTheirFlagsOverTheRunsAreThoseOfTheSamples)
{
    auto plain = walk(10, 200);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        auto& s = plain[i];
        s.team = (i / 7) % 3 == 0 ? 3 : 2;
        s.alive = i % 11 != 3 && (i < 150 || i > 170);
        s.scoped = i % 5 == 0;
        if (i >= 60)
            s.tick += 4;
    }
    const PlayerSamples ours(plain);
    ASSERT_GT(ours.run_count(), 20u);
    struct Case {
        std::uint8_t mask;
        std::uint8_t flags;
        bool (*holds)(const PlayerSample&);
    };
    const std::uint8_t alive = PlayerSamples::team_flags(0, false, false, true, false);
    const Case cases[] = {
        { 1, 1, [](const PlayerSample& s) { return (s.team & 1) != 0; } },
        { 1, 0, [](const PlayerSample& s) { return (s.team & 1) == 0; } },
        { alive, alive, [](const PlayerSample& s) { return s.alive; } },
        { alive, 0, [](const PlayerSample& s) { return !s.alive; } },
        { static_cast<std::uint8_t>(alive | 1), static_cast<std::uint8_t>(alive | 1),
            [](const PlayerSample& s) { return s.alive && (s.team & 1) != 0; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mask) + " " + std::to_string(c.flags));
        const auto expected = static_cast<std::size_t>(std::count_if(plain.begin(), plain.end(), c.holds));
        EXPECT_GT(expected, 0u);
        EXPECT_EQ(ours.count_flagged(c.mask, c.flags), expected);
        EXPECT_EQ(PlayerSamples().count_flagged(c.mask, c.flags), 0u);
    }
}

// A writer that has a sample's parts in hand pushes them as they are: the samples read back, and split into runs,
// as the same samples pushed whole do, every flag and the team in its place.
TEST(PlayerSamples, ASamplePushedInItsPartsIsTheSamplePushedWhole)
{
    auto plain = walk(0, 40);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        auto& s = plain[i];
        s.team = i < 20 ? 2 : 3;
        s.airborne = i % 3 == 0;
        s.walking = i % 5 == 0;
        s.alive = i % 7 != 0;
        s.scoped = i % 11 == 0;
        s.weapon = static_cast<std::uint16_t>(i / 10);
        if (i == 30)
            s.tick += 2;
    }
    PlayerSamples whole;
    PlayerSamples parts;
    for (const auto& s : plain) {
        whole.push_back(s);
        parts.push_back(s.tick, {s.position, s.yaw, s.pitch}, s.duck_amount, s.weapon, s.health,
            PlayerSamples::team_flags(s.team, s.airborne, s.walking, s.alive, s.scoped));
    }
    EXPECT_EQ(parts.run_count(), whole.run_count());
    expect_reads_back(parts, plain);
}

// Runs of several lengths with gaps between them and at a run's end, and a first tick of 0.
std::vector<PlayerSample> mixed()
{
    std::vector<PlayerSample> plain;
    auto add = [&](std::vector<PlayerSample> part, std::uint8_t health) {
        for (auto& s : part) {
            s.health = health;
            plain.push_back(s);
        }
    };
    add(walk(0, 5), 100);
    add(walk(5, 1), 90);
    add(walk(9, 7), 90); // a gap of three ticks, same values
    add(walk(16, 2), 80);
    add(walk(100, 1), 80);
    add(walk(101, 12), 70);
    return plain;
}

// The same, then ticks back before the last: a damaged demo's, where a byte changed made a tick jump ahead.
std::vector<PlayerSample> jumped()
{
    auto plain = mixed();
    for (const auto& s : walk(50, 9))
        plain.push_back(s);
    return plain;
}

TEST(PlayerSamples, WalksAndBisectionsFindWhatAPlainVectorGives)
{
    auto before = [](const PlayerSample& s, std::uint32_t t) { return s.tick < t; };
    auto after = [](std::uint32_t t, const PlayerSample& s) { return t < s.tick; };
    for (const auto& plain : { mixed(), jumped() }) {
        SCOPED_TRACE(plain.size());
        const PlayerSamples ours(plain);
        expect_reads_back(ours, plain);

        // Forward and back, one step at a time, and by range-for.
        std::size_t i = 0;
        for (auto it = ours.begin(); it != ours.end(); ++it, ++i) {
            expect_same(*it, plain[i]);
            EXPECT_EQ(it->tick, plain[i].tick);
        }
        EXPECT_EQ(i, plain.size());
        for (auto it = ours.end(); it != ours.begin();) {
            --it;
            --i;
            expect_same(*it, plain[i]);
        }
        i = 0;
        for (const PlayerSample& s : ours)
            expect_same(s, plain[i++]);
        EXPECT_EQ(std::distance(ours.begin(), ours.end()), static_cast<std::ptrdiff_t>(plain.size()));
        expect_same(*std::prev(ours.end()), plain.back());

        // Jumps from every position to every other.
        const auto n = static_cast<std::ptrdiff_t>(plain.size());
        for (std::ptrdiff_t from = 0; from <= n; ++from)
            for (std::ptrdiff_t to = 0; to < n; ++to) {
                const auto at = ours.begin() + from;
                expect_same(*(at + (to - from)), plain[static_cast<std::size_t>(to)]);
                expect_same(at[to - from], plain[static_cast<std::size_t>(to)]);
                EXPECT_EQ((at - (from - to)) - ours.begin(), to);
            }

        // Every tick around the samples.
        for (std::uint32_t tick = 0; tick <= 120; ++tick) {
            SCOPED_TRACE("tick " + std::to_string(tick));
            const auto lower = std::lower_bound(plain.begin(), plain.end(), tick, before) - plain.begin();
            const auto upper = std::upper_bound(plain.begin(), plain.end(), tick, after) - plain.begin();
            EXPECT_EQ(std::lower_bound(ours.begin(), ours.end(), tick, before) - ours.begin(), lower);
            EXPECT_EQ(std::upper_bound(ours.begin(), ours.end(), tick, after) - ours.begin(), upper);
            // The iterator found walks on from there as a plain one does.
            auto it = std::lower_bound(ours.begin(), ours.end(), tick, before);
            for (auto k = static_cast<std::size_t>(lower); k < plain.size(); ++k, ++it)
                expect_same(*it, plain[k]);
            EXPECT_EQ(it, ours.end());
            // From every position, where a step at a time stops, and the sample there and before it.
            for (std::ptrdiff_t from = 0; from <= n; ++from) {
                auto stepped = ours.begin() + from;
                while (stepped != ours.end() && stepped->tick <= tick)
                    ++stepped;
                const auto skipped = ours.skip_through(tick, ours.begin() + from);
                ASSERT_EQ(skipped - ours.begin(), stepped - ours.begin()) << "from " << from;
                if (skipped != ours.end())
                    expect_same(*skipped, plain[static_cast<std::size_t>(skipped - ours.begin())]);
                if (skipped != ours.begin())
                    expect_same(*std::prev(skipped), plain[static_cast<std::size_t>(skipped - ours.begin() - 1)]);
            }
        }
    }

    const PlayerSamples none;
    EXPECT_EQ(none.begin(), none.end());
    EXPECT_EQ(std::lower_bound(none.begin(), none.end(), 5u, before), none.end());
}

TEST(PlayerSamples, EqualWhenEverySampleIs)
{
    const auto plain = mixed();
    const PlayerSamples ours(plain);
    auto changed = [&](std::size_t at, const std::function<void(PlayerSample&)>& change) {
        auto copy = plain;
        change(copy[at]);
        return PlayerSamples(copy);
    };
    PlayerSamples pushed;
    pushed.reserve(1000);
    for (const auto& s : plain)
        pushed.push_back(s);

    struct Case {
        const char* name;
        PlayerSamples other;
        bool equal;
    };
    const Case cases[] = {
        { "the same samples, other room", pushed, true },
        { "a copy", PlayerSamples(ours), true },
        { "one position", changed(4, [](PlayerSample& s) { s.position.x += 0.5f; }), false },
        { "one pitch", changed(20, [](PlayerSample& s) { s.pitch = 1; }), false },
        { "one weapon", changed(7, [](PlayerSample& s) { s.weapon = 1; }), false },
        { "one tick", changed(plain.size() - 1, [](PlayerSample& s) { s.tick += 1; }), false },
        { "one sample fewer", PlayerSamples(std::vector<PlayerSample>(plain.begin(), plain.end() - 1)), false },
        { "none", PlayerSamples(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ours == c.other, c.equal);
        EXPECT_EQ(c.other == ours, c.equal);
    }
    EXPECT_EQ(PlayerSamples({ plain[0], plain[1] }), PlayerSamples(std::vector<PlayerSample> { plain[0], plain[1] }));

    PlayerSamples cleared(plain);
    cleared.clear();
    EXPECT_TRUE(cleared.empty());
    EXPECT_EQ(cleared, PlayerSamples());
    cleared.push_back(plain[3]);
    expect_reads_back(cleared, { plain[3] });
}

} // namespace

namespace {

// The poses are kept as how they went on from the poses before: a player who moves at an even pace takes far fewer
// than the 20 bytes of a whole pose. Every pose reads back bit for bit whatever its floats hold (zeros of both signs,
// infinities, NaNs with their payloads, the smallest and largest), in every block of the column, walked forward and
// back, and reached by a jump from anywhere.
TEST(PlayerSamples, APoseTakesTheBytesOfWhatChangedAndReadsBackBitForBit)
{
    const std::uint32_t bits[] = { 0x00000000, 0x80000000, 0x7F800000, 0xFF800000, 0x7FC00001, 0xFFBFFFFF,
        0x00000001, 0x80000001, 0x7F7FFFFF, 0x3F800000, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000 };
    const auto odd = [&](std::size_t i) { return std::bit_cast<float>(bits[i % std::size(bits)]); };
    std::vector<PlayerSample> plain = walk(0, 1000);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        auto& s = plain[i];
        s.position = { 1000.0f + float(i) * 0.125f, -300.0f, 64.0f };
        s.yaw = float(i % 360) - 180;
        s.pitch = 2.5f;
        if (i >= 600 && i < 700) { // every pattern in every place, and next to each other
            s.position = { odd(i), odd(i + 3), odd(i + 5) };
            s.yaw = odd(i + 7);
            s.pitch = odd(i * 3);
        }
    }
    PlayerSamples ours;
    for (const auto& s : plain)
        ours.push_back(s);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        SCOPED_TRACE("sample " + std::to_string(i));
        const auto got = ours[i];
        const float want[] = { plain[i].position.x, plain[i].position.y, plain[i].position.z, plain[i].yaw,
            plain[i].pitch };
        const float read[] = { got.position.x, got.position.y, got.position.z, got.yaw, got.pitch };
        for (std::size_t k = 0; k < 5; ++k)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(read[k]), std::bit_cast<std::uint32_t>(want[k])) << "float " << k;
    }
    // NaNs never compare equal: the walks compare the bits.
    const auto same_bits = [](const PlayerSample& a, const PlayerSample& b) {
        const float x[] = { a.position.x, a.position.y, a.position.z, a.yaw, a.pitch };
        const float y[] = { b.position.x, b.position.y, b.position.z, b.yaw, b.pitch };
        return std::equal(std::begin(x), std::end(x), std::begin(y),
            [](float p, float q) { return std::bit_cast<std::uint32_t>(p) == std::bit_cast<std::uint32_t>(q); });
    };
    std::size_t i = 0;
    for (auto it = ours.begin(); it != ours.end(); ++it, ++i)
        ASSERT_TRUE(same_bits(*it, plain[i])) << "forward " << i;
    for (auto it = ours.end(); it != ours.begin();) {
        --it;
        --i;
        ASSERT_TRUE(same_bits(*it, plain[i])) << "back " << i;
    }
    for (std::size_t from : { 0, 31, 32, 33, 63, 64, 65, 599, 650, 999, 1000 })
        for (std::size_t to = 0; to < plain.size(); to += 7) {
            const auto at = ours.begin() + static_cast<std::ptrdiff_t>(from);
            ASSERT_TRUE(same_bits(*(at + (static_cast<std::ptrdiff_t>(to) - static_cast<std::ptrdiff_t>(from))), plain[to]))
                << from << " to " << to;
        }
    ASSERT_TRUE(same_bits(ours.back(), plain.back()));
    const PlayerSamples copy(ours);
    ASSERT_TRUE(same_bits(copy[650], plain[650]));
    ASSERT_TRUE(same_bits(copy.back(), plain.back()));
    // The last pose read from the copy's bytes, whose room ends with them.
    ASSERT_TRUE(same_bits(*std::prev(copy.end()), plain.back()));

    // A walk and a turn at an even pace: x and yaw change each tick, y, z and pitch never. The steps of x and yaw
    // change only where a float's exponent does, so that a pose takes little more than its two bytes of lengths
    // (its steps kept as they are took some 7 bytes).
    PlayerSamples slow;
    for (std::size_t k = 0; k < 600; ++k)
        slow.push_back(plain[k]);
    EXPECT_LT(slow.pose_column_bytes(), 600u * 4);
}

// The column's bytes are the coding's, whatever road wrote them: each pose two bytes of lengths (three bits a float,
// the first lowest), then for each float the change of its step (its bits less the last pose's, as 32-bit numbers
// that wrap) from the last pose's step, folded (0, -1, 1, -2 as 0, 1, 2, 3), in its low bytes without its zero high
// bytes. A block of 64 starts from zeros, and its first pose leaves a step of zero. The poses are made from the
// changes: changes of every length, and of none, either way, in every place of the pose.
TEST(PlayerSamples, TheColumnHoldsEachPoseAsItsLengthsAndTheLowBytesOfItsChanges)
{
    const std::int64_t changes[] = { 0, 0x5A, -0x5A, 0x1234, -0x8000, 0x7FFFFF, -0x800000, 0x12345678,
        -0x80000000LL, 0x7FFFFFFF, 1, -1 };
    const auto folded = [](std::int64_t change) {
        return static_cast<std::uint32_t>(change >= 0 ? 2 * change : -2 * change - 1);
    };
    std::vector<PlayerSample> plain = walk(0, 100);
    std::vector<std::uint8_t> coded;
    std::uint32_t words[5] = {};
    std::uint32_t steps[5] = {};
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const bool first = i % 64 == 0;
        if (first) {
            std::fill(std::begin(words), std::end(words), 0u);
            std::fill(std::begin(steps), std::end(steps), 0u);
        }
        unsigned lengths = 0;
        std::vector<std::uint8_t> body;
        for (std::size_t k = 0; k < 5; ++k) {
            const std::int64_t change = changes[(i * (k + 2) + k) % std::size(changes)];
            const std::uint32_t step = steps[k] + static_cast<std::uint32_t>(change);
            words[k] += step;
            steps[k] = first ? 0 : step;
            const std::uint32_t kept = folded(change);
            unsigned bytes = 0;
            while (bytes < 4 && (kept >> (8 * bytes)) != 0)
                ++bytes;
            lengths |= bytes << (3 * k);
            for (unsigned b = 0; b < bytes; ++b)
                body.push_back(static_cast<std::uint8_t>(kept >> (8 * b)));
        }
        coded.push_back(static_cast<std::uint8_t>(lengths));
        coded.push_back(static_cast<std::uint8_t>(lengths >> 8));
        coded.insert(coded.end(), body.begin(), body.end());
        auto& s = plain[i];
        s.position = { std::bit_cast<float>(words[0]), std::bit_cast<float>(words[1]), std::bit_cast<float>(words[2]) };
        s.yaw = std::bit_cast<float>(words[3]);
        s.pitch = std::bit_cast<float>(words[4]);
    }
    PlayerSamples ours;
    for (const auto& s : plain)
        ours.push_back(s);

    ASSERT_EQ(ours.pose_bytes_written(), coded.size());
    const auto* column = static_cast<const std::uint8_t*>(ours.pose_room());
    EXPECT_TRUE(std::equal(coded.begin(), coded.end(), column));
    // Some of the floats made so are NaNs, which never compare equal: their bits are compared.
    const auto bits = [](const PlayerSample& s) {
        return std::array<std::uint32_t, 5> { std::bit_cast<std::uint32_t>(s.position.x),
            std::bit_cast<std::uint32_t>(s.position.y), std::bit_cast<std::uint32_t>(s.position.z),
            std::bit_cast<std::uint32_t>(s.yaw), std::bit_cast<std::uint32_t>(s.pitch) };
    };
    ASSERT_EQ(ours.size(), plain.size());
    std::size_t i = 0;
    for (auto it = ours.begin(); it != ours.end(); ++it, ++i) {
        EXPECT_EQ(bits(*it), bits(plain[i])) << "walked to " << i;
        EXPECT_EQ(bits(ours[i]), bits(plain[i])) << "looked up " << i;
    }
}

// A pose as the column codes it, one float at a time: the folded change of its step, and how many low bytes that
// takes (0 to 4).
struct PoseCode {
    std::array<std::uint32_t, 5> kept {};
    std::array<unsigned, 5> bytes {};
};

// Samples whose poses are made from the codes given, one a sample, with the bytes the column should hold for them:
// each pose's head, then for each float the change of its step (its bits less the last pose's, as 32-bit numbers
// that wrap) from the last pose's step, folded (0, -1, 1, -2 as 0, 1, 2, 3), in its low bytes without its zero high
// bytes. The head is two bytes of three bits a float (the first lowest). A block of 64 starts from zeros, and its
// first pose leaves a step of zero. The ticks leave a gap now and then and the weapon changes, so that the samples lie
// in runs of several lengths.
struct Coded {
    std::vector<PlayerSample> plain;
    std::vector<std::uint8_t> column;
};
Coded coded_poses(const std::vector<PoseCode>& codes)
{
    Coded out;
    std::uint32_t words[5] = {};
    std::uint32_t steps[5] = {};
    std::uint32_t tick = 7;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const PoseCode& code = codes[i];
        const bool first = i % 64 == 0;
        if (first) {
            std::fill(std::begin(words), std::end(words), 0u);
            std::fill(std::begin(steps), std::end(steps), 0u);
        }
        const auto& n = code.bytes;
        const unsigned lengths = n[0] | n[1] << 3 | n[2] << 6 | n[3] << 9 | n[4] << 12;
        out.column.push_back(static_cast<std::uint8_t>(lengths));
        out.column.push_back(static_cast<std::uint8_t>(lengths >> 8));
        for (std::size_t k = 0; k < 5; ++k) {
            const std::uint32_t kept = code.kept[k];
            for (unsigned b = 0; b < n[k]; ++b)
                out.column.push_back(static_cast<std::uint8_t>(kept >> (8 * b)));
            const std::uint32_t change = (kept >> 1) ^ (0u - (kept & 1));
            const std::uint32_t step = steps[k] + change;
            words[k] += step;
            steps[k] = first ? 0 : step;
        }
        PlayerSample s;
        tick += i % 97 == 96 ? 3 : 1;
        s.tick = tick;
        s.position = { std::bit_cast<float>(words[0]), std::bit_cast<float>(words[1]), std::bit_cast<float>(words[2]) };
        s.yaw = std::bit_cast<float>(words[3]);
        s.pitch = std::bit_cast<float>(words[4]);
        s.weapon = static_cast<std::uint16_t>(i / 150 % 3);
        s.health = 100;
        s.team = 3;
        s.alive = true;
        out.plain.push_back(s);
    }
    return out;
}

// A folded change of exactly `bytes` low bytes, scattered by `seed`, the largest and smallest of each length among
// them (0xFFFFFFFF is the change of -2^31, a jump of half the floats' bits).
std::uint32_t kept_of_bytes(unsigned bytes, std::uint32_t seed)
{
    if (bytes == 0)
        return 0;
    const std::uint32_t top = bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1;
    const std::uint32_t low = 1u << (8 * bytes - 8);
    std::uint32_t x = seed * 0x9E3779B9u;
    x ^= x >> 15;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    if (seed % 11 == 0)
        return top;
    if (seed % 13 == 0)
        return low;
    return low + x % (top - low + 1u);
}

// Every float's bits and the sample's other values, NaNs and zeros of both signs told apart.
std::array<std::uint32_t, 8> sample_bits(const PlayerSample& s)
{
    return { std::bit_cast<std::uint32_t>(s.position.x), std::bit_cast<std::uint32_t>(s.position.y),
        std::bit_cast<std::uint32_t>(s.position.z), std::bit_cast<std::uint32_t>(s.yaw),
        std::bit_cast<std::uint32_t>(s.pitch), s.tick, s.weapon, std::bit_cast<std::uint32_t>(s.duck_amount) };
}

// Poses of every pattern of lengths (five floats of 0 to 4 bytes each, 3125 patterns, each in several places of a
// block), then a stretch of a random walk, and of a player who stands still: the column holds the bytes of the
// coding, and every road that reads them back (a walk forward and back, a look-up, a jump
// from elsewhere, a bisection by tick, the last sample) gives each sample bit for bit, in the column and in its
// copies, in a column moved, and in one filled whole from a vector.
TEST(PlayerSamples, EveryPatternOfLengthsReadsBackByEveryRoad)
{
    std::vector<PoseCode> codes;
    for (std::uint32_t i = 0; i < 2 * 3125; ++i) {
        // 1103 is prime to 5: the first 3125 poses take each pattern once, and the next each once more, elsewhere.
        std::uint32_t pattern = (i * 1103 + i / 3125) % 3125;
        PoseCode code;
        for (std::size_t k = 0; k < 5; ++k, pattern /= 5) {
            code.bytes[k] = pattern % 5;
            code.kept[k] = kept_of_bytes(code.bytes[k], i * 5 + static_cast<std::uint32_t>(k));
        }
        codes.push_back(code);
    }
    // A random walk at an even pace, and a player standing still.
    for (std::uint32_t i = 0; i < 700; ++i) {
        PoseCode code;
        for (std::size_t k = 0; k < 5; ++k) {
            const unsigned bytes = i < 500 ? (k == 2 ? 0 : 1 + (i + k) % 2) : 0;
            code.bytes[k] = bytes;
            code.kept[k] = kept_of_bytes(bytes, i * 7 + static_cast<std::uint32_t>(k) + 1);
        }
        codes.push_back(code);
    }
    const Coded want = coded_poses(codes);
    const auto& plain = want.plain;
    PlayerSamples ours;
    for (const auto& s : plain)
        ours.push_back(s);

    ASSERT_EQ(ours.pose_bytes_written(), want.column.size());
    const auto* column = static_cast<const std::uint8_t*>(ours.pose_room());
    const auto differ = std::mismatch(want.column.begin(), want.column.end(), column).first - want.column.begin();
    EXPECT_EQ(static_cast<std::size_t>(differ), want.column.size()) << "the column's bytes differ from byte " << differ;
    // A player standing still takes the two bytes of his pose's lengths.
    EXPECT_EQ(std::count(want.column.end() - 300, want.column.end(), 0), 300);

    const auto reads_back = [&](const PlayerSamples& read) {
        ASSERT_EQ(read.size(), plain.size());
        std::size_t i = 0;
        for (auto it = read.begin(); it != read.end(); ++it, ++i)
            ASSERT_EQ(sample_bits(*it), sample_bits(plain[i])) << "walked to " << i;
        for (auto it = read.end(); it != read.begin();) {
            --it;
            --i;
            ASSERT_EQ(sample_bits(*it), sample_bits(plain[i])) << "walked back to " << i;
        }
        for (i = 0; i < plain.size(); i += 3)
            ASSERT_EQ(sample_bits(read[i]), sample_bits(plain[i])) << "looked up " << i;
        for (std::size_t from : { std::size_t(0), std::size_t(63), std::size_t(64), std::size_t(4000), plain.size() })
            for (std::size_t to = 0; to < plain.size(); to += 101) {
                const auto at = read.begin() + static_cast<std::ptrdiff_t>(from);
                ASSERT_EQ(sample_bits(at[static_cast<std::ptrdiff_t>(to) - static_cast<std::ptrdiff_t>(from)]),
                    sample_bits(plain[to]))
                    << from << " to " << to;
            }
        const auto before = [](const PlayerSample& s, std::uint32_t t) { return s.tick < t; };
        for (std::uint32_t tick = 0; tick < plain.back().tick + 3; tick += 37) {
            const auto found = std::lower_bound(read.begin(), read.end(), tick, before);
            const auto there = std::lower_bound(plain.begin(), plain.end(), tick, before);
            ASSERT_EQ(found - read.begin(), there - plain.begin()) << "tick " << tick;
            if (there != plain.end()) {
                ASSERT_EQ(sample_bits(*found), sample_bits(*there)) << "tick " << tick;
            }
        }
        EXPECT_EQ(sample_bits(read.back()), sample_bits(plain.back()));
        EXPECT_EQ(sample_bits(*std::prev(read.end())), sample_bits(plain.back()));
    };
    {
        SCOPED_TRACE("pushed");
        reads_back(ours);
    }
    {
        SCOPED_TRACE("copied");
        const PlayerSamples copy(ours);
        reads_back(copy);
    }
    {
        SCOPED_TRACE("filled from a vector");
        const PlayerSamples filled(plain);
        reads_back(filled);
    }
    {
        SCOPED_TRACE("moved");
        PlayerSamples moved(std::move(ours));
        reads_back(moved);
    }
}

// The room made for a number of poses holds that many at their longest (every float's change taking its four bytes,
// and its lengths): the writer never grows it, and a writer that asks for its pages ahead finds them where it did.
// A copy or a move goes on with room for what is pushed on it.
TEST(PlayerSamples, TheRoomMadeForPosesHoldsThemAtTheirLongest)
{
    std::vector<PoseCode> codes;
    for (std::uint32_t i = 0; i < 1000; ++i) {
        PoseCode code;
        for (std::size_t k = 0; k < 5; ++k) {
            code.bytes[k] = 4;
            code.kept[k] = kept_of_bytes(4, i * 5 + static_cast<std::uint32_t>(k) + 1) | 0x80000000u;
        }
        codes.push_back(code);
    }
    const Coded want = coded_poses(codes);
    PlayerSamples ours;
    ours.reserve(want.plain.size());
    ASSERT_GE(ours.capacity(), want.plain.size());
    const void* room = ours.pose_room();
    const std::size_t room_bytes = ours.pose_room_bytes();
    for (const auto& s : want.plain)
        ours.push_back(s);
    EXPECT_EQ(ours.pose_room(), room);
    EXPECT_EQ(ours.pose_room_bytes(), room_bytes);
    EXPECT_EQ(ours.pose_bytes_written(), want.column.size());
    EXPECT_EQ(sample_bits(ours[999]), sample_bits(want.plain[999]));

    // A copy taken anywhere in a block, and a column moved, go on with room for every pose pushed on them: a pose is
    // written whole words at a time, and never past the room.
    for (std::size_t cut : { 1, 45, 63, 64, 65, 130 }) {
        SCOPED_TRACE("after " + std::to_string(cut));
        PlayerSamples from;
        for (std::size_t i = 0; i < cut; ++i)
            from.push_back(want.plain[i]);
        PlayerSamples copy(from);
        PlayerSamples moved(std::move(from));
        for (std::size_t i = cut; i < 300; ++i) {
            copy.push_back(want.plain[i]);
            moved.push_back(want.plain[i]);
            ASSERT_LE(copy.pose_bytes_written() + sizeof(std::uint32_t), copy.pose_room_bytes()) << "copy, pose " << i;
            ASSERT_LE(moved.pose_bytes_written() + sizeof(std::uint32_t), moved.pose_room_bytes()) << "moved, pose " << i;
        }
        EXPECT_EQ(sample_bits(copy[299]), sample_bits(want.plain[299]));
        EXPECT_EQ(sample_bits(moved[100]), sample_bits(want.plain[100]));
    }
}

// A column of a long match and one of a short demo read back what was pushed, grown past their room and copied. A
// long match's room, as made and as grown, begins the allocator's lead before a huge page's boundary, where the huge
// pages its writer asks for begin whole.
TEST(PlayerSamples, AColumnGrownPastItsRoomAndCopiedReadsBack)
{
    using Allocator = cs2_demo::PoseAllocator<std::uint8_t>;
    struct Case {
        const char* name;
        std::size_t reserved;
        bool before_huge_page;
    };
    const Case cases[] = {
        { "a long match", 300'000, true },
        { "a short demo", 1'000, false },
    };
    const auto lead_before_huge_page = [](PlayerSamples& samples) {
        const auto at = reinterpret_cast<std::uintptr_t>(samples.pose_room()) + Allocator::lead;
        return at % Allocator::huge_page == 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerSamples samples;
        samples.reserve(c.reserved);
        EXPECT_GE(samples.capacity(), c.reserved);
        if (c.before_huge_page) {
            EXPECT_TRUE(lead_before_huge_page(samples));
        }
        std::vector<PlayerSample> plain;
        for (std::uint32_t i = 0; i < c.reserved + c.reserved / 50 + 10; ++i) {
            PlayerSample s;
            s.tick = 100 + i;
            // Every float's bits scattered from sample to sample, finite: each pose takes its longest, and the room
            // is outgrown.
            const auto scattered = [&](std::uint32_t k) {
                std::uint32_t x = (i * 5 + k) * 0x9E3779B9u;
                x ^= x >> 15;
                x *= 0x85EBCA6Bu;
                x ^= x >> 13;
                return std::bit_cast<float>(x & 0xBFFFFFFFu);
            };
            s.position = { scattered(0), scattered(1), scattered(2) };
            s.yaw = scattered(3);
            s.pitch = scattered(4);
            s.weapon = static_cast<std::uint16_t>(i / 5000);
            s.team = 2;
            s.alive = true;
            plain.push_back(s);
            samples.push_back(s);
        }
        EXPECT_GT(samples.capacity(), c.reserved);
        if (c.before_huge_page) {
            EXPECT_TRUE(lead_before_huge_page(samples));
        }
        PlayerSamples copy(samples);
        EXPECT_EQ(copy, samples);
        EXPECT_EQ(copy.size(), plain.size());
        EXPECT_EQ(copy[plain.size() - 1], plain.back());
        EXPECT_EQ(samples[c.reserved / 2], plain[c.reserved / 2]);
    }
}

// A column moved from, moved over or cleared holds no samples and takes new ones, which read back as they were
// pushed, poses equal to the one before among them (a player who stands still).
TEST(PlayerSamples, AColumnMovedFromOrClearedIsEmptyAndTakesNewSamples)
{
    auto plain = walk(0, 70);
    for (std::size_t i = 20; i < 50; ++i) {
        plain[i].position = plain[19].position;
        plain[i].yaw = plain[19].yaw;
        plain[i].pitch = plain[19].pitch;
    }
    const auto later = walk(500, 45);
    const auto filled = [](const std::vector<PlayerSample>& samples) {
        PlayerSamples ours;
        for (const auto& s : samples)
            ours.push_back(s);
        return ours;
    };
    const auto reads_back = [](const PlayerSamples& ours, const std::vector<PlayerSample>& want) {
        ASSERT_EQ(ours.size(), want.size());
        EXPECT_EQ(std::vector<PlayerSample>(ours.begin(), ours.end()), want);
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_EQ(ours[i], want[i]) << "sample " << i;
        EXPECT_EQ(ours.back(), want.back());
    };

    PlayerSamples from = filled(plain);
    const PlayerSamples to(std::move(from));
    reads_back(to, plain);
    EXPECT_TRUE(from.empty()); // NOLINT(bugprone-use-after-move): a moved-from column is used again
    for (const auto& s : later)
        from.push_back(s);
    reads_back(from, later);

    PlayerSamples source = filled(plain);
    PlayerSamples over = filled(later);
    over = std::move(source);
    reads_back(over, plain);
    EXPECT_TRUE(source.empty()); // NOLINT(bugprone-use-after-move)
    for (const auto& s : later)
        source.push_back(s);
    reads_back(source, later);

    over.clear();
    EXPECT_TRUE(over.empty());
    for (const auto& s : later)
        over.push_back(s);
    reads_back(over, later);
}


// A column copied or moved while a block is half written (as the players' list moves its columns when it grows in
// the middle of a read) goes on from its last pose and that pose's step: the samples pushed on it after read back
// as those of a column that was never copied or moved.
TEST(PlayerSamples, AColumnCopiedOrMovedInTheMiddleOfABlockGoesOnFromItsLastStep)
{
    auto plain = walk(0, 100);
    for (std::size_t i = 0; i < plain.size(); ++i)
        plain[i].yaw = float(i * i % 97) - 45; // a turn whose step changes from sample to sample
    const std::size_t before = 77; // the 14th pose of the second block
    const auto first_part = [&] {
        PlayerSamples ours;
        for (std::size_t i = 0; i < before; ++i)
            ours.push_back(plain[i]);
        return ours;
    };
    const std::function<PlayerSamples(PlayerSamples&)> ways[] = {
        [](PlayerSamples& from) { return PlayerSamples(from); },
        [](PlayerSamples& from) {
            PlayerSamples to(walk(900, 3));
            to = from;
            return to;
        },
        [](PlayerSamples& from) { return PlayerSamples(std::move(from)); },
        [](PlayerSamples& from) {
            PlayerSamples to(walk(900, 3));
            to = std::move(from);
            return to;
        },
    };
    const char* names[] = { "copied", "copied over another", "moved", "moved over another" };
    for (std::size_t w = 0; w < std::size(ways); ++w) {
        SCOPED_TRACE(names[w]);
        PlayerSamples from = first_part();
        PlayerSamples ours = ways[w](from);
        for (std::size_t i = before; i < plain.size(); ++i)
            ours.push_back(plain[i]);
        expect_reads_back(ours, plain);
        EXPECT_EQ(std::vector<PlayerSample>(ours.begin(), ours.end()), plain);
    }
}

// The poses of a column's last block wait to be coded until the next block starts: every reader finds them before
// that, at a block's edge and off it, through a const view that codes nothing; the bytes they will take are told
// before they are coded; and a column copied, moved, handed its room or cleared while they wait goes on as one that
// never was.
TEST(PlayerSamples, ThePosesOfTheLastBlockReadBackBeforeTheyAreCoded)
{
    auto plain = walk(10, 260);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        plain[i].yaw = float(i * i % 97) - 45;
        plain[i].position.x = float(i * 37 % 1001) / 8;
    }
    for (std::size_t cut : { 1, 2, 63, 64, 65, 127, 128, 129, 200 }) {
        SCOPED_TRACE("after " + std::to_string(cut));
        const std::vector<PlayerSample> head(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(cut));
        PlayerSamples ours;
        for (const auto& s : head)
            ours.push_back(s);
        const PlayerSamples& view = ours;
        expect_reads_back(view, head);
        EXPECT_EQ(std::vector<PlayerSample>(view.begin(), view.end()), head);
        EXPECT_EQ(std::vector<PlayerSample>(std::make_reverse_iterator(view.end()),
                      std::make_reverse_iterator(view.begin())),
            std::vector<PlayerSample>(head.rbegin(), head.rend()));
        for (std::size_t i = 0; i < cut; ++i) {
            const auto found = std::lower_bound(view.begin(), view.end(), head[i].tick,
                [](const PlayerSample& s, std::uint32_t tick) { return s.tick < tick; });
            ASSERT_EQ(found - view.begin(), static_cast<std::ptrdiff_t>(i));
            ASSERT_EQ(*found, head[i]);
            ASSERT_EQ(view.skip_through(head[i].tick, view.begin()) - view.begin(), static_cast<std::ptrdiff_t>(i + 1));
        }

        // The bytes told before the poses are coded are those they take once coded, and telling codes nothing.
        const std::size_t told = view.pose_bytes_written();
        const std::size_t told_with_starts = view.pose_column_bytes();
        EXPECT_EQ(view.pose_bytes_written(), told);
        EXPECT_LE(view.pose_bytes_coded(), told);
        PlayerSamples handed(ours);
        handed.pose_room();
        EXPECT_EQ(handed.pose_bytes_written(), told);
        EXPECT_EQ(handed.pose_column_bytes(), told_with_starts);

        PlayerSamples copy(ours);
        PlayerSamples assigned(walk(900, 70));
        assigned = ours;
        PlayerSamples moved_from(ours);
        PlayerSamples moved(std::move(moved_from));
        PlayerSamples cleared(ours);
        cleared.clear();
        EXPECT_TRUE(cleared.empty());
        PlayerSamples* const columns[] = { &ours, &copy, &assigned, &moved, &handed };
        const char* names[] = { "itself", "copied", "copied over another", "moved", "handed its room" };
        for (std::size_t c = 0; c < std::size(columns); ++c) {
            SCOPED_TRACE(names[c]);
            for (std::size_t i = cut; i < plain.size(); ++i)
                columns[c]->push_back(plain[i]);
            expect_reads_back(*columns[c], plain);
            EXPECT_EQ(std::vector<PlayerSample>(columns[c]->begin(), columns[c]->end()), plain);
        }
        for (const auto& s : head)
            cleared.push_back(s);
        expect_reads_back(cleared, head);
    }
}

// A column is read by several threads at once once the read is done (conversions, pages): every const road (walks
// both ways, look-ups, bisection, the bytes told, copies, comparison), from threads that start together, gives what
// it gives alone, its last block's poses waiting or not. Run where threads are watched for races, a const road that
// wrote to the column would be one.
TEST(PlayerSamples, AColumnReadFromManyThreadsAtOnceReadsAsItDoesAlone)
{
    const auto plain = walk(40, 200);
    for (std::size_t cut : { 64, 130, 200 }) {
        SCOPED_TRACE("after " + std::to_string(cut));
        const std::vector<PlayerSample> head(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(cut));
        const PlayerSamples ours(head);
        const std::size_t written = ours.pose_bytes_written();
        const std::size_t column = ours.pose_column_bytes();
        constexpr int threads = 6;
        std::vector<int> wrong(threads, 0);
        {
            std::vector<std::jthread> readers;
            for (int t = 0; t < threads; ++t)
                readers.emplace_back([&, t] {
                    for (int turn = 0; turn < 4; ++turn) {
                        std::size_t i = 0;
                        for (auto it = ours.begin(); it != ours.end(); ++it, ++i)
                            wrong[t] += *it != head[i];
                        for (auto it = ours.end(); it != ours.begin();)
                            wrong[t] += *--it != head[--i];
                        for (std::size_t k = 0; k < cut; k += 5)
                            wrong[t] += ours[k] != head[k];
                        wrong[t] += ours.front() != head.front();
                        wrong[t] += ours.back() != head.back();
                        const auto found = std::lower_bound(ours.begin(), ours.end(), head[cut / 2].tick,
                            [](const PlayerSample& s, std::uint32_t tick) { return s.tick < tick; });
                        wrong[t] += *found != head[cut / 2];
                        wrong[t] += ours.pose_bytes_written() != written;
                        wrong[t] += ours.pose_column_bytes() != column;
                        const PlayerSamples copy(ours);
                        wrong[t] += !(copy == ours);
                    }
                });
        }
        EXPECT_EQ(wrong, std::vector<int>(threads, 0));
    }
}

} // namespace

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Freed memory is poisoned by the sanitizer, a block still held is not.
bool given_back(const void* room) { return __asan_address_is_poisoned(room) != 0; }
#endif

// Every float's bits scattered from sample to sample, finite: each pose takes its longest.
std::vector<PlayerSample> scattered(std::size_t n, std::uint32_t seed)
{
    std::vector<PlayerSample> samples;
    for (std::uint32_t i = 0; i < n; ++i) {
        const auto bits = [&](std::uint32_t k) {
            std::uint32_t x = (i * 5 + k + seed) * 0x9E3779B9u;
            x ^= x >> 15;
            x *= 0x85EBCA6Bu;
            x ^= x >> 13;
            return std::bit_cast<float>(x & 0xBFFFFFFFu);
        };
        PlayerSample s;
        s.tick = 10 + i;
        s.position = { bits(0), bits(1), bits(2) };
        s.yaw = bits(3);
        s.pitch = bits(4);
        s.team = 3;
        s.alive = true;
        samples.push_back(s);
    }
    return samples;
}

} // namespace

// While a batch keeps the rooms, the next column that fits takes the room the last one gave back, its bytes written
// all over by poses at their longest, and reads back only its own poses by every road; a column that does not fit
// gets a room of its own. A room comes back at the size it was made, past the count kept rooms go back at once, and
// the last keeper gone, every room kept goes back.
TEST(PoseRooms, ARoomKeptForTheNextColumnReadsBackOnlyItsOwnPoses)
{
    using cs2_demo::pose_rooms::kept_count;
    using cs2_demo::pose_rooms::kept_memory;
    ASSERT_EQ(kept_count(), 0u);
    const auto long_poses = scattered(20'000, 7);
    std::vector<PlayerSample> still = walk(500, 9'000);
    for (std::size_t i = 3'000; i < still.size(); ++i) { // a player who stops and stands
        still[i].position = still[2'999].position;
        still[i].yaw = still[2'999].yaw;
        still[i].pitch = still[2'999].pitch;
    }

    std::optional<cs2_demo::KeepPoseRooms> keeper;
    keeper.emplace();
    const void* room = nullptr;
    {
        PlayerSamples first;
        first.reserve(300'000);
        for (const auto& s : long_poses)
            first.push_back(s);
        room = first.pose_room();
    }
    EXPECT_EQ(kept_count(), 1u);
    // What its poses wrote, not the room's megabytes.
    EXPECT_GE(kept_memory(), long_poses.size() * sizeof(PlayerSamples::Pose));
    EXPECT_LT(kept_memory(), std::size_t{2} << 20);
    {
        PlayerSamples again;
        again.reserve(200'000);
        EXPECT_EQ(again.pose_room(), room) << "the kept room is taken again";
        EXPECT_EQ(kept_count(), 0u);
        EXPECT_EQ(kept_memory(), 0u);
        for (const auto& s : still)
            again.push_back(s);
        expect_reads_back(again, still);
        std::size_t i = 0;
        for (auto it = again.begin(); it != again.end(); ++it, ++i)
            ASSERT_EQ(*it, still[i]) << "walked, sample " << i;
        const PlayerSamples copy(again);
        EXPECT_EQ(copy, again);
        EXPECT_EQ(again.pose_bytes_written(), PlayerSamples(still).pose_bytes_written());
    }
    EXPECT_EQ(kept_count(), 1u);
    {
        // Larger than the room kept, or less than half of it: a room of its own each, and the kept one stays kept.
        PlayerSamples larger;
        larger.reserve(400'000);
        EXPECT_NE(larger.pose_room(), room);
        PlayerSamples far_smaller;
        far_smaller.reserve(60'000);
        EXPECT_NE(far_smaller.pose_room(), room);
        // Asked for less before, the room fits what it was made for.
        PlayerSamples as_made;
        as_made.reserve(300'000);
        EXPECT_EQ(as_made.pose_room(), room) << "a room comes back at the size it was made";
    }

    // Past the count: the rooms kept stay within it, the others go back as they come.
    {
        std::vector<PlayerSamples> many(cs2_demo::most_kept_pose_rooms + 8);
        for (auto& samples : many)
            samples.reserve(300'000);
    }
    EXPECT_EQ(kept_count(), cs2_demo::most_kept_pose_rooms);

    // A second keeper ends first: the rooms stay for the batch still going; the last one gone, every room goes.
    std::optional<cs2_demo::KeepPoseRooms> second;
    second.emplace();
    second.reset();
    EXPECT_EQ(kept_count(), cs2_demo::most_kept_pose_rooms);
    keeper.reset();
    EXPECT_EQ(kept_count(), 0u);
    EXPECT_EQ(kept_memory(), 0u);
    {
        PlayerSamples alone;
        alone.reserve(300'000);
    }
    EXPECT_EQ(kept_count(), 0u) << "without a keeper a room goes back as it is given";
}

// The rooms kept hold at most the keeper's bound of memory, counted by the pages their columns wrote: rooms that would
// take more go back as they come.
TEST(PoseRooms, TheRoomsKeptHoldNoMoreMemoryThanTheBound)
{
    using cs2_demo::pose_rooms::kept_count;
    using cs2_demo::pose_rooms::kept_memory;
    constexpr std::size_t bound = std::size_t{4} << 20;
    const auto poses = scattered(20'000, 3); // some 440 KB of poses each, past the lead's small pages
    std::optional<cs2_demo::KeepPoseRooms> keeper;
    keeper.emplace(bound);
    std::size_t one = 0;
    const void* room = nullptr;
    {
        std::vector<PlayerSamples> columns(12);
        for (auto& column : columns) {
            column.reserve(300'000);
            for (const auto& s : poses)
                column.push_back(s);
        }
        room = columns.back().pose_room();
        columns.pop_back();
        one = kept_memory();
        ASSERT_GT(one, poses.size() * sizeof(PlayerSamples::Pose));
    }
    EXPECT_LE(kept_memory(), bound);
    EXPECT_GT(kept_memory(), bound - one) << "kept up to the bound";
    EXPECT_EQ(kept_count(), bound / one);
    keeper.reset();
    EXPECT_EQ(kept_count(), 0u);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_TRUE(given_back(room)) << "the first room kept is freed as the keeper goes";
#else
    (void)room;
#endif
}

// A room kept is handed to a column that asks for fewer bytes than it holds, up to half of them fewer: the pages the
// column before wrote past what this one asked for are of no use to it, and go, so that a shorter match's read holds
// no more memory for its column than it would in a room of its own, and the room comes back holding only what the
// poses within its asked bytes wrote.
TEST(PoseRooms, ARoomLentForFewerBytesHoldsNoPagesPastThem)
{
    using cs2_demo::pose_rooms::kept_count;
    using cs2_demo::pose_rooms::kept_memory;
    using Allocator = cs2_demo::PoseAllocator<std::uint8_t>;
    ASSERT_EQ(kept_count(), 0u);
    std::optional<cs2_demo::KeepPoseRooms> keeper;
    keeper.emplace();
    const void* room = nullptr;
    std::size_t full = 0;
    {
        // Poses at their longest fill nearly the whole room.
        const auto poses = scattered(200'000, 11);
        PlayerSamples first;
        first.reserve(poses.size());
        for (const auto& s : poses)
            first.push_back(s);
        room = first.pose_room();
        ASSERT_GT(first.pose_bytes_written(), first.pose_room_bytes() / 10 * 9);
    }
    ASSERT_EQ(kept_count(), 1u);
    full = kept_memory();
    std::size_t asked = 0;
    {
        PlayerSamples shorter;
        shorter.reserve(120'000);
        ASSERT_EQ(shorter.pose_room(), room) << "the kept room is lent";
        asked = shorter.pose_room_bytes();
        ASSERT_GT(full, Allocator::lead + asked + (std::size_t{256} << 10)) << "the first column wrote past it";
        const std::vector<PlayerSample> still = walk(40, 5'000);
        for (const auto& s : still)
            shorter.push_back(s);
        expect_reads_back(shorter, still);
    }
    ASSERT_EQ(kept_count(), 1u);
    // The lead's pages and the asked bytes' own, give or take a page at either end.
    EXPECT_LE(kept_memory(), Allocator::lead + asked + 2 * 4096) << "pages past the asked bytes are still held";
    {
        // Back at the size it was made, it is taken whole again, and holds what was left of it.
        PlayerSamples as_made;
        as_made.reserve(200'000);
        EXPECT_EQ(as_made.pose_room(), room);
        const auto poses = scattered(200'000, 5);
        for (const auto& s : poses)
            as_made.push_back(s);
        expect_reads_back(as_made, poses);
    }
    keeper.reset();
    EXPECT_EQ(kept_count(), 0u);
}

// Reads on many threads take and give back rooms at once while batches begin and end and give their rooms back: each
// column reads back its own poses whatever room it got, no room is freed twice or used once freed (which the address
// sanitizer tells), and once the last batch is gone nothing stays kept, a room given back as a batch ended included.
TEST(PoseRooms, ColumnsOnManyThreadsReadBackTheirOwnPosesWhileBatchesComeAndGo)
{
    using cs2_demo::pose_rooms::kept_count;
    using cs2_demo::pose_rooms::kept_memory;
    ASSERT_EQ(kept_count(), 0u);
    constexpr int threads = 6;
    constexpr int turns = 24;
    std::vector<std::vector<PlayerSample>> poses;
    for (std::uint32_t t = 0; t < threads; ++t)
        poses.push_back(scattered(3'000 + 500 * t, t));
    std::vector<int> wrong(threads, 0);
    std::atomic<int> running{threads};
    {
        std::vector<std::jthread> readers;
        for (int t = 0; t < threads; ++t)
            readers.emplace_back([&, t] {
                const auto& own = poses[static_cast<std::size_t>(t)];
                for (int turn = 0; turn < turns; ++turn) {
                    // Rooms of three sizes, each within twice the others: taken for fewer bytes, and for more.
                    PlayerSamples column;
                    column.reserve(std::size_t{150'000} + 50'000 * static_cast<std::size_t>((t + turn) % 3));
                    for (const auto& s : own)
                        column.push_back(s);
                    std::size_t i = 0;
                    for (auto it = column.begin(); it != column.end(); ++it, ++i)
                        wrong[t] += *it != own[i];
                    wrong[t] += i != own.size();
                    // Grown past its room into another.
                    if (turn % 5 == 0) {
                        PlayerSamples grown(column);
                        for (const auto& s : scattered(150'000, 99))
                            if (s.tick > grown.back().tick)
                                grown.push_back(s);
                        wrong[t] += grown[own.size() - 1] != own.back();
                    }
                }
                --running;
            });
        std::optional<cs2_demo::KeepPoseRooms> keeper;
        for (int batch = 0; running > 0; ++batch) {
            keeper.emplace();
            std::this_thread::yield();
            if (batch % 4 == 0)
                cs2_demo::pose_rooms::give_back_kept();
            keeper.reset();
        }
    }
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(wrong[t], 0) << "thread " << t;
    EXPECT_EQ(kept_count(), 0u);
    EXPECT_EQ(kept_memory(), 0u);
}
