// Imports on their way into the editor: the floor check against the loaded map, the draft opened while signed out,
// the save batch with its set while signed in, the further rounds of a demo import, and what the service answers
// for each; also the saves of throw-check results into arenas the editor doesn't have open.
#include "tolvo-editor/app/backend_shell.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/wire_timeline.h"
#include "tolvo-editor/services/api/arena_calls.h"
#include "tolvo-editor/services/backend/backend.h"
#include "tolvo-editor/services/backend/checked_flights.h"
#include "tolvo-editor/services/backend/imports.h"
#include "tolvo-editor/services/backend/rows.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/imports/map_names.h"
#include "tolvo-editor/services/play/game.h"
#include "tolvo-editor/services/play/take_choice.h"
#include "tolvo-editor/views/world/view_state.h"

#include "arena-format/json/access.h"
#include "base/ascii.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace editor::app {

// The shell drives the web service: its types and functions are named as the service names them.
using namespace backend;

namespace {

// Refusals that mean the session or this editor isn't accepted, not that one request was bad.
// `apply_round_saved` shows no toast for them, and `apply_checks_saved` words them as being signed
// out.
bool is_sign_in_refusal(const api::ApiFailure& failure) { return failure.status == 401 || failure.status == 426; }

// Returns a copy, so the name can be taken before the arena is moved away and still be used in a
// toast afterwards, as `open_draft` does.
std::string name_of(const base::json::Value& arena) { return std::string(::arena::json::str_field(arena, "Name")); }

// Only exactly 1 goes without the "s": "1 arena", but "0 arenas" and "3 arenas".
std::string plural(std::size_t n) { return n == 1 ? "" : "s"; }

// The account is on its way: a session is held, the service took this editor, and `v1/me` hasn't answered yet.
bool account_on_its_way(const App& app)
{
    // An account that is already known ends the wait even while `account_pending` is set, so
    // asking for it again doesn't hold up an import.
    const State& web = app.backend.state();
    return web.handle.token && !web.too_old && web.account_pending && !web.account;
}

// Splits the signed-in path from the draft path. `open_imported_now` reads `web.account->id`
// without a further check because this has returned true.
bool account_known(const App& app) { return signed_in(app) && app.backend.state().account.has_value(); }

// The loaded map with its collision, when it is `map`.
const MapHierarchies* collision_of(const App& app, const std::string& map)
{
    // Null covers several cases: no view yet, another map, a map still loading or failed, and a
    // map loaded without movement collision. Callers that need to tell them apart look at
    // `map_status` themselves. The pointer leads into `app.view_state`, so it must not be kept
    // beyond the current use.
    const view::ViewState* view = app.view_state.get();
    if (!view || !view->map.loaded() || !view->map.movement || app.loaded_map.map_name != map ||
        !std::holds_alternative<app::MapLoaded>(app.loaded_map.map_status))
        return nullptr;
    return &view->map;
}

// `wrong`: its members of a wrong type, when they were looked for already.
void install(App& app, base::json::Value arena, std::optional<std::vector<arena::WrongType>> wrong = std::nullopt)
{
    app::replace_document(app, std::move(arena), std::move(wrong));
    // The camera is placed from the document, so the document has to be replaced first.
    place_camera(app.camera, app.document.arena);
    app.view_dirty = true;
}

// An imported arena with bots opens with its timeline shown from 0, scaled to its longest motion, and with the
// camera standing back from the middle of its bots far enough to see them all.
void fit_view_to_bots(App& app)
{
    app.settings.timeline_open = true;
    app.timeline.playhead = 0;
    app.timeline.selected_key = {};
    app.timeline.playing = false;
    // Needs the new arena to be in the document already, since the motions are read from `app`.
    // That is why `open_imported_now` calls this function after the install.
    timeline_ui::fit_to_motion(
        app.timeline, botview::longest_motion(motions_of(app)),
        app.camera.width);
    std::vector<render::Vec3> positions;
    // Bots without a readable `Pos` are passed over and count neither for the centre nor for the
    // reach.
    for (const base::json::Value& bot : ::arena::json::array_at_path(app.document.arena, "Bots"))
        if (const std::optional<::arena::V3> at = ::arena::json::xyz_field(bot, "Pos"))
            positions.push_back({static_cast<float>(at->x), static_cast<float>(at->y), static_cast<float>(at->z)});
    // With no position at all there is nothing to centre on and the division below would be by
    // zero, so the camera stays where `install` put it.
    if (positions.empty())
        return;
    render::Vec3 centre{0, 0, 0};
    for (const render::Vec3& p : positions)
        centre = {centre.x + p.x, centre.y + p.y, centre.z + p.z};
    const float n = static_cast<float>(positions.size());
    centre = {centre.x / n, centre.y / n, centre.z / n};
    // The largest horizontal distance from the centre to a bot. Height is ignored, and a distance
    // that isn't finite is skipped so that it can't become the reach.
    float reach = 0;
    for (const render::Vec3& p : positions) {
        const float d = std::hypot(p.x - centre.x, p.y - centre.y);
        if (std::isfinite(d))
            reach = std::max(reach, d);
    }
    // The eye moves back along y and up along z as the bots spread out. With a reach of 1000 it
    // stands 1100 behind and 2000 above the centre; with a single bot the reach is 0 and the fixed
    // 500 and 1100 still keep it at a distance.
    app.camera.eye = {centre.x, centre.y - (0.6f * reach + 500), centre.z + 0.9f * reach + 1100};
    app.camera.look_at(centre);
    app.view_dirty = true;
}

// The first of an import's arenas opened as a local draft: "Imported “{name}” (not saved: {why}).", with the offer to
// sign in and keep all `count` of them (`what`: "arenas" or "rounds") only when signed out, then `after`.
void open_draft(App& app, base::json::Value first, std::size_t count, std::string_view what, std::string_view after,
                float seconds, std::optional<std::vector<arena::WrongType>> wrong = std::nullopt)
{
    const State& web = app.backend.state();
    // Read before `first` is moved into `install`.
    const std::string name = name_of(first);
    // The arena that was open may have an origin and a take. Both are let go before the draft
    // replaces it, where the signed-in path in `open_imported_now` binds a new origin instead.
    drop_origin(app.backend);
    play::forget_take(app.game_link);
    install(app, std::move(first), std::move(wrong));
    // `too_old` counts as signed out even while a token is held. What remains is a session whose
    // account never became known; signing in is no answer to that, so the second reason comes
    // without the offer.
    const bool signed_out = !web.handle.token || web.too_old;
    const std::string reason = signed_out ? "you're signed out" : "the server didn't say who you are";
    // Carries its own leading space, as `after` must, because the toast joins the parts without
    // one. Three arenas while signed out give " Sign in to keep all 3 arenas."; a single one gives
    // nothing.
    const std::string keep = signed_out && count > 1 ? fmt::format(" Sign in to keep all {} {}.", count, what) : "";
    app::show_toast_owned(app, fmt::format("Imported “{}” (not saved: {}).{}{}", name, reason, keep, after), seconds,
                          ToastKind::Info);
}

// Takes `set_body` out of `import`, so the import can't be used for a second batch afterwards.
void save_batch(App& app, ImportResult& import, std::vector<base::json::Value> arenas, std::size_t left_out)
{
    const State& web = app.backend.state();
    const std::uint64_t ticket = next_import_ticket(app.backend);
    ImportBatch batch;
    batch.ticket = ticket;
    // Remembered so that `finish_import_batch` can tell whether another arena was opened while the
    // saves were running.
    batch.open_ticket = web.open_ticket;
    // One slot for each arena. The number of slots is later the total that the closing toast
    // counts against.
    batch.slots.resize(arenas.size());
    batch.want_set = !import.found.empty();
    batch.left_out = left_out;
    batch.map = import.map;
    // A name of nothing but white space becomes empty here and gives way to the fallback name.
    batch.name = std::string(base::trim_ascii(import.name, " \t\r\n"));
    if (batch.name.empty())
        batch.name = import.fallback_name;
    batch.set_body = std::move(import.set_body);
    for (const base::json::Value& arena : arenas)
        batch.names.push_back(name_of(arena));
    // The batch is in place before the requests go out under the same ticket, so that their
    // answers have a batch to be entered in.
    begin_import_batch(app.backend, std::move(batch));
    create_import_arenas(app.backend, arenas, ticket);
    app::show_toast_owned(app, fmt::format("Saving {} arena{}…", arenas.size(), plural(arenas.size())), 60,
                          ToastKind::Info);
}

void refresh_lists(App& app)
{
    fetch_arenas(app.backend);
    fetch_teams(app.backend);
}

} // namespace

