#pragma once
// The launcher's self-update service behind ports::Updates: the update the last successful check found, the
// progress of an installation, the check task that asks the updater at start and every six hours, and the
// installation task that downloads the setup program, checks it, stops the launcher's local work, hands over to
// the setup program and ends the launcher.
#include "core/ports/updates.h"
#include "core/state/app_state.h"

#include "platform/shell/updater.h"

#include "base/locked.h"
#include "base/runtime.h"
#include "base/url.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <stop_token>
#include <string>

namespace desktop::updates {

// How often the check task asks.
inline constexpr std::chrono::seconds check_period{21600};

// What an installation needs of the running launcher.
struct InstallHooks {
    // A copy of the application state registered with the launcher, or nothing before there is one; its local work
    // is stopped before the setup program starts.
    std::function<std::optional<state::AppState>()> registered_state;
    // Ends the launcher through its normal exit once the setup program runs; the setup program starts the new version
    // when it has installed it.
    std::function<void()> exit;
};

// The update manifest's address from the configuration: nothing when there is none, and nothing with the warning
// "the update address is not a URL; updates are off" when it does not parse.
std::optional<base::Url> update_address(const std::optional<std::string>& configured);

class DesktopUpdates : public ports::Updates {
public:
    // `address`: the update manifest; nothing turns updates off. The runtime runs the installation task and must
    // outlive it.
    DesktopUpdates(std::shared_ptr<platform::shell::Updater> updater, std::optional<base::Url> address,
                   base::Runtime& runtime, InstallHooks hooks);

    const std::optional<base::Url>& address() const { return address_; }

    std::optional<std::string> available_version() override;
    // Refused also while the setup program of an earlier start of the launcher still runs.
    base::Result<void, ports::UpdateInstallError> start_install() override;
    ports::UpdateProgress progress() override;
    void clear_failure() override;
    std::optional<ports::UpdateFailure> last_failure() override;
    bool cancel_download() override;

    // One check, blocking: the found update is replaced by the answer (also by none); a failed check is logged and
    // keeps what was found before.
    void check_for_update();

    // The state of the current or last installation: its progress, and the stop of its download, which the player
    // may ask for until the download is complete. The install task holds a second reference and writes it.
    struct Installation {
        ports::UpdateProgress progress = ports::UpdateIdle{};
        std::stop_source cancel;
        // How the last installation failed; kept when the failed progress is cleared, dropped when one starts.
        std::optional<ports::UpdateFailure> failure;
    };

private:
    std::shared_ptr<platform::shell::Updater> updater_;
    std::optional<base::Url> address_;
    base::Runtime& runtime_;
    InstallHooks hooks_;
    std::shared_ptr<base::Locked<Installation>> installation_;
    // The update lock: the check writes, the pages and the start of an installation read.
    std::shared_mutex found_mutex_;
    std::optional<platform::shell::FoundUpdate> found_;
};

// Starts the check task on the runtime: the first check at once, then one every `period` counted from the first;
// a check that runs late never overlaps the next.
void start_checks(base::Runtime& runtime, std::shared_ptr<DesktopUpdates> updates,
                  std::chrono::milliseconds period = check_period);

} // namespace desktop::updates
