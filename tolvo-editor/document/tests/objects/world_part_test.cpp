// The read view of world parts and their writes: kinds and states by their exact names, each getter on a member
// present, missing and of another type, a new part's members in order, an entity tied and untied, and the rows'
// member writes.
#include "tolvo-editor/document/objects/world_part.h"
#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

namespace doc = editor::arena;
using ::arena::WorldKind;
using ::arena::WorldState;
using base::json::Value;
using editor::test::parse_value;
using editor::test::text_of;

// Names must match in full and in case: "door" and "broken" name nothing and give an empty
// optional, not some default kind or state.
TEST(WorldParts, KindsAndStatesByTheirNames)
{
    EXPECT_EQ(doc::world_kind("Door"), WorldKind::Door);
    EXPECT_EQ(doc::world_kind("Glass"), WorldKind::Glass);
    EXPECT_EQ(doc::world_kind("door"), std::nullopt);
    EXPECT_EQ(doc::world_kind(""), std::nullopt);
    EXPECT_EQ(doc::world_state("Locked"), WorldState::Locked);
    EXPECT_EQ(doc::world_state("broken"), std::nullopt);
    EXPECT_EQ(doc::world_kind_text(WorldKind::Fire), "Fire");
    EXPECT_EQ(doc::world_state_text(WorldState::Intact), "Intact");
    // Doors, vents and glass belong to entities of the map; smoke and fire do not. No kind at all
    // counts as no entity kind, so a kind that did not read can be passed straight in.
    for (auto [kind, entity] : std::vector<std::pair<std::optional<WorldKind>, bool>>{
             {WorldKind::Smoke, false}, {WorldKind::Fire, false}, {WorldKind::Door, true}, {WorldKind::Vent, true},
             {WorldKind::Glass, true}, {std::nullopt, false}})
        EXPECT_EQ(doc::is_map_entity_kind(kind), entity);
}

TEST(WorldPartRef, MembersWithTheirDefaults)
{
    // The first part has every member in order, the second has them with wrong types or names, and
    // the third holds just an empty Id and an empty entity name.
    const Value arena = parse_value(R"({"World":[
        {"Id":"o1","Name":"Mid door","Kind":"Door","Pos":{"X":1,"Y":2,"Z":3},"Entity":"door_1","State":"Locked",
         "From":"Hard","Enabled":false},
        {"Id":7,"Name":1,"Kind":"door","Pos":{"X":1},"Entity":5,"State":[],"From":{}},
        {"Id":"","Entity":""}]})");
    const auto parts = doc::world_parts_of(arena);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].id(), "o1");
    EXPECT_TRUE(parts[0].has_text_id());
    EXPECT_EQ(parts[0].name(), "Mid door");
    EXPECT_EQ(parts[0].kind_text(), "Door");
    EXPECT_EQ(parts[0].kind(), WorldKind::Door);
    EXPECT_EQ(parts[0].position().value().z, 3);
    EXPECT_EQ(parts[0].entity(), "door_1");
    EXPECT_EQ(parts[0].entity_name(), "door_1");
    EXPECT_EQ(parts[0].state(), "Locked");
    EXPECT_EQ(parts[0].from(), "Hard");
    EXPECT_FALSE(parts[0].enabled());

    EXPECT_EQ(parts[1].id(), "");
    EXPECT_FALSE(parts[1].has_text_id());
    EXPECT_EQ(parts[1].name(), "");
    // kind_text() gives the text as it was written, even where it names no kind and kind() is
    // empty.
    EXPECT_EQ(parts[1].kind_text(), "door");
    EXPECT_EQ(parts[1].kind(), std::nullopt);
    EXPECT_FALSE(parts[1].position());
    // entity() flattens a wrong type to an empty text; entity_name() keeps the difference and
    // returns nothing.
    EXPECT_EQ(parts[1].entity(), "");
    EXPECT_EQ(parts[1].entity_name(), std::nullopt);
    EXPECT_EQ(parts[1].state(), "");
    EXPECT_EQ(parts[1].from(), "");
    EXPECT_TRUE(parts[1].enabled());

    // Presence counts whatever a member holds; a name only a text.
    EXPECT_TRUE(parts[1].has_entity() && parts[1].has_state() && parts[1].has_from());
    EXPECT_EQ(parts[1].state_name(), std::nullopt);
    EXPECT_EQ(parts[1].from_name(), std::nullopt);
    EXPECT_EQ(parts[0].state_name(), "Locked");
    EXPECT_EQ(parts[0].from_name(), "Hard");
    EXPECT_FALSE(parts[2].has_state() || parts[2].has_from());
    EXPECT_TRUE(parts[2].has_entity());
    // An empty Id is an Id, and an empty entity name a name.
    EXPECT_TRUE(parts[2].has_text_id());
    EXPECT_EQ(parts[2].entity_name(), "");
    EXPECT_EQ(doc::world_part_index(arena, ""), 2u);
    EXPECT_EQ(doc::world_part_index(arena, "o1"), 0u);
    // The second part's Id is the number 7, which the text "7" does not match.
    EXPECT_EQ(doc::world_part_index(arena, "7"), std::nullopt);
    EXPECT_FALSE(doc::world_part_at(arena, 3));
}

