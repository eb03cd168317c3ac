// The open arena's saving: whether it differs from what the service holds, the save chip, the save request, and
// the actions that wait behind a save in flight (opening another arena, Save now, copies, publishing).
#include "tolvo-editor/services/backend/backend.h"

#include "tolvo-editor/services/api/arena_calls.h"
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/services/backend/imports.h"
#include "tolvo-editor/services/backend/rows.h"
#include "tolvo-editor/services/play/take_choice.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/imports/map_names.h"

#include "cs2-render/sim/json/access.h"
#include "base/json/writer.h"
#include "base/white_space.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace editor::backend {

namespace {

void spawn(App& app, std::function<api::ApiAnswer()> call)
{
    api::spawn_request(app.backend.workers, app.backend.answers, app.backend.account_generation, app.backend.wake, std::move(call));
}

bool has_player_spawn(const base::json::Value& arena)
{
    const auto* object = arena.get_if<base::json::Object>();
    const base::json::Value* player = object ? object->find("Player") : nullptr;
    const auto* player_object = player ? player->get_if<base::json::Object>() : nullptr;
    const base::json::Value* spawns = player_object ? player_object->find("Spawns") : nullptr;
    const auto* list = spawns ? spawns->get_if<base::json::Array>() : nullptr;
    return list && !list->empty();
}

std::string name_of(const base::json::Value& arena) { return std::string(render::json::str_field(arena, "Name")); }

bool dirty(const App& app)
{
    const auto& origin = app.backend.origin;
    return !origin->saved_text || saved_text(app.document.arena) != *origin->saved_text;
}

// Opens the arena of the list: its document is fetched and installed when it arrives, unless a newer open was
// asked for meanwhile. An arena of another map shows that map's starter arena until then, so that the arena left
// behind is never shown over the wrong map.
void open_from_list(App& app, const action::OpenFromList& open)
{
    State& web = app.backend;
    const auto row = std::find_if(web.rows.begin(), web.rows.end(), [&](const ArenaRow& r) { return r.id == open.id; });
    if (row != web.rows.end() && !row->map.empty() && row->map != app.loaded_map.map_name) {
        const std::string map = row->map;
        leave_open_arena(app);
        web.origin.reset();
        app::replace_document(app, starter_arena(app, map));
        show_map_of_arena(app, map, "markers");
    }
    ++web.arena_requests;
    spawn(app, [handle = app.backend.handle, id = open.id, ticket = open.ticket] {
        return api::ApiAnswer(api::answer::OpenDocument{api::get_arena_document(handle, id), ticket, false});
    });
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
    app.backend.origin.reset();
    app.backend.conflict = false;
    app.backend.not_owner = false;
    app.backend.save_error.reset();
    play::forget_take(app.game_link);
    const std::string map(render::json::str_field(*example, "Map"));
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
    const State& web = app.backend;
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
        app.backend.origin.reset();
        app::replace_document(app, starter_arena(app, switch_to.map));
    }
    app::open_map(app, std::move(switch_to.map), true);
}

