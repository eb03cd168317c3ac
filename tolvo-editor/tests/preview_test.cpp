// The run preview's state around the drill run: starting it, the clock, scrubbing with the run's checkpoints,
// inputs, the timeline's numbers and texts, and the dump of scripted runs.
#include "tolvo-editor/views/preview/preview.h"
#include "tolvo-editor/views/preview/stand_in.h"

#include "base/json/parse.h"
#include "base/json/readers.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <limits>

namespace {

using editor::preview::Preview;
using namespace std::chrono_literals;

// Turns a JSON text into a Value in two steps, the syntax first and then the conversion. EXPECT
// fits here because ASSERT_* leaves the function without a value. A text that parses but doesn't
// convert marks the test failed and yields a default Value.
base::json::Value json(std::string_view text)
{
    auto raw = base::json::parse(text);
    EXPECT_TRUE(raw.has_value());
    auto value = base::json::read_json_value(raw->root());
    EXPECT_TRUE(value.has_value());
    return value ? std::move(*value) : base::json::Value{};
}

// Several tests rest on these numbers: AtOnce 1 is what the status test reads back, the spawn's
// position and yaw appear in the dump's first line, and the ids b1 and b2 give its order. Changing
// the text means changing those expectations too.
const std::string two_bots =
    R"({"Id":"a","Map":"de_test","Name":"n","Format":2,"Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":-500,"Z":0},"Yaw":90}]},)"
    R"("Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v"}]},)"
    R"({"Id":"b2","Pos":{"X":100,"Y":0,"Z":0},"Variants":[{"Id":"v"}]}],)"
    R"("Pacing":{"Order":"Listed","AtOnce":1}})";

// The start time is a fixed point, one hour past the clock's epoch, so no test that uses this
// helper depends on when it runs. A refused arena marks the test failed and hands back an empty
// Preview, and the caller's checks still run on it.
Preview started(const std::string& text, std::uint64_t seed = 42, std::uint8_t difficulty = 1, double elo = 1000)
{
    const auto now = std::chrono::steady_clock::time_point{} + 1h;
    auto preview = editor::preview::start_run(json(text), seed, false, difficulty, elo, now);
    EXPECT_TRUE(preview.has_value()) << (preview ? "" : preview.error());
    return preview ? std::move(*preview) : Preview{};
}

TEST(PreviewStart, FieldsOfAFreshPreview)
{
    struct Case {
        std::uint64_t seed;
        double elo;
        const char* seed_text;
        const char* elo_text;
    };
    // The largest seed has 20 digits, more than a double holds exactly, so its text must come from
    // the integer itself. The elo is rounded with halves going up: 1234.4 gives 1234 and 1234.5
    // gives 1235, where rounding halves to even would give 1234.
    for (const Case& c : {Case{0, 1000.0, "0", "1000"}, Case{std::numeric_limits<std::uint64_t>::max(), 1234.4,
                                                               "18446744073709551615", "1234"},
                          Case{7, 1234.5, "7", "1235"}}) {
        const Preview preview = started(two_bots, c.seed, 1, c.elo);
        EXPECT_EQ(preview.seed_text, c.seed_text);
        EXPECT_EQ(preview.elo_text, c.elo_text);
        EXPECT_TRUE(preview.playing);
        EXPECT_EQ(preview.speed, 1.0);
        EXPECT_EQ(preview.furthest, 0.0);
        EXPECT_FALSE(preview.player_view);
        EXPECT_FALSE(preview.difficulty_picked);
        EXPECT_FALSE(preview.saved_camera);
    }
}

// Once the run is decided the view shows its outcome: the reason (else what caused it) after "Cleared" or "Failed",
// and a fixed line for a restart.
TEST(PreviewStart, TheOutcomeBanner)
{
    Preview preview = started(two_bots);
    EXPECT_FALSE(editor::preview::outcome_banner(preview.run)) << "nothing while the run goes on";
    struct Case {
        sim::pacing::OutcomeKind kind;
        const char* reason;
        const char* cause;
        const char* text;
        std::array<std::uint8_t, 3> colour;
    };
    // The first case carries both a reason and a cause, and the reason wins. The second has an
    // empty reason, so the cause "Timer" takes its place. The third has both, and its line shows
    // neither.
    for (const Case& c : {Case{sim::pacing::OutcomeKind::Cleared, "every bot is dead", "AllBotsDead",
                               "Cleared \u00b7 every bot is dead", {47, 179, 107}},
                          Case{sim::pacing::OutcomeKind::Failed, "", "Timer", "Failed \u00b7 Timer", {236, 91, 98}},
                          Case{sim::pacing::OutcomeKind::Restarted, "x", "y",
                               "Restarted by an event \u00b7 a new run would start", {232, 163, 61}}}) {
        // The end is written straight into the run's world, so the three outcomes are checked
        // without having to play a run to each of them.
        sim::run::RunEnd end;
        end.kind = c.kind;
        end.reason = c.reason;
        end.cause = c.cause;
        preview.run.state.world.end = end;
        const auto banner = editor::preview::outcome_banner(preview.run);
        // ASSERT, because the next lines dereference the banner.
        ASSERT_TRUE(banner);
        EXPECT_EQ(banner->text, c.text);
        EXPECT_EQ(banner->colour, c.colour);
    }
}

TEST(PreviewStart, ARefusedDocumentGivesTheBuildersText)
{
    // The text is well-formed JSON, so json() accepts it and the refusal comes from start_run,
    // over a Format that is a string. The start time has no bearing on that.
    auto preview = editor::preview::start_run(json(R"({"Format":"two"})"), 1, false, 1, 1000,
                                              std::chrono::steady_clock::now());
    ASSERT_FALSE(preview.has_value());
    // The check stops at the prefix; what follows it is free to change.
    EXPECT_TRUE(preview.error().starts_with("The arena doesn't read as Format 2: ")) << preview.error();
}

TEST(PreviewClock, PlaysWithTheClockAndCapsEachFrame)
{
    Preview preview = started(two_bots);
    const auto start = preview.last_frame;
    // 100 ms is below the cap and the speed is 1, so the playhead moves by the full 0.1.
    editor::preview::advance_frame(preview, start + 100ms);
    EXPECT_NEAR(preview.run.target_time, 0.1, 1e-9);
    // A long stall moves the playhead by a quarter second at most; at half speed by half that.
    preview.speed = 0.5;
    // 10 s have passed since the last frame. They are cut to 0.25 first and then scaled by the
    // speed: 0.1 + 0.25 * 0.5 = 0.225. Scaling first would give 5 s, cut to 0.25, and a playhead
    // at 0.35.
    editor::preview::advance_frame(preview, start + 10100ms);
    EXPECT_NEAR(preview.run.target_time, 0.225, 1e-9);
    EXPECT_NEAR(preview.furthest, 0.225, 1e-9);
    EXPECT_EQ(preview.run.state.tick, 15u); // floor(0.225 * 64) + 1
    preview.playing = false;
    // While paused, another 100 ms leaves the playhead where it was; at half speed it would have
    // added 0.05.
    editor::preview::advance_frame(preview, start + 10200ms);
    EXPECT_NEAR(preview.run.target_time, 0.225, 1e-9);
}

TEST(PreviewClock, ScrubbingBackAndForthGivesTheSameRun)
{
    Preview preview = started(two_bots);
    editor::preview::move_playhead(preview, 12);
    // Taken on the first way forward, before any step back, as the reference that the replayed run
    // must match line for line.
    const auto at_twelve = editor::preview::dump_lines(preview);
    editor::preview::move_playhead(preview, 3);
    // A fresh preview plays, so it is the scrubbing that has stopped it here.
    EXPECT_FALSE(preview.playing);
    // The furthest time stays at 12 although the playhead is at 3.
    EXPECT_EQ(preview.furthest, 12);
    // The tick follows the playhead back: 3 * 64 + 1 = 193.
    EXPECT_EQ(preview.run.state.tick, 193u);
    editor::preview::move_playhead(preview, 12);
    EXPECT_EQ(editor::preview::dump_lines(preview), at_twelve);
    // Entries after the playhead are not shown once the run stepped back.
    editor::preview::move_playhead(preview, 0);
    for (const auto& entry : editor::preview::recent_entries(preview.run))
        EXPECT_LE(entry.time, 1e-9);
}

TEST(PreviewInputs, AKillAtThePlayheadIsRecordedAndLaterInputsDropped)
{
    Preview preview = started(two_bots);
    editor::preview::move_playhead(preview, 8);
    // No time is set on the input here. Where it belongs in the run follows from the playhead at
    // the moment it is recorded.
    sim::run::RunInput kill;
    kill.kind = sim::run::RunInput::Kind::BotDied;
    kill.name = "b1";
    editor::preview::record_input(preview, kill);
    EXPECT_EQ(preview.run.inputs.size(), 1u);
    // The kill is counted after the run has played on past it, here by one second.
    editor::preview::move_playhead(preview, 9);
    EXPECT_EQ(preview.run.state.pacing.kills, 1u);
    // Back before the kill, another input replaces it.
    editor::preview::move_playhead(preview, 4);
    auto hurt = kill;
    hurt.kind = sim::run::RunInput::Kind::BotHurt;
    // Recording at 4 drops the kill made at 8, so the list holds one input and not two.
    editor::preview::record_input(preview, hurt);
    ASSERT_EQ(preview.run.inputs.size(), 1u);
    EXPECT_EQ(preview.run.inputs[0].kind, sim::run::RunInput::Kind::BotHurt);
    // Dropping later inputs doesn't pull the furthest time back: it stays at the 9 reached before.
    EXPECT_EQ(preview.furthest, 9);
}

TEST(PreviewTimeline, LengthMarksRowsAndScrubbing)
{
    Preview preview = started(two_bots);
    // Nothing has been played yet, so this is the length a fresh run gets. With the furthest time
    // at 58.5 below, the timeline reaches 2 s beyond it, to 60.5.
    EXPECT_EQ(editor::preview::timeline_length(preview), 10);
    EXPECT_EQ(editor::preview::mark_step(10), 1);
    preview.furthest = 58.5;
    EXPECT_EQ(editor::preview::timeline_length(preview), 60.5);
    EXPECT_EQ(editor::preview::mark_step(60.5), 10);
    // Heights stay between 3 and 8. One row is held at 8, twenty rows in 34 are held at 3, and
    // four rows fall between at 6.5. Zero rows must give a height as well, not a division by zero.
    EXPECT_EQ(editor::preview::row_height(34, 1), 8);
    EXPECT_EQ(editor::preview::row_height(34, 0), 8);
    EXPECT_EQ(editor::preview::row_height(34, 20), 3);
    EXPECT_FLOAT_EQ(editor::preview::row_height(34, 4), 6.5f);
    // x from 100 to 400: the usable part is 106..394.
    EXPECT_EQ(editor::preview::scrub_time(10, 50, 100, 300), 0);
    EXPECT_EQ(editor::preview::scrub_time(10, 900, 100, 300), 10);
    EXPECT_DOUBLE_EQ(editor::preview::scrub_time(10, 250, 100, 300), 5);
}

TEST(PreviewTimeline, RecentEntriesAreTheLastSixByTime)
{
    Preview preview = started(two_bots);
    editor::preview::move_playhead(preview, 30);
    const auto entries = editor::preview::recent_entries(preview.run);
    // The check on entries.back() further down needs at least one entry.
    ASSERT_FALSE(entries.empty());
    for (std::size_t i = 1; i < entries.size(); ++i)
        EXPECT_LE(entries[i - 1].time, entries[i].time);
    const auto texts = editor::preview::recent_texts(entries);
    // At most six texts are kept. The last text belongs to the newest entry, so it is the oldest
    // entries that fall away.
    ASSERT_EQ(texts.size(), std::min<std::size_t>(entries.size(), 6));
    EXPECT_EQ(texts.back(), editor::preview::printed("%.2f %s", entries.back().time, entries.back().label.c_str()));
    EXPECT_EQ(editor::preview::entry_label(editor::preview::EntryKind::ComesOut), "comes out");
}

TEST(PreviewStatus, TheLineWithCountsAndTheDifficulty)
{
    // Difficulty 2 is shown as "Hard". Difficulty 5, below, is shown as "Smart" followed by the
    // elo, and the figure after "~" is left open.
    Preview preview = started(two_bots, 42, 2);
    const auto status = editor::preview::status_of(preview.run);
    EXPECT_EQ(status.at_once, 1u);
    EXPECT_FALSE(status.map_collision);
    EXPECT_TRUE(status.line.ends_with(" · 0 kills · layout 0 · Hard")) << status.line;
    Preview smart = started(two_bots, 42, 5, 1500);
    EXPECT_TRUE(editor::preview::difficulty_text(smart.run).starts_with("Smart 1500 (~")) << editor::preview::difficulty_text(smart.run);
    // Trailing zeros are dropped: 0.25 keeps its two decimals while 2 is written without any.
    EXPECT_EQ(editor::preview::speed_text(0.25), "0.25×");
    EXPECT_EQ(editor::preview::speed_text(2), "2×");
}

TEST(PreviewSeed, TheSeedTextReadsOnlyAsDecimalDigits)
{
    struct Case {
        const char* text;
        std::optional<std::uint64_t> seed;
    };
    // Spaces around the number and a single leading plus are accepted. 18446744073709551616 is
    // 2^64, one more than the type holds, and must be refused, not wrapped to 0; likewise "-1"
    // must not wrap to the largest seed, which is itself valid.
    for (const Case& c : {Case{"42", 42}, Case{" +42 ", 42}, Case{"-1", std::nullopt}, Case{"+", std::nullopt},
                          Case{"18446744073709551616", std::nullopt}, Case{"abc", std::nullopt}, Case{"", std::nullopt},
                          Case{"++1", std::nullopt}, Case{"18446744073709551615", 18446744073709551615ull}})
        EXPECT_EQ(editor::preview::read_seed(c.text), c.seed) << c.text;
}

TEST(PreviewTrigger, TheTextOfAFiredTrigger)
{
    using arena::EventKind;
    // The text is an event kind, optionally followed by a colon and an argument. The kind decides
    // which field the argument goes to: zone, number, weapon or zeduva.
    auto zone = editor::preview::parse_trigger("ZoneEntered:z3");
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->kind, EventKind::ZoneEntered);
    EXPECT_EQ(zone->zone, "z3");
    // A missing argument differs by kind. A zone or a bot becomes an empty string, while a weapon
    // or a zeduva stays unset, as the checks below show.
    EXPECT_EQ(editor::preview::parse_trigger(" ZoneEntered ")->zone, "");
    // An argument that is no number doesn't refuse the trigger: the occurrence is still made, with
    // number and value unset.
    auto damaged = editor::preview::parse_trigger("Damaged:lots");
    ASSERT_TRUE(damaged);
    EXPECT_FALSE(damaged->number);
    EXPECT_FALSE(damaged->value);
    EXPECT_EQ(editor::preview::parse_trigger("Damaged: 25 ")->number, 25.0);
    auto fired = editor::preview::parse_trigger("Fired");
    ASSERT_TRUE(fired);
    EXPECT_FALSE(fired->weapon);
    EXPECT_EQ(editor::preview::parse_trigger("Fired:ak47")->weapon, "ak47");
    EXPECT_EQ(editor::preview::parse_trigger("BotDied")->bot, "");
    EXPECT_EQ(editor::preview::parse_trigger("GrenadeDetonated:g1")->zeduva, "g1");
    EXPECT_FALSE(editor::preview::parse_trigger("GrenadeDetonated")->zeduva);
    // Kind names are matched with their case.
    EXPECT_FALSE(editor::preview::parse_trigger("zoneentered:z1"));
    auto timer = editor::preview::parse_trigger("Timer:5");
    ASSERT_TRUE(timer);
    // The 5 is dropped: the result equals an occurrence with nothing but its kind set.
    EXPECT_EQ(*timer, sim::events::Occurrence{.kind = EventKind::Timer});
}

