/*
 * Lets a worker thread ask the player for a folder although the chooser has to be opened on the
 * GUI thread. pick_folder posts a task that builds the options and opens the chooser there, then
 * blocks on a future until the chooser's callback answers the promise. The task reads this
 * object's members, so the object must live until the wait is over.
 */
#include "desktop/cs2_folder_dialog.h"

#include "i18n/localizer.h"

#include <future>
#include <spdlog/spdlog.h>

desktop::Cs2FolderDialog::Cs2FolderDialog(platform::shell::Poster poster, platform::shell::Dialogs dialogs,
                                          ParentLookup parent, std::shared_ptr<i18n::Texts> texts,
                                          std::shared_ptr<base::Locked<std::string>> locale)
    : poster_(std::move(poster))
    , dialogs_(std::move(dialogs))
    , parent_(std::move(parent))
    , texts_(std::move(texts))
    , locale_(std::move(locale))
{
}

platform::shell::FolderOptions desktop::cs2_folder_dialog_options(const i18n::Texts* texts, const std::string& language)
{
    platform::shell::FolderOptions options;
    // Null texts are allowed: the title then keeps the default of FolderOptions.
    if (texts) {
        auto registry = i18n::texts::current_texts(*texts);
        auto localizer = i18n::texts::localizer_for(*registry, language);
        options.title = i18n::localizer::text(*localizer, "setup-cs2-dialog-title");
    }
    return options;
}

std::optional<std::filesystem::path> desktop::Cs2FolderDialog::pick_folder()
{
    std::optional<std::filesystem::path> folder;
    if (poster_.on_gui_thread()) {
        spdlog::error("setup.cs2: the folder dialog was asked for on the GUI thread, which it would block");
    } else {
        // Dropped unanswered when the application ends first: the promise then breaks instead of waiting forever.
        auto answer = std::make_shared<std::promise<std::optional<std::filesystem::path>>>();
        auto future = answer->get_future();
        poster_.post([this, answer] {
            // Read inside the task, so the title follows the language in force when the chooser
            // opens. The name is copied and the lock let go within this statement, so the cell is
            // not held while the chooser is up.
            std::string language = locale_ ? *locale_->lock() : std::string();
            platform::shell::FolderOptions options = cs2_folder_dialog_options(texts_.get(), language);
            options.parent = parent_();
            dialogs_.pick_folder(std::move(options), [answer](std::optional<std::filesystem::path> chosen) {
                answer->set_value(std::move(chosen));
            });
        });
        // This thread gives up its own share of the promise. If it kept it, a dropped task could
        // not break the promise and the wait below would never end.
        answer.reset();
        try {
            folder = future.get();
        } catch (const std::future_error&) {
            folder.reset();
        }
    }
    // Every outcome without a folder ends here as "cancelled", the refusal on the GUI thread and
    // the broken promise included.
    spdlog::info("setup.cs2: the folder dialog closed code={}", folder ? "picked" : "cancelled");
    return folder;
}