// The inner call picks the overload that takes a `State`, so this doesn't call itself.
std::optional<std::string> import_busy_text(const App& app) { return import_busy_text(app.backend.state()); }

// Gives one result for each spot, in the order of `found`. `start_import` passes the list on to
// `count_without_floor` and `build_arenas`, so no spot may be dropped, not even one without
// ground.
std::vector<FloorResult> floor_results(const WorldQueries& world, const std::vector<std::array<double, 3>>& found)
{
    std::vector<FloorResult> out;
    out.reserve(found.size());
    for (const auto& spot : found) {
        FloorResult result;
        result.x = spot[0];
        result.y = spot[1];
        const Float3 point{static_cast<float>(spot[0]), static_cast<float>(spot[1]), static_cast<float>(spot[2])};
        // Where no ground is found, `ground` and `has_floor` keep the defaults of `FloorResult`.
        if (const std::optional<float> ground = world.ground_below(point, 8)) {
            result.ground = *ground;
            // A spot may be up to 80 units above its ground. At height 100, ground at 30 leaves 70
            // and counts as floor; ground at 10 leaves 90 and doesn't, though `ground` is still
            // filled in.
            result.has_floor = spot[2] - *ground <= 80.0;
        }
        out.push_back(result);
    }
    return out;
}

void request_import(App& app, ImportResult import)
{
    // Asked before a ticket is drawn, so an import that is turned away leaves the open ticket as
    // it was and can't make a waiting import look overtaken.
    if (const std::optional<std::string> busy = import_busy_text(app)) {
        app::show_toast_owned(app, *busy, 4, ToastKind::Info);
        return;
    }
    import.ticket = next_open_ticket(app.backend);
    if (account_on_its_way(app)) {
        wait_for_account(app.backend, std::move(import));
        app::show_toast(app, "Waiting for your account before the import…", 30, ToastKind::Info);
        return;
    }
    // Copied out first: the braces below are evaluated from left to right, so the import is
    // already moved from when the second member is set.
    const std::uint64_t ticket = import.ticket;
    submit(app, action::StartImport{std::move(import), ticket});
}

