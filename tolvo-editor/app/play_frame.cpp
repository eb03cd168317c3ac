// The shell's side of play in game: the commands that queue jobs for the game server's worker after the editor's
// own checks, and the per-frame application of the worker's events to the editor (status card, toasts, runs, check
// results into the Problems list, throw-check results and recordings written into the arena).
#include "tolvo-editor/app/play_frame.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/validation.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/lookup.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/services/play/capture_status.h"
#include "tolvo-editor/services/play/json_reading.h"
#include "tolvo-editor/services/play/run_summary.h"
#include "tolvo-editor/services/play/solutions.h"
#include "tolvo-editor/services/play/take_choice.h"
#include "tolvo-editor/services/play/takes.h"
#include "tolvo-editor/services/play/zeduva_check.h"
#include "tolvo-editor/services/report_lines.h"

#include "base/json/writer.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace editor::play {

namespace {

using base::json::Object;
using base::json::Value;
namespace ls = local_server;

// The web service still writes the results of the last check (the map's arenas scanned, or a check's run).
bool results_being_written(const app::App& app)
{
    // Either kind of writing counts. not_ready_reason hands the answer on, so a zeduva check can
    // be held back while results are still on their way to the service.
    return app.backend.state().map_scan || app.backend.state().check_run;
}

// On failure the error is shown here and nothing is returned, so callers simply return. They call
// it before setting busy_text or other state, which means a failed write leaves nothing to undo.
std::optional<std::string> arena_json(app::App& app)
{
    auto text = base::json::to_text(app.document.arena);
    if (!text) {
        app::show_toast_owned(app, "Couldn't write the arena: " + text.error().to_string(), 5, ToastKind::Error);
        return std::nullopt;
    }
    return std::move(*text);
}

// The fallback is lower case because the name is set into running text, as in “Sending “arena”…”.
std::string arena_name(const app::App& app)
{
    std::string name = text_member(app.document.arena, "Name");
    return name.empty() ? "arena" : name;
}

// With a script present, apply_event also writes a report line for several kinds of event, besides
// its usual work on the editor.
bool scripted(const app::App& app) { return app.scripted.script.has_value(); }

// The real paths of the open arena as the Problems list reads them.
void refresh_real_paths(app::App& app)
{
    // check_results keeps the paths of earlier checks too, keyed by arena id, bot and variant. The
    // list is therefore built anew from the entries of the open arena alone.
    GameState& state = game(app);
    const std::string arena_id = text_member(app.document.arena, "Id");
    app.checks.real_paths.clear();
    for (const auto& [key, stored] : state.check_results) {
        if (std::get<0>(key) != arena_id)
            continue;
        validate::RealPath path{stored.path.bot, stored.path.variant, stored.path.driver, {}};
        for (const auto& s : stored.path.samples) {
            // Entries 1 to 3 and 4 to 6 of a sample are two positions that get compared. A place
            // holds their horizontal distance, s[0] unchanged, and their height difference without
            // its sign. For example (100, 0, 0) against (103, 4, -2) gives dx 3 and dy 4, so 5
            // across and 2 in height.
            const float dx = s[4] - s[1];
            const float dy = s[5] - s[2];
            path.places.push_back({std::sqrt(dx * dx + dy * dy), s[0], std::fabs(s[6] - s[3])});
        }
        app.checks.real_paths.push_back(std::move(path));
    }
    // The problems found so far were worked out with the old paths, so they must not go on
    // counting as current.
    app.checks.validated.reset();
}

// A recording that ended in game: its last take, once it has arrived, is written into the arena as one undo step.
// While the recording goes on, its takes wait in the capture box for the player to use one. A take the arena refuses
// leaves the recording in the box: the game no longer holds it, so the player's only chance is another try from there.
void apply_capture_takes(app::App& app)
{
    GameState& state = game(app);
    // Any status other than "done" leaves the takes alone, and so does a recording that was
    // already dropped.
    if (!state.capture_state || text_member(*state.capture_state, "status") != "done")
        return;
    // Only the last take is considered. With no takes, or with a last take that has no result yet,
    // `result` is null and the function returns; a later status for the same recording gets here
    // again through apply_capture.
    const auto takes = ::arena::json::array_field(*state.capture_state, "takes");
    const Value* result = takes.empty() ? nullptr : ::arena::json::field(takes.back(), "result");
    const Value* target = ::arena::json::field(*state.capture_state, "target");
    if (!result || !target)
        return;
    // An edit under way is closed first, so that undoing the take doesn't undo that edit as well.
    commit_edits(app.document);
    auto edit = begin_edit(app.document, "Use take");
    auto applied =
        apply_take(app.document.arena, capture_kind(app.game_link, *state.capture_state), *target, *result);
    // This return comes before edit.written() and before capture_state is reset, which is what
    // keeps the recording in the box for another try.
    if (!applied) {
        app::show_toast_owned(app, "Couldn't apply the take: " + applied.error(), 6, ToastKind::Error);
        return;
    }
    const std::int64_t number = state.last_take_no.value_or(0);
    edit.written();
    // `target` and `result` point into capture_state, so it may go only now that apply_take has
    // used them. With it gone, a late status for the same recording no longer matches by id in
    // apply_capture, and the take isn't applied a second time.
    state.capture_state.reset();
    clear_report(app);
    app::show_toast_owned(app, fmt::format("Take {} applied: {}.", number, *applied), 4, ToastKind::Success);
}

// Stores each path that came back, rebuilds the open arena's real paths from the store, and sums
// the check up in one toast. busy_text, set by check_in_game, ends here.
void apply_check_done(app::App& app, const ls::CheckResult& result)
{
    GameState& state = game(app);
    state.busy_text.reset();
    // A set, so a driver that moved several variants is named once, in sorted order. Drivers "b",
    // "a" and "b" come out as "a / b".
    std::set<std::string> drivers;
    std::size_t over = 0;
    state.last_check_paths.clear();
    for (const ls::RealPath& path : result.paths) {
        drivers.insert(path.driver);
        // A path counts once however many of its samples part from the plan by more than 8 u, so
        // `over` can't exceed the number of paths.
        if (!ls::deviations(path, 8).empty())
            ++over;
        // The fingerprint was taken when the check was sent, not now: the plan may have been
        // edited since, and the path belongs to the plan that was checked. A path for a variant
        // without a fingerprint is stored with 0.
        auto found = state.plan_fingerprints.find({path.bot, path.variant});
        // The arena id is the one noted at sending, because another arena may be open by the time
        // the answer arrives.
        GameState::PathKey key{state.check_arena_id, path.bot, path.variant};
        state.check_results[key] =
            GameState::StoredPath{path, found == state.plan_fingerprints.end() ? 0 : found->second};
        state.last_check_paths.insert(std::move(key));
    }
    ++state.check_results_revision;
    // Must follow the loop above, since it reads check_results.
    refresh_real_paths(app);
    app.view_dirty = true;
    app.scene_dirty = true;
    std::string named;
    for (const std::string& driver : drivers)
        named += (named.empty() ? "" : " / ") + driver;
    if (named.empty())
        named = "no";
    const std::size_t n = result.paths.size();
    const char* plural = n == 1 ? "" : "s";
    // With no path back there is nothing to vouch for: "every real path stays within 8 u" would claim a check that
    // did not happen.
    if (n == 0)
        app::show_toast_owned(app, "The game sent back no path: nothing was checked against the plan.", 8,
                              ToastKind::Info);
    else if (over == 0)
        app::show_toast_owned(app,
                              fmt::format("Checked {} variant{} in game ({} driver): every real path stays within 8 u "
                                          "of its plan.",
                                          n, plural, named),
                              8, ToastKind::Success);
    else
        app::show_toast_owned(app,
                              fmt::format("Checked {} variant{} in game ({} driver): {} part from the plan by more "
                                          "than 8 u (see Problems).",
                                          n, plural, named, over),
                              8, ToastKind::Info);
}

// Sorts the answer to a zeduva check into results for the open arena, results for other arenas,
// and notes for whatever couldn't be used. The open arena is written here as one edit; the others
// go through save_checks_elsewhere. The summary is shown at once, or left in pending_throw_summary
// while those saves run.
void apply_throw_check_done(app::App& app, const ls::ThrowResult& result)
{
    GameState& state = game(app);
    // The id was bound by ThrowCheckStarted. An answer to any other check, or one that comes after
    // throw_check was reset, is ignored.
    if (!state.throw_check || !state.throw_check->server_id || *state.throw_check->server_id != result.id)
        return;
    // The check is moved out before the reset because its entries and notes are needed below. The
    // reset lets require_no_errors accept new jobs again.
    ThrowCheck check = std::move(*state.throw_check);
    state.throw_check.reset();
    state.busy_text.reset();
    state.check_progress.reset();
    ThrowCheckSummary summary;
    summary.zeduvas = check.entries.size();
    summary.record_flights = check.record;
    // The notes made when the check was built, for zeduvas left out of it, come first; the rows
    // from the answer follow them.
    std::vector<ThrowNote> rows = check.notes;
    std::vector<std::pair<ZeduvaCheck, ls::Thrown>> open_pairs;
    std::vector<std::pair<std::string, std::vector<std::pair<ZeduvaCheck, ls::Thrown>>>> groups;
    const std::string open_id = text_member(app.document.arena, "Id");
    auto row = [](const ZeduvaCheck& e, std::string message) {
        return ThrowNote{e.arena_name, e.zeduva_name, e.zeduva_id, "", std::move(message), e.arena_id};
    };
    for (const ZeduvaCheck& entry : check.entries) {
        const ls::Thrown* thrown = nullptr;
        // The entry's key links what was sent to what came back. `thrown` stays null when the
        // answer has no throw for it, and the first match is taken if there are several.
        for (const ls::Thrown& t : result.throws)
            if (t.zeduva == entry.key) {
                thrown = &t;
                break;
            }
        // A throw reported as landed but without a target has nothing to write, so it is handled
        // like one that didn't land.
        const bool landed = thrown && thrown->state == "landed" && thrown->target;
        if (landed)
            ++summary.landed;
        // The open arena may have been edited during the check, so the zeduva is looked up again
        // as it stands now; a deleted one is passed on as null. A refusal becomes the entry's only
        // row and keeps its result out of the write, though summary.landed has already counted a
        // landed throw.
        if (entry.arena_id == open_id) {
            const Value* zeduva = nullptr;
            for (const Value& z : ::arena::json::array_field(app.document.arena, "Zeduvas"))
                if (text_member(z, "Id") == entry.zeduva_id) {
                    zeduva = &z;
                    break;
                }
            if (auto refusal = result_text(zeduva, entry)) {
                rows.push_back(row(entry, *refusal));
                continue;
            }
        }
        if (!thrown) {
            rows.push_back(row(entry, "The check stopped before this one: check it again"));
        } else if (landed) {
            if (entry.arena_id == open_id)
                open_pairs.emplace_back(entry, *thrown);
            else {
                // One group per arena, in the order the arenas first turn up. Entries from arenas
                // A, B, A make group A with two results and group B with one.
                auto group = std::find_if(groups.begin(), groups.end(),
                                          [&](const auto& g) { return g.first == entry.arena_id; });
                if (group == groups.end()) {
                    groups.emplace_back(entry.arena_id, std::vector<std::pair<ZeduvaCheck, ls::Thrown>>{});
                    // emplace_back may move the vector's storage and make the old iterator
                    // invalid, so the iterator is taken again from the new end.
                    group = std::prev(groups.end());
                }
                group->second.emplace_back(entry, *thrown);
            }
        } else {
            // The server's own note, where there is one, is added in brackets: with the note
            // "timed out" the row reads "The bot's throw didn't land: throw it yourself (timed
            // out)".
            std::string message = "The bot's throw didn't land: throw it yourself";
            if (thrown->note && !thrown->note->empty())
                message = fmt::format("{} ({})", message, *thrown->note);
            rows.push_back(row(entry, message));
        }
    }
    // The refusal is asked for only when something landed for the open arena. Otherwise the
    // summary would report a write error for an arena that had nothing to write.
    std::optional<std::string> refused = open_pairs.empty() ? std::nullopt : open_arena_refusal(app);
    if (refused) {
        // Each landed zeduva gets its own row, while the summary gets a single error for the whole
        // arena.
        for (const auto& pair : open_pairs)
            rows.push_back(row(pair.first, fmt::format("It landed, but nothing was written: {}", *refused)));
        const std::string name = text_member(app.document.arena, "Name");
        summary.write_errors.push_back(
            fmt::format("nothing was written into \u201c{}\u201d: {}", name.empty() ? "arena" : name, *refused));
    } else if (!open_pairs.empty()) {
        // The written results form one undo step of their own, apart from an edit under way on either side.
        commit_edits(app.document);
        {
            // The inner block ends the edit's lifetime before the second commit_edits runs; keep
            // that order.
            auto edit = begin_edit(app.document, "Write throw results");
            Applied applied = apply_results(open_pairs, edit.arena());
            summary.written += applied.kept.size();
            rows.insert(rows.end(), applied.notes.begin(), applied.notes.end());
        }
        commit_edits(app.document);
    }
    // Set before the branches below: the signed-out branch adds its rows to it, and the final
    // toast counts them.
    state.throw_notes = rows;
    // Signed in, the other arenas get the results on the service; the last of their saves tells the summary.
    if (!groups.empty() && app::save_checks_elsewhere(app, groups)) {
        // No toast yet, since the saves elsewhere are still to come. The summary already holds
        // what was written into the open arena.
        state.pending_throw_summary = summary;
        return;
    }
    // Reached with groups only when save_checks_elsewhere answered false. Results for the open
    // arena have been written by then and stay written.
    if (!groups.empty()) {
        // The other arenas live on the web service, which this editor reaches only when signed in.
        for (const auto& group : groups)
            for (const auto& pair : group.second)
                state.throw_notes.push_back(row(pair.first, "It landed, but you're signed out: sign in and check it again"));
        summary.write_errors.push_back("you're signed out");
    }
    // The summary is told right here, so one left from an earlier check must not be shown later.
    state.pending_throw_summary.reset();
    // Success needs an empty list of notes as well as no write errors. One zeduva noted at the
    // start as left out of the check is enough to make the toast a plain Info.
    const bool clean = summary.write_errors.empty() && state.throw_notes.empty();
    app::show_toast_owned(app, summary_text(summary, state.throw_notes.size()), 8,
                          clean ? ToastKind::Success : ToastKind::Info);
}

// What a recording records, as the panel's title names it: the route or zeduva asked for (its name, or its kind
// and number), or the bot and its variant ("Bot 1 · Wide swing", "Bot 1 · new variant").
std::string capture_label(const Value& arena, std::string_view kind, const Value& target)
{
    // Finds the object by its id and describes it with its place in the collection. An id that
    // isn't in the arena is returned as it is, so the title still names something.
    const auto named = [&](std::string_view collection, ObjectKind object_kind, std::string_view id) {
        const auto objects = ::arena::json::array_field(arena, collection);
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (text_member(objects[i], "Id") == id)
                return labels::describe_object(object_kind, objects[i], i);
        return std::string(id);
    };
    if (kind == "variant") {
        const std::string bot_id = text_member(target, "botId");
        const std::string variant = text_member(target, "variant");
        const auto bots = ::arena::json::array_field(arena, "Bots");
        for (std::size_t b = 0; b < bots.size(); ++b) {
            if (text_member(bots[b], "Id") != bot_id)
                continue;
            // A variant id that the bot doesn't have ends as "new variant". That is the path for
            // record_variant without a variant: it sends the id "new", which normally matches
            // none.
            std::string label = labels::describe_object(ObjectKind::Bot, bots[b], b) + " · ";
            for (const Value& v : ::arena::json::variants_of(bots[b]))
                if (text_member(v, "Id") == variant)
                    return label + labels::variant_label(v);
            return label + "new variant";
        }
        return bot_id;
    }
    // For the other kinds a name given in the target wins over looking the object up in the arena.
    if (const std::string name = text_member(target, "name"); !name.empty())
        return name;
    if (kind == "route")
        return named("Routes", ObjectKind::Route, text_member(target, "routeId"));
    // Any kind other than "variant" and "route" is looked up among the zeduvas.
    return named("Zeduvas", ObjectKind::Zeduva, text_member(target, "zeduvaId"));
}

// Takes in one status of a recording: decides whether it belongs to this editor, works out whether
// a take has been added, fills in the title, then shows and possibly applies the take.
void apply_capture(app::App& app, Value value)
{
    GameState& state = game(app);
    bool continues = false;
    std::size_t before = 0;
    // The same id means another status of the recording already followed. The old number of takes
    // is read now, because capture_state is replaced further down.
    if (state.capture_state && text_member(*state.capture_state, "id") == text_member(value, "id")) {
        continues = true;
        before = ::arena::json::array_field(*state.capture_state, "takes").size();
    } else if (state.capture_requested) {
        // The first status after record_in_game: its id isn't known yet, so the request flag is
        // what lets it in. Clearing the flag makes it good for one recording only; a status with
        // an unknown id and no request is dropped.
        state.capture_requested = false;
    } else {
        return;
    }
    const auto takes = ::arena::json::array_field(value, "takes");
    const std::optional<std::int64_t> newest_before = state.last_take_no;
    // The number changes only for a new recording or when takes were added. Going from 2 takes to
    // 3 stores the third one's number, a second status with 3 keeps it, and a new recording
    // without takes clears it.
    if (!(continues && takes.size() <= before))
        state.last_take_no = takes.empty() ? std::nullopt : take_number(takes.back());
    // The take chosen in the previous recording must not be shown as one of this recording's.
    if (!continues)
        forget_take(app.game_link);
    // The server's status need not say what it records: the panel's title names what this editor asked for.
    if (auto* members = value.get_if<Object>()) {
        // Only empty fields are filled in, so a kind or label that the server does send is kept.
        if (text_member(value, "kind").empty() && !state.capture_kind.empty())
            members->insert_or_assign("kind", Value(state.capture_kind));
        if (text_member(value, "label").empty() && !state.capture_label.empty())
            members->insert_or_assign("label", Value(state.capture_label));
    }
    state.capture_state = std::move(value);
    // cancel_capture reads the status from the link, so both places must hold the same one.
    app.game_link.capture = state.capture_state;
    // A new take is chosen and shown; the one chosen before is shown again, with its result if it arrived since.
    if (state.last_take_no != newest_before || !continues)
        choose_newest_take(app, state.last_take_no);
    else if (app.game_link.chosen_take)
        show_take(app);
    // Last, because it may reset capture_state and it names the take by last_take_no, which has to
    // be up to date.
    apply_capture_takes(app);
}

std::string run_line(const std::string& label, const ls::RunResult& run) { return run_summary(label, run); }

// Events are handled one at a time in the order poll returned them. Several branches rely on
// earlier events: ThrowCheckStarted binds the id that ThrowCheckDone is compared with, and
// RunStarted sets the label that RunDone clears.
void apply_event(app::App& app, ls::ServerEvent event)
{
    GameState& state = game(app);
    // The report lines come first and only read the event. The visit below moves values out of it,
    // so the other order would report on emptied texts.
    if (scripted(app)) {
        std::visit(
            [&](const auto& e) {
                using T = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<T, ls::event::Notice> || std::is_same_v<T, ls::event::Failed>)
                    report::line(fmt::format("local: {}", e.text));
                else if constexpr (std::is_same_v<T, ls::event::RunDone>)
                    report::line(fmt::format("local: run {}", run_line(e.label, e.run)));
                else if constexpr (std::is_same_v<T, ls::event::CheckDone>)
                    report::line(fmt::format("local: check {} done, {} paths", e.result.id, e.result.paths.size()));
                else if constexpr (std::is_same_v<T, ls::event::ThrowCheckDone>)
                    report::line(
                        fmt::format("local: throw check {} done, {} throws", e.result.id, e.result.throws.size()));
                else if constexpr (std::is_same_v<T, ls::event::MapChange>)
                    report::line(fmt::format("local: changing the map {} -> {}", e.from, e.to));
            },
            event);
    }
    // The lambda takes the event by non-const reference so that the recording status can be moved
    // on instead of copied.
    std::visit(
        [&](auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, ls::event::Notice>) {
                // Notices are told apart by their opening words. One that begins "Check in game"
                // arrives while the check still runs, so busy_text stays until the result; any
                // other ends the wait. Changing those words where the notices are made changes
                // what happens here.
                if (!e.text.starts_with("Check in game"))
                    state.busy_text.reset();
                // The server has the arena running: the guide's "Play it in game" is done for it.
                if (e.text.starts_with("Loaded"))
                    guide::set_ticked(app.checks.guide_ticks, text_member(app.document.arena, "Id"), "play", true);
                app::show_toast_owned(app, e.text, 4, ToastKind::Info);
            } else if constexpr (std::is_same_v<T, ls::event::RunStarted>) {
                state.playing = e.label;
            } else if constexpr (std::is_same_v<T, ls::event::RunDone>) {
                // A run without a result is shown as an error, like any result other than "Win".
                state.playing.reset();
                app::show_toast_owned(app, run_line(e.label, e.run), 8,
                                      e.run.result && *e.run.result == "Win" ? ToastKind::Success : ToastKind::Error);
                state.last_run = std::pair(e.label, e.run);
            } else if constexpr (std::is_same_v<T, ls::event::CheckProgress>) {
                state.check_progress = e.status;
            } else if constexpr (std::is_same_v<T, ls::event::CheckDone>) {
                apply_check_done(app, e.result);
            } else if constexpr (std::is_same_v<T, ls::event::ThrowCheckStarted>) {
                // Binds the server's id to the waiting check once. A second start event can't
                // rebind a check that already has its id.
                if (state.throw_check && !state.throw_check->server_id)
                    state.throw_check->server_id = e.id;
            } else if constexpr (std::is_same_v<T, ls::event::ThrowCheckDone>) {
                apply_throw_check_done(app, e.result);
            } else if constexpr (std::is_same_v<T, ls::event::Failed>) {
                // A failure ends the wait whatever job it came from; its opening words decide
                // which further state is dropped.
                state.busy_text.reset();
                // A run that broke off ends what the tab says plays.
                if (e.text.starts_with("Play in game") || e.text.starts_with("Watch in game"))
                    state.playing.reset();
                // No status will come for a recording that failed to start. With the flag left on,
                // apply_capture would take the next unknown recording for this one.
                if (e.text.starts_with("Record in game"))
                    state.capture_requested = false;
                // Without this, require_no_errors would go on refusing jobs for a check that won't
                // answer.
                if (e.text.starts_with("Check in game"))
                    state.throw_check.reset();
                app::show_toast_owned(app, e.text, 7, ToastKind::Error);
            } else if constexpr (std::is_same_v<T, ls::event::LastClear>) {
                state.fetching = false;
                // The event carries either a text saying what went wrong or the clear itself. On
                // failure the waiting re-record is dropped, so it can't act on a later fetch.
                if (const auto* message = std::get_if<std::string>(&e.clear)) {
                    state.pending_rerecord.reset();
                    app::show_toast_owned(app, *message, 6, ToastKind::Error);
                } else {
                    ToastRequest said = solution::store_last_clear(app.document, app.game_link, std::get<Value>(e.clear));
                    app::show_toast_owned(app, std::move(said.text), said.seconds, said.kind);
                }
            } else if constexpr (std::is_same_v<T, ls::event::Capture>) {
                apply_capture(app, std::move(e.status));
            } else if constexpr (std::is_same_v<T, ls::event::MapChange>) {
                app::show_toast_owned(app, fmt::format("The server plays {}; changing it to {} first…", e.from, e.to), 6,
                                      ToastKind::Info);
            }
        },
        event);
}

} // namespace

