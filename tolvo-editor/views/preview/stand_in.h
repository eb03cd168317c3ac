#pragma once
// The stand-in row of the preview panel: the player's stand-in neither moves nor looks around, so the author walks
// it into the zones and lets it see the points the arena waits on, and fires the player-side events by hand from
// the Fire event menu. Each pick becomes one input to the run at the playhead.
#include "sim/run/run.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor::preview {

// The ids of the arena's bots, zones, walls, points and zeduvas, each in arena order.
struct ArenaIds {
    std::vector<std::string> bots, zones, walls, points, zeduvas;
};
ArenaIds arena_ids(const sim::run::Run& run);

// The first weapon of the stand-in's loadout that is not exactly "weapon_knife"; "weapon_ak47" without one.
std::string stand_in_weapon(const sim::run::Run& run);
// The Damage field read as a non-negative finite number; 27 otherwise.
double damage_amount(std::string_view text);

sim::events::Occurrence zone_entered_event(const std::string& id);
sim::events::Occurrence zone_left_event(const std::string& id);
sim::events::Occurrence wall_crossed_event(const std::string& id);
sim::events::Occurrence point_seen_event(const std::string& id);
sim::events::Occurrence grenade_near_zeduva_event(const std::string& id);

// The body of the open "Fire event…" popup; a pick fills `result` and closes the menu.
void fire_event_menu(std::optional<sim::events::Occurrence>& result, const std::string& weapon,
                     std::string& damage_text, const ArenaIds& ids);
// The row: "Walk into:" zones, "See point:" points and the Fire event menu button.
void show_stand_in(const std::vector<std::string>& zones, const std::vector<std::string>& points,
                   std::optional<sim::run::RunInput>& input, const sim::run::Run& run, std::string& damage_text);

} // namespace editor::preview
