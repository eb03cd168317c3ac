#pragma once
// One running copy of the program per user and data folder: the first start locks the data folder and listens on a
// Unix socket in its own runtime folder; a later start for the same data folder, from whatever session or runtime
// folder, hands its arguments and working folder over and ends. Copies for other data folders (another HOME, say)
// run side by side. Only a peer of the same user is believed, on either side of the socket.
#include "platform/known_folders.h"
#include "platform/unique_fd.h"

#include "base/io_error.h"
#include "base/result.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform::shell {

// What a later start handed over.
struct SecondStart {
    std::vector<std::string> args;
    std::filesystem::path working_folder;
};

// The running copy belongs to another user, or answers as one.
struct ForeignPeer {
    std::string to_string() const { return "the running instance belongs to another user"; }
};

// The running copy neither took the connection nor named its socket in time: nothing was handed over.
struct NoAnswer {
    std::string to_string() const { return "the running instance did not take the arguments"; }
};

// The running copy's socket took the connection and the arguments, but the copy did not confirm in time: it is
// stopped, too busy to answer, or has not come to act on them yet. The arguments wait in its socket's queue, and it
// reads them once it runs on (unless it ends first).
struct ArgumentsWaiting {
    std::string to_string() const
    {
        return "the running instance does not answer; this start's arguments wait for it and reach it once it runs on";
    }
};

// The running copy turned this start away: as many starts as it lets wait wait already for it. Nothing was handed
// over.
struct StartTurnedAway {
    std::string to_string() const
    {
        return "the running instance turned this start away: as many starts as it lets wait wait for it already";
    }
};

// The running copy is closing and takes no more arguments: nothing was handed over, and a start once it has ended
// becomes the running copy.
struct InstanceClosing {
    std::string to_string() const { return "the running instance is closing and takes no arguments"; }
};

// The data folder is locked by a running copy whose socket this start cannot reach: one of another session whose
// runtime folder is closed to it, say.
struct HeldElsewhere {
    std::filesystem::path data_folder;
    std::uint32_t pid = 0;
    std::filesystem::path socket;
    std::string reason;
    std::string to_string() const
    {
        return "the launcher already runs for " + data_folder.string() + " as process " + std::to_string(pid) +
               ", and its socket " + socket.string() + " cannot be reached: " + reason;
    }
};

// The application id would not make a safe file name, or the socket path would be too long.
struct BadInstanceName {
    std::string reason;
    std::string to_string() const { return "cannot name the instance socket: " + reason; }
};

using SingleInstanceError =
    std::variant<FolderError, base::IoError, ForeignPeer, NoAnswer, ArgumentsWaiting, StartTurnedAway, InstanceClosing,
                 HeldElsewhere, BadInstanceName>;

// Whether the error says that another copy holds the instance (it could not be handed the arguments, or has not
// confirmed them), rather than that the claim could not be made at all.
bool another_copy_holds(const SingleInstanceError& error);

std::string to_string(const SingleInstanceError& error);

struct SingleInstanceOptions {
    // Names the instance: letters, digits, ".", "-" and "_", at most 64 characters.
    std::string app_id = {};
    // The data folder the copy works in: only starts for the same folder are one instance, and its lock,
    // "instance.lock", lies there (the folder is made when missing), so a start with another runtime folder finds
    // it too. A data folder that takes no writes (read-only, full) has the lock in the runtime folder instead, named
    // as the socket is, where the starts of this session for the same folder meet it. Empty: one instance for the
    // user, its lock in the runtime folder.
    std::filesystem::path scope = {};
    // The arguments to hand over when another copy runs (the program's own, argv[0] included as the caller sees
    // fit).
    std::vector<std::string> args = {};
    std::filesystem::path working_folder = {};
    // How long a later start waits for the running copy: to bind its socket, and to confirm the hand-over.
    std::chrono::milliseconds timeout = std::chrono::seconds(5);
};

// The base name of an instance's socket file (and of its lock without a scope) in "<runtime dir>/<app id>":
// "instance" without a scope,
// else "instance-" and the first 16 hexadecimal digits of the SHA-256 of the scope's path, links and ".." resolved.
std::string instance_name(const std::filesystem::path& scope);

// The answer a later start waits for once it has handed its arguments over, given once from any thread, as late as
// the copy likes (the start waits for it until its timeout): that its arguments were taken, that it was turned away,
// or that the copy is closing. A reply that goes unanswered ends the connection, and the start hears that nothing
// took its arguments.
class StartReply {
public:
    explicit StartReply(UniqueFd peer);
    StartReply(StartReply&&) noexcept = default;
    StartReply& operator=(StartReply&&) noexcept = default;
    ~StartReply() = default;

    void taken();
    void turned_away();
    void closing();

private:
    void answer(char code);
    UniqueFd peer_;
};

// The first copy's claim. Holds the lock file and the socket; destroying it stops listening and removes the
// socket and lock files (and the app id's folder once empty), so nothing is left behind and the next start becomes
// the first copy.
class SingleInstance {
public:
    // Returned by acquire() in a later start, after the running copy confirmed it took the arguments. The
    // caller ends the process with status 0.
    struct HandedOver {};
    using Outcome = std::variant<SingleInstance, HandedOver>;

    // Claims the instance or hands the arguments to the copy that holds it. The folder "<runtime dir>/<app id>"
    // is created with mode 0700 and refused (UnsafeFolder) when it is a link, another user's, or open to others;
    // where the session's runtime folder takes no writes (read-only, full), the one temporary_runtime_dir() gives
    // serves in its place.
    // A socket file left by a copy that died is replaced. Fails with the error of the folder, socket or lock; with
    // ForeignPeer when the socket's owner is another user; with HeldElsewhere when the copy that holds the data
    // folder names a socket this start cannot connect to; with NoAnswer when the running copy neither binds nor
    // takes the connection within the timeout; with ArgumentsWaiting when it took them but did not confirm in time;
    // with InstanceClosing when it is closing and takes none.
    static base::Result<Outcome, SingleInstanceError> acquire(const SingleInstanceOptions& options);

    SingleInstance(SingleInstance&&) noexcept;
    SingleInstance& operator=(SingleInstance&&) noexcept;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    // Starts answering later starts: each one's arguments go to `on_second_start`, called on a thread of this
    // object (post to the GUI thread from there), one start at a time. Later starts that arrived before this call
    // wait in the socket's queue until it is made. Fails when the thread's wake-up pipe cannot be made; a second
    // call changes nothing.
    base::Result<void, base::IoError> listen(std::function<void(SecondStart)> on_second_start);
    // The same, with each start's reply left to `on_second_start`: the start is told its arguments were taken only
    // once the reply says so (when they are acted on, say), so that a copy that closes in between tells it so.
    base::Result<void, base::IoError> listen(std::function<void(SecondStart, StartReply)> on_second_start);

    // The copy is closing: from now on a later start is answered so (InstanceClosing) and nothing more goes to
    // `on_second_start`, so that no start is told its arguments were taken when nothing will act on them. A start
    // being handed to `on_second_start` during the call is handed first; the replies it keeps are its to answer.
    // Callable from any thread; the lock stays held until the object goes.
    void stop_taking();

    // Why the lock lies in the runtime folder rather than the data folder: the data folder took no writes (a
    // read-only file system, a full disk), so nothing this copy keeps there will last. Empty when the lock lies in
    // the data folder, or no data folder was given.
    const std::optional<base::IoError>& data_folder_refused() const;

    struct Impl;

private:
    explicit SingleInstance(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace platform::shell
