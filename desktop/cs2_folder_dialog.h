#pragma once
// The launcher's ports::FolderDialogPort: the desktop's folder chooser, modal to the main window when it is open,
// through which the player points the launcher at the CS2 folder.
#include "core/ports/cs2.h"

#include "base/locked.h"
#include "i18n/texts.h"
#include "platform/shell/application.h"
#include "platform/shell/dialogs.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace desktop {

class Cs2FolderDialog : public ports::FolderDialogPort {
public:
    // Finds the window the chooser belongs to; runs on the GUI thread.
    using ParentLookup = std::function<std::shared_ptr<platform::shell::Window>()>;

    // The title comes from `texts` in the language the `locale` cell names.
    Cs2FolderDialog(platform::shell::Poster poster, platform::shell::Dialogs dialogs, ParentLookup parent,
                    std::shared_ptr<i18n::Texts> texts, std::shared_ptr<base::Locked<std::string>> locale);

    // Shows the chooser (titled, so that a screen reader says what it asks for; no filter, no start folder) and
    // waits until it closes: the chosen folder, or nothing when it was cancelled or the application ended first.
    // Blocks: never call it on the GUI thread (it answers nothing there at once).
    std::optional<std::filesystem::path> pick_folder() override;

private:
    platform::shell::Poster poster_;
    platform::shell::Dialogs dialogs_;
    ParentLookup parent_;
    std::shared_ptr<i18n::Texts> texts_;
    std::shared_ptr<base::Locked<std::string>> locale_;
};

// The chooser's options: its title in the page language when the texts are at hand, else no title.
platform::shell::FolderOptions cs2_folder_dialog_options(const i18n::Texts* texts, const std::string& language);

} // namespace desktop
