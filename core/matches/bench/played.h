#pragma once
// The matches the web service reports a player played, for the benches that join them with a library of many matches,
// and the maps both are played on.
#include "core/matches/join.h"

#include "base/time.h"
#include "base/uuid.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace matches::bench {

inline const char* const maps[] = {"de_dust2", "de_mirage", "de_inferno", "de_nuke", "de_ancient", "de_anubis"};

// `count` reported matches: every other one has its demo in the library (same Valve number), the rest are reported only.
inline std::vector<join::PlayedMatch> reported(int count)
{
    std::vector<join::PlayedMatch> played;
    auto now = base::Timestamp::now();
    for (int n = 1; n <= count; ++n) {
        join::PlayedMatch p;
        char id[40];
        std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", n);
        p.id = base::Uuid::parse(id).value();
        p.source = n % 4 == 0 ? replay::Source::faceit : replay::Source::valve;
        p.source_match_id = std::to_string(3000000000ULL + (n % 2 ? n : 5000 + n));
        p.played_at = now - std::chrono::hours(n) - std::chrono::minutes(30);
        p.played_at_exact = n % 3 != 0;
        p.map = maps[n % 6];
        p.share_code = "CSGO-a1B2c-D3e4F-g5H6i-J7k8L-m9N0o";
        p.room_url = "https://www.faceit.com/en/cs2/room/x";
        p.demo_state = contract::MatchDemoState::available;
        p.result = n % 2 == 0 ? contract::MatchResult::win : contract::MatchResult::loss;
        p.score = std::array<std::uint32_t, 2>{13, 8};
        p.kills = 18;
        p.deaths = 12;
        p.assists = 3;
        played.push_back(std::move(p));
    }
    return played;
}

} // namespace matches::bench
