/*
 * Keeps what the launcher knows about a self-hosted server and answers from it: the saved target,
 * refused passwords, the last outcome per address, the last launch and the last token sent.
 * Connections go through connect(), which stops at a password known to be refused; ask() probes
 * over one and records the outcome that status() later reads without any network use. Play
 * requests share the generation, progress and outcome with the methods here. Where both locks are
 * held, the play lock comes before the outcome lock, and stop_mutex_ comes before either.
 */
#include "desktop/remote/remote_server.h"

#include "core/error/server_error.h"
#include "core/server/address.h"

#include "base/overloaded.h"

#include <spdlog/spdlog.h>

namespace {

namespace plugin = server_link::plugin;
using server::ServerFailure;

std::string_view code_text(ServerFailure failure)
{
    return web::error::server_error_code(failure);
}

} // namespace

// The visitor has one handler per error and no catch-all, so an error type added to the variant
// must be given a code here before this compiles. Several errors share PluginMissing, since the
// probe got no usable answer from a plugin.
ServerFailure desktop::remote::probe_code(const plugin::PluginError& error)
{
    return std::visit(base::Overloaded{
                          [](const plugin::Io&) { return ServerFailure::Unreachable; },
                          [](const plugin::PasswordRefused&) { return ServerFailure::RefusedPassword; },
                          [](const plugin::Protocol&) { return ServerFailure::PluginMissing; },
                          [](const plugin::LinkRefused&) { return ServerFailure::PluginMissing; },
                          [](const plugin::PluginMissing&) { return ServerFailure::PluginMissing; },
                          [](const plugin::PluginTooOld&) { return ServerFailure::PluginTooOld; },
                          [](const plugin::LauncherTooOld&) { return ServerFailure::LauncherTooOld; },
                          [](const plugin::CommandTooLong&) { return ServerFailure::TokenRefused; },
                          [](const plugin::PluginRefused&) { return ServerFailure::PluginMissing; },
                          [](const plugin::AnswerTooLarge&) { return ServerFailure::AnswerTooLarge; },
                          [](const plugin::AnswerEndless&) { return ServerFailure::AnswerEndless; },
                      },
                      error);
}

// Differs from probe_code in one case: a plugin that refuses gives TokenRefused instead of
// PluginMissing.
ServerFailure desktop::remote::token_code(const plugin::PluginError& error)
{
    if (std::holds_alternative<plugin::PluginRefused>(error))
        return ServerFailure::TokenRefused;
    return probe_code(error);
}

// The object must be owned by a shared pointer from the start, because play() calls
// shared_from_this() for its thread.
std::shared_ptr<desktop::remote::RemoteServer> desktop::remote::RemoteServer::create(Inputs inputs)
{
    return std::shared_ptr<RemoteServer>(new RemoteServer(std::move(inputs)));
}

desktop::remote::RemoteServer::~RemoteServer() = default;

// Gives nothing unless the chosen server is a remote one and its secrets are present, so callers
// needn't check either of them again.
std::optional<desktop::remote::RemoteTarget> desktop::remote::RemoteServer::target_of(
    const setup::HeldSetup& held) const
{
    if (!held.values.server || !std::holds_alternative<setup::Remote>(*held.values.server) || !held.secrets)
        return std::nullopt;
    const auto& remote = std::get<setup::Remote>(*held.values.server);
    return RemoteTarget{remote.host, remote.port, held.secrets->rcon_password, held.secrets->join_password};
}

std::optional<desktop::remote::RemoteTarget> desktop::remote::RemoteServer::saved_target()
{
    return target_of(in_.setup->current_setup());
}

// Looks first at the refusals of this run, then at the mark in the saved setup. The saved mark
// counts only when host, port and password all equal the saved ones; changing any of them gives a
// target that may be tried.
bool desktop::remote::RemoteServer::was_refused(const RemoteTarget& target)
{
    if (refused_.lock_taking_over()->contains({target.host, target.port, target.rcon_password}))
        return true;
    auto held = in_.setup->current_setup();
    if (!held.secrets || !held.secrets->refused)
        return false;
    auto saved = target_of(held);
    return saved && saved->host == target.host && saved->port == target.port &&
           saved->rcon_password == target.rcon_password;
}

void desktop::remote::RemoteServer::remember_refused(const RemoteTarget& target)
{
    // Kept in memory first, so the refusal holds for this run even when marking the setup fails;
    // saved=false in the log tells of such a failure.
    refused_.lock_taking_over()->insert({target.host, target.port, target.rcon_password});
    auto marked = in_.setup->mark_refused(target.host, target.port, target.rcon_password);
    bool saved = marked.has_value();
    bool kept = marked.value_or(false);
    spdlog::warn("setup.remote: the server refused the RCON password; it is not tried again code=refused_password "
                 "saved={} kept={}",
                 saved, kept);
}

