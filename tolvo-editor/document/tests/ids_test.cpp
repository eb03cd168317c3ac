// Object ids: what the reconciliation gives to new, empty and repeated ids, and what it never hands out.
#include "tolvo-editor/document/ids.h"

#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

namespace {

using editor::test::parse_value;
using editor::test::text_of;

TEST(ObjectIds, Reconciliation)
{
    struct Case {
        const char* name;
        const char* before;
        const char* after;
        bool wrote;
    };
    const Case cases[] = {
        { "new bot after b1 and b4 gets b5 first", R"({"Bots":[{"Id":"b1"},{"Id":"b4"},{"Name":"x"}]})",
            R"({"Bots":[{"Id":"b1"},{"Id":"b4"},{"Id":"b5","Name":"x"}]})", true },
        { "repeated spawn id", R"({"Player":{"Spawns":[{"Id":"s1"},{"Id":"s1"}]}})",
            R"({"Player":{"Spawns":[{"Id":"s1"},{"Id":"s2"}]}})", true },
        { "zone with the arena's id", R"({"Id":"z1","Zones":[{"Id":"z1"}]})", R"({"Id":"z1","Zones":[{"Id":"z2"}]})",
            true },
        { "event still names a deleted zone", R"({"Zones":[{"Id":"z2"},{}],"Events":[{"When":{"Zone":"z7"}}]})",
            R"({"Zones":[{"Id":"z2"},{"Id":"z8"}],"Events":[{"When":{"Zone":"z7"}}]})", true },
        { "bot release names a point", R"({"Bots":[{"Id":"b1","Release":{"Point":"p4"}}],"Points":[{}]})",
            R"({"Bots":[{"Id":"b1","Release":{"Point":"p4"}}],"Points":[{"Id":"p5"}]})", true },
        { "prefixes counted apart", R"({"Points":[{"Id":"p9"},{}],"Props":[{"Id":"pr3"},{}]})",
            R"({"Points":[{"Id":"p9"},{"Id":"p10"}],"Props":[{"Id":"pr3"},{"Id":"pr4"}]})", true },
        { "leading zeros count", R"({"Bots":[{"Id":"b007"},{"Id":""}]})", R"({"Bots":[{"Id":"b007"},{"Id":"b8"}]})",
            true },
        { "id that is not text", R"({"Bots":[{"Id":5}]})", R"({"Bots":[{"Id":"b1"}]})", true },
        { "a number in Walls uses up a number", R"({"Walls":[3,{}]})", R"({"Walls":[3,{"Id":"w2"}]})", true },
        { "ids unique across collections", R"({"Bots":[{"Id":"x"}],"Zones":[{"Id":"x"}]})",
            R"({"Bots":[{"Id":"x"}],"Zones":[{"Id":"z1"}]})", true },
        { "repeated variant id within a bot",
            R"({"Bots":[{"Id":"b1","Variants":[{"Id":"v1"},{"Id":"v1"},5]},{"Id":"b2","Variants":[{"Id":"v1"}]}]})",
            R"({"Bots":[{"Id":"b1","Variants":[{"Id":"v1"},{"Id":"v2"},5]},{"Id":"b2","Variants":[{"Id":"v1"}]}]})",
            true },
        { "consistent document unchanged", R"({"Id":"a","Bots":[{"Id":"b1","Variants":[{"Id":"v1"}]}],"Targets":[{}]})",
            R"({"Id":"a","Bots":[{"Id":"b1","Variants":[{"Id":"v1"}]}],"Targets":[{}]})", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = parse_value(c.before);
        EXPECT_EQ(editor::arena::reconcile_ids(doc), c.wrote);
        EXPECT_EQ(text_of(doc), c.after);
        // A second pass changes nothing (elements that are not objects stay on the fix list but are not written).
        editor::arena::reconcile_ids(doc);
        EXPECT_EQ(text_of(doc), c.after);
    }
}

TEST(ObjectIds, NumbersAndStrings)
{
    using editor::arena::id_number;
    EXPECT_EQ(id_number("b007", "b"), 7u);
    EXPECT_EQ(id_number("pr5", "pr"), 5u);
    EXPECT_FALSE(id_number("pr5", "p"));
    for (const char* none : { "b", "b-1", "b+1", "bx", "b99999999999999999999" })
        EXPECT_FALSE(id_number(none, "b")) << none;
    EXPECT_EQ(id_number("b18446744073709551615", "b"), 18446744073709551615u);

    std::vector<std::string> out;
    editor::arena::strings_in(parse_value(R"({"a":"x","b":["y","",{"c":"z"}],"d":1})"), out);
    EXPECT_EQ(out, (std::vector<std::string> { "x", "y", "z" }));

    auto value = parse_value(R"({"Name":"n"})");
    editor::arena::set_id(value, "b1");
    editor::arena::set_id(value, "b2");
    EXPECT_EQ(text_of(value), R"({"Id":"b2","Name":"n"})");
}

} // namespace
