#pragma once
// The replay page's player lists of one side: each player's label with the number key that follows them (the first
// five of the first side on 1 to 5, of the second side on 6 to 9 and 0) and their position in the match's list.
#include "replay/match_header.h"

#include "i18n/localizer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace matches::replay_view {

// The players of the side `side` (0 or 1) of `sides` (the roster of each side, in the page's order), in player-list
// order: "<key> · <name>" for the first five, the bare name after them, with " · " and "replay-you" appended for
// the signed-in player. A side index other than 0 and 1 is the caller's error and gives nothing.
std::vector<std::pair<std::string, std::size_t>> player_keys(std::span<const replay::Player> players,
                                                             const std::array<std::uint64_t, 2>& sides,
                                                             std::size_t side, std::optional<std::size_t> me,
                                                             const i18n::Localizer& localizer);

} // namespace matches::replay_view
