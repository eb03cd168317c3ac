#include "setup-core/run.h"

#include "setup-core/archive.h"
#include "setup-core/damage.h"
#include "setup-core/uninstaller.h"

#include "platform/known_folders.h"
#include "platform/process.h"

#include "base/file.h"
#include "base/file_tail.h"
#include "base/overloaded.h"
#include "base/saturating.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <cmath>
#include <sstream>
#include <limits>
#include <optional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using setup::SetupError;
using base::saturating_add;

constexpr auto poll_interval = 100ms;
// Beside the extracted installer in the work folder: what the installer writes.
constexpr std::string_view installer_output = "installer-output.txt";

// While an update reinstalls into a full folder its size tells nothing; time stands in.
double time_curve(std::chrono::nanoseconds elapsed)
{
    double t = std::chrono::duration<double>(elapsed).count();
    return std::min(0.9 * (1.0 - std::exp(-t / 3.0)), 0.8999999999999999);
}

constexpr std::string_view work_prefix = "tolvo-setup-";

fs::path work_name()
{
    return std::string(work_prefix) + std::to_string(::getpid());
}

// A folder refused as unsafe is no lack of rights to the install folder, so it maps to no folder fault.
class UnsafeFolderCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "unsafe folder"; }
    std::string message(int) const override { return "it is not a folder of this user's alone"; }
};

base::IoError as_io_error(const platform::FolderError& error)
{
    static const UnsafeFolderCategory unsafe;
    return std::visit(base::Overloaded{
                          [](const base::IoError& io) { return io; },
                          [](const platform::UnsafeFolder& folder) {
                              spdlog::warn("setup.run: the folder is refused error={}", folder.to_string());
                              return base::IoError{"use", folder.path, std::error_code(1, unsafe)};
                          },
                          [](const platform::FolderNotSet& missing) {
                              return base::IoError{"find the " + missing.folder, {},
                                                   std::make_error_code(std::errc::no_such_file_or_directory)};
                          },
                      },
                      error);
}

// This run's work folder, made here and now, closed to others, in the setup's own folder; never one that stood
// there before, so nothing another user laid out is ever written to or started.
base::Result<fs::path, base::IoError> make_work_folder(setup::SystemOps& system)
{
    auto own = system.setup_folder();
    if (!own)
        return base::unexpected(as_io_error(own.error()));
    fs::path work = *own / work_name();
    auto made = platform::new_private_folder(work);
    if (made)
        return *made;
    const auto* io = std::get_if<base::IoError>(&made.error());
    struct stat st {};
    if (io && io->code == std::errc::file_exists && ::lstat(work.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
        st.st_uid == ::getuid()) {
        // Only this user can make anything in the setup's folder: a folder of ours at this name is a cut-off run's
        // of an earlier process that had this id.
        std::error_code ec;
        fs::remove_all(work, ec);
        if (ec)
            return base::unexpected(base::IoError{"remove", work, ec});
        made = platform::new_private_folder(work);
        if (made)
            return *made;
    }
    return base::unexpected(as_io_error(made.error()));
}

void remove_extracted_installer(const fs::path& folder)
{
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        spdlog::warn("setup.run: could not remove the extracted installer error={}", ec.message());
}

// The installer goes into a file made by this very call in the fresh work folder, so the program started is the
// bytes just checked against the manifest: no other user can enter the folder to put anything in their place.
base::Result<fs::path, base::IoError> write_installer(setup::SystemOps& system, const setup::Payload& launcher)
{
    fs::path work = TRY(make_work_folder(system));
    if (auto written = base::write_new_file(work / setup::names::nsis_installer(), launcher.bytes, 0700); !written) {
        remove_extracted_installer(work);
        return base::unexpected(written.error());
    }
    return work;
}

// The installer's output, read back from its file: at most the last 64 KiB, and of those at most the last 100 lines.
std::vector<std::string> output_lines(const fs::path& file)
{
    constexpr std::uintmax_t tail_bytes = 65536;
    constexpr std::size_t most_lines = 100;
    auto tail = base::read_file_tail(file, tail_bytes);
    if (!tail)
        return {};
    std::vector<std::string> lines;
    std::istringstream in(std::move(tail->bytes));
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty())
            lines.push_back(std::move(line));
    }
    if (lines.size() > most_lines)
        lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(most_lines));
    return lines;
}

bool regular_file(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(path, ec));
}

