#include "platform/crash_watch.h"

#include "platform/unique_fd.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// SIGTRAP too: GLib's fatal errors (g_error, the web engine's own among them) end the process with a breakpoint
// trap, not an abort.
constexpr int crash_signals[] = {SIGABRT, SIGTRAP, SIGSEGV, SIGBUS, SIGILL, SIGFPE};
constexpr int most_restarts_written = 1000;

// The pipe's write end and the process that armed it, read in the signal handler: a child forked by a library
// runs the handler too until its exec, and must not say that its parent crashed.
std::atomic<int> alarm_fd{-1};
std::atomic<pid_t> armed_by{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free);

// Only async-signal-safe calls: the process may be anywhere, its heap or its locks broken.
void on_crash(int signal)
{
    int fd = alarm_fd.load(std::memory_order_relaxed);
    if (fd >= 0 && ::getpid() == armed_by.load(std::memory_order_relaxed)) {
        const unsigned char byte = static_cast<unsigned char>(signal);
        // A watcher that is gone gives EPIPE; its SIGPIPE is blocked here and comes after the crash signal, which
        // ends the process first.
        [[maybe_unused]] ssize_t written = ::write(fd, &byte, 1);
    }
    // The crash ends the process as it would have without us: the default action (a core dump where they are
    // kept) and the signal as its status. The raised signal waits until the handler returns; a fault raises
    // itself again on return anyway.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

// A stack of its own for the handler on the thread that arms it (the main thread, where the window runs): a
// crash by stack overflow leaves no room on the thread's stack to run it. A stack already set (a sanitizer's)
// serves as well. Kept for the rest of the process.
void give_the_handler_a_stack()
{
    stack_t current{};
    if (::sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0)
        return;
    constexpr std::size_t size = 64 * 1024;
    void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return;
    stack_t own{.ss_sp = memory, .ss_flags = 0, .ss_size = size};
    if (::sigaltstack(&own, nullptr) != 0)
        ::munmap(memory, size);
}

void arm(int fd)
{
    armed_by.store(::getpid());
    alarm_fd.store(fd);
    // On the thread that arms: the main thread, where the window runs.
    give_the_handler_a_stack();
    struct sigaction action {};
    action.sa_handler = on_crash;
    // Threads without a stack of their own for it run the handler on theirs.
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGPIPE);
    for (int signal : crash_signals)
        ::sigaction(signal, &action, nullptr);
}

void disarm()
{
    alarm_fd.store(-1);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (int signal : crash_signals) {
        struct sigaction current {};
        // A handler someone installed after ours stays theirs.
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == on_crash)
            ::sigaction(signal, &fallback, nullptr);
    }
}

platform::UniqueFd open_pid(pid_t pid)
{
    return platform::UniqueFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
}

} // namespace

std::string platform::crash_watch::to_text(const Restarts& restarts)
{
    return std::to_string(restarts.count) + "," + std::to_string(restarts.first);
}

std::optional<platform::crash_watch::Restarts> platform::crash_watch::from_text(std::string_view text)
{
    auto comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    Restarts restarts;
    auto read = [](std::string_view part, auto& value) {
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        return !part.empty() && error == std::errc() && end == part.data() + part.size();
    };
    if (!read(text.substr(0, comma), restarts.count) || !read(text.substr(comma + 1), restarts.first))
        return std::nullopt;
    if (restarts.count < 0 || restarts.count > most_restarts_written || restarts.first < 0)
        return std::nullopt;
    return restarts;
}

std::optional<platform::crash_watch::Restarts>
platform::crash_watch::next_restart(const Restarts& seen, std::int64_t now, const Limit& limit)
{
    // A window that has run out, or a first time in the future (a clock set back), starts a new window.
    if (seen.count == 0 || now < seen.first || now - seen.first >= limit.window.count())
        return limit.most > 0 ? std::optional<Restarts>(Restarts{1, now}) : std::nullopt;
    if (seen.count >= limit.most)
        return std::nullopt;
    return Restarts{seen.count + 1, seen.first};
}

// The watcher of the moment, and the thread that starts another when it ends before the program's own end.
struct platform::crash_watch::Watcher::Followed {
    fs::path program;
    std::vector<std::string> args;
    WatcherWord say;

    std::mutex mutex;
    std::optional<Process> process; // none once stood down, or when no new watcher could be started
    UniqueFd handle;                // the watcher's pidfd
    UniqueFd wake;                  // an eventfd that stand_down writes
    std::thread thread;

    base::Result<Process, ProcessError> start_one() const
    {
        return Process::start(program, {.args = args,
                                        .stdin_mode = Stdio::pipe,
                                        .stdout_mode = Stdio::null,
                                        .stderr_mode = Stdio::null,
                                        .new_session = true});
    }

    void follow();
};