// A password known to be refused returns before any connection is opened, so it isn't offered to
// that host and port again.
base::Result<server_link::rcon::Rcon, ServerFailure> desktop::remote::RemoteServer::connect(
    const RemoteTarget& target)
{
    if (was_refused(target))
        return base::unexpected(ServerFailure::RefusedPassword);
    auto opened = server_link::rcon::connect(target.host, target.port, target.rcon_password, in_.connect_timeout);
    if (opened)
        return std::move(*opened);
    // Only a refused password is remembered. Other failures become Unreachable and leave the
    // target free for another attempt.
    if (std::holds_alternative<server_link::RefusedPassword>(opened.error())) {
        remember_refused(target);
        return base::unexpected(ServerFailure::RefusedPassword);
    }
    return base::unexpected(ServerFailure::Unreachable);
}

// The key is host and port without the password, so the newest probe of an address replaces the
// one before it.
void desktop::remote::RemoteServer::record_outcome(const RemoteTarget& target, server::ServerStatus outcome)
{
    (*probes_.lock_taking_over())[{target.host, target.port}] = std::move(outcome);
}

std::optional<server::ServerStatus> desktop::remote::RemoteServer::recorded(const RemoteTarget& target)
{
    auto probes = probes_.lock_taking_over();
    auto found = probes->find({target.host, target.port});
    if (found == probes->end())
        return std::nullopt;
    return found->second;
}

// The start flag changes only the log line. Success and failure are both recorded, so status() has
// something to report after the first probe.
ports::ServerTest desktop::remote::RemoteServer::ask(const RemoteTarget& target, bool start)
{
    ports::ServerTest result = base::unexpected(ServerFailure::Unreachable);
    if (auto rcon = connect(target); !rcon) {
        result = base::unexpected(rcon.error());
    } else {
        // A reached plugin can still answer with an empty version; then its code is translated,
        // and an unknown code becomes PluginMissing.
        auto info = plugin::info_command(*rcon);
        if (!info)
            result = base::unexpected(probe_code(info.error()));
        else if (info->version.empty()) // a plugin that cannot serve says why; a code we do not know says nothing
            result = base::unexpected(
                web::error::server_failure_of_code(info->code).value_or(ServerFailure::PluginMissing));
        else
            result = info->version;
    } // every probe has a connection of its own, closed here
    if (result)
        record_outcome(target, server::RemoteOk{*result});
    else
        record_outcome(target, server::RemoteProblem{result.error()});
    std::string_view code = result ? std::string_view("ok") : code_text(result.error());
    if (start)
        spdlog::info("server.start: the self-hosted server was asked code={}", code);
    else
        spdlog::info("setup.remote: the connection was tested code={}", code);
    return result;
}

// The order decides what is shown: a readiness of 2 hides everything else, and a refused password
// hides an older good outcome. A target without a recorded outcome reads as Starting until ask()
// has finished for its address.
server::ServerStatus desktop::remote::RemoteServer::status()
{
    if (in_.cs2_readiness->load() == 2)
        return server::Failed{{}, ServerFailure::Cs2Updating};
    auto target = saved_target();
    if (!target)
        return server::NotChosen{};
    if (was_refused(*target))
        return server::RemoteProblem{ServerFailure::RefusedPassword};
    if (auto outcome = recorded(*target))
        return *outcome;
    return server::Starting{};
}

ports::ServerTest desktop::remote::RemoteServer::test_target(const std::string& host, std::uint16_t port,
                                                              const std::string& rcon_password,
                                                              const std::optional<std::string>& join_password)
{
    // The port is turned into text because the parser takes both parts as strings. The probe uses
    // the parsed host and port, and a bad address returns without being recorded.
    auto address = server::parse_host_port(host, std::to_string(port));
    if (!address)
        return base::unexpected(ServerFailure::BadAddress);
    return ask({address->host, address->port, rcon_password, join_password}, false);
}

ports::ServerTest desktop::remote::RemoteServer::test_saved()
{
    auto target = saved_target();
    if (!target)
        return base::unexpected(ServerFailure::Unreachable);
    return ask(*target, false);
}

bool desktop::remote::RemoteServer::recent_launch(const RemoteTarget& target)
{
    auto launch = launch_.lock_taking_over();
    if (!*launch)
        return false;
    // The record lasts less than 180 seconds: after 179 it still counts, at 180 it is removed. A
    // launch to another address gives false but stays stored.
    if (in_.clock->now() - (*launch)->at >= std::chrono::seconds(180)) {
        launch->reset();
        return false;
    }
    return (*launch)->host == target.host && (*launch)->port == target.port;
}

// Any failed query counts as not on the server. The plugin's word about the player comes first:
// player=false with three humans on gives false. Without that word, one human is enough for true.
bool desktop::remote::RemoteServer::player_on(server_link::rcon::Rcon& rcon, std::optional<std::uint64_t> steam_id)
{
    auto info = steam_id ? plugin::info_player_command(rcon, *steam_id) : plugin::info_command(rcon);
    if (!info)
        return false;
    return info->player ? *info->player : info->humans > 0;
}

