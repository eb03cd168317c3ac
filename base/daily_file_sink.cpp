/*
 * Writes log lines to a file per UTC day, limiting how many files stay and how far each grows.
 * Opening the sink and the first line of another day both go through open_day, which prunes the
 * folder, opens the file and resets the byte count and the two "full" flags. Each line is then
 * formatted and measured against that count before it is written. The state has no lock of its own
 * here: spdlog's base_sink holds its mutex around sink_it_ and flush_.
 */
#include "base/daily_file_sink.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <fmt/format.h>
#include <optional>
#include <spdlog/common.h>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Candidate {
    std::filesystem::path path;
    std::int64_t created_ns;
};

// Creation time where the file system records one, else the last change of the contents.
std::int64_t creation_time_ns(const fs::path& path)
{
    struct statx info { };
    // A symbolic link is measured itself, not its target. A failure yields 0, which prune sorts as
    // the oldest.
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &info) != 0)
        return 0;
    const statx_timestamp& t = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
    return t.tv_sec * 1'000'000'000LL + t.tv_nsec;
}

// Links and entries whose status cannot be read are left out. The middle of the name is not
// checked, so a regular file with the right start and end counts whatever stands between.
bool is_counted(const fs::directory_entry& entry, const std::string& prefix, const std::string& suffix)
{
    std::error_code ec;
    if (entry.symlink_status(ec).type() != fs::file_type::regular)
        return false;
    std::string name = entry.path().filename().string();
    return name.starts_with(prefix) && name.ends_with(suffix);
}

} // namespace

std::string base::daily_file_name(
    const std::string& prefix, const std::string& suffix, std::chrono::system_clock::time_point when)
{
    std::chrono::year_month_day date { std::chrono::floor<std::chrono::days>(when) };
    return fmt::format("{}.{:04}-{:02}-{:02}.{}", prefix, static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), suffix);
}

base::Result<std::shared_ptr<base::DailyFileSink>, base::IoError> base::DailyFileSink::open(DailyFileOptions options)
{
    // The constructor is private, which rules out std::make_shared. The first file is opened
    // before the sink is handed out, so file_ is set by the time a line arrives.
    std::shared_ptr<DailyFileSink> sink(new DailyFileSink(std::move(options)));
    TRY(sink->open_day(std::chrono::system_clock::now()));
    return sink;
}

base::DailyFileSink::DailyFileSink(DailyFileOptions options)
    : options_(std::move(options))
{
}

