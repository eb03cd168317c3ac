#include "core/team/pages.h"

#include "core/team/forms.h"
#include "core/team/team_actions.h"
#include "core/error/api_errors.h"
#include "core/page/loading.h"
#include "web/forms/extract.h"

#include "contract/client/teams.h"
#include "i18n/localizer.h"

#include "base/white_space.h"

namespace {

using contract::ApiError;

// The error text of a name refused as a field error, or nothing when the refusal names no `name` field.
std::optional<std::string> refused_name_text(const ApiError& error, const i18n::Localizer& localizer)
{
    const auto* refused = error.get_if<ApiError::Api>();
    if (!refused || refused->status != 422)
        return std::nullopt;
    auto entry = refused->problem.errors.find("name");
    if (entry == refused->problem.errors.end())
        return std::nullopt;
    std::string_view code = entry->second.empty() ? std::string_view("name.invalid") : entry->second.front();
    return i18n::localizer::error_text(localizer, code);
}

} // namespace

web::Response routes::team::team_page(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto teams = contract::client::get_my_teams(*state.api, loaded->context.api);
    if (!teams)
        return web::into_response(web::error::from_api_error(teams.error()));
    return render_team_page(state, std::move(*loaded), std::move(*teams), std::nullopt);
}

web::Response routes::team::rename_team(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto form = web::forms::read_form<web::forms::NameForm>(request);
    if (!form)
        return std::move(form.error());
    auto team_id = read_id(request.param("team_id").value_or(""));
    if (!team_id)
        return web::into_response(web::NotFound{});

    std::string_view trimmed = base::trim_white_space(form->name);
    std::optional<std::string> name;
    if (!trimmed.empty())
        name = std::string(trimmed);
    auto renamed = contract::client::rename_team(*state.api, loaded->context.api, *team_id, name);
    if (renamed)
        return back_to_team_page(state, "flash-team-renamed");

    auto error_text = refused_name_text(renamed.error(), *loaded->frame.language.localizer);
    if (!error_text)
        return finish_team_action(state, renamed, "flash-team-renamed");
    auto teams = contract::client::get_my_teams(*state.api, loaded->context.api);
    if (!teams)
        return web::into_response(web::error::from_api_error(teams.error()));
    return render_team_page(state, std::move(*loaded), std::move(*teams),
                            RefusedRename{std::move(form->name), std::move(*error_text), *team_id});
}

web::Response routes::team::create_invite_link(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto team_id = read_id(request.param("team_id").value_or(""));
    if (!team_id)
        return web::into_response(web::NotFound{});
    // The new code is read to know the answer is whole; the team page shows it from the team list.
    auto link = contract::client::create_invite_link(*state.api, loaded->context.api, *team_id);
    base::Result<void, ApiError> outcome;
    if (!link)
        outcome = base::unexpected(std::move(link.error()));
    return finish_team_action(state, outcome, "flash-team-link-created");
}

web::Response routes::team::delete_invite_link(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto team_id = read_id(request.param("team_id").value_or(""));
    if (!team_id)
        return web::into_response(web::NotFound{});
    return finish_team_action(state, contract::client::delete_invite_link(*state.api, loaded->context.api, *team_id),
                              "flash-team-link-deleted");
}