TEST(PreviewDump, TheFirstLineOfAFreshRun)
{
    // This arena has no Player, hence "spawn None" in the dump. The quote in the bot's id shows
    // that ids are escaped when the order is written.
    const std::string no_spawn = R"({"Id":"a","Map":"de_test","Name":"n","Format":2,"Bots":[{"Id":"b\"1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v"}]}]})";
    Preview bare = started(no_spawn, 5);
    const auto lines = editor::preview::dump_lines(bare);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], R"(preview: seed 5 t 0.000 layout 0 spawn None order ["b\"1"])");
    Preview spawned = started(two_bots, 9);
    EXPECT_EQ(editor::preview::dump_lines(spawned)[0],
              R"(preview: seed 9 t 0.000 layout 0 spawn Some((Vec3(0.0, -500.0, 0.0), 90.0)) order ["b1", "b2"])");
}

} // namespace

namespace {

TEST(PreviewStandIn, TheDamageFieldReadsAsANonNegativeAmount)
{
    struct Case {
        const char* text;
        double amount;
    };
    // 27 is what a text gets that can't be used. "0" is a valid amount and must not fall back to
    // it. The whole text has to be a number, so "5x" fails; an exponent and a leading plus pass,
    // while negative, hexadecimal, infinite and NaN texts don't.
    for (const Case& c : {Case{"12.5", 12.5}, Case{" 40 ", 40}, Case{"0", 0}, Case{"1e1", 10}, Case{"-3", 27},
                          Case{"inf", 27}, Case{"nan", 27}, Case{"abc", 27}, Case{"", 27}, Case{"5x", 27},
                          Case{"+8", 8}, Case{"0x10", 27}, Case{"0x1p4", 27}, Case{"infinity", 27}})
        EXPECT_EQ(editor::preview::damage_amount(c.text), c.amount) << c.text;
}

TEST(PreviewStandIn, TheWeaponAndTheIdsTheMenuOffers)
{
    Preview preview = started(R"({"Id":"a","Map":"de_test","Name":"n","Format":2,)"
                              R"("Zones":[{"Id":"z2","Shape":"Box","Role":"Marker","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":1,"Y":1,"Z":1}},)"
                              R"({"Id":"z1","Shape":"Box","Role":"Marker","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":1,"Y":1,"Z":1}}],)"
                              R"("Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v"}]}]})");
    const auto ids = editor::preview::arena_ids(preview.run);
    // The zones keep the arena's order, z2 before z1, and are not sorted by id.
    EXPECT_EQ(ids.zones, (std::vector<std::string>{"z2", "z1"}));
    EXPECT_EQ(ids.bots, std::vector<std::string>{"b1"});
    EXPECT_TRUE(ids.walls.empty());
    EXPECT_TRUE(ids.zeduvas.empty());
    // The first weapon that isn't exactly "weapon_knife" is taken, and "weapon_ak47" stands in
    // when none is left. The name is compared whole: "weapon_knife_t" counts as a weapon and comes
    // before the awp.
    for (const auto& [weapons, weapon] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{}, "weapon_ak47"},
             {{"weapon_knife"}, "weapon_ak47"},
             {{"weapon_knife", "weapon_awp"}, "weapon_awp"},
             {{"weapon_knife_t", "weapon_awp"}, "weapon_knife_t"}}) {
        preview.run.state.world.player_weapons = weapons;
        EXPECT_EQ(editor::preview::stand_in_weapon(preview.run), weapon);
    }
    sim::events::Occurrence wall;
    wall.kind = arena::EventKind::WallCrossed;
    wall.wall = "w2";
    // Comparing whole occurrences also shows that no field besides kind and wall is set.
    EXPECT_EQ(editor::preview::wall_crossed_event("w2"), wall);
    EXPECT_EQ(editor::preview::grenade_near_zeduva_event("g").zeduva, "g");
    EXPECT_EQ(editor::preview::zone_left_event("z").kind, arena::EventKind::ZoneLeft);
}

} // namespace

