#include "platform/shell/single_instance.h"

#include "platform/unique_fd.h"

#include "base/file.h"
#include "base/hex.h"
#include "base/sha256.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <spdlog/spdlog.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace platform::shell {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::string_view magic = "MFSI";
// Far above any real command line; keeps a confused peer from making the first copy allocate without bound.
constexpr std::uint32_t max_strings = 4096;
constexpr std::size_t max_message = 1 << 20;
constexpr auto peer_read_timeout = std::chrono::seconds(2);
// How long a later start waits for a copy that is ending (killed, its last threads still finishing a disk write on
// a loaded machine) to let go of the lock, from when it is first seen ending.
constexpr auto ending_copy_wait = std::chrono::seconds(30);

base::IoError errno_error(std::string operation, fs::path path)
{
    return base::io_error_from_errno(std::move(operation), std::move(path));
}

base::Result<void, SingleInstanceError> check_app_id(const std::string& id)
{
    if (id.empty() || id.size() > 64)
        return base::unexpected(BadInstanceName{"the application id must have 1 to 64 characters"});
    for (char c : id) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '-' || c == '_';
        if (!plain)
            return base::unexpected(BadInstanceName{"the application id holds \"" + std::string(1, c) + "\""});
    }
    if (id == "." || id == "..")
        return base::unexpected(BadInstanceName{"the application id is a folder reference"});
    return {};
}

// Whoever can write into the folder can put a socket of their own in our place.
base::Result<void, SingleInstanceError> make_private_folder(const fs::path& folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return base::unexpected(errno_error("create", folder));
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        return base::unexpected(errno_error("examine", folder));
    if (!S_ISDIR(st.st_mode))
        return base::unexpected(FolderError(UnsafeFolder{folder, "it is not a folder"}));
    if (st.st_uid != ::getuid())
        return base::unexpected(FolderError(UnsafeFolder{folder, "it belongs to another user"}));
    if ((st.st_mode & 077) != 0)
        return base::unexpected(FolderError(UnsafeFolder{folder, "other users can reach it"}));
    return {};
}

// A socket's address, and the folder held open while the address names the socket through it.
struct SocketAddress {
    sockaddr_un address{};
    UniqueFd folder;
};

// The address of the socket at `path`. A path past what an address holds (a runtime or temporary folder deep in the
// tree) is reached through the folder's open descriptor, "/proc/self/fd/<n>/<name>", which names the same file as
// long as the descriptor is held: the socket stays in its private folder, where later starts look for it.
base::Result<SocketAddress, SingleInstanceError> socket_address(const fs::path& path)
{
    SocketAddress made;
    made.address.sun_family = AF_UNIX;
    std::string text = path.native();
    if (text.size() >= sizeof made.address.sun_path) {
        made.folder.reset(::open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!made.folder.valid())
            return base::unexpected(errno_error("open the socket's folder", path.parent_path()));
        text = "/proc/self/fd/" + std::to_string(made.folder.get()) + "/" + path.filename().native();
    }
    if (text.size() >= sizeof made.address.sun_path)
        return base::unexpected(BadInstanceName{"the socket path " + path.native() + " is too long"});
    std::memcpy(made.address.sun_path, text.c_str(), text.size() + 1);
    return made;
}

bool peer_is_this_user(int fd)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == ::getuid();
}

// The process that listens on the other end of a connected socket; 0 when the system does not say.
pid_t peer_pid(int fd)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 ? credentials.pid : 0;
}

// Whether the process has begun its end: its main thread is gone (a zombie, or dead) while what it held, its lock
// and socket among them, goes only when its last thread has ended.
bool is_ending(pid_t pid)
{
    if (pid <= 0)
        return false;
    auto text = base::read_file(fs::path("/proc") / std::to_string(pid) / "stat", 4096);
    if (!text)
        return true;
    auto close = text->rfind(')');
    if (close == std::string::npos || close + 2 >= text->size())
        return false;
    const char state = (*text)[close + 2];
    return state == 'Z' || state == 'X' || state == 'x';
}

