// How the arena is read for the checks: defaults, what is left out, labels and the bots that play at once.
#include "tolvo-editor/document/arena_facts.h"
#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using editor::test::parse_value;
using editor::validate::read_facts;

// The facts of a document given as text. The document is gone once they are read, so they keep none of it.
editor::validate::ArenaFacts facts_of(const std::string& text)
{
    // A local that ends with this function, so nothing handed back may still point into it.
    const auto arena = parse_value(text);
    editor::validate::ArenaFacts facts = read_facts(arena);
    // read_facts leaves a pointer to the document in the facts. It is cleared here because the
    // document it refers to is destroyed on return, and a test that followed it would read freed
    // memory.
    facts.arena = nullptr;
    return facts;
}

TEST(ArenaFacts, DefaultsAndWhatIsLeftOut)
{
    // Spawn s1 and bot b0 have no Pos, which is what leaves them out; the zones and targets have
    // none either and still count. There is no Rules member, so the fail and win checks below see
    // the defaults.
    const auto facts = facts_of(R"({"Player":{"Spawns":[{"Id":"s1"},{"Id":"s2","Pos":{"X":1,"Y":2,"Z":3}}]},
        "Bots":[{"Id":"b0"},{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Frames":{}},{"Timeline":{"Timed":true}}]},
                {"Id":"b2","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Frames":{}},{"Timeline":{}}]}],
        "Zones":[{"Role":""},{"Role":"Keep"},{"Role":"Checkpoint"},{"Role":"Fail","Name":"Lava"}],
        "Routes":[{"Recording":{"Frames":[1]}},{"Recording":{"Frames":[1,2]}}],
        "Targets":[{"Id":"t1","Enabled":false},{"Id":"t2","Enabled":false},{"Id":"t3"}],
        "Events":[{"Do":[{"Enable":"t1"}]}],"Bomb":null})");
    // The sizes are asserted, not just expected, since the lines after them index into the lists.
    ASSERT_EQ(facts.spawns.size(), 1u);
    EXPECT_EQ(facts.spawns[0].label, "Player spawn 2"); // the number counts the spawn left out
    ASSERT_EQ(facts.bots.size(), 2u);
    EXPECT_EQ(facts.bots[0].label, "Bot 2");
    EXPECT_TRUE(facts.bots[0].only_recorded);
    EXPECT_FALSE(facts.bots[1].only_recorded); // a timeline that isn't timed walks keys
    EXPECT_EQ(facts.fail_whens, std::vector<std::string> { "Died" });
    EXPECT_EQ(facts.win_kind, editor::validate::WinKind::Bots);
    // The number is the zone's place among all zones, not among those of its role: the only
    // checkpoint is third in the list and reads "Checkpoint 3". A Name, as with "Lava", replaces
    // the whole label.
    EXPECT_EQ(facts.zones[0].label, "Fail zone 1");
    // An empty role counts as a fail zone.
    EXPECT_EQ(facts.zones[0].role_class, editor::validate::ZoneClass::Fail);
    EXPECT_EQ(facts.zones[1].role_class, editor::validate::ZoneClass::Keep);
    EXPECT_EQ(facts.zones[2].label, "Checkpoint 3");
    EXPECT_EQ(facts.zones[3].label, "Lava");
    EXPECT_EQ(facts.checkpoint_zones, 1u);
    // A single frame is not a recording; the second route has two and is one.
    EXPECT_FALSE(facts.routes[0].recorded);
    EXPECT_TRUE(facts.routes[1].recorded);
    EXPECT_EQ(facts.enabled_targets, 2u); // t1 through the event, t3 by default
    // A Bomb member that is present but null counts as no bomb.
    EXPECT_FALSE(facts.has_bomb);

    // An empty list stays empty, unlike the missing Rules above, which gave "Died".
    EXPECT_TRUE(facts_of(R"({"Rules":{"Fail":[]}})").fail_whens.empty());
    // The number is skipped and the texts keep their order.
    EXPECT_EQ(facts_of(R"({"Rules":{"Fail":["TimeUp",3,"Died"]}})").fail_whens,
              (std::vector<std::string> { "TimeUp", "Died" }));
}

