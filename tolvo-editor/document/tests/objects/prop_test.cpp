// The read view of props: each getter on a member that is present, missing and of another type, and the props of
// arenas whose "Props" is missing or not a list.
#include "tolvo-editor/document/objects/prop.h"
#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

namespace doc = editor::arena;
using base::json::Value;
using editor::test::parse_value;

// Reads a prop with all its members first, then two without a usable one, which must agree on the
// defaults.
TEST(PropRef, MembersWithTheirDefaults)
{
    const Value present = parse_value(R"({"Id":"pr1","Name":"Crate","Model":"Cube","Enabled":false,
        "Pos":{"X":1,"Y":2,"Z":3},"Yaw":90,"Scale":2,"Kind":"Launch","Size":{"X":8,"Y":8,"Z":8},"Color":"#FF0000",
        "Force":{"H":300,"V":-50},"T1":0.5,"T2":2})");
    const doc::PropRef prop(present);
    EXPECT_EQ(prop.id(), "pr1");
    EXPECT_EQ(prop.name(), "Crate");
    EXPECT_EQ(prop.model(), "Cube");
    EXPECT_FALSE(prop.enabled());
    EXPECT_EQ(prop.position().value().z, 3);
    EXPECT_EQ(prop.yaw(), 90);
    EXPECT_EQ(prop.scale(), 2);
    EXPECT_EQ(prop.kind(), ::arena::PropKind::Launch);
    EXPECT_EQ(prop.size().value().x, 8);
    EXPECT_EQ(prop.color_text(), "#FF0000");
    // "Force" is read in two parts, "H" along and "V" up. The negative "V" shows that the sign is
    // kept.
    EXPECT_EQ(prop.push_along(), 300);
    EXPECT_EQ(prop.push_up(), -50);
    // "T1" is the touch time and "T2" the return time.
    EXPECT_EQ(prop.touch_seconds(), 0.5);
    EXPECT_EQ(prop.return_seconds(), 2);
    EXPECT_TRUE(prop.world_box());

    // The second text gives each member a wrong type or shape, such as a position with X alone or
    // a force that is a list. It must read exactly like the empty object, so both share one set of
    // checks.
    for (const char* text : {R"({})", R"({"Id":1,"Name":[],"Model":2,"Enabled":"no","Pos":{"X":1},"Yaw":"x",
        "Scale":"big","Size":5,"Color":3,"Force":[300],"T1":"soon","T2":null})"}) {
        SCOPED_TRACE(text);
        const Value value = parse_value(text);
        const doc::PropRef other(value);
        EXPECT_EQ(other.id(), "");
        EXPECT_EQ(other.name(), "");
        EXPECT_EQ(other.model(), "");
        EXPECT_TRUE(other.enabled());
        EXPECT_FALSE(other.position());
        EXPECT_EQ(other.yaw(), 0);
        EXPECT_EQ(other.scale(), 1);
        EXPECT_EQ(other.kind(), ::arena::PropKind::Normal);
        EXPECT_FALSE(other.size());
        EXPECT_EQ(other.color_text(), "");
        EXPECT_EQ(other.push_along(), 0);
        EXPECT_EQ(other.push_up(), 0);
        // The two times have no default number; an empty optional keeps a time that is not set
        // apart from a time of 0.
        EXPECT_EQ(other.touch_seconds(), std::nullopt);
        EXPECT_EQ(other.return_seconds(), std::nullopt);
        // Here neither the position nor the size reads, so there is no box to give.
        EXPECT_FALSE(other.world_box());
    }
    // A kind that names none reads as none, not as Normal.
    EXPECT_EQ(doc::PropRef(parse_value(R"({"Kind":"bhop"})")).kind(), std::nullopt);
}

TEST(PropRef, ThePropsOfAnArenaAndTheirPlaceById)
{
    // The second prop has no Id but still counts, so "pr2" is found at place 2 and not at 1.
    const Value arena = parse_value(R"({"Props":[{"Id":"pr1"},{"Name":"x"},{"Id":"pr2"}]})");
    EXPECT_EQ(doc::props_of(arena).size(), 3u);
    EXPECT_EQ(doc::prop_count(arena), 3u);
    EXPECT_EQ(doc::prop_at(arena, 2)->id(), "pr2");
    EXPECT_FALSE(doc::prop_at(arena, 3));
    EXPECT_EQ(doc::prop_index(arena, "pr2"), 2u);
    EXPECT_EQ(doc::prop_index(arena, "pr3"), std::nullopt);
    for (const char* text : {R"({})", R"({"Props":"none"})"}) {
        SCOPED_TRACE(text);
        const Value other = parse_value(text);
        EXPECT_TRUE(doc::props_of(other).empty());
        EXPECT_EQ(doc::prop_count(other), 0u);
    }
}

} // namespace
