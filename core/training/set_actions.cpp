/*
 * Carries out the copy, save and unsave forms against the service and answers with a redirect or
 * an error. Each handler begins with open_action, which gives it checked input or a finished
 * response to return as it is. When a service call fails, refusal decides between a message on the
 * previous page and an error page, using the codes the handler passes. Saving and unsaving lead
 * back to the form's `next`, while a copy reads the source set, creates a new one and leads to
 * that.
 */
#include "core/training/set_actions.h"

#include "core/error/api_errors.h"
#include "core/http/flash_for_api_error.h"
#include "core/http/redirect_with_flash.h"
#include "core/page/language_context.h"
#include "core/page/loading.h"
#include "core/training/forms.h"
#include "core/training/set_body.h"

#include "web/forms/extract.h"

#include "i18n/localizer.h"
#include "i18n/texts.h"

#include "contract/client/arenas.h"
#include "contract/client/training.h"

#include "base/uuid.h"

#include <initializer_list>
#include <span>
#include <string_view>

namespace {

constexpr std::string_view sets_path = "/dashboard/sets";

// What every action reads first: the player's context, the form and the set's id.
struct SetAction {
    web::page::PageContext context;
    web::forms::SetActionForm form;
    base::Uuid set;
};

base::Result<SetAction, web::Response> open_action(const state::AppState& state, web::Request& request)
{
    auto context = web::page::load_context(request, state);
    if (!context)
        return base::unexpected(web::into_response(std::move(context.error())));
    auto form = web::forms::read_form<web::forms::SetActionForm>(request);
    if (!form)
        return base::unexpected(std::move(form).error());
    // The id is checked before any call, so a text that is no set id never reaches the service.
    auto set = base::Uuid::parse(request.param("id").value_or(""));
    // A path without an id was read as empty text above, which is no UUID either, so both cases
    // answer not found.
    if (!set)
        return base::unexpected(web::into_response(web::NotFound{}));
    return SetAction{std::move(*context), std::move(*form), *set};
}

// The refusal as a message back to the page, or the page's error.
web::Response refusal(const state::AppState& state, const SetAction& action, const contract::ApiError& error,
                      std::initializer_list<std::string_view> codes)
{
    // The span looks into the caller's braced list, which lives only until this call returns, so
    // nothing may hold on to it. When no message comes back, the error is turned into an error
    // page instead.
    if (auto flash = web::flash_for_api_error(error, std::span<const std::string_view>(codes.begin(), codes.size())))
        return web::redirect_with_flash(state, *flash, action.form.next, sets_path);
    return web::into_response(web::error::from_api_error(error));
}

} // namespace

web::Response routes::training::sets::copy_set(const state::AppState& state, web::Request& request)
{
    auto action = open_action(state, request);
    if (!action)
        return std::move(action).error();
    auto fetched = contract::client::arenas::get_set(*state.api, action->context.api, action->set, std::nullopt);
    if (!fetched)
        return refusal(state, *action, fetched.error(), {"set.not_found"});
    // The fetch can succeed with something other than a document. There is nothing to copy then,
    // so the action stops before it creates a set.
    const auto* source = std::get_if<contract::client::SetDocument>(&*fetched);
    if (!source)
        return web::into_response(web::Unexpected{});

    auto texts = i18n::texts::current_texts(*state.texts);
    auto language = web::page::language_context(texts, state::locale(state));
    // The source's name is put into the localized copy text first and cut afterwards, because the
    // added words can push it over the limit: 78 characters with 7 more make 85, which are cut to
    // 80.
    std::string name = builder::trim_set_name(i18n::localizer::text_with_args(
        *language.localizer, "set-copy-name", {{"name", source_name(source->set)}}));
    auto created = contract::client::arenas::create_set(*state.api, action->context.api,
                                                        copy_body(source->set, std::move(name)));
    if (!created)
        return refusal(state, *action, created.error(), {"set.invalid", "set.unknown_arenas"});
    // Set only after the service has created the set, so a refused copy never announces success.
    // The redirect is built by hand because it leads to the new set and ignores `next`.
    state::set_flash(state, {"set-flash-copied", false});
    return web::Response::see_other("/dashboard/my-sets/" + created->id.to_string());
}

web::Response routes::training::sets::save_set(const state::AppState& state, web::Request& request)
{
    auto action = open_action(state, request);
    if (!action)
        return std::move(action).error();
    auto saved = contract::client::training::save_set(*state.api, action->context.api, action->set);
    // Unlike unsaving, saving can also be refused because the set is the player's own, which is
    // shown as a message too.
    if (!saved)
        return refusal(state, *action, saved.error(), {"set.not_found", "set.own"});
    return web::redirect_with_flash(state, "set-flash-saved", action->form.next, sets_path);
}

web::Response routes::training::sets::unsave_set(const state::AppState& state, web::Request& request)
{
    auto action = open_action(state, request);
    if (!action)
        return std::move(action).error();
    auto removed = contract::client::training::unsave_set(*state.api, action->context.api, action->set);
    if (!removed)
        return refusal(state, *action, removed.error(), {"set.not_found"});
    return web::redirect_with_flash(state, "set-flash-unsaved", action->form.next, sets_path);
}
