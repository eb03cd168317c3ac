/*
 * Draws the page on which a player edits one set, and carries out the posts that change it. A
 * change to the arenas follows one path: open_post reads the context, the form and the set's id,
 * load_own_set fetches the document and checks that the player may change it, the handler edits
 * the id list, and save_set sends the whole document back with the form's revision. Saving the
 * settings is similar, but a refusal shows the form again through builder_page. Publishing,
 * unpublishing and deleting go straight to the service. Posts that succeed end in a redirect.
 */
#include "core/training/builder_page.h"

#include "core/error/api_errors.h"
#include "core/frame/notices.h"
#include "core/http/flash_for_api_error.h"
#include "core/page/load_all.h"
#include "core/page/render.h"
#include "core/training/builder_rows.h"
#include "core/training/builder_rules.h"
#include "core/training/filter_bar.h"
#include "core/training/filters_cache.h"
#include "core/training/forms.h"
#include "core/training/list_query.h"
#include "core/training/list_rules.h"
#include "core/training/page_loads.h"
#include "core/training/pager.h"
#include "core/training/play_options.h"
#include "core/training/set_body.h"
#include "core/training/templates/builder.h"

#include "web/forms/extract.h"
#include "web/safe_back_path.h"

#include "i18n/localizer.h"

#include "contract/client/arenas.h"
#include "contract/json_readers.h"

#include <spdlog/spdlog.h>
#include "base/utf8.h"
#include "base/white_space.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>