// Says why check results may not be written into the open arena, or nothing when they may. The
// texts have no capital and no full stop because callers put them after a colon, as in "It landed,
// but nothing was written: …".
std::optional<std::string> open_arena_refusal(const app::App& app)
{
    if (text_member(app.document.arena, "Id").starts_with("example"))
        return "it's an example (Duplicate to edit makes a copy of your own, then check it again)";
    const auto& web = app.backend.state();
    // Either sign is enough: the service said the arena isn't the player's, or its origin forbids
    // changes. The team wording needs an origin that names a team; without an origin the arena
    // counts as another player's.
    if (web.not_owner || (web.origin && !web.origin->may_change))
        return web.origin && web.origin->team ? "it's the team's and you may not change it" : "it's another player's arena";
    if (web.conflict)
        return "the arena was changed elsewhere (reload it, then check it again)";
    return std::nullopt;
}

// Decided when the program is built. Anything that is neither Windows nor Apple counts as Linux.
HostPlatform build_platform()
{
#if defined(_WIN32)
    return HostPlatform::Windows;
#elif defined(__APPLE__)
    return HostPlatform::Mac;
#else
    return HostPlatform::Linux;
#endif
}

// Finds the CrossOver bottle that holds the CS2 install. It answers only on a Mac, going by the
// platform stored in cs2_start, so other platforms return before any folder is read.
std::optional<server_link::launch::CrossOverBottle> find_cs2_bottle(app::App& app)
{
    Cs2Start& start = app.cs2_start;
    if (start.platform != HostPlatform::Mac)
        return std::nullopt;
    std::optional<std::filesystem::path> cs2;
    if (app.game_files.cs2_install)
        cs2 = app.game_files.cs2_install->root;
    // A steady clock, so that a change of the system time can neither freeze the stored answer nor
    // end it early. A search at 0 s is reused at 4.9 s and repeated at 5 s, or at once when the
    // install path changes.
    const auto now = std::chrono::steady_clock::now();
    // The menu and the Play tab ask every frame; the folders are read again at most every 5 s per install.
    if (start.last_search && start.last_search->cs2 == cs2 && now - start.last_search->at < std::chrono::seconds(5))
        return start.last_search->bottle;
    std::optional<server_link::launch::CrossOverBottle> bottle;
    if (cs2 && start.home)
        bottle = server_link::launch::detect_crossover(server_link::launch::disk_queries(), *start.home, *cs2);
    // A search that found nothing is stored too, otherwise a missing bottle would mean reading the
    // folders every frame. A newly made bottle can therefore take up to 5 s to show.
    start.last_search = Cs2Start::BottleSearch{cs2, now, bottle};
    return bottle;
}

