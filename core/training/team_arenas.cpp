/*
 * Answers the arenas tab of a team: loads the page, fetches the player's teams, picks one and
 * hands the shared arena list a scope bound to it. ordered_teams runs before choose_team, because
 * the default choice is the first of the ordered list and so an owned team when there is one. A
 * failed load or fetch returns its own response at once, and a player without teams is redirected.
 */
#include "core/training/team_arenas.h"

#include "core/error/api_errors.h"
#include "core/page/loading.h"
#include "core/page/render.h"
#include "core/training/arena_pages.h"
#include "core/training/copies.h"

#include "contract/client/teams.h"

#include "base/percent_encoding.h"
#include "base/uuid.h"

#include <algorithm>

std::vector<contract::Team> routes::training::team::ordered_teams(std::vector<contract::Team> teams)
{
    std::stable_partition(teams.begin(), teams.end(), [](const contract::Team& team) { return team.i_own; });
    return teams;
}

std::optional<contract::Team> routes::training::team::choose_team(const std::vector<contract::Team>& ordered,
                                                                  std::optional<std::string_view> query)
{
    if (ordered.empty())
        return std::nullopt;
    // The first team pair decides and ends the loop, even when its value is no valid id or names
    // none of the teams; a later pair is not considered.
    for (const auto& [key, value] : base::form_urldecode(query.value_or(""))) {
        if (key != "team")
            continue;
        if (auto id = base::Uuid::parse(value)) {
            for (const auto& team : ordered) {
                if (team.id == *id)
                    return team;
            }
        }
        break;
    }
    return ordered.front();
}

web::Response routes::training::team::team_arenas_tab(const state::AppState& state, web::Request& request)
{
    constexpr std::string_view tab_path = "/dashboard/team/arenas";
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    std::optional<std::string_view> query;
    if (request.has_query())
        query = request.query();
    auto teams = contract::client::get_my_teams(*state.api, loaded->context.api);
    if (!teams)
        return web::into_response(web::error::from_api_error(teams.error()));
    auto ordered = ordered_teams(std::move(teams->teams));
    auto chosen = choose_team(ordered, query);
    if (!chosen)
        return web::Response::see_other("/dashboard/team");

    ::training::views::TeamScope scope;
    scope.action = loaded->frame.language.link_prefix + std::string(tab_path);
    scope.tab = "arenas";
    // With a single team the scope gets no choices and no team_id; list_team below is set either
    // way.
    if (ordered.size() >= 2) {
        // The flag is changed on a copy, so ordered and chosen keep the answer's value.
        contract::MyTeams all{ordered};
        for (auto& team : all.teams)
            team.library_open = true; // every team of the player is a choice here, open library or not
        for (auto& choice : copies::team_choices(all, *loaded->frame.language.localizer))
            scope.choices.push_back({choice.value, choice.label, choice.value == chosen->id.to_string()});
        scope.team_id = chosen->id;
    }
    scope.list_team = chosen->id;
    routes::training::ArenaListQuery list = arenas::read_list_query(query);
    // A section from the query is dropped, since this tab fixes the list to the team section.
    list.section.reset();
    list.fixed_section = contract::ListSection::team;
    // The loaded page is given away here, so its language data has to be read before this call.
    auto page = arenas::arenas_view(state, std::move(*loaded), std::move(list), std::move(scope), tab_path);
    if (!page)
        return web::into_response(std::move(page.error()));
    return web::page::html_answer(std::move(*page));
}
