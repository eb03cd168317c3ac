// The banner of the "bots that come out" pick over the view: the zone's or point's name as the outline shows it, the
// bots its Release wakes, and no banner (the pick ends) once the object is gone.
#include "tolvo-editor/app/view_overlays.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/tests/json_text.h"

#include "arena-format/json/access.h"

#include <gtest/gtest.h>

namespace {

using editor::test::parse_value;

const char* arena_text = R"({"Zones": [{"Id": "z1", "Role": "Wake"}], "Points": [{"Id": "p1", "Name": "Window"}],
    "Bots": [{"Id": "b1", "Release": {"When": "ZoneEntered", "Zone": "z1"}},
             {"Id": "b2", "Release": {"When": "ZoneEntered", "Zone": "z1"}},
             {"Id": "b3", "Release": {"When": "PointSeen", "Point": "p1"}},
             {"Id": "b4"}]})";

TEST(WakePickBanner, NamesTheObjectAndCountsTheBotsItWakes)
{
    const base::json::Value arena = parse_value(arena_text);
    const auto zone = editor::overlays::wake_pick_banner(arena, "z1");
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->name, editor::labels::describe_object(editor::ObjectKind::Zone,
                                                          ::arena::json::array_field(arena, "Zones")[0], 0));
    EXPECT_NE(zone->name, "z1");
    EXPECT_EQ(zone->count, 2u);
    const auto point = editor::overlays::wake_pick_banner(arena, "p1");
    ASSERT_TRUE(point);
    EXPECT_EQ(point->name, editor::labels::describe_object(editor::ObjectKind::Point,
                                                           ::arena::json::array_field(arena, "Points")[0], 0));
    EXPECT_EQ(point->count, 1u);
    // Deleted meanwhile (or never a zone or a point): no banner, and the pick ends.
    EXPECT_FALSE(editor::overlays::wake_pick_banner(arena, "z9"));
    EXPECT_FALSE(editor::overlays::wake_pick_banner(arena, "b1"));
}

} // namespace
