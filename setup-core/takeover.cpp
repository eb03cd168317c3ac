/*
 * Replaces an install of the earlier brand with the launcher. Detection reads the uninstall
 * entries and a marker that holds the folder of an unfinished takeover; the takeover then checks
 * the target folder, removes the old install and runs the normal install. The marker is written
 * before the old uninstaller runs and cleared with the old records, so a run cut off in between
 * can be found and finished by the next one. Failures to write or delete records are logged and do
 * not stop the takeover.
 */
#include "setup-core/takeover.h"

#include "base/white_space.h"

#include <spdlog/spdlog.h>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using setup::SetupError;

std::string entry_text(const setup::UninstallEntry& entry)
{
    return "UninstallEntry { display_version: \"" + entry.display_version + "\", install_location: \"" +
           entry.install_location + "\", main_binary_name: \"" + entry.main_binary_name + "\" }";
}

bool existing_folder(const fs::path& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Only a lack of space keeps its detail, the missing bytes; every other folder problem is reported
// as NotWritable.
SetupError from_problem(const setup::FolderProblem& problem)
{
    if (const auto* space = std::get_if<setup::FolderNoSpace>(&problem))
        return setup::NoSpace{space->missing_bytes};
    return setup::NotWritable{};
}

} // namespace

// Builds a candidate from the marker, where the folder is all that is known. The brand keeps its
// defaults and the program name stays empty, so old_program_name falls back to the brand's first
// program. The entry is made up, which is why remove_old_install reads the real one again.
setup::TakeoverCandidate setup::takeover::candidate_from_folder(const std::filesystem::path& folder)
{
    TakeoverCandidate candidate;
    candidate.entry.install_location = "\"" + folder.string() + "\"";
    return candidate;
}

std::optional<std::filesystem::path> setup::takeover::old_folder(const TakeoverCandidate& candidate)
{
    fs::path folder = install::trim_location(candidate.entry.install_location);
    // An empty or relative location is refused, because it would otherwise be looked up from the
    // setup's current directory.
    if (!folder.is_absolute())
        return std::nullopt;
    return folder;
}

std::string setup::takeover::old_program_name(const TakeoverCandidate& candidate)
{
    std::string name(base::trim_white_space(candidate.entry.main_binary_name));
    if (name.empty())
        return names::program(candidate.brand.programs[0]);
    return name;
}

// Looks for every program name of the brand and for the one the entry names, so a renamed main
// program is found as well. A folder that bears such a name does not count.
bool setup::takeover::old_program_present(const TakeoverCandidate& candidate, const std::filesystem::path& folder)
{
    std::vector<std::string> programs;
    for (auto stem : candidate.brand.programs)
        programs.push_back(names::program(stem));
    std::string main(base::trim_white_space(candidate.entry.main_binary_name));
    if (!main.empty())
        programs.push_back(main);
    for (const auto& program : programs) {
        std::error_code ec;
        auto status = fs::status(folder / program, ec);
        if (!ec && fs::exists(status) && !fs::is_directory(status))
            return true;
    }
    return false;
}

// A marker that could not be cleared does little harm: pending_takeover drops it once the launcher
// has its own entry.
void setup::takeover::forget_pending(SystemOps& system)
{
    if (auto cleared = system.write_pending_takeover(std::nullopt); !cleared)
        spdlog::warn("setup.takeover: could not forget the folder of the takeover error={}", cleared.error().to_string());
}

// Each record is tried even when the one before it failed. The marker goes last: if the run is cut
// off after the entry is deleted, the marker still leads the next run to the folder.
void setup::takeover::remove_old_records(SystemOps& system, const EarlierBrand& brand)
{
    if (auto deleted = system.delete_uninstall_entry(brand.entry_name); !deleted)
        spdlog::warn("setup.takeover: could not remove the old uninstall entry error={}", deleted.error().to_string());
    if (auto deleted = system.delete_registry_key(brand.registry_key); !deleted)
        spdlog::warn("setup.takeover: could not remove the old registry key error={}", deleted.error().to_string());
    if (auto cleared = system.write_pending_takeover(std::nullopt); !cleared)
        spdlog::warn("setup.takeover: could not forget the folder of the takeover error={}", cleared.error().to_string());
}