namespace {

using base::json::Value;
using routes::training::builder::BuilderPageRequest;
namespace views = ::training::views;

// The base of each set's builder path, and the place a deletion leads to when the form names no
// usable next page.
constexpr std::string_view my_sets_path = "/dashboard/my-sets";

// Codes of a refused write that the builder turns into a message for the player.
constexpr std::array<std::string_view, 5> write_codes{"set.invalid", "set.not_found", "set.not_owner",
                                                      "set.unknown_arenas", "arena.revision_moved_on"};

std::string set_path(const base::Uuid& set)
{
    return std::string(my_sets_path) + "/" + set.to_string();
}

// The set's "Revision" when it is a JSON integer within 32 bits signed.
std::optional<std::int32_t> read_revision(const Value& document)
{
    const auto* object = document.get_if<base::json::Object>();
    const Value* revision = object ? object->find("Revision") : nullptr;
    if (!revision)
        return std::nullopt;
    // An integer may be held as unsigned or as signed 64 bits, so both are tried, each against the
    // limit it can pass. 2147483647 is returned, 2147483648 gives nothing, and so does a text.
    if (const auto* positive = revision->get_if<std::uint64_t>()) {
        if (*positive <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return static_cast<std::int32_t>(*positive);
    } else if (const auto* negative = revision->get_if<std::int64_t>()) {
        if (*negative >= std::numeric_limits<std::int32_t>::min())
            return static_cast<std::int32_t>(*negative);
    }
    return std::nullopt;
}

// Replaces "ArenaIds" in its place (or adds it last) with the list as texts; a null document becomes an object.
bool write_arena_ids(Value& document, const std::vector<std::string>& ids)
{
    if (document.is_null())
        document = base::json::Object();
    // False means that the document is some other JSON kind and was left untouched. Callers must
    // not save it then, since the new list is not in it.
    auto* object = document.get_if<base::json::Object>();
    if (!object)
        return false;
    base::json::Array list;
    list.reserve(ids.size());
    for (const auto& id : ids)
        list.emplace_back(id);
    // Only this member is replaced. The others stay as the service sent them, which matters
    // because a save sends the whole document back.
    object->insert_or_assign("ArenaIds", std::move(list));
    return true;
}

// A missing Owner reads as an empty text, so a caller has to rule out an empty steam id before
// comparing; otherwise two empty texts would count as a match.
std::string owner_of(const Value& document)
{
    auto owner = routes::training::read_document_text(document, "Owner");
    return owner.value_or("");
}

// What every builder post reads first: the player's context, the form and the set's id.
template <typename Form>
struct Post {
    web::page::PageContext context;
    Form form;
    base::Uuid set;
};

// The first failing step decides the answer: context, then form, then id. The error is already a
// finished response, so a handler returns it as it is. save_settings and publish_set do these
// steps themselves, because they need a whole LoadedPage to show the builder again after a
// refusal.
template <typename Form>
base::Result<Post<Form>, web::Response> open_post(const state::AppState& state, web::Request& request)
{
    auto context = web::page::load_context(request, state);
    if (!context)
        return base::unexpected(web::into_response(std::move(context.error())));
    auto form = web::forms::read_form<Form>(request);
    if (!form)
        return base::unexpected(std::move(form).error());
    // The id is checked before any call, so a text that is no set id never reaches the service.
    auto set = base::Uuid::parse(request.param("id").value_or(""));
    if (!set)
        return base::unexpected(web::into_response(web::NotFound{}));
    return Post<Form>{std::move(*context), std::move(*form), *set};
}

// The settings form as posted, for the page that shows it again.
views::BuilderForm posted_form(const web::forms::SetSettingsForm& form)
{
    // The values are given by position, so their order has to follow the members of BuilderForm.
    // The two switches count as on when their field was posted at all, whatever its text.
    return {form.name, form.description, form.repeat, form.skip_after, form.random_order.has_value(),
            form.endless.has_value()};
}

// The set's name as its document holds it, cut as every page cuts a name of one thing.
std::string stored_name(const Value& document)
{
    return contract::cut_shown_text(routes::training::read_document_text(document, "Name").value_or(""),
                                    contract::text_limits::title)
        .text;
}

// The form shows the document's texts cut as the set's own page does: a cut one is past what a save takes
// (`max_name`, `max_description`) as the whole one was, so a save of it is refused the same way and nothing is lost.
views::BuilderForm stored_form(const Value& document)
{
    // Keeps the rule above at compile time. If both limits were 100, a stored text of 150
    // characters would be shown cut to 100, pass the save's check and overwrite the longer one.
    static_assert(contract::text_limits::title.most > ::training::builder::max_name &&
                  contract::text_limits::description.most > ::training::builder::max_description);
    views::BuilderForm form;
    form.name = stored_name(document);
    form.description =
        contract::cut_shown_text(routes::training::read_document_text(document, "Description").value_or(""),
                                 contract::text_limits::description)
            .text;
    const auto* object = document.get_if<base::json::Object>();
    // A document that is not an object shows the default play options instead of failing.
    auto options = object ? ::training::read_play_options(*object) : ::training::PlayOptions{};
    form.repeat = std::to_string(options.repeat);
    form.skip_after = std::to_string(options.auto_skip_after);
    form.random_order = options.random_order;
    form.endless = options.endless;
    return form;
}

// The service's field names in a refusal, as the settings form names them.
std::optional<std::string_view> form_field(std::string_view service_field)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> names{{
        {"Name", "name"}, {"Description", "description"}, {"Repeat", "repeat"}, {"AutoSkipAfter", "skip_after"}}};
    // Either spelling is accepted and the form's is returned: "AutoSkipAfter" and "skip_after"
    // both give "skip_after". An unlisted field gives nothing, and save_settings then leaves its
    // reasons out.
    for (const auto& [service, form] : names) {
        if (service == service_field || form == service_field)
            return form;
    }
    return std::nullopt;
}

} // namespace

// Passes the document through on either of two grounds: its Owner is the player, or the set's list
// row says that the player may change it. The second lets in players who are not the owner.
// Without either the answer is NotFound, which does not tell the player that the set exists.
base::Result<Value, web::WebError> routes::training::builder::own_set_only(Value document, const contract::Me& me,
                                                                           const std::optional<contract::SetSummary>& row)
{
    const auto* object = document.get_if<base::json::Object>();
    const Value* owner = object ? object->find("Owner") : nullptr;
    const auto* owner_text = owner ? owner->get_if<std::string>() : nullptr;
    // An empty steam id never matches, so a document with an empty Owner does not become
    // everybody's. The owner's text is trimmed here, so white space around the id does no harm.
    if (owner_text && !me.steam.steam_id64.empty() && base::trim_white_space(*owner_text) == me.steam.steam_id64)
        return document;
    if (row && row->may_change)
        return document;
    return base::unexpected(web::WebError(web::NotFound{}));
}

