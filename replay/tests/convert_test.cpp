#include "replay/convert/convert.h"

#include "replay/round_lookup.h"
#include "replay/store/match_file.h"
#include "replay/tests/demo_builder.h"
#include "replay/tests/packing.h"
#include "replay/tests/temp_folder.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

using namespace replay;
using demo_builder::full_match;
using demo_builder::MatchShape;
using replay_test::TempFolder;

// Four rounds keep the tests quick where size does not matter, yet leave a position 3 to read back
// from a stored match and more than six players to choose an owner from.
const MatchShape short_match { .minutes = 4, .rounds = 4, .grenades = 12 };

// Folds both outcomes into one string, so that a table of cases can hold "converted" or an error
// text in the same column and a mismatch prints the actual error.
std::string failure_of(const base::Result<ConvertedMatch, DemoError>& result)
{
    return result ? std::string("converted") : describe_demo_error(result.error());
}

TEST(BuildMatch, AFullSizeMatch)
{
    // 45 minutes at 64 ticks a second, ten players, 300 grenades.
    const auto demo = full_match();
    // The time is recorded as a test property and compared with nothing, so a slow machine does
    // not fail the test.
    const auto started = std::chrono::steady_clock::now();
    // Looks for the owner by the first player's id, and passes no facts from a file name, so the
    // source below can come from the server's name alone.
    auto match = convert::build_match(demo, true, demo.players[0].steam_id, std::nullopt);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(match.has_value()) << describe_demo_error(match.error());
    RecordProperty("build_match_seconds", std::to_string(took.count()));

    const auto& header = match->header;
    EXPECT_EQ(header.tick_rate, 64u);
    // 64 ticks a second at a step of 4 ticks gives 16 samples a second.
    EXPECT_EQ(header.step, 4u);
    EXPECT_EQ(header.source, MatchSource::valve); // "Valve" in the server's name
    EXPECT_EQ(header.players.size(), 10u);
    // The owner is given as an index into the header's players, not as a steam id: the id of
    // players[0] gives 0.
    EXPECT_EQ(header.me, std::optional<std::uint64_t>(0));
    // Both counts are asserted, not merely expected, because the lines below index up to round 12
    // and would read past the end of a shorter vector.
    ASSERT_EQ(header.rounds.size(), 24u);
    ASSERT_EQ(match->rounds.size(), 24u);
    EXPECT_EQ(header.rosters[0].name, "Team A");
    EXPECT_EQ(header.rosters[1].name, "Team B");
    EXPECT_EQ(header.weapons.front(), "");
    EXPECT_EQ(header.weapons[1], "ak47");
    // The halves: roster 0 begins on CT, the sides change at round 13, which is a pistol round.
    EXPECT_EQ(header.rounds[0].sides, (RosterPair<Side> { Side::ct, Side::t }));
    EXPECT_EQ(header.rounds[12].sides, (RosterPair<Side> { Side::t, Side::ct }));
    EXPECT_EQ(header.rounds[12].buy, (RosterPair<BuyKind> { BuyKind::pistol, BuyKind::pistol }));
    EXPECT_EQ(header.rounds[1].buy, (RosterPair<BuyKind> { BuyKind::full, BuyKind::full }));
    // Even rounds are won by CT: roster 0 in the first half, roster 1 in the second.
    EXPECT_EQ(header.rounds[0].winner, std::optional<std::uint64_t>(0));
    // The winner is a roster, not a side. Index 12 is even and so won by CT, as index 0 is, but
    // roster 1 plays CT by then; a winner taken from the side alone would give 0 here.
    EXPECT_EQ(header.rounds[12].winner, std::optional<std::uint64_t>(1));
    // Each half has 12 rounds, six of them at even indexes. Roster 0 takes the six even ones as CT
    // and the six odd ones of the second half, 12 in all, and roster 1 the other 12.
    EXPECT_EQ(final_score(header), (RosterPair<std::uint32_t> { 12, 12 }));
    std::uint32_t kills = 0;
    for (const auto& row : header.scoreboard)
        kills += row.kills;
    EXPECT_EQ(kills, 24u);

    // Every grenade is in the round it was thrown in, by its place in the whole demo.
    std::vector<bool> seen(demo.grenades.size(), false);
    std::size_t samples = 0;
    for (const auto& round : match->rounds) {
        // The index counts through the whole demo, not the round, so one vector serves all rounds;
        // `at` throws on an index past the demo's grenades instead of writing out of bounds.
        for (const auto& grenade : round.grenades)
            seen.at(grenade.index) = true;
        for (const auto& track : round.players) {
            ASSERT_TRUE(track.has_value());
            // A track's columns run parallel to the round's sample grid, so x must have one entry
            // for each of the round's n samples.
            EXPECT_EQ(track->x.size(), round.n);
            samples += track->x.size();
        }
        EXPECT_FALSE(round.shots.empty());
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 300);
    // 45 minutes at 16 samples a second for ten players would be 432000; the lower bound leaves
    // room for ticks that belong to no round.
    EXPECT_GT(samples, 300000u);
    EXPECT_FALSE(header.markers.empty());
    // Holds as soon as either list has an entry; the owner need not have both killed and died.
    EXPECT_FALSE(header.points.kills.empty() && header.points.deaths.empty());
}

