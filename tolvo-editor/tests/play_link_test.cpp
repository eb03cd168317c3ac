// The game-server link's own rules without a server: deviation spans, the check selection, the capture spec, the
// card's texts, play reports, throw results written into an arena and their summary, solutions and recorded takes.
#include "tolvo-editor/tests/json_value.h"
#include "tolvo-editor/app/play_frame.h"
#include "tolvo-editor/services/play/game.h"
#include "tolvo-editor/services/play/local_server.h"
#include "tolvo-editor/services/play/solutions.h"
#include "tolvo-editor/services/play/takes.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/tests/web_state_setup.h"

#include "arena-format/to_json.h"
#include "base/json/parse.h"
#include "base/json/writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace ls = editor::local_server;
namespace play = editor::play;
using base::json::Value;

using editor::testing::arena_value;

// Compares as exact text, so the order of members counts as well as their values. The result is
// dereferenced unchecked: pass only a value that serialises.
std::string text_of(const Value& value) { return *base::json::to_text(value); }

// A sample at time t, planned at the origin, really at (x, 0, z).
std::array<float, 7> at(float t, float x, float z = 0) { return {t, 0, 0, 0, x, 0, z}; }

// Every sample is planned at the origin, so its x is the sideways distance from the plan and its z
// the height difference, and the expected numbers can be read straight off the samples.
TEST(Deviations, SpansWhereThePathLeavesItsPlan)
{
    struct Case {
        const char* name;
        std::vector<std::array<float, 7>> samples;
        // In order: first and last sample of the span, greatest sideways distance, the sample
        // where it occurs, the real x and y there, the height off plan at that sample, and the
        // greatest height off plan in the span. Times equal indexes in these cases, so they don't
        // tell the two apart.
        std::vector<ls::Deviation> spans;
    };
    const float nan = std::nanf("");
    // Both limits are inclusive. With the sideways limit of 8 passed below, 8 sideways and 16 up
    // give no span, while 8.5 sideways or 16.5 up alone opens one. In the tie case samples 1 and 2
    // are both 12 away: the span reports sample 1 with its height 2, yet its greatest height is 5,
    // from sample 2.
    const Case cases[] = {
        {"within the limits", {at(0, 8), at(1, 0, 16)}, {}},
        {"one sample 8.5 away", {at(0, 0), at(1, 8.5f, 3), at(2, 0)}, {{1, 1, 8.5f, 1, {8.5f, 0}, 3, 3}}},
        {"16.5 units above the plan", {at(0, 0, 16.5f)}, {{0, 0, 0, 0, {0, 0}, 16.5f, 16.5f}}},
        {"two runs apart", {at(0, 9), at(1, 0), at(2, 10, 1)}, {{0, 0, 9, 0, {9, 0}, 0, 0}, {2, 2, 10, 2, {10, 0}, 1, 1}}},
        {"the first greatest sample wins", {at(0, 9), at(1, 12, 2), at(2, 12, 5)}, {{0, 2, 12, 1, {12, 0}, 2, 5}}},
        {"a height that is not a number keeps the greatest", {at(0, 9, 4), {1, 0, 0, 0, 9, 0, nan}}, {{0, 1, 9, 0, {9, 0}, 4, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ls::RealPath path;
        path.samples = c.samples;
        EXPECT_EQ(ls::deviations(path, 8), c.spans);
    }
}

// An id is a bot, or a bot and a variant joined by one dot. The list is joined with commas and
// written as URL-safe base64 without padding, so it travels as a single word.
TEST(CheckSelection, IdsAreCheckedAndEncoded)
{
    // An empty selection still needs a word of its own, hence the dash.
    EXPECT_EQ(*ls::encode_ids({}), "-");
    EXPECT_EQ(*ls::encode_ids({"a", "b.c"}), "YSxiLmM"); // "a,b.c"
    // In turn: a second dot, nothing at all, an empty part after the dot, a space, and 34
    // characters where 32 is the limit.
    for (const char* bad : {"a.b.c", "", "b.", "bot one", "x123456789012345678901234567890123"}) {
        // The valid first id shows that one bad id refuses the whole list and that the message
        // quotes the bad one.
        auto refused = ls::encode_ids({"ok", bad});
        ASSERT_FALSE(refused.has_value()) << bad;
        EXPECT_EQ(refused.error(), std::string("“") + bad + "” isn't an id the game server takes (letters, digits, - and _, up to 32)");
    }
}

// An arena whose bots carry recorded plans of the given lengths (one frame a second), written as the format writes it.
std::string arena_with_plans(const std::vector<std::tuple<std::string, std::optional<bool>, std::vector<int>>>& bots,
    int repeat = 1)
{
    ::arena::Arena arena;
    arena.id = "a1";
    arena.map = "de_box";
    arena.name = "Plans";
    arena.format = 2;
    // The list is created even when no bots are given, so that case yields an arena with an empty
    // list rather than one without the member.
    arena.bots.emplace();
    for (const auto& [id, enabled, lengths] : bots) {
        ::arena::Bot bot;
        bot.id = id;
        bot.enabled = enabled;
        bot.variants.emplace();
        int n = 0;
        for (int seconds : lengths) {
            ::arena::FramesJson frames;
            frames.rate = 1;
            // At one frame a second the time lies between frames, so a plan of 5 seconds needs 6
            // of them.
            frames.frames.resize(static_cast<std::size_t>(seconds) + 1);
            ::arena::Variant variant;
            // Numbering restarts for each bot, so the second length given for bot a is picked as
            // a.v2.
            variant.id = "v" + std::to_string(++n);
            variant.motion.emplace();
            if (repeat > 1) {
                ::arena::RepeatStep group;
                // The lower bound stays 1 so that a deadline built on it would differ from one
                // built on the upper bound.
                group.count = ::arena::NumRange { 1, static_cast<double>(repeat) };
                group.steps.push_back(::arena::Step { frames });
                variant.motion->steps.push_back(::arena::Step { group });
            } else
                variant.motion->steps.push_back(::arena::Step { frames });
            bot.variants->push_back(variant);
        }
        arena.bots->push_back(bot);
    }
    // Serialised through the format's own writer, so the deadline is read from the member names
    // that a real arena has. A fatal assertion can't be used in a function that returns a value,
    // hence the plain expectation and the empty text on failure.
    auto text = base::json::to_text(::arena::to_general_json(::arena::to_json_value(arena)));
    EXPECT_TRUE(text.has_value());
    return text ? *text : std::string();
}

// The deadline is 60 s plus, for each plan counted, its length and 40 s more, held between 900 s
// and 10800 s.
TEST(CheckSelection, DeadlineFollowsThePlansOfTheSelection)
{
    using std::chrono::seconds;
    // With no plans to add up, or with text that can't be read, the lower bound of 900 s applies
    // instead of an error.
    EXPECT_EQ(ls::check_deadline(R"({"Bots":[]})", {}), seconds(900));
    EXPECT_EQ(ls::check_deadline("not json", {}), seconds(900));
    EXPECT_EQ(ls::check_deadline(arena_with_plans({}), {}), seconds(900));
    // 60 + (1200 + 40) + (600 + 40) + (100 + 40): every enabled plan counts when nothing is picked.
    const std::string three = arena_with_plans({ { "a", std::nullopt, { 1200, 600 } }, { "b", true, { 100 } },
        { "off", false, { 5000 } } });
    EXPECT_EQ(ls::check_deadline(three, {}), seconds(2080));
    // A bot's id alone picks all its variants: 60 + 1240 + 640 = 1940. The next line picks one
    // variant and gets 60 + 1240 = 1300.
    EXPECT_EQ(ls::check_deadline(three, { "a" }), seconds(1940));
    EXPECT_EQ(ls::check_deadline(three, { "a.v1" }), seconds(1300));
    // The sum is 60 + 640 + 140 = 840, which the lower bound lifts to 900.
    EXPECT_EQ(ls::check_deadline(three, { "a.v2", "b" }), seconds(900));
    // A disabled bot adds nothing even when picked by name; counted, its plan would give 60 + 5040
    // = 5100.
    EXPECT_EQ(ls::check_deadline(three, { "off" }), seconds(900));
    // A repeated group counts its larger bound: 60 + 3 * 1000 + 40.
    EXPECT_EQ(ls::check_deadline(arena_with_plans({ { "a", true, { 1000 } } }, 3), {}), seconds(3100));
    // More than three hours of plans stop at three hours.
    EXPECT_EQ(ls::check_deadline(arena_with_plans({ { "a", true, { 6000, 6000 } } }), {}), seconds(10800));
}

// The capture command is a line of plain words, so ids and weapon names are checked before they go
// into it.
TEST(CaptureSpec, WordsOfTheCaptureCommand)
{
    struct Case {
        const char* kind;
        const char* target;
        bool stand_in;
        const char* spec; // or the refusal
        bool ok;
    };
    // A target with neither "new" nor an id is refused as a bad id, while a variant target that
    // names only its bot means a new variant. A weapon needs the weapon_ prefix and lower case:
    // "knife" fails on the first, "weapon_AK47" on the second.
    const Case cases[] = {
        {"route", R"({"new":true})", false, "route new", true},
        {"route", R"({"routeId":"r1"})", true, "route r1 standin", true},
        {"zeduva", R"({"zeduvaId":"l2","grenade":"weapon_smokegrenade"})", false,
         "zeduva l2 grenade=weapon_smokegrenade flights", true},
        {"variant", R"({"botId":"b1"})", false, "variant b1 new", true},
        {"route", R"({})", false, "an id to record isn't [A-Za-z0-9_-]{1,32}: rename it first", false},
        {"route", R"({"new":true,"weapon":"knife"})", false, "bad weapon knife", false},
        {"route", R"({"new":true,"weapon":"weapon_AK47"})", false, "bad weapon weapon_AK47", false},
        {"wall", R"({})", false, "can't record a wall over the link", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        ls::CaptureRequest request;
        request.kind = c.kind;
        request.target = arena_value(c.target);
        request.stand_in = c.stand_in;
        auto spec = ls::capture_spec(request);
        // Fatal, because the next line reads either the value or the error, and reading the one
        // that isn't there is undefined.
        ASSERT_EQ(spec.has_value(), c.ok);
        EXPECT_EQ(c.ok ? *spec : spec.error(), c.spec);
    }
}

// The server answers with a JSON object followed by free words; the parser has to find where the
// object ends and trim the blanks on both sides of the rest.
TEST(PlayReports, TheReportAndTheWordsAfterIt)
{
    auto read = ls::parse_play_report(R"( {"play":3,"phase":"Idle","runs":[{"n":1}]}  Loaded it )");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->first.play, 3u);
    EXPECT_EQ(read->first.runs.size(), 1u);
    EXPECT_EQ(read->second, "Loaded it");
    auto empty = ls::parse_play_report("   ");
    ASSERT_FALSE(empty.has_value());
    EXPECT_EQ(server_link::to_string(empty.error()), "Unexpected answer from the server: empty play report");
    // A repeated member is refused rather than letting one of the two values win. Only the start
    // of the message is compared, which leaves the JSON reader's own wording free to change.
    auto twice = ls::parse_play_report(R"({"play":1,"play":2})");
    ASSERT_FALSE(twice.has_value());
    EXPECT_TRUE(server_link::to_string(twice.error()).starts_with("Unexpected answer from the server: play report: "));
}

TEST(StatusCard, HeadlinesAndAdvice)
{
    server_link::link::HelloInfo hello;
    hello.driver = "input";
    struct Case {
        // Empty until a first status is known; the card then says it is still looking.
        std::optional<ls::ServerStatus> status;
        const char* driver_setting;
        bool local;
        std::string headline;
        bool advice;
    };
    // Changes a copy, so each case starts from the same hello and no case affects another.
    auto with = [&](auto change) {
        auto h = hello;
        change(h);
        return h;
    };
    // The driver words combine three things. With inputs left as HelloInfo starts it, the reported
    // driver is named; true gives "real inputs"; false gives "teleport driver", with the reason
    // added only if the setting asked for input. An empty driver name shows "?" even when inputs
    // is true.
    const Case cases[] = {
        {std::nullopt, "input", true, "Looking for your game server…", false},
        {ls::status::Connected{hello}, "input", true, "Connected · no map · input driver", false},
        {ls::status::Connected{with([](auto& h) { h.running = true; h.driver.clear(); h.inputs = true; })}, "input", true,
         "Connected · no map · ? driver · an arena is running", false},
        {ls::status::Connected{with([](auto& h) { h.inputs = false; })}, "teleport", true, "Connected · no map · teleport driver", false},
        {ls::status::Connected{with([](auto& h) { h.inputs = false; h.map = "de_nuke"; })}, "input", true,
         "Connected · de_nuke · teleport driver (the server has no real inputs)", false},
        {ls::status::Connected{with([](auto& h) { h.inputs = true; })}, "input", true, "Connected · no map · real inputs", false},
        {ls::status::OldPlugin{2}, "input", true, "TOLVO on the server is too old (link v2).", true},
        {ls::status::Asleep{with([](auto& h) { h.map = "de_mirage"; })}, "input", true,
         "Connected · de_mirage · the server is hibernating (empty)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headline);
        auto card = ls::card_text(c.status, 27015, c.driver_setting, c.local);
        EXPECT_EQ(card.headline, c.headline);
        // Only the presence of advice is compared here; the wording is checked below for the one
        // status where it depends on where the server runs.
        EXPECT_EQ(card.advice.has_value(), c.advice);
    }
    // For a server on this computer the advice speaks of the launcher. For one elsewhere it names
    // the port, so the port passed in has to reach the text.
    EXPECT_TRUE(ls::card_text(ls::status::NotRunning{"x"}, 27016, "input", true).advice->starts_with("The launcher starts"));
    EXPECT_NE(ls::card_text(ls::status::NotRunning{"x"}, 27016, "input", false).advice->find("port 27016"), std::string::npos);
    EXPECT_EQ(ls::describe_link_error(server_link::LinkVersion{2}),
              "TOLVO on the server speaks link version 2; this editor needs 1. Update the plugin.");
    // A command that the plugin reports as failed gives no status, so the caller can't take it for
    // a change in the connection.
    EXPECT_EQ(ls::status_of_error(server_link::PluginFailed{"busy"}), std::nullopt);
}

// Builds the record of a throw as it stood when the check began, to be paired with a result from
// landed_at. For a bot throw the zeduva must have a Target, because the lookup below is
// dereferenced unchecked.
play::ZeduvaCheck entry_for(const Value& zeduva, bool bot_throws)
{
    play::ZeduvaCheck entry;
    entry.key = "c1";
    entry.arena_id = "a1";
    entry.zeduva_id = "z1";
    entry.arena_name = "Smokes";
    entry.zeduva_name = "Window";
    entry.bot_throws = bot_throws;
    entry.signature = play::throw_signature(zeduva);
    // A bot throw is measured from its Target, so the signature carries it. A hand throw is what
    // sets the Target, so there it is left out.
    if (bot_throws)
        entry.signature.get_if<base::json::Object>()->insert_or_assign(
            "Target", *zeduva.get_if<base::json::Object>()->find("Target"));
    return entry;
}

// A result whose path ends exactly on its landing spot; tests that need a mismatch change it
// afterwards.
ls::Thrown landed_at(double x, double y, double z)
{
    ls::Thrown thrown;
    // This is the key given by entry_for, not the zeduva's id in the arena, which is z1.
    thrown.zeduva = "c1";
    thrown.state = "landed";
    thrown.target = std::array<double, 3>{x, y, z};
    thrown.flight = 1;
    // Each point is time, x, y, z. The flight starts at the origin at time 0 and reaches the
    // landing spot at time 1, the same time as det.
    thrown.path = std::vector<std::array<double, 4>>{{0, 0, 0, 0}, {1, x, y, z}};
    thrown.det = 1;
    return thrown;
}

TEST(ThrowResults, ABotThrowKeepsItsFlightOnlyWithinTheRadius)
{
    struct Case {
        const char* zeduva;
        double landed_x;
        std::optional<std::string> note; // none: the flight is written
    };
    // The radius is inclusive and counts as 40 when the zeduva has none: 40.0 is kept, 40.4 is
    // not. The message rounds the distance, so 40.4 reads as "40 units" beside "Radius 40". A
    // stored radius of 12.5 is used and printed unrounded.
    const Case cases[] = {
        {R"({"Id":"z1","Target":{"X":0,"Y":0,"Z":0}})", 40.0, std::nullopt},
        {R"({"Id":"z1","Target":{"X":0,"Y":0,"Z":0}})", 40.4,
         "Went off 40 units from its landing spot (Radius 40): its flight wasn't kept"},
        {R"({"Id":"z1","Target":{"X":0,"Y":0,"Z":0},"Radius":12.5})", 57.2,
         "Went off 57 units from its landing spot (Radius 12.5): its flight wasn't kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.landed_x);
        // The arena and the entry are made from the same text, so the zeduva hasn't changed since
        // the check began and distance alone decides the outcome.
        Value arena = arena_value(std::string(R"({"Zeduvas":[)") + c.zeduva + "]}");
        const Value zeduva = arena_value(c.zeduva);
        auto applied = play::apply_results({{entry_for(zeduva, true), landed_at(c.landed_x, 0, 0)}}, arena);
        const Value& written = (*arena.get_if<base::json::Object>()->find("Zeduvas")->get_if<base::json::Array>())[0];
        const bool has_flight = written.get_if<base::json::Object>()->find("Flight") != nullptr;
        if (c.note) {
            ASSERT_EQ(applied.notes.size(), 1u);
            EXPECT_EQ(applied.notes[0].message, *c.note);
            EXPECT_FALSE(has_flight);
        } else {
            EXPECT_EQ(applied.kept.size(), 1u);
            EXPECT_TRUE(has_flight);
        }
    }
    // A last point that is not finite is not measured.
    Value arena = arena_value(R"({"Zeduvas":[{"Id":"z1","Target":{"X":0,"Y":0,"Z":0}}]})");
    auto thrown = landed_at(0, 0, 0);
    (*thrown.path)[1][3] = std::nan("");
    auto applied = play::apply_results({{entry_for(arena_value(R"({"Id":"z1","Target":{"X":0,"Y":0,"Z":0}})"), true), thrown}}, arena);
    ASSERT_EQ(applied.notes.size(), 1u);
    EXPECT_EQ(applied.notes[0].message, "It landed, but no flight came back: update the server's plugin");
}

TEST(ThrowResults, AHandThrowWritesItsLandingSpot)
{
    // It has an old Flight and no Target: the first must go and the second must appear.
    const char* zeduva = R"({"Id":"z1","ReleaseVelocity":{"X":1,"Y":1,"Z":1},"Flight":{"Det":2}})";
    Value arena = arena_value(std::string(R"({"Zeduvas":[)") + zeduva + "]}");
    auto thrown = landed_at(10, 20.0004, 30);
    // The path is left in place, so the result shows that a hand throw doesn't get a Flight
    // written from it.
    thrown.flight.reset();
    auto applied = play::apply_results({{entry_for(arena_value(zeduva), false), thrown}}, arena);
    EXPECT_EQ(applied.kept.size(), 1u);
    // The old Flight is removed, Target is added at the end, and 20.0004 is stored as 20.
    EXPECT_EQ(text_of(arena), R"({"Zeduvas":[{"Id":"z1","ReleaseVelocity":{"X":1,"Y":1,"Z":1},"Target":{"X":10,"Y":20,"Z":30}}]})");
    // An element that is no zeduva is never taken for the one checked, even where neither has an id.
    Value odd = arena_value(R"({"Zeduvas":[3,null]})");
    play::ZeduvaCheck without_id = entry_for(arena_value(R"({"Name":"n"})"), false);
    // With the id emptied, a lookup that compared a missing id with an empty one would match the 3
    // or the null.
    without_id.zeduva_id.clear();
    auto passed = play::apply_results({{without_id, thrown}}, odd);
    ASSERT_EQ(passed.notes.size(), 1u);
    EXPECT_EQ(passed.notes[0].message, "Deleted during the check");
    EXPECT_EQ(text_of(odd), R"({"Zeduvas":[3,null]})");
    // Deleted during the check.
    Value empty = arena_value(R"({"Zeduvas":[]})");
    auto gone = play::apply_results({{entry_for(arena_value(zeduva), false), thrown}}, empty);
    ASSERT_EQ(gone.notes.size(), 1u);
    EXPECT_EQ(gone.notes[0].message, "Deleted during the check");
}

// The second argument is a count whose meaning follows the mode: throws left to the player in a
// check, flights that missed in a recording. At 0 its sentence is left out.
TEST(ThrowResults, SummaryTexts)
{
    play::ThrowCheckSummary one;
    one.zeduvas = 1;
    one.landed = 1;
    one.written = 1;
    EXPECT_EQ(play::summary_text(one, 0), "Check in game: 1 of 1 zeduva landed and were written.");
    play::ThrowCheckSummary three;
    three.zeduvas = 3;
    three.landed = 2;
    EXPECT_EQ(play::summary_text(three, 1), "Check in game: 2 of 3 zeduvas landed. 1 to throw yourself: see Play in game.");
    // Failed writes are counted, but only the first message is quoted.
    three.write_errors = {"first", "second"};
    EXPECT_EQ(play::summary_text(three, 0), "Check in game: 2 of 3 zeduvas landed. 2 couldn't be written (first).");
    play::ThrowCheckSummary flights;
    // The headline now counts written flights instead of landed throws, so landed can stay 0 here.
    flights.record_flights = true;
    flights.zeduvas = 2;
    flights.written = 1;
    EXPECT_EQ(play::summary_text(flights, 1),
              "Record flights: 1 of 2 flights written. 1 didn't land where they should: see Play in game.");
}

} // namespace

namespace {

TEST(Solutions, ALastClearBecomesASolutionOfThisArena)
{
    namespace solution = editor::solution;
    // The gap between s1 and s3 makes the new id s2: the first free number, not one past the
    // highest.
    const Value arena = arena_value(R"({"Id":"a1","Solutions":[{"Id":"s1"},{"Id":"s3"}]})");
    struct Case {
        const char* clear;
        const char* result; // the solution's text, or the refusal
        bool ok;
        bool stale;
    };
    // Arena is dropped, Id goes last, and a missing RulesRevision is filled with the r1 passed in;
    // a different one is kept and brings the stale note. "Clear 3.0 s" is renamed from Seconds
    // (12.34 gives "Clear 12.3 s"), while "My run" stays. An empty or absent Arena is accepted.
    // 120 s passes and 120.5 does not; without Seconds the time reads as 0.0 and is refused.
    const Case cases[] = {
        {R"({"Arena":"a1","Seconds":12.34,"Name":"Clear 3.0 s","Seed":5,"Spawn":"p1","Difficulty":"Normal","Kills":[],"Recording":{"Rate":64,"Frames":[]}})",
         R"({"Seconds":12.34,"Name":"Clear 12.3 s","Seed":5,"Spawn":"p1","Difficulty":"Normal","Kills":[],"Recording":{"Rate":64,"Frames":[]},"RulesRevision":"r1","Id":"s2"})",
         true, false},
        {R"({"Arena":"","Seconds":120,"Name":"My run","RulesRevision":"old","Seed":1,"Spawn":"p1","Difficulty":"Normal","Kills":[],"Recording":{"Rate":64,"Frames":[]}})",
         R"({"Seconds":120,"Name":"My run","RulesRevision":"old","Seed":1,"Spawn":"p1","Difficulty":"Normal","Kills":[],"Recording":{"Rate":64,"Frames":[]},"Id":"s2"})",
         true, true},
        {R"({"Arena":"a9","Seconds":3})",
         "the server's last clear is of another arena (a9): play this one in game and clear it first", false, false},
        {R"({"Seconds":120.5,"Seed":1,"Spawn":"p1","Difficulty":"Normal","Kills":[],"Recording":{"Rate":64,"Frames":[]}})", "the clear took 120.5 s: solutions are at most 120 s", false, false},
        {R"({"Seed":1,"Spawn":"p1","Difficulty":"Normal","Kills":[],"Recording":{"Rate":64,"Frames":[]}})", "the clear took 0.0 s: solutions are at most 120 s", false, false},
        {R"([1])", "the server sent something that isn't a solution", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clear);
        auto made = solution::solution_from_last_clear(arena, arena_value(c.clear), "r1");
        // Either side may be the unexpected one, so the message picks the value or the error
        // according to which exists.
        ASSERT_EQ(made.has_value(), c.ok) << (made ? text_of(made->solution) : made.error());
        if (!c.ok) {
            EXPECT_EQ(made.error(), c.result);
            continue;
        }
        EXPECT_EQ(text_of(made->solution), c.result);
        EXPECT_EQ(made->stale_note.has_value(), c.stale);
    }
    EXPECT_EQ(solution::summary_text(arena_value(R"({"Seconds":12.3,"Kills":[{}],"Difficulty":"Smart","Elo":1500})")),
              "12.3 s · 1 kill · Smart (Elo 1500)");
    // Missing Seconds and Kills count as zero, and the Elo part appears only when there is one.
    EXPECT_EQ(solution::summary_text(arena_value(R"({"Difficulty":"Easy"})")), "0.0 s · 0 kills · Easy");
}

} // namespace

namespace {

TEST(Solutions, ProblemsOfTheStoredSolutions)
{
    // The first solution has one known bot and two unknown; the second repeats its id and breaks
    // several rules at once, to show that checking goes on after a first problem.
    const Value arena = arena_value(R"({"Player":{"Spawns":[{"Id":"p1"}]},"Bots":[{"Id":"b1"}],"Solutions":[
        {"Id":"s1","Name":"Fast","Seconds":10,"Spawn":"p1","Kills":[{"Bot":"b1"},{"Bot":"b7"},{"Bot":"b8"}]},
        {"Id":"s1","Seconds":0,"Spawn":"p9","Difficulty":"Smart"}]})");
    editor::validate::Problems problems;
    editor::solution::check_solutions(arena, problems);
    std::vector<std::string> lines;
    for (const auto& p : problems)
        lines.push_back(std::to_string(p.level) + " " + p.code + ": " + p.message);
    // The arena does not read as a Format 2 arena, so nothing is stale.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "1 solution_warning: Solution Fast kills bot b7, which the arena doesn't have",
                         "2 solution_error: Solution s1: another solution has the id s1",
                         "2 solution_error: Solution s1: 0.0 s is outside 0 … 120 s",
                         "1 solution_warning: Solution s1 starts at spawn p9, which the arena doesn't have",
                         "1 solution_warning: Solution s1 is Smart without its Elo: Watch can't play the same bots. "
                         "Re-record it.",
                     }));
}

} // namespace

