#include "desktop/crossover.h"

#include <thread>

desktop::Command desktop::steam_command(const Bottle& bottle, const std::string& link)
{
    return {bottle.crossover_app / "Contents/SharedSupport/CrossOver/bin/wine", {"--bottle", bottle.name, "--start", link}};
}

base::Result<void, platform::ProcessError> desktop::spawn_detached(const Command& command)
{
    auto process = platform::Process::start(command.program, {.args = command.args,
                                                              .stdin_mode = platform::Stdio::null,
                                                              .stdout_mode = platform::Stdio::null,
                                                              .stderr_mode = platform::Stdio::null});
    if (!process)
        return base::unexpected(process.error());
    // The child may run for long (Steam inside the bottle); nobody waits for its answer, but it must not linger as
    // a zombie, and destroying a running Process would kill it.
    std::thread([child = std::move(*process)]() mutable { (void)child.wait(); }).detach();
    return {};
}
