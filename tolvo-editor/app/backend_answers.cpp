// The one place where answers of the web service change the App: the staleness rule, the common handling of a
// refused session (401) and of an editor too old for the service (426), and each kind of answer.
#include "tolvo-editor/app/backend_shell.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/services/backend/backend.h"
#include "tolvo-editor/services/backend/map_scan.h"
#include "tolvo-editor/services/backend/rows.h"
#include "tolvo-editor/services/files/pruning.h"
#include "tolvo-editor/services/files/vault.h"
#include "tolvo-editor/services/play/zeduva_check.h"
#include "tolvo-editor/document/ids.h"
#include "tolvo-editor/document/value_builders.h"

#include "arena-format/json/access.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace editor::app {

// The shell drives the web service: its types and functions are named as the service names them.
using namespace backend;

namespace {

using namespace api::answer;

bool is_sign_in_refusal(const api::ApiFailure& failure) { return failure.status == 401 || failure.status == 426; }

template <typename T> const api::ApiFailure* failure_of(const api::CallResult<T>& result)
{
    return result ? nullptr : &result.error();
}

// The failure a variant carries that the sign-in handling looks at; null for the variants it never tests.
const api::ApiFailure* tested_failure(const api::ApiAnswer& answer)
{
    return std::visit(
        [](const auto& a) -> const api::ApiFailure* {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, Account> || std::is_same_v<A, ArenaList> ||
                          std::is_same_v<A, api::answer::OpenDocument> || std::is_same_v<A, Saved> ||
                          std::is_same_v<A, Deleted> || std::is_same_v<A, Visibility> || std::is_same_v<A, Copied> ||
                          std::is_same_v<A, ArenaSets> || std::is_same_v<A, RoundSaved> ||
                          std::is_same_v<A, ImportArena> || std::is_same_v<A, ImportSet> ||
                          std::is_same_v<A, ChecksSaved>)
                return failure_of(a.result);
            else
                return nullptr;
        },
        answer);
}

std::string message(const api::ApiFailure& failure) { return api::problem_message(failure); }

// A new session: the handle made again with it, the filters and the account fetched afresh.
void adopt_token(App& app, std::string token)
{
    adopt_session(app.backend, app.build.api_base_url, std::move(token), app.settings.steam_id);
}

void refused_session(App& app, const api::ApiFailure& failure)
{
    const State& web = app.backend.state();
    forget_account(app.backend);
    sync_arena_list(web, app.arena_lists);
    if (failure.status == 426) {
        if (mark_too_old(app.backend)) {
            app.modal = app::MessageModal{"Update the editor", message(failure)};
        }
        return;
    }
    if (!web.handle.token)
        return;
    std::optional<std::string> newer = refuse_session_token(app.backend, app.stored.vault.get());
    if (newer) {
        adopt_token(app, std::move(*newer));
        return;
    }
    end_session(app.backend, app.build.api_base_url, app.settings.steam_id);
    ensure_open_arena_row(app.backend, app.document.arena, app.arena_lists);
    app::show_toast_owned(app, message(failure) + ": sign in again.", 5, ToastKind::Error);
}

// The revision the service's copy carries; none when it carries no readable one.
std::optional<std::int64_t> document_revision(const base::json::Value& document)
{
    const auto* object = document.get_if<base::json::Object>();
    const base::json::Value* revision = object ? object->find("Revision") : nullptr;
    if (!revision)
        return std::nullopt;
    if (const auto* i = revision->get_if<std::int64_t>())
        return *i;
    constexpr auto most = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (const auto* u = revision->get_if<std::uint64_t>(); u && *u <= most)
        return static_cast<std::int64_t>(*u);
    return std::nullopt;
}

const ArenaRow* row_of(const State& web, const std::string& id)
{
    auto found = std::find_if(web.rows.begin(), web.rows.end(), [&](const ArenaRow& row) { return row.id == id; });
    return found == web.rows.end() ? nullptr : &*found;
}

void run_deferred_opens(App& app)
{
    std::deque<ArenaAction> waiting = take_pending(app.backend);
    for (ArenaAction& action : waiting)
        submit(app, std::move(action));
}

void apply(App& app, Account a)
{
    end_account_request(app.backend);
    if (!a.result) {
        if (!is_sign_in_refusal(a.result.error()))
            app::show_toast_owned(app, "Couldn't reach the server: " + message(a.result.error()), 6, ToastKind::Error);
        return;
    }
    const std::string steam = a.result->steam.steam_id64;
    if (!app.settings.steam_id || *app.settings.steam_id != steam) {
        app.settings.steam_id = steam;
        app::save_settings(app);
        remake_handle(app.backend, app.build.api_base_url, steam);
    }
    set_account(app.backend, std::move(*a.result));
    fetch_arenas(app.backend);
    fetch_teams(app.backend);
    fetch_notices(app.backend);
}

