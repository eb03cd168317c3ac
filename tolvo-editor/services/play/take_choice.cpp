#include "tolvo-editor/services/play/take_choice.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/services/play/game.h"
#include "tolvo-editor/services/play/json_reading.h"
#include "tolvo-editor/services/play/takes.h"

#include "cs2-render/sim/json/access.h"

#include <fmt/format.h>

namespace editor::play {

namespace {

using base::json::Value;
namespace ls = local_server;

// The recording's kind word: the report's own, else what this editor asked to record.
std::string capture_kind(app::App& app, const Value& report)
{
    std::string kind = text_member(report, "kind");
    return kind.empty() ? game(app).capture_kind : kind;
}

const Value* chosen_take_of(const app::App& app)
{
    if (!app.game_link.capture)
        return nullptr;
    for (const Value& take : render::json::array_field(*app.game_link.capture, "takes")) {
        const std::optional<std::int64_t> number = take_number(take);
        if (app.game_link.chosen_take ? number == app.game_link.chosen_take : !number)
            return &take;
    }
    return nullptr;
}

// The take "Use take" writes: the chosen one; with none chosen the one the view shows, else the newest, so that
// "Use take 0" still uses a take.
const Value* take_to_use(const app::App& app)
{
    if (const Value* take = chosen_take_of(app); take || app.game_link.chosen_take)
        return take;
    const auto takes = render::json::array_field(*app.game_link.capture, "takes");
    return takes.empty() ? nullptr : &takes.back();
}

void views_changed(app::App& app)
{
    app.view_dirty = true;
    app.scene_dirty = true;
}

} // namespace

std::optional<std::int64_t> take_number(const Value& take)
{
    const Value* n = render::json::field(take, "takeNo");
    if (!n)
        return std::nullopt;
    if (const auto* u = n->get_if<std::uint64_t>(); u && *u <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<std::int64_t>(*u);
    if (const auto* i = n->get_if<std::int64_t>())
        return *i;
    return std::nullopt;
}

void show_take(app::App& app)
{
    app.game_link.shown_take.reset();
    if (const Value* take = chosen_take_of(app)) {
        const Value* result = render::json::field(*take, "result");
        app.game_link.shown_take = play::ShownTake{capture_kind(app, *app.game_link.capture), result ? *result : Value(nullptr)};
    }
    views_changed(app);
}

void forget_take(app::App& app)
{
    app.game_link.chosen_take.reset();
    app.game_link.shown_take.reset();
}

void clear_report(app::App& app)
{
    app.game_link.capture.reset();
    forget_take(app);
    views_changed(app);
}

void choose_newest_take(app::App& app, std::optional<std::int64_t> newest)
{
    if (!newest || newest == app.game_link.chosen_take)
        return;
    app.game_link.chosen_take = newest;
    show_take(app);
}

void use_chosen_take(app::App& app)
{
    if (!app.game_link.capture)
        return;
    const Value* take = take_to_use(app);
    const Value* result = take ? render::json::field(*take, "result") : nullptr;
    if (!result) {
        app::show_toast(app, "That take hasn't arrived from the server yet.", 5, ToastKind::Error);
        return;
    }
    if (text_member(*app.game_link.capture, "arenaId") != text_member(app.document.arena, "Id")) {
        app::show_toast(app, "That take was recorded for another arena: open it to use the take.", 5,
                        ToastKind::Error);
        return;
    }
    const Value* target = render::json::field(*app.game_link.capture, "target");
    const Value no_target = base::json::Object{};
    commit_edits(app.document);
    auto applied = apply_take(app.document.arena, capture_kind(app, *app.game_link.capture), target ? *target : no_target, *result);
    if (!applied) {
        app::show_toast_owned(app, "Couldn't apply the take: " + applied.error(), 6, ToastKind::Error);
        return;
    }
    const std::int64_t number = take_number(*take).value_or(0);
    app::commit_edit(app);
    send_server_job(app, ls::job::CancelCapture{true});
    game(app).capture_state.reset();
    clear_report(app);
    app::show_toast_owned(app, fmt::format("Take {} applied: {}.", number, *applied), 4, ToastKind::Success);
}

void record_again(app::App& app)
{
    if (!app.game_link.capture)
        return;
    const std::string kind = capture_kind(app, *app.game_link.capture);
    const Value* target = render::json::field(*app.game_link.capture, "target");
    Value again = target ? *target : Value(base::json::Object{});
    clear_report(app);
    record_in_game(app, kind, std::move(again));
}

} // namespace editor::play
