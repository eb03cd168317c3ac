// A play request on the self-hosted server, run by its own thread "tolvo-play": ask the plugin, hand it a token with
// the play request, then bring the game onto the server through Steam's link or a console command to paste. Only
// the newest request counts: a newer one, a stop or another sign-in makes an older one end as dropped.
#include "desktop/remote/remote_server.h"
#include "desktop/local/play_failure.h"
#include "desktop/thread_name.h"

#include "core/error/server_error.h"

#include "cs2-local-server/token.h"

#include "cs2-server-link/launch.h"
#include "cs2-server-link/play_sequence.h"

#include <spdlog/spdlog.h>

#include <thread>

namespace {

namespace plugin = server_link::plugin;
using desktop::remote::PlayAnswer;
using desktop::remote::PlayEnd;
using desktop::remote::PlayPhase;
using server::ServerFailure;

// The answer is only a filler here: end_play looks at the failed flag and the code first, and
// reports the phase as ended.
PlayEnd failed(ServerFailure code)
{
    return {PlayAnswer::dropped, code, true, std::nullopt};
}

// A code given here is a warning beside a real answer, such as a token that was not taken while
// the game is still sent to the server.
PlayEnd answered(PlayAnswer answer, std::optional<ServerFailure> code = std::nullopt)
{
    return {answer, code, false, std::nullopt};
}

std::string_view answer_name(PlayAnswer answer)
{
    switch (answer) {
    case PlayAnswer::ok:
        return "ok";
    case PlayAnswer::connect_command:
        return "connect_command";
    case PlayAnswer::handed:
        return "handed";
    case PlayAnswer::on_server:
        return "on_server";
    case PlayAnswer::dropped:
        return "dropped";
    }
    return "dropped";
}

// An arena and an arena with a zeduva_id become the same kind of plugin request, differing only in
// the second field. Any other target gives nothing, and play_remote then sends no token.
std::optional<plugin::PlayRequest> play_body(const ports::PlayRequest& request)
{
    return std::visit(
        [](const auto& target) -> std::optional<plugin::PlayRequest> {
            using T = std::decay_t<decltype(target)>;
            if constexpr (std::is_same_v<T, ports::PlaySet>)
                return plugin::PlaySet{target.set_id};
            else if constexpr (std::is_same_v<T, ports::PlayArena>)
                return plugin::PlayArena{target.arena_id, std::nullopt};
            else if constexpr (std::is_same_v<T, ports::PlayZeduva>)
                return plugin::PlayArena{target.arena_id, target.zeduva_id};
            else
                return std::nullopt;
        },
        request.target);
}

} // namespace

// The answer can be out of date as soon as the lock is released, so steps that must not overlap a
// stop ask again while holding stop_mutex_.
bool desktop::remote::RemoteServer::current(std::uint64_t generation)
{
    return play_.lock_taking_over()->generation == generation;
}

bool desktop::remote::RemoteServer::play(const ports::PlayRequest& request)
{
    auto target = saved_target();
    // Without a saved target nothing can be played, so the setup is marked as not done and the
    // caller gets false; no generation is used up.
    if (!target) {
        bool reopened = in_.setup->update_setup_file([](setup::SetupValues& values) { values.done = false; });
        spdlog::warn("server.play: the self-hosted server's password is gone; the setup asks again "
                     "code=refused_password reopened={}",
                     reopened);
        return false;
    }
    std::uint64_t generation = 0;
    {
        // The new number, the sending phase and the emptied outcome are set under one lock, so an
        // older request can't slip its command in between. The outcome lock is taken inside the
        // play lock, the same order as in end_play.
        auto play = play_.lock_taking_over();
        play->generation += 1;
        generation = play->generation;
        play->progress = {PlayPhase::sending, request.launch_game, std::nullopt};
        outcome_.lock_taking_over()->reset();
    }
    try {
        // The thread is detached, so it holds a shared pointer to keep the server alive and its
        // own copies of the target and the request.
        std::thread([self = shared_from_this(), generation, target = *target, request] {
            desktop::name_thread("tolvo-play");
            auto end = self->play_remote(generation, target, request);
            self->end_play(generation, std::move(end));
        }).detach();
    } catch (const std::system_error& error) {
        spdlog::error("a thread of the game server did not start error={}", error.what());
    }
    return true;
}

void desktop::remote::RemoteServer::end_play(std::uint64_t generation, PlayEnd end)
{
    std::optional<ServerFailure> code = end.code;
    {
        // The generation is compared under the same lock that publishes the result; a request
        // overtaken by play() or stop_all() leaves no trace in the progress or the outcome.
        auto play = play_.lock_taking_over();
        if (play->generation != generation)
            return;
        if (end.command) {
            *outcome_.lock_taking_over() = end.command;
        }
        PlayProgress progress;
        // A code wins over the answer: a connect command that carries a warning is stored above,
        // yet the phase becomes ended with that code. Answers without a code, other than the
        // connect command, put the progress back to its default.
        if (end.failed || code)
            progress = {PlayPhase::ended, false, code};
        else if (end.answer == PlayAnswer::connect_command)
            progress = {PlayPhase::connect, false, std::nullopt};
        play->progress = progress;
    }
    if (code)
        spdlog::info("server.play: the request ended code={}", web::error::server_error_code(*code));
    else
        spdlog::info("server.play: the request ended code={}", answer_name(end.answer));
}