TEST(WorldPartWrites, PlacedTiedAndChanged)
{
    // The Id is written empty, which keeps it the first member. The others follow in the order
    // kind, position, entity, state.
    EXPECT_EQ(text_of(doc::new_world_part("Door", {1, 2, 3}, "door_1", "Open")),
              R"({"Id":"","Kind":"Door","Pos":{"X":1,"Y":2,"Z":3},"Entity":"door_1","State":"Open"})");
    // An empty entity name and a missing state are left out of the new part, not written as empty
    // members.
    EXPECT_EQ(text_of(doc::new_world_part("Smoke", {0, 0, 0}, "", std::nullopt)),
              R"({"Id":"","Kind":"Smoke","Pos":{"X":0,"Y":0,"Z":0}})");

    // "World" holds a number here. Adding a part replaces it with a list in the same place,
    // between "Id" and "Props".
    Value arena = parse_value(R"({"Id":"a","World":4,"Props":[]})");
    EXPECT_EQ(doc::add_world_part(arena, parse_value(R"({"Kind":"Vent"})")), 0u);
    EXPECT_EQ(text_of(arena), R"({"Id":"a","World":[{"Kind":"Vent"}],"Props":[]})");
    // Tying a part writes the position as well as the name, here as new members after "Kind".
    EXPECT_TRUE(doc::set_world_part_entity(arena, 0, {5, 6, 7}, "vent_2"));
    EXPECT_EQ(text_of(arena),
              R"({"Id":"a","World":[{"Kind":"Vent","Pos":{"X":5,"Y":6,"Z":7},"Entity":"vent_2"}],"Props":[]})");
    // Without a name the part is untied: "Entity" is removed, but the position is still written.
    EXPECT_TRUE(doc::set_world_part_entity(arena, 0, {1, 1, 1}, std::nullopt));
    EXPECT_EQ(text_of(arena), R"({"Id":"a","World":[{"Kind":"Vent","Pos":{"X":1,"Y":1,"Z":1}}],"Props":[]})");
    // There is one part, so place 1 does not exist and the write reports false.
    EXPECT_FALSE(doc::set_world_part_entity(arena, 1, {1, 1, 1}, std::nullopt));

    // The state is set first and removed last. The text afterwards shows that the removal takes
    // out that one member and leaves "Enabled" and "From" in the order they were written.
    EXPECT_TRUE(doc::set_world_part_member(arena, 0, doc::WorldPartField::State, Value("Broken")));
    EXPECT_TRUE(doc::set_world_part_member(arena, 0, doc::WorldPartField::Enabled, Value(false)));
    EXPECT_TRUE(doc::set_world_part_member(arena, 0, doc::WorldPartField::From, Value("Hard")));
    EXPECT_TRUE(doc::set_world_part_member(arena, 0, doc::WorldPartField::State, std::nullopt));
    EXPECT_EQ(text_of(arena),
              R"({"Id":"a","World":[{"Kind":"Vent","Pos":{"X":1,"Y":1,"Z":1},"Enabled":false,"From":"Hard"}],)"
              R"("Props":[]})");
    EXPECT_FALSE(doc::set_world_part_member(arena, 1, doc::WorldPartField::From, Value("Hard")));
    // The place exists but holds a number. Even a removal, which would have nothing to take out,
    // reports false for an element that is no object.
    Value loose = parse_value(R"({"World":[3]})");
    EXPECT_FALSE(doc::set_world_part_member(loose, 0, doc::WorldPartField::From, std::nullopt));
}

} // namespace
