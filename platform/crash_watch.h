#pragma once
// A program that comes back after a crash. The program starts a small watcher (a child that holds the read end of
// a pipe whose write end only the program holds) and arms its crash signals: a crash writes one byte, the signal's
// number, on the pipe and then ends the program as the signal would have. Any other end (a normal exit, SIGTERM,
// SIGKILL) writes no crash byte; an end the program begins itself writes a byte that says so first. The watcher
// learns of the end when the pipe closes, and only after a crash byte does it start the program again, within a
// limit of restarts per time window that each start hands on to the next. A program that has gone without
// beginning its end and does not come back leaves the watcher to end what it left running. A watcher that ends
// while the program runs (killed from outside) is replaced, so that a crash after it still brings the program back.
#include "platform/process.h"

#include "base/io_error.h"
#include "base/result.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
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

// The byte the program writes on the pipe when its own end begins (stand_down); the crash bytes are signal numbers.
inline constexpr unsigned char stand_down_byte = 0;

// The switch, as the first argument, that starts the program as the watcher (see watch below).
inline constexpr std::string_view watcher_switch = "--crash-watch";

// "count,first", as a start hands it on to the next in its environment or arguments.
std::string to_text(const Restarts& restarts);
// Nothing for a text that to_text does not write (a negative count, a count past 1,000, anything else).
std::optional<Restarts> from_text(std::string_view text);

// The record the next restart carries when the program crashes at `now` (seconds since the epoch), or nothing when
// `limit` allows no more within the window. A window that has run out starts a new one.
std::optional<Restarts> next_restart(const Restarts& seen, std::int64_t now, const Limit& limit);

// What the watched program's side says of its watcher: `refused` when the program no longer comes back after a
// crash.
using WatcherWord = std::function<void(bool refused, const std::string& line)>;

// The watched program's side: the watcher it started and the armed crash signals.
class Watcher {
public:
    // Starts `program` as the watcher of this process (with watcher_switch, this process's id, `restarts` and the
    // arguments of `argv` after argv[0], which the watcher starts the program with again): its standard input is
    // the pipe's read end (the write end is close-on-exec, so no other child of the program inherits it), its other
    // streams are /dev/null, and it runs in a session of its own, so that a terminal's signals meant for the
    // program do not end it. Then arms SIGABRT, SIGTRAP (GLib's fatal errors), SIGSEGV, SIGBUS, SIGILL and SIGFPE,
    // and follows the watcher on a thread of its own: a watcher that ends before stand_down is reaped and another
    // is started in its place, and `say` is told (when given). Fails when the pipe or the watcher cannot be made;
    // nothing is armed then.
    static base::Result<Watcher, ProcessError> start(const std::filesystem::path& program,
                                                     const std::optional<Restarts>& restarts,
                                                     const std::vector<std::string>& argv, WatcherWord say = {});

    Watcher(Watcher&&) noexcept;
    Watcher& operator=(Watcher&&) = delete;
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;
    // Calls stand_down.
    ~Watcher();

    // The program's end has begun (the player asked for it): a crash from now on is no reason to start it again.
    // Stops following the watcher, disarms the crash signals, writes stand_down_byte and closes the pipe (the
    // watcher ends without starting anything) and reaps the watcher. A second call does nothing.
    void stand_down();

    // The watcher that watches now; 0 once none does.
    pid_t pid() const;

    struct Followed;

private:
    explicit Watcher(std::unique_ptr<Followed> followed);
    std::unique_ptr<Followed> followed_;
};

// How the watched program ended, as the watcher saw it.
struct End {
    // The crash signal it wrote, or nothing for any other end.
    std::optional<int> crash_signal;
    // Whether it had begun its end itself (stand_down) before the pipe closed.
    bool orderly = false;
    // Whether it was seen gone before the wait ran out (always true after an orderly end).
    bool gone = true;
};

// The watcher's side: opens a handle on `watched` (which must be the caller's parent; one that is already gone
// counts as gone), reads `alarm` until it closes, and after any end but an orderly one waits at most `wait` for
// `watched` to have gone, so that what it held (its instance lock) is free again. Fails when `alarm` is no pipe.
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
    // Called once the program has gone without its orderly end and is not started again (the limit reached, a
    // restart that failed, an end from outside such as SIGKILL): what it left running is the watcher's to end.
    std::function<void()> left;
};

// The watcher's run: `args` is its command line as Watcher::start made it. Waits on its standard input for the
// program's end; after a crash, and once the program has gone, starts own_program() again in a session of its own
// with the program's arguments and the next restarts in `variable`, unless the limit is reached; calls `left` when
// the program that has gone without its orderly end does not come back. Closes every
// descriptor but the standard streams first. Returns the watcher's exit status: 0 when it did what it had to, 1
// when the program did not end or could not be started again, 2 for a command line Watcher::start did not make.
int watch(const std::vector<std::string>& args, const WatchOptions& options);

} // namespace platform::crash_watch
