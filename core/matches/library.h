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
#include <variant>

namespace matches {

// A player's Steam ID.
using SteamId = std::uint64_t;

// No library is open (no desktop, or it could not be opened), so no demo can be taken in.
struct LibraryUnavailable {
    std::string to_string() const { return "the match library is not available"; }
};

using AddDemoError = std::variant<LibraryUnavailable>;

// The failure's sentence, as the logs carry it.
inline std::string to_string(const AddDemoError& error)
{
    return std::visit([](const auto& kind) { return kind.to_string(); }, error);
}

class Library {
public:
    virtual ~Library() = default;
    // Records a given player as the last known one, then takes the demo file in as a match still to be read.
    // Fails when the library cannot take the file. Blocks; runs on the blocking pool.
    virtual base::Result<void, AddDemoError> add_demo_file(const std::filesystem::path& file,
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
    base::Result<void, AddDemoError> add_demo_file(const std::filesystem::path& file,
                                                   std::optional<SteamId> player) override;
    void read_pending() override {}
    void scan_folders(std::optional<SteamId> player) override;
    std::optional<SteamId> last_player() override;

private:
    void note_player(std::optional<SteamId> player);

    base::Locked<std::optional<SteamId>> last_player_{"match library"};
};

} // namespace matches
