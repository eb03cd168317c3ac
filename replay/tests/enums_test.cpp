/*
 * Checks that the wire names of the replay enums match their numeric values and that reading a
 * name gives the value back. One template walks a list of expected names for each enum, so adding,
 * removing or reordering a value means changing the list too. A second test pins the exact error
 * texts for input that isn't a known name.
 */
#include "replay/enums.h"

#include "base/json/parse.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace replay;

// Every value of E, in the order of its numbers, gives the expected name and reads back from it in both forms.
template <typename E> void expect_wire_names(const std::vector<std::string_view>& names)
{
    // A length mismatch ends the helper here, before the loop can cast an index that has no name.
    ASSERT_EQ(std::size(WireNames<E>::names), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        auto value = static_cast<E>(i);
        EXPECT_EQ(wire_name(value), names[i]);
        // For `eco` the two texts are "eco" and {"eco":null}; both must read as the same value.
        for (std::string text : { fmt::format("\"{}\"", names[i]), fmt::format("{{\"{}\":null}}", names[i]) }) {
            auto document = base::json::parse(text).value();
            EXPECT_EQ(read_wire_enum<E>(document.root()).value(), value);
        }
    }
}

TEST(ReplayEnums, WireNamesInTheOrderOfTheValues)
{
    expect_wire_names<Source>({ "faceit", "valve", "other" });
    expect_wire_names<Side>({ "ct", "t" });
    expect_wire_names<RoundEndReason>({ "elimination", "bomb", "defuse", "time", "other" });
    expect_wire_names<BuyKind>({ "eco", "force", "full", "pistol" });
    expect_wire_names<GrenadeKind>({ "smoke", "flash", "he", "fire", "decoy" });
    expect_wire_names<BombEventKind>(
        { "pickup", "drop", "plant_start", "planted", "defuse_start", "defused", "exploded" });
    expect_wire_names<MarkerKind>({ "untraded_death", "team_flash", "died_with_grenades", "lost_advantage" });
}

TEST(ReplayEnums, OtherNamesAndNumbersAreRefused)
{
    auto error = [](std::string_view text) {
        auto document = base::json::parse(text).value();
        return read_wire_enum<BuyKind>(document.root()).error().to_string();
    };
    EXPECT_EQ(error(R"("Eco")"), "unknown variant `Eco`, expected one of `eco`, `force`, `full`, `pistol`");
    // The message shows 0 as `0.0` because the number is reported as floating point.
    EXPECT_EQ(error("0"), "invalid type: floating point `0.0`, expected a string or an object with one key");
    EXPECT_EQ(error(R"({"eco":1})"), "eco: invalid type: floating point `1.0`, expected null");
}

} // namespace
