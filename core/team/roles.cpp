#include "core/team/roles.h"

#include "core/team/forms.h"
#include "core/team/team_actions.h"
#include "core/team/templates/team_role.h"
#include "core/page/loading.h"
#include "core/page/render.h"
#include "web/forms/extract.h"

#include "contract/client/teams.h"
#include "i18n/localizer.h"

namespace {

contract::TeamRole role_of(std::string_view word)
{
    if (word == "coach")
        return contract::TeamRole::coach;
    if (word == "player")
        return contract::TeamRole::player;
    return contract::TeamRole::unknown;
}

} // namespace

web::Response routes::team::role_page(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto found = find_owned_member(state, loaded->context, request.param("team_id").value_or(""),
                                   request.param("user_id").value_or(""));
    if (!found)
        return web::into_response(std::move(found.error()));
    RolePageView view;
    view.title = i18n::localizer::text_with_args(*loaded->frame.language.localizer, "team-role-title",
                                                 {{"name", found->member.display_name}});
    view.frame = std::move(loaded->frame);
    view.me = std::move(loaded->context.me);
    view.section = "team";
    view.action =
        "/dashboard/team/" + found->team.id.to_string() + "/members/" + found->member.user_id.to_string() + "/role";
    view.role = found->member.role;
    return web::page::render_answer(::team::templates::render_team_role, view);
}

web::Response routes::team::change_role(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto form = web::forms::read_form<web::forms::RoleForm>(request);
    if (!form)
        return std::move(form.error());
    auto team = read_id(request.param("team_id").value_or(""));
    auto user = read_id(request.param("user_id").value_or(""));
    if (!team || !user)
        return web::into_response(web::NotFound{});
    auto changed =
        contract::client::set_member_role(*state.api, loaded->context.api, *team, *user, role_of(form->role));
    return finish_team_action(state, changed, "flash-team-role-changed");
}
