#pragma once
// From a training map's reading to arenas: the import window's choices (which zeduvas, under which names, the map
// they play on, the set's name and three switches), the checks that refuse an incomplete choice, and the arena
// documents of the import (one zeduvas arena per chosen zeduva, or one arena of the map's spawns).
#include "tolvo-editor/imports/maplogic.h"

#include "base/json/value.h"
#include "base/result.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace editor::training {

// What a floor check found under each zeduva, made against one map.
struct FloorCheck {
    std::string map;
    struct Entry {
        bool stands = true;
        std::array<double, 3> floor{};
    };
    std::vector<Entry> zeduvas;
};

struct TrainingImportState {
    std::optional<std::string> picked_id; // the Workshop item
    std::string picked_title;
    std::optional<maplogic::TrainingMapReading> reading;
    std::vector<bool> ticks;
    std::vector<std::string> names;
    std::string set_name;
    std::optional<std::string> plays_on;
    std::optional<FloorCheck> floor_check;
    bool with_player_settings = false;
    bool with_brief = false;
    bool with_hints = false;
    std::optional<std::string> notice;
    std::optional<std::size_t> selected; // the zeduva the preview shows
    std::optional<std::string> grenade_filter;
};

struct TrainingImport {
    maplogic::TrainingMapReading reading;
    std::vector<std::pair<std::size_t, std::string>> picked; // (zeduva index, arena name)
    std::string workshop_id;
    std::string title;
    std::string map; // the official map the zeduvas are thrown on
    std::string name; // the set's name, and the single arena's of a map without zeduvas
    bool with_player_settings = false;
    bool with_brief = false;
    bool with_hints = false;
};

// Takes in a new reading: ticks (a zeduva the map neither names nor hints at starts unticked), names, switches,
// the guessed map; the floor check, notice and selection go.
void set_training_reading(TrainingImportState& state, maplogic::TrainingMapReading reading);
// The zeduva list's "All" and "None": ticks or unticks every zeduva the list shows (with a grenade filter, only
// those of that grenade).
void tick_shown(TrainingImportState& state, bool ticked);
// Whether the floor check leaves zeduva `i` out (it applies only to the map now chosen).
bool off_the_floor(const TrainingImportState& state, std::size_t i);
// The import, or "Pick a training map first.", "Pick the map it plays on.", "Tick at least one zeduva.".
base::Result<TrainingImport, std::string> training_import_request(const TrainingImportState& state);

// The arenas of an import: one "zeduvas" arena per picked zeduva that stands somewhere, or one "blank" arena with
// the map's spawns when it has no zeduvas.
std::vector<base::json::Value> build_training_arenas(const TrainingImport& import,
                                                     const std::vector<std::optional<std::array<double, 3>>>& floors);
void apply_map_settings(base::json::Value& arena, const TrainingImport& import);
void add_hint(base::json::Value& arena, const maplogic::HintZone& hint);
// The body of the set that groups the arenas of an import.
base::json::Value training_set_body(const std::string& name, const std::string& title, const std::vector<std::string>& ids);

// "Import", "Import 1 zeduva", "Import {} zeduvas".
std::string import_button_text(std::size_t zeduvas, bool ready);

// The zeduva list's short texts: "Jump throw", "Crouch run throw (right click)"; the player settings the map sets
// ("infinite ammo · CT · auto bunny hop"; empty when it sets none).
std::string technique_text(const maplogic::FoundZeduva& zeduva);
std::string player_settings_text(const maplogic::TrainingMapReading& reading);

// The zeduvas the view previews: every ticked one and the selected one, each {"StandPos", "ThrowPitch",
// "ThrowYaw", "EyeHeight", "Focus"}, standing where the floor check found floor while it applies (a zeduva it finds
// none under is left out).
std::vector<base::json::Value> preview_zeduvas(const TrainingImportState& state);
// Checks each zeduva of the reading against a map's floor: `ground` gives the floor height under a point (searched
// from 8 units above it), or none over a hole. A zeduva stands when a floor is found at most 80 units below it; it
// then stands on that floor.
FloorCheck check_floors(std::string map, const maplogic::TrainingMapReading& reading,
                        const std::function<std::optional<double>(const std::array<double, 3>&)>& ground);
// Whether at least 80 % of the checked zeduvas stand (a check of no zeduvas lines up).
bool lines_up(const FloorCheck& check);

// Where the view looks from for the selected zeduva: its preview's stand raised by the eye height, turned by its
// yaw (degrees, in -180..180) and pitch (radians, the map's pitch turned upwards-positive and kept off the poles).
// None without a selection, or when the floor check leaves the selected zeduva out.
struct ZeduvaView {
    std::array<float, 3> eye{};
    float yaw = 0;
    float pitch = 0;
    float fov_y = 1.287f;
};
std::optional<ZeduvaView> selected_zeduva_view(const TrainingImportState& state);

// The eye point and the end of the aim line 250 units ahead of a zeduva object; none without "StandPos".
std::optional<std::pair<std::array<float, 3>, std::array<float, 3>>> zeduva_aim(const base::json::Value& zeduva);

} // namespace editor::training
