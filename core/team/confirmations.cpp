#include "core/team/confirmations.h"

#include "core/team/team_actions.h"
#include "core/team/team_view.h"
#include "core/page/loading.h"

#include "contract/client/teams.h"
#include "i18n/localizer.h"

namespace {

using contract::ApiError;

std::string member_path(const base::Uuid& team, const base::Uuid& user, std::string_view action)
{
    return "/dashboard/team/" + team.to_string() + "/members/" + user.to_string() + std::string(action);
}

// A member who is no longer on the team is what leaving and removing ask for, so that refusal ends like success.
bool already_gone(const base::Result<void, ApiError>& outcome)
{
    if (outcome)
        return false;
    const auto* refused = outcome.error().get_if<ApiError::Api>();
    return refused && refused->status == 404 && refused->problem.code == "team.member_not_found";
}

struct Ids {
    base::Uuid team;
    base::Uuid user;
};

std::optional<Ids> read_ids(const web::Request& request)
{
    auto team = routes::team::read_id(request.param("team_id").value_or(""));
    auto user = routes::team::read_id(request.param("user_id").value_or(""));
    if (!team || !user)
        return std::nullopt;
    return Ids{*team, *user};
}

// The confirmation page of a member of a team the player owns, never of the owner's own entry.
template <typename Texts>
web::Response member_page(const state::AppState& state, web::Request& request, Texts texts)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto found = routes::team::find_owned_member(state, loaded->context, request.param("team_id").value_or(""),
                                                 request.param("user_id").value_or(""));
    if (!found)
        return web::into_response(std::move(found.error()));
    if (found->member.owner)
        return web::into_response(web::NotFound{});
    return texts(std::move(*loaded), *found);
}

} // namespace

web::Response routes::team::leave_page(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto team = find_team(state, loaded->context, request.param("team_id").value_or(""));
    if (!team)
        return web::into_response(std::move(team.error()));
    if (team->i_own)
        return web::into_response(web::NotFound{});
    const i18n::Localizer& localizer = *loaded->frame.language.localizer;
    std::string name = ::team::display_name(*team, localizer);
    return render_confirm_page(std::move(*loaded), i18n::localizer::text(localizer, "team-confirm-leave-title"),
                               i18n::localizer::text_with_args(localizer, "team-confirm-leave-prompt", {{"team", name}}),
                               "/dashboard/team/" + team->id.to_string() + "/leave",
                               i18n::localizer::text(localizer, "team-confirm-leave-submit"));
}

web::Response routes::team::leave_team(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto team = read_id(request.param("team_id").value_or(""));
    if (!team)
        return web::into_response(web::NotFound{});
    auto left = contract::client::team_member_request(*state.api, loaded->context.api, *team, loaded->context.me.id);
    if (already_gone(left))
        return back_to_team_page(state, "flash-team-left");
    return finish_team_action(state, left, "flash-team-left");
}

web::Response routes::team::remove_page(const state::AppState& state, web::Request& request)
{
    return member_page(state, request, [](web::page::LoadedPage loaded, const OwnedMember& found) {
        const i18n::Localizer& localizer = *loaded.frame.language.localizer;
        return render_confirm_page(
            std::move(loaded), i18n::localizer::text(localizer, "team-confirm-remove-title"),
            i18n::localizer::text_with_args(localizer, "team-confirm-remove-prompt",
                                            {{"name", found.member.display_name}}),
            member_path(found.team.id, found.member.user_id, "/remove"),
            i18n::localizer::text(localizer, "team-confirm-remove-submit"));
    });
}

web::Response routes::team::remove_member(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto ids = read_ids(request);
    if (!ids)
        return web::into_response(web::NotFound{});
    auto removed = contract::client::team_member_request(*state.api, loaded->context.api, ids->team, ids->user);
    if (already_gone(removed))
        return back_to_team_page(state, "flash-team-member-removed");
    return finish_team_action(state, removed, "flash-team-member-removed");
}

web::Response routes::team::hand_over_page(const state::AppState& state, web::Request& request)
{
    return member_page(state, request, [](web::page::LoadedPage loaded, const OwnedMember& found) {
        const i18n::Localizer& localizer = *loaded.frame.language.localizer;
        std::string team = ::team::display_name(found.team, localizer);
        return render_confirm_page(
            std::move(loaded), i18n::localizer::text(localizer, "team-confirm-hand-over-title"),
            i18n::localizer::text_with_args(localizer, "team-confirm-hand-over-prompt",
                                            {{"team", team}, {"name", found.member.display_name}}),
            member_path(found.team.id, found.member.user_id, "/hand-over"),
            i18n::localizer::text(localizer, "team-confirm-hand-over-submit"));
    });
}

web::Response routes::team::hand_over_team(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto ids = read_ids(request);
    if (!ids)
        return web::into_response(web::NotFound{});
    return finish_team_action(state,
                              contract::client::hand_over_team(*state.api, loaded->context.api, ids->team, ids->user),
                              "flash-team-handed-over");
}