TEST(BuildMatch, TickRatesAndSteps)
{
    struct Case {
        float rate;
        std::uint32_t tick_rate;
        std::uint32_t step;
    } cases[] = {
        { 128, 128, 8 },
        { 64, 64, 4 },
        { 20, 20, 1 },
        { 1, 1, 1 },
        { 0, 64, 4 },
        { -5, 64, 4 },
        { std::numeric_limits<float>::infinity(), 64, 4 },
        { std::nanf(""), 64, 4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        auto demo = full_match({ .minutes = 1, .tick_rate = 64, .rounds = 2, .grenades = 0 });
        // Only the stated rate is replaced; the ticks stay as built for 64, so the cases differ in
        // this one field.
        demo.tick_rate = c.rate;
        auto match = convert::build_match(demo, false, 0, std::nullopt);
        ASSERT_TRUE(match.has_value()) << describe_demo_error(match.error());
        EXPECT_EQ(match->header.tick_rate, c.tick_rate);
        EXPECT_EQ(match->header.step, c.step);
    }
}

TEST(BuildMatch, RefusesDemosWithoutRoundsPlayersOrRosters)
{
    auto demo = full_match(short_match);
    auto no_rounds = demo;
    no_rounds.rounds.clear();
    auto no_players = demo;
    no_players.players.clear();
    auto nobody_on_a_team = demo;
    // Team 1 is neither side. The players and rounds stay in the demo, yet the refusal expected
    // below is the one for a missing round, not the one for missing players.
    for (auto& player : nobody_on_a_team.players)
        player.samples = demo_builder::changed(player.samples, [](auto& sample) { sample.team = 1; });
    // A refusal still names the map the demo was recorded on, so the library can show it.
    struct Case {
        const char* name;
        // Points at the demos above, which outlive the loop, so that the table does not copy them.
        const cs2_demo::Demo* demo;
        const char* text;
    };
    for (const Case& c : { Case { "no rounds", &no_rounds, "the demo has no round" },
             Case { "no players", &no_players, "the demo has no player on a side" },
             Case { "nobody on a team", &nobody_on_a_team, "the demo has no round" } }) {
        SCOPED_TRACE(c.name);
        auto refused = convert::build_match(*c.demo, false, 0, std::nullopt);
        ASSERT_FALSE(refused.has_value());
        EXPECT_EQ(describe_demo_error(refused.error()), c.text);
        EXPECT_EQ(refused_map(refused.error()), demo.map);
    }
    // Guards the comparison in the loop: with an empty map there, a refusal that lost the name
    // could still match.
    EXPECT_FALSE(demo.map.empty());
    // A cut-off demo's error carries no map, so the lookup gives nothing rather than an empty
    // name.
    EXPECT_EQ(refused_map(DemoError(demo_error::CutOff {})), std::nullopt);
}

// Each limit is tried on both sides: the largest allowed value converts, or one close below it,
// and a value over it is refused with both numbers in the text.
TEST(BuildMatch, SampleLimits)
{
    // One player, one round of n samples at step 1 (tick rate 16): n = to - from + 1.
    auto one_round = [](std::uint32_t n) {
        cs2_demo::Demo demo;
        demo.tick_rate = 16;
        cs2_demo::DemoRound round;
        round.number = 1;
        round.start_tick = 0;
        round.freeze_end_tick = 80; // from = 0
        // Both ends are inclusive, so n samples end at tick n - 1: 62401 samples run from 0 to
        // 62400. n must be at least 1, as the unsigned subtraction would wrap at 0; the values
        // used here also keep the freeze end at 80 inside the round.
        round.end_tick = n - 1;
        round.official_end_tick = n - 1;
        demo.rounds = { round };
        demo.last_tick = n - 1;
        cs2_demo::DemoPlayer player;
        // A single sample is enough, because the limits count places on the round's grid and not
        // the samples the demo holds.
        player.samples = { demo_builder::sample(80, 0, 0, 3) };
        demo.players = { player };
        return demo;
    };
    EXPECT_EQ(failure_of(convert::build_match(one_round(62401), false, 0, std::nullopt)), "converted");
    EXPECT_EQ(failure_of(convert::build_match(one_round(62402), false, 0, std::nullopt)),
        "the demo could not be read: round 1 has 62402 samples, more than the 62401 of the longest round");

    // 160 players over 50001 samples: 8000160 in all.
    auto crowded = one_round(50001);
    // 50001 samples stay under the limit for one round, so only the total can refuse this demo.
    // The copies share one steam id and still count separately.
    crowded.players.resize(160, crowded.players[0]);
    EXPECT_EQ(failure_of(convert::build_match(crowded, false, 0, std::nullopt)),
        "the demo could not be read: 8000160 samples in all, more than the 8000000 of the longest match");
    // 159 players make 159 * 50001 = 7950159 samples, back under 8000000.
    crowded.players.resize(159);
    EXPECT_EQ(failure_of(convert::build_match(crowded, false, 0, std::nullopt)), "converted");

    // A flight too long, even in the warm-up and without a thrower.
    auto long_flight = one_round(100);
    cs2_demo::DemoGrenade grenade;
    grenade.trajectory.resize(3841);
    long_flight.grenades = { grenade };
    EXPECT_EQ(failure_of(convert::build_match(long_flight, false, 0, std::nullopt)),
        "the demo could not be read: a grenade's flight has 3841 points, more than the 3840 of the longest flight");
    long_flight.grenades[0].trajectory.resize(3840);
    EXPECT_EQ(failure_of(convert::build_match(long_flight, false, 0, std::nullopt)), "converted");
}

TEST(BuildMatch, TheOwnerAndTheSource)
{
    auto demo = full_match(short_match);
    const auto third = demo.players[2].steam_id;
    struct Case {
        std::string name;
        // Whether an owner is wanted at all; when false, the id is ignored even if it belongs to a
        // player.
        bool look;
        std::uint64_t steam_id;
        std::optional<std::uint64_t> me;
    } owners[] = {
        { "found", true, third, 2 },
        { "not looked for", false, third, std::nullopt },
        { "id 0", true, 0, std::nullopt },
        { "not in the demo", true, 42, std::nullopt },
    };
    for (const auto& c : owners) {
        SCOPED_TRACE(c.name);
        auto match = convert::build_match(demo, c.look, c.steam_id, std::nullopt).value();
        EXPECT_EQ(match.header.me, c.me);
        // Markers and points belong to the owner, so without one they must stay empty and at their
        // defaults, not be filled for some other player.
        if (!c.me) {
            EXPECT_TRUE(match.header.markers.empty());
            EXPECT_EQ(match.header.points, Points {});
        }
    }
    // An owner who is only a spectator.
    auto spectating = demo;
    cs2_demo::DemoPlayer caster;
    caster.steam_id = 99;
    caster.samples = { demo_builder::sample(5, 0, 0, 1) };
    // Placed first, so that a lookup by id alone would give 0. The expected result is no owner,
    // because the caster's one sample is on team 1.
    spectating.players.insert(spectating.players.begin(), caster);
    EXPECT_EQ(convert::build_match(spectating, true, 99, std::nullopt).value().header.me, std::nullopt);

    // What a file name can tell: a source and a match id. In the cases below the server's name
    // decides the source first and these facts only fill in when it says nothing, while the id is
    // kept either way: a FACEIT server with these facts gives faceit and "358".
    const name::SourceFacts valve_name { MatchSource::valve, "358" };
    struct Source {
        std::string server;
        std::optional<name::SourceFacts> facts;
        MatchSource source;
        std::optional<std::string> id;
    } sources[] = {
        { "FACEIT.com register to play here", std::nullopt, MatchSource::faceit, std::nullopt },
        { "FACEIT.com register to play here", valve_name, MatchSource::faceit, "358" },
        { "Valve CS2 EU West", std::nullopt, MatchSource::valve, std::nullopt },
        { "my own server", valve_name, MatchSource::valve, "358" },
        { "my own server", std::nullopt, MatchSource::other, std::nullopt },
    };
    for (const auto& c : sources) {
        SCOPED_TRACE(c.server);
        demo.server = c.server;
        auto header = convert::build_match(demo, false, 0, c.facts).value().header;
        EXPECT_EQ(header.source, c.source);
        EXPECT_EQ(header.source_match_id, c.id);
    }
}

// A reader over bytes of "PBDEMS2\0" and a number: the number picks the demo that the test set up.
struct FakeReader {
    std::vector<cs2_demo::Demo> demos;
    // One entry per call, so a test sees both how often the reader was asked and how many unpacked
    // bytes it got.
    std::vector<std::size_t> sizes_seen;

    base::Result<cs2_demo::Demo, cs2_demo::DemoError> operator()(std::vector<std::uint8_t> bytes)
    {
        sizes_seen.push_back(bytes.size());
        // The last byte is the index into `demos`; `at` throws for a number with no demo behind
        // it. The demo is returned as a copy, so the test can still compare against its own.
        return demos.at(bytes.back());
    }
};

TEST(ConvertDemo, UnpacksReadsAndTakesTheMatchIdFromTheName)
{
    TempFolder folder;
    FakeReader fake { { full_match(short_match) }, {} };
    // A server name that points to no source, so the valve source expected below can only come
    // from the file name.
    fake.demos[0].server = "my own server";
    // The length is given because a string built from the bare literal would stop at the first
    // zero byte. The nine bytes are the eight of the magic and a final 0, which picks demos[0].
    const auto plain = replay_test::bytes_of(std::string("PBDEMS2\0\0", 9));
    // The match id is the number after "match730_", without its leading zeros: 00358 becomes
    // "358".
    const auto path = folder / "match730_00358_733_185.dem.bz2";
    replay_test::write_bytes(path, packing::bzip2_stream(plain));
    // The lambda refers to `fake` instead of copying it, so that the sizes are recorded in the
    // object checked below.
    convert::DemoReader reader { [&](std::vector<std::uint8_t> bytes) { return fake(std::move(bytes)); } };

    auto match = convert::convert_demo(path, true, fake.demos[0].players[5].steam_id, reader);
    ASSERT_TRUE(match.has_value()) << describe_demo_error(match.error());
    // One call with the 9 unpacked bytes: the reader gets the demo itself, not the bzip2 stream.
    EXPECT_EQ(fake.sizes_seen, std::vector<std::size_t> { 9 });
    EXPECT_EQ(match->header.source, MatchSource::valve);
    EXPECT_EQ(match->header.source_match_id, std::optional<std::string>("358"));
    EXPECT_EQ(match->header.me, std::optional<std::uint64_t>(5));
    // Converting a file must equal building from the same demo with the facts of its name given by
    // hand, compared over the header and every round.
    EXPECT_EQ(*match, convert::build_match(fake.demos[0], true, fake.demos[0].players[5].steam_id,
                          name::SourceFacts { MatchSource::valve, "358" })
                          .value());

    // And the match it gives is stored and read back whole.
    ASSERT_TRUE(store::write_match_file(folder / "match.json.zst", *match).has_value());
    EXPECT_EQ(store::open_match_file(folder / "match.json.zst").value(), match->header);
    // Position 3 counts from 0 and is the last of the four rounds.
    EXPECT_EQ(store::read_round(folder / "match.json.zst", 3).value(), match->rounds[3]);
}

// A plain demo goes to the reader of files by its path, so that it is never held whole; a packed one is unpacked and
// handed to the reader of bytes. Both are refused alike before either reader is asked when the file alone decides.
TEST(ConvertDemo, APlainDemoIsReadFromItsFileAndAPackedOneFromItsUnpackedBytes)
{
    TempFolder folder;
    const auto plain = replay_test::bytes_of(std::string("PBDEMS2\0\0", 9));
    const auto short_plain = replay_test::bytes_of(std::string("PBDEMS2\0", 8));
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        // The limit is on unpacked bytes and holds for plain files too: the 9-byte demo passes at
        // 9 and is refused at 8, whether stored as it is or as a zstd frame.
        std::uint64_t limit;
        // True when the reader of files must be the one asked. False covers both a packed demo,
        // which goes to the reader of bytes, and a file refused before either is asked.
        bool from_file;
        std::string expected;
    } cases[] = {
        { "plain.dem", plain, unpack::unpacked_limit, true, "converted" },
        { "magic_only.dem", short_plain, unpack::unpacked_limit, true, "converted" },
        { "plain_at_the_limit.dem", plain, 9, true, "converted" },
        { "gzip.dem.gz", packing::gzip_member(plain), unpack::unpacked_limit, false, "converted" },
        { "bzip2.dem.bz2", packing::bzip2_stream(plain), unpack::unpacked_limit, false, "converted" },
        { "zstd.dem.zst", packing::zstd_frame(plain), unpack::unpacked_limit, false, "converted" },
        { "plain_over_the_limit.dem", plain, 8, false,
            "the demo could not be read: the file could not be unpacked: it unpacks to more than any demo holds" },
        { "zstd_over_the_limit.dem.zst", packing::zstd_frame(plain), 8, false,
            "the demo could not be read: the file could not be unpacked: it unpacks to more than any demo holds" },
        { "older_game.dem", replay_test::bytes_of("HL2DEMO\0 and more"), unpack::unpacked_limit, false,
            "the demo is of CS:GO" },
        { "text.dem", replay_test::bytes_of("no demo at all"), unpack::unpacked_limit, false,
            "the file is not a demo" },
    };
    const auto demo = full_match(short_match);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = folder / c.name;
        replay_test::write_bytes(path, c.bytes);
        // Made anew for each case, so that calls from an earlier file cannot satisfy the checks of
        // this one.
        std::vector<std::size_t> sizes_seen;
        std::vector<std::filesystem::path> paths_seen;
        convert::DemoReader reader {
            [&](std::vector<std::uint8_t> bytes) -> base::Result<cs2_demo::Demo, cs2_demo::DemoError> {
                sizes_seen.push_back(bytes.size());
                return demo;
            },
            [&](const std::filesystem::path& file) -> base::Result<cs2_demo::Demo, cs2_demo::DemoError> {
                paths_seen.push_back(file);
                return demo;
            },
        };
        convert::ConvertSettings settings;
        settings.unpacking.limit = c.limit;
        auto match = convert::convert_demo(path, false, 0, reader, settings);
        EXPECT_EQ(failure_of(match), c.expected);
        if (c.from_file) {
            EXPECT_EQ(paths_seen, std::vector<std::filesystem::path> { path });
            EXPECT_TRUE(sizes_seen.empty());
        } else {
            EXPECT_TRUE(paths_seen.empty());
            // A converted packed demo must have reached the reader once with its 9 unpacked bytes,
            // and a refused file not at all.
            EXPECT_EQ(sizes_seen, match ? std::vector<std::size_t> { 9 } : std::vector<std::size_t> {});
        }
    }

    // Without a reader of files, a plain demo is read whole into memory and handed to the reader of bytes.
    const auto path = folder / "plain.dem";
    std::vector<std::size_t> sizes_seen;
    // Only the first of the reader's two functions is given. The file read here is the plain.dem
    // that the first case above wrote.
    convert::DemoReader bytes_only { [&](std::vector<std::uint8_t> bytes) {
        sizes_seen.push_back(bytes.size());
        return base::Result<cs2_demo::Demo, cs2_demo::DemoError>(demo);
    } };
    EXPECT_EQ(failure_of(convert::convert_demo(path, false, 0, bytes_only)), "converted");
    EXPECT_EQ(sizes_seen, std::vector<std::size_t> { 9 });
}

