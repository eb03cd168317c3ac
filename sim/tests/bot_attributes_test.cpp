/*
 * Checks the functions that read a bot's start, weapon, reaction on sight, team and agent model
 * from its JSON. Each test hands small JSON texts to the readers and compares the answers, with
 * missing, empty and wrongly typed values among them, since those have to end in a default. Only
 * the position has no default, so bot_start is also checked for giving nothing.
 */
#include "sim/compile/bot_attributes.h"

#include "arena-format/tests/json_value.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace sim::compile;
using arena::OnSightMode;
using arena_test::json;

TEST(BotStart, NeedsAPositionAndDefaultsTheRest)
{
    EXPECT_FALSE(bot_start(json(R"({"Yaw": 4})")).has_value());
    // A position without Z counts as no position; the gap is not filled with 0.
    EXPECT_FALSE(bot_start(json(R"({"Pos": {"X": 1, "Y": 2}})")).has_value());
    EXPECT_EQ(bot_start(json(R"({"Pos": {"X": 1, "Y": 2, "Z": 3}})")),
        (BotStart { "weapon_ak47", { 1, 2, 3 }, 0, OnSightMode::Fight }));
    EXPECT_EQ(bot_start(json(R"({"Pos": {"X": 1, "Y": 2, "Z": 3}, "Yaw": -90, "Weapon": "weapon_awp",
        "Engage": {"OnSight": "Ignore"}})")),
        (BotStart { "weapon_awp", { 1, 2, 3 }, -90, OnSightMode::Ignore }));
}

TEST(BotAttributes, WeaponFallsThroughEmptyOrMistypedValues)
{
    struct Case {
        const char* bot;
        const char* weapon;
    };
    // The bot's own Weapon comes first, then the one under Skill, then weapon_ak47. An empty
    // string is passed over like a missing one, and so is a Skill or a whole bot that is not an
    // object.
    const Case cases[] = {
        { R"({"Weapon": "weapon_m4a1"})", "weapon_m4a1" },
        { R"({"Weapon": "", "Skill": {"Weapon": "weapon_awp"}})", "weapon_awp" },
        { R"({"Weapon": 5})", "weapon_ak47" },
        { R"({"Skill": {"Weapon": ""}})", "weapon_ak47" },
        { R"({"Skill": "weapon_awp"})", "weapon_ak47" },
        { R"([])", "weapon_ak47" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bot);
        EXPECT_EQ(bot_weapon(json(c.bot)), c.weapon);
    }
}

TEST(BotAttributes, OnSightModeMatchesExactly)
{
    struct Case {
        const char* bot;
        OnSightMode mode;
    };
    // Case matters, so "rush" falls back to Fight, and the number 2 is not taken as a position in
    // the enum.
    const Case cases[] = {
        { R"({"Engage": {"OnSight": "Rush"}})", OnSightMode::Rush },
        { R"({"Engage": {"OnSight": "rush"}})", OnSightMode::Fight },
        { R"({"Engage": {"OnSight": 2}})", OnSightMode::Fight },
        { R"({"Engage": {"OnSight": "Shoot"}})", OnSightMode::Shoot },
        { R"({"Engage": "Rush"})", OnSightMode::Fight },
        { R"({})", OnSightMode::Fight },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bot);
        EXPECT_EQ(bot_on_sight(json(c.bot)), c.mode);
    }
}

TEST(BotAttributes, SideAndAgentModel)
{
    struct Case {
        const char* bot;
        const char* team;
        const char* agent;
    };
    const char* t_model = "agents/models/tm_phoenix/tm_phoenix.vmdl";
    const char* ct_model = "agents/models/ctm_sas/ctm_sas.vmdl";
    // Only the exact text "CT" gives that side; "ct" and "Any" both end as T. An empty Agent takes
    // the model of the side, while a given one is kept as it is.
    const Case cases[] = {
        { R"({"Team": "Any"})", "T", t_model },
        { R"({"Team": "ct"})", "T", t_model },
        { R"({"Team": "CT", "Agent": ""})", "CT", ct_model },
        { R"({"Team": "CT", "Agent": "agents/models/custom/x.vmdl"})", "CT", "agents/models/custom/x.vmdl" },
        { R"({"Team": "T", "Agent": "agents/models/custom/y.vmdl"})", "T", "agents/models/custom/y.vmdl" },
        { R"(7)", "T", t_model },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bot);
        EXPECT_EQ(bot_team(json(c.bot)), c.team);
        EXPECT_EQ(bot_agent_model(json(c.bot)), c.agent);
    }
}

} // namespace
