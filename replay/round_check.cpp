/*
 * Compares a round's own counts with its arrays and with the header, and returns the first
 * disagreement as text. Match files run it both before writing and after parsing, so the two sides
 * refuse the same rounds.
 */
#include "replay/round_check.h"

#include <array>
#include <string_view>
#include <utility>

std::optional<std::string> replay::round_mismatch(const MatchHeader& header, const RoundData& round,
    std::size_t position)
{
    const std::string name = "round " + std::to_string(position);
    // Only a surplus is refused: 12 tracks against 10 listed players fail, while 8 tracks pass.
    if (round.players.size() > header.players.size())
        return name + " has tracks of " + std::to_string(round.players.size()) + " players, but the header lists "
            + std::to_string(header.players.size());
    for (std::size_t player = 0; player < round.players.size(); ++player) {
        const auto& track = round.players[player];
        if (!track)
            continue;
        // `state` is left out on purpose: it holds a row per change, not per sample, so its length
        // need not equal `n`.
        const std::array<std::pair<std::string_view, std::size_t>, 7> columns { {
            { "x", track->x.size() },
            { "y", track->y.size() },
            { "z", track->z.size() },
            { "yaw", track->yaw.size() },
            { "hp", track->hp.size() },
            { "w", track->w.size() },
            { "f", track->f.size() },
        } };
        for (const auto& [column, size] : columns) {
            if (size != round.n)
                return name + " says " + std::to_string(round.n) + " samples, but player " + std::to_string(player)
                    + " has " + std::to_string(size) + " in " + std::string(column);
        }
    }
    return std::nullopt;
}