// False on platforms that need no bottle. It shares the stored search of find_cs2_bottle, so
// asking both in one frame doesn't search twice.
bool bottle_missing(app::App& app)
{
    return app.cs2_start.platform == HostPlatform::Mac && !find_cs2_bottle(app);
}

// Opens CS2 through a Steam link that connects to the configured server. On a Mac without a bottle
// nothing can be launched, so the console command goes to the clipboard instead. Both ways refuse
// a host that can't be put into the command or link.
void start_cs2_and_connect(app::App& app)
{
    namespace launch = server_link::launch;
    const HostPlatform platform = app.cs2_start.platform;
    const auto bottle = find_cs2_bottle(app);
    const ls::LinkOptions options = link_options(app.game_link, app.settings);
    // A reference into the local `options`, which lives until the function ends, so `refuse` and
    // the messages can use it.
    const std::string& host = options.host;
    const std::uint16_t port = options.port;
    const auto refuse = [&] {
        app::show_toast_owned(app, fmt::format("\u201c{}\u201d isn't an address CS2 can connect to.", host), 5,
                              ToastKind::Error);
    };
    if (platform == HostPlatform::Mac && !bottle) {
        // The join password never goes into the copied line: it would sit on the clipboard in the clear.
        auto line = launch::console_connect(host, port, std::nullopt);
        if (!line)
            return refuse();
        ImGui::SetClipboardText(line->c_str());
        app::show_toast_owned(
            app, fmt::format("Copied \u201c{}\u201d: start CS2 in CrossOver, open its console (~) and paste it.", *line),
            7, ToastKind::Info);
        return;
    }
    auto url = launch::steam_url(host, port);
    if (!url)
        return refuse();
    launch::LaunchCommand command;
    std::string message;
    if (platform == HostPlatform::Mac) {
        command = launch::crossover_launch(*bottle, *url);
        message = fmt::format("Starting CS2 through Steam in the CrossOver bottle ({})\u2026", *url);
    } else {
        // The Mac case was handled above, so anything that isn't Windows here is Linux.
        command = launch::open_command(
            platform == HostPlatform::Windows ? launch::Platform::Windows : launch::Platform::Linux, *url);
        message = fmt::format("Starting CS2 through Steam ({})\u2026", *url);
    }
    // Starts out as success. Only a failing spawn, or the launcher's own answer, replaces it.
    base::Result<void, std::string> started;
    // A launcher set in cs2_start takes the place of really starting a process; it gets the same
    // command and its result is reported the same way.
    if (app.cs2_start.launcher) {
        started = app.cs2_start.launcher(command);
    } else if (auto spawned = launch::spawn_detached(command); !spawned) {
        started = base::unexpected(spawned.error().code.message());
    }
    if (started) {
        app::show_toast_owned(app, std::move(message), 4, ToastKind::Info);
        return;
    }
    // The player can still connect by hand, so the message spells out the console command with the
    // host and port.
    app::show_toast_owned(app,
                          fmt::format("Couldn't open {}: {}. Start CS2 and type \u201cconnect {}:{}\u201d in its console.",
                                      *url, started.error(), host, port),
                          7, ToastKind::Error);
}

