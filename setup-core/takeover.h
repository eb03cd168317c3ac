#pragma once
// Installs of the earlier brand: finding one (or an unfinished takeover of one), and taking it over by running the
// old install's own uninstaller in place, removing what it leaves of the old registration, keeping the old folder
// unless it was the earlier brand's default, and then installing. The folder being taken over is recorded before
// the old uninstaller runs, so that a later setup finishes a takeover that was stopped half-way.
#include "setup-core/install.h"
#include "setup-core/payloads.h"
#include "setup-core/progress.h"
#include "setup-core/run.h"
#include "setup-core/system_ops.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace setup {

struct EarlierBrand {
    std::string_view entry_name = "Quarro";
    // The old launcher's program, its other program name, and its setup's uninstaller copy.
    std::array<std::string_view, 3> programs = {"quarro-launcher", "Quarro", "quarro-uninstall"};
    std::string_view registry_key = "Software\\quarro";
};

struct TakeoverCandidate {
    UninstallEntry entry;
    EarlierBrand brand;
};

struct DetectedLauncher {
    Installation installation;
};
struct DetectedEarlier {
    TakeoverCandidate candidate;
};
struct DetectedNothing {};
using InstallDetection = std::variant<DetectedLauncher, DetectedEarlier, DetectedNothing>;

enum class Shortcut : std::uint8_t { Yes, No, AsBefore };

struct TakeoverOptions {
    std::optional<std::filesystem::path> folder;
    bool editor = true;
    Shortcut desktop_shortcut = Shortcut::AsBefore;
};

struct StillRunning {
    std::string to_string() const { return "StillRunning"; }
    bool operator==(const StillRunning&) const = default;
};
struct OldUninstallerFailed {
    std::int32_t code = 0;
    std::string to_string() const { return "UninstallerFailed { code: " + std::to_string(code) + " }"; }
    bool operator==(const OldUninstallerFailed&) const = default;
};
struct ProgramLeft {
    std::string folder;
    std::string to_string() const { return "ProgramLeft { folder: " + folder + " }"; }
    bool operator==(const ProgramLeft&) const = default;
};
struct TakeoverIo {
    std::string to_string() const { return "Io"; }
    bool operator==(const TakeoverIo&) const = default;
};
using TakeoverProblem = std::variant<StillRunning, OldUninstallerFailed, ProgramLeft, TakeoverIo>;

struct EntryRemoved {
    bool operator==(const EntryRemoved&) const = default;
};
struct FolderFree {
    std::filesystem::path folder;
    bool operator==(const FolderFree&) const = default;
};
struct Stopped {
    TakeoverProblem problem;
    bool operator==(const Stopped&) const = default;
};
using OldInstallRemoval = std::variant<EntryRemoved, FolderFree, Stopped>;

namespace takeover {

// What is installed; read failures are logged and count as absent.
InstallDetection pending_takeover(SystemOps& system);
base::Result<InstallOutcome, SetupError> take_over(SystemOps& system, const Payloads& payloads,
                                                   const TakeoverCandidate& candidate, const TakeoverOptions& options,
                                                   const ProgressSink& progress);
OldInstallRemoval remove_old_install(SystemOps& system, const TakeoverCandidate& candidate);
// The present default folder for an install in the earlier brand's default folder; the old folder otherwise.
std::filesystem::path target_folder(SystemOps& system, const EarlierBrand& brand, const std::filesystem::path& old);
std::optional<std::filesystem::path> old_folder(const TakeoverCandidate& candidate);
std::string old_program_name(const TakeoverCandidate& candidate);
bool old_program_present(const TakeoverCandidate& candidate, const std::filesystem::path& folder);
void forget_pending(SystemOps& system);
void clear_old_folder(SystemOps& system, const TakeoverCandidate& candidate, const std::filesystem::path& folder);
void remove_old_records(SystemOps& system, const EarlierBrand& brand);
// The candidate of an unfinished takeover whose entry is gone: only the folder, in double quotes.
TakeoverCandidate candidate_from_folder(const std::filesystem::path& folder);

} // namespace takeover

} // namespace setup
