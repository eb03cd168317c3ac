#pragma once
// The system operations on a Linux desktop: the registry's keys live in the user's registry store (a locked JSON
// file in the configuration folder), programs are found through /proc by their executable's full path, free space
// is what statvfs gives the user, desktop shortcuts and menu entries are desktop entry files, and the launcher's
// saved sign-ins sit in the Secret Service.
#include "setup-core/system_ops.h"

#include "platform/credentials/credential_store.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace setup {

struct LinuxSystemOptions {
    // The setup program's own file; the running program when not given.
    std::optional<std::filesystem::path> program;
    // Where saved sign-ins are deleted; the Secret Service when not given.
    std::shared_ptr<platform::credentials::CredentialStore> credentials;
};

class LinuxSystem : public SystemOps {
public:
    explicit LinuxSystem(LinuxSystemOptions options = {});

    base::Result<std::optional<UninstallEntry>, base::IoError> read_uninstall_entry_named(std::string_view key) override;
    IoResult delete_uninstall_entry(std::string_view key) override;
    IoResult delete_registry_key(std::string_view path) override;
    base::Result<std::int32_t, base::IoError> run_old_uninstaller(const std::filesystem::path& folder) override;
    std::optional<std::filesystem::path> read_pending_takeover() override;
    IoResult write_pending_takeover(const std::optional<std::filesystem::path>& folder) override;
    std::filesystem::path default_install_folder() override;
    std::optional<std::filesystem::path> launcher_data_folder() override;
    std::vector<std::filesystem::path> launcher_editor_programs() override;
    base::Result<std::uint64_t, base::IoError> free_space(const std::filesystem::path& folder) override;
    bool is_running(const std::filesystem::path& program) override;
    IoResult close_program(const std::filesystem::path& program) override;
    std::filesystem::path temp_folder() override;
    base::Result<std::filesystem::path, platform::FolderError> setup_folder() override;
    base::Result<std::unique_ptr<RunningProgram>, base::IoError> start_installer(
        const std::filesystem::path& program, const std::vector<std::string>& args,
        const std::optional<std::filesystem::path>& output, InstallerLife life) override;
    std::optional<std::filesystem::path> desktop_shortcut_path(std::string_view name) override;
    IoResult purge_user_data() override;
    std::uint64_t unsent_run_count() override;
    IoResult remove_local_servers() override;
    IoResult remove_player_data() override;
    base::Result<std::filesystem::path, base::IoError> current_program() override;
    IoResult write_uninstall_commands(std::string_view uninstall, std::string_view quiet) override;
    IoResult offer_uninstaller(const std::filesystem::path& copy) override;
    IoResult launch_program(const std::filesystem::path& program, const std::vector<std::string>& args) override;
    void sleep(std::chrono::nanoseconds duration) override;

private:
    LinuxSystemOptions options_;
};

// The launcher's menu entry with an "Uninstall" action that starts `copy` with "--uninstall"; unchanged when it has
// one.
std::string with_uninstall_action(std::string_view entry, const std::filesystem::path& copy);

// The setup's own folder on this desktop: "tolvo-setup" in the user's runtime folder, made and checked as
// platform::private_folder() does. The logs find it here before any system operations exist.
base::Result<std::filesystem::path, platform::FolderError> own_folder();

// The processes whose executable is this very file (compared by their canonical paths); the calling process
// included.
std::vector<int> processes_running(const std::filesystem::path& program);

} // namespace setup
