// Demo rounds and grenades into arenas: the round window, the players that give bots, their keys and names, the
// user's own player, and the zeduva of one grenade; the import of a synthetic match passes the strict arena reader.
#include "tolvo-editor/imports/demo_import.h"
#include "tolvo-editor/imports/demo_start.h"

#include "arena-format/document.h"
#include "base/json/writer.h"
#include "cs2-demo/read.h"
#include "arena-format/json/access.h"
#include "tools/demo_writer/shapes.h"

#include <gtest/gtest.h>

namespace {

using base::json::Value;
using cs2_demo::Demo;
using cs2_demo::PlayerSample;
using editor::demo_import::DemoImportOptions;

Demo read_shape(std::string_view shape)
{
    const std::vector<std::uint8_t> bytes = demo_writer::shape(shape);
    auto demo = cs2_demo::read_bytes(std::vector<std::uint8_t>(bytes));
    if (!demo)
        ADD_FAILURE() << cs2_demo::describe_demo_error(demo.error());
    return demo ? std::move(*demo) : Demo{};
}

std::string text_of(const Value& value)
{
    auto text = base::json::to_text(value);
    return text ? *text : std::string();
}

const Value* member(const Value& value, std::string_view path)
{
    const Value* at = &value;
    std::size_t begin = 0;
    while (at && begin <= path.size()) {
        const auto dot = path.find('.', begin);
        const std::string_view name = path.substr(begin, dot == std::string_view::npos ? path.npos : dot - begin);
        const auto* object = at->get_if<base::json::Object>();
        at = object ? object->find(name) : nullptr;
        if (dot == std::string_view::npos)
            break;
        begin = dot + 1;
    }
    return at;
}

std::string str(const Value& value, std::string_view path)
{
    const Value* at = member(value, path);
    const auto* text = at ? at->get_if<std::string>() : nullptr;
    return text ? *text : std::string("<none>");
}

const base::json::Array& list(const Value& value, std::string_view path)
{
    static const base::json::Array empty;
    const Value* at = member(value, path);
    const auto* items = at ? at->get_if<base::json::Array>() : nullptr;
    return items ? *items : empty;
}

TEST(DemoImport, ARoundOfASyntheticMatchBecomesAnArenaThatTheStrictReaderTakes)
{
    const Demo demo = read_shape("match");
    ASSERT_GE(demo.rounds.size(), 2u);
    ASSERT_EQ(demo.players.size(), 4u);
    DemoImportOptions options;
    options.you = 0; // Alice, the first T
    auto arena = editor::demo_import::import_round(demo, 1, options);
    ASSERT_TRUE(arena);
    auto checked = arena::read_document(text_of(*arena));
    ASSERT_TRUE(checked) << (checked ? "" : checked.error().front()) << "\n" << text_of(*arena);

    EXPECT_TRUE(str(*arena, "Name").find(" round 2 (") != std::string::npos) << str(*arena, "Name");
    EXPECT_EQ(str(*arena, "Template"), "execute-vs-you");
    EXPECT_EQ(str(*arena, "Player.Team"), "T");
    EXPECT_EQ(str(*arena, "Player.Loadout.Secondary"), "weapon_glock");
    EXPECT_EQ(list(*arena, "Player.Spawns").size(), 1u);
    std::vector<std::string> names, teams;
    for (const Value& bot : list(*arena, "Bots")) {
        names.push_back(str(bot, "Name"));
        teams.push_back(str(bot, "Team"));
        const auto& variants = list(bot, "Variants");
        ASSERT_EQ(variants.size(), 1u);
        EXPECT_EQ(str(variants[0], "Name"), "Round 2");
        EXPECT_TRUE(member(variants[0], "Timeline.Timed"));
        EXPECT_TRUE(member(variants[0], "Motion")) << str(bot, "Name");
    }
    // Alice takes a T number too, so Bob is the second T.
    EXPECT_EQ(names, (std::vector<std::string>{"T 2", "CT 1", "CT 2"}));
    EXPECT_EQ(teams, (std::vector<std::string>{"<none>", "CT", "CT"}));

    // Nobody chosen: every player is a bot and the first bot's start is the player spawn.
    auto everyone = editor::demo_import::import_round(demo, 1, DemoImportOptions{});
    ASSERT_TRUE(everyone);
    ASSERT_EQ(list(*everyone, "Bots").size(), 4u);
    EXPECT_EQ(text_of(*member(list(*everyone, "Player.Spawns")[0], "Pos")),
              text_of(*member(list(*everyone, "Bots")[0], "Pos")));
    EXPECT_FALSE(editor::demo_import::import_round(demo, demo.rounds.size(), options));

    const std::vector<std::size_t> rounds{0, 7, 1};
    EXPECT_EQ(editor::demo_import::import_rounds(demo, rounds, options).size(), 2u);
}

TEST(DemoImport, TheRoundWindow)
{
    struct Case {
        const char* name;
        cs2_demo::DemoRound round;
        double keep_after;
        bool freeze;
        std::uint32_t start, end;
    };
    const Case cases[] = {
        {"OneSecondBeforeLive", {.start_tick = 100, .freeze_end_tick = 1000, .end_tick = 3000, .official_end_tick = 3500}, 3, false, 936, 3192},
        {"FreezeTimeIncluded", {.start_tick = 100, .freeze_end_tick = 1000, .end_tick = 3000, .official_end_tick = 3500}, 3, true, 100, 3192},
        {"NoFreezeEnd", {.start_tick = 100, .freeze_end_tick = 0, .end_tick = 3000, .official_end_tick = 3500}, 3, false, 100, 3192},
        {"ShortFreeze", {.start_tick = 100, .freeze_end_tick = 130, .end_tick = 3000, .official_end_tick = 3500}, 3, false, 100, 3192},
        {"KeepNothing", {.start_tick = 100, .freeze_end_tick = 1000, .end_tick = 3000, .official_end_tick = 3500}, 0, false, 936, 3000},
        {"KeepLong", {.start_tick = 100, .freeze_end_tick = 1000, .end_tick = 3000, .official_end_tick = 3500}, 100, false, 936, 3500},
        {"NeverShorterThanATick", {.start_tick = 500, .freeze_end_tick = 0, .end_tick = 10, .official_end_tick = 10}, 0, false, 500, 501},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemoImportOptions options;
        options.keep_after = c.keep_after;
        options.include_freeze_time = c.freeze;
        const auto window = editor::demo_import::round_window(c.round, 64, options);
        EXPECT_EQ(window.start, c.start);
        EXPECT_EQ(window.end, c.end);
    }
}

// A hand-made demo: one round from tick 0 to 640 at 64 ticks a second, players sampled every tick.
struct Builder {
    Demo demo;
    Builder()
    {
        demo.map = "de_mirage";
        demo.tick_rate = 64;
        demo.weapons = {"", "weapon_glock", "weapon_ak47", "weapon_knife", "weapon_ssg08", "weapon_usp_silencer"};
        demo.rounds.push_back({.number = 7, .start_tick = 0, .freeze_end_tick = 0, .end_tick = 600,
                               .official_end_tick = 640, .t_score = 3, .ct_score = 3, .winner_decided = true,
                               .winner = 2});
    }
    cs2_demo::DemoPlayer& player(std::string name, std::uint8_t team, std::uint64_t steam)
    {
        demo.players.push_back({});
        auto& p = demo.players.back();
        p.name = std::move(name);
        p.side = team;
        p.steam_id = steam;
        return p;
    }
    // Samples from `from` to `to`, standing at `at` (moved by `step` a tick), holding `weapon`.
    static void stand(cs2_demo::DemoPlayer& p, std::uint32_t from, std::uint32_t to, cs2_demo::Vec3 at,
                      std::uint16_t weapon, std::uint8_t team, cs2_demo::Vec3 step = {}, bool alive = true)
    {
        for (std::uint32_t t = from; t <= to; ++t) {
            PlayerSample s;
            s.tick = t;
            const float k = float(t - from);
            s.position = {at.x + step.x * k, at.y + step.y * k, at.z + step.z * k};
            s.weapon = weapon;
            s.team = team;
            s.health = alive ? 100 : 0;
            s.alive = alive;
            p.samples.push_back(s);
        }
    }
    // Makes `change` to each of the player's samples: they are handed out by value, so they are built again.
    template <typename Change> static void change(cs2_demo::DemoPlayer& p, Change change)
    {
        cs2_demo::PlayerSamples changed;
        for (PlayerSample s : p.samples) {
            change(s);
            changed.push_back(s);
        }
        p.samples = std::move(changed);
    }
};

TEST(DemoImport, PlayersNumbersPathsAndWeapons)
{
    Builder b;
    auto& user = b.player("You", 2, 11);
    Builder::stand(user, 0, 640, {0, 0, 0}, 4, 2); // an SSG 08 all round
    auto& still = b.player("Still", 2, 12);
    Builder::stand(still, 0, 640, {100, 0, 0}, 3, 2); // the knife only, never moving
    auto& jumper = b.player("Jumper", 2, 13);
    Builder::stand(jumper, 0, 320, {200, 0, 0}, 2, 2);
    Builder::stand(jumper, 321, 640, {400, 0, 0}, 2, 2); // 200 units away at once: a teleport
    auto& single = b.player("Single", 3, 14);
    Builder::stand(single, 640, 640, {0, 0, 0}, 5, 3); // one sample in the window
    auto& late = b.player("Late", 3, 15);
    Builder::stand(late, 0, 0, {2, 0, 0}, 5, 3);
    Builder::stand(late, 1, 640, {2, 0, 0}, 5, 3, {}, false); // alive only in the first sample

    DemoImportOptions options;
    options.you = 0;
    auto arena = editor::demo_import::import_round(b.demo, 0, options);
    ASSERT_TRUE(arena);
    EXPECT_EQ(str(*arena, "Name"), "Mirage round 7 (3\u20133 \u00b7 T win)");
    EXPECT_EQ(str(*arena, "Player.Loadout.Primary"), "weapon_ssg08");
    const auto& bots = list(*arena, "Bots");
    ASSERT_EQ(bots.size(), 3u);
    EXPECT_EQ(str(bots[0], "Name"), "T 2");
    EXPECT_EQ(member(bots[0], "Weapon"), nullptr); // the knife is no main weapon
    // Standing still: no key at 0 s on the spawn, only the segment's last sample at the window's end.
    const auto& still_keys = list(list(bots[0], "Variants")[0], "Timeline.Pos");
    ASSERT_EQ(still_keys.size(), 1u);
    EXPECT_EQ(member(still_keys[0], "Cut"), nullptr);
    EXPECT_EQ(str(bots[1], "Name"), "T 3");
    EXPECT_EQ(str(bots[1], "Weapon"), "weapon_ak47");
    const auto& jumps = list(list(bots[1], "Variants")[0], "Timeline.Pos");
    // The first segment's end, then the second segment's start (cut from the first) and end.
    ASSERT_EQ(jumps.size(), 3u);
    EXPECT_EQ(member(jumps[0], "Cut"), nullptr);
    EXPECT_TRUE(member(jumps[1], "Cut"));
    EXPECT_EQ(member(jumps[2], "Cut"), nullptr);
    EXPECT_EQ(text_of(*member(jumps[1], "V")), R"({"X":400.0,"Y":0.0,"Z":0.0})");
    // "Single" has one sample and takes no number; "Late" is CT 1 and has no path.
    EXPECT_EQ(str(bots[2], "Name"), "CT 1");
    EXPECT_EQ(str(bots[2], "Team"), "CT");
    EXPECT_EQ(list(list(bots[2], "Variants")[0], "Timeline.Pos").size(), 0u);

    // A T user who held only a Glock gets the AK-47.
    b.demo.players[0].samples.clear();
    Builder::stand(b.demo.players[0], 0, 640, {0, 0, 0}, 1, 2);
    arena = editor::demo_import::import_round(b.demo, 0, options);
    ASSERT_TRUE(arena);
    EXPECT_EQ(str(*arena, "Player.Loadout.Primary"), "weapon_ak47");

    // A bot that starts 2 units from its spawn... moves: its first key is at 0.0001 s.
    Builder moving;
    auto& walker = moving.player("Walker", 2, 21);
    Builder::stand(walker, 0, 640, {0, 0, 0}, 2, 2, {1, 0, 0});
    arena = editor::demo_import::import_round(moving.demo, 0, DemoImportOptions{});
    ASSERT_TRUE(arena);
    const auto& keys = list(list(list(*arena, "Bots")[0], "Variants")[0], "Timeline.Pos");
    ASSERT_GE(keys.size(), 1u);

    // Only the user's own player: no arena.
    Builder alone;
    Builder::stand(alone.player("Me", 2, 31), 0, 640, {0, 0, 0}, 2, 2);
    options.you = 0;
    EXPECT_FALSE(editor::demo_import::import_round(alone.demo, 0, options));
}

TEST(DemoImport, AGrenadeBecomesAZeduva)
{
    Builder b;
    auto& thrower = b.player("Thrower", 3, 41);
    Builder::stand(thrower, 0, 200, {0, 0, 0}, 2, 3, {2, 0, 0}); // 128 u/s on the ground: a walk throw
    cs2_demo::DemoGrenade smoke;
    smoke.kind = cs2_demo::GrenadeKind::smoke;
    smoke.thrower = 0;
    smoke.throw_tick = 100;
    smoke.trajectory = {{100, {200, 0, 64}}, {101, {210, 5, 66}}, {102, {220, 10, 67}}};
    smoke.detonation = cs2_demo::Detonation{160, {500, 100, 0}};
    b.demo.grenades.push_back(smoke);
    auto arena = editor::demo_import::import_grenade(b.demo, 0);
    ASSERT_TRUE(arena) << arena.error();
    EXPECT_EQ(str(*arena, "Name"), "Mirage round 7 \u00b7 smoke");
    EXPECT_EQ(str(*arena, "Player.Team"), "CT");
    const auto& zeduvas = list(*arena, "Zeduvas");
    ASSERT_EQ(zeduvas.size(), 1u);
    EXPECT_EQ(str(zeduvas[0], "Name"), "Round 7 smoke");
    EXPECT_EQ(str(zeduvas[0], "Technique"), "Walk");
    EXPECT_EQ(text_of(*member(zeduvas[0], "Target")), R"({"X":500,"Y":100,"Z":0})");
    EXPECT_EQ(text_of(*member(zeduvas[0], "ReleaseVelocity")), R"({"X":640,"Y":320,"Z":128})");
    EXPECT_TRUE(member(zeduvas[0], "Flight"));
    auto checked = arena::read_document(text_of(*arena));
    EXPECT_TRUE(checked) << (checked ? "" : checked.error().front()) << "\n" << text_of(*arena);

    struct Refusal {
        const char* name;
        std::function<void(Demo&)> change;
        std::size_t index;
        std::string text;
    };
    const Refusal refusals[] = {
        {"PastTheEnd", [](Demo&) {}, 1, "the demo has no grenade 1 (it has 1)"},
        {"NoThrower", [](Demo& d) { d.grenades[0].thrower.reset(); }, 0, "the demo doesn't say who threw that grenade"},
        {"ThreeTicksOld", [](Demo& d) { d.grenades[0].throw_tick = 203; }, 0, "the thrower isn't in the demo at the moment of that throw"},
        {"Dead", [](Demo& d) { Builder::change(d.players[0], [](PlayerSample& s) { s.alive = s.alive && s.tick != 100; }); }, 0, "it fell from the hand of a player who had just died"},
        {"NowhereToGo", [](Demo& d) { d.grenades[0].trajectory.clear(); d.grenades[0].detonation.reset(); }, 0, "the demo doesn't say where that grenade went"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        Demo copy = b.demo;
        r.change(copy);
        auto made = editor::demo_import::import_grenade(copy, r.index);
        ASSERT_FALSE(made);
        EXPECT_EQ(made.error(), r.text);
    }
    Demo two_old = b.demo;
    two_old.grenades[0].throw_tick = 202;
    EXPECT_TRUE(editor::demo_import::import_grenade(two_old, 0));
}

TEST(DemoImport, TheStartOfAnImport)
{
    const Demo demo = read_shape("match");
    using editor::imports::DemoRequest;
    auto start = editor::imports::start_demo_import(demo, "match.dem", DemoRequest{12, 999, std::nullopt});
    auto* pick = std::get_if<editor::imports::Pick>(&start);
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->warnings, (std::vector<std::string>{"It has no round 12.", "The player it was opened for isn't in it."}));
    EXPECT_EQ(editor::imports::ticked_rounds(pick->window->ticked), std::vector<std::size_t>{0});
    // The player it was opened for is missing, so the first CT player is kept, as without a SteamID64.
    EXPECT_EQ(pick->window->options.you, std::optional<std::size_t>(2)); // Carol

    start = editor::imports::start_demo_import(demo, "match.dem", DemoRequest{2, 76561198000000002ull, std::nullopt});
    pick = std::get_if<editor::imports::Pick>(&start);
    ASSERT_TRUE(pick);
    EXPECT_TRUE(pick->warnings.empty());
    EXPECT_EQ(editor::imports::ticked_rounds(pick->window->ticked), std::vector<std::size_t>{1});
    EXPECT_EQ(pick->window->options.you, std::optional<std::size_t>(1));
    EXPECT_EQ(pick->window->scroll_to, std::optional<std::size_t>(1));

    // Who is the player to begin with: the first CT player unless a SteamID64 in the demo is asked; nobody when
    // nobody played CT.
    Demo no_ct = demo;
    for (cs2_demo::DemoPlayer& player : no_ct.players)
        player.side = 2;
    struct Case {
        const char* name;
        const Demo* demo;
        std::optional<DemoRequest> request;
        std::optional<std::size_t> you;
    };
    const Case cases[] = {
        {"NoRequest", &demo, std::nullopt, 2},
        {"RoundOnly", &demo, DemoRequest{2, std::nullopt, std::nullopt}, 2},
        {"AskedForBob", &demo, DemoRequest{std::nullopt, 76561198000000002ull, std::nullopt}, 1},
        {"NobodyOnCt", &no_ct, std::nullopt, std::nullopt},
        {"NobodyOnCtAskedForBob", &no_ct, DemoRequest{std::nullopt, 76561198000000002ull, std::nullopt}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start = editor::imports::start_demo_import(*c.demo, "match.dem", c.request);
        pick = std::get_if<editor::imports::Pick>(&start);
        ASSERT_TRUE(pick);
        EXPECT_TRUE(pick->warnings.empty());
        EXPECT_EQ(pick->window->options.you, c.you);
    }

    // A grenade request never looks at the round or the player.
    start = editor::imports::start_demo_import(demo, "match.dem", DemoRequest{12, 999, 10000});
    auto* failed = std::get_if<editor::imports::Failed>(&start);
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->message.starts_with("Couldn't make a zeduva from match.dem: the demo has no grenade 10000"));
    EXPECT_EQ(std::get<editor::imports::Failed>(editor::imports::start_demo_import(Demo{}, "x.dem", std::nullopt)).message,
              "x.dem has no rounds to import.");
    const auto columns = editor::imports::team_columns(demo);
    EXPECT_EQ(columns[0], (std::vector<std::string>{"Alice", "Bob"}));
    EXPECT_EQ(columns[1], (std::vector<std::string>{"Carol", "Dave"}));
}

TEST(DemoImport, SmallUtilities)
{
    const std::pair<const char*, bool> files[] = {
        {"a/MATCH.DEM", true}, {"x.dem.zst", true}, {"x.ZST", true}, {"x.dem.bak", false}, {"dem", false}, {"a/", false}};
    for (const auto& [path, demo] : files)
        EXPECT_EQ(editor::imports::is_demo_file(path), demo) << path;
    EXPECT_EQ(editor::imports::panic_text(std::make_exception_ptr(std::runtime_error("boom"))), "boom");
    EXPECT_EQ(editor::imports::panic_text(std::make_exception_ptr(42)), "a panic");
    EXPECT_EQ(editor::imports::panic_text(std::make_exception_ptr(std::string("owned"))), "owned");
}

} // namespace