ports::PlayRoute desktop::remote::RemoteServer::launch_check(std::optional<std::uint64_t> steam_id)
{
    {
        // Holds while a request that will launch the game is still being sent. The lock ends with
        // this block, before the network calls below.
        auto play = play_.lock_taking_over();
        if (play->progress.phase == PlayPhase::sending && play->progress.connect)
            return ports::PlayRoute::Hold;
    }
    auto target = saved_target();
    if (!target)
        return ports::PlayRoute::Ask;
    // Seeing the player on the server ends the wait for the launch, so its record is cleared. If
    // the connection fails or the player isn't there yet, a recent launch to this address means
    // hold, and otherwise ask.
    if (auto rcon = connect(*target); rcon && player_on(*rcon, steam_id)) {
        launch_.lock_taking_over()->reset();
        return ports::PlayRoute::Send;
    }
    return recent_launch(*target) ? ports::PlayRoute::Hold : ports::PlayRoute::Ask;
}

bool desktop::remote::RemoteServer::needs_console_connect()
{
    // This is the value play_remote last stored, not a new query to the game.
    if (!links_available_.load())
        return true;
    auto target = saved_target();
    if (!target || !target->join_password)
        return false;
    // No password at all needs no console, but a present and empty one does. For example, "ab_1"
    // fits the link, while "ab 1" has a space and gives true.
    const auto& password = *target->join_password;
    // Only such a password fits into Steam's connect link.
    return password.empty() || password.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                           "0123456789-_") != std::string::npos;
}

desktop::remote::PlayProgress desktop::remote::RemoteServer::play_progress()
{
    return play_.lock_taking_over()->progress;
}

std::optional<ports::ConnectCommand> desktop::remote::RemoteServer::take_connect_command()
{
    std::optional<ports::ConnectCommand> taken;
    // The swap empties the outcome, so a command is handed out once. Its lock is released at the
    // end of this statement, before the play lock is taken; holding it longer would reverse the
    // order used by play() and end_play() and could deadlock.
    std::swap(taken, *outcome_.lock_taking_over());
    if (taken) {
        auto play = play_.lock_taking_over();
        // Only the connect phase is cleared, so a newer request that is sending, or an ended one
        // with its code, keeps its progress.
        if (play->progress.phase == PlayPhase::connect)
            play->progress = {};
    }
    return taken;
}

void desktop::remote::RemoteServer::stop_all()
{
    {
        // Waits for a play request that is talking to the plugin or sending the game to the
        // server. Once the generation is raised, requests still running find they are no longer
        // current and drop.
        std::lock_guard stop(stop_mutex_);
        {
            auto play = play_.lock_taking_over();
            play->generation += 1;
            play->progress = {};
        }
        launch_.lock_taking_over()->reset();
    }
    bool ended = stop_token_thread();
    {
        std::lock_guard stop(stop_mutex_);
        // The record is taken out before the connection is tried, so it is gone even if clearing
        // fails. It holds no RCON password, so the token can be cleared only when its address is
        // still that of the saved target.
        std::optional<TokenSent> sent;
        std::swap(sent, *token_sent_.lock_taking_over());
        auto target = saved_target();
        if (sent && target && sent->host == target->host && sent->port == target->port) {
            if (auto rcon = connect(*target)) {
                bool cleared = plugin::clear_token(*rcon).has_value();
                spdlog::info("server.token: the token Play sent was cleared code={}",
                             cleared ? "cleared" : "not_cleared");
            }
        }
    }
    outcome_.lock_taking_over()->reset();
    spdlog::info("server.stop: what the launcher owns was stopped code={}", ended ? "ok" : "timeout");
}

std::uint64_t desktop::remote::RemoteServer::record_token_sent(const RemoteTarget& target, const std::string& token_file,
                                                      std::uint64_t session)
{
    // Each record gets a new sequence number, which is returned so that the caller can later
    // forget exactly this record.
    TokenSent sent{target.host, target.port, token_file, session, ++token_sequence_, std::nullopt};
    // The expiry is read back from the file's text, so a record is reused only while that token lasts.
    auto at = token_file.find("\"expires_at\":\"");
    // The searched text is 14 characters long, so a match at position 40 puts the start of the
    // value at 54. A missing, unclosed or unreadable time leaves the expiry empty, and play_remote
    // then asks for a new token.
    if (at != std::string::npos) {
        at += 14;
        auto end = token_file.find('"', at);
        if (end != std::string::npos)
            if (auto parsed = base::parse_rfc3339(std::string_view(token_file).substr(at, end - at)))
                sent.expires_at = *parsed;
    }
    auto sequence = sent.sequence;
    *token_sent_.lock_taking_over() = std::move(sent);
    return sequence;
}

// Either a matching sequence or a matching text is enough. With neither, the record stays, which
// protects a newer token from a late call about an older one.
void desktop::remote::RemoteServer::forget_token_sent(std::optional<std::uint64_t> sequence,
                                                      const std::string* token_file)
{
    auto sent = token_sent_.lock_taking_over();
    if (!*sent)
        return;
    if ((sequence && (*sent)->sequence == *sequence) || (token_file && (*sent)->token_file == *token_file))
        sent->reset();
}
