#pragma once
// The dashboard's sections: the navigation groups, the account menu and the team entry, with their links, icons and
// badges, and the lookups of a section or a tab by its word.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace web::page {

struct DashboardSection {
    std::string_view slug;     // the path word under /dashboard/; empty for the dashboard itself
    std::string_view label_id;
    std::string_view lead_id;  // the section's one-line description
    std::string_view icon;
    std::optional<std::string_view> badge_id; // also the badge's class word
    bool live = true;          // false: the section placeholder page answers its link
};

struct NavGroup {
    std::string_view label_id;
    std::span<const DashboardSection> sections;
};

// The three navigation groups in their order.
std::span<const NavGroup> nav_groups();
// The account menu's rows in their order.
std::span<const DashboardSection> account_menu();
// The player's team page, shown under the navigation.
const DashboardSection& team_section();

// "/dashboard/" + the section word, or "/dashboard" for the empty word.
std::string dashboard_href(std::string_view section);

// The section of the word (exact match), or nothing.
std::optional<DashboardSection> section_by_name(std::string_view word);
// The section of the word when it is one that is not live yet, or nothing.
std::optional<DashboardSection> placeholder_section(std::string_view word);

// The tabs of the team's pages, in their order: the members (the team page) and the team library's lists.
struct TeamTab {
    std::string_view name;
    std::string_view path;
    std::string_view label_id;
};
inline constexpr std::array<TeamTab, 4> team_tabs{{
    {"members", "/dashboard/team", "team-tab-members"},
    {"sets", "/dashboard/team/sets", "team-tab-sets"},
    {"arenas", "/dashboard/team/arenas", "team-tab-arenas"},
    {"zeduvas", "/dashboard/team/zeduvas", "team-tab-zeduvas"},
}};

// The message id of a tab of the team page, or nothing for another word.
std::optional<std::string_view> team_tab_label(std::string_view tab);
// The message id of a tab of the community page, or nothing for another word.
std::optional<std::string_view> community_tab_label(std::string_view tab);

} // namespace web::page
