#pragma once
// Moving the earlier brand's data into the launcher's own per-application folder: the match library
// ("matches"), the files taken from the game ("game-cache") and the installed arena editor ("editor"). Each
// sub-folder is moved whole by one rename when that is safe, and otherwise read where it is; nothing is ever
// deleted but an empty new sub-folder.
#include "platform/process_list.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <sys/types.h>

namespace data_move {

struct Context {
    bool old_running = false;           // the earlier launcher runs: nothing may be moved
    std::filesystem::path old_root;     // the earlier launcher's per-application folder
    std::filesystem::path new_root;     // this launcher's per-application folder
};

// Where each service finds its sub-folder: below new_root or below old_root. The service appends the sub-folder
// name itself.
struct BaseFolders {
    std::filesystem::path matches;
    std::filesystem::path game_cache;
    std::filesystem::path editor;
};

// Decides, and where allowed performs, the move of one sub-folder; answers new_root or old_root. Every failure is
// logged and answers old_root.
std::filesystem::path carry_over_folder(const Context& context, std::string_view name);

// carry_over_folder for "matches", then "game-cache", then "editor".
BaseFolders carry_over(const Context& context);

// True when a process of the same user (the user of `own_pid`, when it is in the list) other than `own_pid`
// and not a zombie is named "quarro" or "quarro-launcher" (one final ".exe" dropped; letter case counts).
bool old_launcher_running(std::span<const platform::ProcessInfo> processes, pid_t own_pid);

// The same over a snapshot of the running processes; false when the snapshot cannot be taken.
bool old_launcher_running();

// The whole start-up step: `new_root` is this launcher's folder; the earlier one is its sibling named
// `earlier_app_id`. Without a parent folder nothing is carried over and every base folder is `new_root`.
BaseFolders carry_over_from_sibling(const std::filesystem::path& new_root, std::string_view earlier_app_id);

} // namespace data_move
