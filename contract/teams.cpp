#include "contract/teams.h"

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