void set_receive_timeout(int fd, std::chrono::milliseconds timeout)
{
    auto clamped = std::max(timeout, std::chrono::milliseconds(1));
    timeval value{time_t(clamped.count() / 1000), suseconds_t((clamped.count() % 1000) * 1000)};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &value, sizeof value);
}

void append_u32(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(char((value >> shift) & 0xff));
}

// magic, the number of strings, then each string as its length and bytes; the working folder comes first.
std::string encode(const std::vector<std::string>& args, const fs::path& working_folder)
{
    std::string out(magic);
    append_u32(out, std::uint32_t(args.size() + 1));
    append_u32(out, std::uint32_t(working_folder.native().size()));
    out += working_folder.native();
    for (const std::string& arg : args) {
        append_u32(out, std::uint32_t(arg.size()));
        out += arg;
    }
    return out;
}

bool send_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes.remove_prefix(size_t(sent));
    }
    return true;
}

bool receive_exactly(int fd, char* buffer, std::size_t size)
{
    while (size > 0) {
        ssize_t got = ::recv(fd, buffer, size, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        buffer += got;
        size -= size_t(got);
    }
    return true;
}

std::optional<std::uint32_t> receive_u32(int fd)
{
    unsigned char bytes[4];
    if (!receive_exactly(fd, reinterpret_cast<char*>(bytes), 4))
        return std::nullopt;
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

std::optional<SecondStart> receive_start(int fd)
{
    char header[4];
    if (!receive_exactly(fd, header, 4) || std::string_view(header, 4) != magic)
        return std::nullopt;
    auto count = receive_u32(fd);
    if (!count || *count == 0 || *count > max_strings)
        return std::nullopt;
    std::vector<std::string> strings;
    std::size_t total = 0;
    for (std::uint32_t i = 0; i < *count; ++i) {
        auto length = receive_u32(fd);
        if (!length || (total += *length) > max_message)
            return std::nullopt;
        std::string text(*length, '\0');
        if (!receive_exactly(fd, text.data(), text.size()))
            return std::nullopt;
        strings.push_back(std::move(text));
    }
    SecondStart start{{}, fs::path(strings.front())};
    start.args.assign(std::make_move_iterator(strings.begin() + 1), std::make_move_iterator(strings.end()));
    return start;
}

// Binds and listens; the caller holds the lock, so a socket file there is a dead copy's and goes.
base::Result<UniqueFd, SingleInstanceError> bind_listener(const fs::path& path)
{
    SocketAddress address = TRY(socket_address(path));
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return base::unexpected(errno_error("remove the stale socket", path));
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.valid())
        return base::unexpected(errno_error("create a socket for", path));
    if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&address.address), sizeof address.address) != 0)
        return base::unexpected(errno_error("bind", path));
    if (::listen(fd.get(), 16) != 0)
        return base::unexpected(errno_error("listen on", path));
    return fd;
}

// Whether `path` is still the file open as `fd`.
bool names_this_file(const fs::path& path, int fd)
{
    struct stat at_path {};
    struct stat open_file {};
    return ::lstat(path.c_str(), &at_path) == 0 && ::fstat(fd, &open_file) == 0 &&
           at_path.st_dev == open_file.st_dev && at_path.st_ino == open_file.st_ino;
}

// The copy that holds a data folder's lock, as it wrote itself into the lock file once its socket was bound.
struct Holder {
    std::uint32_t pid = 0;
    fs::path socket;
};

// Far above a process id and a socket path (at most 107 bytes).
constexpr std::uintmax_t max_holder_record = 4096;

std::string holder_record(const fs::path& socket)
{
    return std::to_string(::getpid()) + "\n" + socket.native() + "\n";
}

