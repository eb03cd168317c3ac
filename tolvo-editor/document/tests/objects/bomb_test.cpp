// The bomb's read view and edits: each getter on a member that is present, missing and of another type; a member
// written in the bomb's order and removed; and a placed bomb, made with its defuse rule or moved.
#include "tolvo-editor/document/objects/bomb.h"
#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

namespace doc = editor::arena;
using base::json::Value;
using editor::test::parse_value;
using editor::test::text_of;

TEST(BombRef, MembersWithTheirDefaults)
{
    const Value arena = parse_value(
        R"({"Bomb":{"Site":"B","At":{"X":1,"Y":2,"Z":3},"Planter":"b1","PlantAt":5,"Timer":30,"Kit":"Given"}})");
    // The result is a view that reads from the arena, so the arena is kept in a variable that
    // outlives it.
    const auto bomb = doc::bomb_of(arena);
    ASSERT_TRUE(bomb);
    EXPECT_EQ(bomb->site(), "B");
    // value() throws when there is no spot, which fails the test instead of reading an empty
    // optional.
    EXPECT_EQ(bomb->spot().value().y, 2);
    EXPECT_EQ(bomb->planter(), "b1");
    EXPECT_EQ(bomb->plant_at(), 5);
    EXPECT_EQ(bomb->timer(), 30);
    EXPECT_TRUE(bomb->kit_given());
    // A member of the wrong type reads just like one that is absent, so both texts share the
    // expectations below. "given" has the right type but not the exact spelling "Given", and
    // doesn't count as a kit.
    for (const char* text : {R"({"Bomb":{}})",
                             R"({"Bomb":{"Site":1,"At":[1,2,3],"Planter":{},"PlantAt":"x","Timer":null,"Kit":"given"}})"}) {
        SCOPED_TRACE(text);
        const Value other = parse_value(text);
        const auto empty = doc::bomb_of(other);
        ASSERT_TRUE(empty);
        EXPECT_EQ(empty->site(), "");
        EXPECT_FALSE(empty->spot());
        EXPECT_EQ(empty->planter(), "");
        EXPECT_EQ(empty->plant_at(), 0);
        // The timer is the one number whose default isn't 0.
        EXPECT_EQ(empty->timer(), 40);
        EXPECT_FALSE(empty->kit_given());
    }
    // There is a view only when Bomb is an object; a list that holds an object is not enough.
    for (const char* text : {R"({})", R"({"Bomb":3})", R"({"Bomb":[{}]})"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(doc::bomb_of(parse_value(text)));
    }
}

TEST(BombEdits, MembersInTheBombsOrder)
{
    struct Case {
        const char* name;
        doc::BombField field;
        std::optional<Value> value;
        const char* result;
    };
    // Name and Note have no BombField here. They show what an edit does around them: Name stays in
    // front and Note stays last.
    const char* start = R"({"Bomb":{"Name":"c4","Planter":"b1","Kit":"Given","Note":1}})";
    // Together the results show the order Name, Site, At, Planter, Timer, Kit. A new member goes
    // to its place in that order even when its neighbours are absent: Timer lands between Planter
    // and Kit. A member already there keeps its place, and no value takes it out.
    const std::vector<Case> cases = {
        {"SiteAfterTheName", doc::BombField::Site, Value("A"),
         R"({"Bomb":{"Name":"c4","Site":"A","Planter":"b1","Kit":"Given","Note":1}})"},
        {"SpotBeforeThePlanter", doc::BombField::Spot, doc::xyz_value({1, 2, 3}),
         R"({"Bomb":{"Name":"c4","At":{"X":1,"Y":2,"Z":3},"Planter":"b1","Kit":"Given","Note":1}})"},
        {"TimerBeforeTheKit", doc::BombField::Timer, Value(20),
         R"({"Bomb":{"Name":"c4","Planter":"b1","Timer":20,"Kit":"Given","Note":1}})"},
        {"APlanterInItsPlace", doc::BombField::Planter, Value("b2"),
         R"({"Bomb":{"Name":"c4","Planter":"b2","Kit":"Given","Note":1}})"},
        {"NoValueRemoves", doc::BombField::Kit, std::nullopt, R"({"Bomb":{"Name":"c4","Planter":"b1","Note":1}})"},
        {"AGivenKit", doc::BombField::Kit, doc::given_kit(),
         R"({"Bomb":{"Name":"c4","Planter":"b1","Kit":"Given","Note":1}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed anew for each case, so that one edit doesn't show in the next result.
        Value arena = parse_value(start);
        // True says that there was a bomb to write to, not that the text changed: AGivenKit writes
        // the value already there and gets true as well.
        EXPECT_TRUE(doc::set_bomb_member(arena, c.field, c.value));
        EXPECT_EQ(text_of(arena), c.result);
    }
    // Setting a member doesn't create a bomb or replace a value of another type; it returns false
    // and leaves the arena as it was.
    for (const char* text : {R"({})", R"({"Bomb":3})"}) {
        SCOPED_TRACE(text);
        Value arena = parse_value(text);
        EXPECT_FALSE(doc::set_bomb_member(arena, doc::BombField::Site, Value("A")));
        EXPECT_EQ(text_of(arena), text);
    }
}

TEST(BombEdits, APlacedBomb)
{
    // The first bomb makes a defuse arena: the win is defusing it and the player is a CT.
    Value arena = parse_value(R"({"Id":"a","Player":{"Spawns":[]},"Bots":[],"Skill":{}})");
    // True when a bomb was made, false when an existing one was moved. Making it also writes the
    // player's Team and the win rule, and puts Bomb between Bots and Skill instead of at the end.
    EXPECT_TRUE(doc::place_bomb(arena, {1, 2, 3}));
    EXPECT_EQ(text_of(arena), R"({"Id":"a","Player":{"Spawns":[],"Team":"CT"},"Bots":[],)"
                              R"("Bomb":{"Site":"A","At":{"X":1,"Y":2,"Z":3}},"Skill":{},"Rules":{"Win":{"When":"Defused"}}})");
    // A second placement moves it and changes nothing else.
    EXPECT_FALSE(doc::place_bomb(arena, {4.0004, 5, 6}));
    // The Site stays and the spot is replaced; 4.0004 is written as 4.
    EXPECT_EQ(text_of(doc::bomb_of(arena)->value()), R"({"Site":"A","At":{"X":4,"Y":5,"Z":6}})");
    // A bomb of another kind is made again where it stands.
    arena = parse_value(R"({"Bomb":3,"Rules":{"Win":{"When":"Defused"}}})");
    // The 3 counts as no bomb, so the full making runs again. It creates the absent Player to hold
    // the Team, and the Defused win already there comes out the same.
    EXPECT_TRUE(doc::place_bomb(arena, {0, 0, 0}));
    EXPECT_EQ(text_of(arena), R"({"Player":{"Team":"CT"},"Bomb":{"Site":"A","At":{"X":0,"Y":0,"Z":0}},)"
                              R"("Rules":{"Win":{"When":"Defused"}}})");
}

} // namespace
