#pragma once
// Choosing one file or one folder for a program whose window is not a GTK one (the editor's GLFW window): the
// desktop's own chooser, reached through the XDG desktop portal on the session bus, behind an interface that a
// scripted stand-in also implements, so that tests and unattended runs choose without a desktop. Nothing here
// blocks the caller: the answer comes later, on the chooser's own thread.
#include "platform/shell/file_filter.h"
#include "platform/shell/shell_error.h"

#include "base/result.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::shell {

struct ChooseRequest {
    enum class Kind { file, folder };
    Kind kind = Kind::file;
    std::string title = {};
    std::vector<FileFilter> filters = {}; // files only; the first is the one shown at first
    std::optional<std::filesystem::path> start_folder = {};
    // The window the chooser belongs to, in the portal's form ("x11:<hex window id>"); empty: none.
    std::string parent_window = {};
};

// The chosen local path, nothing when the player cancelled, or why no chooser could be shown.
using ChooseAnswer = base::Result<std::optional<std::filesystem::path>, ShellError>;

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // Shows the chooser and returns at once. `done` runs once, on whatever thread the chooser answers on (the
    // portal's runs it on a thread of its own; the stand-in before `choose` returns), unless the chooser is
    // destroyed first: then it never runs.
    virtual void choose(ChooseRequest request, std::function<void(ChooseAnswer)> done) = 0;
};

// The desktop portal's FileChooser on the session bus (or on `bus_address` when given). Where there is no session
// bus or no portal on it, each request answers `unsupported`.
std::unique_ptr<FileChooser> portal_file_chooser(std::optional<std::string> bus_address = std::nullopt);

// A chooser that shows nothing: each request takes the next prepared answer, and a request with none prepared is
// cancelled. Safe from any thread.
class ScriptedFileChooser final : public FileChooser {
public:
    void prepare(ChooseAnswer answer);
    void choose(ChooseRequest request, std::function<void(ChooseAnswer)> done) override;

private:
    std::mutex mutex_;
    std::deque<ChooseAnswer> answers_;
};

} // namespace platform::shell
