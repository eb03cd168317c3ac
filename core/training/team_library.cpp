/*
 * Serves the team library's tabs by one shared path: load the page, settle which team is meant,
 * then let the tab's own body render that team's list. The three public handlers differ only in
 * the slug, the path and the body they hand to team_tab. The team comes from my_teams, which
 * fetches the player's teams, orders them and picks one by the query. In the scope it returns,
 * list_team is set even for a lone team, while team_id is set only when there are two or more. An
 * error at any stage ends the request with that error's response.
 */
#include "core/training/team_library.h"

#include "core/error/api_errors.h"
#include "core/page/render.h"
#include "core/team/team_choices.h"
#include "core/training/arena_pages.h"
#include "core/training/copies.h"
#include "core/training/sets_page.h"
#include "core/training/zeduvas_page.h"

#include "contract/client/teams.h"

#include "base/percent_encoding.h"
#include "base/uuid.h"

#include <algorithm>
#include <functional>

namespace {

using ::training::views::TeamScope;

// Hands a chosen team's scope to the tab's page body.
using PageBody = std::function<base::Result<std::string, web::WebError>(
    const state::AppState&, web::page::LoadedPage, TeamScope, std::optional<std::string_view>)>;

web::Response team_tab(const state::AppState& state, web::Request& request, std::string_view tab,
                       std::string_view tab_path, const PageBody& body)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    std::optional<std::string_view> query = request.query_if_any();
    auto scope = routes::training::team::my_teams(state, *loaded, tab, tab_path, query);
    if (!scope)
        return web::into_response(std::move(scope.error()));
    // Two layers: the outer result holds a failure, the inner optional is empty for a player
    // without a team. The second is an ordinary answer, so it redirects instead of showing an
    // error.
    if (!*scope)
        return web::Response::see_other("/dashboard/team");
    // The page and the scope are moved away here, so neither may be read afterwards. my_teams has
    // to run before this, because it reads the page by reference.
    auto page = body(state, std::move(*loaded), std::move(**scope), query);
    if (!page)
        return web::into_response(std::move(page.error()));
    return web::page::html_answer(std::move(*page));
}

} // namespace

std::vector<contract::Team> routes::training::team::ordered_teams(std::vector<contract::Team> teams)
{
    // Stable, so that each group keeps its own order: for A, B, C, D with B and D owned the result
    // is B, D, A, C. A plain partition could shuffle the groups, and with them the front team,
    // which choose_team falls back to.
    std::stable_partition(teams.begin(), teams.end(), [](const contract::Team& team) { return team.i_own; });
    return teams;
}

std::optional<contract::Team> routes::training::team::choose_team(const std::vector<contract::Team>& ordered,
                                                                  std::optional<std::string_view> query)
{
    // front() below is undefined on an empty vector.
    if (ordered.empty())
        return std::nullopt;
    for (const auto& [key, value] : base::form_urldecode(query.value_or(""))) {
        if (key != "team")
            continue;
        // A value that is no id, or the id of a team not in the list, is no error: both end at the
        // first team.
        if (auto id = base::Uuid::parse(value)) {
            for (const auto& team : ordered) {
                if (team.id == *id)
                    return team;
            }
        }
        // Stops after the first "team" pair even when it matched nothing, so "team=x&team=" with a
        // good id after it still gives the first team.
        break;
    }
    return ordered.front();
}

base::Result<std::optional<TeamScope>, web::WebError>
routes::training::team::my_teams(const state::AppState& state, const web::page::LoadedPage& page,
                                 std::string_view tab, std::string_view tab_path,
                                 std::optional<std::string_view> query)
{
    auto teams = contract::client::get_my_teams(*state.api, page.context.api);
    if (!teams)
        return base::unexpected(web::error::from_api_error(teams.error()));
    auto ordered = ordered_teams(std::move(teams->teams));
    auto chosen = choose_team(ordered, query);
    if (!chosen)
        return std::optional<TeamScope>();

    TeamScope scope;
    // Callers pass the bare path; the page language's link prefix is put in front here.
    scope.action = page.frame.language.link_prefix + std::string(tab_path);
    scope.tab = std::string(tab);
    if (ordered.size() >= 2) {
        // Every team of the player is a choice here, open library or not, the ones the player owns first.
        for (auto& choice : ::team::team_choices(ordered, chosen->id, *page.frame.language.localizer))
            scope.choices.push_back({std::move(choice.value), std::move(choice.label), choice.selected});
        scope.team_id = chosen->id;
    }
    // Outside the condition above: a lone team needs no switch and no mention in the links, but
    // the list must still know whose library it shows.
    scope.list_team = chosen->id;
    return std::optional<TeamScope>(std::move(scope));
}

web::Response routes::training::team::team_sets_tab(const state::AppState& state, web::Request& request)
{
    return team_tab(state, request, "sets", "/dashboard/team/sets",
                    [](const state::AppState& state, web::page::LoadedPage page, TeamScope scope,
                       std::optional<std::string_view> query) {
                        return sets::list_page(state, std::move(page), query, sets::SetsTab::team, std::move(scope));
                    });
}

web::Response routes::training::team::team_arenas_tab(const state::AppState& state, web::Request& request)
{
    return team_tab(state, request, "arenas", "/dashboard/team/arenas",
                    [](const state::AppState& state, web::page::LoadedPage page, TeamScope scope,
                       std::optional<std::string_view> query) {
                        ArenaListQuery list = arenas::read_list_query(query);
                        // Whatever section the query asked for is dropped and the team section
                        // fixed, so the address cannot turn this tab into another list.
                        list.section.reset();
                        list.fixed_section = contract::ListSection::team;
                        return arenas::arenas_view(state, std::move(page), std::move(list), std::move(scope),
                                                   "/dashboard/team/arenas");
                    });
}

web::Response routes::training::team::team_zeduvas_tab(const state::AppState& state, web::Request& request)
{
    return team_tab(state, request, "zeduvas", "/dashboard/team/zeduvas",
                    [](const state::AppState& state, web::page::LoadedPage page, TeamScope scope,
                       std::optional<std::string_view> query) {
                        ZeduvasQuery list = zeduvas::read_zeduvas_query(query);
                        list.path = "/dashboard/team/zeduvas";
                        list.community = true;
                        // Both team values are taken from the scope before the return below moves
                        // it. With a lone team only list_team is filled in.
                        list.team = scope.list_team;
                        list.link_team = scope.team_id;
                        list.section = contract::ListSection::team;
                        return zeduvas::zeduvas_view(state, std::move(page), std::move(list), std::move(scope));
                    });
}