void apply(App& app, ArenaList a)
{
    const State& web = app.backend.state();
    const bool first = !web.origin && web.rows.empty();
    if (!a.result) {
        if (!is_sign_in_refusal(a.result.error()))
            app::show_toast_owned(app, "Couldn't list arenas: " + message(a.result.error()), 5, ToastKind::Error);
    } else {
        set_rows(app.backend, rows_from_summaries(*a.result));
        sync_open_arena_team(app.backend);
    }
    ensure_open_arena_row(app.backend, app.document.arena, app.arena_lists);
    if (!a.result)
        return;
    std::optional<std::string> requested = take_launcher_request(app.backend);
    const std::string open_id(::arena::json::str_field(app.document.arena, "Id"));
    const auto open_requested = [&](const std::string& id) {
        if (row_of(web, id)) {
            request_open(app, id, false);
            return true;
        }
        app::show_toast(app, "The arena the launcher asked for isn't in your arena list (deleted, or another account's).",
                        5, ToastKind::Error);
        return false;
    };
    // A later start of the editor asked for it while this one runs: whatever is open gives way to it.
    if (std::optional<std::string> handed = take_handed_open(app.backend);
        handed && *handed != open_id && (open_requested(*handed) || !first))
        return;
    if (!first)
        return;
    if (requested && *requested != open_id && open_requested(*requested))
        return;
    const std::optional<std::string> last = editor::arena_list::known_id(
        app.settings.arena, std::span<const ArenaListEntry>(app.arena_lists.arena_list));
    if (app.settings.arena_opening) {
        // The last open of this arena never finished: trying it again would end the same way at every start.
        const ArenaRow* stuck = row_of(web, *app.settings.arena_opening);
        app::show_toast_owned(app,
                              fmt::format("“{}” wasn't opened at this start: the editor ended while opening it last "
                                          "time. Open it from the list.",
                                          stuck ? stuck->name : *app.settings.arena_opening),
                              8, ToastKind::Info);
        if (app.settings.arena == app.settings.arena_opening)
            app.settings.arena.reset();
        app.settings.arena_opening.reset();
        app::save_settings(app);
        return;
    }
    if (last && *last != open_id)
        request_open(app, *last, false);
}

void apply(App& app, Teams a) { take_teams(app.backend, std::move(a)); }

void apply(App& app, Notices a)
{
    if (take_notices(app.backend, std::move(a)) && !app.modal)
        show_notices(app.backend);
}

void apply(App& app, ArenaSets a) { take_arena_sets(app.backend, std::move(a)); }

void apply(App& app, api::answer::KeptCopyCheck a)
{
    take_kept_copy_check(app.backend, std::move(a), app.stored.config_dir);
}

void apply(App& app, Filters a)
{
    take_filters(app.backend, std::move(a), settings::filters_cache_path(app.stored.config_dir, app.build.channel));
}

void apply(App& app, StoredToken a, bool current)
{
    if (std::optional<std::string> token = take_stored_token(app.backend, std::move(a), current))
        adopt_token(app, std::move(*token));
}

// A new arena left for an open that brought no document is still the one shown: it is bound again, with its row.
void bring_back(App& app, const std::optional<ArenaOrigin>& set_aside)
{
    if (!set_aside || app.backend.state().origin || ::arena::json::str_field(app.document.arena, "Id") != set_aside->id)
        return;
    bind_origin(app.backend, *set_aside);
    ensure_open_arena_row(app.backend, app.document.arena, app.arena_lists);
}

