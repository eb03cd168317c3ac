// The radar's JSON form: exact compact text as the radar route and the game-art cache write it, and reading it back.
#include "core/game_art/radar_info.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using game_art::RadarInfo;
using game_art::RadarLevel;

// Each case pairs a record with its exact text, so field order, spacing and number form are all
// pinned; a harmless-looking change to the writer fails here.
TEST(RadarInfoJson, WritesTheCompactForm)
{
    struct Case {
        std::string name;
        RadarInfo radar;
        std::string json;
    };
    // JSON has no form for NaN or infinity, so the third case expects null for both, while the
    // finite 1e21 beside them is still written as a number.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Doubles keep a fraction even when whole: a scale of 2 comes out as 2.0 and -0.0 keeps its
    // sign, while width and height stay bare integers. 4294967295 is the largest 32-bit unsigned
    // value. In the last case the name holds a real quote, backslash and newline; the raw string
    // beside it shows their JSON escapes.
    const std::vector<Case> cases = {
        {"two levels",
         {.width = 1024,
          .height = 1024,
          .origin = {-2476.0, 3239.5},
          .scale = 4.4,
          .levels = {{.name = "default", .min_z = -16384, .max_z = -495},
                     {.name = "lower", .min_z = -16384, .max_z = -495.25}}},
         R"({"width":1024,"height":1024,"origin":[-2476.0,3239.5],"scale":4.4,"levels":[)"
         R"({"name":"default","min_z":-16384.0,"max_z":-495.0},{"name":"lower","min_z":-16384.0,"max_z":-495.25}]})"},
        {"no levels, whole scale", {.width = 0, .height = 7, .origin = {0, -0.0}, .scale = 2, .levels = {}},
         R"({"width":0,"height":7,"origin":[0.0,-0.0],"scale":2.0,"levels":[]})"},
        {"origin not finite",
         {.width = 1, .height = 1, .origin = {nan, 1e21}, .scale = std::numeric_limits<double>::infinity(),
          .levels = {}},
         R"({"width":1,"height":1,"origin":[null,1e+21],"scale":null,"levels":[]})"},
        {"level name escaped",
         {.width = 4294967295, .height = 1, .origin = {0.1, 0.2}, .scale = 1,
          .levels = {{.name = "a\"b\\c\n", .min_z = 0.5, .max_z = 1}}},
         R"({"width":4294967295,"height":1,"origin":[0.1,0.2],"scale":1.0,)"
         R"("levels":[{"name":"a\"b\\c\n","min_z":0.5,"max_z":1.0}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto json = game_art::to_json(c.radar);
        // Stops the test before the result is dereferenced, and prints the writer's own error.
        ASSERT_TRUE(json.has_value()) << json.error().to_string();
        EXPECT_EQ(*json, c.json);
    }
}

TEST(RadarInfoJson, ReadsWhatItWritesAndTheArrayForm)
{
    // The scale is given as the integer 5 and no level is passed; the single level checked below
    // comes from with_default_level.
    auto radar = RadarInfo::with_default_level(2048, 1024, {-3230.0, 1713.0}, 5);
    ASSERT_EQ(radar.levels.size(), 1u);
    EXPECT_EQ(radar.levels[0], (RadarLevel{.name = "default", .min_z = -16384, .max_z = 16384}));
    auto read = game_art::parse_radar_info(game_art::to_json(radar).value());
    ASSERT_TRUE(read.has_value()) << read.error().to_string();
    EXPECT_EQ(*read, radar);

    // Here the fields are told apart by position alone: width, height, origin, scale, levels, and
    // within a level name, min_z, max_z. Whole numbers are accepted for the doubles, and the
    // blanks around the value are ignored.
    auto arrays = game_art::parse_radar_info(R"( [2048, 1024, [-3230, 1713], 5, [["default", -16384, 16384]]] )");
    ASSERT_TRUE(arrays.has_value()) << arrays.error().to_string();
    EXPECT_EQ(*arrays, radar);
}

TEST(RadarInfoJson, RefusesWhatIsNotARadar)
{
    struct Case {
        std::string name;
        std::string json;
        std::string error;
    };
    // The columns count from 1 and are part of the expected text. A missing field is reported at
    // the closing brace of its object: column 47 for the record, 78 for the level. The short
    // origin is reported at its closing bracket, column 34, and a wrong number where it starts, so
    // -1 gives column 10, its minus sign.
    const std::vector<Case> cases = {
        {"missing levels", R"({"width":1,"height":1,"origin":[0,0],"scale":1})",
         "missing field `levels` at line 1 column 47"},
        {"short origin", R"({"width":1,"height":1,"origin":[0],"scale":1,"levels":[]})",
         "invalid length 1, expected an array of length 2 at line 1 column 34"},
        {"negative width", R"({"width":-1,"height":1,"origin":[0,0],"scale":1,"levels":[]})",
         "invalid value: integer `-1`, expected u32 at line 1 column 10"},
        {"level without name", R"({"width":1,"height":1,"origin":[0,0],"scale":1,"levels":[{"min_z":0,"max_z":1}]})",
         "missing field `name` at line 1 column 78"},
        {"not a record", "7", "invalid type: integer `7`, expected struct RadarInfo at line 1 column 1"},
        {"more after it", R"({"width":1,"height":1,"origin":[0,0],"scale":1,"levels":[]} x)",
         "text after the JSON value at line 1 column 61"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = game_art::parse_radar_info(c.json);
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error().to_string(), c.error);
    }
}

} // namespace
