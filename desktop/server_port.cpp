/*
 * Answers the pages' server requests by passing them to the local server's handle or the
 * self-hosted server's service, and gives the local server's worker its session, game and CS2
 * folder. Requests that depend on the set-up's choice read it afresh, so a changed choice counts
 * from the next call on. Stopping does not ask for the choice and reaches whatever handle exists.
 * Either handle may be null, which is tested before use. The work itself runs behind the handles;
 * the states they report are translated here into the types of the ports.
 */
#include "desktop/server_port.h"

#include "desktop/game/watch.h"
#include "desktop/server_autostart.h"

#include "contract/client/account.h"
#include "cs2-local-server/token.h"
#include "cs2-server-link/state.h"

#include <spdlog/spdlog.h>


namespace {

::server::ServerFailure token_failure(const contract::ApiError& error)
{
    // Stays 0 when the error carries no HTTP status, for instance because no answer came; 0
    // matches neither case below and ends as ApiUnreachable.
    std::uint16_t status = 0;
    if (const auto* api = error.get_if<contract::ApiError::Api>())
        status = api->status;
    else if (const auto* unexpected = error.get_if<contract::ApiError::UnexpectedStatus>())
        status = unexpected->status;
    // Only these two statuses tell the player something to do: 401 to sign in again, 426 to
    // update. A 500 or a 403 falls through to ApiUnreachable.
    if (status == 401)
        return ::server::ServerFailure::SignedOut;
    if (status == 426)
        return ::server::ServerFailure::UpgradeRequired;
    return ::server::ServerFailure::ApiUnreachable;
}

// Setting the lowest bit keeps a stamp from ever being 0. The price is one bit: fingerprints 6 and
// 7 both give stamp 7. signed_in() and server_token() must both stamp through here, or their
// values could not be compared.
std::uint64_t stamp_of(const std::string& token)
{
    // The stamp only tells sessions apart; the token itself never leaves the session. The token is the service's
    // text: its keyed fingerprint, which no chosen token meets.
    return desktop::token_fingerprint(token) | 1;
}

} // namespace

// Encodes the whole file and measures it, because the plugin address and the expiry take room too:
// a longer api_base leaves less for the token. A file of exactly the limit still fits.
bool desktop::token_fits_its_file(std::string_view api_base, std::string_view token, base::Timestamp expires_at)
{
    const std::string file =
        local_server::token::encode_token_file(local_server::token::plugin_api_url(api_base), token, expires_at);
    return file.size() <= server_link::state::token_file_limit;
}

std::optional<std::uint64_t> desktop::AppSessionPort::signed_in()
{
    auto token = session_->token();
    if (!token)
        return std::nullopt;
    return stamp_of(*token);
}

base::Result<desktop::local::SessionToken, ::server::ServerFailure> desktop::AppSessionPort::server_token()
{
    // The session's token is read once and serves both the request and the stamp. The answer thus
    // carries the stamp of the sign-in that asked for it, even if the session changes while the
    // request runs.
    auto token = session_->token();
    if (!token)
        return base::unexpected(::server::ServerFailure::SignedOut);
    contract::client::RequestContext context;
    context.bearer_token = *token;
    auto answer = contract::client::gameserver_token(*api_, context);
    if (!answer)
        return base::unexpected(token_failure(answer.error()));
    // Checked before the token is handed out, so the worker does not get one it cannot pass on
    // through the file. The log line gives the length only, never the token.
    if (!token_fits_its_file(api_->base_url(), answer->token, answer->expires_at)) {
        spdlog::warn("server.token: the service's game server token is too long for its token file bytes={}",
                     answer->token.size());
        return base::unexpected(::server::ServerFailure::ApiUnreachable);
    }
    // The stamp is made from the session's token, not from the game server token beside it, so it
    // can be compared with signed_in().
    return local::SessionToken{std::move(answer->token), answer->expires_at, stamp_of(*token)};
}

std::string desktop::AppSessionPort::api_base()
{
    return api_->base_url();
}