// Nothing while the holder has not written its record yet, or when the file holds anything else.
std::optional<Holder> read_holder(const fs::path& lock_path)
{
    auto text = base::read_file(lock_path, max_holder_record);
    if (!text || text->empty() || text->back() != '\n')
        return std::nullopt;
    std::string_view record(*text);
    record.remove_suffix(1);
    auto end_of_pid = record.find('\n');
    if (end_of_pid == std::string_view::npos || end_of_pid + 1 == record.size())
        return std::nullopt;
    Holder holder;
    auto [end, error] = std::from_chars(record.data(), record.data() + end_of_pid, holder.pid);
    if (error != std::errc() || end != record.data() + end_of_pid || holder.pid == 0)
        return std::nullopt;
    holder.socket = fs::path(std::string(record.substr(end_of_pid + 1)));
    if (!holder.socket.is_absolute())
        return std::nullopt;
    return holder;
}

// Writes the record into the lock file this copy holds; a start that reads it before it is whole waits and reads
// again.
base::Result<void, base::IoError> write_holder(int lock, const fs::path& lock_path, const fs::path& socket)
{
    std::string record = holder_record(socket);
    if (::ftruncate(lock, 0) != 0 || ::pwrite(lock, record.data(), record.size(), 0) != ssize_t(record.size()))
        return base::unexpected(errno_error("write", lock_path));
    return {};
}

// The errors of a folder that takes no writes: mounted read-only, full, past its quota, or closed to us.
bool refuses_writes(int error)
{
    return error == EROFS || error == ENOSPC || error == EDQUOT || error == EACCES || error == EPERM;
}

bool is_empty_file(int fd)
{
    struct stat status {};
    return ::fstat(fd, &status) == 0 && status.st_size == 0;
}

// A lock file opened only to meet its lock, where it cannot be written: its bytes are read by read_holder alone.
// Anything but a regular file there is no lock of ours, and the open never waits on it.
UniqueFd open_lock_to_read(const fs::path& path)
{
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat status {};
    if (fd.valid() && (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))) {
        fd.reset();
        errno = EINVAL;
    }
    return fd;
}

// Whether a copy for this data folder runs on the runtime folder's lock, its data folder having refused the lock
// when it started: a start that could write there now hands over to it all the same.
bool fallback_lock_is_held(const fs::path& path)
{
    UniqueFd fd = open_lock_to_read(path);
    return fd.valid() && ::flock(fd.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

// The folder of the instance's socket: in the session's runtime folder, or, where that takes no writes (mounted
// read-only, full), in the runtime folder made in the temporary folder, which starts of this session find again
// through the data folder's record of it.
base::Result<fs::path, SingleInstanceError> instance_folder(const std::string& app_id)
{
    const fs::path folder = TRY(runtime_dir()) / app_id;
    auto made = make_private_folder(folder);
    std::optional<base::IoError> refused;
    if (made) {
        // A folder an earlier run made before its disk became read-only is there, and still takes nothing.
        if (::access(folder.c_str(), W_OK) == 0 || !refuses_writes(errno))
            return folder;
        refused = errno_error("write in", folder);
    } else if (const auto* io = std::get_if<base::IoError>(&made.error()); io && refuses_writes(io->code.value())) {
        refused = *io;
    } else {
        return base::unexpected(made.release_error());
    }
    const fs::path fallback = TRY(temporary_runtime_dir()) / app_id;
    if (fallback == folder)
        return base::unexpected(std::move(*refused));
    spdlog::warn("shell.instance: the runtime folder takes no writes; the instance's socket lies in the temporary "
                 "folder's folder={} error={}",
                 fallback.parent_path().string(), refused->to_string());
    TRY(make_private_folder(fallback));
    return fallback;
}

enum class Connect { connected, not_there };

base::Result<Connect, SingleInstanceError> connect_to(int fd, const fs::path& path)
{
    auto made = socket_address(path);
    // A long path's folder that a copy which ended has removed holds no socket either.
    if (const auto* io = made ? nullptr : std::get_if<base::IoError>(&made.error()); io && io->code.value() == ENOENT)
        return Connect::not_there;
    SocketAddress address = TRY(std::move(made));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address.address), sizeof address.address) == 0)
        return Connect::connected;
    // The first copy holds the lock but has not bound yet, or is ending.
    if (errno == ENOENT || errno == ECONNREFUSED)
        return Connect::not_there;
    return base::unexpected(errno_error("connect to", path));
}

} // namespace

