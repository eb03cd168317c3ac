#pragma once
// The launcher's handle on a render helper process: job lines written to its input, its output lines taken with a
// time limit, and its end, with a kill when it does not end within a second of being asked. Dropping the handle
// ends the helper as well.
#include "core/ports/render_helper.h"

#include "platform/process.h"

#include "base/result.h"

#include <chrono>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace desktop::render_helper {

// A line longer than this ends the helper.
inline constexpr std::size_t line_limit = 1024 * 1024;
// An error line is cut after this many bytes.
inline constexpr std::size_t error_line_limit = 4096;

class HelperProcess : public ports::HelperProcess {
public:
    // Starts `program` with `args`, its standard streams piped; its output lines are read by a thread of the handle
    // and its error output copied into the log. Fails when the process cannot be started.
    static base::Result<std::unique_ptr<HelperProcess>, platform::ProcessError> spawn(
        const std::filesystem::path& program, std::vector<std::string> args);

    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;
    ~HelperProcess() override;

    base::Result<void, base::IoError> write_line(std::string_view text) override;
    ports::HelperOutput next_line(std::chrono::milliseconds limit) override;
    void end() override;

private:
    explicit HelperProcess(platform::Process process);
    // Waits up to a second for the process to end, then kills it; its exit code when it ended by itself.
    std::optional<int> grace_wait();
    void read_output(platform::UniqueFd output);
    void copy_errors(platform::UniqueFd errors);

    platform::Process process_;
    platform::UniqueFd input_;
    std::optional<ports::HelperEnded> ended_;

    // The line channel, filled by the reader thread; `closed` once that thread has ended.
    std::mutex lines_mutex_;
    std::condition_variable lines_changed_;
    std::deque<std::string> lines_;
    bool closed_ = false;

    std::shared_ptr<std::atomic<bool>> stopping_ = std::make_shared<std::atomic<bool>>(false);
    std::thread reader_;
    std::thread errors_;
};

} // namespace desktop::render_helper
