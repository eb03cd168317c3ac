// The world parts' validation: each part's own problems (with and without the map's entities), the hidden
// thrower's schedule, fires against smokes, spawns and bots, and the events that break vents and windows.
#include "tolvo-editor/views/world/world_checks.h"
#include "tolvo-editor/app/validation.h"
#include "tolvo-editor/tests/fake_host.h"
#include "tolvo-editor/tests/overlay_frame.h"

#include "base/json/parse.h"
#include "cs2-assets/map/entities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editor {
namespace {

using base::json::Value;

// A short name for the arena reader of the shared test helpers, used both by check() and by the
// tests that need the parsed arena itself.
Value parse_value(std::string_view text) { return testing::arena_value(text); }

// The part of a ProblemEntry that the tests compare. The defaulted equality takes in all four
// fields, so a changed word in a message or a changed level fails a test just as a wrong code
// does.
struct Found {
    std::string code;
    // Empty when a problem points at no single object: a part without an Id, or the thrower's
    // warning, which concerns the whole arena.
    std::optional<std::string> object;
    std::uint8_t level = 0;
    std::string message;
    bool operator==(const Found&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Found.
// The level is left out of the printed text.
void PrintTo(const Found& f, std::ostream* os) { *os << f.code << " " << f.object.value_or("-") << ": " << f.message; }

// Runs only the world checks on an arena given as JSON and returns what they report in the order
// they report it; the expected lists depend on that order. Null entities stand for a map whose
// entities aren't known.
std::vector<Found> check(std::string_view arena, const std::vector<world::MapEntity>* entities = nullptr)
{
    std::vector<validate::ProblemEntry> problems;
    world::check_world(parse_value(arena), entities, problems);
    std::vector<Found> out;
    for (const auto& p : problems) {
        // Found has no place for actions or keys, so their absence is checked here, for each
        // problem of every test that goes through check().
        EXPECT_FALSE(p.action || p.key_id || p.on_key || !p.more_actions.empty()) << p.code;
        out.push_back({p.code, p.object_id, p.level, p.message});
    }
    return out;
}

// The numbers of ProblemEntry::level as these checks use them. The higher is the more severe,
// which the last test relies on when it expects levels never to rise along the list.
constexpr std::uint8_t error = 2, warning = 1;

TEST(WorldChecks, EachPartsOwnProblems)
{
    // A part without a kind gets that one error and isn't also blamed for its missing position.
    // The second part has no Id, so its problem carries no object and the label in its message is
    // the kind followed by an empty name.
    EXPECT_EQ(check(R"({"World":[{"Id":"o1"},{"Kind":"Fire"}]})"),
              (std::vector<Found>{
                  {"world_kind", "o1", error, "World part o1 has no kind it can be (Smoke, Fire, Door, Vent, Glass)."},
                  {"world_pos", std::nullopt, error, "Fire  has no position."},
              }));
    // A part with a Name is called by it, without kind or Id. "Open" would do for a door but not
    // for a smoke, and "hard" fails because difficulties are matched with their capital: the vent
    // of the next case passes with "Hard".
    EXPECT_EQ(check(R"({"World":[{"Id":"o2","Kind":"Smoke","Name":"Long","Pos":{"X":0,"Y":0,"Z":0},
                                  "Entity":"x","State":"Open","From":"hard"}]})"),
              (std::vector<Found>{
                  {"world_entity_spawned", "o2", error,
                   "Long: a smoke or fire is spawned, it names no map entity (remove Entity)."},
                  {"world_state", "o2", error, "Long: a smoke or fire takes no state."},
                  {"world_from", "o2", error,
                   "Long: \"from difficulty\" has no difficulty (Easy, Normal, Hard, Expert or Nightmare; or none: "
                   "every difficulty)."},
              }));
    // Each kind has its own states: "Broken" suits a vent but not a door. A state that is a number
    // is reported like an unknown word, and the glass with "Intact" adds nothing.
    EXPECT_EQ(check(R"({"World":[{"Id":"d","Kind":"Door","State":"Broken","Pos":{"X":0,"Y":0,"Z":0}},
                                 {"Id":"v","Kind":"Vent","State":3,"From":"Hard","Pos":{"X":0,"Y":0,"Z":0}},
                                 {"Id":"g","Kind":"Glass","State":"Intact","Pos":{"X":0,"Y":0,"Z":0}}]})"),
              (std::vector<Found>{
                  {"world_state", "d", error, "Door d: doors take Open, Closed, Locked."},
                  {"world_state", "v", error, "Vent v: vents take Intact, Broken."},
              }));
}

