#include "setup-core/linux_system.h"

#include "setup-core/uninstaller.h"

#include "cs2-local-server/process/processes.h"
#include "cs2-local-server/uninstall.h"

#include "platform/app_identity.h"
#include "platform/credentials/secret_service.h"
#include "platform/data_folders.h"
#include "platform/known_folders.h"
#include "platform/process.h"
#include "platform/registry.h"

#include "base/file.h"
#include "base/white_space.h"

#include <spdlog/spdlog.h>

#include <array>
#include <csignal>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::string_view takeover_key = "Software\\tolvo-installer";
// The most read of the launcher's menu entry: some lines, with translated names a few KB.
constexpr std::uintmax_t menu_entry_limit = 64 * 1024;
constexpr std::string_view takeover_value = "PendingTakeover";
constexpr std::array<std::string_view, 2> credential_services = {"tolvo", "quarro-launcher"};
constexpr std::array<std::string_view, 4> credential_accounts = {"dev", "nightly", "staging", "stable"};

// "could not delete <path>: no registry key to delete (Invalid argument)"
base::IoError no_key(std::string_view text)
{
    return {"delete", fs::path(std::string(text)) / "(no registry key to delete)",
            std::make_error_code(std::errc::invalid_argument)};
}

base::Result<platform::Registry, base::IoError> registry()
{
    auto store = platform::Registry::user();
    if (!store)
        return base::unexpected(base::IoError{"find the registry store", {}, std::make_error_code(std::errc::no_such_file_or_directory)});
    return std::move(*store);
}

bool deletable_key(std::string_view path)
{
    return !base::trim_white_space(path).empty() && path.back() != '\\';
}

std::string value_of(const platform::RegistryValues& values, std::string_view name)
{
    for (const auto& [key, text] : values) {
        if (key == name)
            return text;
    }
    return {};
}

class ChildProgram final : public setup::RunningProgram {
public:
    explicit ChildProgram(platform::Process process) : process_(std::move(process)) {}
    // A program still running when the handle goes runs on: a thread of its own waits for it and reaps it.
    ~ChildProgram() override
    {
        if (!ended_)
            std::thread([process = std::move(process_)]() mutable { (void)process.wait(); }).detach();
    }

    base::Result<std::optional<std::int32_t>, base::IoError> poll() override
    {
        auto status = TRY(process_.try_wait());
        if (!status)
            return std::optional<std::int32_t>();
        ended_ = true;
        if (auto code = status->code())
            return std::optional<std::int32_t>(*code);
        return std::optional<std::int32_t>(128 + status->signal().value_or(0));
    }

private:
    platform::Process process_;
    bool ended_ = false;
};

fs::path exe_of(const std::string& pid)
{
    std::error_code ec;
    fs::path exe = fs::read_symlink(fs::path("/proc") / pid / "exe", ec);
    if (ec)
        return {};
    // A program file replaced while it runs shows its old path with this mark.
    std::string text = exe.string();
    constexpr std::string_view deleted = " (deleted)";
    if (text.size() > deleted.size() && text.ends_with(deleted))
        text.resize(text.size() - deleted.size());
    return text;
}

std::optional<fs::path> data_folder_if_present()
{
    auto data = platform::data_dir();
    std::error_code ec;
    if (!data || !fs::is_directory(*data, ec))
        return std::nullopt;
    return data;
}

} // namespace

