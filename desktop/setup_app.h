#pragma once
// The one-time start-up that turns the process into the running launcher: logging, the data folders and the
// carry-over of earlier data, the shared application state with the desktop's services, the local page server,
// the window "main" on its boot address, and the background tasks.
#include "desktop/launcher.h"

#include "core/config/core_config.h"

#include "base/io_error.h"
#include "base/result.h"

#include <optional>
#include <span>
#include <string>

namespace desktop {

// Runs on the GUI thread before the event loop, once. `args` are the program's arguments (argv[0] first); links
// among them are handled like links handed over later. Fails with the reason when logging, the application state,
// the local page server or the main window cannot be set up; every other failure only costs its feature and is
// logged. `data_folder_refused`, the reason the instance lock could not lie in the data folder, and a log folder
// that takes no writes make the first page say that nothing of this run will be kept; `restarted`, a start of the
// crash watcher's, makes it say as well that the launcher stopped unexpectedly and was started again.
base::Result<void, std::string> setup_app(Shell& shell, config::CoreConfig config,
                                          std::span<const std::string> args,
                                          const std::optional<base::IoError>& data_folder_refused, bool restarted);

} // namespace desktop
