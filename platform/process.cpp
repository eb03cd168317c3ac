#include "platform/process.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string_view>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

base::IoError error_with_code(std::string operation, fs::path path, int code)
{
    return base::IoError{std::move(operation), std::move(path), std::error_code(code, std::generic_category())};
}

// Owns the posix_spawn attribute and file action objects, which need explicit destruction.
class SpawnSetup {
public:
    SpawnSetup()
    {
        posix_spawnattr_init(&attr_);
        posix_spawn_file_actions_init(&actions_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attr_);
    }
    posix_spawnattr_t* attr() { return &attr_; }
    posix_spawn_file_actions_t* actions() { return &actions_; }

private:
    posix_spawnattr_t attr_{};
    posix_spawn_file_actions_t actions_{};
};

// A pipe end moved to descriptor 3 or above: when the parent runs without a standard stream, pipe() can hand out
// 0, 1 or 2, and dup2 onto the same number would leave close-on-exec set, closing the child's stream at exec.
base::Result<platform::UniqueFd, base::IoError> above_standard_streams(platform::UniqueFd fd)
{
    if (fd.get() > STDERR_FILENO)
        return fd;
    platform::UniqueFd moved(::fcntl(fd.get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1));
    if (!moved.valid())
        return base::unexpected(base::io_error_from_errno("move a pipe", {}));
    return moved;
}

struct Pipe {
    platform::UniqueFd read_end;
    platform::UniqueFd write_end;
};

base::Result<Pipe, base::IoError> make_pipe()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return base::unexpected(base::io_error_from_errno("create a pipe", {}));
    platform::UniqueFd read_end(fds[0]);
    platform::UniqueFd write_end(fds[1]);
    return Pipe{TRY(above_standard_streams(std::move(read_end))), TRY(above_standard_streams(std::move(write_end)))};
}

// What a child started by fork does with one of its standard streams before its exec; the posix_spawn road keeps
// the same in its file actions.
struct StreamAction {
    int target = -1;
    int from = -1;         // a descriptor to duplicate onto the stream, or -1
    bool null_device = false;
};

// Sets up one standard stream of the child. `parent_end` receives the parent's end of a pipe; `child_end` keeps
// the child's end open until the spawn has duplicated it.
base::Result<void, base::IoError> plan_stream(SpawnSetup& setup, platform::Stdio mode, int target,
                                              platform::UniqueFd& parent_end, platform::UniqueFd& child_end,
                                              int descriptor, StreamAction& action)
{
    action.target = target;
    switch (mode) {
    case platform::Stdio::descriptor: {
        if (descriptor < 0)
            return base::unexpected(error_with_code("pass a descriptor", {}, EBADF));
        // A copy above the standard streams, so that dup2 never lands on its own number (see above_standard_streams).
        platform::UniqueFd copy(::fcntl(descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1));
        if (!copy.valid())
            return base::unexpected(base::io_error_from_errno("pass a descriptor", {}));
        child_end = std::move(copy);
        action.from = child_end.get();
        int rc = posix_spawn_file_actions_adddup2(setup.actions(), child_end.get(), target);
        if (rc != 0)
            return base::unexpected(error_with_code("pass a descriptor", {}, rc));
        return {};
    }
    case platform::Stdio::inherit:
        return {};
    case platform::Stdio::null: {
        int flags = target == STDIN_FILENO ? O_RDONLY : O_WRONLY;
        action.null_device = true;
        int rc = posix_spawn_file_actions_addopen(setup.actions(), target, "/dev/null", flags, 0);
        if (rc != 0)
            return base::unexpected(error_with_code("open", "/dev/null", rc));
        return {};
    }
    case platform::Stdio::pipe: {
        Pipe pipe = TRY(make_pipe());
        bool child_reads = target == STDIN_FILENO;
        child_end = std::move(child_reads ? pipe.read_end : pipe.write_end);
        parent_end = std::move(child_reads ? pipe.write_end : pipe.read_end);
        action.from = child_end.get();
        int rc = posix_spawn_file_actions_adddup2(setup.actions(), child_end.get(), target);
        if (rc != 0)
            return base::unexpected(error_with_code("pass a pipe", {}, rc));
        return {};
    }
    }
    return {};
}

