#pragma once
// The player's match library as the pages and the background match tasks reach it: demos taken in, the reading
// pass that turns them into matches, the scan of the replays folders, and the last known player. The library
// itself (its index, folders and reader) is opened by the desktop at start; until then, and in a core without a
// desktop, the state holds an empty library that takes nothing in.
#include "base/locked.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace matches {

// A player's Steam ID.
using SteamId = std::uint64_t;

class Library {
public:
    virtual ~Library() = default;
    // Records a given player as the last known one, then takes the demo file in as a match still to be read.
    // Fails with a short text: a path that is not a file with a readable name, a name without a demo ending, a
    // library that cannot take the file. Blocks; runs on the blocking pool.
    virtual base::Result<void, std::string> add_demo_file(const std::filesystem::path& file,
                                                          std::optional<SteamId> player) = 0;
    // The reading pass over the demos still to be read; logs its own failures. Blocks.
    virtual void read_pending() = 0;
    // Records a given player as the last known one and takes in the new demos of the replays folders. Blocks.
    virtual void scan_folders(std::optional<SteamId> player) = 0;
    // The last known signed-in player, or nothing when the library never knew one.
    virtual std::optional<SteamId> last_player() = 0;
};

// A library that holds no matches and takes none in: it has no folder and no demo reader. It still remembers the
// player it was told about, as every library does.
class EmptyLibrary : public Library {
public:
    base::Result<void, std::string> add_demo_file(const std::filesystem::path& file,
                                                  std::optional<SteamId> player) override;
    void read_pending() override {}
    void scan_folders(std::optional<SteamId> player) override;
    std::optional<SteamId> last_player() override;

private:
    void note_player(std::optional<SteamId> player);

    base::Locked<std::optional<SteamId>> last_player_{"match library"};
};

} // namespace matches