// A failure only costs the editor's return after a later cut-off or deletion, so the run goes on.
void record_editor_choice(const fs::path& install_folder)
{
    if (setup::damage::editor_was_chosen(install_folder))
        return;
    fs::path record = install_folder / setup::names::editor_chosen;
    if (auto written = base::write_file_atomic(record, "", "." + record.filename().string() + ".tmp"); !written)
        spdlog::warn("setup.run: could not record that the editor was chosen error={}", written.error().to_string());
}

void forget_editor_choice(const fs::path& install_folder)
{
    std::error_code ec;
    fs::remove(install_folder / setup::names::editor_chosen, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        spdlog::warn("setup.run: could not forget the editor choice error={}", ec.message());
}

setup::EditorNotPlaced::Cause cause_of(const SetupError& error)
{
    if (std::holds_alternative<setup::DiskFull>(error))
        return setup::EditorNotPlaced::Cause::DiskFull;
    if (std::holds_alternative<setup::NotWritable>(error))
        return setup::EditorNotPlaced::Cause::NotWritable;
    return setup::EditorNotPlaced::Cause::Io;
}

SetupError fail_step(const base::IoError& error, std::string_view message)
{
    spdlog::warn("setup.run: {} error={}", message, error.to_string());
    return setup::run::error_from_io(error);
}

} // namespace

std::string_view setup::to_string(EditorOutcome outcome)
{
    switch (outcome) {
    case EditorOutcome::Absent:
        return "Absent";
    case EditorOutcome::Installed:
        return "Installed";
    case EditorOutcome::Current:
        return "Current";
    case EditorOutcome::LeftRunning:
        return "LeftRunning";
    }
    return "Absent";
}

std::string_view setup::to_string(PurgeChoice choice)
{
    switch (choice) {
    case PurgeChoice::Keep:
        return "Keep";
    case PurgeChoice::Settings:
        return "Settings";
    case PurgeChoice::Everything:
        return "Everything";
    }
    return "Keep";
}

std::vector<std::filesystem::path> setup::running_programs(SystemOps& system, const Installation& installation,
                                                           Operation operation)
{
    std::vector<fs::path> candidates = {installation.program()};
    if (operation == Operation::Uninstall) {
        candidates.push_back(installation.folder / names::editor_folder / names::editor());
        // The editor the launcher fetched itself lives in the launcher's folders, which an uninstall's purge
        // removes; it must not run while they go.
        for (auto& program : system.launcher_editor_programs())
            candidates.push_back(std::move(program));
    }
    std::vector<fs::path> running;
    for (const auto& program : candidates) {
        if (system.is_running(program))
            running.push_back(program);
    }
    return running;
}

std::uint64_t setup::run::folder_size(const std::filesystem::path& folder)
{
    std::uint64_t total = 0;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec)
        return 0;
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        std::error_code entry_error;
        auto status = it->symlink_status(entry_error);
        if (entry_error || fs::is_directory(status))
            continue;
        // Every other entry counts with the size it is listed with: a link as the link, never as what it points at.
        struct stat listed {};
        if (::lstat(it->path().c_str(), &listed) == 0 && listed.st_size > 0)
            total = saturating_add(total, static_cast<std::uint64_t>(listed.st_size));
    }
    return total;
}

bool setup::run::wait_until_closed(SystemOps& system, const std::filesystem::path& program,
                                   std::chrono::milliseconds limit)
{
    for (auto i = limit.count() / 200; i > 0; --i) {
        if (!system.is_running(program))
            return true;
        system.sleep(200ms);
    }
    return !system.is_running(program);
}

