#pragma once
// A log sink that writes to one file per day (UTC) in a folder, named "<prefix>.<YYYY-MM-DD>.<suffix>", and keeps
// both the folder's count of such files and each file's size bounded.
#include "base/io_error.h"
#include "base/result.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <spdlog/sinks/base_sink.h>
#include <string>

namespace base {

// How large one day's log file may grow. A week of files at this size is little on any disk, and no day of normal
// use comes near it: only a flood of lines (a fault repeated without end) does, and that flood is better cut short.
inline constexpr std::uint64_t log_file_limit = std::uint64_t{16} << 20;

struct DailyFileOptions {
    std::filesystem::path folder; // must exist
    std::string prefix; // "launcher"
    std::string suffix; // "log"
    // At most this many files starting with the prefix and ending with the suffix stay in the folder, the file
    // being written included; the oldest by creation time go first. 0 keeps them all.
    std::size_t max_files = 0;
    // A day's file takes lines while it stays within this many bytes, then one last line saying that it is full,
    // and nothing more until the next day's file; 0 sets no limit. Lines below the error level take only the
    // first three quarters of it (`log_others_share`), then one line saying so: the last quarter is kept for
    // errors, so that a flood of warnings cannot keep a later error out of the day's file. A file that a start
    // finds already full (an earlier run of the same day filled it) gets those lines once more at most.
    std::uint64_t max_file_bytes = log_file_limit;
};

// The last line of a full day's file.
std::string log_full_text(std::uint64_t limit);

// The bytes of a day's file of `limit` bytes that lines below the error level may take, and the line that says
// they are taken.
std::uint64_t log_others_share(std::uint64_t limit);
std::string log_others_full_text(std::uint64_t limit);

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
    // failure is reported through spdlog's error handler, and the next line tries again. A line that would leave no
    // room for the last line within the file's limit is dropped, and the last line is written in its place; a
    // line below the error level is measured so against its share of the limit.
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
    // Writes the formatted line and counts its bytes; throws spdlog's error when the file takes it not whole.
    void write(const spdlog::memory_buf_t& line);
    // A line of the sink's own (that the file is full, or full for lines other than errors), in the layout of
    // `message`.
    spdlog::memory_buf_t last_line(const spdlog::details::log_msg& message, const std::string& text);

    DailyFileOptions options_;
    File file_;
    std::chrono::sys_days day_ {};
    std::uint64_t written_ = 0; // bytes in today's file, those of earlier runs included
    bool full_ = false; // today's file has its last line
    bool others_full_ = false; // today's file takes errors only
};

} // namespace base
