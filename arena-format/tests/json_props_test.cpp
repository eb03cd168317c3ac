/*
 * Checks how an arena's props become collision geometry, from JSON text to a hash. A prop's model
 * or size gives a box around its own origin, scale, yaw and position turn that into eight world
 * corners, and the corners are cut into twelve triangles a prop. The fingerprint tests then
 * compare hashes of props that differ in place or yaw, and the last test checks the hash function
 * alone. The tests share no state: each parses its own text with the json helper.
 */
#include "arena-format/json/props.h"
#include "arena-format/json/siphash.h"

#include "arena-format/tests/json_value.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace {

using namespace arena::json;
using arena_test::json;

TEST(PropBoxes, ModelNamesWinOverSizeOnlyWhenExact)
{
    struct Case {
        std::string text;
        std::optional<PropBox> expected;
    };
    // A known model name decides the box and Size is ignored, so "Cube" stays 32 units wide beside
    // a Size of 1. The match is case-sensitive: "cube", like a Model that is no string, falls back
    // to Size. A Size box is centred in X and Y but stands on Z 0, so 4, 2, 6 gives -2, -1, 0 to
    // 2, 1, 6. A zero side gives no box.
    const Case cases[] = {
        { R"({"Model": "Cube", "Size": {"X": 1, "Y": 1, "Z": 1}})", PropBox { { -16, -16, -16 }, { 16, 16, 16 } } },
        { R"({"Model": "cube", "Size": {"X": 1, "Y": 1, "Z": 1}})", PropBox { { -0.5f, -0.5f, 0 }, { 0.5f, 0.5f, 1 } } },
        { R"({"Model": "Crate"})", PropBox { { -41.3f, -41.3f, 0 }, { 41.3f, 43.4f, 60.5f } } },
        { R"({"Model": 3, "Size": {"X": 4, "Y": 2, "Z": 6}})", PropBox { { -2, -1, 0 }, { 2, 1, 6 } } },
        { R"({"Size": {"X": 10, "Y": 0, "Z": 10}})", std::nullopt },
        { R"({"Model": "Nothing"})", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(prop_model_box(json(c.text)), c.expected);
    }
}

TEST(PropBoxes, ScaleMustLieInZeroToSixteen)
{
    struct Case {
        std::string scale;
        bool placed;
    };
    // The range excludes 0 and includes 16. A Scale written as a string does not keep the prop
    // from being placed.
    const Case cases[] = { { "16", true }, { "16.0001", false }, { "0", false }, { "-1", false }, { "0.5", true },
        { "\"2\"", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        auto prop = json(R"({"Model": "Cube", "Pos": {"X": 0, "Y": 0, "Z": 0}, "Scale": )" + c.scale + "}");
        EXPECT_EQ(prop_world_box(prop).has_value(), c.placed);
    }
    EXPECT_FALSE(prop_world_box(json(R"({"Model": "Cube"})")).has_value()) << "no position";
}

TEST(PropBoxes, CornersAreScaledTurnedAndMoved)
{
    auto turned = prop_world_box(json(R"({"Model": "Cube", "Pos": {"X": 0, "Y": 0, "Z": 0}, "Yaw": 90})"));
    ASSERT_TRUE(turned);
    // A quarter turn takes (x, y) to (-y, x), so corner 0 goes from (-16, -16) to (16, -16) while
    // Z stays. The tolerance absorbs the rounding of sine and cosine.
    EXPECT_NEAR((*turned)[0][0], 16, 1e-4);
    EXPECT_NEAR((*turned)[0][1], -16, 1e-4);
    EXPECT_NEAR((*turned)[0][2], -16, 1e-4);

    auto moved = prop_world_box(json(R"({"Model": "Cube", "Pos": {"X": 100, "Y": 200, "Z": 5}, "Scale": 2})"));
    ASSERT_TRUE(moved);
    // Scale applies before the move: 16 * 2 = 32, so X runs from 100 - 32 = 68 to 132. Corners 0
    // to 3 go round the bottom from the lowest X and Y, and 4 to 7 lie above them in the same
    // order.
    const PropCorners expected { { { 68, 168, -27 }, { 132, 168, -27 }, { 132, 232, -27 }, { 68, 232, -27 },
        { 68, 168, 37 }, { 132, 168, 37 }, { 132, 232, 37 }, { 68, 232, 37 } } };
    EXPECT_EQ(*moved, expected);
}

TEST(PropTriangles, TwelvePerEnabledPlacedPropInOrder)
{
    auto arena = json(R"({"Props": [
        {"Model": "Cube", "Pos": {"X": 0, "Y": 0, "Z": 0}},
        {"Model": "Cube", "Pos": {"X": 0, "Y": 0, "Z": 0}, "Enabled": false},
        {"Model": "Cube"},
        {"Size": {"X": 2, "Y": 2, "Z": 2}, "Pos": {"X": 10, "Y": 0, "Z": 0}}
    ]})");
    auto triangles = prop_triangles(arena);
    // The disabled prop and the one without a position add nothing, which leaves 2 * 12.
    ASSERT_EQ(triangles.size(), 24u);
    auto cube = *prop_world_box(arena.get_if<base::json::Object>()->find("Props")->get_if<base::json::Array>()->at(0));
    EXPECT_EQ(triangles[0], (PropTriangle { cube[0], cube[1], cube[2] }));
    EXPECT_EQ(triangles[4], (PropTriangle { cube[0], cube[1], cube[5] }));
    EXPECT_EQ(triangles[11], (PropTriangle { cube[3], cube[4], cube[7] }));
    // Triangle 12 is the first of the last prop, whose lowest corner is 10 - 2 / 2 = 9 in X.
    EXPECT_EQ(triangles[12][0], (Point3 { 9, -1, 0 }));
    EXPECT_TRUE(prop_triangles(json(R"({"Props": {}})")).empty());
    EXPECT_TRUE(prop_triangles(json(R"({"Props": []})")).empty());
    EXPECT_TRUE(prop_triangles(json("{}")).empty());
    // Only the boolean false switches a prop off; an Enabled that is no boolean, or a prop that is no object, is not
    // skipped for it (what cannot be placed gives nothing anyway).
    auto odd = json(R"({"Props": [{"Model": "Cube", "Pos": {"X": 0, "Y": 0, "Z": 0}, "Enabled": 0},
        {"Model": "Cube", "Pos": {"X": 0, "Y": 0, "Z": 0}, "Enabled": "no"}, 7]})");
    EXPECT_EQ(prop_triangles(odd).size(), 24u);
}

