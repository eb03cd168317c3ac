// The open arena's saving as the editor lives it: the save request, and the actions that wait behind a save in
// flight (opening another arena, Save now, new arenas, examples, copies, publishing) with what they do to the
// document, the view and the lists.
#include "tolvo-editor/app/backend_shell.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/services/api/arena_calls.h"
#include "tolvo-editor/services/backend/backend.h"
#include "tolvo-editor/services/backend/rows.h"
#include "tolvo-editor/services/play/take_choice.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/imports/map_names.h"
#include "tolvo-editor/document/value_builders.h"

#include "arena-format/json/access.h"
#include "base/white_space.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace editor::app {

// The shell drives the web service: its types and functions are named as the service names them.
using namespace backend;

namespace {

std::string name_of(const base::json::Value& arena) { return std::string(::arena::json::str_field(arena, "Name")); }

bool dirty(const App& app)
{
    return differs_from_saved(app.backend.state(), app.document.arena, open_revision(app));
}

// Opens the arena of the list: the open arena is left at once, and the document is fetched and installed when it
// arrives, unless a newer open was asked for meanwhile. An arena of another map shows that map's starter arena until
// then, so that the arena left behind is never shown over the wrong map; on the map shown the open document stays,
// and a new arena left for it is set aside, to be bound again should the document not come.
void open_from_list(App& app, const action::OpenFromList& open)
{
    const State& web = app.backend.state();
    const auto row = std::find_if(web.rows.begin(), web.rows.end(), [&](const ArenaRow& r) { return r.id == open.id; });
    if (row != web.rows.end() && !row->map.empty() && row->map != app.loaded_map.map_name) {
        const std::string map = row->map;
        leave_open_arena(app);
        drop_origin(app.backend);
        app::replace_document(app, arena::default_arena(map, "arena 1"));
        show_map_of_arena(app, map, "markers");
    } else {
        set_aside_new_arena(app.backend, open.ticket);
        leave_open_arena(app);
    }
    request_arena_document(app.backend, open.id, open.ticket);
}

void show_example(App& app, const std::string& key)
{
    std::optional<base::json::Value> example = templates::example_arena(key);
    const auto keys = templates::example_keys();
    const auto index = std::find(keys.begin(), keys.end(), key);
    if (!example || index == keys.end())
        return;
    leave_open_arena(app);
    // Bound to nothing on the service: no save can reach the arena that was open.
    bind_origin(app.backend, std::nullopt);
    play::forget_take(app.game_link);
    const std::string map(::arena::json::str_field(*example, "Map"));
    if (!map.empty() && map != app.loaded_map.map_name)
        app::open_map(app, map, false);
    app::replace_document(app, std::move(*example));
    place_camera(app.camera, app.document.arena);
    app.view_dirty = true;
    app.outline.open_example = static_cast<std::size_t>(index - keys.begin());
}

// The ticket of an action that replaces the open arena; none for those that act on it (they always run).
std::optional<std::uint64_t> ticket_of(const ArenaAction& action)
{
    return std::visit(
        [](const auto& a) -> std::optional<std::uint64_t> {
            if constexpr (requires { a.ticket; })
                return a.ticket;
            else
                return std::nullopt;
        },
        action);
}

// A new arena the service refused to create in its team's library stays open until it is saved elsewhere or
// deleted: whatever would replace it asks again instead.
bool held_by_team_refusal(App& app, const ArenaAction& action)
{
    const State& web = app.backend.state();
    if (!ticket_of(action) || !web.origin || !web.origin->is_new || !web.origin->team || !web.team_refusal ||
        web.team_refusal->first != web.origin->id)
        return false;
    ask_save_in_own_library(app);
    return true;
}

// Another map: the open arena gives way to the new map's starter arena, bound to nothing; the map shown already is
// loaded again with the open arena kept.
void switch_map(App& app, action::SwitchMap switch_to)
{
    if (switch_to.map != app.loaded_map.map_name) {
        leave_open_arena(app);
        drop_origin(app.backend);
        app::replace_document(app, arena::default_arena(switch_to.map, "arena 1"));
    }
    app::open_map(app, std::move(switch_to.map), true);
}

// A name cleared in the dialog is numbered again when the arena is made, after the save in flight.
std::string new_arena_name(const App& app, std::string_view typed)
{
    std::string name(base::trim_white_space(typed));
    return name.empty() ? numbered_arena_name(app) : name;
}

// The new arena is bound to the service before its first save, which the ordinary change check sends once the
// arena can be saved (a template's arena has no player spawn yet).
void new_from_template(App& app, action::NewFromTemplate made)
{
    templates::TemplateRef from = app.templates->find_template(made.key);
    if (!from)
        from = templates::blank_template();
    base::json::Value arena = templates::instantiate(*from, app.loaded_map.map_name, new_arena_name(app, made.name));
    app.outline.open_example.reset();
    const State& web = app.backend.state();
    ArenaOrigin origin;
    origin.id = std::string(::arena::json::str_field(arena, "Id"));
    if (!made.team && web.account)
        origin.owner = web.account->id.to_string();
    origin.is_new = true;
    origin.team = made.team;
    origin.may_change = true;
    bind_origin(app.backend, origin);
    play::forget_take(app.game_link);
    const std::string name = name_of(arena);
    app::replace_document(app, std::move(arena));
    app.outline.new_arena_ids.push_back(origin.id);
    ensure_open_arena_row(app.backend, app.document.arena, app.arena_lists);
    app::set_tool(app, BasicTool::Spawn);
    app::show_toast_owned(app,
                          fmt::format("New {} arena “{}”: place its player spawn (1) and it saves.", from->title, name),
                          4, ToastKind::Info);
}

// The last save of the open arena failed or was refused: the service holds an older arena than the one shown.
bool last_save_failed(const State& web) { return web.conflict || web.not_owner || web.save_error.has_value(); }

// Publishing shows others what the service holds: the open arena goes only once its last changes are there.
void publish_arena(App& app, const action::Publish& publish)
{
    const State& web = app.backend.state();
    if (web.origin && web.origin->id == publish.id && last_save_failed(web)) {
        app::show_toast(app,
                        publish.publish ? "Not published: the arena's last changes aren't saved."
                                        : "Not unpublished: the arena's last changes aren't saved.",
                        5, ToastKind::Error);
        return;
    }
    request_visibility(app.backend, publish.id, publish.publish);
}

// A copy is made of what the service holds: the open arena is copied only with its last changes saved.
void copy_arena(App& app, const action::Copy& copy)
{
    const State& web = app.backend.state();
    if (web.origin && web.origin->id == copy.id) {
        if (last_save_failed(web)) {
            app::show_toast(app, "Not copied: the arena's last changes aren't saved.", 5, ToastKind::Error);
            return;
        }
        if (!web.origin->saved_text || open_text(app) != *web.origin->saved_text) {
            if (const std::optional<std::string> blocker = save_blocker(app.document.arena))
                app::show_toast_owned(app,
                                      "Not copied: the arena " + *blocker +
                                          ", so your last changes can't be saved into the copy.",
                                      5, ToastKind::Error);
            else
                app::show_toast(app, "Not copied: the arena's last changes aren't saved.", 5, ToastKind::Error);
            return;
        }
    }
    request_copy_to(app.backend, copy.id, copy.team);
}

void run_action(App& app, ArenaAction action)
{
    const State& web = app.backend.state();
    if (held_by_team_refusal(app, action))
        return;
    if (const auto ticket = ticket_of(action); ticket && *ticket != web.open_ticket) {
        // Of the actions that replace the open arena only the newest runs; a dropped import says so.
        if (std::holds_alternative<action::StartImport>(action))
            app::show_toast(app, "The import was dropped: another arena was opened meanwhile. Nothing was imported.",
                            8, ToastKind::Info);
        return;
    }
    // An arena opened from the list is left as its document is asked for; an example once it was found; a map
    // switch only when the map changes.
    if (std::holds_alternative<action::NewFromTemplate>(action) || std::holds_alternative<action::OpenImported>(action))
        leave_open_arena(app);
    if (auto* open = std::get_if<action::OpenFromList>(&action)) {
        open_from_list(app, *open);
    } else if (std::holds_alternative<action::ReportSaved>(action)) {
        // Only what the service now holds is reported saved: a save refused for the session leaves changes.
        if (!web.save_error && !web.conflict && !web.not_owner && web.origin && !dirty(app))
            app::show_toast(app, "Saved.", 1.2f, ToastKind::Success);
    } else if (auto* copy = std::get_if<action::Copy>(&action)) {
        copy_arena(app, *copy);
    } else if (auto* example = std::get_if<action::OpenExample>(&action)) {
        show_example(app, example->key);
    } else if (auto* publish = std::get_if<action::Publish>(&action)) {
        publish_arena(app, *publish);
    } else if (auto* import = std::get_if<action::StartImport>(&action)) {
        start_import(app, std::move(import->import));
    } else if (auto* map = std::get_if<action::SwitchMap>(&action)) {
        switch_map(app, std::move(*map));
    } else if (auto* made = std::get_if<action::NewFromTemplate>(&action)) {
        new_from_template(app, std::move(*made));
    } else if (auto* imported = std::get_if<action::OpenImported>(&action)) {
        open_imported_now(app, std::move(*imported));
    }
}

} // namespace

