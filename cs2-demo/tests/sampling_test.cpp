// Players sampled at the tick end and grenades and the bomb followed through their entities, on their edges: who is a
// player, when a pawn gives no sample, what a dead player's sample keeps, whose grenade a projectile without its
// thrower is, which fire belongs to which molotov, and the bomb's timer and explosion.
#include "cs2-demo/read.h"

#include "cs2-demo/tests/match_demo.h"
#include "tools/demo_writer/match.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using cs2_demo::Demo;
using cs2_demo::PlayerSample;
using cs2_demo::testing::read_match;
using demo_writer::Match;
using demo_writer::PlayerSpec;

const std::vector<PlayerSpec> two = {{"Alice", 76561198000000001ull, 2}, {"Carol", 76561198000000003ull, 3}};
const std::vector<demo_writer::Vec3> two_at = {{0, 0, 64}, {300, 0, 64}};

TEST(Sampling, BotsOfOneNameAreOnePlayerAndSpectatorsAreNone)
{
    const Demo demo = read_match({{"BOT Kim", 0, 2}, {"BOT Kim", 0, 3}, {"Watcher", 76561198000000009ull, 1}},
                                 {{0, 0, 64}, {300, 0, 64}, {600, 0, 64}}, [](Match& m) { m.tick(10); });
    ASSERT_EQ(demo.players.size(), 1u);
    EXPECT_EQ(demo.players[0].name, "BOT Kim");
    // One sample a tick, from the first controller.
    ASSERT_EQ(demo.players[0].samples.size(), 2u);
    EXPECT_EQ(demo.players[0].samples[1].position.x, 0.0f);
}

TEST(Sampling, APawnOfAnotherSerialGivesNoSample)
{
    const Demo demo = read_match(two, two_at, [](Match& m) {
        m.controller(0, {{"m_hPlayerPawn", demo_writer::DemoWriter::handle(Match::pawn_index(0), 99)}});
        m.tick(10);
        m.controller(0, {{"m_hPlayerPawn", m.pawn_handle(0)}});
        m.tick(11);
    });
    ASSERT_EQ(demo.players.size(), 2u);
    std::vector<std::uint32_t> ticks;
    for (const auto& s : demo.players[0].samples)
        ticks.push_back(s.tick);
    EXPECT_EQ(ticks, (std::vector<std::uint32_t> {1, 11}));
}

// A sample's position is its cell's corner, cell * 512 - 16384, and the offset in it, as the general reading works it
// out in double, for every cell the wire carries in its 32 bits (a damaged number loses its bits beyond them there):
// cells below the grid's, far past it where the corner leaves 32 bits, and at the top, each on a tick whose sample
// is made afresh, after a change of the controller, and on one sampled as the tick before.
TEST(Sampling, APositionIsItsCellsCornerAndOffsetForEveryCellTheWireCarries)
{
    const std::uint32_t cells[] = {0, 1, 31, 32, 33, 64, 65535, 65536, (1u << 22) + 31, (1u << 22) + 32,
        (1u << 22) + 33, (1u << 23) + 32, (1u << 31) - 1, 1u << 31, (1u << 31) + 32, 0xFFFFFFE0u, 0xFFFFFFFFu};
    const float offsets[] = {0.0f, 0.5f, 511.96875f, 3.0517578e-5f, 17.125f};
    constexpr std::size_t n = std::size(cells);
    // The cell and offset of `axis` on `tick`, each axis from its own place in the tables.
    const auto cell_of = [&](std::uint32_t tick, std::size_t axis) { return cells[(tick + 5 * axis) % n]; };
    const auto offset_of = [&](std::uint32_t tick, std::size_t axis) {
        return offsets[(tick + axis) % std::size(offsets)];
    };
    constexpr std::uint32_t first = 2;
    const std::uint32_t last = first + 2 * static_cast<std::uint32_t>(n);
    const Demo demo = read_match(two, two_at, [&](Match& m) {
        const char* axes[3] = {"X", "Y", "Z"};
        for (std::uint32_t t = first; t < last; ++t) {
            std::vector<demo_writer::Prop> props;
            for (std::size_t a = 0; a < 3; ++a) {
                props.push_back({std::string("CBodyComponent.m_skeletonInstance.m_vecOrigin.m_cell") + axes[a],
                    static_cast<std::int64_t>(cell_of(t, a))});
                props.push_back(
                    {std::string("CBodyComponent.m_skeletonInstance.m_vecOrigin.m_vec") + axes[a], offset_of(t, a)});
            }
            m.writer().update(Match::pawn_index(0), std::move(props));
            if (t % 2 == 0)
                m.money(0, 800 + static_cast<int>(t));
            m.tick(t);
        }
    });
    ASSERT_EQ(demo.players.size(), 2u);
    const auto& samples = demo.players[0].samples;
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(last - first) + 1);
    for (const auto& s : samples) {
        if (s.tick < first)
            continue;
        SCOPED_TRACE("tick " + std::to_string(s.tick));
        const float got[3] = {s.position.x, s.position.y, s.position.z};
        for (std::size_t a = 0; a < 3; ++a) {
            const double general
                = static_cast<double>(cell_of(s.tick, a)) * 512.0 - 16384.0 + static_cast<double>(offset_of(s.tick, a));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got[a]), std::bit_cast<std::uint32_t>(static_cast<float>(general)))
                << "axis " << a << ": cell " << cell_of(s.tick, a) << ", offset " << offset_of(s.tick, a);
        }
    }
}

// A weapon is sampled as its last update says, whichever pawn holds it: an update of the same weapon changes the
// samples from its tick on, and a pawn that takes another player's weapon samples that one's item.
TEST(Sampling, AWeaponIsSampledAsItsLastUpdateSays)
{
    const Demo demo = read_match(two, two_at, [](Match& m) {
        m.weapon(0, 7);
        m.tick(10);
        m.tick(11);
        m.weapon(0, 9);
        m.tick(12);
        m.player(0, {{"m_pWeaponServices.m_hActiveWeapon", demo_writer::DemoWriter::handle(200 + 1, 0)}});
        m.weapon(1, 1);
        m.tick(13);
        m.weapon(1, 4);
        m.tick(14);
    });
    ASSERT_EQ(demo.players.size(), 2u);
    std::vector<std::string> held;
    for (const auto& s : demo.players[0].samples)
        if (s.tick >= 10)
            held.push_back(demo.weapons[s.weapon]);
    EXPECT_EQ(held, (std::vector<std::string> {"weapon_ak47", "weapon_ak47", "weapon_awp", "weapon_deagle",
                        "weapon_glock"}));
}

