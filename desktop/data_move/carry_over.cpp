/*
 * Decides for each data sub-folder on its own whether it is read below the old or the new root,
 * moving it by a rename where possible, so one start can end with a mix of both roots.
 * carry_over_from_sibling looks at the running processes once and hands that answer and both roots
 * to carry_over, which asks carry_over_folder for each sub-folder. A step that fails falls back to
 * the old root, where the data still lies.
 */
#include "desktop/data_move/carry_over.h"

#include <spdlog/spdlog.h>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Follows links; anything that cannot be examined is no directory.
bool is_folder(const fs::path& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// A directory that cannot be listed counts as having no entry.
bool has_entries(const fs::path& path)
{
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    return !ec && it != fs::directory_iterator();
}

bool is_earlier_launcher(std::string_view name)
{
    if (name.ends_with(".exe"))
        name.remove_suffix(4);
    return name == "quarro" || name == "quarro-launcher";
}

} // namespace

// The order of the checks carries the rules. With an old "matches", an empty new one and no
// earlier launcher running, the empty folder is removed, the old one renamed into its place and
// new_root answered.
fs::path data_move::carry_over_folder(const Context& context, std::string_view name)
{
    fs::path old_folder = context.old_root / name;
    fs::path new_folder = context.new_root / name;
    // Also the way out on later starts: after a successful move the old sub-folder is gone, so the
    // step does nothing more.
    if (!is_folder(old_folder))
        return context.new_root;
    // Data already in the new place wins, even while the earlier launcher runs; the two are never
    // merged.
    if (is_folder(new_folder) && has_entries(new_folder))
        return context.new_root;
    if (context.old_running)
        return context.old_root;

    std::error_code ec;
    if (is_folder(new_folder)) {
        // Removes a folder only when it is empty. One that has_entries could not list, or that has
        // been filled since, makes this fail instead of losing its content.
        fs::remove(new_folder, ec);
        if (ec) {
            spdlog::warn("data_move.carry_over: could not make way for the old data error={} folder={}",
                         ec.message(), new_folder.string());
            return context.old_root;
        }
    }
    fs::create_directories(context.new_root, ec);
    if (ec) {
        spdlog::warn("data_move.carry_over: could not create the data folder error={} folder={}", ec.message(),
                     context.new_root.string());
        return context.old_root;
    }
    // Fails, for example, when the two roots lie on different file systems; the data then stays
    // whole where it was.
    fs::rename(old_folder, new_folder, ec);
    if (ec) {
        spdlog::warn("data_move.carry_over: could not move the old data; reading it in place error={} folder={}",
                     ec.message(), old_folder.string());
        return context.old_root;
    }
    spdlog::info("data_move.carry_over: carried over the old data from={} to={}", old_folder.string(),
                 new_folder.string());
    return context.new_root;
}

data_move::BaseFolders data_move::carry_over(const Context& context)
{
    BaseFolders folders;
    folders.matches = carry_over_folder(context, "matches");
    folders.game_cache = carry_over_folder(context, "game-cache");
    folders.editor = carry_over_folder(context, "editor");
    return folders;
}

bool data_move::old_launcher_running(std::span<const platform::ProcessInfo> processes, pid_t own_pid)
{
    std::optional<uid_t> own_user;
    // A pass of its own, because the own process may stand anywhere in the list and its user must
    // be known before the others are compared.
    for (const auto& process : processes) {
        if (process.pid == own_pid)
            own_user = process.uid;
    }
    for (const auto& process : processes) {
        if (process.pid == own_pid || process.zombie)
            continue;
        // When the own process is not in the list, no user is known and the processes of all users
        // count.
        if (own_user && process.uid != own_user)
            continue;
        if (is_earlier_launcher(process.name) || is_earlier_launcher(process.exe_name))
            return true;
    }
    return false;
}

bool data_move::old_launcher_running()
{
    auto processes = platform::list_processes();
    if (!processes) {
        spdlog::warn("data_move.carry_over: the running programs could not be listed error={}",
                     processes.error().to_string());
        return false;
    }
    return old_launcher_running(*processes, ::getpid());
}

data_move::BaseFolders data_move::carry_over_from_sibling(const fs::path& new_root, std::string_view earlier_app_id)
{
    fs::path parent = new_root.parent_path();
    // A path such as "data" has an empty parent and "/" is its own parent; neither has a sibling
    // to look for.
    if (parent.empty() || parent == new_root)
        return {new_root, new_root, new_root};
    return carry_over({old_launcher_running(), parent / earlier_app_id, new_root});
}
