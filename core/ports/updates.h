#pragma once
// The launcher's self-update, as the pages see it: the version of a newer launcher when one was found, the start
// of its installation, the installation's progress, and the stop of its download. The desktop supplies the only
// implementation.
#include "base/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace ports {

// No installation is under way.
struct UpdateIdle {
    bool operator==(const UpdateIdle&) const = default;
};
// The new setup program is being downloaded; `total` is known when the answer carried a usable length.
struct UpdateDownloading {
    std::uint64_t downloaded = 0;
    std::optional<std::uint64_t> total;
    bool operator==(const UpdateDownloading&) const = default;
};
// The download is complete: local work is being stopped and the setup program started. The state stays so until
// the launcher restarts.
struct UpdateInstalling {
    bool operator==(const UpdateInstalling&) const = default;
};
// The last installation failed; the found update is still offered, so it can be tried again.
struct UpdateFailed {
    bool operator==(const UpdateFailed&) const = default;
};
using UpdateProgress = std::variant<UpdateIdle, UpdateDownloading, UpdateInstalling, UpdateFailed>;

// The step of an installation that failed: the download of the setup program (the connection, the answer, the disk
// it is written to), its signature check, or the start of the checked program.
enum class UpdateStep : std::uint8_t { download, signature, start };

// How the last installation ended when it failed: the version it tried and the step that failed.
struct UpdateFailure {
    std::string version;
    UpdateStep step = UpdateStep::download;
    bool operator==(const UpdateFailure&) const = default;
};

// True while a download or an installation runs.
bool under_way(const UpdateProgress& progress);

// The launcher was built without an update address.
struct UpdatesOff {
    std::string to_string() const { return "updates are off in development builds"; }
};

// No check has found a newer launcher, so there is nothing to install.
struct NoUpdateKnown {
    std::string to_string() const { return "no update is available"; }
};

// An installation is under way already.
struct UpdateUnderWay {
    std::string to_string() const { return "the update is already being installed"; }
};

// The setup program that an earlier start of the launcher handed over to still runs: a second one would download
// again and race it for the install folder.
struct SetupStillRunning {
    std::string to_string() const { return "the setup program of an earlier update is still running"; }
};

using UpdateInstallError = std::variant<UpdatesOff, NoUpdateKnown, UpdateUnderWay, SetupStillRunning>;

// The failure's sentence, as the logs carry it.
std::string to_string(const UpdateInstallError& error);

class Updates {
public:
    virtual ~Updates() = default;
    // The version of the update the last successful check found, or nothing.
    virtual std::optional<std::string> available_version() = 0;
    // Starts the installation in the background (the progress is then downloading, 0 bytes); fails, changing
    // nothing, when updates are off, no update is known or an installation is under way.
    virtual base::Result<void, UpdateInstallError> start_install() = 0;
    virtual UpdateProgress progress() = 0;
    // Turns a failed progress into idle; any other state stays.
    virtual void clear_failure() = 0;
    // The failure of the last installation, kept past clear_failure so that the pages offering the same update
    // again say what became of the try; none once an installation starts again.
    virtual std::optional<UpdateFailure> last_failure() { return std::nullopt; }
    // Stops a download under way: the progress turns idle once it has stopped, and the update stays offered. False,
    // changing nothing, when no download runs; the installation that follows a download cannot be stopped.
    virtual bool cancel_download() = 0;
};

} // namespace ports