TEST(Sampling, ADeadPlayersSampleKeepsHisMoneyAndDropsHisKit)
{
    const Demo demo = read_match(two, two_at, [](Match& m) {
        m.ammo(0, 15, 2);
        m.player(0, {{"m_ArmorValue", std::int64_t {100}}, {"m_pItemServices.m_bHasHelmet", true},
                     {"m_unCurrentEquipmentValue", std::int64_t {1200}}, {"m_entitySpottedState.m_bSpotted", true},
                     {"m_pMovementServices.m_flDuckAmount", 0.5f}, {"m_bIsWalking", true}});
        m.money(0, 3100);
        m.tick(10);
        m.health(0, 0);
        m.tick(11);
    });
    ASSERT_EQ(demo.players.size(), 2u);
    const auto& alice = demo.players[0];
    ASSERT_GE(alice.states.size(), 2u);
    const auto& alive = alice.states[alice.states.size() - 2];
    EXPECT_EQ(alive.armor, 100);
    EXPECT_EQ(alive.grenades[0], 2);
    EXPECT_TRUE(alive.helmet);
    EXPECT_EQ(alive.equipment_value, 1200u);
    EXPECT_TRUE(alive.spotted);
    const auto& dead = alice.states.back();
    EXPECT_EQ(dead.tick, 11u);
    EXPECT_EQ(dead.money, 3100u);
    EXPECT_EQ(dead.armor, 0);
    EXPECT_EQ(dead.grenades[0], 0);
    EXPECT_FALSE(dead.helmet);
    EXPECT_EQ(dead.equipment_value, 0u);
    EXPECT_FALSE(dead.spotted);
    const auto& sample = alice.samples.back();
    EXPECT_FALSE(sample.alive);
    EXPECT_EQ(sample.health, 0);
    EXPECT_NEAR(sample.duck_amount, 0.5f, 0.01f); // sent in a few bits
    EXPECT_TRUE(sample.walking);
}