std::vector<int> setup::processes_running(const std::filesystem::path& program)
{
    std::error_code ec;
    fs::path wanted = fs::weakly_canonical(program, ec);
    if (ec)
        wanted = program.lexically_normal();
    std::vector<int> pids;
    for (fs::directory_iterator it("/proc", ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        fs::path exe = exe_of(name);
        if (!exe.empty() && exe == wanted)
            pids.push_back(std::stoi(name));
    }
    return pids;
}

setup::LinuxSystem::LinuxSystem(LinuxSystemOptions options) : options_(std::move(options))
{
    if (!options_.credentials)
        options_.credentials = std::make_shared<platform::credentials::SecretServiceStore>();
}

base::Result<std::optional<setup::UninstallEntry>, base::IoError> setup::LinuxSystem::read_uninstall_entry_named(
    std::string_view key)
{
    auto store = TRY(registry());
    auto values = TRY(store.read_key(uninstaller::entry_key_path(key)));
    if (!values)
        return std::optional<UninstallEntry>();
    return std::optional<UninstallEntry>(UninstallEntry{
        value_of(*values, "DisplayVersion"), value_of(*values, "InstallLocation"), value_of(*values, "MainBinaryName"),
        value_of(*values, "UninstallString"), value_of(*values, "QuietUninstallString")});
}

setup::IoResult setup::LinuxSystem::delete_uninstall_entry(std::string_view key)
{
    if (!deletable_key(key))
        return base::unexpected(no_key(key));
    return delete_registry_key(uninstaller::entry_key_path(key));
}

setup::IoResult setup::LinuxSystem::delete_registry_key(std::string_view path)
{
    if (!deletable_key(path))
        return base::unexpected(no_key(path));
    auto store = TRY(registry());
    TRY(store.delete_tree(path));
    return {};
}

base::Result<std::int32_t, base::IoError> setup::LinuxSystem::run_old_uninstaller(const std::filesystem::path& folder)
{
    auto process = TRY(platform::Process::start(folder / names::nsis_uninstaller(),
                                                {.args = {"/S", "_?=" + folder.string()},
                                                 .stdin_mode = platform::Stdio::null,
                                                 .stdout_mode = platform::Stdio::null,
                                                 .stderr_mode = platform::Stdio::null}));
    auto status = TRY(process.wait());
    if (auto code = status.code())
        return *code;
    return 128 + status.signal().value_or(0);
}

std::optional<std::filesystem::path> setup::LinuxSystem::read_pending_takeover()
{
    auto store = registry();
    if (!store)
        return std::nullopt;
    auto values = store->read_key(takeover_key);
    if (!values || !*values)
        return std::nullopt;
    fs::path folder = value_of(**values, takeover_value);
    if (!folder.is_absolute())
        return std::nullopt;
    return folder;
}

setup::IoResult setup::LinuxSystem::write_pending_takeover(const std::optional<std::filesystem::path>& folder)
{
    auto store = TRY(registry());
    if (folder)
        return store.set_value(takeover_key, takeover_value, folder->string(), true);
    return store.delete_value(takeover_key, takeover_value);
}

std::filesystem::path setup::LinuxSystem::default_install_folder()
{
    auto base = platform::local_app_data();
    return (base ? *base : temp_folder()) / "Programs" / std::string(names::product_folder);
}

std::optional<std::filesystem::path> setup::LinuxSystem::launcher_data_folder()
{
    return platform::data_dir();
}

std::vector<std::filesystem::path> setup::LinuxSystem::launcher_editor_programs()
{
    std::vector<fs::path> programs;
    for (std::string_view id : {platform::identity::app_id, platform::identity::earlier_app_id}) {
        if (auto folder = platform::app_local_dir(id))
            programs.push_back(*folder / std::string(names::editor_folder) / names::editor());
    }
    return programs;
}

base::Result<std::uint64_t, base::IoError> setup::LinuxSystem::free_space(const std::filesystem::path& folder)
{
    fs::path at = folder;
    std::error_code ec;
    while (!fs::exists(at, ec)) {
        if (!at.has_parent_path() || at.parent_path() == at)
            return base::unexpected(base::IoError{"find the disk of", folder,
                                                  std::make_error_code(std::errc::no_such_file_or_directory)});
        at = at.parent_path();
    }
    struct statvfs disk {};
    if (::statvfs(at.c_str(), &disk) != 0)
        return base::unexpected(base::io_error_from_errno("measure the disk of", at));
    // The blocks an unprivileged user may fill: the root reserve is not theirs.
    return static_cast<std::uint64_t>(disk.f_bavail) * static_cast<std::uint64_t>(disk.f_frsize);
}

bool setup::LinuxSystem::is_running(const std::filesystem::path& program)
{
    return !processes_running(program).empty();
}

setup::IoResult setup::LinuxSystem::close_program(const std::filesystem::path& program)
{
    int self = static_cast<int>(::getpid());
    for (int pid : processes_running(program)) {
        if (pid != self)
            (void)::kill(pid, SIGKILL);
    }
    for (int check = 0; check < 50; ++check) {
        if (!is_running(program))
            return {};
        std::this_thread::sleep_for(100ms);
    }
    return base::unexpected(base::IoError{"close", program, std::make_error_code(std::errc::timed_out)});
}

std::filesystem::path setup::LinuxSystem::temp_folder()
{
    return platform::temp_dir().value_or(fs::path("/tmp"));
}

base::Result<std::filesystem::path, platform::FolderError> setup::own_folder()
{
    return platform::private_folder(TRY(platform::runtime_dir()) / std::string(names::setup_folder));
}

base::Result<std::filesystem::path, platform::FolderError> setup::LinuxSystem::setup_folder()
{
    return own_folder();
}

base::Result<std::unique_ptr<setup::RunningProgram>, base::IoError> setup::LinuxSystem::start_installer(
    const std::filesystem::path& program, const std::vector<std::string>& args,
    const std::optional<std::filesystem::path>& output, InstallerLife life)
{
    // A setup that is killed takes its installer along: left running, it would go on writing and registering the
    // install while the next setup may already work in the same folder.
    platform::ProcessOptions options{.args = args,
                                     .stdin_mode = platform::Stdio::null,
                                     .stdout_mode = platform::Stdio::null,
                                     .stderr_mode = platform::Stdio::null,
                                     .ends_with_parent = life == InstallerLife::ends_with_setup};
    int fd = -1;
    if (output) {
        fd = ::open(output->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return base::unexpected(base::io_error_from_errno("create", *output));
        options.stdout_mode = platform::Stdio::descriptor;
        options.stderr_mode = platform::Stdio::descriptor;
        options.stdout_descriptor = fd;
        options.stderr_descriptor = fd;
    }
    auto process = platform::Process::start(program, options);
    if (fd >= 0)
        ::close(fd);
    if (!process)
        return base::unexpected(process.release_error());
    return std::unique_ptr<RunningProgram>(std::make_unique<ChildProgram>(std::move(*process)));
}

std::optional<std::filesystem::path> setup::LinuxSystem::desktop_shortcut_path(std::string_view name)
{
    auto desktop = platform::desktop();
    if (!desktop)
        return std::nullopt;
    return *desktop / (std::string(name) + ".desktop");
}

setup::IoResult setup::LinuxSystem::purge_user_data()
{
    for (std::string_view id : {platform::identity::app_id, platform::identity::earlier_app_id}) {
        for (auto base : {platform::app_data(), platform::local_app_data()}) {
            if (!base)
                continue;
            fs::path folder = *base / std::string(id);
            std::error_code ec;
            fs::remove_all(folder, ec);
            if (ec && ec != std::errc::no_such_file_or_directory)
                return base::unexpected(base::IoError{"remove", folder, ec});
        }
    }
    // The editor's settings and windows' places, beside the launcher's.
    for (auto [base, name] : {std::pair{platform::app_data(), platform::identity::editor_settings_folder},
                              std::pair{platform::local_app_data(), platform::identity::editor_app_name}}) {
        if (!base)
            continue;
        fs::path folder = *base / std::string(name);
        std::error_code ec;
        fs::remove_all(folder, ec);
        if (ec && ec != std::errc::no_such_file_or_directory)
            return base::unexpected(base::IoError{"remove", folder, ec});
    }
    for (auto service : credential_services) {
        for (auto account : credential_accounts) {
            auto removed = options_.credentials->remove({std::string(service), std::string(account)});
            if (!removed)
                spdlog::warn("setup.system: could not delete the saved sign-in error={} service={} account={}",
                             removed.error().to_string(), service, account);
        }
    }
    return {};
}

std::uint64_t setup::LinuxSystem::unsent_run_count()
{
    auto data = data_folder_if_present();
    return data ? local_server::uninstall::unsent_run_count(*data) : 0;
}

setup::IoResult setup::LinuxSystem::remove_local_servers()
{
    auto data = data_folder_if_present();
    if (!data)
        return {};
    local_server::process::SystemProcesses processes;
    return local_server::uninstall::remove_local_servers(*data, processes);
}

setup::IoResult setup::LinuxSystem::remove_player_data()
{
    auto data = data_folder_if_present();
    if (!data)
        return {};
    local_server::process::SystemProcesses processes;
    return local_server::uninstall::remove_player_data(*data, processes);
}

base::Result<std::filesystem::path, base::IoError> setup::LinuxSystem::current_program()
{
    if (options_.program)
        return *options_.program;
    std::error_code ec;
    auto self = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return base::unexpected(base::IoError{"find", "/proc/self/exe", ec});
    return self;
}

setup::IoResult setup::LinuxSystem::write_uninstall_commands(std::string_view uninstall, std::string_view quiet)
{
    auto store = TRY(registry());
    auto key = uninstaller::entry_key_path(names::product_name);
    TRY(store.set_value(key, "UninstallString", uninstall, false));
    return store.set_value(key, "QuietUninstallString", quiet, false);
}

setup::IoResult setup::LinuxSystem::offer_uninstaller(const std::filesystem::path& copy)
{
    auto base = platform::local_app_data();
    if (!base)
        return {};
    fs::path menu = *base / "applications" / (std::string(platform::identity::app_id) + ".desktop");
    auto text = base::read_file(menu, menu_entry_limit);
    if (!text) {
        if (text.error().code == std::errc::no_such_file_or_directory)
            return {};
        return base::unexpected(text.error());
    }
    std::string updated = with_uninstall_action(*text, copy);
    if (updated == *text)
        return {};
    return base::write_file_atomic(menu, updated, "." + menu.filename().string() + ".tmp", {.mode = 0644});
}

std::string setup::with_uninstall_action(std::string_view entry, const std::filesystem::path& copy)
{
    constexpr std::string_view action_group = "[Desktop Action uninstall]";
    if (entry.find(action_group) != std::string_view::npos)
        return std::string(entry);
    // Quoted as the desktop entry format quotes an Exec program: the characters special inside quotes escaped, a
    // "%" doubled, and the backslashes of all that escaped once more as a string value.
    std::string quoted = "\"";
    for (char c : copy.string()) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    std::string exec;
    for (char c : quoted)
        exec += c == '\\' ? std::string("\\\\") : std::string(1, c);
    std::string out;
    std::size_t start = 0;
    bool in_main = false;
    bool added = false;
    // The action is named in the main group, before the next group begins (or at its end).
    while (start < entry.size()) {
        std::size_t end = entry.find('\n', start);
        std::string_view line = entry.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (line.starts_with('[')) {
            if (in_main && !added) {
                out += "Actions=uninstall;\n";
                added = true;
            }
            in_main = line == "[Desktop Entry]";
        } else if (in_main && line.starts_with("Actions=")) {
            out += std::string(line) + (line.ends_with(';') ? "" : ";") + "uninstall;\n";
            added = true;
            start = end == std::string_view::npos ? entry.size() : end + 1;
            continue;
        }
        out += std::string(line) + "\n";
        start = end == std::string_view::npos ? entry.size() : end + 1;
    }
    if (!added)
        out += "Actions=uninstall;\n";
    out += "\n" + std::string(action_group) + "\nName=Uninstall\nExec=" + exec + " --uninstall\n";
    return out;
}

setup::IoResult setup::LinuxSystem::launch_program(const std::filesystem::path& program,
                                                   const std::vector<std::string>& args)
{
    fs::path folder = program.has_parent_path() ? program.parent_path() : fs::path(".");
    return platform::start_detached(program, {.args = args, .working_folder = folder});
}

void setup::LinuxSystem::sleep(std::chrono::nanoseconds duration)
{
    std::this_thread::sleep_for(duration);
}