GameState& game(app::App& app) { return game(app.game_link); }

// The gate in front of playing, checking and watching. It refuses while another job is busy, then
// while a zeduva check is unanswered, then when the arena has errors, and shows the reason itself,
// so callers only return. `action` ends the sentence.
bool require_no_errors(app::App& app, std::string_view action)
{
    GameState& state = game(app);
    if (state.busy_text) {
        app::show_toast_owned(app, fmt::format("{} Wait for it, or Stop it, before {}.", *state.busy_text, action), 5,
                              ToastKind::Info);
        return false;
    }
    // Tested apart from busy_text because it can outlast it: stop_in_game and most notices clear
    // busy_text but leave throw_check set.
    if (state.throw_check) {
        app::show_toast_owned(app,
                              fmt::format("{} Wait for it before {}.", "The last zeduva check hasn't answered yet.",
                                          action),
                              5, ToastKind::Info);
        return false;
    }
    // The problems may be older than the last edit, so they are brought up to date before they
    // decide.
    validate::run_if_stale(app, std::chrono::steady_clock::now());
    // Level 2 and above are errors and block the job; lower levels are let through.
    const bool errors = std::any_of(app.checks.problems.begin(), app.checks.problems.end(),
                                    [](const validate::ProblemEntry& p) { return p.level >= 2; });
    if (errors) {
        app.checks.problems_open = true;
        app::show_toast_owned(app,
                              fmt::format("Fix the errors in Problems first: an arena with errors can't be {}.", action),
                              5, ToastKind::Error);
        return false;
    }
    return true;
}

