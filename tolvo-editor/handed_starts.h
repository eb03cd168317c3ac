#pragma once
// What later starts of the editor for the same settings hand to the editor that runs: their command lines, queued
// from the thread that answers them and taken by the window's frame, which opens what they ask for.
#include "tolvo-editor/cli.h"

#include "base/io_error.h"
#include "base/result.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::shell {
class SingleInstance;
}

namespace editor {

// A later start's arguments (after the program's name) and the folder it was started in.
struct HandedStart {
    std::vector<std::string> args;
    std::filesystem::path working_folder;
    // Tells the start that handed it over what became of it, once: opened (a frame took it) or not (the editor
    // closed first). None for a start that waits for no answer.
    std::function<void(bool opened)> answer = {};
};

// The most of a later start that is read: the longest command line the editor takes has 9 arguments, and no path
// is longer than 4,096 bytes; more is no start of the editor's.
inline constexpr std::size_t handed_args_limit = 16;
inline constexpr std::size_t handed_arg_bytes = 4096;
// Later starts waiting for the window's next frame; one more is turned away (a loop of starts, not a player).
inline constexpr std::size_t handed_starts_waiting_limit = 8;

// A later start's request, read as the editor reads its own command line: a relative demo path names a file of
// the folder that start was made in. A command line past the limits above, a relative demo path without an
// absolute folder, or a training map's report (which a start prints itself, without a window) is an error.
LaunchRequest handed_request(const HandedStart& start);

// The later starts handed over and not yet taken.
class HandedStarts {
public:
    // From any thread: queues the start and asks the window for a frame. False (nothing queued) when as many as
    // the limit wait already.
    bool push(HandedStart start);
    // The frame's share: every start waiting, in the order they came, each told it was taken.
    std::vector<HandedStart> take();
    // How the window is asked for a frame; until it is set, starts wait for the first frame.
    void set_wake(std::function<void()> wake);
    // How later starts are told from now on that the editor is closing, rather than that it took their request.
    void set_stop_taking(std::function<void()> stop_taking);
    // The editor has decided to close: no later start is told its request was taken from here on, and the starts
    // still waiting, which no frame will open now, are told the editor is closing; they are returned (the second
    // call returns none).
    std::vector<HandedStart> close();

private:
    std::mutex lock_;
    std::vector<HandedStart> waiting_;
    std::function<void()> wake_;
    std::function<void()> stop_taking_;
};

// Hands what later starts send to `instance` to `handed`, the window's queue. Each start hears the truth: that it was
// handed over once a frame takes it, that the editor is closing when it closes first, that it was turned away when
// the queue is full.
base::Result<void, base::IoError> listen_for_starts(platform::shell::SingleInstance& instance,
                                                    std::shared_ptr<HandedStarts> handed);

} // namespace editor
