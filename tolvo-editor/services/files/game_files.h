#pragma once
// What the editor knows of the CS2 installation it reads its maps and models from.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace editor::characters {
struct CharacterLoads;
struct CharacterPoses;
}

namespace editor::services {

// An installation of CS2 the editor reads its maps from.
struct Cs2Install {
    std::filesystem::path root;
    std::uint8_t kind = 0;
};

// The CS2 installation: its folder and maps, the agent models found in the game's files (none until read) and the
// text of each that failed to load, the character model loads (the names asked for, their answers' channel and
// what they gave), the characters' pose data (filled once the character set has arrived), and the notice about the
// install.
struct GameFiles {
    std::optional<Cs2Install> cs2_install;
    std::vector<std::string> installed_maps;
    std::optional<std::vector<std::string>> agent_models;
    std::map<std::string, std::string> agent_model_errors;
    std::shared_ptr<characters::CharacterLoads> character_loads;
    std::shared_ptr<characters::CharacterPoses> character_poses;
    std::optional<std::string> cs2_notice;
};

} // namespace editor::services
