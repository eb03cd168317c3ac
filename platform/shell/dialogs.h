#pragma once
// The desktop's own dialogs: choosing files to open and choosing a folder, on the GUI thread, answering through a
// callback (a worker that waits for the answer posts the call and waits itself, as the CS2 folder dialog does).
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

private:
    Poster poster_;
};

} // namespace platform::shell
