#include "tolvo-editor/handed_starts.h"

#include <fmt/format.h>

#include <utility>
#include <variant>

namespace editor {

LaunchRequest handed_request(const HandedStart& start)
{
    if (start.args.size() > handed_args_limit)
        return CommandLineError{fmt::format("another start handed over {} arguments; the editor reads at most {}",
                                            start.args.size(), handed_args_limit)};
    for (const std::string& arg : start.args)
        if (arg.size() > handed_arg_bytes)
            return CommandLineError{fmt::format(
                "another start handed over an argument of {} bytes; the editor reads at most {}", arg.size(),
                handed_arg_bytes)};
    LaunchRequest request = parse_args(start.args);
    if (std::holds_alternative<ReadTrainingMap>(request))
        return CommandLineError{"--read-training-map <vpk> is printed by the start that asks for it"};
    if (auto* demo = std::get_if<DemoImportRequest>(&request); demo && demo->demo.is_relative()) {
        if (!start.working_folder.is_absolute())
            return CommandLineError{"--import-demo " + demo->demo.string() +
                                    ": the path is relative and the folder it was given in is unknown"};
        demo->demo = start.working_folder / demo->demo;
    }
    return request;
}

bool HandedStarts::push(HandedStart start)
{
    std::function<void()> wake;
    {
        std::lock_guard guard(lock_);
        if (waiting_.size() >= handed_starts_waiting_limit)
            return false;
        waiting_.push_back(std::move(start));
        wake = wake_;
    }
    if (wake)
        wake();
    return true;
}

std::vector<HandedStart> HandedStarts::take()
{
    std::lock_guard guard(lock_);
    return std::exchange(waiting_, {});
}

void HandedStarts::set_wake(std::function<void()> wake)
{
    std::lock_guard guard(lock_);
    wake_ = std::move(wake);
}

void HandedStarts::set_stop_taking(std::function<void()> stop_taking)
{
    std::lock_guard guard(lock_);
    stop_taking_ = std::move(stop_taking);
}

std::vector<HandedStart> HandedStarts::close()
{
    std::function<void()> stop_taking;
    {
        std::lock_guard guard(lock_);
        stop_taking = std::exchange(stop_taking_, {});
    }
    // First, outside the queue's lock: a start being answered meanwhile finishes its push before this returns.
    if (stop_taking)
        stop_taking();
    return take();
}

} // namespace editor