void platform::crash_watch::Watcher::Followed::follow()
{
    for (;;) {
        pollfd waits[2] = {{.fd = handle.get(), .events = POLLIN, .revents = 0},
                           {.fd = wake.get(), .events = POLLIN, .revents = 0}};
        int rc;
        while ((rc = ::poll(waits, 2, -1)) < 0 && errno == EINTR) {
        }
        if (rc < 0 || (waits[1].revents & POLLIN) != 0)
            return;
        std::lock_guard lock(mutex);
        if (!process)
            return;
        const pid_t gone = process->pid();
        auto status = process->wait();
        const std::string how = status ? status->to_string() : status.error().to_string();
        // The handler must never write on a descriptor number that is closed or another's by now.
        alarm_fd.store(-1);
        process.reset();
        handle.reset();
        auto next = start_one();
        if (!next) {
            if (say)
                say(true, "crash watcher ended unexpectedly and no new one could be started; the program does not "
                          "come back after a crash pid=" +
                              std::to_string(gone) + " status=" + how + " error=" + next.error().to_string());
            return;
        }
        handle = open_pid(next->pid());
        alarm_fd.store(next->stdin_pipe().get());
        if (say)
            say(false, "crash watcher ended unexpectedly; a new one watches pid=" + std::to_string(gone) +
                           " status=" + how + " watcher=" + std::to_string(next->pid()));
        process.emplace(std::move(*next));
        if (!handle.valid())
            return;
    }
}

base::Result<platform::crash_watch::Watcher, platform::ProcessError>
platform::crash_watch::Watcher::start(const fs::path& program, const std::optional<Restarts>& restarts,
                                      const std::vector<std::string>& argv, WatcherWord say)
{
    auto followed = std::make_unique<Followed>();
    followed->program = program;
    followed->args = {std::string(watcher_switch), std::to_string(::getpid()), to_text(restarts.value_or(Restarts{}))};
    if (!argv.empty())
        followed->args.insert(followed->args.end(), argv.begin() + 1, argv.end());
    followed->say = std::move(say);
    auto process = TRY(followed->start_one());
    arm(process.stdin_pipe().get());
    followed->handle = open_pid(process.pid());
    followed->wake = UniqueFd(::eventfd(0, EFD_CLOEXEC));
    followed->process.emplace(std::move(process));
    // Without a handle or a way to wake it, the thread could not be stopped: the watcher is then not followed.
    if (followed->handle.valid() && followed->wake.valid()) {
        try {
            followed->thread = std::thread([raw = followed.get()] { raw->follow(); });
        } catch (const std::system_error&) {
        }
    }
    return Watcher(std::move(followed));
}

platform::crash_watch::Watcher::Watcher(std::unique_ptr<Followed> followed) : followed_(std::move(followed)) {}

platform::crash_watch::Watcher::Watcher(Watcher&&) noexcept = default;

platform::crash_watch::Watcher::~Watcher()
{
    stand_down();
}

pid_t platform::crash_watch::Watcher::pid() const
{
    if (!followed_)
        return 0;
    std::lock_guard lock(followed_->mutex);
    return followed_->process ? followed_->process->pid() : 0;
}

void platform::crash_watch::Watcher::stand_down()
{
    if (!followed_)
        return;
    if (followed_->thread.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t written = ::write(followed_->wake.get(), &one, sizeof one);
        followed_->thread.join();
    }
    std::lock_guard lock(followed_->mutex);
    if (!followed_->process)
        return;
    disarm();
    Process& process = *followed_->process;
    // The watcher learns that this end was asked for, and starts nothing after it; a watcher that has just gone
    // gives EPIPE, which changes nothing.
    const char byte = static_cast<char>(stand_down_byte);
    (void)write_all(process.stdin_pipe(), std::string_view(&byte, 1));
    process.stdin_pipe().reset();
    // With its pipe closed, the watcher ends at once; the Process kills one that does not.
    (void)process.wait_for(std::chrono::seconds(2));
    followed_->process.reset();
}

