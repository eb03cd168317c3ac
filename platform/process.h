#pragma once
// Child processes: started straight from a program path and an argument vector (never through a shell, so an
// argument reaches the child exactly as given), waited for, stopped and killed.
#include "platform/unique_fd.h"

#include "base/io_error.h"
#include "base/result.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace platform {

// A failed start, wait or signal: the operation, the program path and the OS's reason.
using ProcessError = base::IoError;

// Where one of the child's standard streams goes.
enum class Stdio {
    inherit, // the parent's own stream
    null,    // /dev/null
    pipe,    // a pipe whose other end the Process holds
    descriptor, // an open descriptor of the parent's (ProcessOptions::stdout_descriptor / stderr_descriptor)
};

// One change to the environment the child inherits: set `name` to `value`, or remove it when `value` is empty.
struct EnvChange {
    std::string name;
    std::optional<std::string> value;
};

struct ProcessOptions {
    // The arguments after the program itself; the child's argv[0] is the program path, made absolute.
    std::vector<std::string> args = {};
    // Where the child starts; the parent's working folder when empty.
    std::optional<std::filesystem::path> working_folder = {};
    // Applied in order on top of the parent's environment.
    std::vector<EnvChange> env = {};
    Stdio stdin_mode = Stdio::inherit;
    Stdio stdout_mode = Stdio::inherit;
    Stdio stderr_mode = Stdio::inherit;
    // For Stdio::descriptor: the parent's descriptor the child's stream is a copy of (the parent keeps its own).
    int stdout_descriptor = -1;
    int stderr_descriptor = -1;
    // Starts the child in a session of its own, so that signals meant for the parent's terminal never reach it.
    bool new_session = false;
    // Starts the child in a process group of its own and has the kernel kill it (SIGKILL) when its parent ends,
    // however the parent ends, so that it never works on for a program that is gone. The kernel watches the thread
    // that started the child, not the whole process: start it from a thread that outlives it.
    bool ends_with_parent = false;
};

// How a child ended: its exit code, or the signal that killed it.
class ExitStatus {
public:
    static ExitStatus exited(int code) { return ExitStatus(Kind::exited, code); }
    static ExitStatus killed(int signal) { return ExitStatus(Kind::killed, signal); }
    // Decodes a status from waitpid of a child that has ended.
    static ExitStatus from_wait_status(int status);

    std::optional<int> code() const;
    std::optional<int> signal() const;
    bool success() const { return code() == 0; }
    // "exit code 3" or "signal SIGTERM"
    std::string to_string() const;
    bool operator==(const ExitStatus&) const = default;

private:
    enum class Kind { exited, killed };
    ExitStatus(Kind kind, int value) : kind_(kind), value_(value) {}
    Kind kind_;
    int value_;
};

// A started child. Only the Process reaps it, so its pid stays the child's (alive or a zombie) until a wait has
// returned its status; signals never reach a stranger that reused the number. That holds only while nothing else in
// the program reaps children (waitpid(-1), or SIGCHLD set to SIG_IGN).
//
// Destroying a Process whose child still runs kills the child (SIGKILL) and reaps it, blocking briefly: a child
// the program no longer tracks must neither outlive it unnoticed nor stay behind as a zombie. Call wait() first to
// let it end by itself. Not safe to use from two threads at once.
class Process {
public:
    // Starts `program` (a path, used as given: no PATH search; a relative path is taken against the parent's
    // working folder, also when the child gets another one). Fails with the program path and the OS's reason when
    // the program is missing or cannot be run, the working folder is unusable, an argument or environment entry
    // cannot be passed (NUL bytes, a name with "="), or a pipe cannot be made; no child is left behind then.
    static base::Result<Process, ProcessError> start(const std::filesystem::path& program, ProcessOptions options = {});

    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) = delete;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    pid_t pid() const { return pid_; }
    const std::filesystem::path& program() const { return program_; }

    // The parent's ends of the pipes asked for in ProcessOptions; invalid for streams that are not pipes. Reset the
    // stdin pipe to send end of file; move a pipe out to read it elsewhere.
    UniqueFd& stdin_pipe() { return stdin_; }
    UniqueFd& stdout_pipe() { return stdout_; }
    UniqueFd& stderr_pipe() { return stderr_; }

    // Blocks until the child ends and returns how it ended; again the same status on later calls.
    base::Result<ExitStatus, ProcessError> wait();
    // The status when the child has ended, nothing while it runs; never blocks.
    base::Result<std::optional<ExitStatus>, ProcessError> try_wait();
    // Waits at most `timeout` (checking at most every 25 ms); nothing when the child still runs then.
    base::Result<std::optional<ExitStatus>, ProcessError> wait_for(std::chrono::milliseconds timeout);
    // Sends SIGKILL without waiting; wait() then reaps it. Does nothing when the child has already been reaped.
    base::Result<void, ProcessError> kill();

private:
    Process(pid_t pid, std::filesystem::path program) : pid_(pid), program_(std::move(program)) {}
    base::Result<void, ProcessError> send_signal(int signal);
    base::Result<void, ProcessError> check_owned() const;
    void kill_and_reap() noexcept;

    pid_t pid_ = -1;
    std::filesystem::path program_;
    // Set once the child has been reaped; its pid must not be signalled after that.
    std::optional<ExitStatus> status_;
    UniqueFd stdin_;
    UniqueFd stdout_;
    UniqueFd stderr_;
};

// Keeps every file and folder this process makes from now on to its user (umask 077), whatever umask it was started
// with, and gives the programs it starts from then on the umask it was started with: they make their files as the
// user's other programs do. Call before any thread; a later call changes nothing.
void keep_own_files_private();

// Starts `program` as Process::start does and lets it run on its own: nobody keeps a handle on it, it is not killed
// when the caller's objects go, and it outlives the program. A thread of this process reaps it when it ends, so it
// never stays behind as a zombie. Fails as Process::start does.
base::Result<void, ProcessError> start_detached(const std::filesystem::path& program, ProcessOptions options = {});

} // namespace platform
