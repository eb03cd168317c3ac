/*
 * Answers the posts that copy a set or an arena to a team or to the player, start a team's set,
 * and add an arena to a set; it also lists the teams a copy can go to. A handler opens the page
 * context and the form, reads its ids, calls the service and redirects. A refusal whose code is in
 * the handler's list becomes a flash message, another one an error response. Adding to an existing
 * set reads, changes and writes back the set's document, and the helpers before that handler work
 * out the new id list, the revision and the body.
 */
#include "core/training/copies.h"

#include "core/error/api_errors.h"
#include "core/http/flash_for_api_error.h"
#include "core/http/links.h"
#include "core/http/redirect_with_flash.h"
#include "core/page/loading.h"
#include "core/page/render.h"
#include "core/training/forms.h"
#include "core/training/list_rules.h"
#include "core/training/set_body.h"

#include "web/forms/extract.h"
#include "web/safe_back_path.h"

#include "contract/client/arenas.h"
#include "contract/client/teams.h"

#include "base/utf8.h"
#include "base/uuid.h"
#include "base/white_space.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

using training::views::TeamChoice;

// Refusals that a copy or a new team set turns into a flash message; a code not listed here gets
// the response of from_api_error.
constexpr std::array<std::string_view, 9> copy_codes{
    "set.invalid",       "set.not_found",      "set.not_owner",           "team.not_found",      "arena.not_found",
    "arena.not_owner",   "set.unknown_arenas", "set.too_many_arenas",     "arena.format_mismatch"};
// The list for adding to a set. Adding to an existing set sends a revision with its update, which
// the copies do not, and arena.revision_moved_on stands in this list alone.
constexpr std::array<std::string_view, 5> add_codes{"set.invalid", "set.not_found", "set.not_owner",
                                                    "set.unknown_arenas", "arena.revision_moved_on"};
// The same limit as max_name in core/training/builder_rules.h, also counted in characters after
// trimming. The two have to change together, or a name accepted here could be refused by the
// builder's settings form.
constexpr std::size_t longest_set_name = 80;

// A team id from a form: white space trimmed, then any standard UUID form.
std::optional<base::Uuid> form_team(std::string_view text)
{
    auto id = base::Uuid::parse(base::trim_white_space(text));
    if (!id)
        return std::nullopt;
    return *id;
}

std::string team_sets_path(const base::Uuid& team)
{
    return "/dashboard/team/sets?team=" + team.to_string();
}

std::string arena_page_path(std::string_view arena)
{
    return "/dashboard/arenas/" + web::encode_path_segment(arena);
}

// What every copy reads first: the page context (a failure is the answer), then the form.
template <typename Form>
struct Opened {
    web::page::PageContext context;
    Form form;
};

template <typename Form>
base::Result<Opened<Form>, web::Response> open(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    // The two failures differ in type: a failed page load is an error still to be turned into a
    // response, while a failed form read already is one.
    if (!loaded)
        return base::unexpected(web::into_response(std::move(loaded.error())));
    auto form = web::forms::read_form<Form>(request);
    if (!form)
        return base::unexpected(std::move(form).error());
    return Opened<Form>{std::move(loaded->context), std::move(*form)};
}

web::Response not_found()
{
    return web::into_response(web::NotFound{});
}

} // namespace

std::vector<TeamChoice> routes::training::copies::team_choices(const contract::MyTeams& teams,
                                                               const i18n::Localizer& localizer)
{
    std::vector<contract::Team> open;
    for (const auto& team : teams.teams) {
        if (team.library_open)
            open.push_back(team);
    }
    // Puts the player's own teams first. It must be stable to keep the given order within both
    // groups: A, B (own), C, D (own) becomes B, D, A, C.
    std::stable_partition(open.begin(), open.end(), [](const contract::Team& team) { return team.i_own; });
    return ::team::team_choices(open, std::nullopt, localizer);
}

base::Result<std::vector<TeamChoice>, web::WebError> routes::training::copies::load_my_teams(
    const contract::client::ApiClient& client, const contract::client::RequestContext& context,
    const i18n::Localizer& localizer, bool wanted)
{
    // Returns before any request is made, so a page that does not offer the teams pays nothing for
    // them.
    if (!wanted)
        return std::vector<TeamChoice>();
    auto teams = web::page::optional_part(contract::client::get_my_teams(client, context),
                                          "the player's teams");
    if (!teams)
        return base::unexpected(std::move(teams.error()));
    // The result has two layers: an error has gone to the caller above, while an absent part gives
    // the same empty list as unwanted teams, so the page can still be drawn.
    if (!*teams)
        return std::vector<TeamChoice>();
    return team_choices(**teams, localizer);
}

web::Response routes::training::copies::copy_failed_redirect(const state::AppState& state,
                                                              const contract::ApiError& error,
                                                              const std::optional<std::string>& next,
                                                              std::string_view fallback)
{
    if (auto flash = web::flash_for_api_error(error, copy_codes))
        return web::redirect_with_flash(state, *flash, next, fallback);
    return web::into_response(web::error::from_api_error(error));
}