bool signed_in(const App& app) { return signed_in(app.backend.state()); }

// The map's title and the next number after the arenas of the map the list holds in the current format (an
// old-format arena can't be opened, so it doesn't count).
std::string numbered_arena_name(const App& app)
{
    const std::vector<ArenaRow>& rows = app.backend.state().rows;
    const auto on_map = std::count_if(rows.begin(), rows.end(), [&](const ArenaRow& row) {
        return row.map == app.loaded_map.map_name && !row.old_format;
    });
    return fmt::format("{} arena {}", map_display_name(app.loaded_map.map_name), on_map + 1);
}

SaveStatus save_status(const App& app)
{
    return save_status(app.backend.state(), app.document.arena, app.settings.autosave_secs, open_revision(app));
}

backend::OpenRevision open_revision(const App& app) { return {app.document.revision, &app.document.writes}; }

const std::string& open_text(const App& app)
{
    return backend::open_text(app.backend.state(), app.document.arena, open_revision(app));
}

const backend::TextDigest& open_digest(const App& app)
{
    return backend::open_digest(app.backend.state(), app.document.arena, open_revision(app));
}

bool save_if_changed(App& app)
{
    return save_if_changed(app.backend, app.document.arena, open_revision(app), save_source(app));
}

SaveSource save_source(const App& app)
{
    const OpenDocument& document = app.document;
    if (const history::Snapshot* recorded = recorded_document(document))
        return {.recorded = recorded};
    // Recording now would split the step under way (a drag is one step once it ends): the document is compared
    // against the snapshot nearest to it instead, as commit_edits will compare it.
    return {.near = document.history.current ? &*document.history.current : nullptr};
}

