/*
 * Turns the game server's status, the play request and the game's presence into the pill a page
 * shows, with its buttons and re-read interval. play_pill is the full path: it reads the state's
 * server port, lets server_pill build the base through apply_status, then lays the play and the
 * game over it and puts the launch action in front. launch_block_reason and starting_id also serve
 * the play hand-over, so the launch button and the answer to a play follow the same rule. The
 * order inside play_pill matters, because the launch label reads the game set just before it.
 */
#include "core/page/server_pill.h"

#include "core/state/app_state.h"
#include "core/error/server_error.h"
#include "core/ports/editor.h"

#include "base/overloaded.h"

#include <algorithm>
#include <utility>

namespace {

using base::Overloaded;

// How often a page asks again while something moves: a play request under way, an editor just started or being
// installed, as for a server that starts or stops.
constexpr std::uint32_t moving_poll_ms = 3000;

std::string text(const i18n::Localizer& localizer, std::string_view id)
{
    return i18n::localizer::text(localizer, id);
}

std::string_view step_id(server::PrepareStep step)
{
    switch (step) {
    case server::PrepareStep::Download:
        return "server-prepare-download";
    case server::PrepareStep::Verify:
        return "server-prepare-verify";
    case server::PrepareStep::Folder:
        return "server-prepare-folder";
    }
    // A value that the switch does not name reads as a download.
    return "server-prepare-download";
}

// Shared by the pill's hint and launch_block_reason, so the card and a refused launch give the
// same reason.
std::string_view unavailable_id(const server::Unavailable& unavailable)
{
    return unavailable.soon ? "setup-server-unavailable-soon" : "setup-server-unavailable-layer";
}

// The same three conditions that check_play_ready asks for. A set-up that is not known counts as
// unfinished.
bool setup_complete(const std::optional<ports::ServerSetup>& setup)
{
    return setup && setup->cs2_root && setup->server && setup->done;
}

// False for a self-hosted server, and also while no set-up or no server choice is known.
bool local_choice(const std::optional<ports::ServerSetup>& setup)
{
    return setup && setup->server && std::holds_alternative<ports::LocalServer>(*setup->server);
}

// The row of the status: state word, tone, label id, poll interval and what it adds.
void apply_status(web::page::ServerPill& pill, std::string& label_id, const server::ServerStatus& status,
                  const i18n::Localizer& localizer, const std::optional<ports::ServerSetup>& setup)
{
    // Sets the four basic values of a status. It has to run first in its branch, because later
    // lines there may replace the tone or the interval.
    auto row = [&](std::string_view state, std::string_view tone, std::string_view id, std::uint32_t poll) {
        pill.state = state;
        pill.tone = tone;
        label_id = std::string(id);
        pill.poll_ms = poll;
    };
    // Adds a secondary button; the primary flag is left to the launch action that play_pill
    // inserts. The target is kept as a view, so it has to be a literal or something else that
    // outlives the pill.
    auto action = [&](std::string_view id, std::string_view target) {
        pill.actions.push_back({text(localizer, id), target, false});
    };
    // There is no catch-all handler, so a status type added to the variant stops the build here
    // until it gets its own row.
    std::visit(Overloaded{
                   [&](const server::NotChosen&) { row("not_chosen", "idle", "server-not-chosen", 30000); },
                   [&](const server::Unavailable& s) {
                       row("unavailable", "idle", "server-unavailable", 30000);
                       pill.hint = text(localizer, unavailable_id(s));
                   },
                   [&](const server::Preparing& s) {
                       row("preparing", "busy", "server-preparing", 3000);
                       pill.hint = text(localizer, step_id(s.step));
                   },
                   [&](const server::PrepareFailed& s) {
                       // Shares the label of a failed server but keeps its own state word. Its
                       // retry goes to the repair path, whereas a failed server's retry goes to
                       // the start path.
                       row("prepare_failed", "bad", "server-failed", 30000);
                       web::page::server_error_tone(pill, s.failure,
                                                    text(localizer, web::error::server_error_id(s.failure)));
                       action("server-retry", "/dashboard/game/repair");
                   },
                   [&](const server::Stopped&) {
                       row("stopped", "idle", "server-stopped", 30000);
                       // Only a local server can be started from here. It also shortens the
                       // interval from 30000 to 3000 ms, while a stopped status without a local
                       // choice keeps the slow one.
                       if (local_choice(setup)) {
                           action("server-start", "/dashboard/game/server/start");
                           pill.poll_ms = 3000;
                       }
                   },
                   [&](const server::Starting&) { row("starting", "busy", "server-starting", 3000); },
                   [&](const server::Ready& s) {
                       // A running server can end at any moment; the pill follows it within seconds.
                       row("ready", "ok", "server-ready", 3000);
                       pill.address = "127.0.0.1:" + std::to_string(s.port);
                       action("server-stop", "/dashboard/game/server/stop");
                   },
                   [&](const server::Stopping&) { row("stopping", "busy", "server-stopping", 3000); },
                   [&](const server::WaitingForUpdate&) {
                       row("waiting_for_update", "busy", "server-waiting-update", 3000);
                       action("setup-cs2-recheck", "/dashboard/game/server/check");
                   },
                   [&](const server::Failed& s) {
                       // A CS2 update is expected to pass, so the page asks every 3000 ms instead
                       // of 30000, and server_error_tone below changes the row's "bad" to "busy".
                       // The state word stays "failed" either way.
                       bool updating = s.failure == server::ServerFailure::Cs2Updating;
                       row("failed", "bad", "server-failed", updating ? 3000 : 30000);
                       pill.details = s.lines;
                       web::page::server_error_tone(pill, s.failure, web::page::failed_text(s, localizer));
                       action("server-retry", "/dashboard/game/server/start");
                   },
                   [&](const server::RemoteOk& s) {
                       row("remote_ok", "ok", "server-remote-ok", 30000);
                       pill.hint = i18n::localizer::text_with_args(localizer, "setup-remote-ok",
                                                                   {{"version", s.version}});
                       action("setup-remote-test", "/dashboard/game/server/test");
                   },
                   [&](const server::RemoteProblem& s) {
                       row("remote_problem", "bad", "server-remote-problem", 30000);
                       web::page::server_error_tone(pill, s.failure,
                                                    text(localizer, web::error::server_error_id(s.failure)));
                       action("setup-remote-test", "/dashboard/game/server/test");
                   },
               },
               status);
}

} // namespace

