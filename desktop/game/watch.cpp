#include "desktop/game/watch.h"

#include "base/interval.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <unistd.h>

// GCC 12 takes Asio's recycling operator delete of coroutine frames for a mismatch with the operator new that
// allocated them (a known false positive of -Wmismatched-new-delete on awaitable frames).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace {

constexpr std::string_view game_program = "cs2";
// How far up a game's ancestors a compositor on the player's display is looked for: the game's start script, the
// compatibility layer's few steps and the compositor itself are within a handful.
constexpr int most_ancestors = 32;

using Clock = std::chrono::steady_clock;
using Found = base::Result<std::vector<pid_t>, base::IoError>;

// One look on the blocking pool: whether a game client runs, or why the look failed.
boost::asio::awaitable<base::Result<bool, std::string>> look(base::Runtime& runtime,
                                                             desktop::game::watch::Cs2Finder& finder)
{
    // Moved in from a named variable: GCC 12 may destroy a temporary of a co_await expression twice, which is
    // harmless only for a moved-from object.
    auto job = [&finder] { return finder(); };
    std::optional<Found> found;
    try {
        found.emplace(co_await runtime.run_blocking(std::move(job)));
    } catch (const std::exception& failure) {
        co_return base::unexpected(std::string(failure.what()));
    }
    if (!*found)
        co_return base::unexpected(found->error().to_string());
    co_return !(*found)->empty();
}

} // namespace

bool desktop::game::watch::is_cs2_game_client(const platform::ProcessInfo& process)
{
    if (process.zombie || (process.name != game_program && process.exe_name != game_program))
        return false;
    // argv[0] is the program itself, not an argument.
    auto arguments = process.command_line.empty() ? process.command_line.end() : process.command_line.begin() + 1;
    return std::none_of(arguments, process.command_line.end(),
                        [](const std::string& argument) { return argument == "-dedicated"; });
}

base::Result<std::vector<pid_t>, base::IoError> desktop::game::watch::cs2_game_pids()
{
    auto processes = TRY(platform::find_processes_by_name(game_program));
    std::vector<pid_t> pids;
    const uid_t player = ::getuid();
    for (const platform::ProcessInfo& process : processes) {
        // Another user's game (a second seat, a session switched away from) is not the player's, and its display
        // cannot be read to say so.
        if (is_cs2_game_client(process) && process.uid == player && !on_another_display(process.pid))
            pids.push_back(process.pid);
    }
    return pids;
}

bool desktop::game::watch::on_another_display(pid_t pid)
{
    // ":0.0" is the first screen of display ":0": the same display.
    auto display_of = [](std::string_view name) {
        size_t colon = name.rfind(':');
        size_t dot = name.rfind('.');
        if (colon != std::string_view::npos && dot != std::string_view::npos && dot > colon)
            name = name.substr(0, dot);
        return std::string(name);
    };
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* own = std::getenv(variable);
        if (own == nullptr || *own == '\0')
            continue;
        const std::string ours = display_of(own);
        auto on_ours = [&](pid_t process) {
            auto theirs = platform::environment_value(process, variable);
            return theirs && !theirs->empty() && display_of(*theirs) == ours;
        };
        // A game whose display cannot be read may well be the player's: only a display that differs rules it out.
        auto theirs = platform::environment_value(pid, variable);
        if (!theirs || theirs->empty() || display_of(*theirs) == ours)
            continue;
        // A compositor of the game's own (a scaler that shows the game's screen in one window) gives it a display
        // inside the player's: the program that started it, or one before that, is on ours.
        bool nested = false;
        std::optional<pid_t> above = platform::parent_of(pid);
        for (int step = 0; step < most_ancestors && above && *above > 1 && !nested; ++step) {
            nested = on_ours(*above);
            above = platform::parent_of(*above);
        }
        if (!nested)
            return true;
    }
    return false;
}

void desktop::game::watch::write_state(Cs2StateCell& cell, Cs2State state)
{
    // The watch is the only writer, so nothing changes the value between the read and the write.
    if (cell.get() != state)
        cell.set(state);
}

boost::asio::awaitable<void> desktop::game::watch::run_watch(base::Runtime& runtime,
                                                             std::shared_ptr<Cs2StateCell> cell, Cs2Finder finder,
                                                             std::chrono::milliseconds period, RetryTiming retry)
{
    auto executor = co_await boost::asio::this_coro::executor;
    bool last_running = false;
    std::optional<base::Interval> every(std::in_place, executor, period);
    boost::asio::steady_timer pause(executor);
    // The failures in a row: since when, the wait before the next look, and whether the state was given up.
    std::optional<Clock::time_point> failing_since;
    std::chrono::milliseconds delay = retry.first_delay;
    bool counted_closed = false;
    for (;;) {
        if (failing_since) {
            pause.expires_after(delay);
            co_await pause.async_wait(boost::asio::use_awaitable);
        } else {
            co_await every->tick();
        }
        auto checked = co_await look(runtime, finder);
        if (!checked) {
            auto now = Clock::now();
            if (failing_since)
                delay = std::min(delay * 2, retry.max_delay);
            else {
                failing_since = now;
                delay = retry.first_delay;
            }
            // Before any look succeeded nothing is known worth keeping; later the last state stands for a while.
            bool give_up = cell->get() == Cs2State::not_seen_yet || now - *failing_since >= retry.keep_state;
            if (give_up && !counted_closed) {
                spdlog::error("game.watch: the CS2 watch cannot read processes; counted as closed error={}",
                              checked.error());
                counted_closed = true;
                last_running = false;
                write_state(*cell, Cs2State::closed);
            }
            spdlog::warn("game.watch: a CS2 check failed; trying again delay_ms={} error={}", delay.count(),
                         checked.error());
            continue;
        }
        if (failing_since) {
            spdlog::info("game.watch: the CS2 watch reads processes again");
            failing_since.reset();
            counted_closed = false;
            every.emplace(executor, period, base::FirstTick::after_period);
        }
        bool running = *checked;
        if (running && !last_running)
            spdlog::info("game.watch: CS2 started");
        else if (!running && last_running)
            spdlog::info("game.watch: CS2 stopped");
        last_running = running;
        write_state(*cell, running ? Cs2State::running : Cs2State::closed);
    }
}

void desktop::game::watch::spawn_watch(base::Runtime& runtime, std::shared_ptr<Cs2StateCell> cell)
{
    runtime.spawn("game.watch", run_watch(runtime, std::move(cell), [] { return cs2_game_pids(); }));
}