namespace {

TEST(Takes, ATakeBecomesAZeduvaAVariantOrARoute)
{
    // Two frames are the fewest a recording may have, and each carries the members that a take
    // must have.
    const char* frames = R"({"Rate":64,"Frames":[{"x":1,"y":2,"z":3,"p":0,"w":9},{"x":2,"y":2,"z":3,"p":0,"w":9}]})";
    struct Case {
        const char* name;
        const char* arena;
        const char* kind;
        const char* target;
        std::string take;
        const char* outcome; // the summary, or the refusal
        // Null where only the outcome is compared; the written text is then checked in part after
        // the loop.
        const char* after;   // the arena after a success
    };
    // The new zeduva is l2 because the zones already hold l1 and l3: ids are shared across
    // collections, while the number in "Zeduva 1" is not. The take's Note is not copied. On
    // re-recording, the take supplies Grenade, the stored Name, Note and Color survive, a null
    // Radius disappears, and the take's own Radius of 50 is ignored.
    const Case cases[] = {
        {"a new zeduva takes the free id and goes before the routes", R"({"Id":"a","Zones":[{"Id":"l1"},{"Id":"l3"}],"Routes":[]})",
         "zeduva", R"({"new":true})", R"({"Grenade":"weapon_flashbang","Note":"x","Target":{"X":1,"Y":2,"Z":3}})",
         "new zeduva l2",
         R"({"Id":"a","Zones":[{"Id":"l1"},{"Id":"l3"}],"Zeduvas":[{"Id":"l2","Grenade":"weapon_flashbang","Target":{"X":1,"Y":2,"Z":3},"Name":"Zeduva 1"}],"Routes":[]})"},
        {"a re-recorded zeduva keeps what the author wrote", R"({"Zeduvas":[{"Id":"l1","Name":"Door","Radius":null,"Note":"n","Color":"red","Grenade":"weapon_smokegrenade"}]})",
         "zeduva", R"({"zeduvaId":"l1"})", R"({"Grenade":"weapon_flashbang","Radius":50})", "zeduva l1 re-recorded",
         R"({"Zeduvas":[{"Id":"l1","Grenade":"weapon_flashbang","Name":"Door","Note":"n","Color":"red"}]})"},
        {"a new variant of a bot without variants", R"({"Bots":[{"Id":"b1","Before":{},"Randomness":{}}]})", "variant",
         R"({"botId":"b1","variant":"new"})", frames, "new variant v1 of b1", nullptr},
        {"a recording of one frame", R"({"Bots":[{"Id":"b1"}]})", "variant", R"({"botId":"b1","variant":"new"})",
         R"({"Rate":64,"Frames":[{"x":1,"y":2,"z":3,"p":0,"w":9}]})", "the recording has fewer than 2 frames", nullptr},
        {"a frame without w", R"({"Routes":[{"Id":"r1"}]})", "route", R"({"routeId":"r1"})",
         R"({"Rate":64,"Frames":[{"x":1,"y":2,"z":3,"p":0},{"x":1,"y":2,"z":3,"p":0}]})", "a frame lacks w", nullptr},
        {"a re-recorded recipe variant", R"({"Bots":[{"Id":"b1","Variants":[{"Id":"v1","Name":"Peek","Weight":2,"Recipe":{}}]}]})",
         "variant", R"({"botId":"b1","variant":"v1"})", frames, "variant v1 of b1 re-recorded", nullptr},
        {"a kind in capitals", R"({})", "Zeduva", R"({})", "{}", "unknown capture kind Zeduva", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value arena = arena_value(c.arena);
        const std::string before = text_of(arena);
        auto done = play::apply_take(arena, c.kind, arena_value(c.target), arena_value(c.take));
        EXPECT_EQ(done ? *done : done.error(), c.outcome);
        if (!done) {
            // A refused take must leave the arena exactly as it was, so checks have to come before
            // any change or work on a copy.
            EXPECT_EQ(text_of(arena), before);
        } else if (c.after) {
            EXPECT_EQ(text_of(arena), c.after);
        }
    }
    // Variants has to land between Before and Randomness, not at the end of the bot. The frames
    // themselves are left out of the comparison.
    Value bot = arena_value(R"({"Bots":[{"Id":"b1","Before":{},"Randomness":{}}]})");
    ASSERT_TRUE(play::apply_take(bot, "variant", arena_value(R"({"botId":"b1","variant":"new"})"), arena_value(frames)));
    const std::string written = text_of(bot);
    EXPECT_NE(written.find(R"("Before":{},"Variants":[{"Id":"v1","Name":"Recorded","Frames":)"), std::string::npos) << written;
    Value recipe = arena_value(R"({"Bots":[{"Id":"b1","Variants":[{"Id":"v1","Name":"Peek","Weight":2,"Recipe":{}}]}]})");
    ASSERT_TRUE(play::apply_take(recipe, "variant", arena_value(R"({"botId":"b1","variant":"v1"})"), arena_value(frames)));
    // Frames directly follows Weight, where Recipe stood: a recording replaces the recipe, and the
    // name and weight the author gave stay.
    EXPECT_NE(text_of(recipe).find(R"({"Id":"v1","Name":"Peek","Weight":2,"Frames":)"), std::string::npos) << text_of(recipe);
}

// Where a take's new members go and what they are named: a typed empty name stays empty, a collection the arena
// lacks goes to its place among the members it has (past those it doesn't know), the bot's engage word leads the
// recorded motion, and of two variants with one id the first is re-recorded.
TEST(Takes, PlacesNamesAndTheVariantReRecorded)
{
    // A string rather than a literal, because the cases below join it to literals with +, which
    // two literals can't do.
    const std::string frames = R"({"Rate":64,"Frames":[{"x":1,"y":2,"z":3,"p":0,"w":9},{"x":2,"y":2,"z":3,"p":0,"w":9}]})";
    struct Case {
        const char* name;
        const char* arena;
        const char* kind;
        const char* target;
        std::string take;
        std::string after;
    };
    // The new route is r2 because a zeduva already holds r1, yet it is named "Route 1", as there
    // are no routes so far. The re-recorded variant loses From and holds the frames twice:
    // directly, and as the motion step that follows the engage word.
    const Case cases[] = {
        {"an empty name stays empty", R"({"Zeduvas":[]})", "zeduva", R"({"new":true,"name":""})", R"({"ThrowYaw":5})",
         R"({"Zeduvas":[{"Id":"l1","ThrowYaw":5,"Name":""}]})"},
        {"past a member of no known place", R"({"Paths":[],"Solutions":[]})", "zeduva", R"({"new":true})", "{}",
         R"({"Paths":[],"Solutions":[],"Zeduvas":[{"Id":"l1","Name":"Zeduva 1"}]})"},
        {"a new route between the zeduvas and the world", R"({"Zeduvas":[{"Id":"r1"}],"World":[]})", "route",
         R"({"new":true})", frames,
         R"({"Zeduvas":[{"Id":"r1"}],"Routes":[{"Id":"r2","Name":"Route 1","Recording":)" + frames + R"(}],"World":[]})"},
        {"the first of two variants with one id", R"({"Bots":[{"Id":"b1","Engage":{"OnSight":"Hold"},"Variants":[)"
                                                 R"({"Id":"v1","Name":"A","From":"x"},{"Id":"v1","Name":"B"}]}]})",
         "variant", R"({"botId":"b1","variant":"v1"})", frames,
         R"({"Bots":[{"Id":"b1","Engage":{"OnSight":"Hold"},"Variants":[{"Id":"v1","Name":"A","Frames":)" + frames +
             R"(,"Motion":{"Steps":[{"OnSight":"Hold"},{"Frames":)" + frames + R"(}]}},{"Id":"v1","Name":"B"}]}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value arena = arena_value(c.arena);
        auto done = play::apply_take(arena, c.kind, arena_value(c.target), arena_value(c.take));
        ASSERT_TRUE(done) << done.error();
        EXPECT_EQ(text_of(arena), c.after);
    }
}

} // namespace

namespace {

// A throw check writes its landed results into the open arena only when the player may change it as it stands.
TEST(ThrowResults, WhyTheOpenArenaIsNotWritten)
{
    const base::Uuid team = base::Uuid::parse("11111111-2222-4333-8444-555555555555").value();
    struct Case {
        const char* name;
        const char* id;
        bool may_change;
        bool in_team;
        bool conflict;
        std::optional<std::string> refused;
    };
    // An example is known by its id and refused even when may_change is true. When it is false,
    // having a team decides between the two wordings. A conflict refuses an arena that the player
    // could otherwise change.
    const Case cases[] = {
        {"Own", "a1", true, false, false, std::nullopt},
        {"Example", "example-peek-duels", true, false, false,
         "it's an example (Duplicate to edit makes a copy of your own, then check it again)"},
        {"AnotherPlayers", "a1", false, false, false, "it's another player's arena"},
        {"TheTeams", "a1", false, true, false, "it's the team's and you may not change it"},
        {"ChangedElsewhere", "a1", true, false, true,
         "the arena was changed elsewhere (reload it, then check it again)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new app for each case, so no origin or conflict is carried over from the case before.
        auto app = editor::testing::make_app();
        editor::app::replace_document(app, arena_value(std::string(R"({"Id":")") + c.id + R"(","Name":"n"})"));
        // The origin has the same id as the document just opened, so it describes that arena; the
        // team is set only for the team's case.
        editor::backend::set_origin(app.backend,
                                    editor::backend::ArenaOrigin{c.id, std::nullopt, std::nullopt, 1, false,
                                                                 c.in_team ? std::optional(team) : std::nullopt,
                                                                 c.may_change});
        editor::backend::set_conflict(app.backend, c.conflict);
        EXPECT_EQ(play::open_arena_refusal(app), c.refused);
    }
}

} // namespace

namespace {

TEST(StatusCard, ThePluginsStatusLine)
{
    using server_link::plugin::PluginInfo;
    using server_link::plugin::SessionState;
    using Target = server_link::plugin::TargetState::Kind;
    struct Case {
        bool ready;
        SessionState session;
        Target target;
        std::string text;
        std::string line;
    };
    // "ready" appears only when the plugin's own flag is set, whatever the session and target say:
    // the fourth case is signed in and still lacks it. Each known failure has fixed words, and
    // only the general Failed shows the text that came with the target.
    const Case cases[] = {
        {true, SessionState::Ready, Target::Ready, "", "Plugin 1.4.2 \u00b7 ready \u00b7 session: signed in \u00b7 target: ready"},
        {false, SessionState::NoSession, Target::NoTarget, "", "Plugin 1.4.2 \u00b7 session: no session \u00b7 target: none"},
        {false, SessionState::Upgrade, Target::Loading, "",
         "Plugin 1.4.2 \u00b7 session: the plugin needs an update \u00b7 target: loading"},
        {false, SessionState::Ready, Target::NotFound, "", "Plugin 1.4.2 \u00b7 session: signed in \u00b7 target: failed (not found)"},
        {false, SessionState::Ready, Target::ApiUnreachable, "",
         "Plugin 1.4.2 \u00b7 session: signed in \u00b7 target: failed (the API cannot be reached)"},
        {false, SessionState::Ready, Target::NoMap, "", "Plugin 1.4.2 \u00b7 session: signed in \u00b7 target: failed (no such map)"},
        {false, SessionState::Ready, Target::Failed, "disk full",
         "Plugin 1.4.2 \u00b7 session: signed in \u00b7 target: failed (disk full)"},
    };
    for (const Case& c : cases) {
        PluginInfo info;
        info.version = "1.4.2";
        info.ready = c.ready;
        info.session = c.session;
        info.target = {c.target, c.text};
        EXPECT_EQ(editor::local_server::plugin_status_line(info), c.line);
    }
}

} // namespace

namespace {

TEST(StartingCs2, TheConnectAddressAndWhenItMayStart)
{
    struct Address {
        const char* host;
        std::optional<std::string> url;
    };
    // Blanks around the host are trimmed, and an empty host or localhost becomes 127.0.0.1. The
    // host goes into a URL, so a leading hyphen, an inner space or a semicolon yields no URL at
    // all.
    const Address addresses[] = {
        {"", "steam://connect/127.0.0.1:27015"},
        {" localhost ", "steam://connect/127.0.0.1:27015"},
        {"192.168.1.20", "steam://connect/192.168.1.20:27015"},
        {"game-box.lan", "steam://connect/game-box.lan:27015"},
        {"-bad", std::nullopt},
        {"a b", std::nullopt},
        {"host;rm", std::nullopt},
    };
    for (const Address& a : addresses)
        EXPECT_EQ(play::steam_connect_url(a.host, 27015), a.url) << a.host;
    // 253 characters is the longest a DNS name can be, and the limit is inclusive.
    EXPECT_EQ(play::steam_connect_url(std::string(253, 'a'), 1).has_value(), true);
    EXPECT_EQ(play::steam_connect_url(std::string(254, 'a'), 1), std::nullopt);

    // One state is built up step by step from here, so each expectation depends on the lines
    // before it and their order matters.
    play::GameState state;
    editor::Settings settings;
    settings.local_host = "127.0.0.1";
    EXPECT_FALSE(play::may_start_cs2(state, settings)) << "nothing known of the server yet";
    state.server_status = editor::local_server::status::NotRunning{"not running"};
    EXPECT_TRUE(play::may_start_cs2(state, settings)) << "idle here, no record";
    // Even a default record counts as a server on its way up, and it outweighs the NotRunning
    // status that is still set.
    state.launcher_server = server_link::state::ServerState{};
    EXPECT_FALSE(play::may_start_cs2(state, settings)) << "the launcher holds a record of a server starting";
    // The launcher's record concerns this computer only, so pointing the settings at another host
    // lifts the refusal although the record is still there.
    settings.local_host = "192.168.1.20";
    EXPECT_TRUE(play::may_start_cs2(state, settings)) << "a server on another computer";
}

} // namespace