void send_server_job(app::App& app, ls::ServerJob job)
{
    send_server_job(app.game_link, app.settings, std::move(job));
}

// Sends the open arena to be played. The arena is turned into text before busy_text is set, so a
// refusal or a failed write doesn't leave the editor looking busy. A notice or a failure clears
// busy_text later.
void play_in_game(app::App& app)
{
    if (!require_no_errors(app, "played in game"))
        return;
    auto json = arena_json(app);
    if (!json)
        return;
    const std::string name = arena_name(app);
    game(app).busy_text = fmt::format("Sending “{}”…", name);
    send_server_job(app, ls::job::Play{std::nullopt, std::move(*json), name});
    app::show_toast_owned(app, fmt::format("Sending “{}” to your game server…", name), 3, ToastKind::Info);
}

// Sends the arena to have its variants walked in game. `ids` holds bot ids or "bot.variant" ids,
// and an empty list means all of them. Everything that can refuse comes before the first change to
// GameState, so an earlier check's data survives a refusal.
void check_in_game(app::App& app, const std::vector<std::string>& ids, const std::string& label)
{
    if (!require_no_errors(app, "checked in game"))
        return;
    // The encoded text isn't used here; the call only finds an id that can't be sent before the
    // job is queued.
    if (auto encoded = ls::encode_ids(ids); !encoded) {
        app::show_toast_owned(app,
                              fmt::format("Can't check this in game: {}. Rename the bot or variant id.", encoded.error()),
                              6, ToastKind::Error);
        return;
    }
    auto json = arena_json(app);
    if (!json)
        return;
    std::map<std::pair<std::string, std::string>, std::uint64_t> prints;
    std::size_t planned = 0;
    for (const Value& bot : ::arena::json::array_field(app.document.arena, "Bots")) {
        const std::string bot_id = text_member(bot, "Id");
        for (const Value& variant : ::arena::json::array_field(bot, "Variants")) {
            const std::string variant_id = text_member(variant, "Id");
            // With ids {"b1"} all variants of b1 are selected; with {"b1.v2"} only v2 of b1 is.
            const bool selected = ids.empty() || std::find(ids.begin(), ids.end(), bot_id) != ids.end() ||
                                  std::find(ids.begin(), ids.end(), bot_id + "." + variant_id) != ids.end();
            if (selected && ::arena::json::field(variant, "Motion"))
                ++planned;
            // Fingerprints are taken for all variants, selected or not; only the count of plans
            // looks at the selection.
            prints[{bot_id, variant_id}] = plan_fingerprint(variant);
        }
    }
    if (planned == 0) {
        app::show_toast_owned(
            app, "Nothing to check: no variant has a plan yet (the map must be loaded to compile them).", 5,
            ToastKind::Info);
        return;
    }
    GameState& state = game(app);
    // From here the state describes the check being sent. apply_check_done reads the fingerprints
    // and the arena id when the answer comes, so they must be those of the arena text sent along.
    state.plan_fingerprints = std::move(prints);
    state.check_arena_id = text_member(app.document.arena, "Id");
    state.check_seed_used = app.settings.check_seed;
    state.busy_text = fmt::format("Checking {}…", label);
    state.check_progress.reset();
    send_server_job(app, ls::job::Check{std::move(*json), ids, label, app.settings.check_seed});
}

