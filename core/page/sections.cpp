/*
 * Holds the dashboard's sections as fixed tables and answers lookups on them. The navigation
 * groups are views over the three section tables, while the account rows and the team entry stand
 * apart, so section_by_name searches all three places. placeholder_section builds on that lookup
 * and keeps only sections that are not live. All text here is message ids and path words, not
 * translated text.
 */
#include "core/page/sections.h"

#include <array>

namespace {

using web::page::DashboardSection;

// The first row has the empty slug, which dashboard_href turns into "/dashboard" and
// section_by_name("") finds. The row count is part of the type: a count larger than the rows given
// would add a row with an empty slug that counts as live.
constexpr std::array<DashboardSection, 3> play_sections{{
    {"", "nav-dashboard", "nav-dashboard", "home", std::nullopt, true},
    {"matchmaking", "nav-matchmaking", "lead-matchmaking", "swords", "badge-beta", false},
    {"bootcamp", "nav-bootcamp", "lead-bootcamp", "flag", std::nullopt, false},
}};

constexpr std::array<DashboardSection, 7> train_sections{{
    {"academy", "nav-academy", "lead-academy", "graduation", std::nullopt, true},
    {"sets", "nav-sets", "lead-sets", "list-checks", std::nullopt, true},
    {"arenas", "nav-arenas", "lead-arenas", "crosshair", std::nullopt, true},
    {"zeduvas", "nav-zeduvas", "lead-zeduvas", "bomb", std::nullopt, true},
    {"my-sets", "nav-my-sets", "lead-my-sets", "library", std::nullopt, true},
    {"community", "nav-community", "lead-community", "users", std::nullopt, true},
    {"coach", "nav-coach", "lead-coach", "target", "badge-new", false},
}};

constexpr std::array<DashboardSection, 3> results_sections{{
    {"matches", "nav-matches", "lead-matches", "gamepad", std::nullopt, true},
    {"sessions", "nav-sessions", "lead-sessions", "clock", "badge-beta", false},
    {"leaderboards", "nav-leaderboards", "lead-leaderboards", "trophy", std::nullopt, false},
}};

// Each group only views its table, so the tables must live as long as the groups do; at namespace
// scope they last for the whole program.
const std::array<web::page::NavGroup, 3> groups{{
    {"nav-group-play", play_sections},
    {"nav-group-train", train_sections},
    {"nav-group-results", results_sections},
}};

constexpr std::array<DashboardSection, 8> account_sections{{
    {"profile", "nav-profile", "nav-profile", "user", std::nullopt, true},
    {"creator", "nav-creator", "nav-creator", "radio", std::nullopt, true},
    {"connections", "nav-connections", "nav-connections", "link", std::nullopt, true},
    {"game", "game-title", "game-title", "gamepad", std::nullopt, true},
    {"privacy", "nav-privacy", "lead-privacy", "shield", std::nullopt, false},
    {"guide", "nav-guide", "lead-guide", "book", std::nullopt, true},
    {"support", "nav-support", "lead-support", "life-buoy", std::nullopt, true},
    {"tickets", "nav-tickets", "lead-tickets", "ticket", std::nullopt, true},
}};

constexpr DashboardSection team{"team", "nav-team", "nav-team", "users", std::nullopt, true};

} // namespace

std::span<const web::page::NavGroup> web::page::nav_groups()
{
    return groups;
}

std::span<const DashboardSection> web::page::account_menu()
{
    return account_sections;
}

const DashboardSection& web::page::team_section()
{
    return team;
}

// "my-sets" gives "/dashboard/my-sets". The word is appended as it is, without escaping, which
// suits the plain slugs of the tables.
std::string web::page::dashboard_href(std::string_view section)
{
    if (section.empty())
        return "/dashboard";
    return "/dashboard/" + std::string(section);
}

// The first match wins, in the order groups, account menu, team, so a slug must stay unique across
// all the tables. The result is a copy of the row, whose views point at literals.
std::optional<DashboardSection> web::page::section_by_name(std::string_view word)
{
    for (const auto& group : groups)
        for (const auto& section : group.sections)
            if (section.slug == word)
                return section;
    for (const auto& section : account_sections)
        if (section.slug == word)
            return section;
    if (word == team.slug)
        return team;
    return std::nullopt;
}

// "coach" is returned because its row is not live; "sets" is live and gives nothing, just like an
// unknown word.
std::optional<DashboardSection> web::page::placeholder_section(std::string_view word)
{
    auto section = section_by_name(word);
    if (!section || section->live)
        return std::nullopt;
    return section;
}

// The names and ids repeat those of team_tabs in the header, so a new tab has to be added in both
// places.
std::optional<std::string_view> web::page::team_tab_label(std::string_view tab)
{
    if (tab == "members")
        return "team-tab-members";
    if (tab == "sets")
        return "team-tab-sets";
    if (tab == "arenas")
        return "team-tab-arenas";
    if (tab == "zeduvas")
        return "team-tab-zeduvas";
    return std::nullopt;
}

// Unlike the team's tabs there is no "members" here, so that word gives nothing.
std::optional<std::string_view> web::page::community_tab_label(std::string_view tab)
{
    if (tab == "sets")
        return "community-tab-sets";
    if (tab == "arenas")
        return "community-tab-arenas";
    if (tab == "zeduvas")
        return "community-tab-zeduvas";
    return std::nullopt;
}