// What a pawn says beside its position and look is read again only when an update wrote it: whatever updates came
// between two samples, the second takes what the last of them left.
TEST(Sampling, APawnsOtherValuesAreSampledAsItsLastUpdateLeftThem)
{
    struct Case {
        const char* name;
        std::function<void(Match&)> script;
        std::uint8_t health;
        float duck;
    };
    const Case cases[] = {
        {"health in a frame of a tick already ended, then a move",
            [](Match& m) {
                m.tick(10);
                m.health(0, 40);
                m.tick(10);
                m.move(0, {5, 0, 64}, 0, 0);
                m.tick(11);
            },
            40, 0.0f},
        {"a value the class had no slot for until after the first samples",
            [](Match& m) {
                m.move(0, {5, 0, 64}, 0, 0);
                m.tick(10);
                m.player(0, {{"m_pMovementServices.m_flDuckAmount", 0.5f}});
                m.move(0, {6, 0, 64}, 0, 0);
                m.tick(11);
            },
            100, 0.5f},
        {"health beside a move",
            [](Match& m) {
                m.move(0, {5, 0, 64}, 0, 0);
                m.tick(10);
                m.move(0, {6, 0, 64}, 0, 0);
                m.health(0, 30);
                m.tick(11);
            },
            30, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Demo demo = read_match(two, two_at, c.script);
        ASSERT_EQ(demo.players.size(), 2u);
        const auto& samples = demo.players[0].samples;
        ASSERT_GE(samples.size(), 2u);
        const auto last = samples.back();
        EXPECT_EQ(last.tick, 11u);
        EXPECT_EQ(last.health, c.health);
        EXPECT_TRUE(last.alive);
        EXPECT_NEAR(last.duck_amount, c.duck, 0.01f); // sent in a few bits
        // The sample before kept what its own tick said.
        EXPECT_EQ(samples[samples.size() - 2].health, 100);
    }
}

// A player's state changes whenever one of what it is made of does: the controller's money with the pawn as it was,
// a value of the pawn with the controller as it was, the bomb passing to the player with neither of them updated;
// an update that leaves every value as it was, or a tick with no update, keeps the state.
TEST(Sampling, AStateChangesWithEachOfWhatItIsMadeOf)
{
    const Demo demo = read_match(two, two_at, [](Match& m) {
        m.tick(10);
        m.money(0, 1000);
        m.tick(11);
        m.tick(12);
        m.player(0, {{"m_ArmorValue", std::int64_t {50}}});
        m.tick(13);
        m.writer().create(303, "CC4", 5, {{"m_hOwnerEntity", m.pawn_handle(0)}});
        m.tick(14);
        m.money(0, 1000);
        m.player(0, {{"m_ArmorValue", std::int64_t {50}}});
        m.tick(15);
        m.writer().update(303, {{"m_hOwnerEntity", m.pawn_handle(1)}});
        m.tick(16);
        m.money(0, 900);
        m.tick(17);
    });
    ASSERT_EQ(demo.players.size(), 2u);
    struct Expected {
        std::uint32_t tick;
        std::uint32_t money;
        std::uint8_t armor;
        bool bomb;
    };
    const std::vector<Expected> expected {{11, 1000, 0, false}, {13, 1000, 50, false}, {14, 1000, 50, true},
        {16, 1000, 50, false}, {17, 900, 50, false}};
    const auto& states = demo.players[0].states;
    ASSERT_EQ(states.size(), expected.size() + 1);
    EXPECT_EQ(states[0].tick, 1u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("state " + std::to_string(i + 1));
        EXPECT_EQ(states[i + 1].tick, expected[i].tick);
        EXPECT_EQ(states[i + 1].money, expected[i].money);
        EXPECT_EQ(states[i + 1].armor, expected[i].armor);
        EXPECT_EQ(states[i + 1].has_bomb, expected[i].bomb);
    }
    // The other player's bomb from tick 16 on.
    ASSERT_FALSE(demo.players[1].states.empty());
    EXPECT_TRUE(demo.players[1].states.back().has_bomb);
    EXPECT_EQ(demo.players[1].states.back().tick, 16u);
}

// A player's state is compared again when another controller of hers made her last one: a controller left behind
// with her Steam id joins on her pawn with other money, and goes back to the spectators, while her own controller
// and pawn stay as they were; from then on her state is her own controller's money again.
TEST(Sampling, AStateMadeByAnotherControllerOfThePlayerIsComparedAgain)
{
    const std::uint64_t alice = 76561198000000001ull;
    const Demo demo = read_match({{"Carol", 76561198000000003ull, 3}, {"Alice", alice, 1}, {"Alice", alice, 2}},
        {{300, 0, 64}, {600, 0, 64}, {0, 0, 64}}, [](Match& m) {
            for (std::uint32_t t = 2; t <= 9; ++t) {
                for (int slot = 0; slot < 3; ++slot)
                    m.move(slot, {100.0f * static_cast<float>(slot) + static_cast<float>(t), 0, 64});
                if (t == 5) {
                    m.controller(1, {{"m_iTeamNum", std::int64_t {2}}, {"m_hPlayerPawn", m.pawn_handle(2)}});
                    m.money(1, 5000);
                }
                if (t == 7)
                    m.controller(1, {{"m_iTeamNum", std::int64_t {1}}});
                m.tick(t);
            }
        });
    ASSERT_EQ(demo.players.size(), 2u);
    const auto& player = demo.players[1];
    EXPECT_EQ(player.steam_id, alice);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> states;
    for (const auto& state : player.states)
        states.emplace_back(state.tick, state.money);
    EXPECT_EQ(states, (std::vector<std::pair<std::uint32_t, std::uint32_t>> {{1, 800}, {5, 5000}, {7, 800}}));
    EXPECT_EQ(player.samples.size(), 9u);
}

// A player moving on every tick is sampled from what its controller and pawn said on the tick before, as long as
// they stay the same entities with the same plans: each change that leaves that road, of the controller, of the pawn,
// of the class's slots, of what the sample takes of the pawn beside its pose, of the players known, of the name
// another controller of the player gave her, of the controllers' order, gives the samples and the player what their
// own ticks said, on the tick of the change and after it.
TEST(Sampling, EverySampleTakesWhatItsTickSaidWhateverChangedBefore)
{
    using demo_writer::DemoWriter;
    using demo_writer::Prop;
    struct Expected {
        std::uint32_t tick;
        float x;
        std::uint8_t health = 100;
        std::uint8_t team = 2;
        const char* weapon = "weapon_usp_silencer";
        bool alive = true;
        float duck = 0;
        bool scoped = false;
        bool airborne = false;
        float yaw = 0;
        float pitch = 0;
    };
    // A pawn of slot 0 made anew at `index`, at `x` (or without a position), with `health`.
    const auto pawn_props = [](std::optional<float> x, std::int64_t health) {
        std::vector<Prop> props;
        if (x)
            props = demo_writer::position_props({*x, 0, 64});
        props.push_back({"m_iTeamNum", std::int64_t {2}});
        props.push_back({"m_fFlags", std::int64_t {1}});
        props.push_back({"m_pWeaponServices.m_hActiveWeapon", DemoWriter::handle(200, Match::serial(0))});
        props.push_back({"m_angEyeAngles", demo_writer::Vec3 {0, 0, 0}});
        props.push_back({"m_iHealth", health});
        return props;
    };
    // Both players move on every tick; `change` writes what else a tick says, from tick 6 on.
    const auto moves = [](Match& m, std::uint32_t t) {
        m.move(0, {10.0f * static_cast<float>(t), 0, 64});
        m.move(1, {300.0f + static_cast<float>(t), 0, 64});
    };
    struct Case {
        const char* name;
        std::function<void(Match&, std::uint32_t)> change; // called for ticks 6 to 9, before the tick is written
        std::vector<Expected> expected; // player 0's samples from tick 6 on
        std::function<void(const Demo&)> also = [](const Demo&) {};
        bool other_throughout = true; // the other player's samples are all hers
    };
    const Case cases[] = {
        {"nothing but the moves", [](Match&, std::uint32_t) {}, {{6, 60}, {7, 70}, {8, 80}, {9, 90}}},
        {"the pawn deleted and made again at its index with its serial",
            [&](Match& m, std::uint32_t t) {
                if (t != 6)
                    return;
                m.writer().remove(Match::pawn_index(0));
                m.writer().create(Match::pawn_index(0), "CCSPlayerPawn", Match::serial(0), pawn_props(555, 50));
            },
            {{6, 555, 50}, {7, 70, 50}, {8, 80, 50}, {9, 90, 50}}},
        {"the pawn deleted and another serial's made at its index",
            [&](Match& m, std::uint32_t t) {
                if (t != 6)
                    return;
                m.writer().remove(Match::pawn_index(0));
                m.writer().create(Match::pawn_index(0), "CCSPlayerPawn", 20, pawn_props(555, 50));
            },
            {}},
        {"the pawn made again without a position",
            [&](Match& m, std::uint32_t t) {
                if (t != 6)
                    return;
                m.writer().remove(Match::pawn_index(0));
                m.writer().create(Match::pawn_index(0), "CCSPlayerPawn", Match::serial(0), pawn_props({}, 100));
            },
            {{7, 70}, {8, 80}, {9, 90}}},
        // Far beyond the others' indices: what is kept of each pawn by its index grows past its room.
        {"the player's pawn handed to a new pawn elsewhere",
            [&](Match& m, std::uint32_t t) {
                if (t == 6) {
                    m.writer().create(1000, "CCSPlayerPawn", 3, pawn_props(700, 80));
                    m.controller(0,
                        {{"m_hPlayerPawn", DemoWriter::handle(1000, 3)}, {"m_hPawn", DemoWriter::handle(1000, 3)}});
                } else {
                    m.writer().update(1000, demo_writer::position_props({700.0f + static_cast<float>(t), 0, 64}));
                }
            },
            {{6, 700, 80}, {7, 707, 80}, {8, 708, 80}, {9, 709, 80}}},
        {"the controller made again at its index, on the other team",
            [](Match& m, std::uint32_t t) {
                if (t != 6)
                    return;
                m.writer().remove(1);
                m.writer().create(1, "CCSPlayerController", 2,
                    {{"m_iTeamNum", std::int64_t {3}}, {"m_steamID", static_cast<std::int64_t>(two[0].steam_id)},
                        {"m_iszPlayerName", std::string("Alice")}, {"m_hPlayerPawn", m.pawn_handle(0)},
                        {"m_hPawn", m.pawn_handle(0)}, {"m_pInGameMoneyServices.m_iAccount", std::int64_t {800}}});
            },
            {{6, 60, 100, 3}, {7, 70, 100, 3}, {8, 80, 100, 3}, {9, 90, 100, 3}}},
        {"the controller's money, then its team",
            [](Match& m, std::uint32_t t) {
                if (t == 6)
                    m.money(0, 1000);
                if (t == 8)
                    m.controller(0, {{"m_iTeamNum", std::int64_t {3}}});
            },
            {{6, 60}, {7, 70}, {8, 80, 100, 3}, {9, 90, 100, 3}},
            [](const Demo& demo) {
                const auto& states = demo.players[0].states;
                ASSERT_FALSE(states.empty());
                EXPECT_EQ(states.back().tick, 6u);
                EXPECT_EQ(states.back().money, 1000u);
            }},
        {"health, then values in slots the class numbers for the other pawn, which move this pawn's table",
            [](Match& m, std::uint32_t t) {
                const std::vector<Prop> values {{"m_pMovementServices.m_flDuckAmount", 1.0f}, {"m_bIsScoped", true},
                    {"m_bIsWalking", true}, {"m_pItemServices.m_bHasHelmet", true},
                    {"m_pItemServices.m_bHasDefuser", true}, {"m_entitySpottedState.m_bSpotted", true},
                    {"m_unCurrentEquipmentValue", std::int64_t {3700}}};
                if (t == 6)
                    m.health(0, 40);
                if (t == 7)
                    m.player(1, values);
                if (t == 8)
                    m.player(0, values);
                if (t == 9)
                    m.player(0, {{"m_ArmorValue", std::int64_t {50}}});
            },
            {{6, 60, 40}, {7, 70, 40}, {8, 80, 40, 2, "weapon_usp_silencer", true, 1.0f, true},
                {9, 90, 40, 2, "weapon_usp_silencer", true, 1.0f, true}},
            [](const Demo& demo) {
                const auto& states = demo.players[0].states;
                ASSERT_FALSE(states.empty());
                EXPECT_EQ(states.back().tick, 9u);
                EXPECT_EQ(states.back().armor, 50);
            }},
        {"another item, then the other player's weapon, then that weapon's item",
            [](Match& m, std::uint32_t t) {
                if (t == 6)
                    m.weapon(0, 7);
                if (t == 7)
                    m.player(0, {{"m_pWeaponServices.m_hActiveWeapon", DemoWriter::handle(201, Match::serial(1))}});
                if (t == 8)
                    m.weapon(1, 9);
            },
            {{6, 60, 100, 2, "weapon_ak47"}, {7, 70}, {8, 80, 100, 2, "weapon_awp"}, {9, 90, 100, 2, "weapon_awp"}}},
        {"the weapon put away, taken again, then given another item",
            [](Match& m, std::uint32_t t) {
                if (t == 6)
                    m.player(0, {{"m_pWeaponServices.m_hActiveWeapon", std::int64_t {0xFFFFFF}}});
                if (t == 8)
                    m.player(0, {{"m_pWeaponServices.m_hActiveWeapon", DemoWriter::handle(200, Match::serial(0))}});
                if (t == 9)
                    m.weapon(0, 7);
            },
            {{6, 60, 100, 2, ""}, {7, 70, 100, 2, ""}, {8, 80}, {9, 90, 100, 2, "weapon_ak47"}}},
        {"the pawn killed",
            [](Match& m, std::uint32_t t) {
                if (t == 7)
                    m.health(0, 0);
            },
            {{6, 60}, {7, 70, 0, 2, "weapon_usp_silencer", false}, {8, 80, 0, 2, "weapon_usp_silencer", false},
                {9, 90, 0, 2, "weapon_usp_silencer", false}}},
        {"a jump",
            [](Match& m, std::uint32_t t) {
                if (t == 9)
                    m.move(0, {90, 0, 80}, 0, 0, false);
            },
            {{6, 60}, {7, 70}, {8, 80}, {9, 90, 100, 2, "weapon_usp_silencer", true, 0, false, true}},
            [](const Demo& demo) { EXPECT_EQ(demo.players[0].jumps, (std::vector<std::uint32_t> {9})); }},
        {"a look beyond its ranges, then within them",
            [](Match& m, std::uint32_t t) {
                if (t == 7)
                    m.move(0, {70, 0, 64}, 270, 100);
                if (t == 8)
                    m.move(0, {80, 0, 64}, 10, -5);
            },
            {{6, 60}, {7, 70, 100, 2, "weapon_usp_silencer", true, 0, false, false, -90, 89},
                {8, 80, 100, 2, "weapon_usp_silencer", true, 0, false, false, 10, -5},
                {9, 90}}},
        {"a third player joins, on a tick of its own and then with the others",
            [&](Match& m, std::uint32_t t) {
                if (t == 6) {
                    m.writer().create(202, "CWeaponCSBase", 9,
                        {{"m_hOwnerEntity", DemoWriter::handle(102, 9)},
                            {"m_AttributeManager.m_Item.m_iItemDefinitionIndex", std::int64_t {7}}});
                    auto props = demo_writer::position_props({900, 0, 64});
                    props.push_back({"m_fFlags", std::int64_t {1}});
                    props.push_back({"m_pWeaponServices.m_hActiveWeapon", DemoWriter::handle(202, 9)});
                    props.push_back({"m_angEyeAngles", demo_writer::Vec3 {0, 0, 0}});
                    m.writer().create(102, "CCSPlayerPawn", 9, std::move(props));
                    m.writer().create(3, "CCSPlayerController", 1,
                        {{"m_iTeamNum", std::int64_t {3}}, {"m_steamID", std::int64_t {76561198000000005}},
                            {"m_iszPlayerName", std::string("Dave")}, {"m_hPlayerPawn", DemoWriter::handle(102, 9)},
                            {"m_hPawn", DemoWriter::handle(102, 9)}});
                }
                if (t >= 7)
                    m.writer().update(102, demo_writer::position_props({900.0f + static_cast<float>(t), 0, 64}));
            },
            {{6, 60}, {7, 70}, {8, 80}, {9, 90}},
            [](const Demo& demo) {
                ASSERT_EQ(demo.players.size(), 3u);
                EXPECT_EQ(demo.players[2].name, "Dave");
                std::vector<float> xs;
                for (const auto& s : demo.players[2].samples)
                    xs.push_back(s.position.x);
                EXPECT_EQ(xs, (std::vector<float> {900, 907, 908, 909}));
            }},
        {"a spectator with a pawn joins a team, leaves it, and its controller is made again at its index on a team",
            [&](Match& m, std::uint32_t t) {
                const std::vector<Prop> dave {{"m_steamID", std::int64_t {76561198000000005}},
                    {"m_iszPlayerName", std::string("Dave")}, {"m_hPlayerPawn", DemoWriter::handle(102, 9)},
                    {"m_hPawn", DemoWriter::handle(102, 9)}};
                if (t == 6) {
                    auto props = demo_writer::position_props({900, 0, 64});
                    props.push_back({"m_fFlags", std::int64_t {1}});
                    props.push_back({"m_angEyeAngles", demo_writer::Vec3 {0, 0, 0}});
                    m.writer().create(102, "CCSPlayerPawn", 9, std::move(props));
                    auto controller = dave;
                    controller.push_back({"m_iTeamNum", std::int64_t {1}});
                    m.writer().create(3, "CCSPlayerController", 1, std::move(controller));
                }
                m.writer().update(102, demo_writer::position_props({900.0f + static_cast<float>(t), 0, 64}));
                if (t == 7)
                    m.writer().update(3, {{"m_iTeamNum", std::int64_t {3}}});
                if (t == 8)
                    m.writer().update(3, {{"m_iTeamNum", std::int64_t {1}}});
                if (t == 9) {
                    m.writer().remove(3);
                    auto controller = dave;
                    controller.push_back({"m_iTeamNum", std::int64_t {2}});
                    m.writer().create(3, "CCSPlayerController", 2, std::move(controller));
                }
            },
            {{6, 60}, {7, 70}, {8, 80}, {9, 90}},
            [](const Demo& demo) {
                ASSERT_EQ(demo.players.size(), 3u);
                EXPECT_EQ(demo.players[2].name, "Dave");
                std::vector<std::uint32_t> ticks;
                for (const auto& s : demo.players[2].samples)
                    ticks.push_back(s.tick);
                EXPECT_EQ(ticks, (std::vector<std::uint32_t> {7, 9}));
                EXPECT_EQ(demo.players[2].samples.back().team, 2);
            }},
        {"the other player's pawn made anew of the classes sent again, its slots numbered otherwise, then her health",
            [&](Match& m, std::uint32_t t) {
                if (t == 6) {
                    // Its position comes after its other values: its class numbers the position's slots after them.
                    m.writer().classes_again(0);
                    m.writer().create(150, "CCSPlayerPawn", 3, pawn_props({}, 80));
                    m.controller(1,
                        {{"m_hPlayerPawn", DemoWriter::handle(150, 3)}, {"m_hPawn", DemoWriter::handle(150, 3)}});
                } else {
                    m.writer().update(150, demo_writer::position_props({700.0f + static_cast<float>(t), 0, 64}));
                }
                if (t == 8)
                    m.health(0, 40);
            },
            {{6, 60}, {7, 70}, {8, 80, 40}, {9, 90, 40}},
            [](const Demo& demo) {
                std::vector<float> xs;
                for (const auto& s : demo.players[1].samples)
                    xs.push_back(s.position.x);
                EXPECT_EQ(xs, (std::vector<float> {300, 302, 303, 304, 305, 707, 708, 709}));
            },
            false},
        {"a controller of the other player made at an index below theirs, not connected",
            [](Match& m, std::uint32_t t) {
                if (t == 6)
                    m.writer().create(0, "CCSPlayerController", 1,
                        {{"m_iTeamNum", std::int64_t {3}}, {"m_steamID", static_cast<std::int64_t>(two[1].steam_id)},
                            {"m_iszPlayerName", std::string("Carol")}, {"m_iConnected", std::int64_t {1}}});
            },
            {{6, 60}, {7, 70}, {8, 80}, {9, 90}},
            [](const Demo& demo) {
                ASSERT_EQ(demo.players.size(), 2u);
                ASSERT_EQ(demo.players[1].disconnects.size(), 1u);
                EXPECT_EQ(demo.players[1].disconnects[0].start, 6u);
                EXPECT_EQ(demo.players[1].disconnects[0].end, 9u);
            }},
        {"the other player away from tick 6 and back on tick 8, with nobody else away",
            [](Match& m, std::uint32_t t) {
                if (t == 6)
                    m.controller(1, {{"m_iConnected", std::int64_t {1}}});
                if (t == 8)
                    m.controller(1, {{"m_iConnected", std::int64_t {0}}});
            },
            {{6, 60}, {7, 70}, {8, 80}, {9, 90}},
            [](const Demo& demo) {
                ASSERT_EQ(demo.players[1].disconnects.size(), 1u);
                EXPECT_EQ(demo.players[1].disconnects[0].start, 6u);
                EXPECT_EQ(demo.players[1].disconnects[0].end, 8u);
            }},
        {"a spectator's controller at an index below theirs deleted",
            [](Match& m, std::uint32_t t) {
                if (t == 6)
                    m.writer().create(0, "CCSPlayerController", 1,
                        {{"m_iTeamNum", std::int64_t {1}}, {"m_steamID", std::int64_t {76561198000000009}},
                            {"m_iszPlayerName", std::string("Erin")}});
                if (t == 8)
                    m.writer().remove(0);
            },
            {{6, 60}, {7, 70}, {8, 80}, {9, 90}}},
        {"a second controller of her Steam id names her otherwise, then leaves the teams",
            [](Match& m, std::uint32_t t) {
                if (t == 6)
                    m.writer().create(3, "CCSPlayerController", 1,
                        {{"m_iTeamNum", std::int64_t {2}}, {"m_steamID", static_cast<std::int64_t>(two[0].steam_id)},
                            {"m_iszPlayerName", std::string("Alicia")}});
                if (t == 8)
                    m.writer().update(3, {{"m_iTeamNum", std::int64_t {1}}});
            },
            {{6, 60}, {7, 70}, {8, 80}, {9, 90}},
            [](const Demo& demo) {
                ASSERT_EQ(demo.players.size(), 2u);
                EXPECT_EQ(demo.players[0].name, "Alice");
            }},
        {"a controller of another player steering her pawn too, then her health and her armor",
            [](Match& m, std::uint32_t t) {
                if (t == 6)
                    m.writer().create(3, "CCSPlayerController", 1,
                        {{"m_iTeamNum", std::int64_t {2}}, {"m_steamID", std::int64_t {76561198000000005}},
                            {"m_iszPlayerName", std::string("Dave")}, {"m_hPlayerPawn", m.pawn_handle(0)},
                            {"m_hPawn", m.pawn_handle(0)}});
                if (t == 8)
                    m.health(0, 40);
                if (t == 9)
                    m.player(0, {{"m_ArmorValue", std::int64_t {50}}});
            },
            {{6, 60}, {7, 70}, {8, 80, 40}, {9, 90, 40}},
            [](const Demo& demo) {
                ASSERT_EQ(demo.players.size(), 3u);
                std::vector<std::pair<float, int>> got;
                for (const auto& s : demo.players[2].samples)
                    got.emplace_back(s.position.x, s.health);
                EXPECT_EQ(got, (std::vector<std::pair<float, int>> {{60, 100}, {70, 100}, {80, 40}, {90, 40}}));
                for (const auto* player : {&demo.players[0], &demo.players[2]}) {
                    ASSERT_FALSE(player->states.empty());
                    EXPECT_EQ(player->states.back().tick, 9u);
                    EXPECT_EQ(player->states.back().armor, 50);
                }
            }},
        {"the other player's controller names another player",
            [](Match& m, std::uint32_t t) {
                if (t == 6)
                    m.controller(1, {{"m_steamID", std::int64_t {76561198000000007}}});
            },
            {{6, 60}, {7, 70}, {8, 80}, {9, 90}},
            [](const Demo& demo) {
                ASSERT_EQ(demo.players.size(), 3u);
                EXPECT_EQ(demo.players[1].samples.size(), 5u);
                EXPECT_EQ(demo.players[2].samples.size(), 4u);
                EXPECT_EQ(demo.players[2].samples.back().position.x, 309.0f);
            },
            false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Demo demo = read_match(two, two_at, [&](Match& m) {
            for (std::uint32_t t = 2; t < 10; ++t) {
                moves(m, t);
                if (t >= 6)
                    c.change(m, t);
                m.tick(t);
            }
        });
        ASSERT_GE(demo.players.size(), 2u);
        std::vector<PlayerSample> got;
        for (const auto& s : demo.players[0].samples)
            got.push_back(s);
        // Tick 1 where the match put her, then the moves up to the change.
        ASSERT_EQ(got.size(), 5 + c.expected.size());
        for (std::uint32_t t = 1; t < 6; ++t) {
            EXPECT_EQ(got[t - 1].tick, t);
            EXPECT_EQ(got[t - 1].position.x, t == 1 ? 0.0f : 10.0f * static_cast<float>(t));
        }
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const auto& e = c.expected[i];
            const auto& s = got[5 + i];
            SCOPED_TRACE("tick " + std::to_string(e.tick));
            EXPECT_EQ(s.tick, e.tick);
            EXPECT_EQ(s.position.x, e.x);
            EXPECT_EQ(s.health, e.health);
            EXPECT_EQ(s.team, e.team);
            EXPECT_EQ(demo.weapons[s.weapon], e.weapon);
            EXPECT_EQ(s.alive, e.alive);
            EXPECT_NEAR(s.duck_amount, e.duck, 0.01f); // sent in a few bits
            EXPECT_EQ(s.scoped, e.scoped);
            EXPECT_EQ(s.airborne, e.airborne);
            EXPECT_NEAR(s.yaw, e.yaw, 0.01f);
            EXPECT_NEAR(s.pitch, e.pitch, 0.01f);
        }
        // The other player moved on every tick throughout.
        if (c.other_throughout) {
            EXPECT_EQ(demo.players[1].samples.size(), 9u);
            EXPECT_EQ(demo.players[1].samples.back().position.x, 309.0f);
        }
        c.also(demo);
    }
}

// A look is kept as sent up to the very edges of its ranges, and brought to them only beyond, whichever road its
// sample takes: a player moving on every tick looks along each edge in turn.
TEST(Sampling, ALookIsKeptAsSentUpToTheEdgesOfItsRanges)
{
    struct Look {
        float yaw;
        float pitch;
        std::optional<float> kept_yaw; // exactly, where brought to an edge; else as sent
        std::optional<float> kept_pitch;
    };
    const Look looks[] = {{-180.0f, 10.0f, -180.0f, {}}, {179.999f, 10.0f, {}, {}}, {10.0f, 88.999f, {}, {}},
        {10.0f, 89.001f, {}, 89.0f}, {10.0f, -88.999f, {}, {}}, {10.0f, -89.001f, {}, -89.0f},
        {-179.999f, 89.001f, {}, 89.0f}, {10.0f, 10.0f, {}, {}}, {10.0f, 135.0f, {}, 89.0f},
        {-180.0f, -88.999f, -180.0f, {}}};
    constexpr std::uint32_t first = 4; // she is sampled by her route from the second tick on
    const Demo demo = read_match(two, two_at, [&](Match& m) {
        for (std::uint32_t t = 2; t < first + std::size(looks); ++t) {
            const float x = 10.0f * static_cast<float>(t);
            if (t < first)
                m.move(0, {x, 0, 64}, 10.0f, 10.0f);
            else
                m.move(0, {x, 0, 64}, looks[t - first].yaw, looks[t - first].pitch);
            m.move(1, {300.0f + static_cast<float>(t), 0, 64});
            m.tick(t);
        }
    });
    const auto& samples = demo.players[0].samples;
    ASSERT_EQ(samples.size(), first - 1 + std::size(looks));
    for (std::size_t i = 0; i < std::size(looks); ++i) {
        const auto& look = looks[i];
        const PlayerSample s = samples[first - 1 + i];
        SCOPED_TRACE("look " + std::to_string(i));
        ASSERT_EQ(s.tick, first + i);
        if (look.kept_yaw)
            EXPECT_EQ(s.yaw, *look.kept_yaw);
        else
            EXPECT_NEAR(s.yaw, look.yaw, 0.001f);
        if (look.kept_pitch)
            EXPECT_EQ(s.pitch, *look.kept_pitch);
        else
            EXPECT_NEAR(s.pitch, look.pitch, 0.001f);
        EXPECT_TRUE(s.yaw >= -180.0f && s.yaw < 180.0f && s.pitch >= -89.0f && s.pitch <= 89.0f);
    }
}

// A look sent as plain floats, as a damaged file may declare it, is sampled on its route to the bit as the whole road
// samples it, along every edge of its ranges and beyond them: the same looks with the controller updated on every
// tick, which ends her route each time, give the same samples.
TEST(Sampling, ALookOfPlainFloatsIsSampledOnItsRouteAsTheWholeRoadSamplesIt)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float tiny = std::numeric_limits<float>::denorm_min();
    struct Look {
        float yaw;
        float pitch;
        float kept_yaw;
        float kept_pitch;
    };
    const Look looks[] = {{180.0f, 10.0f, -180.0f, 10.0f}, {-180.0f, 10.0f, -180.0f, 10.0f},
        {std::nextafter(180.0f, 0.0f), 89.0f, std::nextafter(180.0f, 0.0f), 89.0f},
        {std::nextafter(-180.0f, -inf), -89.0f, static_cast<float>(double(std::nextafter(-180.0f, -inf)) + 360.0),
            -89.0f},
        {10.0f, std::nextafter(89.0f, inf), 10.0f, 89.0f}, {10.0f, std::nextafter(-89.0f, -inf), 10.0f, -89.0f},
        {-0.0f, -0.0f, -0.0f, -0.0f}, {tiny, -tiny, tiny, -tiny}, {-tiny, tiny, -tiny, tiny}, {nan, 10.0f, 0.0f, 10.0f},
        {10.0f, nan, 10.0f, 0.0f}, {-nan, -nan, 0.0f, 0.0f}, {inf, 10.0f, 0.0f, 10.0f}, {-inf, 10.0f, 0.0f, 10.0f},
        {10.0f, inf, 10.0f, 0.0f}, {10.0f, -inf, 10.0f, 0.0f}, {20.0f, 20.0f, 20.0f, 20.0f}};
    constexpr std::uint32_t first = 4; // on her route from the second tick on
    const auto read = [&](bool whole_road) {
        demo_writer::Options options;
        options.look_as_floats = true;
        Match m(options);
        m.setup(two, two_at);
        m.tick(1);
        for (std::uint32_t t = 2; t < first + std::size(looks); ++t) {
            const float x = 10.0f * static_cast<float>(t);
            if (t < first)
                m.move(0, {x, 0, 64}, 10.0f, 10.0f);
            else
                m.move(0, {x, 0, 64}, looks[t - first].yaw, looks[t - first].pitch);
            if (whole_road)
                m.controller(0, {{"m_iTeamNum", std::int64_t {2}}});
            m.move(1, {300.0f + static_cast<float>(t), 0, 64});
            m.tick(t);
        }
        auto demo = cs2_demo::read_bytes(m.finish());
        EXPECT_TRUE(demo.has_value()) << cs2_demo::describe_demo_error(demo.error());
        return demo ? std::move(*demo) : Demo {};
    };
    const auto bits = [](const PlayerSample& s) {
        return std::pair(std::bit_cast<std::uint32_t>(s.yaw), std::bit_cast<std::uint32_t>(s.pitch));
    };
    const Demo on_route = read(false);
    const Demo whole = read(true);
    ASSERT_FALSE(on_route.players.empty());
    ASSERT_FALSE(whole.players.empty());
    const auto& route_samples = on_route.players[0].samples;
    const auto& whole_samples = whole.players[0].samples;
    ASSERT_EQ(route_samples.size(), first - 1 + std::size(looks));
    ASSERT_EQ(whole_samples.size(), route_samples.size());
    for (std::size_t i = 0; i < std::size(looks); ++i) {
        SCOPED_TRACE("look " + std::to_string(i));
        const PlayerSample s = route_samples[first - 1 + i];
        ASSERT_EQ(s.tick, first + i);
        EXPECT_EQ(bits(s), std::pair(std::bit_cast<std::uint32_t>(looks[i].kept_yaw),
                               std::bit_cast<std::uint32_t>(looks[i].kept_pitch)));
        EXPECT_EQ(bits(s), bits(whole_samples[first - 1 + i]));
    }
}