std::string instance_name(const fs::path& scope)
{
    if (scope.empty())
        return "instance";
    // One folder has one name however it is written: through a link, with "..", with a trailing "/".
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(scope, ec);
    if (ec)
        resolved = scope.lexically_normal();
    auto digest = base::sha256(base::ByteView(resolved.native()));
    return "instance-" + base::hex_encode(base::ByteView(digest.data(), 8));
}

bool another_copy_holds(const SingleInstanceError& error)
{
    return std::holds_alternative<ForeignPeer>(error) || std::holds_alternative<NoAnswer>(error) ||
           std::holds_alternative<ArgumentsWaiting>(error) || std::holds_alternative<StartTurnedAway>(error) ||
           std::holds_alternative<InstanceClosing>(error) || std::holds_alternative<HeldElsewhere>(error);
}

StartReply::StartReply(UniqueFd peer) : peer_(std::move(peer)) {}

void StartReply::taken() { answer('k'); }
void StartReply::turned_away() { answer('r'); }
void StartReply::closing() { answer('c'); }

// The first answer is the one the start hears; the connection ends with it.
void StartReply::answer(char code)
{
    if (!peer_.valid())
        return;
    send_all(peer_.get(), std::string_view(&code, 1));
    peer_.reset();
}

std::string to_string(const SingleInstanceError& error)
{
    return std::visit(
        [](const auto& kind) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(kind)>, FolderError>)
                return platform::to_string(kind);
            else
                return kind.to_string();
        },
        error);
}

struct SingleInstance::Impl {
    fs::path folder;
    fs::path socket_path;
    fs::path lock_path;
    UniqueFd lock;
    UniqueFd listener;
    // Written to end the listening thread.
    UniqueFd stop_read;
    UniqueFd stop_write;
    std::thread thread;
    std::function<void(SecondStart, StartReply)> on_second_start;
    // Held while a start is answered: once stop_taking() has set `closing`, no start is told it was taken.
    std::mutex answering;
    bool closing = false;
    std::optional<base::IoError> data_folder_refused;

    ~Impl()
    {
        if (thread.joinable()) {
            char byte = 1;
            [[maybe_unused]] ssize_t ignored = ::write(stop_write.get(), &byte, 1);
            thread.join();
        }
        listener.reset();
        // Still under the lock: no new first copy can have bound a socket of its own at this path yet. The lock
        // file goes last, so a start that opened it before sees it gone once it has the lock, and opens anew.
        ::unlink(socket_path.c_str());
        ::unlink(lock_path.c_str());
        lock.reset();
        // Only once empty: the files of a copy for another data folder, or of one just starting, keep it.
        ::rmdir(folder.c_str());
    }

