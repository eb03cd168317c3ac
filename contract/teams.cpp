/*
 * Turns JSON answers about teams into the contract's team types, and team roles back into text.
 * Constant record tables pair each JSON member name with the field it fills, the reader for its
 * value and whether it may be missing. The read_json overloads hand a value to the matching table,
 * and the tables reach nested types through read_as or read_cut_list, so a list of teams leads
 * down to teams, then to members and library counts. Enumerations go through word lists with a
 * fallback, which lets an unfamiliar word pass without failing the answer around it.
 */
#include "contract/teams.h"

#include "contract/json_readers.h"
#include "base/json/record.h"

// The return after the switch covers a value outside the named enumerators, which a cast can
// produce. The switch has no default, so a compiler can still warn when a new role lacks a case.
std::string_view contract::to_text(TeamRole role)
{
    switch (role) {
    case TeamRole::player:
        return "player";
    case TeamRole::coach:
        return "coach";
    case TeamRole::unknown:
        return "unknown";
    }
    return "unknown";
}

namespace {

using namespace base::json;

using namespace contract::number_limits;
using contract::read_as;
using contract::read_person_name;
using contract::read_cut_list;
using contract::Team;
using contract::TeamLibraryCount;
using contract::TeamPerson;
using contract::TeamRef;
using contract::TeamRole;

// The words carry no enumerator of their own, so their order has to follow TeamRole: "coach" is
// second here and second there.
constexpr EnumVariant role_words[] = {{"player"}, {"coach"}, {"unknown"}};
// Same rule as for the roles: the order has to follow TeamState.
constexpr EnumVariant state_words[] = {{"active"}, {"paused"}};

// A negative, fractional or too large count is out of range, and that costs the team holding it
// its row in the list.
constexpr Record<TeamLibraryCount, 2> library_record{"TeamLibraryCount",
                                                     {
                                                         required<&TeamLibraryCount::arenas, contract::number_within<count, std::uint32_t>>("arenas"),
                                                         required<&TeamLibraryCount::sets, contract::number_within<count, std::uint32_t>>("sets"),
                                                     }};

constexpr Record<TeamPerson, 6> person_record{"TeamPerson",
                                              {
                                                  required<&TeamPerson::user_id, contract::read_uuid>("user_id"),
                                                  required<&TeamPerson::display_name, read_person_name>("display_name"),
                                                  optional<&TeamPerson::avatar_url,
                                                           contract::read_address>("avatar_url"),
                                                  required<&TeamPerson::role, read_as<TeamRole>>("role"),
                                                  required<&TeamPerson::owner, read_bool>("owner"),
                                                  required<&TeamPerson::joined_at, contract::read_timestamp>("joined_at"),
                                              }};

// A defaulted member that is left out keeps the initialiser in Team, so the state is active and
// library_open is false. An optional one such as name may also be null, which gives no value.
constexpr Record<Team, 9> team_record{"Team",
                                      {
                                          required<&Team::id, contract::read_uuid>("id"),
                                          optional<&Team::name, contract::read_title>("name"),
                                          defaulted<&Team::state, read_as<contract::TeamState>>("state"),
                                          required<&Team::my_role, read_as<TeamRole>>("my_role"),
                                          required<&Team::i_own, read_bool>("i_own"),
                                          required<&Team::members, read_cut_list<TeamPerson, contract::team_members_limit>>("members"),
                                          optional<&Team::invite_code, contract::read_word>("invite_code"),
                                          required<&Team::library, read_as<TeamLibraryCount>>("library"),
                                          defaulted<&Team::library_open, read_bool>("library_open"),
                                      }};

// The answer as read, before its teams and their count go to MyTeams' own members.
struct CutTeams {
    // Holds both the kept rows and left_out, the number of teams past the limit.
    contract::CutList<Team> teams;
};

// The record is named after the public type, not CutTeams, because the name turns up in error
// messages.
constexpr Record<CutTeams, 1> my_teams_record{"MyTeams",
                                              {
                                                  required<&CutTeams::teams, read_cut_list<Team, contract::my_teams_limit>>("teams"),
                                              }};

// The array form is positional and needs both elements: [id, null] reads as a team without a name,
// while [id] fails for its length.
constexpr Record<TeamRef, 2> team_ref_record{"TeamRef",
                                             {
                                                 required<&TeamRef::id, contract::read_uuid>("id"),
                                                 optional<&TeamRef::name, contract::read_title>("name"),
                                             },
                                             {.array_form = ArrayForm::accepted}};

} // namespace

// The fallback covers unfamiliar words only. A value of another shape, such as the number 1, is
// still an error.
contract::ReadResult<contract::TeamRole> contract::read_json(const JsonValue& value, std::type_identity<TeamRole>)
{
    // Roles the program does not know yet read as unknown rather than failing the whole team list.
    return read_enumeration<TeamRole>(value, role_words, TeamRole::unknown);
}

contract::ReadResult<contract::TeamState> contract::read_json(const JsonValue& value, std::type_identity<TeamState>)
{
    // An unfamiliar word such as "archived" gives active, the same state as a missing member.
    return read_enumeration<TeamState>(value, state_words, TeamState::active);
}

contract::ReadResult<contract::TeamLibraryCount> contract::read_json(const JsonValue& value,
                                                                    std::type_identity<TeamLibraryCount>)
{
    return library_record.read(value);
}

contract::ReadResult<contract::TeamPerson> contract::read_json(const JsonValue& value, std::type_identity<TeamPerson>)
{
    return person_record.read(value);
}

contract::ReadResult<contract::Team> contract::read_json(const JsonValue& value, std::type_identity<Team>)
{
    return team_record.read(value);
}

contract::ReadResult<contract::MyTeams> contract::read_json(const JsonValue& value, std::type_identity<MyTeams>)
{
    auto read = my_teams_record.read(value);
    if (!read)
        return base::unexpected(read.release_error());
    // Only rows is moved from, so left_out can still be read after it in the same initialiser.
    return MyTeams{std::move(read->teams.rows), read->teams.left_out};
}

contract::ReadResult<contract::TeamRef> contract::read_json(const JsonValue& value, std::type_identity<TeamRef>)
{
    return team_ref_record.read(value);
}
