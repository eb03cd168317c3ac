#pragma once
// Published arenas of another player ("Kite") in the web API stand-in, enough for a list that runs past its first
// screen or page.
#include "core/launcher/tests/page_server.h"

#include "base/json/value.h"

#include <cstdio>
#include <string>

namespace test {

// What the arenas of one batch share; the i-th (from 1) has the id `id_prefix` followed by i in 12 digits, the name
// `name` followed by i in two digits, and i votes up.
struct PublishedArenas {
    const char* id_prefix; // "0b0b0b0b-0000-4000-8000-"
    const char* name;      // "Smoke line-up "
    const char* map;
    const char* category;
};

inline void add_published_arenas(PageServer& server, const PublishedArenas& kind, int count)
{
    for (int i = 1; i <= count; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%012d", i);
        char place[16];
        std::snprintf(place, sizeof place, "%02d", i);
        base::json::Object arena;
        arena.insert_or_assign("id", std::string(kind.id_prefix) + number);
        arena.insert_or_assign("name", std::string(kind.name) + place);
        arena.insert_or_assign("map", kind.map);
        arena.insert_or_assign("tags", base::json::Array{});
        arena.insert_or_assign("format", 2);
        arena.insert_or_assign("owner", "76561198087654321");
        arena.insert_or_assign("owner_name", "Kite");
        arena.insert_or_assign("revision", 1);
        arena.insert_or_assign("visibility", "published");
        arena.insert_or_assign("official", false);
        arena.insert_or_assign("rated", false);
        arena.insert_or_assign("updated_at", "2025-03-02T21:05:44Z");
        arena.insert_or_assign("category", kind.category);
        arena.insert_or_assign("zeduva_count", 0);
        arena.insert_or_assign("changes_required", false);
        arena.insert_or_assign("votes_up", i);
        arena.insert_or_assign("votes_down", 0);
        arena.insert_or_assign("my_vote", nullptr);
        arena.insert_or_assign("my_vote_changed", false);
        arena.insert_or_assign("can_vote", true);
        arena.insert_or_assign("team", nullptr);
        arena.insert_or_assign("may_change", false);
        server.api().add_arena(std::move(arena));
    }
}

} // namespace test
