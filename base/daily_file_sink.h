#pragma once
// A log sink that writes to one file per day (UTC) in a folder, named "<prefix>.<YYYY-MM-DD>.<suffix>", and keeps
// the folder's count of such files bounded.
#include "base/io_error.h"
#include "base/result.h"

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <spdlog/sinks/base_sink.h>
#include <string>

namespace base {

struct DailyFileOptions {
    std::filesystem::path folder; // must exist
    std::string prefix; // "launcher"
    std::string suffix; // "log"
    // At most this many files starting with the prefix and ending with the suffix stay in the folder, the file
    // being written included; the oldest by creation time go first. 0 keeps them all.
    std::size_t max_files = 0;
};

// "<prefix>.<YYYY-MM-DD>.<suffix>" for the UTC day of `when`.
std::string daily_file_name(
    const std::string& prefix, const std::string& suffix, std::chrono::system_clock::time_point when);

class DailyFileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    // Prunes the folder and opens today's file for appending (created when missing); the error says why the file
    // could not be opened.
    static Result<std::shared_ptr<DailyFileSink>, IoError> open(DailyFileOptions options);

protected:
    // Each line is written to the file of its own timestamp's day and flushed at once, so a crash loses no line
    // already logged. If the next day's file cannot be opened, the line still goes to the previous file, the
    // failure is reported through spdlog's error handler, and the next line tries again.
    void sink_it_(const spdlog::details::log_msg& message) override;
    void flush_() override;

private:
    struct CloseFile {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    using File = std::unique_ptr<std::FILE, CloseFile>;

    explicit DailyFileSink(DailyFileOptions options);
    // Prunes, then opens the file of `when`'s day in place of the current one.
    Result<void, IoError> open_day(std::chrono::system_clock::time_point when);
    void prune() const;

    DailyFileOptions options_;
    File file_;
    std::chrono::sys_days day_ {};
};

} // namespace base