// False when the answer was dropped for its outdated ticket.
bool apply(App& app, api::answer::OpenDocument a)
{
    const State& web = app.backend.state();
    const std::optional<ArenaOrigin> set_aside = take_set_aside(app.backend, a.ticket);
    if (a.ticket != web.open_ticket)
        return false;
    if (!a.result) {
        bring_back(app, set_aside);
        if (!is_sign_in_refusal(a.result.error()))
            app::show_toast_owned(app, "Couldn't open the arena: " + message(a.result.error()), 5, ToastKind::Error);
        return true;
    }
    base::json::Value document = a.prepared ? std::move(a.prepared->arena) : std::move(a.result->document);
    if (!is_current_format(document)) {
        bring_back(app, set_aside);
        if (const std::optional<std::uint64_t> newer = newer_format(document))
            app::show_toast_owned(app,
                                  fmt::format("That arena is in a newer format (Format {}): update the editor to open it.",
                                              *newer),
                                  5, ToastKind::Error);
        else
            app::show_toast(app, "That arena is in the old format: this editor doesn't open those.", 5, ToastKind::Error);
        return true;
    }
    // Ids the service's copy lacks or repeats are given before the saved text is taken: the repair is the editor's,
    // not an edit of the player's, and it is told, since it goes out with the next save.
    if (app::refuse_to_open(app, document, a.prepared ? &a.prepared->wrong : nullptr)) {
        bring_back(app, set_aside);
        const std::string_view refused = ::arena::json::str_field(document, "Id");
        if (app.settings.arena == refused) {
            app.settings.arena.reset();
            app::save_settings(app);
        }
        return true;
    }
    // A document shown read-only (members of a wrong type) is never saved: its ids are the install's to give.
    // Found once (on the request thread, as a rule), for this and for the install: a read of the whole document each.
    std::vector<arena::WrongType> wrong = a.prepared ? std::move(a.prepared->wrong) : arena::wrong_types(document);
    const bool repaired = wrong.empty() && (a.prepared ? a.prepared->ids_given : arena::reconcile_ids(document));
    const std::string id(::arena::json::str_field(document, "Id"));
    const ArenaRow* row = row_of(web, id);
    ArenaOrigin origin;
    origin.id = id;
    if (const auto* object = document.get_if<base::json::Object>())
        if (const base::json::Value* owner = object->find("Owner"))
            origin.owner = api::member_text(*owner);
    // The request thread's text is the document's unless the ids were given here.
    origin.saved_text =
        a.saved_text && (a.prepared || !repaired) ? std::move(*a.saved_text) : saved_text(document);
    const std::optional<std::int64_t> revision = document_revision(document);
    origin.revision = revision.value_or(0);
    origin.revision_unconfirmed = !revision;
    origin.team = row ? row->team : std::nullopt;
    origin.may_change = row ? row->may_change : true;
    take_opened(app.backend, std::move(origin));
    // Marked before the heavy work, so that an open the editor never comes back from is not retried at every start.
    app.settings.arena_opening = id;
    app::save_settings(app);
    if (a.prepared) {
        a.prepared->arena = std::move(document);
        a.prepared->wrong = std::move(wrong);
        app::replace_document(app, std::move(*a.prepared));
    } else {
        app::replace_document(app, std::move(document), std::move(wrong));
    }
    if (!a.keep_view) {
        place_camera(app.camera, app.document.arena);
        app.view_dirty = true;
    }
    app.settings.arena = id;
    app.settings.arena_opening.reset();
    app::save_settings(app);
    // The list row shows the revision and name that opened, as the top bar does, before the list comes again.
    const std::optional<std::uint64_t> row_revision =
        revision ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(std::max<std::int64_t>(0, *revision)))
                 : std::nullopt;
    if (refresh_row_from(app.backend, id, app.document.arena, row_revision))
        sync_arena_list(app.backend.state(), app.arena_lists);
    if (repaired)
        app::show_toast_owned(app,
                              "“" + std::string(::arena::json::str_field(app.document.arena, "Name")) +
                                  "” came from the server with missing or repeated ids: the editor gave new ones, "
                                  "which are saved with your next change.",
                              8, ToastKind::Info);
    return true;
}

void apply(App& app, Saved a)
{
    const std::string arena_id = a.arena_id;
    const SaveAnswer outcome = take_saved(app.backend, std::move(a), app.document.arena);
    // The open arena the save reached is the one worked on, which the next start opens again: one made here (the
    // starter arena, a new one) is no less than one opened from the list, which the open already noted.
    const auto& saved_origin = app.backend.state().origin;
    if ((outcome == SaveAnswer::saved || outcome == SaveAnswer::saved_listed) && saved_origin &&
        saved_origin->id == arena_id && app.settings.arena != arena_id) {
        app.settings.arena = arena_id;
        app::save_settings(app);
    }
    switch (outcome) {
    case SaveAnswer::not_owner: {
        const auto& origin = app.backend.state().origin;
        app::show_toast(app,
                        origin && origin->team
                            ? "This arena is the team's and you may not change it: your changes are not saved"
                            : "You can't change this arena: your changes are not saved",
                        5, ToastKind::Error);
        break;
    }
    case SaveAnswer::team_refused:
        ask_save_in_own_library(app);
        break;
    case SaveAnswer::failed:
        app::show_toast_owned(app, "Save failed: " + *app.backend.state().save_error, 5, ToastKind::Error);
        break;
    case SaveAnswer::saved_listed:
        sync_arena_list(app.backend.state(), app.arena_lists);
        break;
    case SaveAnswer::saved:
    case SaveAnswer::unsaved:
        break;
    }
}

