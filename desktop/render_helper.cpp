/*
 * Runs a helper process and turns its output into a queue of lines. One thread cuts the output
 * pipe into lines and queues them under lines_mutex_, where next_line() takes them; another copies
 * the error pipe into the log. When the output has closed and the queue is empty, next_line()
 * collects the process's end and keeps it in ended_. The destructor ends the process if that has
 * not happened, then sets stopping_ and joins both threads.
 */
#include "desktop/render_helper.h"

#include "desktop/capped_line.h"

#include "base/log_entry.h"
#include "base/utf8.h"

#include <poll.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include <cerrno>

namespace {

// Reads `fd` until its end or until `stopping` is set, handing each line (without its line end) to `take`. A line
// that grows past the limit ends the reading; `take` answering false does too. `pid` names the helper in the log.
template <typename Take>
void read_lines(const platform::UniqueFd& fd, const std::atomic<bool>& stopping, int pid, Take take)
{
    // Carries an unfinished line from one read to the next.
    std::string pending;
    char buffer[8192];
    while (!stopping.load()) {
        pollfd ready{fd.get(), POLLIN, 0};
        // The 100 ms limit lets the loop look at `stopping` again even when the pipe stays open
        // and silent.
        int got = ::poll(&ready, 1, 100);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            continue;
        auto count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        pending.append(buffer, static_cast<std::size_t>(count));
        std::size_t start = 0;
        // With "ab\ncd" in the buffer, "ab" is delivered, `start` becomes 3 and "cd" stays for the
        // next read.
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n', start)) {
            // A line over the limit ends the reading even when its end came in the same read: none of it is
            // delivered.
            if (end - start > desktop::render_helper::line_limit) {
                spdlog::warn("render_helper.read: the render helper wrote a line over 1 MiB; ended pid={}", pid);
                return;
            }
            std::string line = pending.substr(start, end - start);
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
                line.pop_back();
            if (!take(base::utf8_replace_invalid(line)))
                return;
            start = end + 1;
        }
        pending.erase(0, start);
        // Checks the unfinished rest too, so a helper that never ends its line cannot make the
        // buffer grow without bound.
        if (pending.size() > desktop::render_helper::line_limit) {
            spdlog::warn("render_helper.read: the render helper wrote a line over 1 MiB; ended pid={}", pid);
            return;
        }
    }
    // A last line without a line end is still delivered when the pipe closes, but not when the
    // reading was stopped.
    if (!pending.empty() && !stopping.load()) {
        while (!pending.empty() && pending.back() == '\r')
            pending.pop_back();
        take(base::utf8_replace_invalid(pending));
    }
}

} // namespace

// The pipes are moved out of process_, so each thread owns the end it reads. The threads keep
// `this`, so the object must stay at its address until they are joined.
desktop::render_helper::HelperProcess::HelperProcess(platform::Process process) : process_(std::move(process))
{
    input_ = std::move(process_.stdin_pipe());
    reader_ = std::thread([this, output = std::move(process_.stdout_pipe())]() mutable { read_output(std::move(output)); });
    errors_ = std::thread([this, errors = std::move(process_.stderr_pipe())]() mutable { copy_errors(std::move(errors)); });
}

base::Result<std::unique_ptr<desktop::render_helper::HelperProcess>, platform::ProcessError>
desktop::render_helper::HelperProcess::spawn(const std::filesystem::path& program, std::vector<std::string> args)
{
    platform::ProcessOptions options;
    options.args = std::move(args);
    options.stdin_mode = platform::Stdio::pipe;
    options.stdout_mode = platform::Stdio::pipe;
    options.stderr_mode = platform::Stdio::pipe;
    auto process = platform::Process::start(program, std::move(options));
    if (!process) {
        spdlog::warn("render_helper.start: the render helper could not be started error={}",
                     process.error().to_string());
        return base::unexpected(process.error());
    }
    spdlog::info("render_helper.start: a render helper started pid={}", process->pid());
    return std::unique_ptr<HelperProcess>(new HelperProcess(std::move(*process)));
}

desktop::render_helper::HelperProcess::~HelperProcess()
{
    if (!ended_)
        end();
    // Needed even when the helper is gone: a process it started may still hold the pipes open, and
    // the threads would then see no end.
    stopping_->store(true);
    if (reader_.joinable())
        reader_.join();
    if (errors_.joinable())
        errors_.join();
}

void desktop::render_helper::HelperProcess::read_output(platform::UniqueFd output)
{
    read_lines(output, *stopping_, process_.pid(), [this](std::string line) {
        std::lock_guard lock(lines_mutex_);
        lines_.push_back(std::move(line));
        lines_changed_.notify_all();
        return true;
    });
    // The read end closes here, so a helper that goes on writing gets a broken pipe.
    output.reset();
    std::lock_guard lock(lines_mutex_);
    // Set after the last line was queued, so an empty queue with this flag means that no more
    // lines will come.
    closed_ = true;
    lines_changed_.notify_all();
}

void desktop::render_helper::HelperProcess::copy_errors(platform::UniqueFd errors)
{
    // Error lines only go to the log, each as it came: a longer one is cut and its rest skipped, so the reader never
    // holds more.
    PipeReader reader(errors, *stopping_);
    for (;;) {
        auto line = read_capped_line(reader, error_line_limit, true);
        // A failed read and the end of the pipe both finish the copying; next_line() is not
        // affected.
        if (!line || !*line)
            return;
        spdlog::info("render_helper: {} pid={}", base::log_quoted((*line)->text), process_.pid());
    }
}

base::Result<void, base::IoError> desktop::render_helper::HelperProcess::write_line(std::string_view text)
{
    // After end() the input is closed, and the caller gets a broken pipe error instead of a write
    // to an invalid descriptor.
    if (!input_.valid())
        return base::unexpected(
            base::IoError{"write", process_.program(), std::make_error_code(std::errc::broken_pipe)});
    // The text must hold no line break of its own, or it would go out as more than one line.
    std::string line(text);
    line += '\n';
    return platform::write_all(input_, line);
}

// Queued lines are handed out first, even after the output has closed. Silence is reported only
// while it is still open.
ports::HelperOutput desktop::render_helper::HelperProcess::next_line(std::chrono::milliseconds limit)
{
    {
        std::unique_lock lock(lines_mutex_);
        lines_changed_.wait_for(lock, limit, [this] { return !lines_.empty() || closed_; });
        if (!lines_.empty()) {
            std::string line = std::move(lines_.front());
            lines_.pop_front();
            return ports::HelperLine{std::move(line)};
        }
        if (!closed_)
            return ports::HelperSilent{};
    }
    // The end is collected once and repeated to later calls. This may add about a second to
    // `limit`, and a helper that closed its output but keeps running is killed.
    if (!ended_)
        ended_ = ports::HelperEnded{grace_wait()};
    return *ended_;
}

void desktop::render_helper::HelperProcess::end()
{
    // Closing the input gives the helper an end of file, which is how it is asked to finish.
    input_.reset();
    (void)grace_wait();
}

// Asks every 10 ms and returns the code as soon as there is one. A failed query or a passed
// deadline leads to the kill, and the wait after it collects the killed process.
std::optional<int> desktop::render_helper::HelperProcess::grace_wait()
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (true) {
        auto status = process_.try_wait();
        if (!status)
            break;
        if (*status)
            return (*status)->code();
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    (void)process_.kill();
    (void)process_.wait();
    return std::nullopt;
}