bool holds_nul(std::string_view text)
{
    return text.find('\0') != std::string_view::npos;
}

// The parent's environment with the changes applied, as "NAME=VALUE" entries.
base::Result<std::vector<std::string>, base::IoError> child_environment(const std::vector<platform::EnvChange>& changes,
                                                                        const fs::path& program)
{
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
        entries.emplace_back(*entry);
    for (const platform::EnvChange& change : changes) {
        if (change.name.empty() || change.name.find('=') != std::string::npos || holds_nul(change.name) ||
            (change.value && holds_nul(*change.value)))
            return base::unexpected(error_with_code("set the environment variable \"" + change.name + "\" for",
                                                    program, EINVAL));
        std::string prefix = change.name + "=";
        std::erase_if(entries, [&](const std::string& entry) { return entry.starts_with(prefix); });
        if (change.value)
            entries.push_back(prefix + *change.value);
    }
    return entries;
}

std::vector<char*> pointers_to(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

base::Result<void, base::IoError> check_working_folder(const fs::path& folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return base::unexpected(base::io_error_from_errno("use the working folder", folder));
    if (!S_ISDIR(st.st_mode))
        return base::unexpected(error_with_code("use the working folder", folder, ENOTDIR));
    return {};
}

// What a child started by fork sets up for itself between its fork and its exec.
struct ForkPlan {
    const char* working_folder = nullptr;
    bool new_session = false;
    bool ends_with_parent = false;
    // The umask the child gets, or -1 for the parent's own.
    int file_mode_mask = -1;
};

// In the child of fork, up to its exec: only calls that are safe there (no allocation, no lock). A failure is
// written as its errno on `report` and the child ends.
[[noreturn]] void exec_after_fork(pid_t parent, int report, const StreamAction (&streams)[3], const ForkPlan& plan,
                                  const char* path, char* const* argv, char* const* envp)
{
    auto fail = [report]() {
        int code = errno;
        [[maybe_unused]] ssize_t ignored = ::write(report, &code, sizeof code);
        ::_exit(127);
    };
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &fallback, nullptr);
    if (plan.ends_with_parent) {
        if (plan.new_session ? ::setsid() < 0 : ::setpgid(0, 0) != 0)
            fail();
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
            fail();
        // The parent may have ended before the line above: the kernel would then never send the signal.
        if (::getppid() != parent)
            ::_exit(127);
    } else if (plan.new_session && ::setsid() < 0) {
        fail();
    }
    for (const StreamAction& stream : streams) {
        int from = stream.from;
        if (stream.null_device)
            from = ::open("/dev/null", stream.target == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (from >= 0 && ::dup2(from, stream.target) < 0)
            fail();
        if (stream.null_device && from < 0)
            fail();
    }
    if (::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC) != 0)
        fail();
    if (plan.working_folder != nullptr && ::chdir(plan.working_folder) != 0)
        fail();
    if (plan.file_mode_mask >= 0)
        ::umask(static_cast<mode_t>(plan.file_mode_mask));
    ::execve(path, argv, envp);
    fail();
    ::_exit(127);
}

// The fork road of Process::start, for what posix_spawn cannot ask for: a child that is to end with its parent, or
// one with a umask other than the parent's.
base::Result<pid_t, base::IoError> start_by_fork(const fs::path& path, const StreamAction (&streams)[3],
                                                 const ForkPlan& plan, std::vector<char*>& argv,
                                                 std::vector<char*>& envp)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return base::unexpected(base::io_error_from_errno("create a pipe to start", path));
    platform::UniqueFd report_read(fds[0]);
    platform::UniqueFd report_write(fds[1]);
    const pid_t parent = ::getpid();
    pid_t pid = ::fork();
    if (pid < 0)
        return base::unexpected(base::io_error_from_errno("start", path));
    if (pid == 0)
        exec_after_fork(parent, report_write.get(), streams, plan, path.c_str(), argv.data(), envp.data());
    report_write.reset();
    int code = 0;
    ssize_t got;
    while ((got = ::read(report_read.get(), &code, sizeof code)) < 0 && errno == EINTR) {
    }
    if (got == 0)
        return pid;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return base::unexpected(error_with_code("start", path, got == sizeof code ? code : EIO));
}