// The self-hosted case is read from the set-up, not from the status, so it gives
// "play-starting-game" even while the last status is a remote problem. A local server counts as
// running only once it is ready: while it is still starting, the answer is "play-starting".
std::string_view web::page::starting_id(const std::optional<ports::ServerSetup>& setup,
                                        const server::ServerStatus& status)
{
    bool remote = setup && setup->server && std::holds_alternative<ports::RemoteServer>(*setup->server);
    bool running = std::holds_alternative<server::Ready>(status);
    return remote || running ? "play-starting-game" : "play-starting";
}

namespace {

// An idle play gives no overlay, which leaves the pill to the server's state. The other three
// differ in their flags: a working play sets only working, a ready connect carries a link, and a
// failed one sets failed. play_pill and pill_dot_class tell them apart by failed and link.
std::optional<web::page::PlayOverlay> play_overlay(const server::PlayState& play, const i18n::Localizer& localizer,
                                                   const std::optional<ports::ServerSetup>& setup,
                                                   const server::ServerStatus& status)
{
    using web::page::starting_id;
    using web::page::PlayOverlay;
    return std::visit(
        Overloaded{
            [](const server::PlayIdle&) -> std::optional<PlayOverlay> { return std::nullopt; },
            [&](const server::PlayWorking& w) -> std::optional<PlayOverlay> {
                // While the play is still starting the sentence depends on whether the server has
                // to come up too; after that the request is just being sent.
                return PlayOverlay{text(localizer, w.starting ? starting_id(setup, status) : "play-sending"),
                                   text(localizer, "pill-play-working"), std::nullopt, false, true};
            },
            [&](const server::PlayConnectReady&) -> std::optional<PlayOverlay> {
                return PlayOverlay{text(localizer, "play-connect-copy"), text(localizer, "pill-play-connect"),
                                   std::string_view("/dashboard/game"), false};
            },
            [&](const server::PlayFailed& f) -> std::optional<PlayOverlay> {
                return PlayOverlay{text(localizer, web::error::server_error_id(f.failure)),
                                   text(localizer, "pill-play-failed"), std::nullopt, true};
            },
        },
        play);
}

std::optional<web::page::GameShown> game_shown(server::GamePresence presence, const i18n::Localizer& localizer)
{
    switch (presence) {
    case server::GamePresence::none:
        return std::nullopt;
    case server::GamePresence::running:
        return web::page::GameShown{text(localizer, "game-running"), text(localizer, "pill-game-running"), "running"};
    case server::GamePresence::on_server:
        // on_server compares against this presence word, so the two must change together.
        return web::page::GameShown{text(localizer, "launch-already"), text(localizer, "pill-in-game"), "on_server"};
    }
    return std::nullopt;
}

// False when no game is set, which includes a pill whose server failed, since play_pill leaves the
// game out there.
bool on_server(const std::optional<web::page::GameShown>& game)
{
    return game && game->presence == "on_server";
}

} // namespace

