/*
 * Turns match-level steps such as a move, a kill or a score into entity creations, property
 * updates and events on one writer. Setup has to come first, since the later calls update entities
 * that it creates. Nothing about a player is stored here: indices, serials and handles are worked
 * out from the slot on each call, so callers need only the slot. Callers write the changes of a
 * tick, then call tick, and end with finish.
 */
#include "tools/demo_writer/match.h"

#include <cmath>

namespace demo_writer {

// Each axis is shifted by 16384 and split into a cell of 512 units and the rest within it. For x =
// -100 the shifted value is 16284, which gives cell 31 and offset 412. Taking the floor keeps the
// offset from going negative, even for a coordinate below -16384.
std::vector<Prop> position_props(Vec3 p)
{
    std::vector<Prop> props;
    const char* axes[3] = {"X", "Y", "Z"};
    float values[3] = {p.x, p.y, p.z};
    for (int i = 0; i < 3; ++i) {
        double shifted = static_cast<double>(values[i]) + 16384.0;
        auto cell = static_cast<std::int64_t>(std::floor(shifted / 512.0));
        auto offset = static_cast<float>(shifted - static_cast<double>(cell) * 512.0);
        props.push_back({std::string("CBodyComponent.m_skeletonInstance.m_vecOrigin.m_cell") + axes[i], cell});
        props.push_back({std::string("CBodyComponent.m_skeletonInstance.m_vecOrigin.m_vec") + axes[i], offset});
    }
    return props;
}

Match::Match(Options options) : writer_(std::move(options)) {}

// Both lists are read by slot, so `positions` needs at least as many entries as `players`. The
// index scheme holds for up to 99 players: slot 99 would give its controller index 100, the pawn
// of slot 0.
void Match::setup(const std::vector<PlayerSpec>& players, std::vector<Vec3> positions)
{
    // As in the game, a new pawn starts from its class's baseline: full health, alive, no armour.
    writer_.baseline("CCSPlayerPawn",
        {{"m_iHealth", std::int64_t {100}}, {"m_lifeState", std::int64_t {0}}, {"m_ArmorValue", std::int64_t {0}}});
    writer_.create(t_team, "CCSTeam", 1, {{"m_iTeamNum", std::int64_t {2}}, {"m_iScore", std::int64_t {0}}});
    writer_.create(ct_team, "CCSTeam", 1, {{"m_iTeamNum", std::int64_t {3}}, {"m_iScore", std::int64_t {0}}});
    writer_.create(rules_index, "CCSGameRulesProxy", 1,
        {{"m_pGameRules.m_totalRoundsPlayed", std::int64_t {0}}, {"m_pGameRules.m_bWarmupPeriod", false}});
    for (std::size_t s = 0; s < players.size(); ++s) {
        auto slot = static_cast<int>(s);
        const auto& p = players[s];
        writer_.user(static_cast<std::uint32_t>(slot), p.name, p.steam_id);
        auto weapon_index = 200 + static_cast<std::uint32_t>(slot);
        // The weapon names its owner before that pawn is created, which works because the handle
        // comes from the slot alone. The serial given here must stay the one used in the pawn's
        // active weapon handle below.
        writer_.create(weapon_index, "CWeaponCSBase", serial(slot),
            {{"m_hOwnerEntity", pawn_handle(slot)}, {"m_AttributeManager.m_Item.m_iItemDefinitionIndex", std::int64_t {61}}});
        auto pawn = position_props(positions[s]);
        pawn.push_back({"m_iTeamNum", std::int64_t {p.team}});
        pawn.push_back({"m_fFlags", std::int64_t {1}});
        pawn.push_back({"m_pWeaponServices.m_hActiveWeapon", DemoWriter::handle(weapon_index, serial(slot))});
        pawn.push_back({"m_angEyeAngles", Vec3 {0, 0, 0}});
        writer_.create(pawn_index(slot), "CCSPlayerPawn", serial(slot), std::move(pawn));
        writer_.create(static_cast<std::uint32_t>(slot + 1), "CCSPlayerController", 1,
            {{"m_iTeamNum", std::int64_t {p.team}}, {"m_steamID", static_cast<std::int64_t>(p.steam_id)},
                {"m_iszPlayerName", p.name}, {"m_hPlayerPawn", pawn_handle(slot)}, {"m_hPawn", pawn_handle(slot)},
                {"m_pInGameMoneyServices.m_iAccount", std::int64_t {800}}, {"m_bPawnIsAlive", true}});
    }
}

// The angles go in as pitch, yaw, roll, the reverse of the parameter order for the first two.
void Match::move(int slot, Vec3 position, float yaw, float pitch, bool on_ground)
{
    auto props = position_props(position);
    props.push_back({"m_angEyeAngles", Vec3 {pitch, yaw, 0}});
    props.push_back({"m_fFlags", std::int64_t {on_ground ? 1 : 0}});
    writer_.update(pawn_index(slot), std::move(props));
}

void Match::weapon(int slot, int item_definition_index)
{
    // The item number of the same entity changes, so the pawn's active weapon handle stays valid.
    writer_.update(200 + static_cast<std::uint32_t>(slot),
        {{"m_AttributeManager.m_Item.m_iItemDefinitionIndex", std::int64_t {item_definition_index}}});
}

void Match::health(int slot, int health)
{
    // Life state follows from health, so a positive value also brings a dead pawn back, as the
    // shapes do at a round's start.
    writer_.update(pawn_index(slot),
        {{"m_iHealth", std::int64_t {health}}, {"m_lifeState", std::int64_t {health > 0 ? 0 : 2}}});
}

void Match::money(int slot, int account)
{
    writer_.update(static_cast<std::uint32_t>(slot + 1), {{"m_pInGameMoneyServices.m_iAccount", std::int64_t {account}}});
}

void Match::ammo(int slot, std::uint32_t ammo_slot, int count)
{
    writer_.update(pawn_index(slot), {{"m_pWeaponServices.m_iAmmo", std::int64_t {count}, ammo_slot}});
}

void Match::player(int slot, std::vector<Prop> pawn_props) { writer_.update(pawn_index(slot), std::move(pawn_props)); }

void Match::controller(int slot, std::vector<Prop> props)
{
    writer_.update(static_cast<std::uint32_t>(slot + 1), std::move(props));
}

// Callers pass bare names such as "m_bWarmupPeriod"; a name that already had the prefix would get
// it twice. The list is a copy, so the caller's own names stay as they were.
void Match::rules(std::vector<Prop> props)
{
    for (auto& p : props)
        p.name = "m_pGameRules." + p.name;
    writer_.update(rules_index, std::move(props));
}

void Match::score(int team, int score)
{
    writer_.update(team == 2 ? t_team : ct_team, {{"m_iScore", std::int64_t {score}}});
}

void Match::team_name(int team, std::string name)
{
    writer_.update(team == 2 ? t_team : ct_team, {{"m_szClanTeamname", std::move(name)}});
}

// For slot 2 and the default key this gives "userid" = 2 and "userid_pawn" = the handle of entity
// 102 with serial 9.
std::vector<Key> Match::who(int slot, const std::string& key) const
{
    return {{key, std::int64_t {slot}}, {key + "_pawn", pawn_handle(slot)}};
}

// Writes no tick itself, so the event and the health change belong to the same step of the caller.
void Match::kill(int victim, int attacker)
{
    auto keys = who(victim);
    auto by = who(attacker, "attacker");
    keys.insert(keys.end(), by.begin(), by.end());
    keys.push_back({"weapon", std::string("ak47")});
    event("player_death", keys);
    health(victim, 0);
}

} // namespace demo_writer