// Sends the arena together with the solution to watch. The server's ability is tested first, so
// the player isn't asked to clear up Problems for something the server can't do.
void watch_in_game(app::App& app, const std::string& solution_id)
{
    GameState& state = game(app);
    const auto* connected = state.server_status ? std::get_if<ls::status::Connected>(&*state.server_status) : nullptr;
    const auto* asleep = state.server_status ? std::get_if<ls::status::Asleep>(&*state.server_status) : nullptr;
    // A server that is asleep has also said what it can do, so it counts like a connected one.
    // With no status, or any other, `hello` is null and the request is refused.
    const auto* hello = connected ? &connected->hello : asleep ? &asleep->hello : nullptr;
    if (!hello || std::find(hello->features.begin(), hello->features.end(), "solutions") == hello->features.end()) {
        app::show_toast_owned(app, "Your game server doesn't answer, or its TOLVO is too old for Watch.", 5,
                              ToastKind::Info);
        return;
    }
    if (!require_no_errors(app, "watched in game"))
        return;
    auto json = arena_json(app);
    if (!json)
        return;
    const std::string name = arena_name(app);
    state.busy_text = fmt::format("Sending “{}” to watch {}…", name, solution_id);
    send_server_job(app, ls::job::Watch{std::move(*json), name, solution_id});
}

