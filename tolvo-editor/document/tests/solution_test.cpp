// The arena's recorded solutions as the settings window lists and removes them.
#include "tolvo-editor/document/objects/solution.h"

#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using base::json::Value;
using editor::test::parse_value;
using editor::test::text_of;

TEST(Solutions, ListedWithTheirIdsNamesAndRevisions)
{
    const Value arena = parse_value(
        R"({"Solutions":[{"Id":"s1","Name":"Fast","RulesRevision":"r9"},{"Id":4,"Name":["x"]},"loose"]})");
    const auto solutions = editor::arena::solutions_of(arena);
    // The loose text is listed as well. Each entry's place in the list is thus its place in the
    // Solutions array, which is the index that remove_solution takes.
    ASSERT_EQ(solutions.size(), 3u);
    EXPECT_EQ(solutions[0].id(), "s1");
    EXPECT_EQ(solutions[0].name(), "Fast");
    EXPECT_EQ(solutions[0].rules_revision(), "r9");
    // Members of another type, and an element that is no object, read as empty texts.
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(solutions[i].id(), "");
        EXPECT_EQ(solutions[i].name(), "");
        EXPECT_EQ(solutions[i].rules_revision(), "");
    }
    // The same address shows that a solution refers to the arena's own element and holds no copy,
    // so the arena has to outlive the solutions listed from it.
    EXPECT_EQ(&solutions[2].value(), &arena.get_if<base::json::Object>()->find("Solutions")->get_if<base::json::Array>()->at(2));
    // An object where the array should be gives an empty list, even though it has an Id of its
    // own.
    EXPECT_TRUE(editor::arena::solutions_of(parse_value(R"({"Solutions":{"Id":"s1"}})")).empty());
}

TEST(Solutions, TheRecordingAndTheKillsOfTheShownOne)
{
    // Two solutions share the id b, and only the first has a recording, so the checks below also
    // show that the first match is the one returned.
    const Value arena = parse_value(R"({"Solutions":[{"Id":"a"},{"Id":"b","Recording":{"Rate":64,"Frames":[]},)"
                                    R"("Kills":[{"T":1.5,"Bot":"b1"},{"Bot":2},{"T":"x"}]},{"Id":"b"}]})");
    const auto shown = editor::arena::solution_by_id(arena, "b");
    ASSERT_TRUE(shown);
    EXPECT_EQ(text_of(*shown->recording()), R"({"Rate":64,"Frames":[]})");
    EXPECT_EQ(shown->recording_rate(), 64);
    const auto kills = shown->kills();
    // A kill with missing or mistyped members is kept rather than skipped, its time read as 0 and
    // its bot as an empty text.
    ASSERT_EQ(kills.size(), 3u);
    EXPECT_EQ(kills[0].t, 1.5);
    EXPECT_EQ(kills[0].bot, "b1");
    EXPECT_EQ(kills[1].t, 0);
    EXPECT_EQ(kills[1].bot, "");
    EXPECT_EQ(kills[2].t, 0);

    const auto plain = editor::arena::solution_by_id(arena, "a");
    ASSERT_TRUE(plain);
    // No Recording member gives a null pointer, so callers have to test it before reading the
    // frames.
    EXPECT_EQ(plain->recording(), nullptr);
    EXPECT_FALSE(plain->recording_rate());
    EXPECT_TRUE(plain->kills().empty());
    EXPECT_FALSE(editor::arena::solution_by_id(arena, "c"));
    // An empty id finds nothing here, where the only solution is called a.
    EXPECT_FALSE(editor::arena::solution_by_id(parse_value(R"({"Solutions":[{"Id":"a","Recording":{"Rate":"x"}}]})"), "")
                     .has_value());
    // A Rate that is no number gives no rate instead of a default. The arena is a temporary that
    // lives to the end of this statement, so the solution found in it has to be read within the
    // same expression.
    EXPECT_FALSE(editor::arena::solution_by_id(parse_value(R"({"Solutions":[{"Id":"a","Recording":{"Rate":"x"}}]})"),
                                               "a")
                     ->recording_rate());
}

TEST(Solutions, RemovingOne)
{
    struct Case {
        const char* name;
        const char* arena;
        // Zero-based place in the Solutions array.
        std::size_t index;
        const char* after;
    };
    // Removing the last solution removes the Solutions member too, not leaving an empty array
    // behind. A bad index, or a Solutions that is no array, leaves the document as it was; with
    // one solution, index 1 is already past the end.
    const Case cases[] = {
        {"the others keep their order", R"({"Solutions":[{"Id":"a"},{"Id":"b"},{"Id":"c"}],"Locks":[]})", 1,
         R"({"Solutions":[{"Id":"a"},{"Id":"c"}],"Locks":[]})"},
        {"the last one takes the member with it", R"({"Name":"n","Solutions":[{"Id":"a"}],"Locks":[]})", 0,
         R"({"Name":"n","Locks":[]})"},
        {"an index past the end changes nothing", R"({"Solutions":[{"Id":"a"}]})", 1, R"({"Solutions":[{"Id":"a"}]})"},
        {"no list changes nothing", R"({"Solutions":3})", 0, R"({"Solutions":3})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value arena = parse_value(c.arena);
        editor::arena::remove_solution(arena, c.index);
        // The whole arena is compared, so a neighbour such as Locks that was moved or lost would
        // show here.
        EXPECT_EQ(text_of(arena), c.after);
    }
}

} // namespace