// Can run more than once for the same import, as `poll_imports` sends it back here after a wait
// for the map or the account. The checks therefore start from the top each time, and nothing is
// saved or opened until all of them have passed.
void start_import(App& app, ImportResult import)
{
    const std::string title = map_display_name(import.map);
    if (std::find(app.game_files.installed_maps.begin(), app.game_files.installed_maps.end(), import.map) == app.game_files.installed_maps.end()) {
        app::show_toast_owned(
            app, fmt::format("{} isn't installed, so the zeduvas can't be checked against it. Nothing was imported.",
                             title),
            5, ToastKind::Error);
        return;
    }
    const MapHierarchies* map = collision_of(app, import.map);
    if (!map) {
        // A load already under way for this map is left to finish. Otherwise the map is opened,
        // with the last argument true when it is the current map already but has no usable
        // collision.
        if (app.loaded_map.map_name != import.map || !std::holds_alternative<app::MapLoading>(app.loaded_map.map_status))
            app::open_map(app, import.map, app.loaded_map.map_name == import.map);
        // The status is read again because `open_map` may have changed it. If the map isn't
        // loading now, there is no load to wait for and the import ends here.
        if (!std::holds_alternative<app::MapLoading>(app.loaded_map.map_status)) {
            app::show_toast_owned(
                app, fmt::format("{} has no collision to check the zeduvas against. Nothing was imported.", title), 5,
                ToastKind::Error);
            return;
        }
        // `poll_imports` picks the import up again once the load has ended, or drops it if another
        // map or arena was opened.
        wait_for_map(app.backend, std::move(import));
        app::show_toast_owned(app, fmt::format("Loading {} to check the zeduvas against it…", title), 30,
                              ToastKind::Info);
        return;
    }
    // `request_import` asks this too, but time may have passed in the wait for the map. Going on
    // without the answer would open a draft for someone who is about to be signed in.
    if (account_on_its_way(app)) {
        wait_for_account(app.backend, std::move(import));
        app::show_toast(app, "Waiting for your account before the import…", 30, ToastKind::Info);
        return;
    }
    const MapWorld world(*map->movement, *map->sight);
    const std::vector<FloorResult> floors = floor_results(world, import.found);
    const std::size_t with_floor =
        static_cast<std::size_t>(std::count_if(floors.begin(), floors.end(), [](const FloorResult& f) {
            return f.has_floor;
        }));
    // At least 80 percent of all spots found must have floor, ticked or not. Of 10 spots, 8 give
    // 800 against 800 and pass, while 7 give 700 and are refused. Whole numbers avoid rounding,
    // and an import that found no spots compares 0 with 0 and passes.
    if (with_floor * 100 < import.found.size() * 80) {
        app::show_toast_owned(app, fmt::format("This map doesn't line up with {}. Nothing was imported.", title), 5,
                              ToastKind::Error);
        return;
    }
    // Unlike the share above, this looks at the ticked spots, since only those are missed by the
    // author.
    const std::size_t left_out = count_without_floor(import.ticked, floors);
    // An import without a builder yields no arenas and ends in the refusal below.
    std::vector<base::json::Value> arenas = import.build_arenas ? import.build_arenas(floors) : std::vector<base::json::Value>{};
    const std::string floor_text = floor_left_out_text(left_out, title);
    if (arenas.empty()) {
        // The floor text is trimmed because it opens the sentence here; elsewhere it follows
        // another one.
        const std::string why = left_out > 0 ? std::string(base::trim_ascii(floor_text, " \t\r\n")) : std::string("No zeduva was ticked.");
        app::show_toast_owned(app, why + " Nothing was imported.", 5, ToastKind::Error);
        return;
    }
    if (!account_known(app)) {
        leave_open_arena(app);
        // Only the first arena is opened. The others aren't kept, which is why the toast offers to
        // sign in when there are several.
        base::json::Value first = without_service_members(arenas.front());
        // The id has to be read before `first` is moved into the draft.
        app.outline.new_arena_ids.emplace_back(::arena::json::str_field(first, "Id"));
        open_draft(app, std::move(first), arenas.size(), "arenas", floor_text, 8);
        return;
    }
    save_batch(app, import, std::move(arenas), left_out);
}