namespace {

TEST(PreviewEvents, TheEventsRowAndTheFiredRows)
{
    Preview preview = started(R"({"Id":"a","Map":"de_test","Name":"n","Format":2,"Rules":{"Win":{"When":"Survive","N":30}},"Events":[)"
                              R"({"Id":"go","When":{"Event":"Timer","S":1},"Do":[{"Say":"now"}]},)"
                              R"({"Id":"later","When":{"Event":"Timer","S":1},"Do":[{"Wait":5},{"Say":"later"}]}]})");
    // A fresh run lists its health alone, with no part for counters or the score.
    EXPECT_EQ(editor::preview::event_state_parts(preview.run), std::vector<std::string>{"health 100"});
    EXPECT_TRUE(editor::preview::fired_rows(preview.run).empty());
    // Both timers are due at 1 s, so both events have fired by 3 s. The second one's wait of 5 s
    // still runs until about 6 s.
    editor::preview::move_playhead(preview, 3);
    const auto rows = editor::preview::fired_rows(preview.run);
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(rows[0].ends_with("go fires on Timer")) << rows[0];
    // The counters are given with b first and expected with a first: their parts come in order of
    // name, followed by the score and then the health.
    preview.run.state.world.counters = {{"b", 2}, {"a", 0.5}};
    preview.run.state.world.event_score = 0.5;
    preview.run.state.world.player_weapons = {"weapon_ak47", "weapon_knife"};
    const auto parts = editor::preview::event_state_parts(preview.run);
    // Guards begin() + 4 below. Further parts may follow these four, so the count is a lower
    // bound.
    ASSERT_GE(parts.size(), 4u);
    EXPECT_EQ((std::vector<std::string>(parts.begin(), parts.begin() + 4)),
              (std::vector<std::string>{"a 0.5", "b 2", "event score 0.5", "health 100"}));
    EXPECT_TRUE(editor::preview::event_state_tooltip(preview.run).starts_with("Weapons: weapon_ak47, weapon_knife"));
    // A value that is no finite number is written as the run's trace writes it: an infinite one by its sign.
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // The check compares texts, since a NaN doesn't equal itself as a number.
    preview.run.state.world.counters = {{"down", -inf}, {"lost", nan}, {"up", inf}};
    preview.run.state.world.event_score = inf;
    preview.run.state.world.player_health = nan;
    const auto odd = editor::preview::event_state_parts(preview.run);
    ASSERT_GE(odd.size(), 5u);
    EXPECT_EQ((std::vector<std::string>(odd.begin(), odd.begin() + 5)),
              (std::vector<std::string>{"down -inf", "lost NaN", "up inf", "event score inf", "health NaN"}));
    preview.run.state.world.player_health = 100;
    // Back before the timer, no row has fired.
    editor::preview::move_playhead(preview, 0.5);
    EXPECT_TRUE(editor::preview::fired_rows(preview.run).empty());
}

} // namespace