// Called after the row is set, so that its tone wins. The title it stores also keeps server_pill
// from falling back to the label.
void web::page::server_error_tone(ServerPill& pill, server::ServerFailure failure, std::string title)
{
    pill.tone = failure == server::ServerFailure::Cs2Updating ? "busy" : "bad";
    pill.title = std::move(title);
}

std::string web::page::failed_text(const server::Failed& failed, const i18n::Localizer& localizer)
{
    auto id = error::server_error_id(failed.failure);
    // Only an ended server's message names how it ended; the others take no argument and would warn at one.
    if (failed.failure == server::ServerFailure::Ended)
        return i18n::localizer::text_with_args(localizer, id, {{"how", failed.ending}});
    return text(localizer, id);
}

// Builds the pill from the status and set-up alone, with no play, game or launch action; play_pill
// adds those.
web::page::ServerPill web::page::server_pill(const server::ServerStatus& status, const i18n::Localizer& localizer,
                                             const std::optional<ports::ServerSetup>& setup)
{
    ServerPill pill;
    pill.setup_unfinished = !setup_complete(setup);
    pill.setup_notice = text(localizer, "game-setup-unfinished");
    pill.setup_link_label = text(localizer, "setup-title");
    std::string label_id;
    // Must run before the label is looked up, as it fills in label_id.
    apply_status(pill, label_id, status, localizer, setup);
    pill.label = text(localizer, label_id);
    std::string_view bare = label_id;
    // The pill's short words reuse the status ids under another prefix: "server-remote-ok" loses
    // the 7 characters of "server-" and becomes "pill-remote-ok". The view reads label_id, which
    // must stay unchanged until the short label is built.
    if (bare.starts_with("server-"))
        bare.remove_prefix(7);
    pill.short_label = text(localizer, "pill-" + std::string(bare));
    // Only statuses with a failure have set a title by now; the others use their label as the
    // tooltip.
    if (pill.title.empty())
        pill.title = pill.label;
    return pill;
}

// A status blocks only when a launch could not help. Stopped and most failed servers pass, because
// start_server_for_play starts them first. A status that is not chosen passes too, so callers have
// to check the set-up themselves, as check_play_ready and play_pill do.
std::optional<std::string> web::page::launch_block_reason(const server::ServerStatus& status)
{
    using server::ServerFailure;
    return std::visit(
        Overloaded{
            [](const server::Unavailable& s) -> std::optional<std::string> { return std::string(unavailable_id(s)); },
            [](const server::Preparing&) -> std::optional<std::string> { return "server-preparing"; },
            [](const server::Stopping&) -> std::optional<std::string> { return "server-stopping"; },
            [](const server::WaitingForUpdate&) -> std::optional<std::string> { return "server-waiting-update"; },
            [](const server::PrepareFailed& s) -> std::optional<std::string> {
                return error::server_error_id(s.failure);
            },
            [](const server::Failed& s) -> std::optional<std::string> {
                // A start cannot succeed while CS2 updates; after any other failure the launch may
                // try a new start.
                if (s.failure == ServerFailure::Cs2Updating)
                    return error::server_error_id(s.failure);
                return std::nullopt;
            },
            [](const server::RemoteProblem& s) -> std::optional<std::string> {
                // Of the remote problems only a refused password holds the launch back; the others
                // let the player try.
                if (s.failure == ServerFailure::RefusedPassword)
                    return error::server_error_id(s.failure);
                return std::nullopt;
            },
            [](const server::NotChosen&) -> std::optional<std::string> { return std::nullopt; },
            [](const server::Stopped&) -> std::optional<std::string> { return std::nullopt; },
            [](const server::Starting&) -> std::optional<std::string> { return std::nullopt; },
            [](const server::Ready&) -> std::optional<std::string> { return std::nullopt; },
            [](const server::RemoteOk&) -> std::optional<std::string> { return std::nullopt; },
        },
        status);
}