void submit(App& app, ArenaAction action)
{
    const State& web = app.backend.state();
    if (web.saving || save_if_changed(app)) {
        queue_action(app.backend, std::move(action));
        return;
    }
    run_action(app, std::move(action));
}

void save_now(App& app)
{
    const State& web = app.backend.state();
    if (!adopt_open_document(app, true))
        return;
    // Nothing is sent over a newer revision: the player is told what stands in the way and what to do.
    if (web.conflict) {
        app::show_toast_owned(app,
                              "Not saved: someone (or an applied capture) saved a newer revision of “" +
                                  name_of(app.document.arena) +
                                  "”. Click “Changed elsewhere · Reload” to take it; your version is kept as a "
                                  "copy.",
                              6, ToastKind::Error);
        return;
    }
    if (auto blocker = save_blocker(app.document.arena)) {
        app::show_toast_owned(app, "Not saved: the arena " + *blocker + ".", 5, ToastKind::Error);
        return;
    }
    if (web.save_error && refused_for_good(web, app.document.arena, open_revision(app))) {
        app::show_toast_owned(app,
                              "Not saved: " + *web.save_error +
                                  " The server refuses the arena as it is: change it and it saves by itself.",
                              6, ToastKind::Error);
        return;
    }
    clear_save_error(app.backend);
    try_refused_now(app.backend);
    submit(app, action::ReportSaved{});
}

