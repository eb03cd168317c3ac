#pragma once
// The install engine's one error value. It carries no message: the detail of a failure goes to the log where it
// happens, and callers decide only by the kind (an exit code, a failure screen).
#include "base/io_error.h"

#include <cstdint>
#include <string>
#include <system_error>
#include <variant>

namespace setup {

struct NoSpace {
    std::uint64_t missing_bytes = 0;
    std::string to_string() const { return "NoSpace { missing_bytes: " + std::to_string(missing_bytes) + " }"; }
    bool operator==(const NoSpace&) const = default;
};
struct DiskFull {
    std::string to_string() const { return "DiskFull"; }
    bool operator==(const DiskFull&) const = default;
};
struct NotWritable {
    std::string to_string() const { return "NotWritable"; }
    bool operator==(const NotWritable&) const = default;
};
struct CorruptPayload {
    std::string to_string() const { return "CorruptPayload"; }
    bool operator==(const CorruptPayload&) const = default;
};
struct InstallerFailed {
    std::int32_t code = 0;
    // The last line the installer wrote before it ended, for the player; empty when it wrote none.
    std::string said = {};
    std::string to_string() const { return "InstallerFailed { code: " + std::to_string(code) + " }"; }
    bool operator==(const InstallerFailed&) const = default;
};
struct UninstallFailed {
    std::int32_t code = 0;
    std::string to_string() const { return "UninstallFailed { code: " + std::to_string(code) + " }"; }
    bool operator==(const UninstallFailed&) const = default;
};
struct TakeoverFailed {
    std::string to_string() const { return "TakeoverFailed"; }
    bool operator==(const TakeoverFailed&) const = default;
};
struct TakeoverLeft {
    std::string folder;
    std::string to_string() const { return "TakeoverLeft { folder: " + folder + " }"; }
    bool operator==(const TakeoverLeft&) const = default;
};
struct Io {
    std::string to_string() const { return "Io"; }
    bool operator==(const Io&) const = default;
};
// The launcher's installer put the carried launcher in place, but the editor meant to come with it could not be
// put in place after it; the editor that was there, if any, stays as it was. `cause` is how that step failed.
struct EditorNotPlaced {
    enum class Cause : std::uint8_t { DiskFull, NotWritable, Io };
    std::string launcher_version;
    Cause cause = Cause::Io;
    std::string to_string() const;
    bool operator==(const EditorNotPlaced&) const = default;
};

using SetupError = std::variant<NoSpace, DiskFull, NotWritable, CorruptPayload, InstallerFailed, UninstallFailed,
                                TakeoverFailed, TakeoverLeft, Io, EditorNotPlaced>;

std::string to_string(const SetupError& error);

namespace run {

// By the failure's kind alone: permission denied and a read-only file system give NotWritable, a full disk (or
// quota) gives DiskFull, every other kind Io.
SetupError error_from_io(const std::error_code& code);
inline SetupError error_from_io(const base::IoError& error) { return error_from_io(error.code); }

} // namespace run

} // namespace setup