web::Response routes::training::copies::new_team_set(const state::AppState& state, web::Request& request)
{
    auto opened = open<web::forms::NewTeamSetForm>(state, request);
    if (!opened)
        return std::move(opened).error();
    auto team = form_team(opened->form.team);
    if (!team)
        return not_found();
    // Worked out before the name check, since a refused name and a refused call both lead back to
    // this page.
    std::string back = team_sets_path(*team);
    std::string name(base::trim_white_space(opened->form.name));
    std::size_t length = base::utf8_character_count(name);
    // A name that is empty or too long is refused here, before any call that would create the set.
    if (length == 0 || length > longest_set_name) {
        state::set_flash(state, {"builder-error-name", true});
        return web::Response::see_other(back);
    }
    base::json::Object body;
    body.insert_or_assign("Name", std::move(name));
    // The new set starts without arenas; the list is sent as an empty array and not left out.
    body.insert_or_assign("ArenaIds", base::json::Array());
    auto created = contract::client::arenas::create_team_set(*state.api, opened->context.api, *team,
                                                             base::json::Value(std::move(body)));
    // No next is passed on, so the team's sets page is the one place named for a listed refusal to
    // return to.
    if (!created)
        return copy_failed_redirect(state, created.error(), std::nullopt, back);
    return web::Response::see_other("/dashboard/my-sets/" + created->id.to_string() + "?section=team");
}

web::Response routes::training::copies::copy_set_to_team(const state::AppState& state, web::Request& request)
{
    auto opened = open<web::forms::CopyToTeamForm>(state, request);
    if (!opened)
        return std::move(opened).error();
    // A missing parameter is read as empty text, which is no UUID, so it ends as not found like a
    // malformed id.
    auto set = base::Uuid::parse(request.param("id").value_or(""));
    if (!set)
        return not_found();
    auto team = form_team(opened->form.team);
    if (!team)
        return not_found();
    auto copied = contract::client::arenas::copy_set_to_team(*state.api, opened->context.api, *set, *team);
    // A refusal names the source set's page as fallback, where the copy was asked for; success
    // goes on to the team's list, where the copy now stands.
    if (!copied)
        return copy_failed_redirect(state, copied.error(), opened->form.next, "/dashboard/sets/" + set->to_string());
    state::set_flash(state, {"flash-team-set-copied", false});
    return web::Response::see_other(team_sets_path(*team));
}

web::Response routes::training::copies::copy_arena_to_team(const state::AppState& state, web::Request& request)
{
    auto opened = open<web::forms::CopyToTeamForm>(state, request);
    if (!opened)
        return std::move(opened).error();
    // Unlike a set id, the arena id stays text and is not parsed here, so an unknown one is left
    // for the service to refuse. arena_page_path encodes it before it becomes part of an address.
    std::string arena(request.param("id").value_or(""));
    auto team = form_team(opened->form.team);
    if (!team)
        return not_found();
    auto copied = contract::client::arenas::copy_arena(*state.api, opened->context.api, arena, *team);
    if (!copied)
        return copy_failed_redirect(state, copied.error(), opened->form.next, arena_page_path(arena));
    state::set_flash(state, {"flash-team-arena-copied", false});
    return web::Response::see_other("/dashboard/team/arenas?team=" + team->to_string());
}

web::Response routes::training::copies::copy_arena_to_mine(const state::AppState& state, web::Request& request)
{
    // The form's team, if any, is read and left alone: this copy always goes to the player's own arenas.
    auto opened = open<web::forms::CopyToTeamForm>(state, request);
    if (!opened)
        return std::move(opened).error();
    std::string arena(request.param("id").value_or(""));
    auto copied = contract::client::arenas::copy_arena(*state.api, opened->context.api, arena, std::nullopt);
    if (!copied)
        return copy_failed_redirect(state, copied.error(), opened->form.next, arena_page_path(arena));
    state::set_flash(state, {"flash-arena-copied-out", false});
    // Leads to the new copy by the id the service returned, not to the arena named in the request.
    return web::Response::see_other(arena_page_path(copied->id));
}

std::optional<std::vector<std::string>> routes::training::builder::arena_ids_with(const base::json::Value& document,
                                                                                   std::string_view arena)
{
    std::vector<std::string> ids = read_arena_ids(document);
    // None means the arena is already in the set, not that reading failed. Otherwise it goes to
    // the end, so the other arenas keep their positions.
    if (std::find(ids.begin(), ids.end(), arena) != ids.end())
        return std::nullopt;
    ids.emplace_back(arena);
    return ids;
}

