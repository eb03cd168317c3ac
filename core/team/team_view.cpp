/*
 * Builds the team page's view of each team, with the names and initials that go with it.
 * show_teams puts the owned teams first and calls team_view for each with the number of member
 * rows still free, so one limit covers the whole page. team_view searches the roster for the owner
 * and the player's own entry before it cuts the rows, then passes the rest to member_rows.
 */
#include "core/team/team_view.h"

#include "core/text/date_text.h"

#include <algorithm>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace {

icu::UnicodeString unicode(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// The first code point of each of the first two words of `text`, words being split at Unicode white space.
icu::UnicodeString word_starts(std::string_view text)
{
    icu::UnicodeString source = unicode(text);
    icu::UnicodeString starts;
    int words = 0;
    bool in_word = false;
    // moveIndex32 steps by code point, so a character stored as a surrogate pair is taken whole.
    // For "red fox den" the loop appends r and f and ends before it reaches "den".
    for (int32_t i = 0; i < source.length() && words < 2; i = source.moveIndex32(i, 1)) {
        UChar32 c = source.char32At(i);
        if (u_isUWhiteSpace(c)) {
            in_word = false;
            continue;
        }
        // Only the first character after white space, or at the start, is appended. A text of
        // white space alone gives an empty result.
        if (!in_word) {
            starts.append(c);
            ++words;
        }
        in_word = true;
    }
    return starts;
}

// The first code point of `text`, none for an empty text.
icu::UnicodeString first_character(std::string_view text)
{
    icu::UnicodeString source = unicode(text);
    if (source.isEmpty())
        return source;
    // The third argument is a length. Counted from 0, it equals the index of the second code
    // point: 1 or 2 UTF-16 units.
    return icu::UnicodeString(source, 0, source.moveIndex32(0, 1));
}

} // namespace

std::string team::owner_name(const contract::Team& team)
{
    for (const contract::TeamPerson& member : team.members.rows) {
        if (member.owner)
            return member.display_name;
    }
    return {};
}

std::string team::unnamed_text(const i18n::Localizer& localizer, std::string_view owner)
{
    return i18n::localizer::text_with_args(localizer, "team-unnamed", {{"owner", std::string(owner)}});
}

std::string team::display_name(const contract::Team& team, const i18n::Localizer& localizer)
{
    if (team.name)
        return *team.name;
    return unnamed_text(localizer, owner_name(team));
}

std::string team::initials(const std::optional<std::string>& name, std::string_view owner)
{
    // An empty name still counts as a name and gives no letters; the owner's name is used only
    // when the name is absent.
    icu::UnicodeString letters = name ? word_starts(*name) : first_character(owner);
    // The root locale keeps the result the same in every page language. Turkish rules, for one,
    // would give "i" a dotted capital.
    letters.toUpper(icu::Locale::getRoot());
    std::string text;
    letters.toUTF8String(text);
    return text;
}

routes::team::TeamView routes::team::team_view(contract::Team team, const base::Uuid& player,
                                              std::string_view site_url, const i18n::Localizer& localizer,
                                              std::size_t most_rows)
{
    // Both texts are built while the name and the rows are still in the team, as they are moved
    // out further down.
    std::string owner = ::team::owner_name(team);
    std::string unnamed = ::team::unnamed_text(localizer, owner);

    TeamView view;
    contract::TeamRole own_role = team.my_role;
    // Searched before the rows are cut, so a player whose own row is left out still gets the right
    // role and joining date.
    for (const contract::TeamPerson& member : team.members.rows) {
        if (member.user_id != player)
            continue;
        own_role = member.role;
        view.my_joined = text::date_text(localizer, member.joined_at);
        break;
    }
    view.my_role_label = i18n::localizer::text(localizer, ::team::role_label_id(own_role));
    view.paused = team.state == contract::TeamState::paused;
    // site_url is joined as it stands, so a slash at its end would be doubled in the link.
    if (team.invite_code && !view.paused)
        view.invite_link = std::string(site_url) + "/team/join/" + *team.invite_code;
    view.title = team.name.value_or(unnamed);
    view.name_value = team.name.value_or("");
    view.name_hint = i18n::localizer::text_with_args(localizer, "team-name-hint", {{"fallback", unnamed}});
    view.initials = ::team::initials(team.name, owner);
    // Moved only now, after the title, the field's value and the initials have read it.
    view.name = std::move(team.name);
    view.id = team.id;
    view.library_arenas = team.library.arenas;
    view.library_sets = team.library.sets;
    view.i_own = team.i_own;
    view.roster = team.members.total();
    std::vector<contract::TeamPerson>& kept = team.members.rows;
    if (kept.size() > most_rows)
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(most_rows), kept.end());
    // Must come before the next call, which moves kept away. With a total of 501 and a limit of
    // 500, one row is cut and this gives 1.
    view.members_left_out = view.roster - kept.size();
    ::team::member_rows(std::move(kept), localizer, player, view.members);
    return view;
}

void routes::team::show_teams(TeamPageView& page, contract::MyTeams teams, std::string_view site_url)
{
    std::vector<contract::Team>& kept = teams.teams;
    std::stable_partition(kept.begin(), kept.end(), [](const contract::Team& team) { return team.i_own; });
    const i18n::Localizer& localizer = *page.frame.language.localizer;
    page.teams.reserve(kept.size());
    std::size_t rows_left = most_member_rows;
    for (contract::Team& team : kept) {
        // With teams of 400 and 300 members, the second is given 100 rows. A team after that is
        // still listed, but with no rows.
        page.teams.push_back(team_view(std::move(team), page.me.id, site_url, localizer, rows_left));
        // The subtraction is unsigned and relies on team_view returning no more rows than it was
        // allowed.
        rows_left -= page.teams.back().members.size();
    }
    page.teams_left_out = teams.teams_left_out;
}