void finish_import_batch(App& app)
{
    // Taking the batch out of the backend means its end is told once; a further call finds none
    // and returns.
    std::optional<ImportBatch> taken = take_import_batch(app.backend);
    if (!taken)
        return;
    const ImportBatch& batch = *taken;
    const std::string floor_text = floor_left_out_text(batch.left_out, map_display_name(batch.map));
    const std::size_t total = batch.slots.size();
    std::size_t saved = 0;
    std::string first_error;
    std::optional<std::string> first_saved;
    for (const ImportBatch::Slot& slot : batch.slots) {
        // `slot.text` depends on the state: for a saved slot it is what `request_open` is given
        // below, for a failed one the error message.
        if (slot.state == ImportBatch::Slot::State::saved) {
            ++saved;
            if (!first_saved)
                first_saved = slot.text;
        } else if (slot.state == ImportBatch::Slot::State::failed && first_error.empty()) {
            first_error = slot.text;
        }
    }
    std::string text;
    // Starts as an error and is only softened when every arena of a set was saved and the set was
    // made, or when no set was wanted and something was saved. A partial save therefore stays an
    // error.
    ToastKind kind = ToastKind::Error;
    // Two optionals are folded into one: neither a missing outer value nor an empty inner one
    // counts as a failure.
    const std::optional<std::string> set_failure = batch.set_failure ? *batch.set_failure : std::nullopt;
    if (saved == 0) {
        text = fmt::format("No arena could be saved ({}). Nothing was imported.", first_error);
    } else if (batch.want_set && set_failure) {
        text = saved < total ? fmt::format("Saved {} of {} arenas ({} could not be saved: {}), but the set could not "
                                           "be made: {}",
                                           saved, total, total - saved, first_error, *set_failure)
                             : fmt::format("The arenas are saved, but the set could not be made: {}", *set_failure);
    } else if (batch.want_set) {
        // With 3 of 5 saved this reads "Made 3 of 5 arenas in the set …: 2 could not be saved
        // (…)", giving only the first error.
        if (saved < total) {
            text = fmt::format("Made {} of {} arenas in the set {}: {} could not be saved ({}).", saved, total,
                               batch.name, total - saved, first_error);
        } else {
            text = fmt::format("Made {} arena{} in the set {}.", total, plural(total), batch.name);
            // Spots left out for want of floor turn a full success into plain information, as the
            // text then ends with what is missing.
            kind = batch.left_out == 0 ? ToastKind::Success : ToastKind::Info;
        }
    } else {
        text = fmt::format("Made the arena “{}”.", batch.names.empty() ? std::string() : batch.names.front());
        kind = ToastKind::Success;
    }
    app::show_toast_owned(app, text + floor_text, 10, kind);
    // Nothing new reached the service, so there is neither a list to refresh nor an arena to open.
    if (saved == 0)
        return;
    refresh_lists(app);
    // The import ends with its first saved arena open, as an import signed out ends with its draft, unless another
    // arena was opened meanwhile.
    if (first_saved && batch.open_ticket == app.backend.state().open_ticket)
        request_open(app, *first_saved, false);
}

