#pragma once
// The launcher's ports::FolderDialogPort: the desktop's folder chooser, modal to the main window when it is open,
// through which the player points the launcher at the CS2 folder.
#include "core/ports/cs2.h"

#include "platform/shell/application.h"
#include "platform/shell/dialogs.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace desktop {

class Cs2FolderDialog : public ports::FolderDialogPort {
public:
    // Finds the window the chooser belongs to; runs on the GUI thread.
    using ParentLookup = std::function<std::shared_ptr<platform::shell::Window>()>;

    Cs2FolderDialog(platform::shell::Poster poster, platform::shell::Dialogs dialogs, ParentLookup parent);

    // Shows the chooser (no title, no filter, no start folder) and waits until it closes: the chosen folder, or
    // nothing when it was cancelled or the application ended first. Blocks: never call it on the GUI thread
    // (it answers nothing there at once).
    std::optional<std::filesystem::path> pick_folder() override;

private:
    platform::shell::Poster poster_;
    platform::shell::Dialogs dialogs_;
    ParentLookup parent_;
};

} // namespace desktop
