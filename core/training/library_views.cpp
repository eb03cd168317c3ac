/*
 * Picks a title and an optional tab label id, a team winning over a community tab, then translates
 * both through the page's own frame before joining them.
 */
#include "core/training/library_views.h"

std::string training::views::zeduvas_title(const ZeduvasPage& page)
{
    std::string title;
    std::optional<std::string_view> tab;
    if (page.team) {
        title = page.frame.t("team-title");
        tab = web::page::team_tab_label(page.team->tab);
    } else {
        title = page.frame.t(page.heading.label_id);
        if (page.community_tab)
            tab = web::page::community_tab_label(*page.community_tab);
    }
    if (tab)
        title += " · " + page.frame.t(*tab);
    return title;
}