// A pawn's values are sampled by the kinds they have, whatever the kinds of another pawn's values were found to be
// under the same updates: a player whose pawn that sent its flags is handed to one that never did, while both pawns of
// the class go on with updates of the same paths (position and look), is not airborne on any tick after, and her
// look and position are those sent.
TEST(Sampling, AHandedOverPawnIsSampledByTheKindsOfItsOwnValues)
{
    using demo_writer::DemoWriter;
    using demo_writer::Prop;
    const auto pose = [](float x, float yaw) {
        auto props = demo_writer::position_props({x, 0, 64});
        props.push_back({"m_angEyeAngles", demo_writer::Vec3 {0, yaw, 0}});
        return props;
    };
    // The new pawn is there from the start, with no controller; from tick 4 on every pawn's update is of the same
    // paths, and on tick 6 the first player's controller hands her over to it.
    const Demo demo = read_match(two, two_at, [&](Match& m) {
        for (std::uint32_t t = 2; t < 12; ++t) {
            const auto x = static_cast<float>(t);
            if (t == 2) {
                auto props = pose(700 + x, x);
                props.push_back({"m_iTeamNum", std::int64_t {2}});
                props.push_back({"m_pWeaponServices.m_hActiveWeapon", DemoWriter::handle(200, Match::serial(0))});
                m.writer().create(1000, "CCSPlayerPawn", 3, std::move(props));
            }
            if (t < 4) {
                m.move(0, {10 * x, 0, 64});
                m.move(1, {300 + x, 0, 64});
            } else {
                m.writer().update(Match::pawn_index(0), pose(10 * x, x));
                m.writer().update(Match::pawn_index(1), pose(300 + x, x));
            }
            if (t >= 3)
                m.writer().update(1000, pose(700 + x, x));
            if (t == 6)
                m.controller(0, {{"m_hPlayerPawn", DemoWriter::handle(1000, 3)}, {"m_hPawn", DemoWriter::handle(1000, 3)}});
            m.tick(t);
        }
    });
    ASSERT_GE(demo.players.size(), 2u);
    std::vector<std::uint32_t> ticks;
    for (const auto& s : demo.players[0].samples) {
        if (s.tick < 6)
            continue;
        SCOPED_TRACE("tick " + std::to_string(s.tick));
        ticks.push_back(s.tick);
        EXPECT_TRUE(s.alive);
        EXPECT_FALSE(s.airborne);
        EXPECT_EQ(s.position.x, 700.0f + static_cast<float>(s.tick));
        EXPECT_NEAR(s.yaw, static_cast<float>(s.tick), 0.01f);
    }
    EXPECT_EQ(ticks, (std::vector<std::uint32_t> {6, 7, 8, 9, 10, 11}));
    // The other pawn, with its flags from the first ticks, stays on the ground throughout.
    ASSERT_EQ(demo.players[1].samples.size(), 11u);
    for (const auto& s : demo.players[1].samples)
        EXPECT_FALSE(s.airborne);
}

