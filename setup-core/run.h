#pragma once
// The engine's runs: install (also update and repair, which differ only in their options) through the launcher's
// own installer program and the editor archive, and uninstall through the launcher's uninstaller with the local
// servers, the editor, the leftovers and the chosen purge. Each run is synchronous on its caller's thread and
// reports only through its result and a progress sink.
#include "setup-core/install.h"
#include "setup-core/payloads.h"
#include "setup-core/progress.h"
#include "setup-core/setup_error.h"
#include "setup-core/system_ops.h"

#include "base/result.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace setup {

enum class Operation : std::uint8_t { Install, Update, Repair, Uninstall };

struct InstallOptions {
    std::filesystem::path folder;
    bool desktop_shortcut = true;
    bool update = false;
    bool editor = true;
};

enum class EditorOutcome : std::uint8_t { Absent, Installed, Current, LeftRunning };
std::string_view to_string(EditorOutcome outcome);

struct InstallOutcome {
    Installation installation;
    EditorOutcome editor = EditorOutcome::Absent;
};

enum class PurgeChoice : std::uint8_t { Keep, Settings, Everything };
std::string_view to_string(PurgeChoice choice);

// The install folder an uninstall had to leave, with why: the run never removes a folder that still holds
// something, and the player is told what stays.
struct FolderLeft {
    std::filesystem::path folder;
    // The first names still in it, in name order, at most `most_named` of them; `more` when it holds others too.
    static constexpr std::size_t most_named = 8;
    std::vector<std::string> names;
    bool more = false;
    // Why the folder could not go: "not empty" when it holds files the install did not place, else the system's
    // refusal.
    std::error_code error;

    bool not_empty() const;
    // The names as one line for the log and the window ("a, b, ..."), not UTF-8-checked.
    std::string names_text() const;
};

struct UninstallOutcome {
    // Nothing when the install folder went, or was gone already.
    std::optional<FolderLeft> folder_left;
};

// The running programs among the installation's launcher and, for an uninstall, the installed editor and the
// editor the launcher delivered itself: full paths.
std::vector<std::filesystem::path> running_programs(SystemOps& system, const Installation& installation,
                                                    Operation operation);

namespace run {

// One run of the setup at a time on this computer for this user: a window's run and a silent run into the same
// install would otherwise interleave. A file lock on "tolvo-setup.lock" in the setup's own folder, which no other
// user can reach, held while this lives; when the file cannot be opened, runs go on unguarded.
class RunLock {
public:
    // Nothing when another run holds it.
    static std::optional<RunLock> try_take(SystemOps& system);
    // Waits for another run to end first.
    static RunLock take(SystemOps& system);
    RunLock(RunLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    RunLock& operator=(RunLock&&) = delete;
    ~RunLock();

private:
    explicit RunLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

base::Result<InstallOutcome, SetupError> install(SystemOps& system, const Payloads& payloads,
                                                 const InstallOptions& options, const ProgressSink& progress);
base::Result<UninstallOutcome, SetupError> uninstall(SystemOps& system, const Installation& installation,
                                                     PurgeChoice purge, const ProgressSink& progress);
// Hands the install to the launcher installer's own program and returns once it has started.
base::Result<void, SetupError> start_nsis_window(SystemOps& system, const Payload& launcher, bool update);
// True when the program is no longer running within `limit` (checked every 200 ms).
bool wait_until_closed(SystemOps& system, const std::filesystem::path& program, std::chrono::milliseconds limit);
// The sizes of every entry below the folder that is not a folder; links are not followed.
std::uint64_t folder_size(const std::filesystem::path& folder);
// A work folder outlives its run only when the run was cut off (killed, or the computer went down) and its process
// is gone: each such folder in the setup's own folder is removed, and the cut-off install is named in the log. True
// when there was one, so the window can say so.
bool remove_stale_work_folders(SystemOps& system);
// A run cut off after the launcher's installer registered the install, while it placed the editor, leaves the
// editor in its work folders only; the folders are left for the repair (which places the editor again) or the
// uninstall, as a setup running beside this one may be unpacking into them. True when the registered install has
// them, so the window can say the last install was cut off.
bool editor_cut_off(SystemOps& system);
// Whether the last install was cut off while it copied the setup as the install's uninstaller: the half copy it left
// in the installed folder is removed (it is never run, and the next install writes a whole one).
bool uninstaller_cut_off(SystemOps& system);
// Up to five attempts 200 ms apart; a last failure is logged, never returned.
void retry_removal(SystemOps& system, std::string_view what, const std::function<IoResult()>& removal);

} // namespace run

} // namespace setup