void request_open(App& app, const std::string& id, bool reload)
{
    const State& web = app.backend.state();
    if (web.origin && web.origin->is_new && web.origin->id == id)
        return;
    action::OpenFromList open{id, next_open_ticket(app.backend), reload};
    // A reload takes the service's newer revision over the edits that it refused.
    if (reload) {
        drop_pending(app.backend);
        run_action(app, std::move(open));
        return;
    }
    submit(app, std::move(open));
}


void ask_to_reload(App& app)
{
    const State& web = app.backend.state();
    if (!web.origin)
        return;
    const std::string id = web.origin->id;
    if (!dirty(app)) {
        request_open(app, id, true);
        return;
    }
    const std::string name = name_of(app.document.arena);
    app.modal = app::ConfirmModal{
        "Reload “" + name + "”?",
        "Someone (or an applied capture) saved a newer revision of “" + name +
            "”, so your changes here can't be saved into it.\n\nReload opens the newer revision. Your version is "
            "kept: it becomes an arena of its own, “" + name + " (my version)”, in your library.",
        "Reload, keep mine as a copy", app::ReloadNewerRevision{id}};
}

void reload_keeping_mine(App& app, const std::string& id)
{
    const State& web = app.backend.state();
    if (!web.origin || web.origin->id != id)
        return;
    const std::string name = name_of(app.document.arena) + " (my version)";
    base::json::Value mine = without_service_members(app.document.arena);
    const std::string copy_id = templates::random_hex(10);
    arena::set_field(mine, "Id", base::json::Value(copy_id));
    arena::set_field(mine, "Name", base::json::Value(name));
    // The arena left behind holds the newer revision: none of the player's changes are lost with it, so it is
    // left without a word.
    ArenaOrigin origin;
    origin.id = copy_id;
    if (web.account)
        origin.owner = web.account->id.to_string();
    origin.is_new = true;
    origin.may_change = true;
    drop_pending(app.backend);
    bind_origin(app.backend, origin);
    app.outline.new_arena_ids.push_back(copy_id);
    app::replace_document(app, std::move(mine));
    ensure_open_arena_row(app.backend, app.document.arena, app.arena_lists);
    if (!save_if_changed(app)) {
        // The newer revision would close the copy before it was saved: the copy stays open.
        const std::optional<std::string> blocker = save_blocker(app.document.arena);
        app::show_toast_owned(app,
                              "Your version is open as “" + name + "”, not saved yet" +
                                  (blocker ? ": it " + *blocker : std::string()) +
                                  ". Open the arena from the list for the newer revision.",
                              8, ToastKind::Info);
        return;
    }
    app::show_toast_owned(app, "Your version is kept as “" + name + "”; the newer revision opens once it is saved.",
                          5, ToastKind::Info);
    submit(app, action::OpenFromList{id, next_open_ticket(app.backend), true});
}

void open_example(App& app, std::string key)
{
    const std::uint64_t ticket = next_open_ticket(app.backend);
    submit(app, action::OpenExample{std::move(key), ticket});
}

void show_map_of_arena(App& app, const std::string& map, std::string_view shown)
{
    app::open_map(app, map, false);
    // The view's chip says the map is not installed for as long as it is shown: the note gives way to an error on
    // screen (an import refused as the map opens), which would be lost under it.
    const bool error_shown = app.toast && app.toast->kind == ToastKind::Error &&
                             std::chrono::steady_clock::now() <= app.toast->expires_at;
    if (!error_shown &&
        std::find(app.game_files.installed_maps.begin(), app.game_files.installed_maps.end(), map) == app.game_files.installed_maps.end())
        app::show_toast_owned(app,
                              fmt::format("{} isn't in your CS2 install: showing the {} on a grid.",
                                          map_display_name(map), shown),
                              6, ToastKind::Info);
}