// The player an event names by a pawn's handle or by a controller's slot is the one that pawn or controller stood
// for at the last tick end, whichever way its sample was made there: on ticks each player is sampled as on the tick
// before, after a pawn is handed to another entity, once a controller has left, where a second controller stands
// for the same pawn (the last of them by the controllers' order), where a controller steers another player's pawn,
// and once a controller and its pawn, both still there, stand for nobody.
TEST(Sampling, AnEventNamesWhomThePawnOrControllerStoodForAtTheLastTick)
{
    using demo_writer::DemoWriter;
    using demo_writer::Key;
    const std::vector<PlayerSpec> three
        = {{"Alice", 76561198000000001ull, 2}, {"Carol", 76561198000000003ull, 3}, {"Dave", 76561198000000004ull, 3}};
    const auto by_pawn = [](std::int64_t handle) {
        return std::vector<Key> {{"userid_pawn", handle}, {"attacker", std::int64_t {40}}};
    };
    const auto by_slot = [](std::int64_t slot) {
        return std::vector<Key> {{"userid", slot}, {"attacker_pawn", DemoWriter::handle(900, 1)}};
    };
    // What each event should name, in the order written.
    std::vector<std::optional<std::uint32_t>> want;
    const Demo demo = read_match(three, {{0, 0, 64}, {300, 0, 64}, {600, 0, 64}}, [&](Match& m) {
        const auto moves = [&](std::uint32_t t) {
            for (int slot = 0; slot < 3; ++slot)
                m.move(slot, {100.0f * static_cast<float>(slot) + static_cast<float>(t), 0, 64});
        };
        const auto hurt = [&](std::vector<Key> keys, std::optional<std::uint32_t> player) {
            m.event("player_hurt", std::move(keys));
            want.push_back(player);
        };
        // Each player sampled as on the tick before.
        for (std::uint32_t t = 2; t <= 6; ++t) {
            moves(t);
            if (t >= 4)
                for (int slot = 0; slot < 3; ++slot) {
                    hurt(by_pawn(m.pawn_handle(slot)), static_cast<std::uint32_t>(slot));
                    hurt(by_slot(slot), static_cast<std::uint32_t>(slot));
                }
            m.tick(t);
        }
        // Alice's pawn handed to a new entity: the old one names nobody from the tick end after.
        m.writer().create(1000, "CCSPlayerPawn", 3, demo_writer::position_props({50, 0, 64}));
        m.controller(0, {{"m_hPlayerPawn", DemoWriter::handle(1000, 3)}, {"m_hPawn", DemoWriter::handle(1000, 3)}});
        moves(7);
        hurt(by_pawn(m.pawn_handle(0)), 0);
        m.tick(7);
        for (std::uint32_t t = 8; t <= 9; ++t) {
            moves(t);
            m.writer().update(1000, demo_writer::position_props({50.0f + static_cast<float>(t), 0, 64}));
            hurt(by_pawn(m.pawn_handle(0)), std::nullopt);
            hurt(by_pawn(DemoWriter::handle(1000, 3)), 0);
            hurt(by_slot(0), 0);
            m.tick(t);
        }
        // Dave's controller takes Carol's pawn for his own: both stand for theirs, Dave's last.
        m.controller(2, {{"m_hPlayerPawn", m.pawn_handle(1)}});
        moves(10);
        m.tick(10);
        for (std::uint32_t t = 11; t <= 12; ++t) {
            moves(t);
            hurt(by_slot(1), 1);
            hurt(by_slot(2), 2);
            hurt(by_pawn(m.pawn_handle(1)), 2);
            hurt(by_pawn(m.pawn_handle(2)), std::nullopt);
            m.tick(t);
        }
        // Carol's controller steers Alice's pawn as a bot's: Alice's pawn stays Alice's.
        m.controller(1, {{"m_bControllingBot", true}, {"m_hPawn", DemoWriter::handle(1000, 3)}});
        moves(13);
        m.tick(13);
        moves(14);
        hurt(by_pawn(DemoWriter::handle(1000, 3)), 0);
        hurt(by_pawn(m.pawn_handle(1)), 2);
        hurt(by_slot(1), 1);
        m.tick(14);
        // Carol's controller leaves: its slot names nobody once a tick has ended without it.
        m.writer().remove(2);
        moves(15);
        hurt(by_slot(1), 1);
        m.tick(15);
        for (std::uint32_t t = 16; t <= 17; ++t) {
            moves(t);
            hurt(by_slot(1), std::nullopt);
            hurt(by_slot(2), 2);
            hurt(by_pawn(m.pawn_handle(1)), 2);
            m.tick(t);
        }
        // Alice goes to the spectators, her controller and pawn still there: neither names her, nor anybody, once a
        // tick has ended with them standing for nobody, though they stood for her on every tick before.
        m.controller(0, {{"m_iTeamNum", std::int64_t {1}}});
        moves(18);
        hurt(by_slot(0), 0);
        hurt(by_pawn(DemoWriter::handle(1000, 3)), 0);
        m.tick(18);
        for (std::uint32_t t = 19; t <= 20; ++t) {
            moves(t);
            hurt(by_slot(0), std::nullopt);
            hurt(by_pawn(DemoWriter::handle(1000, 3)), std::nullopt);
            hurt(by_slot(2), 2);
            m.tick(t);
        }
    });
    ASSERT_EQ(demo.hurts.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(demo.hurts[i].victim, want[i]) << "event " << i << " at tick " << demo.hurts[i].tick;
        EXPECT_FALSE(demo.hurts[i].attacker.has_value()) << "event " << i;
    }
}

