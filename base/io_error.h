#pragma once
// The error of a failed file or OS operation: what was attempted, on which path, and the OS's reason.
#include <filesystem>
#include <string>
#include <system_error>

namespace base {

struct IoError {
    std::string operation; // "open", "write", "rename", ...
    std::filesystem::path path;
    std::error_code code;

    // "could not <operation> <path>: <reason>"
    std::string to_string() const;
};

// An IoError from the current errno.
IoError io_error_from_errno(std::string operation, std::filesystem::path path);

} // namespace base