void setup::takeover::clear_old_folder(SystemOps& system, const TakeoverCandidate& candidate,
                                       const std::filesystem::path& folder)
{
    std::error_code ec;
    // The uninstaller ran in place, so its own file may still be there and would keep the folder
    // from being empty.
    fs::remove(folder / names::nsis_uninstaller(), ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        spdlog::warn("setup.takeover: could not remove the old uninstaller error={}", ec.message());
    // rmdir takes only an empty folder, so files the player put there survive. The old records are
    // removed even when the folder stays.
    if (::rmdir(folder.c_str()) != 0 && errno != ENOENT)
        spdlog::info("setup.takeover: the old folder is not empty; left in place error={}",
                     std::error_code(errno, std::generic_category()).message());
    remove_old_records(system, candidate.brand);
}

// Moves an install out of the earlier brand's default folder and leaves one in a chosen folder
// where it is. With a present default of "/d/Programs/tolvo", the earlier default is "/d/" plus
// the brand's entry name; an old folder spelled exactly so gives "/d/Programs/tolvo", any other is
// returned unchanged.
std::filesystem::path setup::takeover::target_folder(SystemOps& system, const EarlierBrand& brand,
                                                     const std::filesystem::path& old)
{
    fs::path present = system.default_install_folder();
    fs::path parent = present.parent_path();
    if (parent.has_parent_path() && parent != parent.parent_path() && present.has_parent_path()) {
        fs::path earlier_default = parent.parent_path() / std::string(brand.entry_name);
        if (earlier_default.string() == old.string())
            return present;
    }
    return old;
}

// The order decides: the launcher's own entry wins and makes a marker stale, then comes the
// earlier brand's entry, and the marker counts only when neither is found. An old entry that
// cannot be read is logged and the marker is still tried.
setup::InstallDetection setup::takeover::pending_takeover(SystemOps& system)
{
    if (auto installation = install::read_uninstall_entry(system)) {
        if (system.read_pending_takeover())
            forget_pending(system);
        return DetectedLauncher{std::move(*installation)};
    }
    EarlierBrand brand;
    auto earlier = system.read_uninstall_entry_named(brand.entry_name);
    if (!earlier)
        spdlog::warn("setup.takeover: could not read an old entry error={} key={}", earlier.error().to_string(),
                     brand.entry_name);
    else if (*earlier)
        return DetectedEarlier{TakeoverCandidate{std::move(**earlier), brand}};
    if (auto folder = system.read_pending_takeover()) {
        spdlog::info("setup.takeover: a takeover is unfinished in this folder folder={}", folder->string());
        return DetectedEarlier{candidate_from_folder(*folder)};
    }
    return DetectedNothing{};
}

// Goes by two facts, whether an old program is in the folder and whether the old entry exists.
// Both: the old uninstaller runs. Program only: stopped, as an earlier takeover left it behind.
// Neither: an earlier takeover is finished and the folder is free. Entry only: just the records
// go, and the caller picks a folder anew.
setup::OldInstallRemoval setup::takeover::remove_old_install(SystemOps& system, const TakeoverCandidate& candidate)
{
    auto folder = old_folder(candidate);
    if (!folder || !existing_folder(*folder)) {
        spdlog::info("setup.takeover: the old install's folder is gone; its entry is removed entry={}",
                     entry_text(candidate.entry));
        remove_old_records(system, candidate.brand);
        return EntryRemoved{};
    }
    auto entry = system.read_uninstall_entry_named(candidate.brand.entry_name);
    bool entry_present = entry && *entry;
    bool program_present = old_program_present(candidate, *folder);

    if (program_present && !entry_present) {
        spdlog::warn("setup.takeover: an old program is still there from an earlier takeover folder={}",
                     folder->string());
        return Stopped{ProgramLeft{folder->string()}};
    }
    if (program_present) {
        fs::path old_launcher = *folder / old_program_name(candidate);
        // The launcher gets ten seconds to close by itself; it is not ended by force, and nothing
        // has been changed yet when this gives up.
        if (!run::wait_until_closed(system, old_launcher, 10s)) {
            spdlog::warn("setup.takeover: the old launcher still runs; it is left as it is binary={}",
                         old_launcher.string());
            return Stopped{StillRunning{}};
        }
        // This must come before the uninstaller: once that has removed the entry, the marker is
        // the only lead back to this folder.
        if (auto written = system.write_pending_takeover(*folder); !written)
            spdlog::warn("setup.takeover: could not remember the folder of the takeover error={}",
                         written.error().to_string());
        spdlog::info("setup.takeover: running the old uninstaller folder={}", folder->string());
        auto code = system.run_old_uninstaller(*folder);
        if (!code) {
            spdlog::warn("setup.takeover: could not start the old uninstaller error={}", code.error().to_string());
            // The uninstaller did not start, so the marker is withdrawn and the next run goes by
            // the entry again; a non-zero exit code below is treated alike.
            forget_pending(system);
            return Stopped{TakeoverIo{}};
        }
        if (*code != 0) {
            spdlog::warn("setup.takeover: the old uninstaller failed; the old install is left as it is code={}", *code);
            forget_pending(system);
            return Stopped{OldUninstallerFailed{*code}};
        }
        // An exit code of 0 is not enough, the programs must be gone too. The marker is kept here:
        // if the entry has gone, the next run comes back to this folder through it, stops while a
        // program remains, and finishes the takeover once none does.
        if (old_program_present(candidate, *folder)) {
            spdlog::warn("setup.takeover: an old program is still there after the old uninstaller");
            return Stopped{ProgramLeft{folder->string()}};
        }
        clear_old_folder(system, candidate, *folder);
        return FolderFree{*folder};
    }
    if (!entry_present) {
        spdlog::info("setup.takeover: finishing an earlier takeover folder={}", folder->string());
        clear_old_folder(system, candidate, *folder);
        return FolderFree{*folder};
    }
    spdlog::info("setup.takeover: no old program in the old folder; its entry is removed folder={}", folder->string());
    remove_old_records(system, candidate.brand);
    return EntryRemoved{};
}

base::Result<setup::InstallOutcome, setup::SetupError> setup::takeover::take_over(SystemOps& system,
                                                                                  const Payloads& payloads,
                                                                                  const TakeoverCandidate& candidate,
                                                                                  const TakeoverOptions& options,
                                                                                  const ProgressSink& progress)
{
    std::uint64_t needed = install::needed_bytes(system, payloads);
    fs::path first;
    auto folder = old_folder(candidate);
    if (folder && existing_folder(*folder))
        first = target_folder(system, candidate.brand, *folder);
    else if (options.folder)
        first = *options.folder;
    else
        first = install::read_install_folder(system);
    // Checked before anything is removed, so a folder that cannot take the install leaves the old
    // one untouched.
    auto check = install::check_folder(system, first.string(), needed);
    if (check.problem) {
        spdlog::warn("setup.takeover: the folder cannot take the install problem={} folder={}",
                     to_string(*check.problem), first.string());
        return base::unexpected(from_problem(*check.problem));
    }

    bool shortcut = options.desktop_shortcut == Shortcut::Yes;
    // Looked up before the removal, since the old uninstaller may take the shortcut with it. The
    // link itself is examined, so one whose target is missing still counts; without a desktop
    // folder the answer stays false.
    if (options.desktop_shortcut == Shortcut::AsBefore) {
        if (auto path = system.desktop_shortcut_path(candidate.brand.entry_name)) {
            std::error_code ec;
            shortcut = fs::exists(fs::symlink_status(*path, ec));
        }
    }

    fs::path install_folder;
    auto removal = remove_old_install(system, candidate);
    if (auto* stopped = std::get_if<Stopped>(&removal)) {
        if (auto* left = std::get_if<ProgramLeft>(&stopped->problem))
            return base::unexpected(SetupError(TakeoverLeft{left->folder}));
        spdlog::warn("setup.takeover: the old install is not taken over error={}",
                     std::visit([](const auto& p) { return p.to_string(); }, stopped->problem));
        return base::unexpected(SetupError(TakeoverFailed{}));
    }
    if (auto* free = std::get_if<FolderFree>(&removal)) {
        install_folder = target_folder(system, candidate.brand, free->folder);
    } else {
        // With only the records removed, the old folder is not reused, so the folder is chosen
        // again and needs its own check. By now the old records are gone, and a problem here ends
        // the run with neither install in place.
        fs::path again = options.folder ? *options.folder : install::read_install_folder(system);
        auto second = install::check_folder(system, again.string(), needed);
        if (second.problem)
            return base::unexpected(from_problem(*second.problem));
        install_folder = second.path;
    }
    // `update` is false: for the engine this is a new install, even in the old folder.
    return run::install(system, payloads, {install_folder, shortcut, false, options.editor}, progress);
}
