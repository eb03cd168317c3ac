#pragma once
// CS2 inside a CrossOver bottle: the record of which bottle holds the game, and the command that lets that
// bottle's Steam open a link. The local-server side finds the bottle; the Steam opener reads the record.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct Bottle {
    std::filesystem::path crossover_app; // the CrossOver application folder
    std::string name;                    // the bottle's name
};

struct CrossOverBottle {
    // The bottle that holds CS2, when one does.
    std::optional<Bottle> bottle;
    // CrossOver is present but none of its bottles holds the game.
    bool crossover_without_game = false;
};

struct Command {
    std::filesystem::path program;
    std::vector<std::string> args;
};

// CrossOver's wine program with "--bottle <name> --start <link>".
Command steam_command(const Bottle& bottle, const std::string& link);

} // namespace desktop
