#pragma once
// The editors the launcher starts, watched until they end. An editor that cannot open its window (no usable GPU
// driver, say) ends within a second with one line on its standard error, and the player, who only pressed a button,
// would see nothing: so its standard error comes to the launcher, which keeps it in "editor.log" of its logs folder
// and keeps one that failed within its first seconds, with its last line, for the pages to show.
#include "core/ports/editor.h"

#include "platform/process.h"

#include "base/locked.h"
#include "base/result.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace desktop::editor {

// How long after its start an editor that ends with a failure counts as one that never opened.
inline constexpr std::chrono::seconds start_window{10};
// The most of one line of the editor's standard error that is read; the rest of a longer line is skipped.
inline constexpr std::size_t output_line_limit = 4096;
// The most characters of its last line that the pages show.
inline constexpr std::size_t shown_line_limit = 400;
// The most bytes "editor.log" takes of one editor's standard error; later lines are read and dropped.
inline constexpr std::uint64_t output_limit = 1048576;

struct WatchOptions {
    // Where "editor.log" goes; none keeps no file.
    std::optional<std::filesystem::path> logs_folder = std::nullopt;
    std::chrono::milliseconds window = start_window;
};

class EditorWatch {
public:
    explicit EditorWatch(WatchOptions options = {});

    // Starts `program` with its standard input and output on nothing and its standard error read by a thread of its
    // own, which holds the process until it ends: the editor is never killed by the launcher, outlives it, and is
    // reaped when it ends. "editor.log" is emptied first. Fails as platform::Process::start does.
    base::Result<void, platform::ProcessError> start(const std::filesystem::path& program,
                                                     platform::ProcessOptions options);
    // The last editor that ended with a failure within the window, once.
    std::optional<ports::EditorEnded> take_ended();
    // True until the window of the last start has passed.
    bool watching();

private:
    WatchOptions options_;
    // Shared with the watching threads, which may outlive the watch.
    std::shared_ptr<base::Locked<std::optional<ports::EditorEnded>>> ended_;
    base::Locked<std::optional<std::chrono::steady_clock::time_point>> last_start_;
};

} // namespace desktop::editor