TEST(ArenaFacts, CoordinatesBeyondAFloatBecomeInfinities)
{
    const auto facts = facts_of(R"({"Player":{"Spawns":[{"Pos":{"X":1e300,"Y":-1e300,"Z":3}}]}})");
    ASSERT_EQ(facts.spawns.size(), 1u);
    // 1e300 fits a double but not a float, whose largest value is about 3.4e38. The spawn is kept,
    // with the sign of each coordinate preserved.
    EXPECT_EQ(facts.spawns[0].pos[0], std::numeric_limits<float>::infinity());
    EXPECT_EQ(facts.spawns[0].pos[1], -std::numeric_limits<float>::infinity());
    EXPECT_EQ(facts.spawns[0].pos[2], 3);
}

TEST(ArenaFacts, PeakBotsCountsTheFullestLayout)
{
    struct Case {
        const char* name;
        const char* bots;
        std::size_t peak;
    };
    // Layouts are alternatives, and layout 0 is one of them: one bot in 0 and two in 1 peak at 2,
    // not 3. A missing, fractional or huge Layout reads as 0, so those three bots share a layout
    // and peak at 3.
    const Case cases[] = {
        { "NoBots", "[]", 0 },
        { "ZeroOneOne", R"([{"Pos":{"X":0,"Y":0,"Z":0},"Layout":0},{"Pos":{"X":0,"Y":0,"Z":0},"Layout":1},
                            {"Pos":{"X":0,"Y":0,"Z":0},"Layout":1}])", 2 },
        { "NoLayouts", R"([{"Pos":{"X":0,"Y":0,"Z":0}},{"Pos":{"X":0,"Y":0,"Z":0}},{"Pos":{"X":0,"Y":0,"Z":0}}])", 3 },
        { "HugeAndFractionalAreZero", R"([{"Pos":{"X":0,"Y":0,"Z":0},"Layout":18446744073709551615},
                                          {"Pos":{"X":0,"Y":0,"Z":0},"Layout":1.5},{"Pos":{"X":0,"Y":0,"Z":0}}])", 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto facts = facts_of(std::string(R"({"Bots":)") + c.bots + "}");
        EXPECT_EQ(editor::validate::peak_bots(facts.bots), c.peak);
    }
}

TEST(ArenaFacts, ReleaseLinksAndWakeTriggers)
{
    // b1 waits for itself, b2 for a zone that exists, and b3 for p7, which no point has as its Id.
    const auto facts = facts_of(R"({"Bots":[
        {"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Release":{"When":"BotOut","Bot":"b1"}},
        {"Id":"b2","Pos":{"X":0,"Y":0,"Z":0},"Release":{"When":"ZoneEntered","Zone":"z1"}},
        {"Id":"b3","Pos":{"X":0,"Y":0,"Z":0},"Release":{"When":"PointSeen","Point":"p7"}}],
        "Zones":[{"Id":"z1","Role":"Wake"}],"Points":[{"Id":"p1","Role":"Wake"}]})");
    ASSERT_EQ(facts.release_links.size(), 3u);
    EXPECT_EQ(facts.release_links[0].reference, "itself");
    EXPECT_TRUE(facts.release_links[0].found);
    EXPECT_EQ(facts.release_links[1].reference, "entering the zone z1");
    EXPECT_TRUE(facts.release_links[1].found);
    EXPECT_EQ(facts.release_links[2].reference, "seeing the point p7");
    EXPECT_FALSE(facts.release_links[2].found);
    // A link that finds nothing still carries the ids it could have named, each with its label.
    EXPECT_EQ(*facts.release_links[2].choices, (editor::validate::Choices { { "p1", "Wake-up point 1" } }));
    ASSERT_EQ(facts.wake_triggers.size(), 2u);
    // Zones come before points here: z1 is woken through b2, while p1 is not, because b3 names p7.
    EXPECT_TRUE(facts.wake_triggers[0].woken);
    EXPECT_FALSE(facts.wake_triggers[1].woken);
}

TEST(ZoneRoles, StylesOfEachRole)
{
    using editor::zones::role_style;
    EXPECT_EQ(role_style(""), (editor::zones::RoleStyle { "Fail zone", 0xFF3D5A }));
    EXPECT_EQ(role_style("Keep"), (editor::zones::RoleStyle { "Keep-inside zone", 0x2EF2C0 }));
    EXPECT_EQ(role_style("Wake"), (editor::zones::RoleStyle { "Wake-up zone", 0xFFD23D }));
    // A role that matches none gets the plain "Zone" style, not the fail style that the empty role
    // gets.
    EXPECT_EQ(role_style("keep"), (editor::zones::RoleStyle { "Zone", 0x9AA0A6 })); // roles compare exactly
}

} // namespace
