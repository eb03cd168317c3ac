#pragma once
// Resetting a server home for an add-ons repair, and the repair itself: another program's server, or any process
// still running from the home, stops it before anything is removed; otherwise the installed add-ons and the
// downloads go and a fresh run of the installation puts the release back.
#include "cs2-local-server/feed/install.h"
#include "cs2-local-server/layer.h"
#include "cs2-local-server/process/processes.h"

#include "base/io_error.h"
#include "base/minisign.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <variant>

namespace local_server::play {

// Under the downloads lock (5 s at most; a busy lock is the error EBUSY): raises addons/installed, drops the game
// layer (crash dumps to <home>/crashes), then removes the releases and release files of <home>/addons, all but
// addons/installed, and <home>/downloads. The data folder, crash dumps, server.log and the record of the newest
// release ever installed stay, so a reinstallation never goes back to an older plugin.
base::Result<void, base::IoError> reset_home(const std::filesystem::path& home);

// The state file names another program's server (or cannot be used): nothing was touched.
struct NotOurs {};
// A process runs from the home: nothing was touched ("write_denied").
struct HomeBusy {};
// The reset failed; `error` is disk_full or write_denied.
struct ResetFailed {
    feed::AddonsError error;
};
// The home was reset and the installation ran again.
struct Reinstalled {
    feed::AddonsOutcome outcome;
};
using RepairOutcome = std::variant<NotOurs, HomeBusy, ResetFailed, Reinstalled>;

struct RepairTarget {
    std::filesystem::path state_file;
    std::filesystem::path home;
    std::uint32_t own_pid = 0; // this launcher's process id
    Layer layer = Layer::Linux;
    std::uint8_t channel = 3;
};

// The repair, for a launcher that holds no server. Blocking.
RepairOutcome repair_addons(const RepairTarget& target, process::Processes& processes, feed::AddonsFetcher& fetcher,
    const base::minisign::PublicKey& key, const feed::AddonsProgress& progress);

} // namespace local_server::play
