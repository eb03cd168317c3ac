#pragma once
// Opens web addresses, Steam links and local files or folders with the desktop's default handler. The handler is
// started as a program with the address as one argument of its own (never through a shell), and it is handed
// exactly the text the caller gave, after that text has been checked.
#include "platform/process.h"

#include "base/io_error.h"
#include "base/result.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::shell {

// What the caller means to open; an address of another kind is refused.
enum class LinkKind {
    web,   // http and https
    steam, // steam
};

// The text does not parse as an absolute URL (or carries leading or trailing white space or control characters,
// which a handler might read as a file name).
struct NotAnAddress {
    std::string reason;
    // "not an address: <reason>"
    std::string to_string() const { return "not an address: " + reason; }
};

struct RefusedScheme {
    std::string scheme;
    // "refusing to open a <scheme> address"
    std::string to_string() const { return "refusing to open a " + scheme + " address"; }
};

// A path to open is not an absolute path of something that exists.
struct NotAPath {
    std::filesystem::path path;
    std::string reason;
    std::string to_string() const { return "cannot open " + path.string() + ": " + reason; }
};

// No default handler program was found on this desktop.
struct NoOpener {
    std::string to_string() const { return "no program opens links on this desktop (neither gio nor xdg-open)"; }
};

// The handler program could not be started; to_string() is the system's description of the reason.
struct OpenerNotStarted {
    base::IoError error;
    std::string to_string() const { return error.code.message(); }
};

// The handler program ended with a failure, for example because no program handles the link's scheme.
struct OpenerFailed {
    ExitStatus status;
    std::string detail; // the first line the program wrote to its error stream
    std::string to_string() const;
};

using OpenError = std::variant<NotAnAddress, RefusedScheme, NotAPath, NoOpener, OpenerNotStarted, OpenerFailed>;

std::string to_string(const OpenError& error);

// The program that opens things, and the arguments that come before the target: {"/usr/bin/gio", {"open"}}.
struct OpenerProgram {
    std::filesystem::path program;
    std::vector<std::string> leading_args = {};
    // Handed the target alone when `program` fails or cannot start: xdg-open behind gio, which on a bare desktop
    // reaches a browser that gio's own handlers do not know. None when there is no other opener.
    std::optional<std::filesystem::path> fallback = {};
};

// gio (as "gio open") when found in PATH, with xdg-open behind it when that is there too; else xdg-open alone;
// NoOpener otherwise.
base::Result<OpenerProgram, OpenError> find_system_opener();

class Opener {
public:
    // `wait` bounds how long open_* waits for the handler program to end and report failure; a handler still
    // running then is taken as started (some stay until the browser closes) and is reaped in the background.
    explicit Opener(OpenerProgram program, std::chrono::milliseconds wait = std::chrono::seconds(5))
        : program_(std::move(program)), wait_(wait)
    {
    }

    // The argument vector (after the program) that opens `url`: checks the text and its scheme first.
    base::Result<std::vector<std::string>, OpenError> url_arguments(std::string_view url, LinkKind kind) const;
    // The argument vector that opens an existing file or folder; the path must be absolute.
    base::Result<std::vector<std::string>, OpenError> path_arguments(const std::filesystem::path& path) const;

    // Opens `url` with the default handler for its scheme, through the fallback when the program fails. Blocks up
    // to the wait given at construction (twice with a fallback): call it from a worker thread, not the GUI thread.
    // Fails with the last opener's failure.
    base::Result<void, OpenError> open_url(std::string_view url, LinkKind kind) const;
    // Opens a file or folder with its default handler; blocks like open_url.
    base::Result<void, OpenError> open_path(const std::filesystem::path& path) const;

    const OpenerProgram& program() const { return program_; }

private:
    base::Result<void, OpenError> run(std::vector<std::string> args) const;
    base::Result<void, OpenError> run_program(const std::filesystem::path& program,
                                              std::vector<std::string> args) const;

    OpenerProgram program_;
    std::chrono::milliseconds wait_;
};

} // namespace platform::shell
