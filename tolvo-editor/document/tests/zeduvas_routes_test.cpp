// The arena's zeduvas and routes as the Play and Record tabs list them.
#include "tolvo-editor/document/objects/route.h"
#include "tolvo-editor/document/objects/zeduva.h"

#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using base::json::Value;
using editor::test::parse_value;

TEST(ZeduvasAndRoutes, ListedInOrderWithTheirTexts)
{
    const Value arena = parse_value(R"({"Zeduvas":[{"Id":"z1","Grenade":"weapon_flashbang","Note":"Jump"},)"
                                    R"({"Id":2,"Grenade":{},"Note":[]},7],"Routes":[{"Id":"r1"},{"Name":"n"}]})");
    const auto zeduvas = editor::arena::zeduvas_of(arena);
    ASSERT_EQ(zeduvas.size(), 3u);
    EXPECT_EQ(zeduvas[0].id(), "z1");
    EXPECT_EQ(zeduvas[0].grenade(), "weapon_flashbang");
    EXPECT_EQ(zeduvas[0].note(), "Jump");
    // Members of another type, and an element that is no object, read as empty texts.
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(zeduvas[i].id(), "");
        EXPECT_EQ(zeduvas[i].grenade(), "");
        EXPECT_EQ(zeduvas[i].note(), "");
    }
    const auto routes = editor::arena::routes_of(arena);
    ASSERT_EQ(routes.size(), 2u);
    EXPECT_EQ(editor::test::text_of(routes[1].value()), R"({"Name":"n"})");

    for (const char* none : {"{}", R"({"Zeduvas":{},"Routes":"r"})", "[]"}) {
        SCOPED_TRACE(none);
        EXPECT_TRUE(editor::arena::zeduvas_of(parse_value(none)).empty());
        EXPECT_TRUE(editor::arena::routes_of(parse_value(none)).empty());
    }
}

} // namespace
