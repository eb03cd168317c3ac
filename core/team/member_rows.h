#pragma once
// The rows of a team's member list as the team page shows them: name, picture, role, joining date and whether
// the row is the viewer's own.
#include "contract/teams.h"
#include "i18n/localizer.h"

#include "base/uuid.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace team {

struct TeamMemberRow {
    std::string display_name;
    std::optional<std::string> avatar_url;
    std::string role_label;
    std::string joined; // the joining date in the page language
    bool owner = false;
    bool is_you = false; // the member is the signed-in player
    base::Uuid user_id; // names the member in the menu's paths
    bool operator==(const TeamMemberRow&) const = default;
};

// The message id of a role's label. Only a coach has a label of its own; a role word the launcher does not know
// shows as a player.
std::string_view role_label_id(contract::TeamRole role);

// Appends one row per member, in the list's order. `viewer` is the signed-in player's id.
void member_rows(std::vector<contract::TeamPerson> members, const i18n::Localizer& localizer, const base::Uuid& viewer,
                 std::vector<TeamMemberRow>& rows);

} // namespace team
