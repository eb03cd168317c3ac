#pragma once
// Ends a child the way a test or a stand-in wants its programs to go: asked with SIGTERM first, so that it can
// finish its files, and killed when it is still there after `grace`. A child that has already ended just gives its
// status.
#include "platform/process.h"

#include <chrono>
#include <csignal>

namespace platform::testing {

inline base::Result<ExitStatus, ProcessError> stop(Process& process,
                                                   std::chrono::milliseconds grace = std::chrono::seconds(5))
{
    auto ended = process.try_wait();
    if (!ended)
        return base::unexpected(ended.error());
    if (*ended)
        return **ended;
    // Only the Process reaps its child, so the pid is still the child's here.
    ::kill(process.pid(), SIGTERM);
    auto status = process.wait_for(grace);
    if (!status)
        return base::unexpected(status.error());
    if (*status)
        return **status;
    (void)process.kill();
    return process.wait();
}

} // namespace platform::testing
