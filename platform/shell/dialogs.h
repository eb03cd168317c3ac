#pragma once
// The desktop's own dialogs: choosing files to open and choosing a folder.
// Each comes in two forms: one for the GUI thread that answers through a callback, and one for worker threads that
// waits for the answer (the form the program's blocking jobs use).
#include "platform/shell/application.h"
#include "platform/shell/file_filter.h"

#include "base/result.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::shell {

struct OpenFilesOptions {
    std::string title = {};
    std::vector<FileFilter> filters = {};
    bool multiple = false;
    std::optional<std::filesystem::path> start_folder = {};
    // The dialog stays above this window and blocks input to it; none: a free-standing dialog.
    std::shared_ptr<Window> parent = {};
};

struct FolderOptions {
    std::string title = {};
    std::optional<std::filesystem::path> start_folder = {};
    std::shared_ptr<Window> parent = {};
};

class Dialogs {
public:
    explicit Dialogs(const Application& app) : poster_(app.poster()) {}

    // GUI thread only. `done` runs on the GUI thread when the dialog closes: the chosen local files in the
    // dialog's order (entries that are not local files are left out), or nothing when it was cancelled.
    void pick_files(OpenFilesOptions options, std::function<void(std::vector<std::filesystem::path>)> done) const;
    // GUI thread only; `done` gets the chosen folder, or nothing when cancelled.
    void pick_folder(FolderOptions options, std::function<void(std::optional<std::filesystem::path>)> done) const;

    // The same from a worker thread: shows the dialog on the GUI thread and waits until it closes. Fail with
    // wrong_thread on the GUI thread (it would wait for itself), and gone when the application ends first.
    base::Result<std::vector<std::filesystem::path>, ShellError> pick_files_and_wait(OpenFilesOptions options) const;
    base::Result<std::optional<std::filesystem::path>, ShellError> pick_folder_and_wait(FolderOptions options) const;

private:
    Poster poster_;
};

} // namespace platform::shell