// The umask the process was started with, once keep_own_files_private has closed the process's own files off; -1
// before that. Process-wide, as the umask itself is.
std::atomic<int> started_file_mode_mask{-1};

constexpr mode_t private_file_mode_mask = 077;

} // namespace

std::optional<int> platform::ExitStatus::code() const
{
    return kind_ == Kind::exited ? std::optional<int>(value_) : std::nullopt;
}

std::optional<int> platform::ExitStatus::signal() const
{
    return kind_ == Kind::killed ? std::optional<int>(value_) : std::nullopt;
}

platform::ExitStatus platform::ExitStatus::from_wait_status(int status)
{
    if (WIFSIGNALED(status))
        return killed(WTERMSIG(status));
    return exited(WEXITSTATUS(status));
}

std::string platform::ExitStatus::to_string() const
{
    if (kind_ == Kind::exited)
        return "exit code " + std::to_string(value_);
    const char* name = sigabbrev_np(value_);
    return name != nullptr ? std::string("signal SIG") + name : "signal " + std::to_string(value_);
}

base::Result<platform::Process, platform::ProcessError> platform::Process::start(const fs::path& program,
                                                                                 ProcessOptions options)
{
    std::error_code ec;
    fs::path path = fs::absolute(program, ec);
    if (ec)
        return base::unexpected(base::IoError{"find", program, ec});
    if (options.working_folder)
        TRY(check_working_folder(*options.working_folder));

    std::vector<std::string> argv_texts{path.string()};
    for (const std::string& arg : options.args) {
        if (holds_nul(arg))
            return base::unexpected(error_with_code("pass an argument holding a NUL byte to", path, EINVAL));
        argv_texts.push_back(arg);
    }
    std::vector<std::string> env_texts = TRY(child_environment(options.env, path));

    SpawnSetup setup;
    // Start the child with no blocked signals and default dispositions: a SIGPIPE or SIGTERM the parent ignores
    // must not stay ignored in a program that expects the defaults.
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(setup.attr(), &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(setup.attr(), &signals);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (options.new_session)
        flags |= POSIX_SPAWN_SETSID;
    posix_spawnattr_setflags(setup.attr(), flags);

    UniqueFd parent_ends[3];
    UniqueFd child_ends[3];
    StreamAction actions[3];
    Stdio modes[3] = {options.stdin_mode, options.stdout_mode, options.stderr_mode};
    int descriptors[3] = {-1, options.stdout_descriptor, options.stderr_descriptor};
    for (int stream = 0; stream < 3; ++stream)
        TRY(plan_stream(setup, modes[stream], stream, parent_ends[stream], child_ends[stream], descriptors[stream],
                        actions[stream]));
    // The child keeps its three streams and nothing else: whatever the launcher or a library opened without
    // close-on-exec (a listening socket, a file it reads) must not live on in a browser, Steam or the game.
    if (int rc = posix_spawn_file_actions_addclosefrom_np(setup.actions(), STDERR_FILENO + 1); rc != 0)
        return base::unexpected(error_with_code("keep the launcher's descriptors from", path, rc));
    if (options.working_folder) {
        int rc = posix_spawn_file_actions_addchdir_np(setup.actions(), options.working_folder->c_str());
        if (rc != 0)
            return base::unexpected(error_with_code("use the working folder", *options.working_folder, rc));
    }

    std::vector<char*> argv = pointers_to(argv_texts);
    std::vector<char*> envp = pointers_to(env_texts);
    pid_t pid = -1;
    // What the player's desktop gave the process, not the mask that keeps the launcher's own files to the player:
    // a browser, the game or the editor makes its downloads and saves as the player's other programs do.
    const int child_mask = started_file_mode_mask.load();
    const bool own_mask = child_mask >= 0 && mode_t(child_mask) != private_file_mode_mask;
    if (options.ends_with_parent || own_mask) {
        const ForkPlan plan{.working_folder = options.working_folder ? options.working_folder->c_str() : nullptr,
                            .new_session = options.new_session,
                            .ends_with_parent = options.ends_with_parent,
                            .file_mode_mask = own_mask ? child_mask : -1};
        pid = TRY(start_by_fork(path, actions, plan, argv, envp));
    } else {
        // glibc's posix_spawn reports a failed chdir or exec in the child as its own return value, so a missing
        // program is an error here and never a child that exits with 127.
        int rc = posix_spawn(&pid, path.c_str(), setup.actions(), setup.attr(), argv.data(), envp.data());
        if (rc != 0)
            return base::unexpected(error_with_code("start", path, rc));
    }

    Process process(pid, path);
    process.stdin_ = std::move(parent_ends[0]);
    process.stdout_ = std::move(parent_ends[1]);
    process.stderr_ = std::move(parent_ends[2]);
    return process;
}

platform::Process::Process(Process&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), program_(std::move(other.program_)), status_(other.status_),
      stdin_(std::move(other.stdin_)), stdout_(std::move(other.stdout_)), stderr_(std::move(other.stderr_))
{
}

platform::Process::~Process()
{
    kill_and_reap();
}

void platform::Process::kill_and_reap() noexcept
{
    if (pid_ <= 0 || status_)
        return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

base::Result<platform::ExitStatus, platform::ProcessError> platform::Process::wait()
{
    if (status_)
        return *status_;
    TRY(check_owned());
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0) {
        if (errno != EINTR)
            return base::unexpected(base::io_error_from_errno("wait for", program_));
    }
    status_ = ExitStatus::from_wait_status(status);
    return *status_;
}

base::Result<std::optional<platform::ExitStatus>, platform::ProcessError> platform::Process::try_wait()
{
    if (status_)
        return status_;
    TRY(check_owned());
    int status = 0;
    pid_t rc;
    while ((rc = ::waitpid(pid_, &status, WNOHANG)) < 0) {
        if (errno != EINTR)
            return base::unexpected(base::io_error_from_errno("wait for", program_));
    }
    if (rc == 0)
        return std::optional<ExitStatus>();
    status_ = ExitStatus::from_wait_status(status);
    return status_;
}

base::Result<std::optional<platform::ExitStatus>, platform::ProcessError>
platform::Process::wait_for(std::chrono::milliseconds timeout)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    auto step = std::chrono::milliseconds(1);
    for (;;) {
        auto status = TRY(try_wait());
        auto now = Clock::now();
        if (status || now >= deadline)
            return status;
        // Short first naps catch a child that ends at once; later ones keep a long wait cheap.
        std::this_thread::sleep_for(std::min<Clock::duration>(step, deadline - now));
        step = std::min(step * 2, std::chrono::milliseconds(25));
    }
}

