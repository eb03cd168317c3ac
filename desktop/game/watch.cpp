#include "desktop/game/watch.h"

#include "base/interval.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>

// GCC 12 takes Asio's recycling operator delete of coroutine frames for a mismatch with the operator new that
// allocated them (a known false positive of -Wmismatched-new-delete on awaitable frames).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <boost/asio/this_coro.hpp>

namespace {

constexpr std::string_view game_program = "cs2";

// Ends the watch for good: readers treat CS2 as stopped from now on.
void give_up(desktop::game::watch::Cs2StateCell& cell)
{
    desktop::game::watch::write_state(cell, desktop::game::watch::Cs2State::closed);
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
    for (const platform::ProcessInfo& process : processes) {
        if (is_cs2_game_client(process))
            pids.push_back(process.pid);
    }
    return pids;
}

void desktop::game::watch::write_state(Cs2StateCell& cell, Cs2State state)
{
    // The watch is the only writer, so nothing changes the value between the read and the write.
    if (cell.get() != state)
        cell.set(state);
}

boost::asio::awaitable<void> desktop::game::watch::run_watch(base::Runtime& runtime,
                                                             std::shared_ptr<Cs2StateCell> cell, Cs2Finder finder,
                                                             std::chrono::milliseconds period)
{
    bool last_running = false;
    bool first = true;
    base::Interval every(co_await boost::asio::this_coro::executor, period);
    for (;;) {
        co_await every.tick();
        // Moved in from a named variable: GCC 12 may destroy a temporary of a co_await expression twice, which is
        // harmless only for a moved-from object.
        auto job = [&finder] { return finder(); };
        std::optional<base::Result<std::vector<pid_t>, base::IoError>> found;
        try {
            found.emplace(co_await runtime.run_blocking(std::move(job)));
        } catch (const std::exception&) {
            spdlog::error("game.watch: the CS2 watch stopped; counted as closed from now on");
            give_up(*cell);
            co_return;
        }
        if (!*found) {
            if (first)
                spdlog::error("game.watch: the CS2 watch cannot read processes; counted as closed error={}",
                              found->error().to_string());
            else
                spdlog::error("game.watch: the CS2 watch stopped; counted as closed from now on");
            give_up(*cell);
            co_return;
        }
        first = false;
        bool running = !(*found)->empty();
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