void apply(App& app, Deleted a)
{
    const State& web = app.backend.state();
    if (!a.result) {
        if (!is_sign_in_refusal(a.result.error()))
            app::show_toast_owned(app, "Couldn't delete: " + message(a.result.error()), 5, ToastKind::Error);
        return;
    }
    if (web.origin && web.origin->id == a.arena_id) {
        drop_origin(app.backend);
        app::replace_document(app, arena::default_arena(app.loaded_map.map_name, "arena 1"));
    }
    if (app.settings.arena && *app.settings.arena == a.arena_id) {
        app.settings.arena.reset();
        app::save_settings(app);
    }
    remove_row(app.backend, a.arena_id);
    sync_arena_list(web, app.arena_lists);
    fetch_arenas(app.backend);
    fetch_teams(app.backend);
    app::show_toast_owned(app, "Deleted “" + a.name + "”.", 2.5f, ToastKind::Success);
}

void apply(App& app, Visibility a)
{
    const State& web = app.backend.state();
    if (!a.result) {
        const api::ApiFailure& failure = a.result.error();
        if (is_sign_in_refusal(failure))
            return;
        if (failure.code == "arena.invalid") {
            app.modal = app::MessageModal{"Not published", message(failure)};
        } else if (failure.code == "arena.changes_required") {
            std::string text = refusal_with_reason(message(failure), latest_notice_for(web.notices, a.arena_id));
            app.modal = app::MessageModal{"Not published", std::move(text)};
            mark_changes_required(app.backend, a.arena_id);
        } else {
            app::show_toast_owned(app, "Couldn't change who sees the arena: " + message(failure), 5,
                                  ToastKind::Error);
        }
        return;
    }
    put_row(app.backend, row_from_summary(*a.result));
    sync_arena_list(web, app.arena_lists);
    app::show_toast_owned(app,
                          a.publish ? "Published “" + a.result->name + "”: every player can find it now."
                                    : "“" + a.result->name + "” is private again: only you see it.",
                          4, ToastKind::Success);
}

void apply(App& app, Copied a)
{
    if (!a.result) {
        if (!is_sign_in_refusal(a.result.error()))
            app::show_toast_owned(app, "Not copied: " + message(a.result.error()), 5, ToastKind::Error);
        return;
    }
    fetch_arenas(app.backend);
    fetch_teams(app.backend);
    if (a.ticket == app.backend.state().open_ticket)
        request_open(app, a.result->id, false);
    app::show_toast_owned(app, "Copied to " + a.target.value_or(std::string(api::own_library_label)) + ".", 4,
                          ToastKind::Success);
}

void apply(App& app, RoundSaved a) { apply_round_saved(app, std::move(a)); }
void apply(App& app, ImportArena a) { apply_import_arena(app, std::move(a)); }
void apply(App& app, ImportSet a) { apply_import_set(app, std::move(a)); }
void apply(App& app, ChecksSaved a) { apply_checks_saved(app, std::move(a)); }
void apply(App& app, MapArenas a)
{
    std::optional<ScannedArenas> scanned = take_map_arenas(app.backend, app.document.arena, std::move(a));
    if (!scanned)
        return;
    if (scanned->unread)
        app::show_toast_owned(app, std::move(*scanned->unread), 6, ToastKind::Info);
    play::check_zeduvas_in_game(app, scanned->kept, scanned->map, scanned->flights);
}

} // namespace

void drain_answers(App& app)
{
    for (api::AnswerMessage& message : take_answers(app.backend))
        apply_answer(app, message.generation, std::move(message.answer));
}

void apply_answer(App& app, std::uint64_t generation, api::ApiAnswer answer)
{
    const State& web = app.backend.state();
    const bool current = generation == web.account_generation;
    std::optional<api::ApiFailure> refusal;
    if (const api::ApiFailure* failure = tested_failure(answer); failure && current && is_sign_in_refusal(*failure))
        refusal = *failure;
    // Answers about the account's own data are dropped whole once the account changed; the others are judged by
    // their own tickets.
    if (!current && (std::holds_alternative<Account>(answer) || std::holds_alternative<ArenaList>(answer) ||
                     std::holds_alternative<Teams>(answer) || std::holds_alternative<Notices>(answer)))
        return;
    if (std::holds_alternative<api::answer::OpenDocument>(answer) || std::holds_alternative<Deleted>(answer) ||
        std::holds_alternative<Copied>(answer) || std::holds_alternative<Visibility>(answer))
        arena_request_answered(app.backend);
    const bool saved = std::holds_alternative<Saved>(answer);
    bool applied = true;
    std::visit(
        [&](auto&& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, api::answer::OpenDocument>)
                applied = apply(app, std::move(a));
            else if constexpr (std::is_same_v<A, StoredToken>)
                apply(app, std::move(a), current);
            else if constexpr (std::is_same_v<A, Done>)
                ;
            else
                apply(app, std::move(a));
        },
        std::move(answer));
    if (refusal && applied)
        refused_session(app, *refusal);
    // What waited for the save runs last, after a refused session was handled: otherwise a waiting save would go
    // out again with the token the service just refused.
    if (saved)
        run_deferred_opens(app);
}

} // namespace editor::app
