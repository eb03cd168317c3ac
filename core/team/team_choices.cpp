/*
 * Turns a list of teams into picker rows labelled through display_name. Without a current id no
 * row is selected, and a team listed twice gives two rows.
 */
#include "core/team/team_choices.h"

#include "core/team/team_view.h"

std::vector<team::TeamChoice> team::team_choices(const std::vector<contract::Team>& teams,
                                                 const std::optional<base::Uuid>& current,
                                                 const i18n::Localizer& localizer)
{
    std::vector<TeamChoice> choices;
    choices.reserve(teams.size());
    for (const contract::Team& team : teams)
        choices.push_back({team.id.to_string(), display_name(team, localizer), current && *current == team.id});
    return choices;
}
