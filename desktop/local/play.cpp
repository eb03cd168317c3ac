// A play request on the local server: wait until the worker has the server ready, hand the target to the plugin,
// bring the game onto the server; and the join check the worker runs on each tick, which follows the game there
// and sends the connect again when the game runs but does not arrive.
#include "desktop/local/worker.h"
#include "desktop/local/play_failure.h"

#include "cs2-server-link/launch.h"
#include "cs2-server-link/play_sequence.h"
#include "cs2-server-link/rcon.h"

#include <spdlog/spdlog.h>

namespace {

using namespace std::chrono_literals;
namespace state = server_link::state;
namespace plugin = server_link::plugin;
using desktop::local::LocalShared;
using desktop::local::PlayAnswer;
using server::ServerFailure;

// The play sequence waits on real time through this clock, whatever clock `shared.clock` holds;
// the 180 s deadline and the connect times go by the latter.
class PlayClock final : public plugin::Clock {
public:
    std::chrono::steady_clock::time_point now() override { return std::chrono::steady_clock::now(); }
    void sleep(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

// Records the outcome when the request is still the current one.
void record(LocalShared& shared, std::uint64_t request, PlayAnswer answer, std::optional<ServerFailure> failure,
            std::optional<std::string> command)
{
    {
        std::lock_guard lock(shared.status_mutex);
        // `reset_play` raises the request number, so the outcome of a request it replaced ends
        // here: no phase, no answer, no wake-up and no log line.
        if (shared.play.request != request)
            return;
        // A failure decides the phase even beside a good answer. `play.failure` is written only
        // here, so it counts only while the phase is `failed`; the other branches leave the old
        // value in place.
        if (failure) {
            shared.play.phase = desktop::local::PlayPhase::failed;
            shared.play.failure = *failure;
        } else if (answer == PlayAnswer::connect_command) {
            shared.play.phase = desktop::local::PlayPhase::connect;
        } else {
            shared.play.phase = desktop::local::PlayPhase::idle;
        }
        // Filled beside a failure too, so a console command still reaches the pages when handing
        // over the target failed.
        if (command)
            shared.answer_slot = desktop::local::PlayResult{answer, *command};
    }
    shared.changed.notify_all();
    // One event for every end, as the self-hosted play logs it: the failure's code wins over the answer's.
    spdlog::info("server.play: the request on the local server ended code={}",
                 failure ? desktop::local::code_of(*failure) : desktop::local::answer_word(answer));
}

struct Connected {
    PlayAnswer answer = PlayAnswer::ok;
    std::optional<std::string> command;
    bool bad_address = false;
};

// Sends the game to the local port, or builds the console command when the link cannot be opened,
// then starts a fresh join watch. `bad_address` tells a port no command could be built for from a
// `dropped` caused by a new generation.
Connected connect_step(LocalShared& shared, std::uint64_t generation, std::uint16_t port)
{
    // Read before the link is opened, as the link itself can start the game. Only a game that was
    // not running gets an armed watch below.
    bool running_before = shared.game->is_cs2_running();
    if (shared.generation.load() != generation)
        return {PlayAnswer::dropped, std::nullopt, false};
    Connected result;
    if (auto connected = shared.game->connect("127.0.0.1", port); connected) {
        result.answer = PlayAnswer::ok;
    } else {
        spdlog::warn("server.play: the game could not be sent to the server error={}", connected.error());
        auto command = server_link::launch::console_connect("127.0.0.1", port, std::nullopt);
        if (!command)
            return {PlayAnswer::dropped, std::nullopt, true};
        result.answer = PlayAnswer::connect_command;
        result.command = *command;
    }
    auto status = shared.status();
    auto now = shared.clock->now();
    // `set_status` clears the connect time when the server ends. Setting it after that would let
    // `connect_recent` hold for up to 180 s on a server that is gone.
    if (!std::holds_alternative<server::Stopped>(status) && !std::holds_alternative<server::Failed>(status))
        shared.set_connect_time(now);
    std::lock_guard lock(shared.join_mutex);
    // Reset as a whole, so that the resend count and the times of an earlier connect do not carry
    // over.
    shared.join = {};
    if (!running_before && result.answer == PlayAnswer::ok)
        shared.join.armed = now;
    shared.join.port = port;
    return result;
}

} // namespace

// Reports what the plugin answered; the resent connect is a side effect that does not change the
// result. Once the plugin has answered, every path returns its info, whatever becomes of the
// watch.
desktop::local::JoinResult desktop::local::check_join(LocalShared& shared, const state::ServerState& found)
{
    auto opened = server_link::rcon::connect(found.host, found.port, found.rcon_password, local_rcon_budget);
    if (!opened) {
        if (std::holds_alternative<server_link::RefusedPassword>(opened.error())) {
            shared.remember_refusing(found);
            return JoinRefused{};
        }
        return NoConnection{};
    }
    shared.forget_refusing(found);
    auto info = plugin::info_command(*opened);
    if (!info)
        return info.error();
    shared.set_last_play(*info);

    // The watch is copied and its lock released, as looking for the game's process should not hold
    // up a play request. The comparison further down finds out whether another connect re-armed or
    // cleared it meanwhile.
    std::optional<std::chrono::steady_clock::time_point> armed;
    {
        std::lock_guard lock(shared.join_mutex);
        armed = shared.join.armed;
    }
    if (!armed)
        return *info;
    bool recent = shared.connect_recent();
    bool running = recent && shared.game->is_cs2_running();
    auto now = shared.clock->now();
    std::unique_lock lock(shared.join_mutex);
    auto& watch = shared.join;
    if (watch.armed != armed)
        return *info;
    if (desktop::local::player_on(*info)) {
        spdlog::info("server.play: the player is on the server code=joined sent={}", watch.resends);
        watch = {};
        return *info;
    }
    // A resend does not renew the connect time, so the whole watch ends 180 s after the connect
    // that armed it.
    if (!recent) {
        watch = {};
        return *info;
    }
    // A game not seen yet may still be starting, so the watch stays; one that was seen and is gone
    // has been closed, and a resend would open it again.
    if (!running) {
        if (watch.game_seen) {
            spdlog::info("server.play: the game closed before it joined; the connect is not sent again "
                         "code=game_closed sent={}",
                         watch.resends);
            watch = {};
        }
        return *info;
    }
    if (!watch.game_seen) {
        watch.game_seen = now;
        return *info;
    }
    // With a check every second and the game first seen at 0 s, the connect is sent again at 10,
    // 20 and 30 s, and the check at 40 s gives up.
    if (now - *watch.game_seen < 10s || (watch.last_resend && now - *watch.last_resend < 10s))
        return *info;
    if (watch.resends >= 3) {
        spdlog::warn("server.play: the game did not join after the connect was sent again code=gave_up sent={}",
                     watch.resends);
        watch = {};
        return *info;
    }
    watch.resends += 1;
    watch.last_resend = now;
    auto sent = watch.resends;
    auto port = watch.port;
    // The count and the time are booked before the lock goes, so a connect that fails uses up one
    // of the three tries as well.
    lock.unlock();
    bool ok = shared.game->connect("127.0.0.1", port).has_value();
    spdlog::info("server.play: the game runs and is not on the server; the connect was sent again "
                 "code=connect_again sent={} ok={}",
                 sent, ok);
    return *info;
}

// Every return goes through `finish`, so each request records one outcome. `dropped` without a
// failure means that the generation moved on or the worker no longer answers.
void desktop::local::run_play(std::shared_ptr<LocalShared> shared, std::uint64_t request, std::uint64_t generation,
                              PlayRequest play, CommandSender sender)
{
    auto finish = [&](PlayAnswer answer, std::optional<ServerFailure> failure,
                      std::optional<std::string> command = std::nullopt) {
        record(*shared, request, answer, failure, std::move(command));
    };
    {
        // The status is read only after the worker has answered the Start. Read earlier, it could
        // still be the `Stopped` from before, which the loop below would report as `not_ready`.
        OneShot<std::monostate> answer;
        Command command;
        command.generation = generation;
        command.kind = CommandKind::Start;
        command.signal.emplace(answer.sender());
        if (!sender.send(std::move(command)) || !answer.wait(std::nullopt))
            return finish(PlayAnswer::dropped, std::nullopt);
    }
    auto deadline = shared->clock->now() + 180s;
    {
        std::unique_lock lock(shared->status_mutex);
        for (;;) {
            if (shared->generation.load() != generation)
                return lock.unlock(), finish(PlayAnswer::dropped, std::nullopt);
            const auto& status = shared->status_value;
            if (std::holds_alternative<server::Preparing>(status) || std::holds_alternative<server::Starting>(status)) {
                if (shared->clock->now() >= deadline)
                    return lock.unlock(), finish(PlayAnswer::dropped, ServerFailure::Timeout);
                // Bounded, because nothing notifies `changed` when the deadline passes; the loop
                // has to look at it and at the generation by itself.
                shared->changed.wait_for(lock, 50ms);
                continue;
            }
            if (const auto* failed = std::get_if<server::PrepareFailed>(&status)) {
                // Copied while the lock still protects the status it points into. The lock is
                // released before `finish`, since `record` takes `status_mutex` itself.
                auto failure = failed->failure;
                return lock.unlock(), finish(PlayAnswer::dropped, failure);
            }
            if (const auto* failed = std::get_if<server::Failed>(&status)) {
                auto failure = failed->failure;
                return lock.unlock(), finish(PlayAnswer::dropped, failure);
            }
            if (std::holds_alternative<server::Ready>(status))
                break;
            return lock.unlock(), finish(PlayAnswer::not_ready, std::nullopt);
        }
    }
    if (shared->generation.load() != generation)
        return finish(PlayAnswer::dropped, std::nullopt);
    auto found = state::load_state(shared->locations.state_file);
    if (!found)
        return finish(PlayAnswer::dropped, ServerFailure::Exited);

    std::optional<server_link::rcon::Rcon> link;
    std::optional<ServerFailure> login_failure;
    // A server already known to refuse its password is not asked again; the request goes on
    // without a link.
    if (shared->is_refusing(*found)) {
        login_failure = ServerFailure::PasswordOverridden;
    } else {
        auto opened = server_link::rcon::connect(found->host, found->port, found->rcon_password, local_rcon_budget);
        if (opened) {
            link.emplace(std::move(*opened));
        } else if (std::holds_alternative<server_link::RefusedPassword>(opened.error())) {
            shared->remember_refusing(*found);
            Command tick;
            tick.generation = generation;
            tick.kind = CommandKind::Tick;
            sender.send(std::move(tick));
            login_failure = ServerFailure::PasswordOverridden;
        } else {
            login_failure = ServerFailure::Unreachable;
        }
    }
    if (shared->generation.load() != generation)
        return finish(PlayAnswer::dropped, std::nullopt);

    // A failed handover does not end the request when a connect was asked for: the game is still
    // brought onto the server and the failure is reported at the end. A login failure counts only
    // when there is a target to hand over, as the connect itself needs no RCON link.
    std::optional<ServerFailure> pending;
    if (play.target) {
        if (!link) {
            pending = login_failure;
        } else {
            // The plugin reads the token from the file the start and the renewals write beside it; the console
            // carries none of it, as its lines are far shorter than a token file.
            PlayClock clock;
            auto played
                = plugin::run_play_sequence(*link, std::nullopt, *play.target, clock, [](plugin::PlayStage) {});
            if (!played)
                pending = play_failure(played.error());
        }
    }
    if (!play.connect) {
        if (pending)
            return finish(PlayAnswer::dropped, pending);
        if (shared->generation.load() != generation)
            return finish(PlayAnswer::dropped, std::nullopt);
        return finish(PlayAnswer::handed, std::nullopt);
    }
    if (link) {
        auto info = plugin::info_command(*link);
        if (info && desktop::local::player_on(*info)) {
            // The player is there already, so no connect is outstanding; without the time,
            // `connect_recent` turns false.
            shared->set_connect_time(std::nullopt);
            return finish(PlayAnswer::on_server, pending);
        }
    }
    link.reset();
    auto connected = connect_step(*shared, generation, found->port);
    if (connected.bad_address)
        return finish(PlayAnswer::dropped, pending ? pending : std::optional(ServerFailure::BadAddress));
    // Here only a new generation is left as the cause, so a pending failure is not reported
    // either.
    if (connected.answer == PlayAnswer::dropped)
        return finish(PlayAnswer::dropped, std::nullopt);
    // With a target that was not found and a link that opened, this records `ok` with
    // `TargetNotFound`: the phase becomes `failed` although the game is on its way.
    return finish(connected.answer, pending, std::move(connected.command));
}