    void serve()
    {
        for (;;) {
            pollfd watch[2] = {{listener.get(), POLLIN, 0}, {stop_read.get(), POLLIN, 0}};
            if (::poll(watch, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                spdlog::error("shell.instance: waiting for later starts failed error={}", std::strerror(errno));
                return;
            }
            if (watch[1].revents != 0)
                return;
            UniqueFd peer(::accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
            if (peer.valid())
                answer(std::move(peer));
        }
    }

    void answer(UniqueFd peer)
    {
        if (!peer_is_this_user(peer.get())) {
            spdlog::warn("shell.instance: a start of another user was turned away");
            return;
        }
        set_receive_timeout(peer.get(), peer_read_timeout);
        auto start = receive_start(peer.get());
        if (!start) {
            spdlog::warn("shell.instance: a later start sent no readable arguments");
            return;
        }
        // The arguments may carry a link's one-time code: only their number is logged.
        std::lock_guard guard(answering);
        if (closing) {
            spdlog::info("shell.instance: a later start was told this copy is closing");
            send_all(peer.get(), "c");
            return;
        }
        spdlog::info("shell.instance: a later start handed its arguments over args={}", start->args.size());
        on_second_start(std::move(*start), StartReply(std::move(peer)));
    }
};

SingleInstance::SingleInstance(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SingleInstance::SingleInstance(SingleInstance&&) noexcept = default;
SingleInstance& SingleInstance::operator=(SingleInstance&&) noexcept = default;
SingleInstance::~SingleInstance() = default;

base::Result<SingleInstance::Outcome, SingleInstanceError> SingleInstance::acquire(const SingleInstanceOptions& options)
{
    TRY(check_app_id(options.app_id));
    const fs::path folder = TRY(instance_folder(options.app_id));
    const std::string name = instance_name(options.scope);
    fs::path socket_path = folder / (name + ".sock");
    // With a data folder the lock lies there: every start for that folder meets it, whichever runtime folder its
    // session has (a second login, ssh, a service manager's), and finds the holder's socket in it.
    bool scoped = !options.scope.empty();
    // A data folder that takes no writes (a read-only file system, a full disk) must not keep the program from
    // starting: its lock then lies in the runtime folder under the data folder's name, where starts of this session
    // for the same folder meet it.
    const fs::path runtime_lock = folder / (name + ".lock");
    std::optional<base::IoError> refused;
    if (scoped && fallback_lock_is_held(runtime_lock))
        scoped = false;
    fs::path lock_path = scoped ? options.scope / "instance.lock" : runtime_lock;
    TRY(socket_address(socket_path));
    auto fall_back = [&](base::IoError why) {
        refused = std::move(why);
        scoped = false;
        lock_path = runtime_lock;
    };

    auto deadline = Clock::now() + options.timeout;
    // A copy that is ending holds the lock until its last thread has gone; it is waited for, once, a while longer.
    bool waited_for_an_ending_copy = false;
    auto ending = [&](pid_t pid) {
        if (!is_ending(pid))
            return false;
        if (!waited_for_an_ending_copy)
            deadline = std::max(deadline, Clock::now() + ending_copy_wait);
        waited_for_an_ending_copy = true;
        return Clock::now() < deadline;
    };
    UniqueFd lock;
    // Opened only for reading: a lock file on a folder that takes no writes.
    bool read_only_lock = false;
    for (;;) {
        if (!lock.valid()) {
            read_only_lock = false;
            TRY(make_private_folder(folder));
            if (scoped) {
                std::error_code ec;
                fs::create_directories(options.scope, ec);
                if (ec && refuses_writes(ec.value())) {
                    fall_back(base::IoError{"create", options.scope, ec});
                    continue;
                }
                if (ec)
                    return base::unexpected(base::IoError{"create", options.scope, ec});
            }
            lock.reset(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
            // A read-only file system still takes a lock on a file that is there, so a copy that holds it is met.
            if (!lock.valid() && scoped && refuses_writes(errno)) {
                base::IoError why = errno_error("open", lock_path);
                lock = open_lock_to_read(lock_path);
                if (!lock.valid()) {
                    fall_back(std::move(why));
                    continue;
                }
                read_only_lock = true;
            }
            // A copy that ended may have removed the folder, empty, between its making and this open.
            if (!lock.valid() && errno == ENOENT && Clock::now() < deadline)
                continue;
            if (!lock.valid())
                return base::unexpected(errno_error("open", lock_path));
        }
        // The lock is the claim: the kernel drops it when its holder dies, however it dies.
        if (::flock(lock.get(), LOCK_EX | LOCK_NB) == 0) {
            // A copy that ends removes its lock file while it holds it, so the file this start opened may be gone
            // from the folder by now: a lock on it claims nothing, and the path is opened afresh.
            if (!names_this_file(lock_path, lock.get())) {
                lock.reset();
                continue;
            }
            // The record goes in before the socket is bound: a later start that finds no socket yet waits for it.
            if (scoped && read_only_lock) {
                lock.reset();
                fall_back(base::IoError{"write", lock_path, std::make_error_code(std::errc::read_only_file_system)});
                continue;
            }
            if (scoped) {
                auto written = write_holder(lock.get(), lock_path, socket_path);
                if (!written && refuses_writes(written.error().code.value())) {
                    // A lock file this start made and could not fill goes, still under the lock.
                    if (is_empty_file(lock.get()))
                        ::unlink(lock_path.c_str());
                    lock.reset();
                    fall_back(std::move(written.error()));
                    continue;
                }
                if (!written)
                    return base::unexpected(std::move(written.error()));
            }
            auto impl = std::make_unique<Impl>();
            impl->folder = folder;
            impl->socket_path = socket_path;
            impl->lock_path = lock_path;
            impl->lock = std::move(lock);
            impl->data_folder_refused = std::move(refused);
            impl->listener = TRY(bind_listener(socket_path));
            return Outcome(SingleInstance(std::move(impl)));
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            return base::unexpected(errno_error("lock", lock_path));

        // The holder's socket: in its own runtime folder, which may not be this start's.
        std::optional<Holder> holder;
        if (scoped) {
            holder = read_holder(lock_path);
            if (!holder) {
                if (Clock::now() >= deadline)
                    return base::unexpected(NoAnswer{});
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
        }
        const fs::path& peer_path = holder ? holder->socket : socket_path;
        auto held_elsewhere = [&](std::string reason) {
            return base::unexpected(HeldElsewhere{options.scope, holder->pid, holder->socket, std::move(reason)});
        };
        UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (!fd.valid())
            return base::unexpected(errno_error("create a socket for", peer_path));
        auto connected = connect_to(fd.get(), peer_path);
        if (!connected && holder)
            return held_elsewhere(to_string(connected.error()));
        if (TRY(std::move(connected)) == Connect::connected) {
            if (!peer_is_this_user(fd.get()))
                return base::unexpected(ForeignPeer{});
            // A copy whose main thread is gone answers no more; its lock goes with its last thread.
            const pid_t peer = peer_pid(fd.get());
            if (ending(peer)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            if (!send_all(fd.get(), encode(options.args, options.working_folder)))
                return base::unexpected(errno_error("send the arguments to", peer_path));
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            set_receive_timeout(fd.get(), left);
            char ack = 0;
            errno = 0;
            if (receive_exactly(fd.get(), &ack, 1)) {
                if (ack == 'k')
                    return Outcome(HandedOver{});
                if (ack == 'c')
                    return base::unexpected(InstanceClosing{});
                if (ack == 'r')
                    return base::unexpected(StartTurnedAway{});
                return base::unexpected(NoAnswer{});
            }
            // Still open when the time ran out: the copy is stopped or busy, and reads them from the queue once it
            // runs on. A copy that closed the connection unanswered did not take them, unless it was ending all
            // along (killed while this start connected): this start may then be the first copy.
            const bool timed_out = errno == EAGAIN || errno == EWOULDBLOCK;
            if (ending(peer))
                continue;
            if (timed_out)
                return base::unexpected(ArgumentsWaiting{});
            return base::unexpected(NoAnswer{});
        }
        if (holder && ending(static_cast<pid_t>(holder->pid))) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        if (Clock::now() >= deadline && holder)
            return held_elsewhere("nothing answers on it");
        if (Clock::now() >= deadline)
            return base::unexpected(NoAnswer{});
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void SingleInstance::stop_taking()
{
    std::lock_guard guard(impl_->answering);
    impl_->closing = true;
}

const std::optional<base::IoError>& SingleInstance::data_folder_refused() const
{
    return impl_->data_folder_refused;
}

base::Result<void, base::IoError> SingleInstance::listen(std::function<void(SecondStart)> on_second_start)
{
    return listen([on_second_start = std::move(on_second_start)](SecondStart start, StartReply reply) {
        on_second_start(std::move(start));
        reply.taken();
    });
}

base::Result<void, base::IoError> SingleInstance::listen(std::function<void(SecondStart, StartReply)> on_second_start)
{
    if (impl_->thread.joinable())
        return {};
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return base::unexpected(errno_error("create a wake-up pipe for", impl_->socket_path));
    impl_->stop_read.reset(fds[0]);
    impl_->stop_write.reset(fds[1]);
    impl_->on_second_start = std::move(on_second_start);
    Impl* impl = impl_.get();
    impl_->thread = std::thread([impl] { impl->serve(); });
    return {};
}

} // namespace platform::shell
