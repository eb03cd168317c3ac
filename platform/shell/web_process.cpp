/*
 * Tells a window's web process apart by comparing the program's descendants before and after a
 * load, then weighs its resident size against a limit. WebProcessWatch gathers figures as pages
 * start and finish, and over_limit turns them into the answer whether the next page should move to
 * a fresh process. CrashReloads is separate: it counts recent reloads in a sliding window of time.
 */
#include "platform/shell/web_process.h"

#include "platform/process_list.h"
#include "platform/resident_size.h"

#include <algorithm>
#include <spdlog/spdlog.h>
#include <unistd.h>
#include <vector>

namespace platform::shell {

namespace {

std::vector<pid_t> web_processes()
{
    auto found = find_descendants_by_name(::getpid(), web_process_name);
    if (!found) {
        spdlog::warn("shell.memory: the processes could not be listed error={}", found.error().to_string());
        return {};
    }
    return std::move(*found);
}

double megabytes(std::uint64_t bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

} // namespace

std::uint64_t limit_bytes(const WebProcessLimit& limit, std::uint64_t start_bytes)
{
    auto grown = static_cast<std::uint64_t>(double(start_bytes) * std::max(limit.growth, 0.0));
    return std::max(grown, start_bytes + limit.least_growth);
}

std::optional<pid_t> process_started_by(const std::function<void()>& load)
{
    std::vector<pid_t> before = web_processes();
    load();
    std::vector<pid_t> fresh;
    for (pid_t pid : web_processes())
        if (std::find(before.begin(), before.end(), pid) == before.end())
            fresh.push_back(pid);
    if (fresh.size() != 1)
        return std::nullopt;
    return fresh.front();
}

void WebProcessWatch::around_load(const std::function<void()>& load)
{
    // With a known process the lists are not compared: a load that starts no new one would give
    // nothing and make the watch forget the pid.
    if (pid_) {
        load();
        return;
    }
    process_replaced(process_started_by(load));
}

void WebProcessWatch::process_replaced(std::optional<pid_t> pid)
{
    // The start figure and the time of the last move stay, so a fresh process is held to the same
    // limit as the one before it.
    pid_ = pid;
    // What a fresh process adds after its first page has loaded (its first drawing, the caches it starts) is no
    // measure of that page.
    page_bytes_.reset();
    left_added_ = 0;
    if (pid_ || unknown_logged_)
        return;
    spdlog::info("shell.memory: the window's web process is not told apart; its size is not bounded label={}", label_);
    unknown_logged_ = true;
}

void WebProcessWatch::page_started()
{
    std::optional<std::uint64_t> now = pid_ ? resident_bytes(*pid_) : std::nullopt;
    // The sizes are unsigned, so a process that shrank counts as 0 rather than wrapping round to a
    // huge growth.
    left_added_ = now && page_bytes_ && *now > *page_bytes_ ? *now - *page_bytes_ : 0;
    page_bytes_ = now;
    // Told here, as the page is left, rather than when the limit is next asked: a page left by going back in
    // history asks nothing, and the page after it would hide what it took.
    if (limit_.page_growth > 0 && left_added_ >= limit_.page_growth)
        heavy_left_ = true;
}

bool WebProcessWatch::over_limit(std::string_view uri, std::chrono::steady_clock::time_point at)
{
    if (!pid_)
        return false;
    auto now = resident_bytes(*pid_);
    if (!now)
        return false;
    if (last_move_ && at - *last_move_ < limit_.least_interval && !heavy_left_)
        return false;
    if (!start_bytes_) {
        if (first_page_loaded_) {
            start_bytes_ = *now;
            spdlog::info("shell.memory: the web process as the first page is left label={} resident_mb={:.1f} "
                         "limit_mb={:.1f}",
                         label_, megabytes(*now), megabytes(limit_bytes(limit_, *now)));
        }
        return false;
    }
    // Put off to the next page.
    if (limit_.slow_when_fresh && limit_.slow_when_fresh(uri))
        return false;
    // Reached only after the slow-address check, which therefore delays a move but never the
    // taking of the start figure.
    std::uint64_t limit = limit_bytes(limit_, *start_bytes_);
    if (*now <= limit) {
        spdlog::debug("shell.memory: a page is left within the limit label={} resident_mb={:.1f} limit_mb={:.1f} "
                      "page_mb={:.1f}",
                      label_, megabytes(*now), megabytes(limit), megabytes(left_added_));
        return false;
    }
    spdlog::info("shell.memory: the next page loads in a fresh web process label={} resident_mb={:.1f} "
                 "start_mb={:.1f} limit_mb={:.1f} page_mb={:.1f}",
                 label_, megabytes(*now), megabytes(*start_bytes_), megabytes(limit), megabytes(left_added_));
    last_move_ = at;
    heavy_left_ = false;
    return true;
}

bool CrashReloads::take(std::chrono::steady_clock::time_point now)
{
    // Times are pushed in order, so the oldest is in front. After reloads at 0, 10 and 20 s, one
    // asked at 30 s is refused and one at 60 s is granted; refusals are not counted.
    while (!recent_.empty() && now - recent_.front() >= crash_reload_window)
        recent_.pop_front();
    if (recent_.size() >= std::size_t(most_crash_reloads))
        return false;
    recent_.push_back(now);
    return true;
}

} // namespace platform::shell