bool desktop::DesktopGamePort::is_cs2_running()
{
    // When the watch gives no list of processes, the game counts as not running, the same as an
    // empty list.
    auto pids = game::watch::cs2_game_pids();
    return pids && !pids->empty();
}

base::Result<void, std::string> desktop::DesktopGamePort::connect(const std::string& host, std::uint16_t port)
{
    auto connected = browser_->connect_game(host, port, std::nullopt);
    if (!connected)
        return base::unexpected(ports::to_string(connected.error()));
    return {};
}

base::Result<void, std::string> desktop::DesktopGamePort::connect_with_password(
    const std::string& host, std::uint16_t port, const std::optional<std::string>& join_password)
{
    // Stays empty for a missing and for an empty password alike, so an empty text is not passed on
    // as a password. The view borrows from join_password and makes no copy.
    std::optional<std::string_view> password;
    if (join_password && !join_password->empty())
        password = *join_password;
    auto connected = browser_->connect_game(host, port, password);
    if (!connected)
        return base::unexpected(ports::to_string(connected.error()));
    return {};
}

desktop::local::Cs2Presence desktop::Cs2FolderCheck::probe(const std::filesystem::path& folder)
{
    // With the error code given, is_directory does not throw: a folder that cannot be examined
    // answers false and counts as gone. This test comes first, so a missing folder is never
    // reported as updating.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder / "game", ec))
        return local::Cs2Presence::gone;
    // A start while Steam updates the game would run the server from half-written files.
    if ((readiness_ && readiness_->load() == 2) || cs2::steam_updates(folder))
        return local::Cs2Presence::updating;
    return local::Cs2Presence::present;
}

// Tells only what the set-up chose. The choice can be local on a launcher without a local handle,
// so callers test local_ as well.
bool desktop::ServerPort::chooses_local()
{
    auto setup = setup_->current();
    return setup.server && std::holds_alternative<ports::LocalServer>(*setup.server);
}

// The pointer is borrowed from remote_ and must not be kept beyond this port. Null means either no
// service or another choice; callers then go on to the local server or do nothing.
desktop::remote::RemoteServer* desktop::ServerPort::chosen_remote()
{
    if (!remote_)
        return nullptr;
    auto setup = setup_->current();
    if (setup.server && std::holds_alternative<ports::RemoteServer>(*setup.server))
        return remote_.get();
    return nullptr;
}

// Looks at the local handle alone, whatever is chosen: a launcher with only the self-hosted
// service answers NoServer. States not named below, a failure among them, count as Stopped.
ports::ServerStatus desktop::ServerPort::status()
{
    if (!local_)
        return ports::ServerStatus::NoServer;
    auto status = local_->status();
    if (std::holds_alternative<::server::Ready>(status))
        return ports::ServerStatus::Running;
    if (std::holds_alternative<::server::Starting>(status) || std::holds_alternative<::server::Preparing>(status))
        return ports::ServerStatus::Starting;
    return ports::ServerStatus::Stopped;
}

::server::ServerStatus desktop::ServerPort::server_status()
{
    // One copy of the set-up serves both tests below, so they cannot see two different choices if
    // it changes in between.
    auto setup = setup_->current();
    if (!setup.server)
        return ::server::NotChosen{};
    if (!std::holds_alternative<ports::LocalServer>(*setup.server)) {
        if (!remote_)
            return ::server::NotChosen{};
        // The pages ask for the status at every load and poll: the token hand-over starts with the first of them
        // (it ends by itself while nobody is signed in).
        remote_->start_token_thread();
        return remote_->status();
    }
    // The flag is `soon`, so this agrees with local_unavailable(), which also answers soon when
    // there is no handle.
    if (!local_)
        return ::server::Unavailable{true};
    auto status = local_->status();
    // Only Stopped is replaced by the update notice. A server that is starting, ready or failed
    // keeps its own status even while the readiness is 2.
    if (std::holds_alternative<::server::Stopped>(status) && cs2_readiness_ && cs2_readiness_->load() == 2)
        return ::server::Failed{{}, ::server::ServerFailure::Cs2Updating};
    return status;
}