base::Result<void, platform::ProcessError> platform::Process::kill()
{
    if (status_)
        return {};
    return send_signal(SIGKILL);
}

base::Result<void, platform::ProcessError> platform::Process::send_signal(int signal)
{
    TRY(check_owned());
    if (::kill(pid_, signal) != 0)
        return base::unexpected(base::io_error_from_errno("signal", program_));
    return {};
}

base::Result<void, platform::ProcessError> platform::Process::check_owned() const
{
    // A moved-from Process has no child; its pid of -1 would make waitpid reap any child and kill signal every
    // process of the user.
    if (pid_ <= 0)
        return base::unexpected(error_with_code("use a moved-from process for", program_, ECHILD));
    return {};
}

base::Result<void, platform::ProcessError> platform::start_detached(const fs::path& program, ProcessOptions options)
{
    auto started = Process::start(program, std::move(options));
    if (!started)
        return base::unexpected(started.error());
    // The thread owns the child until it ends. At the program's end (or an exec) the thread goes without unwinding,
    // so the child is never killed on the way.
    std::thread([process = std::move(*started)]() mutable { (void)process.wait(); }).detach();
    return {};
}

void platform::keep_own_files_private()
{
    const mode_t started_with = ::umask(private_file_mode_mask);
    // A second call finds the private mask in place; the first one's is the desktop's.
    int none = -1;
    started_file_mode_mask.compare_exchange_strong(none, int(started_with));
}