// Clears the display at once, without waiting for the server to confirm. A zeduva check stays
// noted in throw_check until its answer or a failure arrives.
void stop_in_game(app::App& app)
{
    GameState& state = game(app);
    state.busy_text.reset();
    state.check_progress.reset();
    state.playing.reset();
    send_server_job(app, ls::job::Stop{});
}

// Asks the server to record a route, a zeduva or a variant. It doesn't go through
// require_no_errors, so errors in Problems don't stop a recording.
void record_in_game(app::App& app, std::string kind, Value target)
{
    GameState& state = game(app);
    const auto* connected = state.server_status ? std::get_if<ls::status::Connected>(&*state.server_status) : nullptr;
    const auto* asleep = state.server_status ? std::get_if<ls::status::Asleep>(&*state.server_status) : nullptr;
    const auto* hello = connected ? &connected->hello : asleep ? &asleep->hello : nullptr;
    if (!hello || std::find(hello->features.begin(), hello->features.end(), "record") == hello->features.end()) {
        app::show_toast_owned(app, "Start or connect your game server first: recording in game runs on it.", 4,
                              ToastKind::Info);
        return;
    }
    auto json = arena_json(app);
    if (!json)
        return;
    // Made while `target` is still whole, because it is moved into the request a few lines below.
    // `kind` is copied there and moved only at the end for the same reason.
    std::string label = capture_label(app.document.arena, kind, target);
    ls::CaptureRequest request;
    request.kind = kind;
    request.arena_id = text_member(app.document.arena, "Id");
    request.rules_revision = solution::current_rules_revision(app.game_link, app.document).value_or("");
    request.target = std::move(target);
    request.stand_in = app.settings.local_stand_in;
    // The worker writes the capture's text again itself; it is made here first so that a bad id is refused before
    // anything is sent.
    if (auto spec = ls::capture_spec(request); !spec) {
        app::show_toast_owned(app, "Can't record this in game: " + spec.error(), 6, ToastKind::Error);
        return;
    }
    app::show_toast_owned(app, "Sending to your game server: get in game to record…", 3, ToastKind::Info);
    // Lets apply_capture accept the first status, whose id this editor can't know yet. The label
    // and kind fill the gaps in that status.
    state.capture_requested = true;
    state.capture_label = std::move(label);
    state.capture_kind = std::move(kind);
    // The previous recording is forgotten, so its late statuses can't be matched by id and taken
    // for a continuation.
    state.capture_state.reset();
    clear_report(app);
    send_server_job(app, ls::job::Record{std::move(*json), std::move(request)});
}

// Builds the target for record_in_game from a bot's place in the list. An index past the end does
// nothing, and no variant means recording a new one, sent as "new".
void record_variant(app::App& app, std::size_t bot, std::optional<std::string> variant)
{
    const auto bots = ::arena::json::array_field(app.document.arena, "Bots");
    if (bot >= bots.size())
        return;
    Object target{{{"botId", Value(text_member(bots[bot], "Id"))}, {"variant", Value(variant.value_or("new"))}}};
    target.insert_or_assign("weapon", Value(app.settings.weapon));
    record_in_game(app, "variant", Value(std::move(target)));
}

void cancel_capture(app::App& app)
{
    // Only a recording this editor asked for is cancelled on the server.
    if (!app.game_link.capture || !capture_is_local(*app.game_link.capture))
        return;
    // The worker's last poll of the recording brings its final status.
    send_server_job(app, ls::job::CancelCapture{false});
}