base::Result<platform::crash_watch::End, base::IoError>
platform::crash_watch::wait_for_end(int alarm, pid_t watched, std::chrono::milliseconds wait)
{
    struct stat status {};
    if (::fstat(alarm, &status) != 0)
        return base::unexpected(base::io_error_from_errno("read the crash pipe", {}));
    if (!S_ISFIFO(status.st_mode))
        return base::unexpected(
            base::IoError{"read the crash pipe", {}, std::make_error_code(std::errc::invalid_argument)});
    // The handle is taken while the watched program is still the parent: once it has gone, its number may be
    // another process's.
    UniqueFd handle = open_pid(watched);
    if (::getppid() != watched)
        handle.reset();

    End end;
    unsigned char chunk[64];
    for (;;) {
        ssize_t got = ::read(alarm, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return base::unexpected(base::io_error_from_errno("read the crash pipe", {}));
        if (got == 0)
            break;
        for (ssize_t i = 0; i < got; ++i) {
            if (chunk[i] == stand_down_byte)
                end.orderly = true;
            else if (!end.crash_signal && !end.orderly)
                end.crash_signal = chunk[i];
        }
    }
    if (end.orderly)
        return end;
    if (!handle.valid())
        return end;
    pollfd gone{.fd = handle.get(), .events = POLLIN, .revents = 0};
    int rc;
    while ((rc = ::poll(&gone, 1, static_cast<int>(wait.count()))) < 0 && errno == EINTR) {
    }
    end.gone = rc > 0;
    return end;
}

base::Result<fs::path, base::IoError> platform::crash_watch::own_program()
{
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return base::unexpected(base::IoError{"read", "/proc/self/exe", ec});
    // An update that replaced the program while it ran: the kernel names the old file " (deleted)", and the new one
    // lies at its place.
    constexpr std::string_view deleted = " (deleted)";
    std::string text = program.string();
    if (text.ends_with(deleted))
        program = text.substr(0, text.size() - deleted.size());
    if (!fs::is_regular_file(program, ec))
        return base::unexpected(base::IoError{"find the program", program,
                                              ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory)});
    return program;
}

std::optional<platform::crash_watch::Restarts> platform::crash_watch::take_restarts(std::string_view variable)
{
    const std::string name(variable);
    const char* value = std::getenv(name.c_str());
    if (value == nullptr)
        return std::nullopt;
    auto restarts = from_text(value);
    ::unsetenv(name.c_str());
    return restarts;
}

namespace {

// After the crash byte the program is on its way out (its core written, its descriptors closed); one that is still
// there after this long is not started a second time beside itself.
constexpr std::chrono::seconds program_gone_within{30};

std::string signal_name(int signal)
{
    const char* name = sigabbrev_np(signal);
    return name != nullptr ? std::string("SIG") + name : std::to_string(signal);
}

} // namespace

int platform::crash_watch::watch(const std::vector<std::string>& args, const WatchOptions& options)
{
    // Nothing the program held (its instance lock, its sockets) stays open here.
    ::close_range(STDERR_FILENO + 1, ~0U, 0);
    // The program, the switch, the watched program's process id, its restarts so far, then its arguments.
    if (args.size() < 4 || args[1] != watcher_switch)
        return 2;
    pid_t watched = 0;
    const std::string& pid_text = args[2];
    auto [end_of_pid, pid_error] = std::from_chars(pid_text.data(), pid_text.data() + pid_text.size(), watched);
    auto restarts = from_text(args[3]);
    if (pid_error != std::errc() || end_of_pid != pid_text.data() + pid_text.size() || watched <= 1 || !restarts)
        return 2;

    auto end = wait_for_end(STDIN_FILENO, watched, program_gone_within);
    if (!end)
        return 2;
    // Whatever the program left running goes with it, once it is sure not to come back for it.
    auto leave = [&] {
        if (end->gone && options.left)
            options.left();
    };
    if (end->orderly)
        return 0;
    if (!end->crash_signal) {
        leave();
        return 0;
    }
    const std::string signal = signal_name(*end->crash_signal);
    if (!end->gone) {
        options.say(true, "stopped unexpectedly and is not started again: it has not ended signal=" + signal +
                              " pid=" + std::to_string(watched));
        return 1;
    }
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    auto next = next_restart(*restarts, now, options.limit);
    if (!next) {
        options.say(true, "stopped unexpectedly and is not started again: it was started again " +
                              std::to_string(restarts->count) + " times within " +
                              std::to_string(std::chrono::duration_cast<std::chrono::minutes>(options.limit.window)
                                                 .count()) +
                              " minutes signal=" + signal);
        leave();
        return 0;
    }
    auto program = own_program();
    if (!program) {
        options.say(true, "stopped unexpectedly and cannot be started again signal=" + signal +
                              " error=" + program.error().to_string());
        leave();
        return 1;
    }
    options.say(false, "stopped unexpectedly and is started again signal=" + signal + " restart=" +
                           std::to_string(next->count) + " limit=" + std::to_string(options.limit.most));
    // In a session of its own: the watcher's end, or a terminal's, must not take it along.
    auto started = start_detached(*program, {.args = std::vector<std::string>(args.begin() + 4, args.end()),
                                             .env = {{std::string(options.variable), to_text(*next)}},
                                             .stdin_mode = Stdio::null,
                                             .stdout_mode = Stdio::null,
                                             .stderr_mode = Stdio::null,
                                             .new_session = true});
    if (!started) {
        options.say(true, "could not be started again error=" + started.error().to_string());
        leave();
        return 1;
    }
    return 0;
}
