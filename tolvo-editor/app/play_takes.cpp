// The shell's side of the takes of a recording in game: showing and forgetting them redraws the views, and using
// one writes it into the open arena as one undo step and tells the server.
#include "tolvo-editor/app/play_frame.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/services/play/json_reading.h"
#include "tolvo-editor/services/play/take_choice.h"
#include "tolvo-editor/services/play/takes.h"

#include "arena-format/json/access.h"

#include <fmt/format.h>

namespace editor::play {

namespace {

using base::json::Value;
namespace ls = local_server;

void views_changed(app::App& app)
{
    app.view_dirty = true;
    app.scene_dirty = true;
}

} // namespace

void show_take(app::App& app)
{
    show_chosen_take(app.game_link);
    views_changed(app);
}

// Drops the recording and its takes together. Pointers got from the capture or its takes must not
// be used after this call, so callers first copy out what they still need.
void clear_report(app::App& app)
{
    app.game_link.capture.reset();
    forget_take(app.game_link);
    views_changed(app);
}

void choose_newest_take(app::App& app, std::optional<std::int64_t> newest)
{
    // With no newest take, or one already chosen, nothing is redrawn: if take 3 is chosen and 3
    // comes in again, the call ends here.
    if (!newest || newest == app.game_link.chosen_take)
        return;
    app.game_link.chosen_take = newest;
    show_take(app);
}

void use_chosen_take(app::App& app)
{
    if (!app.game_link.capture)
        return;
    // Null covers both no take to use and, below, a take without a "result"; either gets the same
    // toast.
    const Value* take = take_to_use(app.game_link);
    const Value* result = take ? ::arena::json::field(*take, "result") : nullptr;
    if (!result) {
        app::show_toast(app, "That take hasn't arrived from the server yet.", 5, ToastKind::Error);
        return;
    }
    if (text_member(*app.game_link.capture, "arenaId") != text_member(app.document.arena, "Id")) {
        app::show_toast(app, "That take was recorded for another arena: open it to use the take.", 5,
                        ToastKind::Error);
        return;
    }
    const Value* target = ::arena::json::field(*app.game_link.capture, "target");
    const Value no_target = base::json::Object{};
    // Edits still pending are closed first, so that the take becomes an undo step of its own.
    commit_edits(app.document);
    auto edit = begin_edit(app.document, "Use take");
    auto applied = apply_take(app.document.arena, capture_kind(app.game_link, *app.game_link.capture),
                              target ? *target : no_target, *result);
    // Leaving here skips written() and clear_report, so the recording and its takes stay available
    // for another try.
    if (!applied) {
        app::show_toast_owned(app, "Couldn't apply the take: " + applied.error(), 6, ToastKind::Error);
        return;
    }
    // Read while the recording is still held; a take without a number is announced as "Take 0".
    const std::int64_t number = take_number(*take).value_or(0);
    edit.written();
    send_server_job(app, ls::job::CancelCapture{true});
    // clear_report leaves this state alone, so it is reset separately.
    game(app).capture_state.reset();
    clear_report(app);
    app::show_toast_owned(app, fmt::format("Take {} applied: {}.", number, *applied), 4, ToastKind::Success);
}

void record_again(app::App& app)
{
    if (!app.game_link.capture)
        return;
    const std::string kind = capture_kind(app.game_link, *app.game_link.capture);
    const Value* target = ::arena::json::field(*app.game_link.capture, "target");
    // A copy, because `target` points into the capture that clear_report resets; without a target
    // an empty object is sent.
    Value again = target ? *target : Value(base::json::Object{});
    clear_report(app);
    record_in_game(app, kind, std::move(again));
}

} // namespace editor::play