void check_throws(app::App& app, const std::optional<std::string>& zeduva, bool flights)
{
    // A copy: edits made while the check runs do not reach what was sent.
    Value copy = app.document.arena;
    // No id means the whole arena, which then also gives the check its name.
    if (!zeduva) {
        check_zeduvas_in_game(app, {std::move(copy)}, arena_name(app), flights);
        return;
    }
    std::string label = "zeduva";
    if (base::json::Array* zeduvas = arena::array_at_path_mut(copy, "Zeduvas")) {
        // All other zeduvas are removed from the copy, so the check built from it can cover only
        // the one asked for. The open arena isn't touched.
        std::erase_if(*zeduvas, [&](const Value& z) { return text_member(z, "Id") != *zeduva; });
        if (!zeduvas->empty()) {
            const std::string name = text_member(zeduvas->front(), "Name");
            label = name.empty() ? "Zeduva 1" : name;
        }
    }
    check_zeduvas_in_game(app, {std::move(copy)}, label, flights);
}

// The per-frame step: leaves a recording of an arena that is no longer open, starts a zeduva check
// asked for in Problems, then applies the worker's events.
void poll_results(app::App& app)
{
    GameState& state = game(app);
    follow_launcher_record(app.game_link, app.settings, app.start.data_dir, channel_name(app.build.channel));
    if (state.capture_state) {
        // A recording is tied to the arena it was asked for. When another one is open it is
        // dropped before the events are applied, so its takes can't be written into the wrong
        // arena. The server is told to cancel only if it is still going on.
        if (capture_is_local(*state.capture_state) && text_member(*state.capture_state, "arenaId") != text_member(app.document.arena, "Id")) {
            if (is_in_progress(*state.capture_state))
                send_server_job(app, ls::job::CancelCapture{false});
            state.capture_state.reset();
            clear_report(app);
        }
    }
    // A problem's button asks for the zeduvas without a landing spot to be checked in game.
    if (app.checks.throw_check) {
        // The problem names its zeduva; a problem of the whole arena names none (the empty id).
        const std::string named = std::exchange(*app.checks.throw_check, {});
        // Cleared before the check is started, so that one click starts one check and not one per
        // frame.
        app.checks.throw_check.reset();
        check_throws(app, named.empty() ? std::nullopt : std::optional<std::string>(named), false);
    }
    for (ls::ServerEvent& event : poll(app.game_link))
        apply_event(app, std::move(event));
}

std::optional<std::string> not_ready_reason(app::App& app)
{
    return not_ready_reason(game(app), results_being_written(app));
}

// Builds a throw check from the given arenas, notes it as waiting and sends it. With `flights` it
// records the flights of zeduvas whose landing spot is known; without it, it looks for the spots
// that are missing.
void check_zeduvas_in_game(app::App& app, const std::vector<Value>& arenas, const std::string& name, bool flights)
{
    GameState& state = game(app);
    std::optional<std::string> reason = not_ready_reason(app);
    if (flights) {
        // The missing ability is named only when nothing else stands in the way; otherwise the
        // general reason below is the one shown.
        if (!records_flights(state) && !reason) {
            app::show_toast_owned(app, "Can't record flights: The server's plugin is too old for this.", 5,
                                  ToastKind::Info);
            return;
        }
    }
    if (reason) {
        app::show_toast_owned(app, fmt::format("Can't check the zeduvas in game: {}", *reason), 5, ToastKind::Info);
        return;
    }
    BuiltCheck built = build_check(app.document.arena, arenas, flights);
    // The open arena's entries remember where it stood on the service, so that a later save can tell it moved on.
    const std::string open_id = text_member(app.document.arena, "Id");
    const auto& origin = app.backend.state().origin;
    // The revision means something only for an arena that the service already holds and that is
    // the open one. A new arena, or an origin with another id, leaves the entries marked unknown
    // with revision 0.
    const bool known = origin && !origin->is_new && origin->id == open_id;
    for (ZeduvaCheck& entry : built.entries)
        if (entry.arena_id == open_id) {
            entry.service_known = known;
            entry.service_revision = known ? origin->revision : 0;
        }
    // Set before the early return below, so the zeduvas to be thrown by hand are listed even when
    // nothing is sent.
    state.throw_notes = built.by_hand;
    if (built.entries.empty()) {
        if (flights)
            app::show_toast_owned(app, "Nothing to record: no zeduva has its landing spot yet (Check in game finds it).",
                                  5, ToastKind::Info);
        else
            app::show_toast_owned(app,
                                  fmt::format("Nothing to check: {}",
                                              built.by_hand.empty()
                                                  ? "every zeduva already has its landing spot."
                                                  : "the zeduvas left are thrown by hand (see Play in game)."),
                                  5, ToastKind::Info);
        return;
    }
    auto json = base::json::to_text(built.request);
    if (!json) {
        app::show_toast_owned(app, "Couldn't write the check: " + json.error().to_string(), 5, ToastKind::Error);
        return;
    }
    ThrowCheck check;
    check.record = flights;
    check.notes = std::move(built.by_hand);
    // Counted before the entries are moved away on the next line.
    const std::size_t count = built.entries.size();
    check.entries = std::move(built.entries);
    // The entry waits without a server_id until ThrowCheckStarted brings one. From here on
    // require_no_errors refuses other jobs until the answer or a failure clears it.
    state.throw_check = std::move(check);
    state.check_progress.reset();
    state.busy_text = fmt::format("Checking {}…", name);
    send_server_job(app, local_server::job::CheckZeduvas{std::move(*json), name, count});
}

} // namespace editor::play
