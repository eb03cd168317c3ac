#include "core/team/member_rows.h"

#include "core/text/date_text.h"

std::string_view team::role_label_id(contract::TeamRole role)
{
    switch (role) {
    case contract::TeamRole::coach:
        return "team-role-coach";
    case contract::TeamRole::player:
    case contract::TeamRole::unknown:
        return "team-role-player";
    }
    return "team-role-player";
}

void team::member_rows(std::vector<contract::TeamPerson> members, const i18n::Localizer& localizer,
                       const base::Uuid& viewer, std::vector<TeamMemberRow>& rows)
{
    rows.reserve(rows.size() + members.size());
    for (contract::TeamPerson& member : members) {
        std::string role_label = i18n::localizer::text(localizer, role_label_id(member.role));
        std::string joined = text::date_text(localizer, member.joined_at);
        rows.push_back({std::move(member.display_name), std::move(member.avatar_url), std::move(role_label),
                        std::move(joined), member.owner, member.user_id == viewer, member.user_id});
    }
}
