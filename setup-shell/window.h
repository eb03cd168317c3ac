#pragma once
// The setup window on the desktop's webview shell: a frameless 760 by 480 window labelled "setup" showing the
// page the program carries, shown once that page has loaded, with the page's commands wired to the shell; one
// window per user in setup mode.
#include "setup-shell/window_start.h"

#include "base/result.h"

#include <string>

namespace setup::shell {

// Whether the webview's helper programs are missing, so no page could be shown.
bool webview_runtime_missing();
// Builds the shell and runs the window until the application ends; the error text when it could not be built or
// run.
base::Result<void, std::string> run_window(const WindowStart& start);

} // namespace setup::shell