TEST(WorldChecks, TheMapsEntities)
{
    // One door and two prop_dynamic entities, 500 units or more apart, so that a part can be near
    // one of them at most. The entity at 500 is the one not marked by_class.
    std::vector<world::MapEntity> entities(3);
    entities[0].classname = "prop_door_rotating";
    entities[0].targetname = "door_a";
    entities[1].classname = "prop_dynamic";
    entities[1].targetname = "vent_1";
    entities[1].origin = {500, 0, 0};
    entities[2].classname = "prop_dynamic";
    entities[2].origin = {1000, 0, 0};
    entities[2].by_class = true;
    entities[0].by_class = true;
    // d1 stands at door_a and passes; d2 is 200 units from it, past the 64 allowed. d3 stands at
    // door_a too, but names another door, and a name is not replaced by the nearest entity. v1 and
    // v2 are each 10 units from their entity, and only v1's lacks by_class, so only v1 is warned
    // about.
    const std::string_view arena = R"({"World":[
        {"Id":"d1","Kind":"Door","Pos":{"X":0,"Y":0,"Z":0}},
        {"Id":"d2","Kind":"Door","Pos":{"X":200,"Y":0,"Z":0}},
        {"Id":"d3","Kind":"Door","Entity":"door_b","Pos":{"X":0,"Y":0,"Z":0}},
        {"Id":"v1","Kind":"Vent","Pos":{"X":500,"Y":0,"Z":10}},
        {"Id":"v2","Kind":"Glass","Entity":"","Pos":{"X":1000,"Y":0,"Z":10}}]})";
    EXPECT_EQ(check(arena, &entities),
              (std::vector<Found>{
                  {"world_not_found", "d2", warning,
                   "Door d2: no door within 64 u: nothing happens in game (pick one with \u2316)."},
                  {"world_not_found", "d3", warning, "Door d3: the map has no door named 'door_b': nothing happens in game."},
                  {"world_may_not_break", "v1", warning,
                   "Vent v1: 'vent_1' looks like a vent or window, but the map gives it no health the editor can see: "
                   "it may not break in game."},
              }));
    // With no targetname to quote, the message falls back on the classname. The warning for v1 is
    // still the third, after those of d2 and d3.
    entities[1].targetname.clear();
    EXPECT_NE(check(arena, &entities)[2].message.find("Vent v1: prop_dynamic looks like"), std::string::npos);
    EXPECT_TRUE(check(arena).empty()) << "without the map's entities nothing is looked up";
}

// A World list of `smokes` smokes and `fires` fires, far apart, and `throws` event throws.
std::string thrower_arena(int smokes, int fires, int throws)
{
    // Parts stand 1000 units apart along X so that no smoke reaches a fire and the schedule is the
    // only thing left to report. For example, one smoke and one fire give p0, a Smoke at X 0, and
    // p1, a Fire at X 1000.
    std::string world, actions;
    for (int i = 0; i < smokes + fires; ++i)
        world += std::string(i ? "," : "") + R"({"Id":"p)" + std::to_string(i) + R"(","Kind":")" +
                 (i < smokes ? "Smoke" : "Fire") + R"(","Pos":{"X":)" + std::to_string(i * 1000) + R"(,"Y":0,"Z":0}})";
    // Even throws use Throw and odd ones SpawnSmoke, so four throws hold two of each, and the
    // expected count of 4 shows that both forms are counted.
    for (int i = 0; i < throws; ++i)
        actions += std::string(i ? "," : "") + (i % 2 ? R"({"SpawnSmoke":{}})" : R"({"Throw":"smoke"})");
    return R"({"World":[)" + world + R"(],"Events":[{"Id":"e","Do":[)" + actions + "]}]}";
}