TEST(PropsFingerprint, ZeroWithoutTrianglesAndFollowsTheirPlaces)
{
    EXPECT_EQ(props_fingerprint(json(R"({"Props": [{"Model": "Cube", "Pos": {"X": 0, "Y": 0, "Z": 0},
        "Enabled": false}]})")),
        0u);
    EXPECT_EQ(props_fingerprint(json("{}")), 0u);
    auto here = json(R"({"Props": [{"Model": "Cube", "Pos": {"X": 0, "Y": 0, "Z": 0}}]})");
    auto there = json(R"({"Props": [{"Model": "Cube", "Pos": {"X": 1, "Y": 0, "Z": 0}}]})");
    auto turned = json(R"({"Props": [{"Model": "Cube", "Pos": {"X": 0, "Y": 0, "Z": 0}, "Yaw": 45}]})");
    auto first = props_fingerprint(here);
    // The low bit is set for a prop that has triangles, which keeps its fingerprint apart from the
    // 0 that means none.
    EXPECT_EQ(first & 1, 1u);
    EXPECT_EQ(props_fingerprint(here), first);
    EXPECT_NE(props_fingerprint(there), first);
    EXPECT_NE(props_fingerprint(turned), first);
}

// The core of the document fingerprints' hash checked against the published SipHash-2-4 vectors (key 00..0f,
// messages 00..n-1); the fingerprints use the same rounds with other counts.
TEST(SipHash, MatchesThePublishedVectors)
{
    // The key bytes 00 to 0f as two little-endian words, so byte 00 is the lowest of the first.
    const SipKey key { 0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL };
    std::array<std::uint8_t, 16> message {};
    for (std::size_t i = 0; i < message.size(); ++i)
        message[i] = static_cast<std::uint8_t>(i);
    // Lengths 0, 1 and 8 cover an empty message, a partial block and exactly one full eight-byte
    // block.
    EXPECT_EQ(siphash(std::span(message).first(0), key, 2, 4), 0x726fdb47dd0e0e31ULL);
    EXPECT_EQ(siphash(std::span(message).first(1), key, 2, 4), 0x74f839c593dc67fdULL);
    EXPECT_EQ(siphash(std::span(message).first(8), key, 2, 4), 0x93f5f5799a932462ULL);
}

} // namespace
