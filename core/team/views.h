#pragma once
// The views of the team pages: the team page with its teams and members, the role page, the confirmation pages
// and the join page. Each holds the loaded page's frame and account beside its own values, every text already in
// the page language.
#include "core/team/member_rows.h"
#include "core/page/page_frame.h"

#include "contract/account.h"
#include "contract/teams.h"

#include "base/uuid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace routes::team {

struct TeamView {
    std::string title;
    std::string name_value; // the rename field's value
    std::string name_hint;
    std::string initials;
    std::vector<::team::TeamMemberRow> members;
    std::uint64_t members_left_out = 0; // members the page has no row for, said below the rows
    std::uint64_t roster = 0; // the team's members, rows and those left out
    std::string my_role_label;
    std::string my_joined; // empty when the player has no entry in the roster
    std::optional<std::string> name;
    std::optional<std::string> name_error;
    std::optional<std::string> invite_link;
    base::Uuid id;
    std::uint32_t library_arenas = 0;
    std::uint32_t library_sets = 0;
    bool paused = false;
    bool i_own = false;
};

struct TeamPageView {
    web::page::PageFrame frame;
    contract::Me me;
    std::string section; // "team"
    std::vector<TeamView> teams;
    std::uint64_t teams_left_out = 0; // the player's teams the page does not show, said below the others
};

// A rename the service refused, shown again in its team's field.
struct RefusedRename {
    std::string name; // as typed
    std::string error;
    base::Uuid team_id;
};

struct ConfirmPageView {
    web::page::PageFrame frame;
    contract::Me me;
    std::string section; // "team"
    std::string title;
    std::string prompt;
    std::string action; // the path the form posts to
    std::string submit;
};

struct RolePageView {
    web::page::PageFrame frame;
    contract::Me me;
    std::string section; // "team"
    std::string title;
    std::string action;
    contract::TeamRole role = contract::TeamRole::unknown;
};

struct JoinDetails {
    std::string team;
    std::string owner;
};

// What the join card shows below the details: the notice and the Join button, or why the player cannot join.
enum class JoinStateKind { Join, Own, AlreadyMember, Inactive, UpdateNeeded, Error };

struct JoinState {
    JoinStateKind kind = JoinStateKind::Join;
    std::string text; // the message of Error
};

struct JoinPageView {
    web::page::PageFrame frame;
    std::string title;
    std::string action; // "/team/join/" and the code as the path gave it
    std::optional<JoinDetails> details;
    JoinState state;
};

} // namespace routes::team