TEST(WorldChecks, TheHiddenThrower)
{
    struct Case {
        const char* name;
        int smokes, fires, throws;
        std::string reason; // empty: no problem
    };
    // The cases lie on both sides of what the thrower keeps up with: three smokes pass and four
    // don't, two fires pass and three don't, a fire with one smoke passes and with two doesn't.
    // Four event throws give the same wait as four placed smokes.
    const std::vector<Case> cases = {
        {"ThreeSmokes", 3, 0, 0, ""},
        {"FourSmokes", 4, 0, 0, "one waits 6.0 s to be thrown"},
        {"TwoFires", 0, 2, 0, ""},
        {"FireAndSmoke", 1, 1, 0, ""},
        {"FireAndTwoSmokes", 2, 1, 0, "a fire goes out before the next one lands"},
        {"ThreeFires", 0, 3, 0, "a fire goes out before the next one lands"},
        {"FourEventThrows", 0, 0, 4, "one waits 6.0 s to be thrown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = check(thrower_arena(c.smokes, c.fires, c.throws));
        if (c.reason.empty()) {
            // The streamed message is evaluated only when the expectation fails, so front() is
            // never called on an empty list.
            EXPECT_TRUE(found.empty()) << found.front().message;
            continue;
        }
        // Has to be an ASSERT, since found[0] is read next. It also shows that the schedule brings
        // no second problem with it.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0], (Found{"world_thrower_busy", std::nullopt, warning,
                                   "One hidden thrower throws every smoke and fire (" + std::to_string(c.smokes) +
                                       " smoke(s), " + std::to_string(c.fires) + " fire(s), " +
                                       std::to_string(c.throws) + " event throw(s)): " + c.reason +
                                       ". It keeps up with 2 fires, 1 fire and 1 smoke, or 3 smokes."}));
    }
}

TEST(WorldChecks, FiresAgainstSmokesSpawnsAndBots)
{
    // All distances are from f1 at the origin. Spawn s1, 120 units off and 50 up, counts as
    // burning, while bot b2 at 111 units doesn't and b1 at 100 does: spawns and bots have
    // different reaches. b3 starts 2000 units away, but its variant's recipe leads to a point 50
    // units from the fire, so the way is checked and not just the start. The disabled f2 lies
    // right on s0 and the disabled sm2 right on f1, and neither is reported for it.
    const auto found = check(R"({
        "Player":{"Spawns":[{"Id":"s0","Pos":{"X":0,"Y":300,"Z":0}},{"Id":"s1","Pos":{"X":0,"Y":120,"Z":50}}]},
        "Bots":[{"Id":"b1","Pos":{"X":100,"Y":0,"Z":0}},{"Id":"b2","Pos":{"X":0,"Y":-111,"Z":0}},
                {"Id":"b3","Pos":{"X":2000,"Y":0,"Z":0},
                 "Variants":[{"Id":"v","Recipe":{"Kind":"Wide","To":{"X":0,"Y":50,"Z":0}}}]}],
        "World":[{"Id":"f1","Kind":"Fire","Pos":{"X":0,"Y":0,"Z":0}},
                 {"Id":"sm","Kind":"Smoke","Pos":{"X":150,"Y":130,"Z":150}},
                 {"Id":"f2","Kind":"Fire","Enabled":false,"Pos":{"X":0,"Y":300,"Z":0}},
                 {"Id":"sm2","Kind":"Smoke","Enabled":false,"Pos":{"X":0,"Y":0,"Z":0}}]})");
    // The disabled fire and smoke still keep the thrower busy.
    EXPECT_EQ(found, (std::vector<Found>{
                         {"world_thrower_busy", std::nullopt, warning,
                          "One hidden thrower throws every smoke and fire (2 smoke(s), 2 fire(s), 0 event throw(s)): "
                          "a fire goes out before the next one lands. It keeps up with 2 fires, 1 fire and 1 smoke, "
                          "or 3 smokes."},
                         {"world_smoke_on_fire", "f1", warning,
                          "Fire f1 is within reach of smoke sm: a smoke puts a fire out in game, so it won't burn."},
                         {"world_fire_on_spawn", "f1", warning,
                          "Fire f1 burns on the player spawn s1: the player starts in it."},
                         {"world_fire_on_bot", "f1", warning,
                          "Fire f1 burns on bot b1's way: it doesn't hurt the bots, but the bot walks through fire."},
                         {"world_fire_on_bot", "f1", warning,
                          "Fire f1 burns on bot b3's way: it doesn't hurt the bots, but the bot walks through fire."},
                     }));
}