base::Result<Value, web::WebError> routes::training::builder::load_own_set(const state::AppState& state,
                                                                           const web::page::PageContext& context,
                                                                           const base::Uuid& set)
{
    auto loaded = TRY(load_set_document(*state.api, context.api, set));
    // The document alone settles the usual case, which saves an owner the second call. This
    // comparison does not trim: an Owner with white space around it goes on to own_set_only, which
    // does, at the cost of fetching the row.
    if (!context.me.steam.steam_id64.empty() && owner_of(loaded.document) == context.me.steam.steam_id64)
        return std::move(loaded.document);
    auto row = sets::load_set_list(*state.api, context.api, set);
    if (!row)
        return base::unexpected(web::error::from_api_error(row.error()));
    return own_set_only(std::move(loaded.document), context.me, *row);
}

web::Response routes::training::builder::redirect_to_set(const base::Uuid& set, const std::optional<std::string>& next)
{
    std::string path = set_path(set);
    if (next) {
        // A next path is followed only when safe_back_path accepts it and it stays on this set's
        // page. Asking for "?" after the path keeps out longer paths that merely begin the same,
        // such as the set's path followed by "/more". Everything else falls back to the plain
        // path.
        if (auto safe = web::safe_back_path(*next); safe && (*safe == path || safe->starts_with(path + "?")))
            return web::Response::see_other(*safe);
    }
    return web::Response::see_other(path);
}

// Gives a message only for the codes in write_codes. Nothing means that the caller has to answer
// with an error response instead.
std::optional<std::string> routes::training::builder::write_refusal(const contract::ApiError& error)
{
    return web::flash_for_api_error(error, write_codes);
}

// The revision comes from the posted form and not from the document just loaded, so the service
// can tell an edit made on an older page from one made on the current set. A refusal with a known
// code becomes a flash on the same redirect as a success; other errors become an error response.
web::Response routes::training::builder::save_set(const state::AppState& state, const web::page::PageContext& context,
                                                  const Value& document, const base::Uuid& set,
                                                  std::int32_t revision, const std::optional<std::string>& next,
                                                  std::optional<std::string_view> flash)
{
    auto saved = contract::client::arenas::update_set(*state.api, context.api, set, revision, write_set_body(document));
    if (saved) {
        // Most edits pass no flash, since the page they return to already shows the change.
        if (flash)
            state::set_flash(state, {std::string(*flash), false});
        return redirect_to_set(set, next);
    }
    if (auto refusal = write_refusal(saved.error())) {
        state::set_flash(state, {std::move(*refusal), false});
        return redirect_to_set(set, next);
    }
    return web::into_response(web::error::from_api_error(saved.error()));
}

