#pragma once
// The vote control of an arena or a set and its texts.
#include "i18n/localizer.h"

#include "contract/arena_list.h"
#include "contract/set_list.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace training::cards {

struct VoteBox {
    std::string action; // "/dashboard/arenas/<id>/vote" or "/dashboard/sets/<id>/vote", without the link prefix
    // The id of the box on its page ("vote-<arena id>", "vote-set-<set id>"): a vote comes back to it, not to the
    // top of a long list.
    std::string anchor;
    std::optional<std::string_view> off_reason; // why voting is off, as a message id
    std::uint32_t up = 0;
    std::uint32_t down = 0;
    std::optional<contract::Vote> my_vote;
    std::int32_t my_vote_value = 0; // 1 up, -1 down, 0 none
    bool hidden = false;            // a team's or a private arena or set: no vote buttons
    bool for_set = false;           // the changed badge says "vote-changed-set" rather than "vote-changed"
    bool changed = false;           // the player's vote predates the last change; only with a vote

    bool up_pressed() const { return my_vote == contract::Vote::up; }
    bool down_pressed() const { return my_vote == contract::Vote::down; }
};

VoteBox vote_box(const contract::ArenaSummary& card, std::string_view player_id);
// The box of a set's page, from the set's list row.
VoteBox set_vote_box(const contract::SetSummary& set, std::string_view player_id);

// "vote-none" without votes, "vote-count" with up to four, else "vote-result-label" with the share of up votes.
std::string vote_label(const VoteBox& box, const i18n::Localizer& localizer);
// As vote_label, with "vote-result" from five votes on.
std::string vote_result(const VoteBox& box, const i18n::Localizer& localizer);

} // namespace training::cards