PlayEnd desktop::remote::RemoteServer::play_remote(std::uint64_t generation, const RemoteTarget& target,
                                                   const ports::PlayRequest& request)
{
    auto session = in_.session->signed_in();
    if (!session)
        return failed(ServerFailure::SignedOut);
    auto rcon = connect(target);
    if (!rcon)
        return failed(rcon.error());
    // Asked before any token is issued, so a server whose plugin can't answer ends the request
    // here with the matching code.
    if (auto info = plugin::info_command(*rcon); !info)
        return failed(probe_code(info.error()));
    // Tests both that no newer request or stop has come and that the session is the one seen at
    // the start.
    auto still = [&] { return current(generation) && in_.session->signed_in() == session; };
    if (!still())
        return answered(PlayAnswer::dropped);

    std::optional<ServerFailure> warning;
    if (auto body = play_body(request)) {
        std::optional<std::string> token_file;
        {
            // A token already sent is used again only for the same session, host and port, and
            // with more than 300 seconds left: one that expires in 301 seconds is reused, one in
            // 300 is replaced. A record without a readable expiry is not reused.
            auto sent = token_sent_.lock_taking_over();
            auto soon = in_.clock->wall() + std::chrono::seconds(300);
            if (*sent && (*sent)->session == *session && (*sent)->host == target.host &&
                (*sent)->port == target.port && (*sent)->expires_at && *(*sent)->expires_at > soon)
                token_file = (*sent)->token_file;
        }
        if (!token_file) {
            // A token issued for another session than the one seen at the start is not sent. These
            // failures only set the warning, so a request that launches the game still goes on to
            // connect.
            auto issued = in_.session->server_token();
            if (!issued)
                warning = issued.error();
            else if (issued->session != *session)
                warning = ServerFailure::PlayNoSession;
            else
                token_file = local_server::token::encode_token_file(
                    local_server::token::plugin_api_url(in_.session->api_base()), issued->token, issued->expires_at);
        }
        if (token_file) {
            // Held over the check and the whole exchange with the plugin. stop_all() takes the
            // same mutex before it raises the generation, so it either comes first and this
            // request drops, or waits and then finds the recorded token to clear.
            std::lock_guard stop(stop_mutex_);
            if (!still())
                return answered(PlayAnswer::dropped);
            plugin::SteadyClock clock;
            auto played = plugin::run_play_sequence(*rcon, token_file, *body, clock, [](plugin::PlayStage) {});
            if (played) {
                record_token_sent(target, *token_file, *session);
            } else {
                warning = local::play_failure(played.error());
                // Forgetting the record makes the next request ask for a new token instead of
                // sending the refused one again. Matching by text leaves a record with another
                // token alone.
                if (*warning == ServerFailure::TokenRefused || *warning == ServerFailure::PlayNoSession) {
                    forget_token_sent(std::nullopt, &*token_file);
                    spdlog::info("server.play: the server's session did not take the token code={}",
                                 web::error::server_error_code(*warning));
                }
            }
        }
        // With no game to launch, handing over the token was the whole job, so a warning becomes
        // the failure of the request.
        if (!request.launch_game) {
            if (warning)
                return failed(*warning);
            return answered(PlayAnswer::handed);
        }
    } else if (!request.launch_game) {
        return answered(PlayAnswer::handed);
    }

    // A player already on the server needs no connection; clearing the launch record keeps
    // launch_check() from holding for it.
    if (player_on(*rcon, request.steam_id)) {
        launch_.lock_taking_over()->reset();
        return answered(PlayAnswer::on_server, warning);
    }
    bool links = in_.game->links_available();
    links_available_ = links;
    // Taken anew, since the mutex was free while the server was asked about the player. A stop in
    // that time is caught by the next check, before the game is sent anywhere.
    std::lock_guard stop(stop_mutex_);
    if (!still())
        return answered(PlayAnswer::dropped);
    PlayEnd end = answered(PlayAnswer::ok, warning);
    bool joined = false;
    if (links) {
        auto connected = in_.game->connect_with_password(target.host, target.port, target.join_password);
        joined = connected.has_value();
        if (!connected)
            spdlog::warn("server.play: the game could not be sent to the server error={}", connected.error());
    }
    // Reached when links are not available or when the game could not be sent. An empty join
    // password counts as none, so it is neither put into the command nor masked.
    if (!joined) {
        std::optional<std::string> password;
        if (target.join_password && !target.join_password->empty())
            password = target.join_password;
        auto command = server_link::launch::console_connect(target.host, target.port, password);
        // An earlier warning is reported in preference to BadAddress.
        if (!command)
            return failed(warning.value_or(ServerFailure::BadAddress));
        // The command is kept twice: a text with the password masked, and the full one.
        std::string shown = password ? server_link::launch::mask_secret(*command, *password) : *command;
        end.answer = PlayAnswer::connect_command;
        end.command = ports::ConnectCommand{std::move(shown), std::move(*command)};
    }
    *launch_.lock_taking_over() = Launch{target.host, target.port, in_.clock->now()};
    // Both ways of connecting leave a launch record with the current time, which recent_launch()
    // accepts for 180 seconds.
    return end;
}
