#include "core/team/join.h"

#include "core/team/team_actions.h"
#include "core/team/team_view.h"
#include "core/team/templates/team_join.h"
#include "core/error/api_errors.h"
#include "core/page/loading.h"
#include "core/page/render.h"

#include "contract/client/teams.h"
#include "i18n/localizer.h"

namespace {

using contract::ApiError;
using routes::team::JoinDetails;
using routes::team::JoinState;
using routes::team::JoinStateKind;

web::Response render_join_page(web::page::LoadedPage loaded, std::string_view code,
                               std::optional<JoinDetails> details, JoinState state)
{
    routes::team::JoinPageView view;
    view.title = i18n::localizer::text(*loaded.frame.language.localizer, "team-join-title");
    view.frame = std::move(loaded.frame);
    view.action = "/team/join/" + std::string(code);
    view.details = std::move(details);
    view.state = std::move(state);
    return web::page::render_answer(::team::templates::render_team_join, view);
}

bool refused_with(const ApiError::Api* refused, std::uint16_t status, std::string_view code)
{
    return refused && refused->status == status && refused->problem.code == code;
}

// A member of the invite's team who does not own it. Without the team's id, the team is known by its name and
// its owner's display name together.
bool is_member(const contract::Team& team, const contract::TeamInvite& invite)
{
    if (team.i_own)
        return false;
    if (invite.team_id)
        return team.id == *invite.team_id;
    if (team.name != invite.team_name)
        return false;
    for (const contract::TeamPerson& member : team.members.rows) {
        if (member.owner && member.display_name == invite.owner_display_name)
            return true;
    }
    return false;
}

JoinStateKind join_state(const std::vector<contract::Team>& teams, const contract::TeamInvite& invite,
                         std::string_view code)
{
    for (const contract::Team& team : teams) {
        if (team.i_own && team.invite_code && *team.invite_code == code)
            return JoinStateKind::Own;
    }
    for (const contract::Team& team : teams) {
        if (is_member(team, invite))
            return JoinStateKind::AlreadyMember;
    }
    return invite.notice_version <= routes::team::join_notice_version ? JoinStateKind::Join
                                                                      : JoinStateKind::UpdateNeeded;
}

} // namespace

web::Response routes::team::join_page(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    std::string code(request.param("code").value_or(""));
    // The client trims the code and refuses a malformed one like the service's 404 without sending anything.
    auto invite = contract::client::get_team_invite(*state.api, loaded->context.api, code);
    if (!invite) {
        const auto* refused = invite.error().get_if<ApiError::Api>();
        if (refused_with(refused, 404, "team.invite_invalid"))
            return render_join_page(std::move(*loaded), code, std::nullopt, {JoinStateKind::Inactive, {}});
        if (refused_with(refused, 429, "rate_limited")) {
            std::string text = web::error::problem_message(refused->problem, refused->retry_after,
                                                           *loaded->frame.language.localizer);
            return render_join_page(std::move(*loaded), code, std::nullopt, {JoinStateKind::Error, std::move(text)});
        }
        return web::into_response(web::error::from_api_error(invite.error()));
    }
    auto teams = contract::client::get_my_teams(*state.api, loaded->context.api);
    if (!teams)
        return web::into_response(web::error::from_api_error(teams.error()));

    JoinStateKind kind = join_state(teams->teams, *invite, code);
    std::string team = invite->team_name ? *invite->team_name
                                         : ::team::unnamed_text(*loaded->frame.language.localizer,
                                                                invite->owner_display_name);
    return render_join_page(std::move(*loaded), code, JoinDetails{std::move(team), invite->owner_display_name},
                            {kind, {}});
}

web::Response routes::team::join_team(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    std::string code(request.param("code").value_or(""));
    auto joined = contract::client::accept_team_invite(*state.api, loaded->context.api, code, join_notice_version);
    if (joined)
        return back_to_team_page(state, "flash-team-joined");

    const auto* refused = joined.error().get_if<ApiError::Api>();
    const i18n::Localizer& localizer = *loaded->frame.language.localizer;
    if (refused_with(refused, 404, "team.invite_invalid"))
        return render_join_page(std::move(*loaded), code, std::nullopt, {JoinStateKind::Inactive, {}});
    if (refused_with(refused, 409, "team.already_member"))
        return render_join_page(std::move(*loaded), code, std::nullopt, {JoinStateKind::AlreadyMember, {}});
    if (refused && refused->status == 422 && refused->problem.errors.contains("notice_version")) {
        std::string text = i18n::localizer::error_text(localizer, "notice_version.invalid");
        return render_join_page(std::move(*loaded), code, std::nullopt, {JoinStateKind::Error, std::move(text)});
    }
    if (refused_with(refused, 429, "rate_limited")) {
        std::string text = web::error::problem_message(refused->problem, refused->retry_after, localizer);
        return render_join_page(std::move(*loaded), code, std::nullopt, {JoinStateKind::Error, std::move(text)});
    }
    return web::into_response(web::error::from_api_error(joined.error()));
}
