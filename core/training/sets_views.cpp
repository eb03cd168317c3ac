/*
 * Turns set votes into the vote box shared by the training cards, so labels and results are worded
 * in one place, and composes the title of a sets page.
 */
#include "core/training/sets_views.h"

#include "core/training/cards.h"

namespace {

training::cards::VoteBox tally(const training::sets::SetVotes& votes)
{
    training::cards::VoteBox box;
    box.up = votes.up;
    box.down = votes.down;
    return box;
}

} // namespace

std::string training::views::vote_label(const sets::SetVotes& votes, const i18n::Localizer& localizer)
{
    return cards::vote_label(tally(votes), localizer);
}

std::string training::views::vote_result(const sets::SetVotes& votes, const i18n::Localizer& localizer)
{
    return cards::vote_result(tally(votes), localizer);
}

std::string training::views::sets_title(const SetsPage& page)
{
    // A team page ignores its heading: it takes the team title plus the tab's label, or the title
    // alone for a tab without one.
    if (page.team) {
        std::string title = page.frame.t("team-title");
        if (auto tab = web::page::team_tab_label(page.team->tab))
            title += " · " + page.frame.t(*tab);
        return title;
    }
    std::string title = page.frame.t(page.heading.label_id);
    if (page.community_tab) {
        if (auto tab = web::page::community_tab_label(*page.community_tab))
            title += " · " + page.frame.t(*tab);
    }
    return title;
}