// A blank name takes the map's title and the next number after the arenas of the map the list holds in the
// current format (an old-format arena can't be opened, so it doesn't count).
std::string new_arena_name(const App& app, std::string_view typed)
{
    std::string name(base::trim_white_space(typed));
    if (!name.empty())
        return name;
    const auto on_map = std::count_if(app.backend.rows.begin(), app.backend.rows.end(), [&](const ArenaRow& row) {
        return row.map == app.loaded_map.map_name && !row.old_format;
    });
    return fmt::format("{} arena {}", map_display_name(app.loaded_map.map_name), on_map + 1);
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
    State& web = app.backend;
    ArenaOrigin origin;
    origin.id = std::string(render::json::str_field(arena, "Id"));
    if (!made.team && web.account)
        origin.owner = web.account->id.to_string();
    origin.is_new = true;
    origin.team = made.team;
    origin.may_change = true;
    web.origin = origin;
    web.conflict = web.not_owner = false;
    web.save_error.reset();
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

void run_action(App& app, ArenaAction action)
{
    State& web = app.backend;
    if (held_by_team_refusal(app, action))
        return;
    if (const auto ticket = ticket_of(action); ticket && *ticket != web.open_ticket) {
        // Of the actions that replace the open arena only the newest runs; a dropped import says so.
        if (std::holds_alternative<action::StartImport>(action))
            app::show_toast(app, "The import was dropped: another arena was opened meanwhile. Nothing was imported.",
                            8, ToastKind::Info);
        return;
    }
    // An arena opened from the list is left when its document arrives; an example once it was found; a map switch
    // only when the map changes.
    if (std::holds_alternative<action::NewFromTemplate>(action) || std::holds_alternative<action::OpenImported>(action))
        leave_open_arena(app);
    if (auto* open = std::get_if<action::OpenFromList>(&action)) {
        open_from_list(app, *open);
    } else if (std::holds_alternative<action::ReportSaved>(action)) {
        // Only what the service now holds is reported saved: a save refused for the session leaves changes.
        if (!web.save_error && !web.conflict && !web.not_owner && web.origin && !dirty(app))
            app::show_toast(app, "Saved.", 1.2f, ToastKind::Success);
    } else if (auto* copy = std::get_if<action::Copy>(&action)) {
        std::optional<std::string> target;
        if (copy->team) {
            target = "the team's library";
            for (const auto& team : web.teams)
                if (team.id == *copy->team)
                    target = team.label;
        }
        ++web.arena_requests;
        spawn(app, [handle = web.handle, id = copy->id, team = copy->team, target, ticket = web.open_ticket] {
            return api::ApiAnswer(api::answer::Copied{api::copy_arena(handle, id, team), target, ticket});
        });
    } else if (auto* example = std::get_if<action::OpenExample>(&action)) {
        show_example(app, example->key);
    } else if (auto* publish = std::get_if<action::Publish>(&action)) {
        ++web.arena_requests;
        spawn(app, [handle = web.handle, id = publish->id, flag = publish->publish] {
            return api::ApiAnswer(api::answer::Visibility{id, api::set_published(handle, id, flag), flag});
        });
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

bool is_current_format(const base::json::Value& arena)
{
    const auto* object = arena.get_if<base::json::Object>();
    const base::json::Value* format = object ? object->find("Format") : nullptr;
    if (!format)
        return false;
    if (const auto* u = format->get_if<std::uint64_t>())
        return *u == 2;
    if (const auto* i = format->get_if<std::int64_t>())
        return *i == 2;
    return false;
}

bool signed_in(const App& app) { return signed_in(app.backend); }

bool signed_in(const State& web) { return web.handle.token.has_value() && !web.too_old; }

std::string saved_text(const base::json::Value& arena)
{
    auto text = base::json::to_text(without_service_members(arena));
    return text ? *text : std::string();
}

std::optional<std::string> save_blocker(const base::json::Value& arena)
{
    if (!is_current_format(arena))
        return "is in the old format";
    if (!has_player_spawn(arena))
        return "needs a player spawn";
    return std::nullopt;
}

SaveStatus save_status(const App& app)
{
    const State& web = app.backend;
    if (!web.origin)
        return {signed_in(app) ? "No arena open" : "Not signed in", "", ""};
    if (web.conflict)
        return {"Changed elsewhere · Reload", "error",
                "Someone (or an applied capture) saved a newer revision. Click to reload it."};
    if (web.not_owner && web.origin->team)
        return {"The team's · not saved", "error",
                "This arena is the team's and you may not change it: your changes are not saved"};
    if (web.not_owner)
        return {"Another player's · not saved", "error", "You can't change this arena: your changes are not saved"};
    const bool is_dirty = dirty(app);
    if (is_dirty && !signed_in(app))
        return {"Signed out · not saved", "error", "Sign in again and it saves by itself."};
    if (web.saving)
        return {"Saving…", "saving", ""};
    if (web.save_error)
        return {"Save failed · Retry", "error", *web.save_error};
    if (is_dirty) {
        if (auto blocker = save_blocker(app.document.arena))
            return {"Not saved: " + *blocker, "blocked",
                    "An arena has exactly one player spawn (and one zeduva or route in grenade / movement arenas). "
                    "Fix it and it saves by itself."};
        const float delay = app.settings.autosave_secs;
        std::string tooltip =
            delay > 0 ? "Saves by itself " + std::to_string(static_cast<long long>(std::lround(delay))) +
                            " s after your last change (Save or Ctrl+S now)"
                      : std::string("Autosave is off (File → Settings): Save or Ctrl+S");
        return {"Edited · not saved", "dirty", std::move(tooltip)};
    }
    const std::string revision = " · r" + std::to_string(web.origin->revision);
    if (web.flights_dropped)
        return {"This server does not take recorded flights yet: saved without them." + revision, "saved",
                "The recorded flights stay in the editor and in a file you save; this server stores the arena "
                "without them."};
    return {"Saved" + revision, "saved", ""};
}

bool save_if_changed(App& app)
{
    State& web = app.backend;
    if (!web.origin || !signed_in(app) || web.conflict || web.not_owner)
        return false;
    if (render::json::str_field(app.document.arena, "Id") != web.origin->id)
        return false;
    const std::string text = saved_text(app.document.arena);
    if (web.origin->saved_text && text == *web.origin->saved_text)
        return false;
    if (save_blocker(app.document.arena))
        return false;
    web.saving = true;
    const ArenaOrigin origin = *web.origin;
    base::json::Value document = without_service_members(app.document.arena);
    const bool team_refused = web.team_refusal && web.team_refusal->first == origin.id;
    spawn(app, [handle = web.handle, origin, document = std::move(document), text, team_refused] {
        api::CallResult<contract::ArenaSaved> result =
            !origin.is_new ? api::save_with_flights(handle, origin.id, origin.revision, document)
            : origin.team && !team_refused ? api::create_team_with_flights(handle, *origin.team, document)
                                           : api::create_with_flights(handle, document);
        return api::ApiAnswer(api::answer::Saved{std::move(result), origin.id, text});
    });
    return true;
}

void submit(App& app, ArenaAction action)
{
    State& web = app.backend;
    if (web.saving || save_if_changed(app)) {
        web.pending.push_back(std::move(action));
        return;
    }
    run_action(app, std::move(action));
}

void save_now(App& app)
{
    State& web = app.backend;
    if (!web.origin)
        return;
    if (auto blocker = save_blocker(app.document.arena)) {
        app::show_toast_owned(app, "Not saved: the arena " + *blocker + ".", 5, ToastKind::Error);
        return;
    }
    web.save_error.reset();
    submit(app, action::ReportSaved{});
}

void request_open(App& app, const std::string& id, bool reload)
{
    State& web = app.backend;
    if (web.origin && web.origin->is_new && web.origin->id == id)
        return;
    ++web.open_ticket;
    action::OpenFromList open{id, web.open_ticket, reload};
    // A reload takes the service's newer revision over the edits that it refused.
    if (reload) {
        web.pending.clear();
        run_action(app, std::move(open));
        return;
    }
    submit(app, std::move(open));
}

void place_camera(render::Camera& camera, const base::json::Value& arena)
{
    struct Anchor {
        const char* collection;
        const char* position;
        const char* yaw;
    };
    constexpr Anchor anchors[] = {{"Player.Spawns", "Pos", "Yaw"}, {"Bots", "Pos", "Yaw"},
                                  {"Zeduvas", "StandPos", "ThrowYaw"}};
    for (const Anchor& anchor : anchors) {
        const base::json::Value* list = &arena;
        std::string_view path = anchor.collection;
        while (list && !path.empty()) {
            const auto dot = path.find('.');
            const auto* object = list->get_if<base::json::Object>();
            list = object ? object->find(path.substr(0, dot)) : nullptr;
            path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
        }
        const auto* elements = list ? list->get_if<base::json::Array>() : nullptr;
        if (!elements || elements->empty())
            continue;
        const base::json::Value& first = elements->front();
        const std::optional<::arena::V3> at = render::json::xyz_field(first, anchor.position);
        if (!at)
            continue;
        const double yaw = render::json::number_field(first, anchor.yaw).value_or(0) * 0.017453292519943295;
        const float c = static_cast<float>(std::cos(yaw));
        const float s = static_cast<float>(std::sin(yaw));
        camera.eye = {static_cast<float>(at->x) - 220 * c, static_cast<float>(at->y) - 220 * s,
                      static_cast<float>(at->z) + 124};
        const float dx = static_cast<float>(at->x) - camera.eye.x;
        const float dy = static_cast<float>(at->y) - camera.eye.y;
        const float dz = static_cast<float>(at->z) + 32 - camera.eye.z;
        const float length_squared = dx * dx + dy * dy + dz * dz;
        if (length_squared >= 0.000001f) {
            camera.yaw = std::atan2(dy, dx) * 57.29578f;
            camera.pitch = std::clamp(std::asin(dz / std::sqrt(length_squared)), -1.55f, 1.55f);
        }
        return;
    }
}

void open_example(App& app, std::string key)
{
    const std::uint64_t ticket = ++app.backend.open_ticket;
    submit(app, action::OpenExample{std::move(key), ticket});
}

void show_map_of_arena(App& app, const std::string& map, std::string_view shown)
{
    app::open_map(app, map, false);
    if (std::find(app.game_files.installed_maps.begin(), app.game_files.installed_maps.end(), map) == app.game_files.installed_maps.end())
        app::show_toast_owned(app,
                              fmt::format("{} isn't in your CS2 install: showing the {} on a grid.",
                                          map_display_name(map), shown),
                              6, ToastKind::Info);
}

base::json::Value starter_arena(const App& app, std::string_view map)
{
    const templates::TemplateRef starter = app.templates->find_template("peek-duels");
    if (!starter) {
        // The built-in templates are part of the program; without this one the editor has nothing to show.
        std::fputs("the built-in template peek-duels is missing\n", stderr);
        std::abort();
    }
    return templates::instantiate(*starter, map, "arena 1");
}

void leave_open_arena(App& app)
{
    State& web = app.backend;
    if (!web.origin)
        return;
    const std::string name = name_of(app.document.arena);
    const std::optional<std::string> blocker = save_blocker(app.document.arena);
    if (web.origin->is_new) {
        std::erase_if(web.rows, [&](const ArenaRow& row) { return row.id == web.origin->id; });
        sync_arena_list(app.backend, app.arena_lists);
        const std::string reason = blocker ? "it " + *blocker : web.save_error ? *web.save_error : "it was never saved";
        web.save_error.reset();
        app::show_toast_owned(app, "“" + name + "” wasn't saved: " + reason + ".", 4, ToastKind::Info);
        web.origin.reset();
        return;
    }
    if (web.origin->saved_text && saved_text(app.document.arena) == *web.origin->saved_text)
        return;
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
    const std::uint64_t ticket = ++app.backend.open_ticket;
    submit(app, action::NewFromTemplate{std::move(template_key), std::move(name), ticket, team});
}

void duplicate(App& app, const std::optional<std::string>& example_template)
{
    State& web = app.backend;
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
    web.origin = std::move(origin);
    web.conflict = web.not_owner = false;
    web.save_error.reset();
    ensure_open_arena_row(app.backend, app.document.arena, app.arena_lists);
    save_if_changed(app);
    app::show_toast_owned(app, "“" + name + "” is yours to edit: it saves by itself.", 4, ToastKind::Info);
}

void delete_arena(App& app, const std::string& id)
{
    State& web = app.backend;
    const bool open = web.origin && web.origin->id == id;
    auto row = std::find_if(web.rows.begin(), web.rows.end(), [&](const ArenaRow& r) { return r.id == id; });
    const std::string name = open ? name_of(app.document.arena) : row != web.rows.end() ? row->name : id;
    if ((row != web.rows.end() && row->local) || (open && web.origin->is_new)) {
        std::erase_if(web.rows, [&](const ArenaRow& r) { return r.id == id; });
        sync_arena_list(app.backend, app.arena_lists);
        if (web.team_refusal && web.team_refusal->first == id)
            web.team_refusal.reset();
        if (open) {
            web.origin.reset();
            app::replace_document(app, starter_arena(app, app.loaded_map.map_name));
        }
        return;
    }
    ++web.arena_requests;
    spawn(app, [handle = web.handle, id, name] {
        return api::ApiAnswer(api::answer::Deleted{api::delete_arena(handle, id), id, name});
    });
}

void request_copy(App& app, std::optional<base::Uuid> team)
{
    State& web = app.backend;
    if (!web.origin || web.origin->is_new || !signed_in(app))
        return;
    submit(app, action::Copy{web.origin->id, team});
}

void request_publish(App& app, bool publish)
{
    State& web = app.backend;
    if (!web.origin || web.origin->is_new || !signed_in(app))
        return;
    submit(app, action::Publish{web.origin->id, publish});
}

} // namespace editor::backend