// Serves the plain page as well as the one shown again after a refused post, in which case the
// request carries the status, the notice, the typed settings, the field errors or the ids to mark.
// The set is loaded anew each time, so the arenas and the revision are current even when the form
// holds the player's own texts.
web::Response routes::training::builder::builder_page(const state::AppState& state, web::page::LoadedPage page,
                                                      const base::Uuid& set, std::optional<std::string_view> raw_query,
                                                      BuilderPageRequest request)
{
    const auto& api = page.context.api;
    // The calls go in two rounds, because the second needs the arena ids from the document and the
    // team from the row.
    auto [fetched, row] = web::page::load_all(
        state.runtime, [&] { return load_set_document(*state.api, api, set); },
        [&] { return sets::load_set_list(*state.api, api, set); });
    if (!fetched)
        return web::into_response(std::move(fetched.error()));
    if (!row)
        return web::into_response(web::error::from_api_error(row.error()));
    // The right to the set is settled before the second round, so a player without it causes no
    // further calls and sees nothing of the document.
    auto owned = own_set_only(std::move(fetched->document), page.context.me, *row);
    if (!owned)
        return web::into_response(std::move(owned.error()));
    const Value& document = *owned;
    // May be empty, since an owner gets through own_set_only without a row. Each later use
    // therefore tests it first.
    const std::optional<contract::SetSummary>& summary = *row;
    const std::vector<std::string> ids = read_arena_ids(document);

    BuilderFindQuery find = read_find_query(raw_query);
    const std::optional<contract::TeamRef> team = summary ? summary->team : std::nullopt;
    // The set's team overrides what the query says. A team set cannot search the player's own
    // arenas, and a set without a team cannot search a team's; both fall back to the published
    // ones. A query for the team section on a personal set thus lists published arenas.
    if (team) {
        find.has_team = true;
        find.team_id = team->id;
        if (find.section == contract::ListSection::mine)
            find.section = contract::ListSection::published;
    } else if (find.section == contract::ListSection::team) {
        find.section = contract::ListSection::published;
    }

    auto [filters, arenas, found] = web::page::load_all(
        state.runtime, [&] { return ::training::filters::fetch_filters(*state.filters, *state.api, api); },
        [&] { return sets::load_set_arenas(*state.api, api, ids); },
        [&] { return contract::client::arenas::list_arenas(*state.api, api, api_find_query(find)); });
    // The filters are deliberately not tested here: the page works without them and says so
    // through filters_unavailable. The set's arenas and the search result are required.
    if (!arenas)
        return web::into_response(web::error::from_api_error(arenas.error()));
    if (!found)
        return web::into_response(web::error::from_api_error(found.error()));
    // The page's forms send this number back with each edit, so a page without a usable revision
    // could not save anything and is not drawn.
    auto revision = read_revision(document);
    if (!revision) {
        spdlog::warn("training.builder: the set's revision is missing or out of range set={}", set.to_string());
        return web::into_response(web::Unexpected{});
    }

    const i18n::Localizer& localizer = *page.frame.language.localizer;
    // Refers into page.frame, so links that use it have to be built before the frame is moved into
    // the view at the end.
    const std::string& prefix = page.frame.language.link_prefix;
    views::BuilderPage view;
    view.section = team ? "team" : "my-sets";
    view.title = stored_name(document);
    view.builder_path = prefix + set_path(set);
    view.view_href = prefix + "/dashboard/sets/" + set.to_string();
    view.items = set_items(ids, *arenas, filters.get(), request.marked_ids);
    view.arena_count =
        i18n::localizer::text_with_numbers(localizer, "set-arenas", {{"count", static_cast<double>(ids.size())}});
    const ArenaMaps pairs = arena_maps(ids, *arenas);
    if (auto changes = map_changes(pairs); changes > 0)
        view.map_note = i18n::localizer::text_with_numbers(localizer, "builder-map-changes",
                                                           {{"count", static_cast<double>(changes)}});
    view.can_group = can_group(pairs);
    // Typed settings win over the stored ones. The title above still comes from the document, so a
    // refused new name appears in the form but not as the set's name.
    view.form = request.posted_settings ? std::move(*request.posted_settings) : stored_form(document);
    view.description_count = i18n::localizer::text_with_numbers(
        localizer, "builder-description-count",
        // Characters, as the save counts them: a sign beyond the basic plane is one, though it is two to a browser.
        {{"count", static_cast<double>(base::utf8_character_count(view.form.description))},
         {"max", static_cast<double>(::training::builder::max_description)}});
    // The same sentence with the text "{count}" in the number's place, so the marker survives
    // translation and a new count can be put in later. The maximum is already formatted for the
    // language.
    view.description_count_template = i18n::localizer::text_with_args(
        localizer, "builder-description-count",
        {{"count", "{count}"},
         {"max", i18n::localizer::format_number(localizer, ::training::builder::max_description)}});
    view.query = find.q;
    view.filters = ::training::filters::find_filters(find, localizer, filters.get());
    view.filters_unavailable = !filters;
    // The set's ids are passed along, so the search results can be matched against the arenas the
    // set already holds.
    view.found = found_arenas(found->items, filters.get(), ids);
    const std::string own_link = prefix + set_path(set);
    view.pager = ::training::pager::paging(localizer, find.page, found->total, find_page_size,
                                           [&](std::uint32_t n) { return find_url(find, own_link, n); });
    view.errors = std::move(request.field_errors);
    // A notice from the request takes the place of the standing one about required changes, so
    // only one of them is shown. The extra text follows after a space, and an empty one adds
    // nothing.
    if (request.notice_id) {
        std::string text = i18n::localizer::text(localizer, *request.notice_id);
        if (request.notice_text && !request.notice_text->empty())
            text += " " + *request.notice_text;
        view.error = std::move(text);
    } else if (summary && summary->changes_required) {
        view.error = i18n::localizer::text(localizer, "builder-changes-required");
    }
    if (team) {
        // A missing name and one of white space alone both fall back to the general team title.
        // The trimmed view serves only this test; the name is shown as stored.
        std::string_view name = team->name ? base::trim_white_space(*team->name) : std::string_view();
        view.team = views::BuilderTeam{name.empty() ? i18n::localizer::text(localizer, "team-title") : *team->name,
                                       "/dashboard/team/sets?team=" + team->id.to_string()};
    }
    view.revision = *revision;
    view.published = summary && summary->visibility == contract::Visibility::published;
    view.changes_required = summary && summary->changes_required;
    view.me = std::move(page.context.me);
    view.frame = std::move(page.frame);
    // A status of 0 means that the request chose none and gives 200, so the plain page can pass an
    // empty request.
    return web::page::render_answer(::training::templates::render_builder, view,
                                    request.status == 0 ? 200 : request.status);
}