bool setup::run::remove_stale_work_folders(SystemOps& system)
{
    bool found = false;
    auto own = system.setup_folder();
    if (!own)
        return false;
    std::error_code ec;
    for (fs::directory_iterator it(*own, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (!base::names_a_gone_process(it->path().filename().string(), work_prefix))
            continue;
        std::error_code entry_error;
        if (!fs::is_directory(it->symlink_status(entry_error)))
            continue;
        found = true;
        spdlog::warn("setup.run: the last install was cut off; its work folder is removed dir={}", it->path().string());
        fs::remove_all(it->path(), entry_error);
        if (entry_error)
            spdlog::warn("setup.run: could not remove the cut-off install's work folder error={}", entry_error.message());
    }
    return found;
}

bool setup::run::editor_cut_off(SystemOps& system)
{
    auto installation = install::read_uninstall_entry(system);
    if (!installation)
        return false;
    const fs::path editor_folder = installation->folder / names::editor_folder;
    if (!archive::editor_work_folders_left(editor_folder))
        return false;
    spdlog::warn("setup.run: the last install was cut off while it placed the editor; a repair places it again "
                 "dir={}",
                 editor_folder.string());
    return true;
}

bool setup::run::uninstaller_cut_off(SystemOps& system)
{
    auto installation = install::read_uninstall_entry(system);
    if (!installation)
        return false;
    if (!uninstaller::remove_half_copies(installation->folder))
        return false;
    spdlog::warn("setup.run: the last install was cut off while it placed its uninstaller; its half copy is removed "
                 "dir={}",
                 installation->folder.string());
    return true;
}

base::Result<setup::InstallOutcome, setup::SetupError> setup::run::install(SystemOps& system, const Payloads& payloads,
                                                                           const InstallOptions& options,
                                                                           const ProgressSink& progress)
{
    auto report = [&](const Progress& value) {
        if (progress)
            progress(value);
    };
    const fs::path editor_folder = options.folder / names::editor_folder;
    const fs::path editor_program = editor_folder / names::editor();

    // 1. Whether the editor is placed; nothing is written yet.
    // The same findings the window names on its Manage screen before the player repairs.
    EditorOutcome editor = EditorOutcome::Absent;
    bool place_editor = false;
    std::error_code ec;
    const auto editor_state = damage::editor_state(options.folder);
    bool editor_present = editor_state == damage::EditorState::Present;
    if (!payloads.editor) {
        editor = EditorOutcome::Absent;
    } else if (editor_state == damage::EditorState::Damaged) {
        spdlog::info("setup.run: the editor of this install is damaged; it is put back dir={}", editor_folder.string());
        place_editor = true;
    } else if (editor_state == damage::EditorState::Foreign) {
        spdlog::warn("setup.run: an editor folder without the editor; left as it is dir={}", editor_folder.string());
    } else if (options.update) {
        if (editor_present) {
            auto installed = archive::read_installed_version(editor_folder).value_or("");
            if (install::compare_versions(payloads.editor->version, installed) == Relation::Newer)
                place_editor = true;
            else
                editor = EditorOutcome::Current;
        } else if (editor_state == damage::EditorState::Missing) {
            spdlog::info("setup.run: the editor of this install is missing; it is put back");
            place_editor = true;
        }
    } else {
        place_editor = options.editor;
    }

    // 2., 3. Progress, then the payloads' digests before anything touches the disk.
    ProgressTracker tracker(install_phases);
    report(tracker.first_report());
    if (!payloads::payload_intact(payloads.launcher) || (place_editor && !payloads::payload_intact(*payloads.editor)))
        return base::unexpected(SetupError(CorruptPayload{}));

    // The choice is on disk before anything is placed, so that a run cut off from here on, even inside the
    // launcher's installer, still knows the editor was wanted.
    bool made_folder = false;
    if (payloads.editor && (place_editor || editor_present)) {
        made_folder = !fs::exists(fs::symlink_status(options.folder, ec));
        fs::create_directories(options.folder, ec);
        record_editor_choice(options.folder);
    } else if (payloads.editor && !options.update) {
        forget_editor_choice(options.folder);
    }
    // A run that fails with nothing installed leaves no folder of its own making behind, nor the choice in it. A
    // launcher that its installer registered before it failed keeps the choice, for the next run to finish.
    auto undo_fresh_folder = [&] {
        if (!made_folder)
            return;
        const bool registered_here = [&] {
            auto registered = install::read_uninstall_entry(system);
            return registered && registered->folder == options.folder;
        }();
        if (registered_here)
            return;
        forget_editor_choice(options.folder);
        (void)::rmdir(options.folder.c_str());
    };

    // 4. to 6. The launcher's installer in a work folder that never outlives the run.
    remove_stale_work_folders(system);
    auto written = write_installer(system, payloads.launcher);
    if (!written) {
        undo_fresh_folder();
        return base::unexpected(fail_step(written.error(), "install step failed"));
    }
    const fs::path work = std::move(*written);
    report(tracker.enter_phase(Phase::Copying));
    auto start = std::chrono::steady_clock::now();
    std::uint64_t needed = payloads.launcher.installed_bytes;
    if (place_editor)
        needed = saturating_add(needed, payloads.editor->installed_bytes);
    needed = std::max<std::uint64_t>(needed, 1);
    auto progress_of = [&](std::uint64_t bytes_there) {
        auto elapsed = std::chrono::steady_clock::now() - start;
        double fraction =
            options.update ? time_curve(elapsed) : static_cast<double>(bytes_there) / static_cast<double>(needed);
        report(tracker.tick(fraction, elapsed));
    };

    // 15., first half. The editor is unpacked beside its folder and checked before the launcher is replaced: a
    // damaged archive or a full disk ends the run with the install as it was.
    bool staged = false;
    if (place_editor) {
        if (fs::exists(fs::symlink_status(editor_folder, ec)) && system.is_running(editor_program)) {
            spdlog::info("setup.run: the editor runs; it is left as it is");
            editor = EditorOutcome::LeftRunning;
        } else {
            std::uint64_t base_size = folder_size(options.folder);
            spdlog::info("setup.run: unpacking the editor version={}", payloads.editor->version);
            auto unpacked = archive::stage_editor(
                payloads.editor->bytes, payloads.editor->version, editor_folder, names::editor(),
                [&](std::uint64_t bytes) { progress_of(saturating_add(base_size, bytes)); });
            if (!unpacked) {
                remove_extracted_installer(work);
                undo_fresh_folder();
                return base::unexpected(unpacked.release_error());
            }
            staged = true;
        }
    }
    auto stop_before_the_editor = [&](SetupError error) {
        remove_extracted_installer(work);
        if (staged)
            archive::discard_staged_editor(editor_folder);
        undo_fresh_folder();
        return base::unexpected(std::move(error));
    };

    // The launcher's installer puts its shortcut only on a desktop that exists; the one the user's folder names give
    // may not yet (a desktop never opened), and a shortcut asked for is to be there.
    if (options.desktop_shortcut) {
        if (auto shortcut = system.desktop_shortcut_path(names::product_name)) {
            fs::create_directories(shortcut->parent_path(), ec);
            if (ec)
                spdlog::warn("setup.run: the desktop shortcut cannot be made error={} dir={}", ec.message(),
                             shortcut->parent_path().string());
        } else {
            spdlog::warn("setup.run: the desktop shortcut cannot be made: this desktop names no desktop folder");
        }
    }

    // 7. to 11.
    spdlog::info("setup.run: running the NSIS installer folder={} update={}", options.folder.string(), options.update);
    // The folder goes last, unquoted and whole, as the installer reads it.
    auto running = system.start_installer(work / names::nsis_installer(), {"/S", "/D=" + options.folder.string()},
                                          work / installer_output, InstallerLife::ends_with_setup);
    if (!running)
        return stop_before_the_editor(fail_step(running.error(), "install step failed"));
    std::int32_t code = 0;
    while (true) {
        auto polled = (*running)->poll();
        if (!polled)
            return stop_before_the_editor(fail_step(polled.error(), "install step failed"));
        if (*polled) {
            code = **polled;
            break;
        }
        progress_of(options.update ? 0 : folder_size(options.folder));
        system.sleep(poll_interval);
    }
    running->reset();
    spdlog::info("setup.run: the NSIS installer ended code={}", code);
    auto said = output_lines(work / installer_output);
    for (const auto& line : said)
        spdlog::info("setup.run: the NSIS installer said line={}", line);
    // A full disk is the player's to mend, so it is said as such rather than as the installer's code.
    if (code == names::installer_disk_full)
        return stop_before_the_editor(DiskFull{});
    if (code != 0)
        return stop_before_the_editor(InstallerFailed{code, said.empty() ? std::string() : said.back()});
    // 13. The engine never makes a shortcut; it only takes away the one the installer made when none is wanted.
    if (!options.desktop_shortcut) {
        if (auto shortcut = system.desktop_shortcut_path(names::product_name)) {
            fs::remove(*shortcut, ec);
            if (ec && ec != std::errc::no_such_file_or_directory)
                spdlog::warn("setup.run: could not remove the desktop shortcut error={}", ec.message());
        }
    }

    // 14.
    (void)uninstaller::install_uninstaller(system, options.folder);
    // 12., once the install is the setup's own: the work folder of a run killed before then is what tells the next
    // run that this one was cut off, while the entry still names the launcher's uninstaller.
    remove_extracted_installer(work);

    // 15., second half. The launcher is the new one from here on, so a failure says so.
    if (staged) {
        if (fs::exists(fs::symlink_status(editor_folder, ec)) && system.is_running(editor_program)) {
            spdlog::info("setup.run: the editor runs; it is left as it is");
            archive::discard_staged_editor(editor_folder);
            editor = EditorOutcome::LeftRunning;
        } else if (auto swapped = archive::swap_in_editor(editor_folder); !swapped) {
            spdlog::warn("setup.run: the launcher is in place but the editor is not version={}",
                         payloads.launcher.version);
            return base::unexpected(SetupError(EditorNotPlaced{payloads.launcher.version, cause_of(swapped.error())}));
        } else {
            editor = EditorOutcome::Installed;
        }
    }

    // 16. to 18.
    report(tracker.enter_phase(Phase::Finishing));
    auto installation = install::read_uninstall_entry(system);
    if (!installation) {
        spdlog::warn("setup.run: NSIS ended with 0 but no installation is registered");
        return base::unexpected(SetupError(Io{}));
    }
    spdlog::info("setup.run: installed editor={}", to_string(editor));
    report(tracker.last_report());
    return InstallOutcome{std::move(*installation), editor};
}

base::Result<void, setup::SetupError> setup::run::start_nsis_window(SystemOps& system, const Payload& launcher,
                                                                    bool update)
{
    if (!payloads::payload_intact(launcher))
        return base::unexpected(SetupError(CorruptPayload{}));
    auto written = write_installer(system, launcher);
    if (!written) {
        spdlog::warn("setup.run: could not start the NSIS window error={}", written.error().to_string());
        return base::unexpected(error_from_io(written.error()));
    }
    const fs::path& work = *written;
    std::vector<std::string> args;
    if (update)
        args = {"/P", "/UPDATE"};
    auto running =
        system.start_installer(work / names::nsis_installer(), args, std::nullopt, InstallerLife::outlives_setup);
    if (!running) {
        spdlog::warn("setup.run: could not start the NSIS window error={}", running.error().to_string());
        return base::unexpected(error_from_io(running.error()));
    }
    return {};
}

namespace {

int open_run_lock(setup::SystemOps& system)
{
    auto own = system.setup_folder();
    if (!own) {
        spdlog::warn("setup.run: no lock against other setups; this run goes on unguarded error={}",
                     platform::to_string(own.error()));
        return -1;
    }
    return ::open((*own / "tolvo-setup.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

} // namespace

std::optional<setup::run::RunLock> setup::run::RunLock::try_take(SystemOps& system)
{
    int fd = open_run_lock(system);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    return RunLock(fd);
}

setup::run::RunLock setup::run::RunLock::take(SystemOps& system)
{
    int fd = open_run_lock(system);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        spdlog::info("setup.run: another setup is at work; this run waits for it");
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    return RunLock(fd);
}

setup::run::RunLock::~RunLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void setup::run::retry_removal(SystemOps& system, std::string_view what, const std::function<IoResult()>& removal)
{
    for (int attempt = 1; attempt <= 5; ++attempt) {
        auto removed = removal();
        if (removed)
            return;
        if (attempt < 5) {
            spdlog::debug("setup.run: still in use error={} attempt={} what={}", removed.error().to_string(), attempt,
                          what);
            system.sleep(200ms);
        } else {
            spdlog::warn("setup.run: could not remove it; left in place error={} what={}", removed.error().to_string(),
                         what);
        }
    }
}

bool setup::FolderLeft::not_empty() const
{
    return error == std::errc::directory_not_empty || error == std::errc::file_exists;
}

std::string setup::FolderLeft::names_text() const
{
    std::string text;
    for (const auto& name : names)
        text += (text.empty() ? "" : ", ") + name;
    if (more)
        text += ", ...";
    return text;
}

namespace {

// What an uninstall leaves in `folder`: the first names in name order, so that the window and the log name the
// same ones on every run, and only a handful, so that a folder the player filled does not flood them.
setup::FolderLeft folder_left(const fs::path& folder, std::error_code why)
{
    setup::FolderLeft left{.folder = folder, .names = {}, .more = false, .error = why};
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        auto at = std::lower_bound(left.names.begin(), left.names.end(), name);
        left.names.insert(at, std::move(name));
        if (left.names.size() > setup::FolderLeft::most_named) {
            left.names.pop_back();
            left.more = true;
        }
    }
    return left;
}

} // namespace

base::Result<setup::UninstallOutcome, setup::SetupError> setup::run::uninstall(
    SystemOps& system, const Installation& installation, PurgeChoice purge, const ProgressSink& progress)
{
    auto report = [&](const Progress& value) {
        if (progress)
            progress(value);
    };
    const fs::path& folder = installation.folder;
    ProgressTracker tracker(uninstall_phases);
    report(tracker.first_report());

    if (auto removed = system.remove_local_servers(); !removed)
        spdlog::warn("setup.run: could not remove every local server; the rest is left in place error={}",
                     removed.error().to_string());

    std::uint64_t starting = std::max<std::uint64_t>(folder_size(folder), 1);

    const fs::path editor_folder = folder / names::editor_folder;
    if (regular_file(editor_folder / names::editor())) {
        spdlog::info("setup.run: removing the editor dir={}", editor_folder.string());
        std::error_code ec;
        fs::remove_all(editor_folder, ec);
        if (ec) {
            spdlog::warn("setup.run: uninstall step failed error={}", ec.message());
            return base::unexpected(error_from_io(ec));
        }
    }
    // A setup cut off while it unpacked or swapped in the editor left its work folders beside it.
    auto swept = archive::remove_editor_work_folders(editor_folder);
    if (!swept) {
        spdlog::warn("setup.run: uninstall step failed error={}", swept.error().message());
        return base::unexpected(error_from_io(swept.error()));
    }
    if (*swept)
        spdlog::info("setup.run: removed the editor's work folders a cut-off setup left dir={}", folder.string());

    spdlog::info("setup.run: running the NSIS uninstaller folder={} purge={}", folder.string(), to_string(purge));
    auto running = system.start_installer(folder / names::nsis_uninstaller(), {"/S", "_?=" + folder.string()},
                                          std::nullopt, InstallerLife::ends_with_setup);
    if (!running) {
        spdlog::warn("setup.run: uninstall step failed error={}", running.error().to_string());
        return base::unexpected(error_from_io(running.error()));
    }
    auto start = std::chrono::steady_clock::now();
    std::int32_t code = 0;
    while (true) {
        auto polled = (*running)->poll();
        if (!polled) {
            spdlog::warn("setup.run: uninstall step failed error={}", polled.error().to_string());
            return base::unexpected(error_from_io(polled.error()));
        }
        if (*polled) {
            code = **polled;
            break;
        }
        double fraction = 1.0 - static_cast<double>(folder_size(folder)) / static_cast<double>(starting);
        report(tracker.tick(fraction, std::chrono::steady_clock::now() - start));
        system.sleep(poll_interval);
    }
    running->reset();
    spdlog::info("setup.run: the NSIS uninstaller ended code={}", code);
    if (code != 0)
        return base::unexpected(SetupError(UninstallFailed{code}));

    report(tracker.enter_phase(Phase::Cleaning));
    // The copies of the setup's own uninstaller that a cut-off setup was still writing go with the finished ones.
    (void)uninstaller::remove_half_copies(folder);
    for (const auto& name : {names::nsis_uninstaller(), names::setup_uninstaller(), names::earlier_uninstaller()}) {
        std::error_code ec;
        fs::remove(folder / name, ec);
        if (ec && ec != std::errc::no_such_file_or_directory)
            spdlog::warn("setup.run: could not remove a leftover uninstaller error={} name={}", ec.message(), name);
    }
    forget_editor_choice(folder);
    UninstallOutcome outcome;
    if (::rmdir(folder.c_str()) != 0 && errno != ENOENT) {
        outcome.folder_left = folder_left(folder, std::error_code(errno, std::generic_category()));
        spdlog::warn("setup.run: the install folder is not empty; left in place error={} left={}",
                     outcome.folder_left->error.message(), outcome.folder_left->names_text());
    } else if (fs::path fallback = system.default_install_folder(); folder == fallback) {
        // The default folder's parent exists only for installs like this one on this desktop; an empty one goes
        // with the last install.
        (void)::rmdir(fallback.parent_path().c_str());
    }

    if (purge != PurgeChoice::Keep)
        retry_removal(system, "the settings", [&] { return system.purge_user_data(); });
    if (purge == PurgeChoice::Everything)
        retry_removal(system, "the player's data", [&] { return system.remove_player_data(); });

    report(tracker.last_report());
    return outcome;
}
