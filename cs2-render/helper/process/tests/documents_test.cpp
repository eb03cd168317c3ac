// The document checks: each refusal with its text, the limits at their edges, and the map test that only the
// second pass (with the loaded map's box) applies.
#include "cs2-render/helper/process/documents.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace render::helper;

// A valid arena with `members` added at its end (each beginning with a comma).
std::string arena_with(const std::string& map, const std::string& members)
{
    // The one spawn is there because an arena without a player spawn is refused outright, which
    // would hide the refusal a case is after. Its position also holds the first "X":0 of the text,
    // the place spawn_at rewrites, so nothing with that text may be put before it.
    return R"({"Id":"a","Map":")" + map + R"(","Name":"n","Format":2,)"
           R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":0,"Z":0}}]})" +
           members + "}";
}

// Each bot gets its own id, b0 up to b64 for a count of 65, and the same `extra` members after its
// position, so `extra` has to begin with a comma, or be empty.
std::string bots(int count, const std::string& extra = "")
{
    std::string list;
    for (int i = 0; i < count; ++i)
        list += (i ? "," : "") + std::string(R"({"Id":"b)") + std::to_string(i) + R"(","Pos":{"X":0,"Y":0,"Z":0})" +
                extra + "}";
    return R"(,"Bots":[)" + list + "]";
}

// Moves only the spawn's X: the five characters replaced are "X":0 with its quotes, so 5000 gives
// "X":5000 while Y and Z stay 0.
std::string spawn_at(int x)
{
    std::string text = arena_with("de_x", "");
    return text.replace(text.find("\"X\":0"), 5, "\"X\":" + std::to_string(x));
}

// With the 4096 units allowed outside the map, this box lets X and Y reach 4608 and Z reach 4352.
// A spawn at X 4600 is therefore accepted and one at 5000 refused, and the heights in the cases
// below are chosen around 4352.
const MapBounds room{{-512, -512, 0}, {512, 512, 256}};

// Target sets of `rows` x `cols` cells each, their grids' origins at `z`.
std::string grids(const std::vector<std::pair<int, int>>& sizes, int z = 0)
{
    // The cell limit counts over all target sets together, not per set: 32 x 16 and 16 x 32 make
    // 512 + 512 = 1024 and pass, while 32 x 32 and 1 x 1 make 1025 and are refused.
    std::string list;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        list += (i ? "," : "") + std::string(R"({"Id":"t)") + std::to_string(i) +
                R"(","Grid":{"Origin":{"X":0,"Y":0,"Z":)" + std::to_string(z) + R"(},"Rows":)" +
                std::to_string(sizes[i].first) + R"(,"Cols":)" + std::to_string(sizes[i].second) + "}}";
    return R"(,"Targets":[)" + list + "]";
}

TEST(HelperDocuments, RefusesWhatTheHelperCannotDraw)
{
    struct Case {
        const char* name;
        std::string text;
        // Without a box the case stands for the first pass, before a map is loaded, where
        // positions are not measured; with `room` it is the second pass.
        std::optional<MapBounds> bounds;
        std::string refusal; // empty: passes
    };
    // The height cases keep the written coordinates within Z 4352 and let a derived point cross
    // it. A cylinder centred at Z 3000 with Height 4000 is judged at 3000 + 2000 = 5000 and
    // refused. A wall end at Z 4250 passes with Height 10, at 4260, but is refused with the
    // default height, which must therefore be more than 102. A grid at Z 4300 passes with two rows
    // and fails with four, and the refusal names the first cell beyond reach, counted from 0.
    const Case cases[] = {
        {"a plain arena", arena_with("de_dust2", ""), std::nullopt, ""},
        {"capital letters in the map", arena_with("de_Dust2", ""), std::nullopt,
         "Map de_Dust2 is not a name the game has"},
        {"a map name of 65 characters", arena_with(std::string(65, 'a'), ""), std::nullopt,
         "Map " + std::string(65, 'a') + " is not a name the game has"},
        {"an agent of the game", arena_with("de_x", bots(1, R"(,"Agent":"agents/models/ctm_sas/ctm_sas.vmdl")")),
         std::nullopt, ""},
        {"an agent without a folder", arena_with("de_x", bots(1, R"(,"Agent":"agents/models/ctm_sas.vmdl")")),
         std::nullopt, "Agent agents/models/ctm_sas.vmdl is not a name the game has"},
        {"an agent with two folders", arena_with("de_x", bots(1, R"(,"Agent":"agents/models/a/b/c.vmdl")")),
         std::nullopt, "Agent agents/models/a/b/c.vmdl is not a name the game has"},
        {"64 bots", arena_with("de_x", bots(64)), std::nullopt, ""},
        {"65 bots", arena_with("de_x", bots(65)), std::nullopt, "65 bots (at most 64)"},
        {"a large seed", arena_with("de_x", R"(,"Bots":[{"Id":"b","Pos":{"X":0,"Y":0,"Z":0},"Seed":4000000000}])"),
         std::nullopt, ""},
        // A member the format keeps without reading it has no range of the format's own.
        {"a large damage", arena_with("de_x", bots(1, R"(,"Damage":1000000000)")), std::nullopt,
         ".Bots[0].Damage is 1000000000 or more"},
        {"a position far outside, before the map", spawn_at(5000), std::nullopt, ""},
        {"a position far outside, with the map", spawn_at(5000), room,
         ".Player.Spawns[0].Pos is more than 4096 units outside the map"},
        {"a position within 4096 of the map", spawn_at(4600), room, ""},
        {"a velocity far outside", arena_with("de_x", bots(1, R"(,"Velocity":{"X":9000,"Y":0,"Z":0})")), room, ""},
        {"a radius at its limit", arena_with("de_x", bots(1, R"(,"Radius":4096)")), std::nullopt, ""},
        {"a radius above it", arena_with("de_x", bots(1, R"(,"Radius":4096.5)")), std::nullopt,
         ".Bots[0].Radius is larger than the stills allow"},
        {"an eye height of 129", arena_with("de_x", bots(1, R"(,"EyeHeight":129)")), std::nullopt,
         ".Bots[0].EyeHeight is larger than the stills allow"},
        {"1024 target cells", arena_with("de_x", grids({{32, 16}, {16, 32}})), std::nullopt, ""},
        {"1025 target cells", arena_with("de_x", grids({{32, 32}, {1, 1}})), std::nullopt,
         "1025 target cells (at most 1024)"},
        {"a grid's upper cells above the map", arena_with("de_x", grids({{4, 1}}, 4300)), room,
         ".Targets[0].Grid cell 2 is more than 4096 units outside the map"},
        {"a grid's cells within reach", arena_with("de_x", grids({{2, 1}}, 4300)), room, ""},
        {"a zone target's upper height above the map",
         arena_with("de_x", R"(,"Zones":[{"Id":"z","Shape":"Box","Role":"Marker","Min":{"X":0,"Y":0,"Z":3000},)"
                            R"("Max":{"X":10,"Y":10,"Z":3000}}],)"
                            R"("Targets":[{"Id":"t","Zone":"z","Height":[0,4000]}])"),
         room, ".Targets[0] zone target (max) is more than 4096 units outside the map"},
        {"a zone target's default height",
         arena_with("de_x", R"(,"Zones":[{"Id":"z","Shape":"Cylinder","Role":"Marker","Center":{"X":0,"Y":0,"Z":4300},)"
                            R"("Radius":10,"Height":10}],"Targets":[{"Id":"t","Zone":"z"}])"),
         room, ".Targets[0] zone target (min) is more than 4096 units outside the map"},
        {"a wall's top above the map",
         arena_with("de_x", R"(,"Walls":[{"Id":"w","From":{"X":0,"Y":0,"Z":3000},"To":{"X":10,"Y":0,"Z":0},"Height":4000}])"),
         room, ".Walls[0] top is more than 4096 units outside the map"},
        {"a wall of the default height",
         arena_with("de_x", R"(,"Walls":[{"Id":"w","From":{"X":0,"Y":0,"Z":4250},"To":{"X":10,"Y":0,"Z":0}}])"), room,
         ".Walls[0] top is more than 4096 units outside the map"},
        {"a low wall there",
         arena_with("de_x", R"(,"Walls":[{"Id":"w","From":{"X":0,"Y":0,"Z":4250},"To":{"X":10,"Y":0,"Z":0},"Height":10}])"),
         room, ""},
        {"a cylinder zone's centre raised by half its height",
         arena_with("de_x", R"(,"Zones":[{"Id":"z","Shape":"Cylinder","Role":"Marker","Center":{"X":0,"Y":0,"Z":3000},"Radius":10,)"
                            R"("Height":4000}])"),
         room, ".Zones[0] centre is more than 4096 units outside the map"},
        {"not JSON", "{", std::nullopt, "not a valid arena: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = read_job_document(c.text, c.bounds);
        // The error may be read only when the document was refused. The streamed text is evaluated
        // only if the expectation fails, so an accepted document does not touch error().
        if (c.refusal.empty()) {
            EXPECT_TRUE(read) << refusal_text(read.error());
            continue;
        }
        // A document accepted against expectation ends the whole test here, since there is no
        // error to compare; the cases after it are then not run.
        ASSERT_FALSE(read);
        // An expected text ending in ": " is a prefix: what follows it is the parser's own
        // wording, which the test leaves open. Every other refusal has to match to the last
        // character.
        if (c.refusal.ends_with(": "))
            EXPECT_TRUE(refusal_text(read.error()).starts_with(c.refusal)) << refusal_text(read.error());
        else
            EXPECT_EQ(refusal_text(read.error()), c.refusal);
    }
}

TEST(HelperDocuments, NoSpawnIsRefused)
{
    // The same document as arena_with writes, less its Player member; no box is needed, so the
    // first pass already refuses it.
    auto read = read_job_document(R"({"Id":"a","Map":"de_x","Name":"n","Format":2})", std::nullopt);
    ASSERT_FALSE(read);
    EXPECT_EQ(refusal_text(read.error()), "the arena has no player spawn");
}

TEST(HelperDocuments, AZeduvasFlightMustStartAtItsReleaseAndEndAtItsTarget)
{
    // The case's name is also the switch that spoils one part of an otherwise good zeduva. A name
    // that matches none of the tests below, such as "a good flight", leaves it whole, so renaming
    // a case means renaming its test here too.
    auto zeduva = [](const std::string& members) {
        arena::Zeduva z;
        z.id = "z";
        z.release_pos = arena::V3{0, 0, 64};
        z.target = arena::V3{400, 0, 0};
        z.radius = 40;
        // Path points are a time followed by X, Y and Z: the first lies exactly on the release
        // position (0, 0, 64) and the last exactly on the target (400, 0, 0).
        z.flight = arena::Flight{{{0, 0, 0, 64}, {1, 200, 0, 100}, {2, 400, 0, 0}}, 2, {}};
        if (members == "no flight")
            z.flight.reset();
        // The flight is kept, because a missing flight has a refusal of its own.
        if (members == "no release")
            z.release_pos.reset();
        // 33 units along X from the release, one more than the 32 allowed.
        if (members == "starts away")
            z.flight->path.front() = {0, 33, 0, 64};
        // 473 - 400 = 73 units from the target is refused, while the 71 units of the next case
        // pass although the radius is 40. The end thus has some slack beyond the radius; 40 + 32 =
        // 72 lies between the two.
        if (members == "ends away")
            z.flight->path.back() = {2, 473, 0, 0};
        if (members == "ends within radius")
            z.flight->path.back() = {2, 471, 0, 0};
        // Only the middle point is moved, so the checks of both ends still pass and the map test
        // alone can refuse it: Z 9000 is far above 256 + 4096 = 4352.
        if (members == "far point")
            z.flight->path[1] = {1, 200, 0, 9000};
        return z;
    };
    const MapBounds box{{-512, -512, 0}, {512, 512, 256}};
    const std::pair<const char*, std::string> cases[] = {
        {"a good flight", ""},
        {"no flight", "the zeduva has no recorded flight"},
        {"no release", "the zeduva has a flight but no ReleasePos"},
        {"starts away", "the flight starts 33 units from ReleasePos (at most 32)"},
        {"ends away", "the flight ends 73 units from Target, beyond its Radius"},
        {"ends within radius", ""},
        {"far point", "the flight's point 1 is more than 4096 units outside the map"},
    };
    for (const auto& [name, problem] : cases) {
        SCOPED_TRACE(name);
        auto flight = check_zeduva_flight(zeduva(name), box);
        // The comparison below turns an accepted flight into an empty string, so a flight that
        // wrongly passes shows up as a mismatch instead of reading an error that is not there.
        if (problem.empty())
            EXPECT_TRUE(flight);
        else
            EXPECT_EQ(flight ? std::string() : flight_problem_text(flight.error()), problem);
    }
    EXPECT_TRUE(check_zeduva_flight(zeduva("far point"), std::nullopt)) << "no map, no map test";
}

} // namespace