::server::PlayState desktop::ServerPort::play_state()
{
    if (local_ && chooses_local()) {
        auto play = local_->play_status();
        switch (play.phase) {
        case local::PlayPhase::idle:
            return ::server::PlayIdle{};
        case local::PlayPhase::working:
            return ::server::PlayWorking{play.starting};
        case local::PlayPhase::connect:
            return ::server::PlayConnectReady{};
        case local::PlayPhase::failed:
            return ::server::PlayFailed{play.failure};
        }
        // Reached only if the phase holds a value outside the enumerators above.
        return ::server::PlayIdle{};
    }
    // Not tied to a self-hosted choice: with no server chosen, or a local one without its handle,
    // the service's progress is still what the pages see.
    if (!remote_)
        return ::server::PlayIdle{};
    auto progress = remote_->play_progress();
    switch (progress.phase) {
    case remote::PlayPhase::idle:
        return ::server::PlayIdle{};
    case remote::PlayPhase::sending:
        return ::server::PlayWorking{progress.connect};
    case remote::PlayPhase::connect:
        return ::server::PlayConnectReady{};
    case remote::PlayPhase::ended:
        // An ended play counts as failed only when it left a code; without one the pages see the
        // same idle state as before any play.
        if (progress.code)
            return ::server::PlayFailed{*progress.code};
        return ::server::PlayIdle{};
    }
    return ::server::PlayIdle{};
}

bool desktop::ServerPort::connects_by_command()
{
    if (local_ && chooses_local())
        return false;
    return remote_ && remote_->needs_console_connect();
}

// Both sides are stopped without asking the set-up, so a server started under an earlier choice
// does not stay behind.
void desktop::ServerPort::shutdown()
{
    if (local_)
        local_->stop();
    if (remote_)
        remote_->stop_all();
}

std::optional<ports::LocalUnavailable> desktop::ServerPort::local_unavailable()
{
    if (!local_)
        return ports::LocalUnavailable::soon;
    // The status is held in a variable because get_if below returns a pointer into it.
    auto status = local_->status();
    if (const auto* unavailable = std::get_if<::server::Unavailable>(&status); unavailable)
        return unavailable->soon ? ports::LocalUnavailable::soon : ports::LocalUnavailable::layer;
    return std::nullopt;
}

void desktop::ServerPort::prepare_local()
{
    if (local_)
        local_->send(local::CommandKind::Prepare);
    else
        spdlog::info("setup.addons: no local server on this computer code=unavailable");
}

// The Steam id matters only to a self-hosted server's check. For the local server the answer comes
// from what its handle knows about the player: Hold while a play is starting or a connect is
// recent, Send once the player is on, Ask otherwise.
ports::PlayRoute desktop::ServerPort::play_route(std::optional<std::uint64_t> steam_id)
{
    if (auto* remote = chosen_remote())
        return remote->launch_check(steam_id);
    if (!local_ || !chooses_local())
        return ports::PlayRoute::Ask;
    switch (local_->player_on_server()) {
    case local::OnServer::starting_play:
    case local::OnServer::connect_recent:
        return ports::PlayRoute::Hold;
    case local::OnServer::player_on:
        return ports::PlayRoute::Send;
    case local::OnServer::nobody:
        return ports::PlayRoute::Ask;
    }
    return ports::PlayRoute::Ask;
}

std::optional<ports::ConnectCommand> desktop::ServerPort::take_connect_command()
{
    // The same test as in play_state(), so a PlayConnectReady shown there and the command taken
    // here come from the same server while the choice stands.
    if (local_ && chooses_local()) {
        auto result = local_->take_play_result();
        if (!result)
            return std::nullopt;
        // The local server has no join password: the command shown is the one copied.
        return ports::ConnectCommand{result->command, result->command};
    }
    return remote_ ? remote_->take_connect_command() : std::nullopt;
}

