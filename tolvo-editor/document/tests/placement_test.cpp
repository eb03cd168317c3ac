// The placement test over a box map, the free-spot search, and the in-game path rows.
#include "tolvo-editor/document/arena_checks.h"
#include "tolvo-editor/document/tests/box_probe.h"
#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using editor::test::BoxProbe;
using editor::test::SolidBox;
using editor::validate::MoveTo;
using editor::validate::Point3;

// Floor top at 0 for x below 1000; a ceiling over x in [0, 100] whose height the case sets; a hole beyond x 1000.
BoxProbe room(float ceiling)
{
    // The ceiling slab covers x 0 to 100 and y -50 to 50, so a spot at x -500 has open sky
    // whatever height is passed. The floor slab ends at x 1000, and nothing lies beyond it to
    // stand on.
    return BoxProbe(std::vector<SolidBox> {
        { { -2000, -2000, -64 }, { 1000, 2000, 0 } },
        { { 0, -50, ceiling }, { 100, 50, ceiling + 50 } },
    });
}

// A case with an empty message must give no problem, and its fix is then not looked at. With a
// message, a fix of nullopt means the problem must come without an action.
struct Case {
    std::string name;
    float ceiling;
    Point3 spot;
    std::string message; // empty: no problem
    std::optional<Point3> fix;
};

TEST(Placement, FindingsAndSnapTargets)
{
    // Floating is reported ahead of a poor fit: at 10 u up under a ceiling of 15.8 the message is
    // about the floor. The limits for room differ too: a bot on the floor passes at 15.5 and fails
    // at 15.4, while a straight drop is taken at 15.9 and refused at 15.8. Distances are rounded
    // in the text, so 4.01 reads as 4 u. The search has a limited reach: from x 1060 it finds the
    // edge 60 away, but from 1200 the floor 200 away gives no fix.
    const std::vector<Case> cases = {
        { "FourAboveIsOnTheFloor", 500, { -500, 0, 4 }, "", std::nullopt },
        { "JustOverFourFloats", 500, { -500, 0, 4.01f }, "Bot 3 floats 4 u above the floor.", Point3 { -500, 0, 0 } },
        // 10 above, with the room at the floor exactly enough: dropped straight down without a search.
        { "FloatsOverRoomEnough", 15.9f, { 50, 0, 10 }, "Bot 3 floats 10 u above the floor.", Point3 { 50, 0, 0 } },
        // 15.8 of room: the search finds open floor on the first ring that leaves the ceiling, at +X (52 out).
        { "FloatsUnderALowCeiling", 15.8f, { 50, 0, 10 }, "Bot 3 floats 10 u above the floor.", Point3 { 102, 0, 0 } },
        { "SunkIntoTheMap", 500, { -500, 0, -12 }, "Bot 3 stands in the map (12 u under its surface).",
          Point3 { -500, 0, 0 } },
        { "RoomOfFifteenAndAHalfFits", 15.5f, { 50, 0, 0 }, "", std::nullopt },
        { "RoomOfFifteenPointFourDoesNot", 15.4f, { 50, 0, 0 },
          "Bot 3 doesn't fit: the map is 15 u from its middle, the player hull needs 16.", Point3 { 102, 0, 0 } },
        { "OverAHole", 500, { 1200, 0, 0 }, "Bot 3 has no floor under it.", std::nullopt },
        { "AtTheHolesEdge", 500, { 1060, 0, 0 }, "Bot 3 has no floor under it.", Point3 { 1000, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor::validate::Problems problems;
        editor::validate::check_placement(room(c.ceiling), problems, "b3", std::nullopt, "Bot 3", false, c.spot);
        if (c.message.empty()) {
            EXPECT_TRUE(problems.empty());
            continue;
        }
        // A fatal check, because the lines below index the first problem. It ends the test, so
        // later cases don't run after it fails.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].code, "placement");
        EXPECT_EQ(problems[0].level, 2);
        EXPECT_EQ(problems[0].message, c.message);
        EXPECT_EQ(problems[0].object_id, "b3");
        if (!c.fix) {
            EXPECT_FALSE(problems[0].action);
            continue;
        }
        ASSERT_TRUE(problems[0].action);
        // The action is an optional variant; get_if gives null when it holds another kind of
        // action, which the next check catches before the pointer is used.
        const auto* move = std::get_if<MoveTo>(&*problems[0].action);
        ASSERT_TRUE(move);
        EXPECT_EQ(move->label, "Snap out");
        EXPECT_NEAR(move->x, (*c.fix)[0], 0.01);
        EXPECT_NEAR(move->y, (*c.fix)[1], 0.01);
        EXPECT_NEAR(move->z, (*c.fix)[2], 0.01);
    }
}

TEST(Placement, AVariantEndCarriesItsKeyIntoTheEntryAndItsFix)
{
    editor::validate::Problems problems;
    // The label is the start of the sentence and the finding its end, so "ends where it" runs
    // straight into "floats 30 u above the floor.". The true argument shows up twice in the
    // result, as on_key in the entry and as a which of 1 in the fix.
    editor::validate::check_placement(room(500), problems, "b1", "v2", "Bot 1's Wide swing ends where it", true,
                                      { -500, 0, 30 });
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].message, "Bot 1's Wide swing ends where it floats 30 u above the floor.");
    EXPECT_EQ(problems[0].key_id, "v2");
    EXPECT_TRUE(problems[0].on_key);
    EXPECT_EQ(std::get<MoveTo>(*problems[0].action).which, 1);
}

