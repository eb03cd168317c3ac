#include "arena-format/inputs/cut_inputs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

using arena::inputs::cut_inputs;
using arena::inputs::CutEnd;

// `count` ticks at `rate`, tick k holding k in its first value so that a cut shows which ticks it kept.
arena::Inputs ticks(std::uint64_t count, double rate = 64)
{
    arena::Inputs inputs;
    inputs.rate = rate;
    for (std::uint64_t k = 0; k < count; ++k)
        inputs.ticks.push_back({ .tick = k, .first = 0.5 * static_cast<double>(k), .second = -1 });
    inputs.extra_members.insert_or_assign("Source", "demo");
    return inputs;
}

struct Case {
    const char* name;
    std::uint64_t count;
    double frame_rate;
    std::uint64_t first;
    std::uint64_t last;
    CutEnd end;
    // The first and one past the last tick kept; none when nothing is.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> kept;
};

constexpr std::uint64_t huge = std::numeric_limits<std::uint64_t>::max();

const Case cases[] = {
    // Frames at 32 per second, inputs at 64: frame j lies at tick 2j.
    { "Frames10To20", 100, 32, 10, 20, CutEnd::last_frame, { { 20, 41 } } },
    { "Frames10ToTheEnd", 100, 32, 10, 20, CutEnd::recording_end, { { 20, 100 } } },
    { "LastFramePastTheTicks", 30, 32, 10, 20, CutEnd::last_frame, { { 20, 30 } } },
    { "FirstFrameAtTheTicksEnd", 100, 32, 50, 60, CutEnd::last_frame, std::nullopt },
    { "FirstFramePastTheTicks", 100, 32, 60, 70, CutEnd::recording_end, std::nullopt },
    { "NoTicks", 0, 32, 0, 10, CutEnd::recording_end, std::nullopt },
    { "NoTicksNoFrameRate", 0, 0, 0, 10, CutEnd::recording_end, std::nullopt },
    // A frame rate of 0 or less cannot place the frames: only the first tick, or all of them to the end.
    { "FrameRate0", 100, 0, 10, 20, CutEnd::last_frame, { { 0, 1 } } },
    { "FrameRate0ToTheEnd", 100, 0, 10, 20, CutEnd::recording_end, { { 0, 100 } } },
    { "NegativeFrameRate", 100, -32, 10, 20, CutEnd::last_frame, { { 0, 1 } } },
    // Rounded to the nearest tick, halves away from zero: frame 5 at 64/128 per frame is tick 2.5 -> 3, frame 6 at
    // 64/160 is 2.4 -> 2.
    { "HalfRoundsUp", 100, 128, 5, 5, CutEnd::last_frame, { { 3, 4 } } },
    { "BelowHalfRoundsDown", 100, 160, 6, 6, CutEnd::last_frame, { { 2, 3 } } },
    // The end never comes before the start, so a last frame before the first keeps nothing.
    { "LastBeforeFirst", 100, 32, 10, 5, CutEnd::last_frame, std::nullopt },
    // A last frame so far out that its tick saturates keeps every tick to the end instead of wrapping to none.
    { "SaturatedLastFrame", 100, 32, 10, huge, CutEnd::last_frame, { { 20, 100 } } },
    { "SaturatedFirstFrame", 100, 32, huge, huge, CutEnd::last_frame, std::nullopt },
};

class CutInputs : public testing::TestWithParam<Case> { };

TEST_P(CutInputs, KeepsTheTicksOfTheFrames)
{
    const Case& c = GetParam();
    arena::Inputs inputs = ticks(c.count);
    auto cut = cut_inputs(inputs, c.frame_rate, c.first, c.last, c.end);
    if (!c.kept) {
        EXPECT_FALSE(cut);
        return;
    }
    ASSERT_TRUE(cut);
    auto [from, to] = *c.kept;
    // Not renumbered or shifted: the same ticks with the same values, Rate and kept members.
    arena::Inputs expected = inputs;
    expected.ticks.assign(inputs.ticks.begin() + static_cast<std::ptrdiff_t>(from),
        inputs.ticks.begin() + static_cast<std::ptrdiff_t>(to));
    EXPECT_EQ(cut->ticks, expected.ticks);
    EXPECT_EQ(cut->rate, 64);
    EXPECT_EQ(cut->extra_members, inputs.extra_members);
}

INSTANTIATE_TEST_SUITE_P(Inputs, CutInputs, testing::ValuesIn(cases),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