namespace {

// One throw at tick 300 by a thrower sampled every tick from 0 to 300, moving `step` a tick; `air` ticks before the
// throw (the throw's own tick included) he is off the ground.
struct Throw {
    Builder b;
    Throw(cs2_demo::Vec3 step, std::uint32_t air = 0, std::uint32_t at = 300)
    {
        auto& thrower = b.player("Thrower", 2, 51);
        Builder::stand(thrower, 0, at, {0, 0, 0}, 2, 2, step);
        Builder::change(thrower, [&](PlayerSample& s) { s.airborne = s.tick + air > at; });
        cs2_demo::DemoGrenade smoke;
        smoke.kind = cs2_demo::GrenadeKind::smoke;
        smoke.thrower = 0;
        smoke.throw_tick = at;
        smoke.trajectory = {{at, {0, 0, 64}}, {at + 1, {10, 0, 66}}};
        smoke.detonation = cs2_demo::Detonation{at + 60, {300, 0, 0}};
        b.demo.grenades.push_back(smoke);
    }
    Value zeduva() const
    {
        auto arena = editor::demo_import::import_grenade(b.demo, 0);
        EXPECT_TRUE(arena) << arena.error();
        const auto& zeduvas = arena ? list(*arena, "Zeduvas") : base::json::Array{};
        return zeduvas.empty() ? Value() : zeduvas[0];
    }
};

TEST(DemoImport, TheThrowsTechniqueFromItsSpeedOnTheGroundOrInTheAir)
{
    struct Case {
        const char* name;
        float per_tick; // units a tick along x, at 64 ticks a second
        std::uint32_t air;
        const char* technique;
    };
    const Case cases[] = {
        {"standing at 20 u/s", 20.0f / 64, 0, "Stand"},
        {"walking at 25 u/s", 25.0f / 64, 0, "Walk"},
        {"walking at 130 u/s", 130.0f / 64, 0, "Walk"},
        {"running at 131 u/s", 131.0f / 64, 0, "Run"},
        {"jumping at 100 u/s", 100.0f / 64, 10, "Jump"},
        {"jumping at 101 u/s", 101.0f / 64, 10, "RunJump"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(str(Throw({c.per_tick, 0, 0}, c.air).zeduva(), "Technique"), c.technique);
    }
}

TEST(DemoImport, AJumpThrowStandsWhereThePlayerLeftTheGround)
{
    // Off the ground for the last 10 ticks: he stands on the sample of tick 290, crouched there.
    Throw jump({1, 0, 0}, 10);
    Builder::change(jump.b.demo.players[0], [](PlayerSample& s) {
        if (s.tick == 290)
            s.duck_amount = 0.75f;
    });
    const Value zeduva = jump.zeduva();
    EXPECT_EQ(text_of(*member(zeduva, "StandPos")), R"({"X":290,"Y":0,"Z":0})");
    EXPECT_EQ(text_of(*member(zeduva, "EyeHeight")), "46");

    // Off the ground for longer than 1.5 s (96 ticks): the throw's own sample is the stand.
    const Value long_jump = Throw({1, 0, 0}, 97).zeduva();
    EXPECT_EQ(text_of(*member(long_jump, "StandPos")), R"({"X":300,"Y":0,"Z":0})");
    EXPECT_EQ(text_of(*member(long_jump, "EyeHeight")), "64");
}

TEST(DemoImport, AGrenadeThatNeverDetonatedOrFlewOneTickOutsideARound)
{
    // One point and no detonation: it aims at that point, with no release velocity and no flight.
    Throw lone({0, 0, 0});
    auto& smoke = lone.b.demo.grenades[0];
    smoke.trajectory.resize(1);
    smoke.detonation.reset();
    const Value zeduva = lone.zeduva();
    EXPECT_EQ(text_of(*member(zeduva, "Target")), R"({"X":0,"Y":0,"Z":64})");
    EXPECT_EQ(text_of(*member(zeduva, "ReleasePos")), R"({"X":0,"Y":0,"Z":64})");
    EXPECT_EQ(member(zeduva, "ReleaseVelocity"), nullptr);
    EXPECT_EQ(member(zeduva, "Flight"), nullptr);

    // Thrown after the only round's official end (tick 640): named by the grenade alone.
    Throw late({0, 0, 0}, 0, 700);
    auto arena = editor::demo_import::import_grenade(late.b.demo, 0);
    ASSERT_TRUE(arena) << arena.error();
    EXPECT_EQ(str(*arena, "Name"), "Mirage \u00b7 smoke");
    EXPECT_EQ(str(list(*arena, "Zeduvas")[0], "Name"), "smoke");
}

} // namespace
