/*
 * Builds small texts for the arena and set pages: the team query, the list title and the encoded
 * id of a link.
 */
#include "core/training/arena_views.h"

#include "core/page/team_query.h"

#include <cstdio>

std::string training::views::TeamScope::team_query() const
{
    return web::page::team_query(team_id);
}

std::string training::views::arenas_title(const ArenasPage& page)
{
    std::string title;
    std::optional<std::string_view> tab;
    if (page.team) {
        title = page.frame.t("team-title");
        tab = web::page::team_tab_label(page.team->tab);
    } else {
        title = page.frame.t(page.section_info.label_id);
        if (page.community_tab)
            tab = web::page::community_tab_label(*page.community_tab);
    }
    if (tab)
        title += " · " + page.frame.t(*tab);
    return title;
}

std::string training::views::problem_link_id(std::string_view id)
{
    std::string out;
    // Works on bytes, not characters: "é" in UTF-8 becomes "%C3%A9". The unsigned type keeps bytes
    // above 127 from turning negative and printing more than two digits.
    for (unsigned char c : id) {
        bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '.' || c == '/' || c == '_' || c == '~';
        if (kept) {
            out += static_cast<char>(c);
        } else {
            // Room for "%", two digits and the closing null.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}