void leave_open_arena(App& app)
{
    const State& web = app.backend.state();
    if (!web.origin)
        return;
    const std::string name = name_of(app.document.arena);
    const std::optional<std::string> blocker = save_blocker(app.document.arena);
    if (web.origin->is_new) {
        remove_row(app.backend, web.origin->id);
        sync_arena_list(web, app.arena_lists);
        const std::string reason = blocker ? "it " + *blocker : web.save_error ? *web.save_error : "it was never saved";
        clear_save_error(app.backend);
        app::show_toast_owned(app, "“" + name + "” wasn't saved: " + reason + ".", 4, ToastKind::Info);
        drop_origin(app.backend);
        return;
    }
    if (web.origin->saved_text && open_text(app) == *web.origin->saved_text)
        return;
    if (web.save_error && !blocker) {
        app::show_toast_owned(app, "Your last changes to “" + name + "” weren't saved: " + *web.save_error, 6,
                              ToastKind::Error);
        return;
    }
    if (blocker)
        app::show_toast_owned(app, "Your last changes to “" + name + "” weren't saved: it " + *blocker + ".", 5,
                              ToastKind::Error);
}

void new_arena_from_template(App& app, std::string template_key, std::string name, std::optional<base::Uuid> team)
{
    if (!signed_in(app)) {
        app::show_toast(app, "Sign in first.", 4, ToastKind::Info);
        return;
    }
    const std::uint64_t ticket = next_open_ticket(app.backend);
    submit(app, action::NewFromTemplate{std::move(template_key), std::move(name), ticket, team});
}

void duplicate(App& app, const std::optional<std::string>& example_template)
{
    const State& web = app.backend.state();
    if (!signed_in(app)) {
        app::show_toast(app, "Not signed in: you can edit it here, but it isn't saved.", 4, ToastKind::Info);
        return;
    }
    if (web.origin && web.origin->is_new && web.origin->team && web.team_refusal &&
        web.team_refusal->first == web.origin->id) {
        app.modal = app::MessageModal{"Not saved in the team's library",
                                      "“" + name_of(app.document.arena) + "” can't be saved in the team's library: " +
                                          web.team_refusal->second};
        return;
    }
    base::json::Value copy = without_service_members(app.document.arena);
    const std::string id = templates::random_hex(10);
    const std::string name = name_of(app.document.arena) + " (copy)";
    arena::set_field(copy, "Id", base::json::Value(id));
    arena::set_field(copy, "Name", base::json::Value(name));
    if (auto* object = copy.get_if<base::json::Object>(); object && example_template) {
        object->erase("Source");
        if (!object->find("Template"))
            object->insert_or_assign("Template", *example_template);
    }
    leave_open_arena(app);
    ArenaOrigin origin;
    origin.id = id;
    origin.is_new = true;
    app.outline.new_arena_ids.push_back(id);
    app::replace_document(app, std::move(copy));
    bind_origin(app.backend, std::move(origin));
    ensure_open_arena_row(app.backend, app.document.arena, app.arena_lists);
    save_if_changed(app);
    app::show_toast_owned(app, "“" + name + "” is yours to edit: it saves by itself.", 4, ToastKind::Info);
}

void delete_arena(App& app, const std::string& id)
{
    const State& web = app.backend.state();
    const bool open = web.origin && web.origin->id == id;
    const auto row = std::find_if(web.rows.begin(), web.rows.end(), [&](const ArenaRow& r) { return r.id == id; });
    const std::string name = open ? name_of(app.document.arena) : row != web.rows.end() ? row->name : id;
    if ((row != web.rows.end() && row->local) || (open && web.origin->is_new)) {
        remove_row(app.backend, id);
        sync_arena_list(web, app.arena_lists);
        forget_team_refusal(app.backend, id);
        if (open) {
            drop_origin(app.backend);
            app::replace_document(app, arena::default_arena(app.loaded_map.map_name, "arena 1"));
        }
        return;
    }
    if (!signed_in(app)) {
        app::show_toast(app, "Sign in first.", 5, ToastKind::Error);
        return;
    }
    request_delete(app.backend, id, name);
}

void request_copy(App& app, std::optional<base::Uuid> team)
{
    const State& web = app.backend.state();
    if (!web.origin || web.origin->is_new || !signed_in(app))
        return;
    submit(app, action::Copy{web.origin->id, team});
}

void request_publish(App& app, bool publish)
{
    const State& web = app.backend.state();
    if (!web.origin || web.origin->is_new || !signed_in(app))
        return;
    submit(app, action::Publish{web.origin->id, publish});
}

} // namespace editor::app
