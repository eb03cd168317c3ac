#pragma once
// Resetting a server home for an add-ons repair: the installed add-ons and the downloads go, so that the next run
// of the installation puts the release back. Whether a home may be reset is the caller's to judge.
#include "base/io_error.h"
#include "base/result.h"

#include <filesystem>

namespace local_server::play {

// Under the downloads lock (5 s at most; a busy lock is the error EBUSY): raises addons/installed, drops the game
// layer (crash dumps to <home>/crashes), then removes the releases and release files of <home>/addons, all but
// addons/installed, and <home>/downloads. The data folder, crash dumps, server.log and the record of the newest
// release ever installed stay, so a reinstallation never goes back to an older plugin.
base::Result<void, base::IoError> reset_home(const std::filesystem::path& home);

} // namespace local_server::play