web::Response routes::training::builder::builder_page_handler(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    // The set's id is parsed before builder_page is called, so a malformed one is NotFound without
    // a call for the set.
    auto set = base::Uuid::parse(request.param("id").value_or(""));
    if (!set)
        return web::into_response(web::NotFound{});
    std::optional<std::string_view> query = request.query_if_any();
    return builder_page(state, std::move(*loaded), *set, query, {});
}

web::Response routes::training::builder::save_settings(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto form = web::forms::read_form<web::forms::SetSettingsForm>(request);
    if (!form)
        return std::move(form).error();
    auto set = base::Uuid::parse(request.param("id").value_or(""));
    if (!set)
        return web::into_response(web::NotFound{});
    // Reached through loaded, which is moved into builder_page on the refusal paths, so the texts
    // have to be made before that call.
    const i18n::Localizer& localizer = *loaded->frame.language.localizer;

    auto checked = ::training::builder::check_details({form->name, form->description, form->repeat, form->skip_after,
                                                       form->random_order.has_value(), form->endless.has_value()});
    // check_details returns either the list of faults or the checked details. Faults found here
    // answer 422 without any write, and several for one field are gathered under its name.
    if (auto* refused = std::get_if<std::vector<::training::builder::FieldError>>(&checked)) {
        BuilderPageRequest page;
        for (const auto& error : *refused)
            page.field_errors[error.field].push_back(i18n::localizer::text(localizer, error.message));
        page.posted_settings = posted_form(*form);
        page.status = 422;
        // A post carries no search query, so the arena search on this page starts from its
        // defaults.
        return builder_page(state, std::move(*loaded), *set, std::nullopt, std::move(page));
    }
    // A save replaces the whole document, so the checked settings are written into a freshly
    // loaded one and the arenas go back along with them.
    auto document = load_own_set(state, loaded->context, *set);
    if (!document)
        return web::into_response(std::move(document.error()));
    ::training::builder::write_details(std::get<::training::builder::SetDetails>(checked), *document);
    // Calls the service directly instead of through save_set, which answers a refusal with a
    // redirect and would lose what the player typed.
    auto saved = contract::client::arenas::update_set(*state.api, loaded->context.api, *set, form->revision,
                                                      write_set_body(*document));
    if (saved) {
        state::set_flash(state, {"builder-flash-saved", false});
        return redirect_to_set(*set, form->next);
    }
    auto refusal = write_refusal(saved.error());
    if (!refusal)
        return web::into_response(web::error::from_api_error(saved.error()));
    // A refused save shows the page again with what the player typed, over the set as it is now (its current
    // revision included), so sending the form again writes the player's settings without typing them anew.
    BuilderPageRequest page;
    page.posted_settings = posted_form(*form);
    page.notice_id = std::move(*refusal);
    const auto* api_error = saved.error().get_if<contract::ApiError::Api>();
    // The service names its reasons by codes: each is shown as the page's own text of that code, once a field,
    // since codes the page has no words for all come out as the same general text.
    for (const auto& [field, codes] : api_error->problem.errors) {
        // A reason for a field that the form does not have is skipped; the notice set above still
        // tells the player that the save was refused.
        auto name = form_field(field);
        if (!name)
            continue;
        // The list starts empty on first use and is shared by both spellings of a field: reasons
        // under "Name" and "name" land in one list, and a text already there is not added again.
        auto& said = page.field_errors[std::string(*name)];
        for (const auto& code : codes)
            if (std::string text = i18n::localizer::error_text(localizer, code);
                std::find(said.begin(), said.end(), text) == said.end())
                said.push_back(std::move(text));
    }
    // The service's own status is passed on, so the page shown again does not answer 200 for a
    // save that failed.
    page.status = api_error->status;
    spdlog::info("training.builder: a settings save was refused, the form is shown again set={} status={} code={}",
                    set->to_string(), api_error->status, api_error->problem.code);
    return builder_page(state, std::move(*loaded), *set, std::nullopt, std::move(page));
}

