/*
 * Answers questions about a match from its header alone, by searching its round list or taking the
 * list's end.
 */
#include "replay/round_lookup.h"

std::optional<std::size_t> replay::round_index(const MatchHeader& header, std::uint32_t number)
{
    for (std::size_t i = 0; i < header.rounds.size(); ++i) {
        if (header.rounds[i].number == number)
            return i;
    }
    return std::nullopt;
}

replay::RosterPair<std::uint32_t> replay::final_score(const MatchHeader& header)
{
    // back() needs at least one round, so this check must come first.
    if (header.rounds.empty())
        return { 0, 0 };
    return header.rounds.back().score;
}
