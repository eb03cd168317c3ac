/*
 * Offers the buttons for a recording made in the game and carries out the one clicked.
 * take_buttons just writes a word through TakeChoice, and carry_out_take_action later acts on it
 * with the App at hand. Applying a take runs through use_take, which changes the arena first and
 * drops the capture once that succeeded.
 */
#include "tolvo-editor/app/take_buttons.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/play/capture_status.h"
#include "tolvo-editor/play/game.h"
#include "tolvo-editor/play/takes.h"
#include "tolvo-editor/ui/widgets.h"
#include "cs2-render/sim/json/access.h"

#include <imgui.h>

#include <fmt/format.h>

namespace editor::record {

namespace {

// The take the panel's choice names, else the latest one.
const base::json::Value* chosen_take(const base::json::Value& capture, std::optional<std::int64_t> chosen)
{
    const auto takes = render::json::array_field(capture, "takes");
    if (takes.empty())
        return nullptr;
    // The test of chosen comes first: without it, an empty choice would equal a take that has no
    // number. A number that matches no take falls through to the last one.
    for (const base::json::Value& take : takes)
        if (chosen && play::take_number(take) == chosen)
            return &take;
    return &takes.back();
}

void use_take(app::App& app)
{
    // A copy, as take, result and target point into it and have to stay valid while app.capture
    // may change.
    const base::json::Value capture = *app.capture;
    const base::json::Value* take = chosen_take(capture, app.capture_take);
    const base::json::Value* result = take ? render::json::field(*take, "result") : nullptr;
    const base::json::Value* target = render::json::field(capture, "target");
    if (!result || !target) {
        app::show_toast(app, "Couldn't apply the take: it holds no recording yet.", 6, ToastKind::Error);
        return;
    }
    const std::int64_t number = play::take_number(*take).value_or(0);
    // Closes an edit still open, so that the take doesn't join it in one undo step.
    commit_edits(app.document);
    auto applied = play::apply_take(app.document.arena, play::game(app).capture_kind, *target, *result);
    if (!applied) {
        app::show_toast_owned(app, "Couldn't apply the take: " + applied.error(), 6, ToastKind::Error);
        return;
    }
    app::commit_edit(app);
    app::show_toast_owned(app, fmt::format("Take {} applied: {}.", number, *applied), 5, ToastKind::Success);
    // The take is in the arena: the recording under way has done its job.
    play::cancel_capture(app);
    play::game(app).capture_state.reset();
    app.capture.reset();
    app.capture_take.reset();
}

} // namespace

void take_buttons(const TakeChoice& choice)
{
    if (!choice.in_progress) {
        if (ui::text_button("Try again") && choice.action)
            *choice.action = "retry";
        return;
    }
    if (choice.takes > 0) {
        if (ui::primary_button(fmt::format("Use take {}", choice.chosen.value_or(0))) && choice.action)
            *choice.action = "apply";
        ImGui::SameLine();
    }
    if (ui::text_button("Cancel") && choice.action)
        *choice.action = "cancel";
}

void carry_out_take_action(app::App& app, const std::string& action)
{
    if (!app.capture)
        return;
    if (action == "retry") {
        const base::json::Value* target = render::json::field(*app.capture, "target");
        std::string kind = play::game(app).capture_kind;
        if (kind.empty())
            kind = std::string(render::json::str_field(*app.capture, "kind"));
        // The choice belongs to the takes of the old recording.
        app.capture_take.reset();
        // The target is copied into the argument before the call, so the new recording may replace
        // app.capture.
        play::record_in_game(app, std::move(kind), target ? *target : base::json::Value(base::json::Object{}));
    } else if (action == "apply") {
        use_take(app);
    } else if (action == "cancel") {
        play::cancel_capture(app);
    }
}

} // namespace editor::record