std::optional<std::filesystem::path> desktop::ServerPort::local_home()
{
    if (!local_ || !chooses_local())
        return std::nullopt;
    return local_->shared()->locations.home;
}

// Needs no saved choice: the address and passwords come from the caller, so a server can be tried
// before the set-up holds it.
ports::ServerTest desktop::ServerPort::test_target(const std::string& host, std::uint16_t port,
                                                   const std::string& rcon_password,
                                                   const std::optional<std::string>& join_password)
{
    if (!remote_)
        return base::unexpected(::server::ServerFailure::Unreachable);
    return remote_->test_target(host, port, rcon_password, join_password);
}

ports::ServerTest desktop::ServerPort::test_saved()
{
    if (!remote_)
        return base::unexpected(::server::ServerFailure::Unreachable);
    return remote_->test_saved();
}

void desktop::ServerPort::exit()
{
    if (local_)
        local_->stop_server();
    if (remote_)
        remote_->stop_all();
}

// Three results: nothing when the password is needed again, a failure when no chosen server can
// take the play, and an empty outcome when it was accepted. For the local server, accepted means
// only that the play thread was asked to start; how it goes is read through play_state().
std::optional<ports::PlayOutcome> desktop::ServerPort::play(const ports::PlayRequest& request)
{
    if (auto* remote = chosen_remote()) {
        if (!remote->play(request))
            return std::nullopt; // the set-up asks for the server's password again
        return ports::PlayOutcome{};
    }
    if (!local_ || !chooses_local())
        return base::unexpected(::server::ServerFailure::Offline);
    local::PlayRequest play;
    // PlayZeduva becomes an arena play with its extra id filled in, PlayArena one with that id
    // empty. Any other target gives no target at all. The lambda names its return type because the
    // branches return different types.
    play.target = std::visit(
        [](const auto& target) -> std::optional<server_link::plugin::PlayRequest> {
            using T = std::decay_t<decltype(target)>;
            if constexpr (std::is_same_v<T, ports::PlaySet>)
                return server_link::plugin::PlaySet{target.set_id};
            else if constexpr (std::is_same_v<T, ports::PlayArena>)
                return server_link::plugin::PlayArena{target.arena_id, std::nullopt};
            else if constexpr (std::is_same_v<T, ports::PlayZeduva>)
                return server_link::plugin::PlayArena{target.arena_id, target.zeduva_id};
            else
                return std::nullopt;
        },
        request.target);
    // Both flags follow launch_game.
    play.connect = request.launch_game;
    play.starting = request.launch_game;
    local_->start_play_thread(std::move(play));
    return ports::PlayOutcome{};
}

// A self-hosted server is not started from here; only its token hand-over is. With no server
// chosen nothing happens.
void desktop::ServerPort::start_server()
{
    if (auto* remote = chosen_remote())
        remote->start_token_thread();
    else if (local_ && chooses_local())
        local_->begin();
}

// Does not ask for the choice, so the local server can still be stopped after the set-up has moved
// to another one. A self-hosted server is left alone.
void desktop::ServerPort::stop_server()
{
    if (local_)
        local_->stop();
}

// Without a chosen local server the command is dropped silently; the caller gets no answer either
// way.
void desktop::ServerPort::check_server()
{
    if (local_ && chooses_local())
        local_->send(local::CommandKind::Check);
}

void desktop::ServerPort::repair_server()
{
    if (local_ && chooses_local())
        local_->send(local::CommandKind::Repair);
}

::server::GamePresence desktop::ServerPort::presence()
{
    // Tested before the watch because it says more: a player counted on the server is also running
    // the game, and the second test would hide that.
    if (local_ && chooses_local() && local_->player_seen())
        return ::server::GamePresence::on_server;
    if (game_ && game_->state() != 0)
        return ::server::GamePresence::running;
    return ::server::GamePresence::none;
}

std::optional<server_link::plugin::PluginInfo> desktop::ServerPort::plugin_info()
{
    if (!local_ || !chooses_local())
        return std::nullopt;
    return local_->last_play();
}
