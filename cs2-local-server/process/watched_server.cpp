/*
 * Follows a server known only from its state record, by looking for processes that run from its
 * home. A watch thread publishes the pids it finds in a shared list; try_wait checks that list
 * again and reports the end when none is left. The mutex guards the list and the stop flag, while
 * the scans themselves run outside it. Once an end is recorded it is final.
 */
#include "cs2-local-server/process/watched_server.h"

#include "cs2-server-link/rcon.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace fs = std::filesystem;
namespace process = local_server::process;
using namespace std::chrono_literals;

namespace {

// A full scan finds new processes; the steps between only recheck known pids. At 500 ms a step,
// about one look in ten is full, so a newcomer may stay unlisted for about 5 s.
constexpr auto full_scan_every = 5s;
constexpr auto scan_step = 500ms;

// What the watch thread and the child share.
struct Watch {
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    // Unset until the first scan is done, which differs from an empty list: that one says that
    // nothing was found.
    std::optional<std::vector<process::Pid>> list;
};

class WatchedServer final : public process::ServerChild {
public:
    // The thread starts in the body, when every member it uses is initialised. If fresh gives no
    // table, the caller's is used and must outlive this object.
    WatchedServer(const server_link::state::ServerState& state, process::Processes& processes)
        : home_(state.home)
        , install_(state.layout == server_link::state::Layout::install)
        , host_(state.host)
        , password_(state.rcon_password)
        , port_(state.port)
        , pid_(state.server_pid.value_or(0))
        , own_table_(processes.fresh())
        , processes_(own_table_ ? *own_table_ : processes)
        , watch_(std::make_shared<Watch>())
    {
        try {
            thread_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            // Without the thread, try_wait scans by itself.
        }
    }

    // The thread uses this object's members, so it must be joined before they go. The join is
    // outside the lock, which the thread needs in order to see stop; the notify spares it the rest
    // of its 500 ms wait.
    ~WatchedServer() override
    {
        {
            std::lock_guard lock(watch_->mutex);
            watch_->stop = true;
        }
        watch_->wake.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    std::vector<std::string> read_lines() override { return {}; }

    std::optional<process::ExitState> try_wait() override
    {
        if (end_)
            return end_;
        // Only for a thread that never started: one that has returned stays joinable until the
        // destructor joins it. The scan is then done here, at most once per 500 ms.
        if (!thread_.joinable()) {
            auto now = std::chrono::steady_clock::now();
            if (!own_scan_ || now - *own_scan_ >= scan_step) {
                own_scan_ = now;
                auto found = process::pids_in_home(processes_, home_, install_);
                std::lock_guard lock(watch_->mutex);
                watch_->list = std::move(found);
            }
        }
        std::optional<std::vector<process::Pid>> listed;
        {
            std::lock_guard lock(watch_->mutex);
            listed = watch_->list;
        }
        // The list may be a step old: the ids it names are checked again now, so that a server that died since is
        // seen ended by this look and not by the next scan (a Start in between would take it as running).
        auto running = listed ? process::filter_pids_in_home(processes_, home_, install_, *listed)
                              : process::pids_in_home(processes_, home_, install_);
        if (!running.empty())
            return std::nullopt;
        // A scan shows only that the processes are gone, not how they ended, so the default state
        // is recorded: clean, code 0.
        end_ = process::ExitState{};
        return end_;
    }

    void quit() override
    {
        auto rcon = server_link::rcon::connect(host_, port_, password_, 1s);
        if (rcon)
            (void)rcon->send_quit();
    }

    void kill() override
    {
        if (end_)
            return;
        // Scans anew instead of using the list, which may lack a process started since the last
        // full scan.
        auto pids = process::pids_in_home(processes_, home_, install_);
        process::kill_in_home(processes_, home_, install_, pids);
        end_ = process::ExitState{process::ExitState::Kind::by_launcher};
    }

    std::uint32_t pid() const override { return pid_; }

private:
    void run()
    {
        pthread_setname_np(pthread_self(), "server-watch");
        std::optional<std::chrono::steady_clock::time_point> last_full;
        std::vector<process::Pid> known;
        while (true) {
            {
                std::lock_guard lock(watch_->mutex);
                if (watch_->stop)
                    return;
            }
            auto now = std::chrono::steady_clock::now();
            // The first round is always a full scan, as last_full is still unset.
            if (last_full && now - *last_full < full_scan_every && !known.empty()) {
                known = process::filter_pids_in_home(processes_, home_, install_, known);
            } else {
                known = process::pids_in_home(processes_, home_, install_);
                last_full = now;
            }
            std::unique_lock lock(watch_->mutex);
            watch_->list = known;
            // The first empty result ends the thread. The empty list stays published, so try_wait
            // needs no further scan by it.
            if (known.empty())
                return;
            // Releases the mutex while waiting, so try_wait can read the list meanwhile. The
            // predicate also catches a stop set before the wait began.
            watch_->wake.wait_for(lock, scan_step, [this] { return watch_->stop; });
        }
    }

    fs::path home_;
    bool install_ = false;
    std::string host_;
    std::string password_;
    std::uint16_t port_ = 0;
    // Only reported by pid(), 0 when the record has none; whether the server runs is decided by
    // the folder scans.
    std::uint32_t pid_ = 0;
    std::unique_ptr<process::Processes> own_table_;
    // Refers to own_table_ when there is one, so it must be declared after it: members are
    // initialised in the order of declaration.
    process::Processes& processes_;
    std::shared_ptr<Watch> watch_;
    std::thread thread_;
    std::optional<process::ExitState> end_;
    std::optional<std::chrono::steady_clock::time_point> own_scan_;
};

} // namespace

std::unique_ptr<process::ServerChild> process::watch_server(
    const server_link::state::ServerState& state, Processes& processes)
{
    return std::make_unique<WatchedServer>(state, processes);
}

process::ServerProcess process::adopt_server(std::unique_ptr<ServerChild> child,
    const server_link::state::ServerState& state, std::vector<fs::path> removal)
{
    return ServerProcess::adopted(std::move(child), state.rcon_password, state.port, std::move(removal));
}
