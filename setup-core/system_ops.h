#pragma once
// Everything the install engine needs of the computer, behind one interface, so that the engine's rules depend only
// on these contracts: uninstall entries and the takeover marker (the registry, or its stand-in here), processes,
// known folders, free space, starting the launcher's installer, removing the launcher's settings and local servers,
// and the setup's own program file. Programs are always named by their full path: two programs with one file name
// in different folders are different programs.
#include "setup-core/names.h"

#include "platform/known_folders.h"

#include "base/io_error.h"
#include "base/result.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

// The five texts of an uninstall entry; a missing value is empty.
struct UninstallEntry {
    std::string display_version;
    std::string install_location;
    std::string main_binary_name;
    std::string uninstall_string;
    std::string quiet_uninstall_string;
    bool operator==(const UninstallEntry&) const = default;
};

// Whether a started installer goes with the setup that started it: the silent steps a setup waits for do, killed
// with it however it ends; the installer's own window that a setup hands over to runs on after the setup ends.
enum class InstallerLife { ends_with_setup, outlives_setup };

// A started installer. Dropping it neither waits for it nor stops it.
class RunningProgram {
public:
    virtual ~RunningProgram() = default;
    // The exit code once it has ended, nothing while it runs; never blocks.
    virtual base::Result<std::optional<std::int32_t>, base::IoError> poll() = 0;
};

using IoResult = base::Result<void, base::IoError>;

class SystemOps {
public:
    virtual ~SystemOps() = default;

    // The product's own uninstall entry; the same as read_uninstall_entry_named(product name).
    base::Result<std::optional<UninstallEntry>, base::IoError> read_uninstall_entry()
    {
        return read_uninstall_entry_named(names::product_name);
    }
    // Nothing when the entry does not exist.
    virtual base::Result<std::optional<UninstallEntry>, base::IoError> read_uninstall_entry_named(std::string_view key) = 0;
    // Deletes the entry with everything below it; a missing entry is success. An empty key fails with the kind
    // invalid argument ("no registry key to delete").
    virtual IoResult delete_uninstall_entry(std::string_view key) = 0;
    // As delete_uninstall_entry for a key path below the current user's root; a blank path or one ending in a
    // backslash is refused the same way.
    virtual IoResult delete_registry_key(std::string_view path) = 0;
    // Runs the folder's uninstaller silently in place and waits for its exit code.
    virtual base::Result<std::int32_t, base::IoError> run_old_uninstaller(const std::filesystem::path& folder) = 0;
    // The folder of an unfinished takeover; nothing when none is recorded or the value is not an absolute path.
    virtual std::optional<std::filesystem::path> read_pending_takeover() = 0;
    // Records the folder, or clears the record for nothing (a missing record is success).
    virtual IoResult write_pending_takeover(const std::optional<std::filesystem::path>& folder) = 0;
    // The local application data folder (else the temporary folder), "Programs", "tolvo".
    virtual std::filesystem::path default_install_folder() = 0;
    // The launcher's data folder (the shared resolver's), which must never become an install folder.
    virtual std::optional<std::filesystem::path> launcher_data_folder() = 0;
    // The editor programs the launcher delivers itself, below its per-application folders (this brand's and the
    // earlier one's, which a launcher reads until it can carry it over); a purge of the settings removes them.
    virtual std::vector<std::filesystem::path> launcher_editor_programs() = 0;
    // The space the user may use on the disk that holds the folder (which need not exist).
    virtual base::Result<std::uint64_t, base::IoError> free_space(const std::filesystem::path& folder) = 0;
    // Whether a process runs this very program file; never fails.
    virtual bool is_running(const std::filesystem::path& program) = 0;
    // Ends every process of this program file and waits for them to go; the kind timed out when they did not.
    virtual IoResult close_program(const std::filesystem::path& program) = 0;
    virtual std::filesystem::path temp_folder() = 0;
    // The setup's own folder, closed to every other user: its lock, its logs and the work folders the launcher's
    // installer is written to and run from. Refused (UnsafeFolder) when it is a link, another user's or open to
    // others, or when others may rearrange the folder that holds it.
    virtual base::Result<std::filesystem::path, platform::FolderError> setup_folder() = 0;
    // Starts the program with these arguments, no console and a null standard input; its output and error streams
    // go to the file `output` (created or emptied) when one is given, else nowhere. One that ends with the setup is
    // killed when the thread that started it ends.
    virtual base::Result<std::unique_ptr<RunningProgram>, base::IoError> start_installer(
        const std::filesystem::path& program, const std::vector<std::string>& args,
        const std::optional<std::filesystem::path>& output, InstallerLife life) = 0;
    // Where the desktop shortcut of that name lies (whether or not it exists); nothing without a desktop folder.
    virtual std::optional<std::filesystem::path> desktop_shortcut_path(std::string_view name) = 0;
    // Removes the launcher's and the editor's settings folders and the launcher's saved sign-ins.
    virtual IoResult purge_user_data() = 0;
    // Training results of the local servers not yet uploaded; never fails.
    virtual std::uint64_t unsent_run_count() = 0;
    virtual IoResult remove_local_servers() = 0;
    virtual IoResult remove_player_data() = 0;
    // The running setup program's own file.
    virtual base::Result<std::filesystem::path, base::IoError> current_program() = 0;
    // Sets the product's entry's two uninstall command lines; never creates the entry.
    virtual IoResult write_uninstall_commands(std::string_view uninstall, std::string_view quiet) = 0;
    // Offers the uninstaller where the player looks for it on this desktop: an "Uninstall" action of the launcher's
    // menu entry that starts `copy` with "--uninstall". A missing menu entry is success.
    virtual IoResult offer_uninstaller(const std::filesystem::path& copy) = 0;
    // Starts the program with the arguments in its own folder and does not wait.
    virtual IoResult launch_program(const std::filesystem::path& program, const std::vector<std::string>& args) = 0;
    virtual void sleep(std::chrono::nanoseconds duration) = 0;
};

} // namespace setup
