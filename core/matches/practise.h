#pragma once
// Demos for the arena editor: a gzip or bzip2 demo unpacked into the library's "unpacked" folder (one at a time,
// reused while current), every other demo handed over as it is; and the check of a practise request.
#include "replay/match_header.h"

#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace matches {

enum class UnpackError : std::uint8_t {
    NoMatch, // no entry with the id
    DemoGone, // the demo is marked gone, or its file does not exist
    Unpack, // any other failure to read or unpack it
};

class Library;

// The unpacked demo's path, or the demo's own path when it needs no unpacking. A stop asked meanwhile (the request
// was abandoned) ends the unpacking as a failure to unpack.
base::Result<std::filesystem::path, UnpackError> unpack_for_editor(Library& library, const std::string& id,
                                                                   std::stop_token stop = {});

} // namespace matches

namespace matches::practise {

// "<library>/unpacked", or without a library folder "tolvo-unpacked-demos" in the user's private runtime folder;
// nothing when there is none.
std::optional<std::filesystem::path> unpack_folder(const std::optional<std::filesystem::path>& library_folder);

// A packed demo is refused without a folder to unpack it in.
base::Result<std::filesystem::path, UnpackError> unpack_demo(const std::filesystem::path& demo,
                                                             const std::optional<std::filesystem::path>& folder,
                                                             const std::string& id, std::stop_token stop = {});
// Removes the matches folder's "unpacked"; failures are logged.
void clear_unpacked(const std::filesystem::path& matches_folder);

} // namespace matches::practise

namespace routes::matches {

enum class PractiseError : std::uint8_t {
    Round, // the round is not in the match
    Player, // the chosen player cannot be used
};

// The chosen player's SteamID64 (never 0), none when no player is chosen, or why the request cannot be used.
base::Result<std::optional<std::uint64_t>, PractiseError> practise_player_id(const replay::MatchHeader& header,
                                                                            std::uint32_t round,
                                                                            std::optional<std::uint64_t> player);

} // namespace routes::matches