web::Response routes::training::builder::add_arena(const state::AppState& state, web::Request& request)
{
    auto post = open_post<web::forms::AddArenaForm>(state, request);
    if (!post)
        return std::move(post).error();
    auto document = load_own_set(state, post->context, post->set);
    if (!document)
        return web::into_response(std::move(document.error()));
    // An empty id is no arena, and the player goes back without a save or a message.
    if (post->form.arena.empty())
        return redirect_to_set(post->set, post->form.next);
    auto ids = read_arena_ids(*document);
    // A set lists an arena once. Adding B to a set of A and B leaves it unchanged and only sets
    // the flash, so the service sees no write.
    if (std::find(ids.begin(), ids.end(), post->form.arena) != ids.end()) {
        state::set_flash(state, {"set-flash-arena-already", false});
        return redirect_to_set(post->set, post->form.next);
    }
    ids.push_back(post->form.arena);
    if (!write_arena_ids(*document, ids)) {
        // A document that is neither an object nor null cannot hold the list; the service sent something else.
        spdlog::warn("training.builder: the set document is not an object set={}", post->set.to_string());
        return web::into_response(web::Unexpected{});
    }
    return save_set(state, post->context, *document, post->set, post->form.revision, post->form.next, std::nullopt);
}

web::Response routes::training::builder::move_arena(const state::AppState& state, web::Request& request)
{
    auto post = open_post<web::forms::MoveItemForm>(state, request);
    if (!post)
        return std::move(post).error();
    auto document = load_own_set(state, post->context, post->set);
    if (!document)
        return web::into_response(std::move(document.error()));
    auto ids = read_arena_ids(*document);
    // The order matters: write_arena_ids runs only when move_item accepted the two positions. If
    // either returns false, the player goes back without a save and the stored order stays.
    if (!::training::builder::move_item(ids, post->form.from, post->form.to) || !write_arena_ids(*document, ids))
        return redirect_to_set(post->set, post->form.next);
    return save_set(state, post->context, *document, post->set, post->form.revision, post->form.next, std::nullopt);
}

web::Response routes::training::builder::group_arenas_by_map(const state::AppState& state, web::Request& request)
{
    auto post = open_post<web::forms::RevisionForm>(state, request);
    if (!post)
        return std::move(post).error();
    auto document = load_own_set(state, post->context, post->set);
    if (!document)
        return web::into_response(std::move(document.error()));
    auto ids = read_arena_ids(*document);
    // With no arenas there is nothing to group, so the lookup below is spared.
    if (ids.empty())
        return redirect_to_set(post->set, post->form.next);
    // The document's list holds only ids, so the arenas have to be fetched to learn their maps.
    auto arenas = sets::load_set_arenas(*state.api, post->context.api, ids);
    if (!arenas)
        return web::into_response(web::error::from_api_error(arenas.error()));
    auto grouped = ::training::builder::group_by_map(arena_maps(ids, *arenas));
    // When grouping changes nothing, the save is skipped, so pressing the button again does not
    // write the set anew.
    if (grouped == ids || !write_arena_ids(*document, grouped))
        return redirect_to_set(post->set, post->form.next);
    return save_set(state, post->context, *document, post->set, post->form.revision, post->form.next, std::nullopt);
}

