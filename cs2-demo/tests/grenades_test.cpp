// Which fire grenade a molotov projectile is: the projectile's own incendiary flag, and the thrower's team only for a
// projectile that does not carry the flag.
#include "cs2-demo/read.h"

#include "tools/demo_writer/match.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using cs2_demo::GrenadeKind;

struct FireCase {
    const char* name;
    int thrower; // slot 0 is a T, slot 1 a CT
    // Empty means the projectile is written without the property at all, which is a different case
    // from false.
    std::optional<bool> incendiary_flag;
    GrenadeKind expected;
};

class FireGrenade : public testing::TestWithParam<FireCase> {};

TEST_P(FireGrenade, KindFromTheProjectile)
{
    const auto& c = GetParam();
    demo_writer::Match m;
    m.setup({{"Alice", 76561198000000001ull, 2}, {"Carol", 76561198000000003ull, 3}}, {{0, 0, 64}, {300, 0, 64}});
    m.tick(1);
    auto props = demo_writer::position_props({0, 0, 64});
    props.push_back({"m_hThrower", m.pawn_handle(c.thrower)});
    // Agrees with the sides given in setup: slot 0 is side 2, slot 1 is side 3.
    props.push_back({"m_iTeamNum", std::int64_t {c.thrower == 0 ? 2 : 3}});
    // Asks whether there is a flag, not what it says: a false one is still written.
    if (c.incendiary_flag)
        props.push_back({"m_bIsIncGrenade", *c.incendiary_flag});
    m.writer().create(400, "CMolotovProjectile", 3, std::move(props));
    m.tick(2);
    m.writer().update(400, demo_writer::position_props({10, 5, 64}));
    m.tick(3);

    auto read = cs2_demo::read_bytes(m.finish());
    ASSERT_TRUE(read.has_value()) << cs2_demo::describe_demo_error(read.error());
    // Stops the test here on any other count, as the checks below index the first grenade.
    ASSERT_EQ(read->grenades.size(), 1u);
    EXPECT_EQ(static_cast<int>(read->grenades[0].kind), static_cast<int>(c.expected));
    EXPECT_EQ(read->grenades[0].thrower, static_cast<std::uint32_t>(c.thrower));
}

// The two picked-up rows set the flag against the thrower's side: slot 1 with false must read as
// molotov, though side 3 without a flag reads as incendiary. A reader going by team alone fails
// both.
const FireCase fire_cases[] = {
    {"TMolotov", 0, false, GrenadeKind::molotov},
    {"CTIncendiary", 1, true, GrenadeKind::incendiary},
    {"CTThrowsAPickedUpMolotov", 1, false, GrenadeKind::molotov},
    {"TThrowsAPickedUpIncendiary", 0, true, GrenadeKind::incendiary},
    {"NoFlagFromACT", 1, std::nullopt, GrenadeKind::incendiary},
    {"NoFlagFromAT", 0, std::nullopt, GrenadeKind::molotov},
};

// GoogleTest needs these names unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FireGrenade, testing::ValuesIn(fire_cases),
    [](const testing::TestParamInfo<FireCase>& info) { return std::string(info.param.name); });

} // namespace
