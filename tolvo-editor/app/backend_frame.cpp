// The steps of the per-frame update that join the open arena to the web service (the flights notice, the sign-in's
// result, the poll of the session file shared with the launcher, the autosave), the start of the web state, the
// sign-in and sign-out, and the questions about a team arena the team's library refused.
#include "tolvo-editor/app/backend_shell.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/imports/map_names.h"
#include "tolvo-editor/services/api/arena_calls.h"
#include "tolvo-editor/services/backend/backend.h"
#include "tolvo-editor/services/backend/derived.h"
#include "tolvo-editor/services/backend/rows.h"
#include "tolvo-editor/services/files/unsaved.h"
#include "tolvo-editor/services/files/vault.h"
#include "tolvo-editor/services/play/take_choice.h"
#include "tolvo-editor/document/value_builders.h"

#include "platform/shell/opener.h"

#include "arena-format/json/access.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <ctime>

namespace editor::app {

// The shell drives the web service: its types and functions are named as the service names them.
using namespace backend;

namespace {

void flights_notice(App& app)
{
    if (take_flights_notice(app.backend))
        app::show_toast(app, "This server does not take recorded flights yet: saved without them.", 8, ToastKind::Info);
}

void sign_in_result(App& app)
{
    std::optional<login::SignInResult> result = take_sign_in_result(app.backend);
    if (!result)
        return;
    // The dialog with the address to copy belongs to this sign-in: once it has ended, either way, the address leads
    // nowhere and the dialog would only stand over the outcome.
    if (const auto* message = app.modal ? std::get_if<app::MessageModal>(&*app.modal) : nullptr;
        message && !message->address.empty())
        app.modal.reset();
    if (auto* failed = std::get_if<login::SignInFailed>(&*result)) {
        app::show_toast_owned(app, "Sign-in failed (" + failed->message + "). Try again.", 5, ToastKind::Error);
        return;
    }
    std::string token = std::move(std::get<login::SignedIn>(*result).token);
    const bool stored = app.stored.vault && app.stored.vault->save(token);
    if (!stored && tell_vault_failure_once(app.backend)) {
        app::show_toast(app, "Couldn't save the sign-in on this computer: you'll have to sign in again next time", 8,
                        ToastKind::Info);
    }
    app.settings.steam_id.reset();
    app::save_settings(app);
    adopt_session(app.backend, app.build.api_base_url, std::move(token), std::nullopt);
}

// An example is read-only, and so is a document with members of a wrong type: an edit that got through goes back to
// the pristine copy once the pointer is let go. The members the editor computes itself are no edit: they neither
// count as one nor are lost when the copy goes back. Every edit raises the document's revision, so the document is
// compared with the copy (a whole copy of it made) only after one, not at every frame it is on show.
void readonly_example(App& app)
{
    const State& web = app.backend.state();
    if (!app.outline.open_example && app.document.wrong_types.empty()) {
        if (web.readonly_original)
            keep_readonly_original(app.backend, std::nullopt);
        return;
    }
    if (!web.readonly_original) {
        keep_readonly_original(app.backend, without_service_members(app.document.arena));
        readonly_checked(app.backend, app.document.revision);
        return;
    }
    if (app.pointer.interacting || !readonly_check_due(app.backend, app.document.revision))
        return;
    const base::json::Value current = without_service_members(app.document.arena);
    if (current == *web.readonly_original
        || arena::strip_derived_members(current) == arena::strip_derived_members(*web.readonly_original)) {
        readonly_checked(app.backend, app.document.revision);
        return;
    }
    base::json::Value pristine = *web.readonly_original;
    arena::carry_derived_members(current, pristine);
    const std::optional<std::size_t> example = app.outline.open_example;
    std::vector<arena::WrongType> wrong = app.document.wrong_types;
    app::replace_document(app, pristine);
    app.outline.open_example = example;
    // The pristine copy holds the ids its install gave: what keeps it read-only is what it came with.
    if (!wrong.empty())
        app::hold_read_only(app, std::move(wrong));
    if (example)
        app::show_toast(app, "This example is read-only: Duplicate to edit makes a copy of your own.", 3,
                        ToastKind::Info);
}

bool unsaved(const App& app)
{
    const auto& origin = app.backend.state().origin;
    return origin && (!origin->saved_text || open_text(app) != *origin->saved_text);
}

// A document bound to no arena of the service (edited signed out) that changed since it was shown.
bool unbound_changes(const App& app)
{
    const State& web = app.backend.state();
    const std::string id(::arena::json::str_field(app.document.arena, "Id"));
    return !web.origin && !id.empty() && web.unsaved.unbound_id == id &&
           open_digest(app) != web.unsaved.unbound_digest;
}

// Why the last save on closing can't send the open arena's changes; none when it can (or nothing is unsaved).
std::optional<std::string> unsendable_changes(const App& app)
{
    const State& web = app.backend.state();
    if (unbound_changes(app))
        return std::string("it isn't an arena on the server (you're signed out)");
    if (!unsaved(app))
        return std::nullopt;
    if (web.too_old)
        return std::string("the server takes saves only from a newer editor");
    if (!signed_in(web))
        return std::string("you're signed out");
    if (web.conflict)
        return std::string("someone saved a newer revision");
    if (web.not_owner)
        return std::string("you may not change it");
    if (auto blocker = save_blocker(app.document.arena))
        return "it " + *blocker;
    if (web.save_error)
        return *web.save_error;
    return std::nullopt;
}

} // namespace

bool adopt_open_document(App& app, bool asked)
{
    const State& web = app.backend.state();
    if (web.origin)
        return true;
    const std::string id(::arena::json::str_field(app.document.arena, "Id"));
    // An example is shown read-only, and a document read without its wrong members is never saved over anything.
    if (!signed_in(app) || id.empty() || web.read_only || app.outline.open_example || !app.document.wrong_types.empty())
        return false;
    // Unasked, only once the service said who the player is, so that the arena is listed as theirs.
    if (!asked && (!web.account || !unbound_changes(app)))
        return false;
    ArenaOrigin origin;
    origin.id = id;
    origin.is_new = true;
    app.outline.new_arena_ids.push_back(id);
    bind_origin(app.backend, std::move(origin));
    ensure_open_arena_row(app.backend, app.document.arena, app.arena_lists);
    return true;
}

namespace {

void keep_unsaved(App& app, std::chrono::steady_clock::time_point now)
{
    if (auto failed = keep_unsaved_copy(app.backend, app.document.arena, app.stored.config_dir, now,
                                         open_revision(app), save_source(app)))
        app::show_toast_owned(app, "Couldn't keep a copy of your unsaved changes on this computer: " + *failed, 8,
                              ToastKind::Error);
}

bool offer_on_show(const App& app)
{
    const auto* confirm = app.modal ? std::get_if<ConfirmModal>(&*app.modal) : nullptr;
    return confirm && std::holds_alternative<RestoreUnsaved>(confirm->action);
}

// The copies an earlier run left are offered one at a time, whenever no other dialog is open.
void offer_unsaved(App& app)
{
    if (app.backend.state().unsaved.offered) {
        if (offer_on_show(app))
            return;
        end_unsaved_offer(app.backend);
    }
    if (app.modal)
        return;
    const unsaved::Copy* copy = next_unsaved_offer(app.backend);
    if (!copy)
        return;
    std::string name(::arena::json::str_field(copy->document, "Name"));
    if (name.empty())
        name = copy->arena_id;
    const std::time_t written = static_cast<std::time_t>(copy->written_at);
    app.modal = app::ConfirmModal{
        "Unsaved changes kept",
        fmt::format("“{}” has changes from {:%Y-%m-%d %H:%M} that the server doesn't hold: the editor ended before "
                    "they were saved.\n\nOpen them? Once open they save as usual. Cancel leaves the copy for the next "
                    "start, unless you change that arena meanwhile.",
                    name, fmt::localtime(written)),
        "Open the kept changes", app::RestoreUnsaved{copy->arena_id}};
}

std::string open_name(const App& app) { return std::string(::arena::json::str_field(app.document.arena, "Name")); }

// A drag under way holds the autosave back until the pointer is let go.
void autosave_when_idle(App& app, std::chrono::steady_clock::time_point now, bool text_focused)
{
    if (!app.pointer.busy)
        autosave(app.backend, app.document.arena, now, text_focused, app.settings.autosave_secs,
                 open_revision(app), save_source(app));
}

} // namespace

void begin(App& app)
{
    start(app.backend, app.build.api_base_url, app.settings.steam_id, app.start.open_arena_request,
          settings::load_cached_filters(settings::filters_cache_path(app.stored.config_dir, app.build.channel)));
    offer_unsaved_copies(app.backend, unsaved::find(app.stored.config_dir));
}

void frame(App& app, std::chrono::steady_clock::time_point now, bool text_focused)
{
    const State& web = app.backend.state();
    drain_answers(app);
    flights_notice(app);
    poll_imports(app);
    readonly_example(app);
    sign_in_result(app);
    if (!web.handle.token && !web.session_poll_in_flight && !web.sign_in && now >= web.next_session_poll)
        poll_session(app.backend, app.stored.vault);
    // Work on the arena the window opened with (or kept changes opened while signed out) is the player's once they
    // are signed in: it is saved as their own rather than left to be lost.
    adopt_open_document(app, false);
    autosave_when_idle(app, now, text_focused);
    keep_unsaved(app, now);
    offer_unsaved(app);
}

void ask_save_in_own_library(App& app)
{
    const State& web = app.backend.state();
    if (!web.team_refusal)
        return;
    app.modal = app::ConfirmModal{"Not saved in the team's library",
                                  "“" + open_name(app) + "” can't be saved in the team's library: " +
                                      web.team_refusal->second +
                                      "\n\nIt stays open here. Save it in your own library instead, or delete it "
                                      "(File → Delete arena) to leave it.",
                                  "Save in my library instead", app::SaveInMyLibrary{}};
}

void save_in_my_library(App& app)
{
    if (!move_open_arena_to_own_library(app.backend))
        return;
    if (save_if_changed(app))
        app::show_toast_owned(app, "Saving “" + open_name(app) + "” in your library.", 4, ToastKind::Info);
}

bool intercept_close(App& app)
{
    const State& web = app.backend.state();
    if (web.close_intercepted)
        return false;
    if (!web.origin || !web.origin->team || !unsaved(app)) {
        const std::optional<std::string> reason = unsendable_changes(app);
        if (!reason)
            return false;
        note_close_intercepted(app.backend);
        app.modal = app::MessageModal{
            "Quit with unsaved changes?",
            "“" + open_name(app) + "” has changes the server doesn't hold: " + *reason +
                ".\n\nA copy stays on this computer and is offered the next time the editor starts. Close the "
                "window again to quit."};
        return true;
    }
    note_close_intercepted(app.backend);
    const std::string reason = web.team_refusal && web.team_refusal->first == web.origin->id
                                   ? "can't be saved in the team's library: " + web.team_refusal->second
                                   : std::string("has changes the team's library doesn't hold yet.");
    app.modal = app::ConfirmModal{"Not saved in the team's library",
                                  "“" + open_name(app) + "” " + reason +
                                      "\n\nSave it in your own library instead, or close again to leave without it.",
                                  "Save in my library instead", app::SaveInMyLibrary{}};
    return true;
}

bool ask_before_map_switch(App& app, const std::string& map)
{
    const std::optional<std::string> reason = unsendable_changes(app);
    if (!reason)
        return false;
    const std::string title = map_display_name(map);
    app.modal = app::ConfirmModal{"Switch to " + title + "?",
                                  "“" + open_name(app) + "” has changes the server doesn't hold: " + *reason +
                                      ".\n\nSwitching the map closes it without them.",
                                  "Switch to " + title, app::SwitchToMap{map}};
    return true;
}

bool sign_in_waiting(const App& app) { return sign_in_waiting(app.backend.state()); }

void start_sign_in(App& app)
{
    const State& web = app.backend.state();
    if (web.sign_in)
        return;
    auto address = start_browser_sign_in(app.backend, app.build.site_url);
    if (!address) {
        app::show_toast_owned(app, "Couldn't start the sign-in: " + address.error(), 5, ToastKind::Error);
        return;
    }
    app.links->open(*address, platform::shell::LinkKind::web, services::LinkPurpose::sign_in);
}

void take_opened_links(App& app)
{
    for (services::OpenedLink& link : app.links->take_ended())
        switch (link.purpose) {
        case services::LinkPurpose::workshop_page:
            if (link.error)
                app::show_toast_owned(app, fmt::format("Couldn't open Steam: {}.", *link.error), 5, ToastKind::Error);
            break;
        case services::LinkPurpose::sign_in:
            // A sign-in given up meanwhile has nothing left to finish.
            if (!app.backend.state().sign_in)
                break;
            if (link.error)
                app.modal = app::MessageModal{"Sign in through Steam", "Open this address in your browser:", link.url};
            else
                app::show_toast(app, "Finish signing in in your browser.", 4, ToastKind::Info);
            break;
        }
}

void restore_unsaved(App& app, const std::string& id)
{
    const State& web = app.backend.state();
    if (!web.unsaved.offered || web.unsaved.offered->arena_id != id)
        return;
    if (app::refuse_to_open(app, web.unsaved.offered->document)) {
        end_unsaved_offer(app.backend);
        return;
    }
    const unsaved::Copy copy = *web.unsaved.offered;
    leave_open_arena(app);
    adopt_unsaved_copy(app.backend, id);
    if (copy.bound) {
        ArenaOrigin origin;
        origin.id = id;
        origin.saved_text = copy.saved_text;
        origin.revision = copy.revision;
        origin.revision_unconfirmed = copy.revision_unconfirmed;
        origin.is_new = copy.is_new;
        if (copy.team)
            if (auto team = base::Uuid::parse(*copy.team))
                origin.team = *team;
        bind_origin(app.backend, origin);
    } else {
        drop_origin(app.backend);
        note_unbound_changes(app.backend, id);
    }
    play::forget_take(app.game_link);
    const std::string map(::arena::json::str_field(copy.document, "Map"));
    if (!map.empty() && map != app.loaded_map.map_name)
        show_map_of_arena(app, map, "arena");
    app::replace_document(app, copy.document);
    if (copy.bound && copy.is_new)
        app.outline.new_arena_ids.push_back(id);
    if (copy.bound)
        ensure_open_arena_row(app.backend, app.document.arena, app.arena_lists);
    place_camera(app.camera, app.document.arena);
    app.view_dirty = true;
    if (copy.bound && !copy.is_new) {
        app.settings.arena = id;
        app::save_settings(app);
    }
    if (app.document.wrong_types.empty())
        app::show_toast_owned(app, "Opened the kept changes to “" + open_name(app) + "”.", 4, ToastKind::Info);
}

void sign_out(App& app)
{
    sign_out(app.backend, app.build.api_base_url, app.stored.vault);
    app.settings.steam_id.reset();
    app::save_settings(app);
    app.arena_lists.arena_list.clear();
    // A result the game sent for the account's arena is not shown over the starter arena.
    play::forget_take(app.game_link);
    app::replace_document(app, arena::default_arena(app.loaded_map.map_name, "arena 1"));
}

} // namespace editor::app