TEST(Sampling, AGrenadeWithoutItsThrowerIsTheNearestHoldersWithin200Units)
{
    struct Case {
        const char* name;
        demo_writer::Vec3 at;
        std::optional<std::uint32_t> thrower;
    };
    const Case cases[] = {
        {"Alice holds a smoke 100 units away", {100, 0, 64}, 0},
        {"nobody with a smoke within 200 units", {0, 250, 64}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Demo demo = read_match(two, two_at, [&](Match& m) {
            m.weapon(0, 45); // Alice: a smoke grenade; Carol keeps her pistol
            m.tick(10);
            auto props = demo_writer::position_props(c.at);
            props.push_back({"m_hThrower", demo_writer::DemoWriter::handle(150, 3)}); // a pawn long gone
            m.writer().create(400, "CSmokeGrenadeProjectile", 3, std::move(props));
            m.tick(11);
        });
        ASSERT_EQ(demo.grenades.size(), 1u);
        EXPECT_EQ(demo.grenades[0].thrower, c.thrower);
    }
}

TEST(Sampling, AFireBelongsToAMolotovNearItThatFlewLately)
{
    struct Case {
        const char* name;
        std::uint32_t fire_tick;
        demo_writer::Vec3 fire_at;
        bool tracked;
    };
    const Case cases[] = {
        {"near and fresh", 50, {10, 0, 64}, true},
        {"450 units away", 50, {460, 0, 64}, false},
        {"192 ticks after the molotov's last point", 11 + 192, {10, 0, 64}, false},
        {"191 ticks after", 11 + 191, {10, 0, 64}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Demo demo = read_match(two, two_at, [&](Match& m) {
            auto props = demo_writer::position_props({0, 0, 64});
            props.push_back({"m_hThrower", m.pawn_handle(0)});
            m.writer().create(400, "CMolotovProjectile", 3, std::move(props));
            m.tick(10);
            m.writer().update(400, demo_writer::position_props({10, 0, 64}));
            m.tick(11);
            auto fire = demo_writer::position_props(c.fire_at);
            m.writer().create(401, "CInferno", 3, std::move(fire));
            m.tick(c.fire_tick);
            m.writer().remove(401);
            m.tick(c.fire_tick + 100);
        });
        ASSERT_EQ(demo.grenades.size(), 1u);
        const auto& molotov = demo.grenades[0];
        EXPECT_EQ(molotov.detonation.has_value(), c.tracked);
        if (c.tracked) {
            EXPECT_EQ(molotov.detonation->tick, c.fire_tick);
            // The fire's deletion ends it.
            EXPECT_EQ(molotov.end_tick, std::optional<std::uint32_t>(c.fire_tick + 100));
        }
    }
}

TEST(Sampling, ABombWithoutTimerLengthKeeps40SecondsAndExplodesOnce)
{
    const Demo demo = read_match(two, two_at, [](Match& m) {
        m.event("bomb_planted", m.who(0));
        m.tick(20);
        auto props = demo_writer::position_props({5, 6, 64});
        props.push_back({"m_flTimerLength", 0.0f});
        m.writer().create(450, "CPlantedC4", 3, std::move(props));
        m.tick(21);
        m.writer().update(450, {{"m_bHasExploded", true}});
        m.tick(100);
        m.event("bomb_exploded", m.who(0));
        m.tick(101);
    });
    EXPECT_EQ(demo.bomb_timer, 40.0f);
    std::vector<cs2_demo::BombEventKind> kinds;
    for (const auto& e : demo.bomb_events)
        kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<cs2_demo::BombEventKind> {cs2_demo::BombEventKind::planted,
                                                            cs2_demo::BombEventKind::exploded}));
    ASSERT_EQ(demo.bomb_events.size(), 2u);
    // The planted bomb, created after the event, places the plant and the explosion.
    EXPECT_EQ(demo.bomb_events[0].position, (cs2_demo::Vec3 {5, 6, 64}));
    EXPECT_EQ(demo.bomb_events[1].position, (cs2_demo::Vec3 {5, 6, 64}));
    EXPECT_EQ(demo.bomb_events[1].tick, 100u);
}

} // namespace