TEST(WorldChecks, EventsThatBreakVents)
{
    // The second event's Do is an object instead of a list, and the third event's Id is a number
    // instead of text. The door v2 is given a state doors don't take, which must not make
    // disabling it count as disabling something broken.
    const Value arena = parse_value(R"({"Events":[{"Id":"e1","Do":[{"BreakVents":"v1"},{"Disable":"v1"}]},
                                                 {"Do":{"BreakVents":true}},{"Id":7,"Do":[{"BreakVents":true},
                                                  {"Disable":"v2"},{"Enable":"v1"},{"BreakVents":"g"}]}],
                                       "World":[{"Id":"v1","Kind":"Vent","State":"Broken","Pos":{"X":0,"Y":0,"Z":0}},
                                                {"Id":"v2","Kind":"Door","State":"Broken","Pos":{"X":0,"Y":0,"Z":0}},
                                                {"Id":"g","Kind":"Glass","State":"Intact","Pos":{"X":0,"Y":0,"Z":0}}]})");
    // Flattens the events into pairs that begin with the event's label: two actions from the
    // first, none from the second and four from the third make six.
    const auto actions = world::event_actions(arena);
    ASSERT_EQ(actions.size(), 6u) << "a Do that is no list adds nothing";
    EXPECT_EQ(actions[0].first, "e1");
    // An event without a text Id is labelled by its place in Events, counted from zero. The
    // skipped second event still takes a number, so the third is "#2".
    EXPECT_EQ(actions[2].first, "#2");

    std::vector<validate::ProblemEntry> problems;
    world::check_world(arena, nullptr, problems);
    std::vector<std::string> lines;
    // Drops the error about the door's state, which EachPartsOwnProblems covers, and leaves the
    // problems that come from events.
    for (const auto& p : problems)
        if (p.code != "world_state")
            lines.push_back(p.code + " " + p.object_id.value_or("-") + ": " + p.message);
    // Breaking v1 gives two warnings, one for the lasting damage and one because it starts out
    // broken; g starts intact and gives only the first. Enabling v1 gives none. A BreakVents of
    // true names no part, so its problem has no object.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "world_event_breaks v1: Event e1 breaks v1: broken until the map reloads (a restart doesn't "
                         "repair it).",
                         "world_event_broken v1: Event e1 breaks v1, which is broken at the start already: it does "
                         "nothing.",
                         "world_event_broken v1: Event e1 disables v1, broken at the start: Disable doesn't repair it.",
                         "world_event_breaks -: Event #2 breaks every vent and window of the arena: broken until the "
                         "map reloads.",
                         "world_event_breaks g: Event #2 breaks g: broken until the map reloads (a restart doesn't "
                         "repair it).",
                     }));
}

TEST(WorldChecks, JoinTheValidationPassBySeverity)
{
    auto app = testing::make_app();
    // Three fires are enough to make the thrower's warning, and o1, last in the list and without a
    // kind, makes an error. The document has to be in place before validate::run, which fills
    // app.checks.problems.
    app::replace_document(app, parse_value(R"({"World":[{"Id":"f","Kind":"Fire","Pos":{"X":0,"Y":0,"Z":0}},
                                                           {"Id":"f2","Kind":"Fire","Pos":{"X":900,"Y":0,"Z":0}},
                                                           {"Id":"f3","Kind":"Fire","Pos":{"X":1800,"Y":0,"Z":0}},
                                                           {"Id":"o1"}]})"));
    validate::run(app);
    // Gives the index of the first problem with the code, or the size of the list when there is
    // none. The two ASSERT_LT lines below rule out that second case before the indexes are
    // compared.
    const auto code_at = [&](std::string_view code) {
        return std::find_if(app.checks.problems.begin(), app.checks.problems.end(),
                            [&](const validate::ProblemEntry& p) { return p.code == code; }) -
               app.checks.problems.begin();
    };
    const auto kind = code_at("world_kind"), busy = code_at("world_thrower_busy");
    ASSERT_LT(kind, static_cast<std::ptrdiff_t>(app.checks.problems.size()));
    ASSERT_LT(busy, static_cast<std::ptrdiff_t>(app.checks.problems.size()));
    EXPECT_LT(kind, busy) << "the error comes before the warning";
    // Neighbours may share a level, but a more severe problem must never follow a milder one,
    // whichever check it came from.
    for (std::size_t i = 1; i < app.checks.problems.size(); ++i)
        EXPECT_GE(app.checks.problems[i - 1].level, app.checks.problems[i].level) << app.checks.problems[i].code;
}

} // namespace
} // namespace editor