// An empty list returns before a ticket is drawn, so it doesn't disturb an open that is under way.
// Otherwise the rounds go to `open_imported_now` through the submitted action, either at once or
// after `poll_imports` releases them.
void open_imported(App& app, std::vector<base::json::Value> arenas)
{
    if (arenas.empty())
        return;
    const std::uint64_t ticket = next_open_ticket(app.backend);
    if (account_on_its_way(app)) {
        hold_for_account(app.backend, action::OpenImported{std::move(arenas), ticket});
        app::show_toast(app, "Waiting for your account before the import opens…", 30, ToastKind::Info);
        return;
    }
    submit(app, action::OpenImported{std::move(arenas), ticket});
}

void open_imported_now(App& app, action::OpenImported imported)
{
    const State& web = app.backend.state();
    if (imported.arenas.empty())
        return;
    // All arenas are checked before anything is changed. One that is refused stops the whole
    // import, so no round is saved while another is turned away.
    for (const base::json::Value& arena : imported.arenas) {
        if (app::refuse_to_open(app, arena))
            return;
        // An imported arena is new: one the editor would show without some of its members is not made at all.
        if (const std::vector<arena::WrongType> wrong = arena::wrong_types(arena); !wrong.empty()) {
            app::show_toast_owned(app,
                                  fmt::format("“{}” isn't imported: {}.", name_of(arena), wrong.front().text()), 8,
                                  ToastKind::Error);
            return;
        }
    }
    const std::size_t count = imported.arenas.size();
    base::json::Value first = std::move(imported.arenas.front());
    // An own copy, since `first` is moved away further down. The same goes for the name, the id
    // and `has_bots`.
    const std::string map(::arena::json::str_field(first, "Map"));
    if (!map.empty() && map != app.loaded_map.map_name)
        show_map_of_arena(app, map, "bots");
    const std::string name = name_of(first);
    const std::string id(::arena::json::str_field(first, "Id"));
    const bool has_bots = !::arena::json::array_at_path(first, "Bots").empty();
    app.outline.new_arena_ids.push_back(id);
    if (!account_known(app)) {
        // The empty list says that the wrong members were already looked for and none were found,
        // which spares a second search.
        open_draft(app, std::move(first), count, "rounds", "", 6, std::vector<arena::WrongType>{});
    } else {
        ArenaOrigin origin;
        origin.id = id;
        origin.owner = web.account->id.to_string();
        origin.is_new = true;
        // Bound before the install and the save, so that the document is tied to its new origin
        // when `save_if_changed` runs.
        bind_origin(app.backend, std::move(origin));
        play::forget_take(app.game_link);
        // Looked for above: it has none.
        install(app, std::move(first), std::vector<arena::WrongType>{});
        // Reads the arena from the document, so it has to follow the install.
        ensure_open_arena_row(app.backend, app.document.arena, app.arena_lists);
        save_if_changed(app);
        // Starts at 1: the first arena is the open document and is saved by `save_if_changed`, and
        // its place in the list has been moved from.
        for (std::size_t i = 1; i < count; ++i)
            create_round(app.backend, std::move(imported.arenas[i]));
        app::show_toast_owned(app,
                              has_bots ? fmt::format("Imported “{}”: press play on the timeline.", name)
                                       : fmt::format("Imported “{}”.", name),
                              4, ToastKind::Success);
    }
    // Comes last for drafts and saved arenas alike, because `install` places the camera itself and
    // would undo this view.
    if (has_bots)
        fit_view_to_bots(app);
}

