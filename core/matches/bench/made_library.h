#pragma once
// A library index of `count` ready matches as a player's would hold them, for the benches that need one large.
#include "core/matches/index.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace matches::bench {

inline std::string id_of(int n)
{
    char text[33];
    std::snprintf(text, sizeof text, "%032x", n);
    return text;
}

// The player whom the web service stand-in signs in (its fixtures' account): a library read for them is the one a
// player's own launcher holds, whose first visit of the list re-reads nothing.
inline constexpr std::uint64_t stand_in_player = 76561198012345678ULL;

// Read for `player`: a library read for another player than the one signed in is re-read for them at their first
// visit.
inline Index library_of(int count, const std::filesystem::path& folder, std::uint64_t player = 76561198000000001ULL)
{
    Index index;
    for (int n = 1; n <= count; ++n) {
        Entry e;
        e.id = id_of(n);
        e.name = "match730_" + std::to_string(3000000000ULL + n) + "_1.dem";
        e.source = replay::Source::valve;
        e.source_match_id = std::to_string(3000000000ULL + n);
        e.map = n % 2 ? "de_dust2" : "de_mirage";
        e.added_at = base::Timestamp::now();
        e.file_time = base::Timestamp::now();
        e.demo = {(folder / e.id / "demo.dem.zst").string(), true, 50000000, false};
        e.state = State::ready;
        e.reader = READER_VERSION;
        e.read_for = player;
        e.mine = true;
        e.won = n % 3 == 0;
        e.score = std::array<std::uint32_t, 2>{13, 9};
        e.rounds = 22;
        e.kills = 20;
        e.deaths = 15;
        e.assists = 4;
        index.matches.push_back(std::move(e));
    }
    index.player = player;
    // Every match keeps its own copy, thousands of them: under the default budget the first read after the launcher
    // starts would drop all but a few hundred, and the visit after that read would be one after all of them changed.
    index.settings.budget_bytes = 0;
    return index;
}

} // namespace matches::bench
