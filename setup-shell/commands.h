#pragma once
// The setup page's twelve commands: each reads its JSON arguments, calls one operation of the shell and answers
// with one JSON value or a refusal text. Commands that wait for the disk or for programs run on a worker thread of
// the shell, so the window's event loop stays free; the folder picker answers when the player closes it.
#include "setup-shell/shell.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace setup::shell {

struct CommandReply {
    std::function<void(std::string json)> resolve;
    std::function<void(std::string message)> reject;
};

// What the commands need of the window beside the shell.
struct CommandWindow {
    std::function<base::Result<void, std::string>()> minimize;
    // Shows the folder picker opening at `start` (the system's choice when nothing) and calls `done` with the
    // picked folder, or nothing when cancelled.
    std::function<void(std::optional<std::filesystem::path> start,
                       std::function<void(std::optional<std::filesystem::path>)> done)>
        pick_folder;
    // Runs work away from the event loop.
    std::function<void(std::function<void()> work)> in_background;
};

// Runs the command; an unknown name or a faulty argument is refused without touching the shell.
void run_command(const std::shared_ptr<Shell>& shell, const CommandWindow& window, std::string_view name,
                 std::string_view args_json, CommandReply reply);

// Where the picker opens for `current`: the first of it and its parents that is a folder.
std::optional<std::filesystem::path> picker_start(const std::optional<std::filesystem::path>& current);

} // namespace setup::shell