void poll_imports(App& app)
{
    const State& web = app.backend.state();
    // The wait ends when the account is known, but also when it no longer can be, such as after
    // the token is gone. The import then goes on as a draft instead of waiting forever. A save in
    // progress holds it back too.
    if (!account_on_its_way(app) && !web.saving) {
        if (auto arenas = take_arenas_waiting_account(app.backend))
            submit(app, std::move(*arenas));
        if (auto import = take_import_waiting_account(app.backend)) {
            // Read before the move, for the same reason as in `request_import`.
            const std::uint64_t ticket = import->ticket;
            submit(app, action::StartImport{std::move(*import), ticket});
        }
    }
    if (!web.import_waiting_map)
        return;
    // A copy, because taking the import empties `import_waiting_map` while the messages below
    // still need the name. If the map is still loading and nothing else was opened, none of the
    // branches applies and the import goes on waiting.
    const std::string map = web.import_waiting_map->map;
    if (app.loaded_map.map_name != map) {
        (void)take_import_waiting_map(app.backend);
        app::show_toast(app, "The import was dropped: another map was loaded. Nothing was imported.", 8,
                        ToastKind::Info);
    } else if (web.import_waiting_map->ticket != web.open_ticket) {
        (void)take_import_waiting_map(app.backend);
        app::show_toast(app, "The import was dropped: another arena was opened meanwhile. Nothing was imported.", 8,
                        ToastKind::Info);
    } else if (collision_of(app, map)) {
        // The ticket was just found to be current, so the import goes straight back to
        // `start_import`, which now finds the collision.
        ImportResult import = std::move(*take_import_waiting_map(app.backend));
        start_import(app, std::move(import));
    } else if (const auto* failed = std::get_if<app::MapFailed>(&app.loaded_map.map_status)) {
        // The load's own reason takes the place of its toast: without it the author can't tell what to mend.
        (void)take_import_waiting_map(app.backend);
        app::show_toast_owned(app,
                              fmt::format("Couldn't load {}: {}. Nothing was imported.", map_display_name(map),
                                          failed->text),
                              5, ToastKind::Error);
    } else if (!std::holds_alternative<app::MapLoading>(app.loaded_map.map_status)) {
        (void)take_import_waiting_map(app.backend);
        app::show_toast_owned(app,
                              fmt::format("{} has no collision to check the zeduvas against. Nothing was imported.",
                                          map_display_name(map)),
                              5, ToastKind::Error);
    }
}

bool save_checks_elsewhere(App& app, std::vector<std::pair<std::string, play::CheckResults>> groups)
{
    // Resolves to the overload that takes the backend, not to this function.
    return save_checks_elsewhere(app.backend, std::move(groups));
}

