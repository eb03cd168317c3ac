#include "tools/cs2_files/training_map.h"

#include "tools/cs2_files/key_values_writer.h"
#include "tools/cs2_files/map_writer.h"

#include <fstream>

namespace cs2_files {

namespace {

using assets::kv3::Value;

Value text(const std::string& value)
{
    return Value(assets::kv3::make_text(value));
}

Value object(std::vector<std::pair<std::string, Value>> members)
{
    assets::kv3::Object out;
    for (auto& [name, value] : members)
        out.push_back({assets::kv3::make_text(name), std::move(value)});
    return Value(std::move(out));
}

Value entity_value(const TrainingEntity& entity)
{
    KeyValuesWriter keys;
    keys.text("classname", entity.classname);
    if (!entity.targetname.empty())
        keys.text("targetname", entity.targetname);
    keys.vec3("origin", entity.origin);
    if (entity.angles)
        keys.vec3("angles", *entity.angles);
    if (entity.message)
        keys.text("message", *entity.message);
    const Bytes blob = keys.build();
    assets::kv3::Array connections;
    for (const TrainingConnection& c : entity.connections)
        connections.push_back(object({{"m_outputName", text(c.output)},
                                      {"m_targetName", text(c.target)},
                                      {"m_inputName", text(c.input)},
                                      {"m_overrideParam", text(c.parameter.empty() ? "(null)" : c.parameter)},
                                      {"m_flDelay", Value(double(c.delay))},
                                      {"m_nTimesToFire", Value(std::int64_t{-1})}}));
    return object({{"m_keyValuesData", Value(assets::kv3::make_bytes(blob))},
                   {"m_connections", Value(std::move(connections))}});
}

} // namespace

std::vector<TrainingEntity> sample_training_entities()
{
    std::vector<TrainingEntity> e;
    // The command entity every chain sends its console commands through.
    e.push_back({"point_clientcommand", "cmd", {0, 0, 0}, std::nullopt, std::nullopt, {}});
    // Window smoke: a button hands out the smoke, teleports and aims; a sign beside it names it in capitals and a
    // volume at the spot says it is a jump throw.
    e.push_back({"func_button", "btn_window", {0, 0, 0}, std::nullopt, std::nullopt,
                 {{"OnPressed", "cmd", "Command", "slot8", 0}, {"OnPressed", "cmd", "Command", "setpos 512 -256 64;setang -12.5 90 0", 0.1f}}});
    e.push_back({"point_worldtext", "", {10, 0, 0}, std::nullopt, std::string("WINDOW SMOKE"), {}});
    e.push_back({"trigger_multiple", "hint_window", {512, -256, 64}, std::nullopt, std::nullopt,
                 {{"OnStartTouch", "hint_text", "Display", "", 0}}});
    e.push_back({"game_text", "hint_text", {0, 0, 0}, std::nullopt, std::string("Jumpthrow"), {}});
    // A flash reached through a relay: neither a sign nor a hint, so it is named by number and starts unticked.
    e.push_back({"func_button", "btn_flash", {0, 400, 0}, std::nullopt, std::nullopt,
                 {{"OnPressed", "relay_flash", "Trigger", "", 0}}});
    e.push_back({"logic_relay", "relay_flash", {0, 400, 0}, std::nullopt, std::nullopt,
                 {{"OnTrigger", "cmd", "Command", "use weapon_flashbang; setpos 300 300 0; setang 5 -90 0", 0}}});
    // A molotov with a sign in lower case and a run-jump hint; the map's CT team makes it an incendiary.
    e.push_back({"func_button", "btn_molly", {0, 800, 0}, std::nullopt, std::nullopt,
                 {{"OnPressed", "cmd", "Command", "slot10;setpos -100 50 10;setang 0 180 0", 0}}});
    e.push_back({"point_worldtext", "", {0, 820, 0}, std::nullopt, std::string("b site molly"), {}});
    e.push_back({"trigger_multiple", "", {-100, 50, 10}, std::nullopt, std::nullopt,
                 {{"OnStartTouch", "hud_molly", "ShowHudHint", "", 0}}});
    e.push_back({"env_hudhint", "hud_molly", {0, 0, 0}, std::nullopt, std::string("Run + Jumpthrow"), {}});
    // Back to the start: a teleport with no grenade, a spawn.
    e.push_back({"func_button", "btn_spawn", {0, 1200, 0}, std::nullopt, std::nullopt,
                 {{"OnPressed", "cmd", "Command", "setpos 0 0 0; setang 0 90 0", 0}}});
    // Start-up: the team, infinite ammo, a cheat setting and a greeting.
    e.push_back({"logic_auto", "", {0, 0, 0}, std::nullopt, std::nullopt,
                 {{"OnMapSpawn", "server", "Command", "mp_humanteam ct; sv_infinite_ammo 1; sv_cheats 1; say Welcome to the smoke trainer", 0}}});
    e.push_back({"point_servercommand", "server", {0, 0, 0}, std::nullopt, std::nullopt, {}});
    // A hint far from every spot: a walk-in hint zone of its own.
    e.push_back({"trigger_multiple", "", {2000, 2000, 0}, std::nullopt, std::nullopt,
                 {{"OnStartTouch", "msg_far", "ShowMessage", "", 0}}});
    e.push_back({"env_message", "msg_far", {0, 0, 0}, std::nullopt, std::string("Watch out for the AWP"), {}});
    // Logic the editor does not read, and a plain prop that is no logic at all.
    e.push_back({"math_counter", "count_a", {0, 0, 0}, std::nullopt, std::nullopt, {}});
    e.push_back({"math_counter", "count_b", {0, 0, 0}, std::nullopt, std::nullopt, {}});
    e.push_back({"logic_timer", "timer", {0, 0, 0}, std::nullopt, std::nullopt, {}});
    e.push_back({"prop_static", "", {0, 0, 0}, std::nullopt, std::nullopt, {}});
    // The map's own player start, used only by a map without teleport spawns.
    e.push_back({"info_player_terrorist", "", {5, 5, 0}, std::array<float, 3>{0, 45, 0}, std::nullopt, {}});
    return e;
}

std::vector<VpkFile> training_package_files(const TrainingMapOptions& options)
{
    const std::vector<TrainingEntity> entities = options.entities.empty() ? sample_training_entities() : options.entities;
    assets::kv3::Array values;
    for (const TrainingEntity& entity : entities)
        values.push_back(entity_value(entity));
    const Value lump = object({{"m_entityKeyValues", Value(std::move(values))}, {"m_childLumps", Value(assets::kv3::Array{})}});
    std::vector<VpkFile> inner{{"maps/" + options.map + "/entities/default_ents.vents_c", data_resource(lump)}};
    std::vector<VpkFile> outer{{"maps/" + options.map + ".vpk", build_vpk(inner, 2).directory}};
    if (!options.config.empty())
        outer.push_back({"cfg/maps/" + options.map + ".cfg", Bytes(options.config.begin(), options.config.end())});
    return outer;
}

std::filesystem::path write_training_item(const std::filesystem::path& library, const std::string& id,
                                          const std::string& title, const TrainingMapOptions& options)
{
    const std::filesystem::path folder = library / "steamapps" / "workshop" / "content" / "730" / id;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "publish_data.txt")
        << "\"publish_data\"\n{\n\t\"title\"\t\"" << title << "\"\n\t\"publish_time\"\t\"1700000000\"\n}\n";
    return write_vpk(build_vpk(training_package_files(options), 2), folder, options.map, false);
}

} // namespace cs2_files