std::optional<std::int32_t> routes::training::builder::document_revision(const base::json::Value& document)
{
    const auto* object = document.get_if<base::json::Object>();
    const auto* revision = object ? object->find("Revision") : nullptr;
    if (!revision)
        return std::nullopt;
    // A whole number may be held as unsigned or as signed, so both are tried, and the range is
    // checked before the cast so that nothing is cut off. 7 gives 7, while 2147483648 is one past
    // INT32_MAX and gives none, as does a value of another type.
    if (const auto* positive = revision->get_if<std::uint64_t>()) {
        if (*positive <= static_cast<std::uint64_t>(INT32_MAX))
            return static_cast<std::int32_t>(*positive);
        return std::nullopt;
    }
    if (const auto* signed_value = revision->get_if<std::int64_t>()) {
        if (*signed_value >= INT32_MIN && *signed_value <= INT32_MAX)
            return static_cast<std::int32_t>(*signed_value);
    }
    return std::nullopt;
}

base::json::Value routes::training::builder::body_with_arena_ids(base::json::Value document,
                                                                 const std::vector<std::string>& ids)
{
    base::json::Value body = write_set_body(std::move(document));
    base::json::Array list;
    for (const auto& id : ids)
        list.emplace_back(id);
    // Comes after write_set_body, so this list replaces any "ArenaIds" the body already has. A
    // body that is not an object is returned without the ids.
    if (auto* object = body.get_if<base::json::Object>())
        object->insert_or_assign("ArenaIds", base::json::Value(std::move(list)));
    return body;
}

web::Response routes::training::builder::add_to_set(const state::AppState& state, web::Request& request)
{
    auto opened = open<web::forms::AddToSetForm>(state, request);
    if (!opened)
        return std::move(opened).error();
    std::string arena(request.param("id").value_or(""));
    const auto& api = opened->context.api;
    const auto& next = opened->form.next;
    constexpr std::string_view fallback = "/dashboard/sets";
    // Shared by the calls that create, fetch and update the set. It captures by reference, so it
    // must not be kept beyond this request.
    auto refusal = [&](const contract::ApiError& error) {
        if (auto flash = web::flash_for_api_error(error, add_codes))
            return web::redirect_with_flash(state, *flash, next, fallback);
        return web::into_response(web::error::from_api_error(error));
    };

    // "new" is no UUID, so this choice has to be handled before the parse below, which would
    // answer it with not found.
    if (opened->form.set == "new") {
        contract::ArenaListQuery lookup;
        lookup.ids = arena;
        auto listed = contract::client::arenas::list_arenas(*state.api, api, lookup);
        // A failed lookup does not go through refusal: it gets the error response even when its
        // code is in add_codes.
        if (!listed)
            return web::into_response(web::error::from_api_error(listed.error()));
        // The row is matched by its exact id before its name is used. An answer without this arena
        // ends in a flash message, and no set is created.
        auto found = std::find_if(listed->items.begin(), listed->items.end(),
                                  [&](const contract::ArenaSummary& item) { return item.id == arena; });
        if (found == listed->items.end())
            return web::redirect_with_flash(state, "error-set-unknown_arenas", next, fallback);
        base::json::Object body;
        // The new set is named after the arena, cut to a set's name by trim_set_name, and holds
        // that one arena.
        body.insert_or_assign("Name", trim_set_name(found->name));
        base::json::Array ids;
        ids.emplace_back(arena);
        body.insert_or_assign("ArenaIds", base::json::Value(std::move(ids)));
        auto created = contract::client::arenas::create_set(*state.api, api, base::json::Value(std::move(body)));
        if (!created)
            return refusal(created.error());
        return web::redirect_with_flash(state, "set-flash-created", next, fallback);
    }

    auto set = base::Uuid::parse(opened->form.set);
    if (!set)
        return not_found();
    auto fetched = contract::client::arenas::get_set(*state.api, api, *set, std::nullopt);
    if (!fetched)
        return refusal(fetched.error());
    // The fetch can succeed with something other than a document; without one there is no list to
    // extend, so the request ends as unexpected.
    auto* document = std::get_if<contract::client::SetDocument>(&*fetched);
    if (!document)
        return web::into_response(web::Unexpected{});
    auto ids = arena_ids_with(document->set, arena);
    // Stops before the update, so adding an arena twice does not write the set again.
    if (!ids)
        return web::redirect_with_flash(state, "set-flash-arena-already", next, fallback);
    // Read from the same document as the ids, so both describe one state of the set. Without a
    // usable revision nothing is sent.
    auto revision = document_revision(document->set);
    if (!revision)
        return web::into_response(web::Unexpected{});
    // The document is moved away here, so the ids and the revision have to be taken from it
    // earlier; both are copies and stay valid. The rest of the document travels through
    // body_with_arena_ids, which puts in the longer list.
    auto updated = contract::client::arenas::update_set(*state.api, api, *set, *revision,
                                                        body_with_arena_ids(std::move(document->set), *ids));
    if (!updated)
        return refusal(updated.error());
    return web::redirect_with_flash(state, "set-flash-arena-added", next, fallback);
}
