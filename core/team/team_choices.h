#pragma once
// The rows of a team picker: each of the player's teams by its display name, sending its id.
#include "contract/teams.h"
#include "i18n/localizer.h"

#include "base/uuid.h"

#include <optional>
#include <string>
#include <vector>

namespace team {

struct TeamChoice {
    std::string value; // the team's id, lower-case and hyphenated
    std::string label;
    bool selected = false;
    bool operator==(const TeamChoice&) const = default;
};

// One row per team in the list's order; `current` selects the rows of its id.
std::vector<TeamChoice> team_choices(const std::vector<contract::Team>& teams, const std::optional<base::Uuid>& current,
                                     const i18n::Localizer& localizer);

} // namespace team