base::Result<void, base::IoError> base::DailyFileSink::open_day(std::chrono::system_clock::time_point when)
{
    prune();
    fs::path path = options_.folder / daily_file_name(options_.prefix, options_.suffix, when);
    File file(std::fopen(path.c_str(), "ae"));
    // Returning before any member changes leaves the old file, its day and its count in use, so
    // sink_it_ can still write there and try again at the next line.
    if (!file)
        return unexpected(io_error_from_errno("open", path));
    // Appending: what earlier runs of the day wrote counts against the limit too.
    struct stat status { };
    std::uint64_t size = ::fstat(::fileno(file.get()), &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
    file_ = std::move(file);
    day_ = std::chrono::floor<std::chrono::days>(when);
    written_ = size;
    full_ = false;
    others_full_ = false;
    return {};
}

void base::DailyFileSink::prune() const
{
    if (options_.max_files == 0)
        return;
    // Pruning is housekeeping: a folder that cannot be listed or a file that cannot be removed must not keep the
    // program from logging, so errors here are ignored.
    std::error_code ec;
    // The list is gathered before anything is removed, because removals during a directory walk
    // may or may not show up in it.
    std::vector<Candidate> files;
    for (fs::directory_iterator it(options_.folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (is_counted(*it, options_.prefix, options_.suffix))
            files.push_back({ it->path(), creation_time_ns(it->path()) });
    }
    if (files.size() < options_.max_files)
        return;
    std::sort(files.begin(), files.end(), [](const Candidate& a, const Candidate& b) {
        return a.created_ns != b.created_ns ? a.created_ns < b.created_ns : a.path < b.path;
    });
    // Leaves room for the file about to be opened.
    std::size_t excess = files.size() - (options_.max_files - 1);
    for (std::size_t i = 0; i < excess; ++i)
        fs::remove(files[i].path, ec);
}

std::string base::log_full_text(std::uint64_t limit)
{
    return fmt::format("log.limit: this log file has reached its limit of {} bytes; nothing more is written to it "
                       "until the next day's file",
                       limit);
}

std::uint64_t base::log_others_share(std::uint64_t limit)
{
    // Subtracting a quarter avoids the overflow that multiplying by three could cause. A limit of
    // 16777216 gives 12582912.
    return limit - limit / 4;
}

std::string base::log_others_full_text(std::uint64_t limit)
{
    return fmt::format("log.limit: this log file has reached {} bytes, the part of its limit of {} bytes that lines "
                       "other than errors may take; only errors are written to it until the next day's file",
                       log_others_share(limit), limit);
}

void base::DailyFileSink::sink_it_(const spdlog::details::log_msg& message)
{
    // Held back until the end, so that the line reaches the previous file before the failure is
    // thrown.
    std::optional<IoError> rotate_error;
    if (std::chrono::floor<std::chrono::days>(message.time) != day_) {
        if (auto opened = open_day(message.time); !opened)
            rotate_error = opened.error();
    }
    const bool error = message.level >= spdlog::level::err;
    if (!full_ && (error || !others_full_)) {
        spdlog::memory_buf_t line;
        formatter_->format(message, line);
        const std::uint64_t limit = options_.max_file_bytes;
        // The lines other than errors stop at their share, the last line saying so taken from the errors' room.
        const std::uint64_t room = error || limit == 0 ? limit : log_others_share(limit);
        // Far from the limit the last line is not built: its length is well under this.
        constexpr std::uint64_t room_for_last_line = 1024;
        // A bound of 0 means no limit. written_ may already be past `within`, through errors or an
        // earlier run, so it is compared first to keep the unsigned subtraction from wrapping.
        auto fits = [&](std::uint64_t bytes, std::uint64_t within) {
            return within == 0 || (written_ <= within && bytes <= within - written_);
        };
        if (fits(line.size() + room_for_last_line, room)) {
            write(line);
        } else if (!error) {
            // The first such line to come within 1024 bytes of the share closes it, even if that
            // line still fits and is written. The closing line is measured against the whole
            // limit.
            others_full_ = true;
            spdlog::memory_buf_t last = last_line(message, log_others_full_text(limit));
            if (fits(line.size() + last.size(), room))
                write(line);
            if (fits(last.size(), limit))
                write(last);
        } else {
            // Errors go on, unlike the other lines, while the closing line would still fit after
            // them. With 500 bytes left and a closing line of 200, an error of 250 is written; a
            // second one is replaced by the closing line.
            spdlog::memory_buf_t last = last_line(message, log_full_text(limit));
            if (fits(line.size() + last.size(), limit)) {
                write(line);
            } else {
                full_ = true;
                if (fits(last.size(), limit))
                    write(last);
            }
        }
    }
    if (rotate_error)
        spdlog::throw_spdlog_ex(rotate_error->to_string());
}

void base::DailyFileSink::write(const spdlog::memory_buf_t& line)
{
    if (std::fwrite(line.data(), 1, line.size(), file_.get()) != line.size() || std::fflush(file_.get()) != 0)
        spdlog::throw_spdlog_ex("could not write a log line", errno);
    written_ += line.size();
}

spdlog::memory_buf_t base::DailyFileSink::last_line(const spdlog::details::log_msg& message, const std::string& text)
{
    // Time, logger name and thread are taken from the message that set it off. log_msg only views
    // the name and text, so both must live until the line is formatted.
    spdlog::details::log_msg last(message.time, {}, message.logger_name, spdlog::level::warn, text);
    last.thread_id = message.thread_id;
    spdlog::memory_buf_t line;
    formatter_->format(last, line);
    return line;
}

void base::DailyFileSink::flush_()
{
    // write already flushes after each line, so normally nothing is waiting here.
    std::fflush(file_.get());
}
