#pragma once
// The player's teams, their members and libraries, and the reference to a team that other records carry.
#include "contract/json_reading.h"
#include "base/time.h"
#include "base/uuid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace contract {

// Any role word other than "player" and "coach" reads as unknown, which is written back as "unknown".
enum class TeamRole { player, coach, unknown };

std::string_view to_text(TeamRole role);

// A paused team keeps its roster, but its invite link admits nobody. A state word the launcher does not know reads
// as active, which is what a team without the member is.
enum class TeamState { active, paused };

struct TeamLibraryCount {
    std::uint32_t arenas = 0;
    std::uint32_t sets = 0;
    friend bool operator==(const TeamLibraryCount&, const TeamLibraryCount&) = default;
};

struct TeamPerson {
    base::Uuid user_id;
    std::string display_name;
    std::optional<std::string> avatar_url;
    TeamRole role = TeamRole::unknown;
    bool owner = false;
    base::Timestamp joined_at;
    friend bool operator==(const TeamPerson&, const TeamPerson&) = default;
};

// More members than a team of the service has, with a wide margin (a roster of players, substitutes and staff is
// some tens): the team page shows a row for each member it keeps and says how many more there are.
inline constexpr ListLimit team_members_limit{"Team.members", 500};
// More teams than a player belongs to, with a wide margin.
inline constexpr ListLimit my_teams_limit{"MyTeams.teams", 50};

struct Team {
    base::Uuid id;
    std::optional<std::string> name; // the pages name a nameless team after its owner
    TeamState state = TeamState::active;
    TeamRole my_role = TeamRole::unknown;
    bool i_own = false;
    CutList<TeamPerson> members; // the first team_members_limit members, and how many the answer held past them
    std::optional<std::string> invite_code;
    TeamLibraryCount library;
    bool library_open = false; // the team's library takes copies of sets and arenas
    friend bool operator==(const Team&, const Team&) = default;
};

struct MyTeams {
    std::vector<Team> teams; // the first my_teams_limit teams
    std::uint64_t teams_left_out = 0; // the teams the answer held past them
    friend bool operator==(const MyTeams&, const MyTeams&) = default;
};

struct TeamRef {
    base::Uuid id;
    std::optional<std::string> name;
    friend bool operator==(const TeamRef&, const TeamRef&) = default;
};

ReadResult<TeamRole> read_json(const JsonValue& value, std::type_identity<TeamRole>);
ReadResult<TeamState> read_json(const JsonValue& value, std::type_identity<TeamState>);
ReadResult<TeamLibraryCount> read_json(const JsonValue& value, std::type_identity<TeamLibraryCount>);
ReadResult<TeamPerson> read_json(const JsonValue& value, std::type_identity<TeamPerson>);
ReadResult<Team> read_json(const JsonValue& value, std::type_identity<Team>);
ReadResult<MyTeams> read_json(const JsonValue& value, std::type_identity<MyTeams>);
ReadResult<TeamRef> read_json(const JsonValue& value, std::type_identity<TeamRef>);

} // namespace contract
