#pragma once
// A synthetic Workshop training map as players make them: buttons whose output chains teleport the player to a throw
// spot with a grenade in hand (through relays and a command entity), signs that name the spots, trigger volumes
// with hint texts that say how to throw, a start-up chain and config file with server settings and a greeting, a
// plain spawn teleport, and some logic the editor does not read. Written as a Workshop item of a Steam library.
#include "tools/cs2_files/bytes.h"
#include "tools/cs2_files/vpk_writer.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cs2_files {

struct TrainingConnection {
    std::string output;
    std::string target;
    std::string input;
    std::string parameter;
    float delay = 0;
};

struct TrainingEntity {
    std::string classname;
    std::string targetname; // empty: none
    std::array<float, 3> origin{};
    std::optional<std::array<float, 3>> angles;
    std::optional<std::string> message;
    std::vector<TrainingConnection> connections;
};

struct TrainingMapOptions {
    std::string map = "mf_smokes_mirage";
    std::vector<TrainingEntity> entities; // empty: the sample map's
    std::string config = "sv_autobunnyhopping 1 // the map's own movement\nmp_roundtime 60\n"; // cfg/maps/<map>.cfg
};

// The sample map's entities (the comments in the source say what the reading finds in them).
std::vector<TrainingEntity> sample_training_entities();
// The files of the Workshop package: maps/<map>.vpk holding the entity lump, and the config file.
std::vector<VpkFile> training_package_files(const TrainingMapOptions& options);
// Writes the package as the Workshop item `id` of the Steam library `library` (its folder
// steamapps/workshop/content/730/<id>, with publish_data.txt giving `title`); returns the package's path.
std::filesystem::path write_training_item(const std::filesystem::path& library, const std::string& id,
                                          const std::string& title, const TrainingMapOptions& options = {});

} // namespace cs2_files