web::page::ServerPill web::page::play_pill(const state::AppState& state, const i18n::Localizer& localizer,
                                           const std::optional<ports::ServerSetup>& setup)
{
    // Read once and used for the overlay, the pill and the launch check, so that these three
    // cannot disagree when the server changes in between.
    server::ServerStatus status = state.server->server_status();
    std::optional<PlayOverlay> overlay = play_overlay(state.server->play_state(), localizer, setup, status);
    ServerPill pill = server_pill(status, localizer, setup);
    // True only for a play still under way: a failed play or one waiting with a link needs no
    // faster polling. When it is true, the interval at the end drops to at most 3000 ms, and an
    // interval that is already shorter would be kept.
    bool working = overlay && !overlay->failed && !overlay->link;
    pill.play = std::move(overlay);
    // A server that failed under a running game is what the player has to act on: the pill and the card say so
    // instead of the game.
    bool failed = pill.state == "failed" || pill.state == "prepare_failed" || pill.state == "remote_problem";
    if (!failed)
        pill.game = game_shown(state.server->presence(), localizer);
    // NotChosen is tested on its own because launch_block_reason lets it pass. The on-server test
    // needs pill.game, which is why the game is set first.
    if (setup_complete(setup) && !std::holds_alternative<server::NotChosen>(status) && !launch_block_reason(status) &&
        !on_server(pill.game)) {
        // Made after the game is set, since a running game can turn "launch" into "join". The
        // action goes in front of the buttons the status added, for example before "server-stop"
        // on a ready server.
        std::string label = launch_label(&pill, state.server->connects_by_command(), localizer);
        pill.actions.insert(pill.actions.begin(), PillAction{std::move(label), "/dashboard/game/launch", true});
    }
    // A play's note leaves with the play, and an editor that cannot open ends within a second of its start (which
    // may come at the end of an installation): the page asks again as for anything else that moves.
    if (working || state.editor_installing->load() || state.editor->watching())
        pill.poll_ms = std::min(pill.poll_ms, moving_poll_ms);
    return pill;
}

// The checks go from strongest to weakest: already on the server, then joining by command, then a
// running game, then a plain launch. A null pill skips the checks that need one and gives the
// command or the launch text.
std::string web::page::launch_label(const ServerPill* pill, bool by_command,
                                    const i18n::Localizer& localizer)
{
    if (pill && on_server(pill->game))
        return pill->game->short_label;
    if (by_command)
        return text(localizer, "game-launch-command");
    // Only a server that is up can be joined: one that failed, stopped or is still coming up is started by the
    // launch first, and a running game does not make it joinable.
    if (pill && pill->game && (pill->state == "ready" || pill->state == "remote_ok"))
        return text(localizer, "game-join");
    return text(localizer, "game-launch");
}

// Uses the same test as the first case of launch_label, so a held button shows the in-game word.
bool web::page::launch_held(const ServerPill* pill)
{
    return pill && on_server(pill->game);
}

// A play takes precedence over the server's tone. A failed play is red even on a ready server, a
// play with a link takes the accent colour, and one under way pulses.
std::string_view web::page::pill_dot_class(const ServerPill& pill)
{
    if (pill.play) {
        if (pill.play->failed)
            return "bg-danger";
        return pill.play->link ? "bg-accent" : "animate-pulse bg-warn";
    }
    return status_dot_class(pill.tone);
}

// Only "busy" differs from tone_dot_class, by its pulse; the other tones are passed on.
std::string_view web::page::status_dot_class(std::string_view tone)
{
    if (tone == "busy")
        return "animate-pulse bg-warn";
    return tone_dot_class(tone);
}

std::string_view web::page::tone_dot_class(std::string_view tone)
{
    if (tone == "ok")
        return "bg-accent";
    if (tone == "busy")
        return "bg-warn";
    if (tone == "bad")
        return "bg-danger";
    // "idle" ends here, as does a word that is not one of the tones above.
    return "bg-fg-subtle";
}
