/*
 * Runs one play request to its end by sending console commands and polling the plugin's status
 * report. run_play_sequence hands over the token if there is one, notes the current target state,
 * sends the play command, then polls until the reported target can be read as an answer to that
 * command. The helpers return a PlayEnd on failure and TRY passes it straight up, so the first
 * failure ends the run. Both waits use the caller's Clock for their deadline and their pauses.
 */
#include "cs2-server-link/play_sequence.h"

#include "base/overloaded.h"

#include <thread>

namespace plugin = server_link::plugin;
using namespace std::chrono_literals;

std::chrono::steady_clock::time_point plugin::SteadyClock::now()
{
    return std::chrono::steady_clock::now();
}

void plugin::SteadyClock::sleep(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}

namespace {

using Kind = plugin::TargetState::Kind;

// A coarse class of target states, used to see whether the target has moved. The four failure
// kinds share one class, so going from one failure to another is no change of group; the poll loop
// catches that by comparing whole states.
enum class Group { None, Loading, Ready, Failed };

Group group_of(const plugin::TargetState& target)
{
    switch (target.kind) {
    case Kind::NoTarget:
        return Group::None;
    case Kind::Loading:
        return Group::Loading;
    case Kind::Ready:
        return Group::Ready;
    case Kind::NotFound:
    case Kind::ApiUnreachable:
    case Kind::NoMap:
    case Kind::Failed:
        return Group::Failed;
    }
    return Group::None;
}

// The end a failed target gives.
plugin::PlayEnd failed_end(const plugin::TargetState& target)
{
    switch (target.kind) {
    case Kind::NotFound:
        return plugin::PlayRefusal::TargetNotFound;
    case Kind::ApiUnreachable:
        return plugin::PlayRefusal::TargetUnreachable;
    case Kind::NoMap:
        return plugin::PlayRefusal::TargetNoMap;
    default:
        // Puts back the prefix that read_target cut off: "failed:busy" was kept as the text "busy"
        // and leaves here as "failed:busy" again.
        return plugin::PluginError { plugin::PluginRefused { "failed:" + target.text } };
    }
}

base::Result<plugin::PluginInfo, plugin::PlayEnd> ask(server_link::rcon::Rcon& rcon)
{
    auto info = plugin::info_command(rcon);
    // The PluginError is wrapped in a PlayEnd so that callers ending in a PlayEnd can use TRY on
    // the result.
    if (!info)
        return base::unexpected(plugin::PlayEnd { info.error() });
    return std::move(*info);
}

base::Result<void, plugin::PlayEnd> hand_over_token(server_link::rcon::Rcon& rcon, const std::string& token,
    plugin::Clock& clock, const std::function<void(plugin::PlayStage)>& progress)
{
    progress(plugin::PlayStage::Token);
    auto taken = plugin::set_token(rcon, token);
    if (!taken) {
        const auto& error = taken.error();
        // A token too long for one command line counts as refused, like one the plugin turned
        // down. Other errors, such as a failed connection, stay the PluginError they are.
        if (std::holds_alternative<plugin::CommandTooLong>(error)
            || std::holds_alternative<plugin::PluginRefused>(error))
            return base::unexpected(plugin::PlayEnd { plugin::PlayRefusal::TokenRefused });
        return base::unexpected(plugin::PlayEnd { error });
    }
    progress(plugin::PlayStage::Session);
    // Measured by the clock and not by counting polls, so slow answers use up the same 10 seconds.
    auto deadline = clock.now() + 10s;
    for (;;) {
        auto info = TRY(ask(rcon));
        if (info.session == plugin::SessionState::Ready)
            return {};
        // An upgrade session does not end the wait early: the plugin may still take the token.
        if (clock.now() >= deadline)
            return base::unexpected(
                plugin::PlayEnd { info.session == plugin::SessionState::Upgrade ? plugin::PlayRefusal::Upgrade
                                                                                : plugin::PlayRefusal::NoSession });
        clock.sleep(500ms);
    }
}

base::Result<void, plugin::PlayEnd> send_play(server_link::rcon::Rcon& rcon, const plugin::PlayRequest& request)
{
    auto sent = std::visit(base::Overloaded {
                               [&](const plugin::PlaySet& set) { return plugin::play_set(rcon, set.bytes); },
                               [&](const plugin::PlayArena& arena) {
                                   std::optional<base::ByteView> zeduva;
                                   // The view borrows the string held in `request`, which outlives
                                   // the call.
                                   if (arena.zeduva)
                                       zeduva = base::ByteView(*arena.zeduva);
                                   return plugin::play_arena(rcon, arena.arena, zeduva);
                               },
                           },
        request);
    if (sent)
        return {};
    // Three refusal words have a PlayRefusal of their own. Other words and other errors,
    // CommandTooLong among them, go on as the PluginError.
    if (const auto* refused = std::get_if<plugin::PluginRefused>(&sent.error())) {
        if (refused->text == "upgrade")
            return base::unexpected(plugin::PlayEnd { plugin::PlayRefusal::Upgrade });
        if (refused->text == "bad_target")
            return base::unexpected(plugin::PlayEnd { plugin::PlayRefusal::TargetNotFound });
        if (refused->text == "no_session")
            return base::unexpected(plugin::PlayEnd { plugin::PlayRefusal::NoSession });
    }
    return base::unexpected(plugin::PlayEnd { sent.error() });
}

} // namespace

base::Result<void, plugin::PlayEnd> plugin::run_play_sequence(rcon::Rcon& rcon, const std::optional<std::string>& token,
    const PlayRequest& request, Clock& clock, const std::function<void(PlayStage)>& progress)
{
    // Without a token no session is waited for; a missing one then shows up as the play command's
    // "no_session" refusal.
    if (token)
        TRY(hand_over_token(rcon, *token, clock, progress));
    // Must be read before the command is sent: it is the state that later polls are compared with.
    auto earlier = TRY(ask(rcon)).target;
    progress(PlayStage::Command);
    TRY(send_play(rcon, request));
    progress(PlayStage::Target);
    auto deadline = clock.now() + 60s;
    int polls = 0;
    bool loading_seen = false;
    for (;;) {
        auto info = TRY(ask(rcon));
        if (info.session == SessionState::Upgrade)
            return base::unexpected(PlayEnd { PlayRefusal::Upgrade });
        ++polls;
        const auto& target = info.target;
        // Suppose `earlier` was NotFound. NotFound again on polls 1 and 2 may be left over and is
        // ignored, but on poll 3, about a second in, it is taken as the answer. NoMap on poll 1 is
        // the same group yet a different state, so it ends the run at once. Ready on poll 1 is a
        // different group and succeeds.
        if (target.kind == Kind::Loading) {
            loading_seen = true;
        } else if (loading_seen || polls >= 3 || group_of(target) != group_of(earlier)) {
            // The target has moved since the command, so this is the plugin's answer to it.
            if (target.kind == Kind::Ready)
                return {};
            // NoTarget is neither ready nor failed, so the loop goes on polling.
            if (target.failed())
                return base::unexpected(failed_end(target));
        } else if (target.failed() && target != earlier) {
            // The state left over from before the command is no answer, but a new failure is.
            return base::unexpected(failed_end(target));
        }
        // Checked after the report is read, so an answer arriving on the last poll still counts.
        if (clock.now() >= deadline)
            return base::unexpected(PlayEnd { PlayRefusal::TimedOut });
        clock.sleep(500ms);
    }
}
