#pragma once
// Whether the player's CS2 game client is running: the state cell that carries it, the rule that picks the game
// client among the processes, and the background watch that keeps the cell current.
#include "core/ports/render_helper.h"

#include "base/io_error.h"
#include "base/result.h"
#include "base/runtime.h"
#include "base/watch.h"

#include "platform/process_list.h"

#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace desktop::game::watch {

enum class Cs2State {
    not_seen_yet, // no check has finished yet
    running,      // at the last check at least one game client ran
    closed,       // at the last check none ran, or the watch has not been able to look for a while
};

// One writer (the watch), many readers (the overlay's follower). The watch writes only changes, so a reader
// waiting with wait_changed() sleeps until CS2 starts or stops.
using Cs2StateCell = base::Watch<Cs2State>;

inline constexpr std::chrono::seconds watch_period{2};

// A check that fails (a process list that cannot be read, say while the process is out of descriptors) is tried
// again after retry_first_delay, then after twice as long each time up to retry_max_delay. Meanwhile the state of
// the last good check stands, so that a running game does not seem to stop on one failed look; once the checks
// have failed for keep_state_while_failing in a row it counts as closed until a check succeeds again.
inline constexpr std::chrono::seconds retry_first_delay{1};
inline constexpr std::chrono::seconds retry_max_delay{60};
inline constexpr std::chrono::seconds keep_state_while_failing{120};

struct RetryTiming {
    std::chrono::milliseconds first_delay = retry_first_delay;
    std::chrono::milliseconds max_delay = retry_max_delay;
    std::chrono::milliseconds keep_state = keep_state_while_failing;
};

// A game client is the program "cs2" (its kernel name or its executable's file name) without "-dedicated" among
// its arguments: the dedicated server runs the same program with that argument. Names are compared exactly, as
// Linux file names are.
bool is_cs2_game_client(const platform::ProcessInfo& process);

// Whether process `pid` started on another display than this program's own (X's DISPLAY, then WAYLAND_DISPLAY):
// its windows are on another screen. A process whose display is not known is not on another one, nor is one started
// (directly or further up) by a program on this display: a compositor of its own that shows it in a window here.
bool on_another_display(pid_t pid);

// The ids of the running game clients of this user on this program's display, possibly none: another user's game,
// or one on another display, is not on the player's screen. Fails only when the process list cannot be read.
base::Result<std::vector<pid_t>, base::IoError> cs2_game_pids();

// Writes `state` into the cell only when it differs, so that readers are woken by changes alone.
void write_state(Cs2StateCell& cell, Cs2State state);

// Looks for game clients; cs2_game_pids() outside tests.
using Cs2Finder = std::function<base::Result<std::vector<pid_t>, base::IoError>()>;

// Checks at once and then every `period` on the blocking pool, logging "CS2 started" and "CS2 stopped" on
// changes. A check that fails or throws is tried again with the back-off of `retry`; the first look failing makes
// the cell closed at once (nothing was known before it), a later failure keeps the last state for
// `retry.keep_state`. The task runs until the runtime stops.
boost::asio::awaitable<void> run_watch(base::Runtime& runtime, std::shared_ptr<Cs2StateCell> cell, Cs2Finder finder,
                                       std::chrono::milliseconds period = watch_period, RetryTiming retry = {});

// The showcase's view of the cell: 1 while the game client runs, else 0 (before the first check too, so that a
// launcher started without CS2 draws at once).
class GameWatchPort : public ports::GameWatch {
public:
    explicit GameWatchPort(std::shared_ptr<Cs2StateCell> cell) : cell_(std::move(cell)) {}
    std::uint8_t state() override { return cell_->get() == Cs2State::running ? 1 : 0; }

private:
    std::shared_ptr<Cs2StateCell> cell_;
};

// Starts run_watch on the runtime with cs2_game_pids and returns at once.
void spawn_watch(base::Runtime& runtime, std::shared_ptr<Cs2StateCell> cell);

} // namespace desktop::game::watch
