#pragma once
// The program-wide log set-up. A log event is a sentence led by its area and operation, with fields appended as
// key=value: spdlog::info("server.start: the server is ready port={}", port).
#include "base/daily_file_sink.h"
#include "base/io_error.h"
#include "base/result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <spdlog/common.h>
#include <string>

namespace base {

enum class StderrCopy {
    off,
    on, // every line also goes to stderr, in colour unless NO_COLOR is set
};

struct LogOptions {
    std::filesystem::path folder; // created with its parents when missing; empty: no log file
    std::string prefix; // daily files are named "<prefix>.<YYYY-MM-DD>.<suffix>" (UTC date)
    std::string suffix;
    // Applies when SPDLOG_LEVEL is unset or names no valid level for all loggers.
    spdlog::level::level_enum default_level = spdlog::level::info;
    StderrCopy stderr_copy = StderrCopy::off;
    // Log files kept in the folder, today's included; 0 keeps them all.
    std::size_t max_files = 0;
    // Bytes one day's file may take, its last line ("log.limit: ...") included; 0 sets no limit.
    std::uint64_t max_file_bytes = log_file_limit;
};

// Installs the default logger, writing to today's file in the folder (and to stderr when asked), with the level
// filter read from SPDLOG_LEVEL ("debug", or per logger: "warn,http=debug"). Returns the error of creating the
// folder or opening the file; the previous default logger then stays in place.
Result<void, IoError> init_logging(const LogOptions& options);

} // namespace base