// A place holds the distance from the plan, the second it happened and the height difference, in
// that order. The time is what the preview action must carry; it is unused when no row is
// expected.
struct PathCase {
    std::string name;
    std::string bots;
    std::vector<editor::validate::RealPlace> places;
    std::string message; // empty: no row
    double time = 0;
};

TEST(RealPaths, RowsOfTheLastCheckInGame)
{
    const double nan = std::nan("");
    // When two places tie at 30 u, the later one supplies both the time and the height, and the
    // others are merely counted. A height difference of 16 is left out of the text while 16.7 is
    // told as 17 u. A bot without a name is called by its position, a variant by its recipe's kind
    // or else "Variant", and a deleted bot by the ids alone.
    const std::vector<PathCase> cases = {
        { "OnePlace", R"([{"Id":"b1","Name":"Ann","Variants":[{"Id":"v1","Name":"Peek"}]}])", { { 23.4, 1.25, 3 } },
          "In game, Ann's Peek parts from its plan by up to 23 u at 1.25 s (input driver).", 1.25 },
        { "ThreePlacesLastOfTheLargestWins", R"([{"Id":"b1","Variants":[{"Id":"v1"}]}])",
          { { 30, 1, 2 }, { 12, 2, nan }, { 30, 3.456, 16.7 } },
          "In game, Bot 1's Variant parts from its plan by up to 30 u at 3.46 s, 17 u in height, and in 2 more places "
          "(input driver).",
          3.456 },
        { "TwoPlacesHeightSixteen", R"([{"Id":"b1","Variants":[{"Id":"v1","Recipe":{"Kind":"Hold"}}]}])",
          { { 10, 1, 16 }, { 8, 2, 0 } }, "In game, Bot 1's Hold parts from its plan by up to 10 u at 1.00 s, and in "
                                          "1 more place (input driver).",
          1 },
        { "BotDeletedSinceTheCheck", "[]", { { 9.5, 0.5, 0 } },
          "In game, b1's v1 parts from its plan by up to 10 u at 0.50 s (input driver).", 0.5 },
        { "NoPlaces", "[]", {}, "" },
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto arena = editor::test::parse_value(R"({"Bots":)" + c.bots + "}");
        auto facts = editor::validate::read_facts(arena, {},
                                                  { { "b1", "v1", "input", c.places } });
        editor::validate::Problems problems;
        editor::validate::real_path_problem(facts, nullptr, problems);
        if (c.message.empty()) {
            EXPECT_TRUE(problems.empty());
            continue;
        }
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].code, "real_path");
        EXPECT_EQ(problems[0].message, c.message);
        EXPECT_EQ(problems[0].object_id, "b1");
        EXPECT_EQ(problems[0].key_id, "v1");
        // The action keeps the exact time: the message says 3.46 s, but the preview goes to 3.456.
        EXPECT_EQ(problems[0].action, (std::optional<editor::validate::ProblemAction>(editor::validate::PreviewAt { c.time })));
    }
}

TEST(ProblemMarks, WorstWarningOrErrorPerObjectAndKey)
{
    using editor::validate::problem_entry;
    using editor::validate::ProblemSeverity;
    // The note on b1 gives no mark, and neither does the error without an object, though that
    // error still counts for has_errors. For b2 the error outranks the warning, giving 2.
    editor::validate::Problems problems = {
        problem_entry(ProblemSeverity::Note, "offset_unchecked", "b1", "n"),
        problem_entry(ProblemSeverity::Warning, "holder_blind", "b2", "w"),
        problem_entry(ProblemSeverity::Error, "placement", "b2", "e"),
        problem_entry(ProblemSeverity::Warning, "path_in_wall", "b2", "k"),
        problem_entry(ProblemSeverity::Error, "no_spawn", std::nullopt, "x"),
    };
    // Moves the path_in_wall warning to b2's key, so it gets a mark of its own with level 1 rather
    // than being hidden behind the object's error.
    problems[3].on_key = true;
    const auto marks = editor::validate::problem_marks(problems);
    const editor::validate::ProblemMarks expected = { { { "b2", false }, 2 }, { { "b2", true }, 1 } };
    EXPECT_EQ(marks, expected);
    EXPECT_TRUE(editor::validate::has_errors(problems));
    // Takes out the placement error, then the no_spawn error that is still last. One note and two
    // warnings remain.
    problems.erase(problems.begin() + 2);
    problems.pop_back();
    EXPECT_FALSE(editor::validate::has_errors(problems)); // warnings and notes never block
}

} // namespace
