/*
 * Carries the command lines of later starts from the thread that hears them to the window's frame.
 * listen_for_starts pushes each start with its answer attached; a frame takes the waiting ones,
 * which tells them they were opened, and handed_request then reads each one as a launch request.
 * Closing first stops the yes answers, then empties the queue with a no. One mutex guards the
 * queue and both callbacks, and the callbacks and answers run after it is released.
 */
#include "tolvo-editor/handed_starts.h"

#include "platform/shell/single_instance.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <utility>
#include <variant>

namespace editor {

LaunchRequest handed_request(const HandedStart& start)
{
    // Both limits are checked before parsing, so an oversized command line never reaches
    // parse_args.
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
        // Joined here because the running editor's own folder may differ: "a.dem" started in
        // /home/p becomes /home/p/a.dem. An absolute path is left as it came.
        demo->demo = start.working_folder / demo->demo;
    }
    return request;
}

bool HandedStarts::push(HandedStart start)
{
    // Copied under the lock and called after it: the mutex isn't recursive, so a wake that came
    // back to this queue would otherwise deadlock.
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

namespace {

// Each answer is moved out before it is called, so the starts handed back to the caller hold none
// and can't be answered twice.
void answer_all(std::vector<HandedStart>& starts, bool opened)
{
    for (HandedStart& start : starts)
        if (auto answer = std::exchange(start.answer, {}))
            answer(opened);
}

} // namespace

std::vector<HandedStart> HandedStarts::take()
{
    std::vector<HandedStart> taken;
    {
        std::lock_guard guard(lock_);
        taken = std::exchange(waiting_, {});
    }
    answer_all(taken, true);
    return taken;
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
        // Emptied as it is read, so a second close doesn't call it again.
        stop_taking = std::exchange(stop_taking_, {});
    }
    // First, outside the queue's lock: a start being handed over meanwhile finishes its push before this returns.
    if (stop_taking)
        stop_taking();
    // Emptied only after stop_taking has returned, so that a start whose push finished meanwhile
    // is among those answered here.
    std::vector<HandedStart> left;
    {
        std::lock_guard guard(lock_);
        left = std::exchange(waiting_, {});
    }
    answer_all(left, false);
    return left;
}

base::Result<void, base::IoError> listen_for_starts(platform::shell::SingleInstance& instance,
                                                    std::shared_ptr<HandedStarts> handed)
{
    // The handler shares ownership of the queue, which therefore lives as long as the handler
    // does.
    return instance.listen([handed](platform::shell::SecondStart start, platform::shell::StartReply reply) {
        // The reply waits in the queue with the start; the queue's entries are copied, the reply is not.
        auto kept = std::make_shared<platform::shell::StartReply>(std::move(reply));
        auto answer = [kept](bool opened) { opened ? kept->taken() : kept->closing(); };
        // A refused push drops the start and its answer uncalled; `kept` still holds the reply, so
        // turned_away is the one thing that start hears.
        if (!handed->push(HandedStart{std::move(start.args), std::move(start.working_folder), std::move(answer)})) {
            spdlog::warn("editor.instance: a later start was turned away: {} wait already for the window",
                         handed_starts_waiting_limit);
            kept->turned_away();
        }
    });
}

} // namespace editor
