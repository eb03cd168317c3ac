/*
 * Runs two functions that only compute, the size text and the update's percentage, over tables of
 * inputs and expected results. The rows sit where the result could slip: next to a change of unit,
 * on a half, past the total and at the largest 64-bit number. The size cases need a localizer,
 * since separators and units come from the language's texts; the percentage cases need no set-up.
 */
#include "core/text/format_size.h"
#include "core/sign_in/update.h"
#include "core/tests/languages.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(FormatSize, MegabytesRoundUpAndGigabytesToTheNearestTenth)
{
    auto registry = test::registry_of(test::public_languages());
    auto english = i18n::texts::localizer_for(*registry, "en");
    constexpr std::uint64_t mib = 1048576;
    constexpr std::uint64_t gib = 1073741824;
    struct Case {
        std::uint64_t bytes;
        const char* text;
    };
    const Case cases[] = {
        {0, "0 MB"},
        {1, "1 MB"},
        {mib, "1 MB"},
        {mib + 1, "2 MB"},
        {gib - 1, "1,023 MB"}, // rounding up would give 1024
        {gib, "1 GB"},
        {gib + gib / 4, "1.3 GB"}, // 1.25: halves round up
        {gib + gib * 24 / 100, "1.2 GB"},
        {gib * 996 / 100, "10 GB"},
        {std::numeric_limits<std::uint64_t>::max(), "17,179,869,184 GB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(matches::format_size(*english, c.bytes), c.text);
    }
    // The expected text is built from the message itself, so this pins which message and number an
    // exact 3 GB uses and leaves the Polish wording free to change.
    auto polish = i18n::texts::localizer_for(*registry, "pl");
    EXPECT_EQ(matches::format_size(*polish, gib * 3), i18n::localizer::text_with_numbers(*polish, "matches-size-gb-whole",
                                                                                         {{"whole", 3}}));
}

TEST(UpdatePercent, WholePerCentAtMostAHundred)
{
    constexpr auto max = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        std::uint64_t received;
        std::optional<std::uint64_t> total;
        std::optional<std::uint8_t> percent;
    };
    // Half of the largest value is 2^63 - 1 out of 2^64 - 1, just under 50 per cent, so rounding
    // down gives 49; the same product in 64 bits would wrap. A total of 0 and a missing total both
    // give nothing.
    const Case cases[] = {
        {0, 100, 0},          {1, 3, 33},         {2, 3, 66},           {100, 100, 100},
        {101, 100, 100},      {max, max, 100},    {max / 2, max, 49},   {max, 1, 100},
        {5, 0, std::nullopt}, {5, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.received) + " of " + (c.total ? std::to_string(*c.total) : "?"));
        EXPECT_EQ(routes::update::percent_of(c.received, c.total), c.percent);
    }
}

} // namespace
