// The read views of the player's spawns and of zones: each getter on a member that is present, missing and of
// another type, the lists of arenas without them, and a zone found by its Id.
#include "tolvo-editor/document/objects/spawn.h"
#include "tolvo-editor/document/objects/zone.h"
#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

namespace doc = editor::arena;
using base::json::Value;
using editor::test::parse_value;

TEST(SpawnRef, PositionAndYaw)
{
    const Value arena = parse_value(R"({"Player":{"Spawns":[{"Id":"s1","Pos":{"X":1,"Y":2,"Z":3},"Yaw":90},
        {"Id":4,"Pos":{"X":1,"Y":2},"Yaw":"east"},{}]}})");
    const auto spawns = doc::spawns_of(arena);
    ASSERT_EQ(spawns.size(), 3u);
    EXPECT_EQ(spawns[0].id(), "s1");
    EXPECT_EQ(spawns[0].position().value().z, 3);
    EXPECT_EQ(spawns[0].yaw(), 90);
    for (std::size_t i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(spawns[i].id(), "");
        EXPECT_FALSE(spawns[i].position());
        EXPECT_EQ(spawns[i].yaw(), 0);
    }
    EXPECT_EQ(doc::first_spawn(arena)->id(), "s1");
    for (const char* text : {R"({})", R"({"Player":5})", R"({"Player":{"Spawns":{}}})", R"({"Player":{"Spawns":[]}})"}) {
        SCOPED_TRACE(text);
        const Value other = parse_value(text);
        EXPECT_TRUE(doc::spawns_of(other).empty());
        EXPECT_FALSE(doc::first_spawn(other));
    }
}

TEST(ZoneRef, BoxesCylindersAndTheirDefaults)
{
    const Value arena = parse_value(R"({"Zones":[
        {"Id":"z1","Name":"Mid","Shape":"Box","Role":"Wake","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":10,"Y":20,"Z":30},"Yaw":15},
        {"Id":"z2","Shape":"Cylinder","Center":{"X":5,"Y":5,"Z":0},"Radius":8,"Height":40},
        {"Shape":"cylinder","Role":3,"Min":{"X":"0"},"Radius":"wide","Height":[],"Yaw":"north"}]})");
    const auto zones = doc::zones_of(arena);
    ASSERT_EQ(zones.size(), 3u);
    EXPECT_EQ(zones[0].name(), "Mid");
    EXPECT_FALSE(zones[0].is_cylinder());
    EXPECT_EQ(zones[0].role(), "Wake");
    EXPECT_EQ(zones[0].max().value().y, 20);
    EXPECT_EQ(zones[0].yaw(), 15);
    EXPECT_TRUE(zones[1].is_cylinder());
    EXPECT_EQ(zones[1].center().value().x, 5);
    EXPECT_EQ(zones[1].radius(), 8);
    EXPECT_EQ(zones[1].box().max.z, 40);
    // Only "Cylinder" in that spelling makes a cylinder.
    EXPECT_FALSE(zones[2].is_cylinder());
    EXPECT_EQ(zones[2].id(), "");
    EXPECT_EQ(zones[2].role(), "");
    EXPECT_FALSE(zones[2].min());
    EXPECT_FALSE(zones[2].max());
    EXPECT_FALSE(zones[2].center());
    EXPECT_EQ(zones[2].radius(), std::nullopt);
    EXPECT_EQ(zones[2].yaw(), 0);
}

TEST(ZoneRef, AZoneByItsId)
{
    const Value arena = parse_value(R"({"Zones":[{"Name":"no id"},{"Id":"z1","Name":"first"},{"Id":"z1","Name":"second"}]})");
    EXPECT_EQ(doc::zone_with_id(arena, "z1")->name(), "first");
    // An empty id names no zone, not the first one without an Id.
    EXPECT_FALSE(doc::zone_with_id(arena, ""));
    EXPECT_FALSE(doc::zone_with_id(arena, "z9"));
    EXPECT_FALSE(doc::zone_with_id(parse_value(R"({"Zones":3})"), "z1"));
}

} // namespace
