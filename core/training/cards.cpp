/*
 * Builds the vote control of an arena or a set from its list row and turns the tallies into text.
 * Both builders fill the same struct, so the text code need not know which of the two it has. The
 * two text functions share one routine and differ in the message id used from five votes on.
 */
#include "core/training/cards.h"

#include "core/http/links.h"

namespace {

std::string vote_text(const training::cards::VoteBox& box, const i18n::Localizer& localizer,
                      std::string_view result_id)
{
    // Counted in 64 bits: a tally near the 32-bit limit must not wrap into a wrong share.
    std::uint64_t total = std::uint64_t{box.up} + box.down;
    if (total == 0)
        return i18n::localizer::text(localizer, "vote-none");
    if (total < 5)
        return i18n::localizer::text_with_numbers(localizer, "vote-count", {{"count", static_cast<double>(total)}});
    // Adding half the total before dividing rounds to the nearest whole percent: 5 up of 8 gives
    // (500 + 4) / 8 = 63. The return for no votes above keeps the divisor from being 0.
    std::uint64_t share = (std::uint64_t{box.up} * 100 + total / 2) / total;
    return i18n::localizer::text_with_numbers(
        localizer, result_id, {{"share", static_cast<double>(share)}, {"count", static_cast<double>(total)}});
}

} // namespace

training::cards::VoteBox training::cards::vote_box(const contract::ArenaSummary& card, std::string_view player_id)
{
    VoteBox box;
    box.action = "/dashboard/arenas/" + web::encode_path_segment(card.id) + "/vote";
    box.anchor = "vote-" + web::encode_path_segment(card.id);
    // Without an owner this is false, whatever the player id. It picks the reason text; can_vote
    // alone decides whether voting is off.
    bool own = card.owner && *card.owner == player_id;
    if (!card.can_vote)
        box.off_reason = own ? "vote-off-own-arena" : "vote-off-not-played";
    box.up = card.votes_up;
    box.down = card.votes_down;
    box.my_vote = card.my_vote;
    if (card.my_vote)
        box.my_vote_value = *card.my_vote == contract::Vote::up ? 1 : -1;
    box.hidden = card.team.has_value() || card.visibility == contract::Visibility::private_;
    box.changed = card.my_vote.has_value() && card.my_vote_changed;
    return box;
}

training::cards::VoteBox training::cards::set_vote_box(const contract::SetSummary& set, std::string_view player_id)
{
    VoteBox box;
    box.action = "/dashboard/sets/" + set.id.to_string() + "/vote";
    box.anchor = "vote-set-" + set.id.to_string();
    bool own = set.owner && *set.owner == player_id;
    if (!set.can_vote)
        box.off_reason = own ? "vote-off-own-set" : "vote-off-not-played-set";
    box.up = set.votes_up;
    box.down = set.votes_down;
    box.my_vote = set.my_vote;
    if (set.my_vote)
        box.my_vote_value = *set.my_vote == contract::Vote::up ? 1 : -1;
    box.for_set = true;
    box.changed = set.my_vote.has_value() && set.my_vote_changed;
    // Wider than for an arena: any visibility but published hides a set's box, while an arena
    // outside a team is hidden just for private_.
    box.hidden = set.team.has_value() || set.visibility != contract::Visibility::published;
    return box;
}

std::string training::cards::vote_label(const VoteBox& box, const i18n::Localizer& localizer)
{
    return vote_text(box, localizer, "vote-result-label");
}

std::string training::cards::vote_result(const VoteBox& box, const i18n::Localizer& localizer)
{
    return vote_text(box, localizer, "vote-result");
}
