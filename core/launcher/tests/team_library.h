/*
 * Builds the JSON of one more team and of one zeduva by hand and passes both to the API of a
 * PageServer that a test has already set up. The two are joined by the team's id alone: the zeduva
 * carries a small `team` object that repeats the id and the name. A change to the id or to the
 * naming therefore has to reach both places, or the zeduva points at another team than the one
 * added. The team is added before the zeduva that refers to it.
 */
#pragma once
// Fills the web API stand-in with a second team of the player, "Night Owls", whose owner is someone else, and one
// zeduva in its library, so that the team library offers a choice of teams.
#include "core/launcher/tests/page_server.h"

#include "base/json/value.h"

#include <string>
#include <string_view>

namespace test {

inline constexpr std::string_view falcon_five = "3f2a9c1e-7b4d-4e8a-b5c6-0d1e2f3a4b5c"; // the player's own team
inline constexpr std::string_view night_owls = "9e8d7c6b-5a4f-4e3d-8c2b-1a0f9e8d7c6b";
inline constexpr std::string_view player_id = "7c0a4f52-1d3e-4b8e-9a61-2f5d8c3b9e10";

// Copies both views into strings, so the object does not depend on the caller's text. Role,
// joining time and the null picture are the same for each member; just id, name and ownership
// differ.
inline base::json::Object team_member(std::string_view id, std::string_view name, bool owner)
{
    base::json::Object member;
    member.insert_or_assign("user_id", std::string(id));
    member.insert_or_assign("display_name", std::string(name));
    member.insert_or_assign("avatar_url", nullptr);
    member.insert_or_assign("role", "player");
    member.insert_or_assign("owner", owner);
    member.insert_or_assign("joined_at", "2025-02-01T12:00:00Z");
    return member;
}

// The team, unnamed when `named` is false, and its zeduva "Owl nest smoke" on de_inferno.
inline void add_second_team(PageServer& server, bool named = true)
{
    base::json::Object team;
    team.insert_or_assign("id", std::string(night_owls));
    if (named)
        team.insert_or_assign("name", "Night Owls");
    else
        team.insert_or_assign("name", nullptr);
    team.insert_or_assign("state", "active");
    // The player is listed with `owner` false, which makes this a team the player belongs to but
    // does not own.
    team.insert_or_assign("members",
                          base::json::Array{base::json::Value(team_member("b2c4e6a8-1357-4bdf-8024-68ace0246813",
                                                                          "Rhea", true)),
                                            base::json::Value(team_member(player_id, "Nova", false))});
    // Both counts are 0 and stay so: the zeduva added below is not counted here.
    base::json::Object library;
    library.insert_or_assign("arenas", 0);
    library.insert_or_assign("sets", 0);
    team.insert_or_assign("library", std::move(library));
    team.insert_or_assign("library_open", true);
    server.api().add_team(std::move(team));

    base::json::Object ref;
    ref.insert_or_assign("id", std::string(night_owls));
    // Both branches are wrapped in a Value because a bare literal and nullptr would meet in a null
    // `const char*` instead of a JSON null.
    ref.insert_or_assign("name", named ? base::json::Value("Night Owls") : base::json::Value(nullptr));
    base::json::Object zeduva;
    zeduva.insert_or_assign("arena_id", "c1d2e3f4-a5b6-4c7d-8e9f-0a1b2c3d4e5f");
    zeduva.insert_or_assign("zeduva_id", "n1");
    zeduva.insert_or_assign("name", "Owl nest smoke");
    zeduva.insert_or_assign("grenade", "smoke");
    zeduva.insert_or_assign("technique", "Stand");
    zeduva.insert_or_assign("map", "de_inferno");
    zeduva.insert_or_assign("arena_name", "Owls on Inferno");
    // Same name as the display name of the team's owner above.
    zeduva.insert_or_assign("owner_name", "Rhea");
    zeduva.insert_or_assign("official", false);
    zeduva.insert_or_assign("stand", base::json::Array{base::json::Value(1200.0), base::json::Value(600.0),
                                                       base::json::Value(120.0)});
    zeduva.insert_or_assign("target", base::json::Array{base::json::Value(300.0), base::json::Value(1500.0),
                                                        base::json::Value(110.0)});
    zeduva.insert_or_assign("updated_at", "2025-02-06T10:00:00Z");
    zeduva.insert_or_assign("team", std::move(ref));
    server.api().add_zeduva(std::move(zeduva));
}

} // namespace test
