#pragma once
// A program that comes back after a crash. The program starts a small watcher (a child that holds the read end of
// a pipe whose write end only the program holds) and arms its crash signals: a crash writes one byte, the signal's
// number, on the pipe and then ends the program as the signal would have. Any other end (a normal exit, SIGTERM,
// SIGKILL) writes nothing. The watcher learns of the end when the pipe closes, and only after such a byte does it
// start the program again, within a limit of restarts per time window that each start hands on to the next.
#include "platform/process.h"

#include "base/io_error.h"
#include "base/result.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace platform::crash_watch {

// The restarts of the current window: how many, and when the window's first one ran (seconds since the epoch).
// A program started by hand has none.
struct Restarts {
    int count = 0;
    std::int64_t first = 0;
    bool operator==(const Restarts&) const = default;
};

// At most `most` restarts within `window`, counted from the window's first restart.
struct Limit {
    int most = 0;
    std::chrono::seconds window{0};
};

// The switch, as the first argument, that starts the program as the watcher (see watch below).
inline constexpr std::string_view watcher_switch = "--crash-watch";

// "count,first", as a start hands it on to the next in its environment or arguments.
std::string to_text(const Restarts& restarts);
// Nothing for a text that to_text does not write (a negative count, a count past 1,000, anything else).
std::optional<Restarts> from_text(std::string_view text);

// The record the next restart carries when the program crashes at `now` (seconds since the epoch), or nothing when
// `limit` allows no more within the window. A window that has run out starts a new one.
std::optional<Restarts> next_restart(const Restarts& seen, std::int64_t now, const Limit& limit);

// The watched program's side: the watcher it started and the armed crash signals.
class Watcher {
public:
    // Starts `program` as the watcher of this process (with watcher_switch, this process's id, `restarts` and the
    // arguments of `argv` after argv[0], which the watcher starts the program with again): its standard input is
    // the pipe's read end (the write end is close-on-exec, so no other child of the program inherits it), its other
    // streams are /dev/null, and it runs in a session of its own, so that a terminal's signals meant for the
    // program do not end it. Then arms SIGABRT, SIGTRAP (GLib's fatal errors), SIGSEGV, SIGBUS, SIGILL and SIGFPE.
    // Fails when the pipe or the watcher cannot be made; nothing is armed then.
    static base::Result<Watcher, ProcessError> start(const std::filesystem::path& program,
                                                     const std::optional<Restarts>& restarts,
                                                     const std::vector<std::string>& argv);

    Watcher(Watcher&&) noexcept = default;
    Watcher& operator=(Watcher&&) = delete;
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;
    // Calls stand_down.
    ~Watcher();

    // The program's end has begun (the player asked for it): a crash from now on is no reason to start it again.
    // Disarms the crash signals, closes the pipe (the watcher ends without starting anything) and reaps the
    // watcher. A second call does nothing.
    void stand_down();

    pid_t pid() const { return process_.pid(); }

private:
    explicit Watcher(Process process) : process_(std::move(process)) {}
    Process process_;
};

// How the watched program ended, as the watcher saw it.
struct End {
    // The crash signal it wrote, or nothing for any other end.
    std::optional<int> crash_signal;
    // Whether it was seen gone before the wait ran out (always true when it did not crash).
    bool gone = true;
};

// The watcher's side: opens a handle on `watched` (which must be the caller's parent; one that is already gone
// counts as gone), reads `alarm` until it closes, and after a crash byte waits at most `wait` for `watched` to
// have gone, so that what it held (its instance lock) is free again. Fails when `alarm` is no pipe.
base::Result<End, base::IoError> wait_for_end(int alarm, pid_t watched, std::chrono::milliseconds wait);

// The program this process runs, as the kernel names it: never a path anyone else hands in.
base::Result<std::filesystem::path, base::IoError> own_program();

// The restarts a watcher handed this start in the environment variable `variable`, or nothing for a start of
// anyone else's; the variable is taken out of the environment, so that no program this one starts sees it. Before
// any thread.
std::optional<Restarts> take_restarts(std::string_view variable);

struct WatchOptions {
    Limit limit;
    // The environment variable that carries the restarts to the program started again.
    std::string_view variable;
    // Each line the watcher has to say, once the program has gone ("stopped unexpectedly and is started again
    // ...", or why it is not); `refused` when the program is not started again.
    std::function<void(bool refused, const std::string& line)> say;
};

// The watcher's run: `args` is its command line as Watcher::start made it. Waits on its standard input for the
// program's end; after a crash, and once the program has gone, starts own_program() again in a session of its own
// with the program's arguments and the next restarts in `variable`, unless the limit is reached. Closes every
// descriptor but the standard streams first. Returns the watcher's exit status: 0 when it did what it had to, 1
// when the program did not end or could not be started again, 2 for a command line Watcher::start did not make.
int watch(const std::vector<std::string>& args, const WatchOptions& options);

} // namespace platform::crash_watch
