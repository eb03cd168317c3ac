#include "core/training/page_loads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using routes::training::sets::SetChoice;

contract::SetSummary set_of(const char* id, const char* name, std::optional<base::Uuid> team, bool may_change)
{
    contract::SetSummary set;
    set.id = base::Uuid::parse(id).value();
    set.name = name;
    if (team)
        set.team = contract::TeamRef{*team, "Falcon Five"};
    set.may_change = may_change;
    return set;
}

// The player's own sets all go into an add-to-set menu; of the teams' sets only those the player may change, so the
// menu never offers an add the service would refuse.
TEST(TeamSetRows, OwnSetsThenTheTeamSetsThePlayerMayChange)
{
    auto team = base::Uuid::parse("3f2a9c1e-7b4d-4e8a-b5c6-0d1e2f3a4b5c").value();
    auto own = set_of("3c4d5e6f-7a8b-4c9d-aebf-2a3b4c5d6e7f", "My practice", std::nullopt, false);
    const std::vector<contract::SetSummary> first{own};
    const std::vector<contract::SetSummary> second{
        set_of("4d5e6f7a-8b9c-4dae-bfc0-3b4c5d6e7f80", "Falcon Five strats", team, true),
        set_of("5e6f7a8b-9cad-4ebf-80d1-4c5d6e7f8091", "Coach's plan", team, false),
        set_of("6f7a8b9c-adbe-4fc0-91e2-5d6e7f8091a2", "Retakes", team, true),
        // The own set listed again among the teams' sets: there it counts only when it may change.
        own,
    };
    EXPECT_EQ(routes::training::sets::team_set_rows(first, second),
              (std::vector<SetChoice>{{"3c4d5e6f-7a8b-4c9d-aebf-2a3b4c5d6e7f", "My practice", std::nullopt},
                                      {"4d5e6f7a-8b9c-4dae-bfc0-3b4c5d6e7f80", "Falcon Five strats", team},
                                      {"6f7a8b9c-adbe-4fc0-91e2-5d6e7f8091a2", "Retakes", team}}));
    EXPECT_TRUE(routes::training::sets::team_set_rows({}, {second[1]}).empty());
}

} // namespace
