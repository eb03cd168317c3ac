#pragma once
// A small match on top of the demo writer: teams, game rules, players with controller, pawn and weapon entities, and
// the common changes of a round, so that the shapes below read like a match rather than like entity updates.
#include "tools/demo_writer/demo_writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace demo_writer {

struct PlayerSpec {
    std::string name;
    std::uint64_t steam_id = 0; // 0 for a bot
    int team = 2;
};

// Entity indices: controller of slot s is s + 1 (events name it by s), its pawn 100 + s, its weapon 200 + s.
class Match {
public:
    explicit Match(Options options = {});

    DemoWriter& writer() { return writer_; }

    // Creates the teams, the game rules and the players at `tick` positions (one per player).
    void setup(const std::vector<PlayerSpec>& players, std::vector<Vec3> positions);
    void move(int slot, Vec3 position, float yaw = 0, float pitch = 0, bool on_ground = true);
    void weapon(int slot, int item_definition_index);
    void health(int slot, int health); // 0 kills the pawn (life state 2)
    void money(int slot, int account);
    void ammo(int slot, std::uint32_t ammo_slot, int count);
    void player(int slot, std::vector<Prop> pawn_props);
    void controller(int slot, std::vector<Prop> props);
    void rules(std::vector<Prop> props);
    void score(int team, int score);
    void team_name(int team, std::string name);
    void event(std::string_view name, std::vector<Key> keys) { writer_.event(name, std::move(keys)); }
    // `attacker` kills `victim` with an AK-47: the death event, and the victim's pawn dead.
    void kill(int victim, int attacker);
    // Keys naming a player in an event: "<key>" (controller slot) and "<key>_pawn" (the pawn's handle).
    std::vector<Key> who(int slot, const std::string& key = "userid") const;
    void tick(std::uint32_t tick) { writer_.tick(tick); }
    std::vector<std::uint8_t> finish() { return writer_.finish(); }

    std::int64_t pawn_handle(int slot) const { return DemoWriter::handle(pawn_index(slot), serial(slot)); }
    static std::uint32_t pawn_index(int slot) { return 100 + static_cast<std::uint32_t>(slot); }
    static std::uint32_t serial(int slot) { return 7 + static_cast<std::uint32_t>(slot); }

    static constexpr std::uint32_t t_team = 300;
    static constexpr std::uint32_t ct_team = 301;
    static constexpr std::uint32_t rules_index = 302;

private:
    DemoWriter writer_;
};

// Body component properties that place an entity at `p`.
std::vector<Prop> position_props(Vec3 p);

} // namespace demo_writer
