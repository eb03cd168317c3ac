#include "core/matches/library.h"

base::Result<void, matches::AddDemoError> matches::EmptyLibrary::add_demo_file(const std::filesystem::path&,
                                                                               std::optional<SteamId> player)
{
    note_player(player);
    return base::unexpected(LibraryUnavailable{});
}

void matches::EmptyLibrary::scan_folders(std::optional<SteamId> player)
{
    note_player(player);
}

std::optional<matches::SteamId> matches::EmptyLibrary::last_player()
{
    return *last_player_.lock();
}

void matches::EmptyLibrary::note_player(std::optional<SteamId> player)
{
    if (player)
        *last_player_.lock() = player;
}
