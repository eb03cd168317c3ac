/*
 * Launches a dedicated server and follows it to its end. SystemLauncher::spawn writes the plan's
 * files, opens the log and starts the program; the child it returns reads that log back through
 * LogReader, and ServerProcess pulls the lines into a masked ring. Nothing advances by itself:
 * console lines and the end are picked up only when pull_console, has_exited or poll_exit is
 * called. After terminate or detach the child is gone and polling finds nothing to do.
 */
#include "cs2-local-server/process/server_process.h"

#include "cs2-server-link/fs.h"
#include "cs2-server-link/rcon.h"

#include "base/input_file.h"
#include "base/utf8.h"

#include <algorithm>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace process = local_server::process;
using namespace std::chrono_literals;

namespace {

constexpr std::uint64_t max_unread = 1024 * 1024;
constexpr std::size_t max_line = 65536;

void remove_plan_files(const process::LaunchPlan& plan)
{
    for (const auto& file : plan.files)
        server_link::fs::remove_quietly(file.path);
}

// Sends "quit" over RCON with a 1 s connection budget; every failure is dropped: the grace time ends the server.
void send_rcon_quit(const process::RconTarget& target, std::uint16_t port)
{
    auto rcon = server_link::rcon::connect(target.host, port, target.password, 1s);
    if (rcon)
        (void)rcon->send_quit();
}

// The newest lines of one read, as many as the console shows, kept as views of the text read until it is done: a
// read of a megabyte of line feeds would otherwise make a million lines at once, of which the console keeps its last.
class NewestLines {
public:
    // The ring has its full size from the start, so push can take the remainder by its size
    // without a check for zero.
    NewestLines() : ring_(process::ServerProcess::console_lines) {}
    void push(std::string_view line)
    {
        ring_[pushed_ % ring_.size()] = line;
        ++pushed_;
    }
    // Walks from the oldest kept line to the newest. With 250 lines pushed into 200 slots, kept is
    // 200 and i runs from 50 to 249, so slots 50 to 199 come first and then 0 to 49. Only these
    // lines are copied and have invalid UTF-8 replaced; the overwritten ones cost nothing.
    std::vector<std::string> take() const
    {
        std::vector<std::string> lines;
        const std::size_t kept = std::min(pushed_, ring_.size());
        lines.reserve(kept);
        for (std::size_t i = pushed_ - kept; i < pushed_; ++i)
            lines.push_back(base::utf8_replace_invalid(ring_[i % ring_.size()]));
        return lines;
    }

private:
    std::vector<std::string_view> ring_;
    std::size_t pushed_ = 0;
};

// A whole line of at most `max_line` bytes, or a piece cut from a line that has no line feed yet: one trailing CR
// is the line end's, not the text's.
void push_line(NewestLines& lines, std::string_view line)
{
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    lines.push(line);
}

// The server this launcher started.
class SpawnedServer final : public process::ServerChild {
public:
    SpawnedServer(platform::Process child, process::LogReader log, std::optional<process::RconTarget> rcon,
        std::uint16_t port)
        : child_(std::move(child)), log_(std::move(log)), rcon_(std::move(rcon)), port_(port)
    {
    }
    ~SpawnedServer() override
    {
        if (collected_)
            return;
        // Still running and no longer followed (a detached handle): a thread reaps it when it ends, so that it
        // neither dies with this object nor stays a zombie.
        std::thread([child = std::move(child_)]() mutable { (void)child.wait(); }).detach();
    }

    std::vector<std::string> read_lines() override { return log_.read_lines(); }

    // A failed look counts as still running, so an end is reported only when a status was really
    // collected. The first end is kept in ended_ and returned by later calls.
    std::optional<process::ExitState> try_wait() override
    {
        if (ended_)
            return ended_;
        // Every call looks: a look is one waitpid, and a call that skipped it would report a server that died
        // since the last look as running, to a Start that then keeps the dead server's record.
        auto status = child_.try_wait();
        if (!status || !*status)
            return std::nullopt;
        collected_ = true;
        auto code = (*status)->code();
        // Exit code 3 gives Kind::code with 3; a server ended by SIGKILL (9) gives Kind::code with
        // 128 + 9 = 137 and signal 9.
        if (code == 0)
            ended_ = process::ExitState{process::ExitState::Kind::clean, 0};
        else
            // A server ended by a signal has no exit code; the signal number stands in for it.
            ended_ = process::ExitState{process::ExitState::Kind::code,
                                        code.value_or(128 + (*status)->signal().value_or(0)), (*status)->signal()};
        return ended_;
    }

