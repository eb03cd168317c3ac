#pragma once
// A second official Mirage arena for the set builder's tests, so that a set can change the map back and forth and
// grouping by map has something to do. The fixture arenas are all on maps of their own.
#include "core/launcher/tests/page_server.h"

#include "base/json/value.h"

#include <string_view>

namespace test {

inline constexpr std::string_view second_mirage_arena = "b17e8c9d-0a1b-4c2d-83e4-5f6a7b8c9d0e";

inline void add_second_mirage(PageServer& server)
{
    base::json::Object arena;
    arena.insert_or_assign("id", std::string(second_mirage_arena));
    arena.insert_or_assign("name", "Mirage B apartments");
    arena.insert_or_assign("map", "de_mirage");
    arena.insert_or_assign("tags", base::json::Array{base::json::Value("retake")});
    arena.insert_or_assign("ranked", nullptr);
    arena.insert_or_assign("format", 2);
    arena.insert_or_assign("owner", nullptr);
    arena.insert_or_assign("owner_name", nullptr);
    arena.insert_or_assign("revision", 2);
    arena.insert_or_assign("rules_revision", "3");
    arena.insert_or_assign("visibility", "published");
    arena.insert_or_assign("official", true);
    arena.insert_or_assign("rated", false);
    arena.insert_or_assign("updated_at", "2025-02-20T09:00:00Z");
    arena.insert_or_assign("category", "retake");
    arena.insert_or_assign("brief", "Retake B through apartments with one bot in the window.");
    arena.insert_or_assign("zeduva_count", 0);
    arena.insert_or_assign("published_at", "2025-01-10T10:00:00Z");
    arena.insert_or_assign("changes_required", false);
    arena.insert_or_assign("votes_up", 3);
    arena.insert_or_assign("votes_down", 0);
    arena.insert_or_assign("my_vote", nullptr);
    arena.insert_or_assign("my_vote_changed", false);
    arena.insert_or_assign("can_vote", true);
    arena.insert_or_assign("team", nullptr);
    arena.insert_or_assign("author", nullptr);
    arena.insert_or_assign("author_name", nullptr);
    arena.insert_or_assign("may_change", false);
    server.api().add_arena(std::move(arena));
}

} // namespace test