void apply_round_saved(App& app, api::answer::RoundSaved answer)
{
    const bool round_saved = answer.result.has_value();
    if (!answer.result) {
        if (!is_sign_in_refusal(answer.result.error()))
            app::show_toast_owned(app,
                                  "“" + answer.name + "” wasn't saved: " + api::problem_message(answer.result.error()),
                                  5, ToastKind::Error);
    }
    // Failed rounds are reported too, so that they are counted as answered. The closing toast and
    // the refresh wait until a count comes back.
    const std::optional<std::uint32_t> rounds = take_round_answer(app.backend, round_saved);
    if (!rounds)
        return;
    const std::uint32_t saved = *rounds;
    if (saved > 0)
        app::show_toast_owned(app, fmt::format("Saved {} more imported round{} to Arenas.", saved, plural(saved)), 4,
                              ToastKind::Success);
    // Also done when no round was saved and the toast was skipped.
    refresh_lists(app);
}

// Either an arena's answer or the set's can be the one that completes the batch, so this and
// `apply_import_set` both close it when told to.
void apply_import_arena(App& app, api::answer::ImportArena answer)
{
    if (take_import_arena(app.backend, std::move(answer)))
        finish_import_batch(app);
}

void apply_import_set(App& app, api::answer::ImportSet answer)
{
    if (take_import_set(app.backend, std::move(answer)))
        finish_import_batch(app);
}

// Each answer takes the run out, counts itself off and puts the run back while others are due. A
// run of 3 is put back with 2 and then 1 remaining; the third answer brings it to 0 and shows one
// summary for all.
void apply_checks_saved(App& app, api::answer::ChecksSaved answer)
{
    std::optional<CheckRun> taken = take_check_run(app.backend);
    if (!taken)
        return;
    CheckRun run = std::move(*taken);
    // Stops at 0 so that an answer too many can't count below it.
    run.remaining -= run.remaining > 0 ? 1 : 0;
    play::GameState& game = play::game(app);
    if (!answer.result) {
        const api::ApiFailure& failure = answer.result.error();
        const std::string line =
            failure.code == "arena.revision_moved_on" ? "“" + answer.arena_name + "” was changed elsewhere; check it again"
            : is_sign_in_refusal(failure)             ? std::string("you're signed out: sign in and check it again")
                                          : "“" + answer.arena_name + "” wasn't saved: " + api::problem_message(failure);
        // Every result that was lost with this save gets its own note with the same reason, so it
        // can be found by its zeduva and not only by its arena.
        if (answer.checks)
            for (const auto& [entry, thrown] : answer.checks->results)
                game.throw_notes.push_back({entry.arena_name, entry.zeduva_name, entry.zeduva_id, "", line, entry.arena_id});
        // Kept in the run, since the summary is only put together after the last answer.
        run.messages.push_back(line);
    } else if (answer.checks) {
        game.throw_notes.insert(game.throw_notes.end(), answer.checks->notes.begin(), answer.checks->notes.end());
        if (game.pending_throw_summary)
            game.pending_throw_summary->written += answer.checks->kept.size();
    }
    if (run.remaining > 0) {
        // Without this the next answer would find no run and the summary would never be shown.
        keep_check_run(app.backend, std::move(run));
        return;
    }
    // Copied before the reset below, so the next check starts without these counts. With no
    // summary pending, an empty one still carries the write errors.
    play::ThrowCheckSummary summary = game.pending_throw_summary.value_or(play::ThrowCheckSummary{});
    summary.write_errors.insert(summary.write_errors.end(), run.messages.begin(), run.messages.end());
    game.pending_throw_summary.reset();
    // A single write error or throw note is enough to make the toast information instead of a
    // success.
    const ToastKind kind =
        !summary.write_errors.empty() || !game.throw_notes.empty() ? ToastKind::Info : ToastKind::Success;
    app::show_toast_owned(app, play::summary_text(summary, game.throw_notes.size()), 8, kind);
    refresh_lists(app);
}

} // namespace editor::app
