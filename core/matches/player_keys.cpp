/*
 * Walks the match's whole player list once and keeps the players whose roster is that of the asked
 * side, pairing each label with the player's place in the whole list.
 */
#include "core/matches/player_keys.h"

#include <string_view>

std::vector<std::pair<std::string, std::size_t>> matches::replay_view::player_keys(
    std::span<const replay::Player> players, const std::array<std::uint64_t, 2>& sides, std::size_t side,
    std::optional<std::size_t> me, const i18n::Localizer& localizer)
{
    std::vector<std::pair<std::string, std::size_t>> out;
    // Checked before the side is used as an index into sides and keys, which hold two entries
    // each.
    if (side > 1)
        return out;
    constexpr std::string_view keys[] = {"12345", "67890"};
    constexpr std::string_view dot = " \u00b7 ";
    const std::uint64_t roster = sides[side];
    // Counts only this side's players, unlike position: the third player found for side 1 gets key
    // "8" wherever they stand in the list.
    std::size_t taken = 0;
    for (std::size_t position = 0; position < players.size(); ++position) {
        if (players[position].roster != roster)
            continue;
        std::string label;
        if (taken < 5) {
            label += keys[side][taken];
            label += dot;
        }
        label += players[position].name;
        if (me && *me == position) {
            label += dot;
            label += i18n::localizer::text(localizer, "replay-you");
        }
        out.emplace_back(std::move(label), position);
        ++taken;
    }
    return out;
}
