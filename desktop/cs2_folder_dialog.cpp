#include "desktop/cs2_folder_dialog.h"

#include <future>
#include <spdlog/spdlog.h>

desktop::Cs2FolderDialog::Cs2FolderDialog(platform::shell::Poster poster, platform::shell::Dialogs dialogs,
                                          ParentLookup parent)
    : poster_(std::move(poster)), dialogs_(std::move(dialogs)), parent_(std::move(parent))
{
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
            platform::shell::FolderOptions options;
            options.parent = parent_();
            dialogs_.pick_folder(std::move(options), [answer](std::optional<std::filesystem::path> chosen) {
                answer->set_value(std::move(chosen));
            });
        });
        answer.reset();
        try {
            folder = future.get();
        } catch (const std::future_error&) {
            folder.reset();
        }
    }
    spdlog::info("setup.cs2: the folder dialog closed code={}", folder ? "picked" : "cancelled");
    return folder;
}
