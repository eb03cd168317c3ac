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

inline Index library_of(int count, const std::filesystem::path& folder)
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
        e.read_for = 76561198000000001ULL;
        e.mine = true;
        e.won = n % 3 == 0;
        e.score = std::array<std::uint32_t, 2>{13, 9};
        e.rounds = 22;
        e.kills = 20;
        e.deaths = 15;
        e.assists = 4;
        index.matches.push_back(std::move(e));
    }
    index.player = 76561198000000001ULL;
    return index;
}

} // namespace matches::bench
