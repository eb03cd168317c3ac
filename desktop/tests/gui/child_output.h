#pragma once
// Collects what a child process writes to its output pipes on a thread of its own, so that the child never stalls
// on a full pipe, and keeps the last MiB of it for error messages.
#include "platform/unique_fd.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace desktop::testing {

class ChildOutput {
public:
    // Takes the parent's ends of the child's standard output and error; an invalid one is skipped.
    ChildOutput(platform::UniqueFd out, platform::UniqueFd err);
    ChildOutput(const ChildOutput&) = delete;
    ChildOutput& operator=(const ChildOutput&) = delete;
    // Stops reading, also when programs the child started still hold the pipes open.
    ~ChildOutput();

    // Both streams as they arrived, interleaved.
    std::string text() const;

private:
    void read();
    // Appends what the pipes hold now; false once both have ended. Called with mutex_ held.
    bool take_available() const;

    platform::UniqueFd out_;
    platform::UniqueFd err_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    // Guarded by mutex_: what was read, and which of the two streams has ended.
    mutable std::string text_;
    mutable bool ended_[2] = {false, false};
    std::thread reader_;
};

} // namespace desktop::testing