    void quit() override
    {
        if (!rcon_)
            return;
        // The thread gets copies, because it is detached and may still be connecting when this
        // object is destroyed.
        auto target = *rcon_;
        auto port = port_;
        try {
            std::thread([target, port] {
                pthread_setname_np(pthread_self(), "server-quit");
                send_rcon_quit(target, port);
            }).detach();
        } catch (const std::system_error&) {
            // No thread could be started, so the request is sent from the caller's thread, which
            // then waits for the connection attempt.
            send_rcon_quit(target, port);
        }
    }

    // Blocks until the process is reaped. Once the end is collected the system may give the pid to
    // another process, so a second call must not send a signal.
    void kill() override
    {
        if (collected_)
            return;
        (void)child_.kill();
        (void)child_.wait();
        collected_ = true;
    }

    std::uint32_t pid() const override { return static_cast<std::uint32_t>(child_.pid()); }

private:
    platform::Process child_;
    process::LogReader log_;
    std::optional<process::RconTarget> rcon_;
    std::uint16_t port_;
    std::optional<process::ExitState> ended_;
    // True once the process has been reaped, by try_wait or by kill. Kept apart from ended_, which
    // kill leaves unset; the destructor needs it to know whether a reaping thread is still due.
    bool collected_ = false;
};

// Opens the log for the new server, keeping the previous one as "<log>.1". The log is private: the server echoes
// commands into it, and those carry tokens.
base::Result<std::pair<platform::UniqueFd, platform::UniqueFd>, base::IoError> open_log(const std::filesystem::path& log)
{
    // The order matters: the old log is moved away before the new one is created with O_TRUNC,
    // which would otherwise empty it. A failed rename is ignored, as on a first start there is no
    // log to keep.
    TRY(server_link::fs::create_parent_folders(log));
    auto kept = log;
    kept += ".1";
    ::rename(log.c_str(), kept.c_str());
    struct stat info {};
    // Usually the rename has left nothing under this name. If a symbolic link is still there it is
    // removed, since O_NOFOLLOW would make the open below fail on it.
    if (::lstat(log.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && ::unlink(log.c_str()) != 0)
        return base::unexpected(base::io_error_from_errno("remove", log));
    platform::UniqueFd writer(::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!writer.valid())
        return base::unexpected(base::io_error_from_errno("open", log));
    // The reader is the file just made: a name replaced since (by a pipe, a device or another file) is refused.
    auto opened = base::open_input_file(log);
    if (!opened)
        return base::unexpected(opened.error());
    struct stat made {};
    if (::fstat(writer.get(), &made) != 0)
        return base::unexpected(base::io_error_from_errno("open", log));
    // Device and inode together identify a file, so equal pairs prove that both descriptors refer
    // to the same one, whatever the name points to by now.
    if (made.st_dev != opened->stamp().device || made.st_ino != opened->stamp().inode)
        return base::unexpected(base::IoError{"open", log, std::make_error_code(std::errc::file_exists)});
    platform::UniqueFd reader(opened->release());
    return std::pair{std::move(writer), std::move(reader)};
}

// Tries the port by taking it and giving it back, so the answer holds only for that moment. For
// TCP the listen must succeed as well as the bind. Any failure, even to create the socket, reads
// as not free; port 0 reads as free, because the system then picks a port itself.
bool bind_free(int type, std::uint16_t port)
{
    int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && (type != SOCK_STREAM || ::listen(fd, 128) == 0);
    ::close(fd);
    return free;
}

} // namespace

// Reads from offset_ to the present end of the file, joins that to the unfinished line in
// partial_, and hands out the complete lines. The rest without a line feed waits in partial_ for
// the next call.
std::vector<std::string> process::LogReader::read_lines()
{
    NewestLines lines;
    struct stat info {};
    if (::fstat(file_.get(), &info) != 0)
        return {};
    auto length = static_cast<std::uint64_t>(info.st_size);
    // A file shorter than what was already read has been cut, so the held piece belongs to text
    // that no longer exists.
    if (length < offset_) {
        offset_ = 0;
        partial_.clear();
    }
    bool skip_broken_line = false;
    // With offset_ at 0 and a file of 3 MiB, reading resumes at 2 MiB. That point is probably
    // inside a line, so everything up to the first line feed is dropped; if the whole megabyte has
    // none, nothing of it is kept.
    if (length - offset_ > max_unread) {
        offset_ = length - max_unread;
        partial_.clear();
        skip_broken_line = true;
    }
    std::string fresh(static_cast<std::size_t>(length - offset_), '\0');
    std::size_t got = 0;
    // pread may return less than asked, hence the loop. A count of 0 means the file shrank after
    // fstat; the buffer is then cut to what really arrived, so no zero bytes reach the console.
    while (got < fresh.size()) {
        auto count = ::pread(file_.get(), fresh.data() + got, fresh.size() - got, static_cast<off_t>(offset_ + got));
        if (count < 0)
            return {};
        if (count == 0)
            break;
        got += static_cast<std::size_t>(count);
    }
    fresh.resize(got);
    offset_ += got;
    std::string_view rest(fresh);
    if (skip_broken_line) {
        auto end = rest.find('\n');
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    partial_ += rest;
    std::string_view pending(partial_);
    for (auto end = pending.find('\n'); end != std::string_view::npos; end = pending.find('\n')) {
        auto line = pending.substr(0, end);
        // A line of 150000 bytes becomes pieces of 65536, 65536 and 18928 bytes.
        if (line.size() > max_line)
            for (; !line.empty(); line.remove_prefix(std::min(max_line, line.size())))
                lines.push(line.substr(0, std::min(max_line, line.size())));
        else
            push_line(lines, line);
        pending.remove_prefix(end + 1);
    }
    // An unfinished line is cut as soon as it reaches 65536 bytes, so partial_ holds at most 65535
    // between calls, however long a server writes without a line feed.
    while (pending.size() > max_line - 1) {
        push_line(lines, pending.substr(0, max_line));
        pending.remove_prefix(max_line);
    }
    // The lines are views of what was read: they are made before the unfinished rest replaces it.
    auto made = lines.take();
    partial_ = std::string(pending);
    return made;
}

base::Result<std::unique_ptr<process::ServerChild>, base::IoError> process::SystemLauncher::spawn(const LaunchPlan& plan)
{
    // The files come first because the program may read them as soon as it runs. Each failure
    // below removes them again, including those written before the one that failed.
    for (const auto& file : plan.files)
        if (auto written = server_link::fs::write_atomically(file.path, file.text); !written) {
            remove_plan_files(plan);
            return base::unexpected(written.release_error());
        }
    platform::ProcessOptions options{.args = plan.arguments, .working_folder = plan.working_folder,
        .stdin_mode = platform::Stdio::null, .new_session = true};
    std::optional<LogReader> reader;
    platform::UniqueFd writer;
    if (plan.log) {
        auto log = open_log(*plan.log);
        if (!log) {
            remove_plan_files(plan);
            return base::unexpected(log.release_error());
        }
        // The options hold only the descriptor's number, so writer must stay open until
        // Process::start has returned. Both output streams go to this one file.
        writer = std::move(log->first);
        reader.emplace(std::move(log->second));
        options.stdout_mode = platform::Stdio::descriptor;
        options.stderr_mode = platform::Stdio::descriptor;
        options.stdout_descriptor = writer.get();
        options.stderr_descriptor = writer.get();
    } else {
        options.stdout_mode = platform::Stdio::null;
        options.stderr_mode = platform::Stdio::null;
    }
    auto child = platform::Process::start(plan.program, std::move(options));
    if (!child) {
        remove_plan_files(plan);
        return base::unexpected(child.release_error());
    }
    // Without a log the reader gets /dev/null, whose size is 0, so read_lines returns no lines and
    // needs no special case.
    if (!reader)
        reader.emplace(platform::UniqueFd(::open("/dev/null", O_RDONLY | O_CLOEXEC)));
    return std::unique_ptr<ServerChild>(
        std::make_unique<SpawnedServer>(child.release_value(), std::move(*reader), plan.rcon, plan.port));
}

// The displayed command is masked before it is stored, so neither command() nor the first console
// line shows the password.
base::Result<process::ServerProcess, base::IoError> process::ServerProcess::start(
    ServerLauncher& launcher, const LaunchPlan& plan, std::string password, std::string map, std::uint16_t port)
{
    auto child = TRY(launcher.spawn(plan));
    ServerProcess server;
    server.child_ = std::move(child);
    server.command_ = server_link::launch::masked_command_line(plan.program.string(), plan.arguments, password);
    server.console_.push_back("> " + server.command_);
    server.password_ = std::move(password);
    server.map_ = std::move(map);
    server.port_ = port;
    for (const auto& file : plan.files)
        server.removal_.push_back(file.path);
    return server;
}

process::ServerProcess process::ServerProcess::adopted(std::unique_ptr<ServerChild> child, std::string password,
    std::uint16_t port, std::vector<std::filesystem::path> removal)
{
    ServerProcess server;
    server.child_ = std::move(child);
    server.password_ = std::move(password);
    server.port_ = port;
    server.removal_ = std::move(removal);
    server.adopted_ = true;
    return server;
}

// A moved-from handle has no child and returns at once, so only the handle that now owns the
// server ends it. The files go last, when the server no longer runs.
process::ServerProcess::~ServerProcess()
{
    if (detached_ || !child_)
        return;
    if (!exit_ && !child_->try_wait()) {
        child_->quit();
        auto asked = std::chrono::steady_clock::now();
        while (!child_->try_wait() && std::chrono::steady_clock::now() - asked < 1s)
            std::this_thread::sleep_for(50ms);
    }
    finish();
    remove_files();
}

// Masking happens before a line enters console_. A secret remembered later therefore does not
// change lines already there.
bool process::ServerProcess::pull_console()
{
    if (!child_)
        return false;
    auto lines = child_->read_lines();
    for (auto& line : lines) {
        line = server_link::launch::mask_secret(line, password_);
        for (const auto& secret : secrets_)
            line = server_link::launch::mask_secret(line, secret);
        console_.push_back(std::move(line));
    }
    while (console_.size() > console_lines)
        console_.pop_front();
    return !lines.empty();
}

std::vector<std::string> process::ServerProcess::console_tail(std::size_t count) const
{
    auto first = console_.size() > count ? console_.end() - static_cast<std::ptrdiff_t>(count) : console_.begin();
    return {first, console_.end()};
}

// An empty text is refused, as is one already held, which keeps its old place in the order. The
// fifth distinct secret pushes out the first; password_ is stored separately and is never pushed
// out.
void process::ServerProcess::remember_secret(std::string secret)
{
    if (secret.empty() || std::find(secrets_.begin(), secrets_.end(), secret) != secrets_.end())
        return;
    secrets_.push_back(std::move(secret));
    if (secrets_.size() > max_secrets)
        secrets_.erase(secrets_.begin());
}

// Only the first request counts: asking again does not restart the 8 s.
void process::ServerProcess::request_quit()
{
    if (exit_ || quit_asked_ || !child_)
        return;
    child_->quit();
    quit_asked_ = std::chrono::steady_clock::now();
}

// Looks without recording. An end found here is parked in pending_exit_ for poll_exit, and once
// exit_ is set the answer is false, so each end is announced until it is recorded and not after.
bool process::ServerProcess::has_exited()
{
    if (exit_ || !child_)
        return false;
    if (pending_exit_)
        return true;
    if ((pending_exit_ = child_->try_wait()))
        return true;
    return quit_asked_ && std::chrono::steady_clock::now() - *quit_asked_ > quit_grace;
}

bool process::ServerProcess::poll_exit()
{
    bool lines = pull_console();
    if (exit_ || !child_)
        return lines;
    auto ended = pending_exit_ ? pending_exit_ : child_->try_wait();
    pending_exit_.reset();
    if (ended) {
        // exit_ is set before finish, which drops the watch only when an end is recorded. The
        // second pull fetches what the server wrote between the first pull and its end.
        exit_ = ended;
        pull_console();
        finish();
        remove_files();
        return true;
    }
    // The grace time is over. No exit_ is recorded here, that is left to a later look at the
    // child; clearing quit_asked_ keeps the next poll from forcing the end again and lets a new
    // quit be requested.
    if (quit_asked_ && std::chrono::steady_clock::now() - *quit_asked_ > quit_grace) {
        finish();
        quit_asked_.reset();
        return true;
    }
    return lines;
}

// An end recorded earlier is kept; by_launcher is entered only when there was none. detached_
// stops the destructor from repeating the work.
void process::ServerProcess::terminate(bool keep_files)
{
    finish();
    if (!exit_)
        exit_ = ExitState{ExitState::Kind::by_launcher, 0};
    if (keep_files)
        removal_.clear();
    else
        remove_files();
    detached_ = true;
    child_.reset();
}

void process::ServerProcess::detach()
{
    detached_ = true;
    child_.reset();
}

void process::ServerProcess::with_watch(const std::filesystem::path& home, const Processes& processes, bool whole_folder)
{
    // The watch gets a table of its own, so it does not depend on how long the caller's lives.
    watch_ = Watch{home, processes.fresh(), whole_folder};
}

// The child is ended first, so the scan after it looks for what it left behind. whole_folder is
// passed as `install`, which means the whole home but only dedicated servers. The watch stays
// until an end is recorded, since finish may run more than once.
void process::ServerProcess::finish()
{
    if (child_)
        child_->kill();
    if (!watch_ || !watch_->processes)
        return;
    auto pids = pids_in_home(*watch_->processes, watch_->home, watch_->whole_folder);
    if (!pids.empty())
        kill_in_home(*watch_->processes, watch_->home, watch_->whole_folder, pids);
    if (exit_)
        watch_.reset();
}

void process::ServerProcess::remove_files()
{
    for (const auto& path : removal_)
        server_link::fs::remove_quietly(path);
    // With the list empty, a second call removes nothing, even if a newer server has since written
    // files under the same names.
    removal_.clear();
}

bool process::tcp_port_free(std::uint16_t port)
{
    return bind_free(SOCK_STREAM, port);
}

bool process::udp_port_free(std::uint16_t port)
{
    return bind_free(SOCK_DGRAM, port);
}