web::Response routes::training::builder::remove_arena(const state::AppState& state, web::Request& request)
{
    auto post = open_post<web::forms::RemoveItemForm>(state, request);
    if (!post)
        return std::move(post).error();
    auto document = load_own_set(state, post->context, post->set);
    if (!document)
        return web::into_response(std::move(document.error()));
    auto ids = read_arena_ids(*document);
    // Positions count from 0: in a set of three, 2 removes the last arena and 3 removes nothing.
    // In an empty set no position passes. The test keeps the erase below within the list.
    if (post->form.index >= ids.size())
        return redirect_to_set(post->set, post->form.next);
    // Removes by position as the player's page showed it. If the set has changed since, the
    // position may mean another arena, which is why the form's revision goes along with the save.
    ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(post->form.index));
    if (!write_arena_ids(*document, ids))
        return redirect_to_set(post->set, post->form.next);
    return save_set(state, post->context, *document, post->set, post->form.revision, post->form.next, std::nullopt);
}

web::Response routes::training::builder::publish_set(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto form = web::forms::read_form<web::forms::SetActionForm>(request);
    if (!form)
        return std::move(form).error();
    auto set = base::Uuid::parse(request.param("id").value_or(""));
    if (!set)
        return web::into_response(web::NotFound{});
    auto published = contract::client::arenas::publish_set(*state.api, loaded->context.api, *set);
    if (published) {
        state::set_flash(state, {"builder-flash-published", false});
        return redirect_to_set(*set, form->next);
    }
    if (const auto* api_error = published.error().get_if<contract::ApiError::Api>()) {
        const auto& code = api_error->problem.code;
        // These two refusals need the player to change the set, so the builder is shown at once
        // with status 409 instead of a redirect with a flash.
        if (code == "set.unknown_arenas" || code == "set.changes_required") {
            BuilderPageRequest page;
            page.status = 409;
            if (code == "set.unknown_arenas") {
                page.notice_id = "builder-publish-blocked";
                // The service may name the arenas it does not know, and set_items gets those ids
                // to mark. Without them the notice stands alone.
                if (api_error->problem.meta)
                    page.marked_ids = api_error->problem.meta->ids;
            } else {
                page.notice_id = "builder-changes-required";
            }
            return builder_page(state, std::move(*loaded), *set, std::nullopt, std::move(page));
        }
    }
    // Refusals with nothing to mark on the page, told by a flash after the redirect. This list is
    // separate from write_codes: "set.invalid" is in both, "set.in_team_library" only here.
    static constexpr std::array<std::string_view, 2> codes{"set.in_team_library", "set.invalid"};
    if (auto flash = web::flash_for_api_error(published.error(), codes)) {
        state::set_flash(state, {std::move(*flash), false});
        return redirect_to_set(*set, form->next);
    }
    return web::into_response(web::error::from_api_error(published.error()));
}

web::Response routes::training::builder::unpublish_set(const state::AppState& state, web::Request& request)
{
    auto post = open_post<web::forms::SetActionForm>(state, request);
    if (!post)
        return std::move(post).error();
    auto done = contract::client::arenas::unpublish_set(*state.api, post->context.api, post->set);
    // No refusal has a text of its own here, so any failure becomes an error response and the
    // flash is set only after success.
    if (!done)
        return web::into_response(web::error::from_api_error(done.error()));
    state::set_flash(state, {"builder-flash-unpublished", false});
    return redirect_to_set(post->set, post->form.next);
}

web::Response routes::training::builder::delete_set(const state::AppState& state, web::Request& request)
{
    auto post = open_post<web::forms::SetActionForm>(state, request);
    if (!post)
        return std::move(post).error();
    auto deleted = contract::client::arenas::delete_set(*state.api, post->context.api, post->set);
    if (!deleted)
        return web::into_response(web::error::from_api_error(deleted.error()));
    state::set_flash(state, {"my-sets-flash-deleted", false});
    // The set's own page no longer exists, so redirect_to_set would lead nowhere. Any path that
    // safe_back_path accepts may be the target, and without one the player returns to the list of
    // sets.
    std::optional<std::string> target = post->form.next ? web::safe_back_path(*post->form.next) : std::nullopt;
    return web::Response::see_other(target.value_or(std::string(my_sets_path)));
}
