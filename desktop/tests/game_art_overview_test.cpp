// The overview text of a map: its numbers and its vertical sections.
#include "desktop/game_art/overview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using desktop::game_art::overview_number;
using desktop::game_art::parse_overview_float;
using desktop::game_art::vertical_sections;
using game_art::RadarLevel;

// The whole text has to be one number. Spaces around it are allowed, but a tail as in "12abc" or a
// partial word such as "infinit" gives nothing. A number outside the range of double still counts:
// "1e999" reads as infinity and "1e-999" as 0.
TEST(OverviewFloat, ReadsDecimalNumbersAndTheWordsOnly)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"4.4", 4.4},     {" -2476 ", -2476}, {"+3", 3},        {".5", 0.5},   {"5.", 5},
        {"1e3", 1000},    {"1E-2", 0.01},     {"-1.5e+2", -150}, {"inf", inf}, {"-Infinity", -inf},
        {"1e999", inf},   {"-1e999", -inf},   {"1e-999", 0},     {"", std::nullopt}, {".", std::nullopt},
        {"1e", std::nullopt}, {"0x10", std::nullopt}, {"4,4", std::nullopt}, {"12abc", std::nullopt},
        {"+-1", std::nullopt}, {"infinit", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_overview_float(c.text), c.value);
    }
    // NaN is unequal even to itself, so it cannot go into the table above, where EXPECT_EQ would
    // fail on it.
    auto nan = parse_overview_float("NaN");
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(*nan));
}

TEST(OverviewNumber, TakesTheFirstLineWhoseFirstQuotedStringIsTheKey)
{
    struct Case {
        const char* name;
        const char* text;
        std::optional<double> scale;
    };
    // In "KeyLaterOnTheLine" the first line's key is "other", so the answer is 3 from the second
    // line. A value that is no number does not end the search: "abc" is skipped and 7 found.
    // Without a closing quote the value is the rest of the line, "6 ", read as 6.
    const Case cases[] = {
        {"Comment", "\"de_x\"\n{\n\t\"scale\"\t\"4.4\" // units per pixel\n}\n", 4.4},
        {"KeyLaterOnTheLine", "\"other\" \"scale\" \"2\"\n\"scale\" \"3\"\n", 3},
        {"KeyInComment", "// \"scale\" \"2\"\n", std::nullopt},
        {"CaseMatters", "\"Scale\" \"2\"\n", std::nullopt},
        {"BadValuePassedOver", "\"scale\" \"abc\"\n\"scale\" \"7\"\r\n", 7},
        {"UnquotedValueNotRead", "\"scale\" 5\n", std::nullopt},
        {"ValueToTheEndOfLine", "\"scale\" \"6 ", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(overview_number(c.text, "scale"), c.scale);
    }
}

TEST(VerticalSections, LevelsInTheirOrderWithValidNamesAndBounds)
{
    // Block and level names match in any case, so the second "lower" is a repeat and is dropped.
    // "flat" has no height, "lower-2" has a hyphen, "open" lacks its maximum and "bad" has a NaN
    // bound. "upper" shows that quotes are optional and that the last of two maximums wins, 300
    // over 200. The second block adds nothing.
    const char* text = R"("de_nuke"
{
	"pos_x" "-3453"
	"VerticalSections" // the levels
	{
		"Default" { "AltitudeMax" "10000" "AltitudeMin" "-495" }
		"Lower"
		{
			"AltitudeMin" "-10000"
			"AltitudeMax" "-495"
		}
		"lower" { "AltitudeMin" "0" "AltitudeMax" "1" }
		"flat" { "AltitudeMin" "5" "AltitudeMax" "5" }
		"lower-2" { "AltitudeMin" "0" "AltitudeMax" "1" }
		"open" { "AltitudeMin" "0" }
		"bad" { "AltitudeMin" "nan" "AltitudeMax" "1" }
		upper { AltitudeMin 100 AltitudeMax 200 AltitudeMax 300 }
	}
	"verticalsections" { "second" { "AltitudeMin" "0" "AltitudeMax" "1" } }
}
)";
    std::vector<RadarLevel> expected{{"default", -495, 10000}, {"lower", -10000, -495}, {"upper", 100, 300}};
    EXPECT_EQ(vertical_sections(text).levels, expected);
    // Entries dropped as invalid or repeated do not set the flag.
    EXPECT_FALSE(vertical_sections(text).cut);
}

// The levels "level_0" on, each 10 units high, in one block.
std::string levels_text(std::size_t count)
{
    // Level 3, for example, runs from 30 to 40. Names differ and each minimum is below its
    // maximum, so only the limit can drop a level.
    std::string text = "\"verticalsections\"\n{\n";
    for (std::size_t i = 0; i < count; ++i)
        text += "\t\"level_" + std::to_string(i) + "\" { \"AltitudeMin\" \"" + std::to_string(i * 10)
            + "\" \"AltitudeMax\" \"" + std::to_string(i * 10 + 10) + "\" }\n";
    return text + "}\n";
}

TEST(VerticalSections, ListsPastTheMostLevelsAreCutAfterTheFirst)
{
    using desktop::game_art::max_radar_levels;
    struct Case {
        std::size_t levels;
        std::size_t kept;
        bool cut;
    };
    const Case cases[] = {{max_radar_levels, max_radar_levels, false}, {max_radar_levels + 1, max_radar_levels, true},
                          {100'000, max_radar_levels, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        auto sections = vertical_sections(levels_text(c.levels));
        // Stops here on a wrong size, as back() on an empty list is undefined.
        ASSERT_EQ(sections.levels.size(), c.kept);
        EXPECT_EQ(sections.cut, c.cut);
        // The last level kept has index kept - 1, so the list was cut at its end. The factor 10.0
        // makes the bounds doubles; an integer variable inside the braces would be a narrowing
        // error.
        EXPECT_EQ(sections.levels.back(), (RadarLevel{"level_" + std::to_string(c.kept - 1), (c.kept - 1) * 10.0,
                                                      c.kept * 10.0}));
    }
    // Levels dropped for their names or as repeated do not count towards the most.
    std::string text = levels_text(max_radar_levels);
    // Two past the brace is the start of the first level's line, so the planted "level_0" precedes
    // the generated one.
    text.insert(text.find('{') + 2, "\t\"bad-name\" { \"AltitudeMin\" \"0\" \"AltitudeMax\" \"1\" }\n"
                                    "\t\"level_0\" { \"AltitudeMin\" \"0\" \"AltitudeMax\" \"1\" }\n");
    auto sections = vertical_sections(text);
    ASSERT_EQ(sections.levels.size(), max_radar_levels);
    EXPECT_FALSE(sections.cut);
    // A maximum of 1, not 10, shows that the first of two equal names is kept.
    EXPECT_EQ(sections.levels.front(), (RadarLevel{"level_0", 0, 1}));
}

TEST(VerticalSections, NamesOfSixtyFiveCharactersAndMissingBlocksGiveNoLevel)
{
    std::string long_name(65, 'a');
    // The bounds are valid, so only the name's length can drop this level.
    std::string text = "\"verticalsections\" { \"" + long_name + "\" { \"AltitudeMin\" \"0\" \"AltitudeMax\" \"1\" } }";
    EXPECT_TRUE(vertical_sections(text).levels.empty());
    EXPECT_TRUE(vertical_sections("\"scale\" \"4\"\n").levels.empty());
    // The key is there, but a string follows it where the block should open.
    EXPECT_TRUE(vertical_sections("\"verticalsections\" \"x\"").levels.empty());
}

} // namespace
