/*
 * Takes a team request from the ids in its path to a team or member, and from the outcome of an
 * API call to a flash or an error. The finders parse an id before they look it up, and answer a
 * missing team and one the player may not manage alike with NotFound. finish_team_action turns a
 * refusal into a code and the code into a message id, which becomes the flash of the redirect. The
 * render functions move the loaded page into a view and hand that to a template.
 */
#include "core/team/team_actions.h"

#include "core/team/team_view.h"
#include "core/team/templates/team.h"
#include "core/team/templates/team_confirm.h"
#include "core/error/api_errors.h"
#include "core/page/render.h"

#include "contract/client/teams.h"
#include "i18n/localizer.h"
#include "i18n/texts.h"

#include <algorithm>
#include <array>

namespace {

using contract::ApiError;

constexpr std::string_view section_word = "team";

// The codes of refusals that the team page shows as its flash whatever the status.
constexpr std::array<std::string_view, 7> known_codes{
    "team.paused",          "team.not_found",        "team.not_owner",          "team.already_owner",
    "team.owner_has_team",  "team.member_not_found", "team.cannot_remove_owner",
};

// The first field error that names the name or the role, else the problem's own code.
std::string validation_code(const contract::Problem& problem)
{
    // Codes other than these two are passed over. A problem whose field errors hold "role.invalid"
    // gives that code; one with only other field codes falls through to its own code.
    for (const auto& [field, codes] : problem.errors) {
        for (const std::string& code : codes) {
            if (code == "name.invalid" || code == "role.invalid")
                return code;
        }
    }
    return problem.code;
}

// The error code of a refusal that ends in a flash, or nothing when the refusal is the page's error.
std::optional<std::string> flash_code(const ApiError::Api& refused)
{
    // The status is looked at before the code, so a 422 or 429 ends in a flash even when its code
    // is not in known_codes.
    switch (refused.status) {
    case 422:
        return validation_code(refused.problem);
    case 429:
        return "rate_limited";
    default:
        // A 409 with "team.paused", for example, gives that code, while an unlisted code gives
        // nothing and so leads to the error page.
        if (std::find(known_codes.begin(), known_codes.end(), refused.problem.code) != known_codes.end())
            return refused.problem.code;
        return std::nullopt;
    }
}

} // namespace

std::optional<base::Uuid> routes::team::read_id(std::string_view text)
{
    auto id = base::Uuid::parse(text);
    if (!id)
        return std::nullopt;
    return *id;
}

base::Result<contract::Team, web::WebError> routes::team::find_team(const state::AppState& state,
                                                                   const web::page::PageContext& context,
                                                                   std::string_view team_id)
{
    auto id = read_id(team_id);
    if (!id)
        return base::unexpected(web::NotFound{});
    auto teams = contract::client::get_my_teams(*state.api, context.api);
    if (!teams)
        return base::unexpected(web::error::from_api_error(teams.error()));
    // The list is local to this call, so the matching team can be moved out of it instead of
    // copied.
    for (contract::Team& team : teams->teams) {
        if (team.id == *id)
            return std::move(team);
    }
    return base::unexpected(web::NotFound{});
}

base::Result<routes::team::OwnedMember, web::WebError> routes::team::find_owned_member(
    const state::AppState& state, const web::page::PageContext& context, std::string_view team_id,
    std::string_view user_id)
{
    // Parsed before the team is looked up, so a malformed user id costs no API call.
    auto user = read_id(user_id);
    if (!user)
        return base::unexpected(web::NotFound{});
    contract::Team team = TRY(find_team(state, context, team_id));
    if (!team.i_own)
        return base::unexpected(web::NotFound{});
    for (const contract::TeamPerson& member : team.members.rows) {
        if (member.user_id == *user) {
            // The copy has to be made before the team is moved, because member refers to an
            // element of team.members.rows.
            contract::TeamPerson found = member;
            return OwnedMember{std::move(team), std::move(found)};
        }
    }
    return base::unexpected(web::NotFound{});
}

web::Response routes::team::back_to_team_page(const state::AppState& state, std::string_view flash_id)
{
    state::set_flash(state, {std::string(flash_id), false});
    return web::Response::see_other("/dashboard/team");
}

web::Response routes::team::finish_team_action(const state::AppState& state,
                                              const base::Result<void, contract::ApiError>& outcome,
                                              std::string_view success_id)
{
    if (outcome)
        return back_to_team_page(state, success_id);
    // Only an error of the Api kind has a status and a problem to judge. For the others code stays
    // empty and the error page is the answer.
    const auto* refused = outcome.error().get_if<ApiError::Api>();
    std::optional<std::string> code = refused ? flash_code(*refused) : std::nullopt;
    if (!code)
        return web::into_response(web::error::from_api_error(outcome.error()));
    std::string id = i18n::localizer::error_id(*code);
    auto registry = i18n::texts::current_texts(*state.texts);
    auto localizer = i18n::texts::localizer_for(*registry, state::locale(state));
    // A code that the localizer has no message for gets the general text, so the flash id is
    // either one found here or error-unknown.
    if (!i18n::localizer::has_message(*localizer, id))
        id = "error-unknown";
    return back_to_team_page(state, id);
}

web::Response routes::team::render_team_page(const state::AppState& state, web::page::LoadedPage loaded,
                                            contract::MyTeams teams, std::optional<RefusedRename> refused)
{
    TeamPageView view{std::move(loaded.frame), std::move(loaded.context.me), std::string(section_word), {}};
    // show_teams reads the player and the localizer out of the view, so the frame and the account
    // must already be in place.
    show_teams(view, std::move(teams), state.config->app_url);
    if (refused) {
        // Runs after show_teams, which creates the entries searched here and fills name_value with
        // the stored name that the typed one replaces.
        for (TeamView& team : view.teams) {
            if (team.id != refused->team_id)
                continue;
            team.name_value = std::move(refused->name);
            team.name_error = std::move(refused->error);
            break;
        }
    }
    return web::page::render_answer(::team::templates::render_team, view);
}

web::Response routes::team::render_confirm_page(web::page::LoadedPage loaded, std::string title, std::string prompt,
                                               std::string action, std::string submit)
{
    // The values follow the order of the fields in ConfirmPageView. The last five are all strings,
    // so two of them swapped would still compile.
    ConfirmPageView view{std::move(loaded.frame), std::move(loaded.context.me), std::string(section_word),
                         std::move(title), std::move(prompt), std::move(action), std::move(submit)};
    return web::page::render_answer(::team::templates::render_team_confirm, view);
}
