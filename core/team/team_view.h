#pragma once
// How the team pages name and show one team: its display name (its name, or "team of" its owner), its monogram,
// and the whole view of a team on the team page.
#include "core/team/views.h"

#include "contract/teams.h"
#include "i18n/localizer.h"

#include "base/uuid.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace team {

// The display name of the team's first member flagged owner; empty when none is.
std::string owner_name(const contract::Team& team);

// "team-unnamed" with `owner`.
std::string unnamed_text(const i18n::Localizer& localizer, std::string_view owner);

// The team's name as given (empty names included), else the unnamed text of its owner.
std::string display_name(const contract::Team& team, const i18n::Localizer& localizer);

// The crest's letters: the first characters of the name's first two words, or of the owner's name for a team
// without a name, each upper-cased with full case mapping ("ß" becomes "SS").
std::string initials(const std::optional<std::string>& name, std::string_view owner);

} // namespace team

namespace routes::team {

// The most member rows the team page shows, across all its teams: a row with its menu is some 2 KB of page, and the
// window's web process holds many times a page's size, so that a page of every member of 50 teams of 500 would not
// be shown at all.
inline constexpr std::size_t most_member_rows = 500;

// One team as the team page shows it, with a row for each of the first `most_rows` members it holds and the count of
// the others. `site_url` is the web site's base URL that invite links start with.
TeamView team_view(contract::Team team, const base::Uuid& player, std::string_view site_url,
                   const i18n::Localizer& localizer, std::size_t most_rows = most_member_rows);

// The player's teams as the team page shows them, for the page's player and in its language: those the player owns
// first, each in the order given otherwise, member rows up to most_member_rows across them all (the first teams'
// first), and the count of the teams the answer held past those it kept.
void show_teams(TeamPageView& page, contract::MyTeams teams, std::string_view site_url);

} // namespace routes::team