TEST(ConvertDemo, FailuresOfUnpackingAndOfTheReader)
{
    TempFolder folder;
    // The magic alone is enough to pass the check of the file, so the outcome is then up to the
    // reader, which returns the case's error.
    replay_test::write_bytes(folder / "a.dem", replay_test::bytes_of(std::string("PBDEMS2\0", 8)));
    replay_test::write_bytes(folder / "text.dem", replay_test::bytes_of("no demo"));
    struct Case {
        std::string name;
        std::filesystem::path path;
        cs2_demo::DemoError error;
        std::string expected;
    } cases[] = {
        { "not a demo file", folder / "text.dem", cs2_demo::error::NotADemo {}, "the file is not a demo" },
        { "read failed", folder / "a.dem", cs2_demo::error::Io { "Input/output error" },
            "the demo file could not be read: Input/output error" },
        { "reader: not a demo", folder / "a.dem", cs2_demo::error::NotADemo {}, "the file is not a demo" },
        { "reader: older game", folder / "a.dem", cs2_demo::error::Csgo {}, "the demo is of CS:GO" },
        { "reader: cut off", folder / "a.dem", cs2_demo::error::Truncated {}, "the demo is cut off" },
        { "reader: newer build", folder / "a.dem",
            cs2_demo::error::UnknownBuild { { 10956, 14195 }, "its messages do not follow one another" },
            "the demo is from a game build this reader does not know (build 10956, version 14195; the newest it "
            "has read is build 10955, version 14194): its messages do not follow one another" },
        { "reader: damaged", folder / "a.dem", cs2_demo::error::Damaged { "zstd: Unknown frame descriptor" },
            "the demo could not be read: zstd: Unknown frame descriptor" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lambdas refer to `c`, which is sound because they are called within the same turn
        // of the loop.
        auto bytes = [&](std::vector<std::uint8_t>) -> base::Result<cs2_demo::Demo, cs2_demo::DemoError> {
            return base::unexpected(c.error);
        };
        auto file = [&](const std::filesystem::path&) -> base::Result<cs2_demo::Demo, cs2_demo::DemoError> {
            return base::unexpected(c.error);
        };
        // The reader's error is sorted alike whether the plain demo was read from its file or from memory.
        EXPECT_EQ(failure_of(convert::convert_demo(c.path, false, 0, { bytes })), c.expected);
        EXPECT_EQ(failure_of(convert::convert_demo(c.path, false, 0, { bytes, file })), c.expected);
    }
}

} // namespace
