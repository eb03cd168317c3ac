#include "desktop/editor/editor_watch.h"

#include "desktop/capped_line.h"
#include "desktop/thread_name.h"

#include "platform/unique_fd.h"

#include "base/log_entry.h"
#include "base/utf8.h"

#include <fcntl.h>

#include <spdlog/spdlog.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using EndedCell = base::Locked<std::optional<ports::EditorEnded>>;

bool blank(std::string_view line)
{
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The editor's own thread: copies its standard error into the file up to the limit, remembers its last line, and
// reaps it. It may end after the program has put its logger away (at its exit, or a test's capture of the log), so
// it keeps the logger that was there when the editor started.
void watch_editor(platform::Process process, platform::UniqueFd errors, platform::UniqueFd file, Clock::time_point started,
                  std::chrono::milliseconds window, std::shared_ptr<EndedCell> ended,
                  std::shared_ptr<spdlog::logger> log)
{
    desktop::name_thread("tolvo-editor-out");
    // Nobody stops this reader: it reads until the editor and whatever it started have closed the pipe.
    const std::atomic<bool> never{false};
    desktop::render_helper::PipeReader reader(errors, never);
    std::optional<std::string> last;
    std::uint64_t kept = 0;
    for (;;) {
        auto line = desktop::render_helper::read_capped_line(reader, desktop::editor::output_line_limit, true);
        if (!line || !*line)
            break;
        std::string text = std::move((*line)->text);
        text += '\n';
        // The first line that does not fit ends the file, so that it never holds a later line without the ones before.
        if (file.valid() && kept + text.size() > desktop::editor::output_limit)
            file.reset();
        if (file.valid()) {
            if (platform::write_all(file, text))
                kept += text.size();
            else
                file.reset();
        }
        text.pop_back();
        if (!blank(text))
            last = std::move(text);
    }
    errors.reset();
    file.reset();
    auto status = process.wait();
    std::string how = status ? status->to_string() : "not known";
    if ((!status || !status->success()) && Clock::now() - started < window) {
        std::optional<std::string> shown;
        if (last)
            shown = std::string(base::utf8_prefix(*last, desktop::editor::shown_line_limit));
        log->warn("editor.watch: the arena editor ended right after it started how={} seconds={:.1f} line={}", how,
                  seconds_since(started), base::log_quoted(shown.value_or("")));
        *ended->lock() = ports::EditorEnded{how, std::move(shown)};
        return;
    }
    log->info("editor.watch: the arena editor ended how={} seconds={:.1f}", how, seconds_since(started));
}

platform::UniqueFd open_output(const std::optional<fs::path>& folder)
{
    if (!folder)
        return {};
    std::error_code error;
    fs::create_directories(*folder, error);
    fs::path file = *folder / "editor.log";
    platform::UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.valid())
        spdlog::warn("editor.watch: the editor's output is not kept path={} error={}", file.string(),
                     std::strerror(errno));
    return fd;
}

} // namespace

desktop::editor::EditorWatch::EditorWatch(WatchOptions options)
    : options_(std::move(options))
    , ended_(std::make_shared<EndedCell>("ended editor"))
    , last_start_("editor start")
{
}

base::Result<void, platform::ProcessError> desktop::editor::EditorWatch::start(const fs::path& program,
                                                                                platform::ProcessOptions options)
{
    options.stdin_mode = platform::Stdio::null;
    options.stdout_mode = platform::Stdio::null;
    options.stderr_mode = platform::Stdio::pipe;
    platform::UniqueFd file = open_output(options_.logs_folder);
    auto started = platform::Process::start(program, std::move(options));
    if (!started)
        return base::unexpected(started.error());
    auto now = Clock::now();
    *last_start_.lock() = now;
    platform::UniqueFd errors = std::move(started->stderr_pipe());
    // The thread owns the editor until it ends. At the launcher's end the thread goes without unwinding, so the
    // editor is never killed on the way.
    std::thread(watch_editor, std::move(*started), std::move(errors), std::move(file), now, options_.window, ended_,
                spdlog::default_logger())
        .detach();
    return {};
}

std::optional<ports::EditorEnded> desktop::editor::EditorWatch::take_ended()
{
    std::optional<ports::EditorEnded> taken;
    std::swap(taken, *ended_->lock());
    return taken;
}

bool desktop::editor::EditorWatch::watching()
{
    auto start = *last_start_.lock();
    return start && Clock::now() - *start < options_.window;
}
