#pragma once
// Top-level windows of other programs on the desktop: finding the one a process shows and bringing it to the
// front, as when a game is handed the keyboard back. X11 only; elsewhere every call fails with unsupported.
#include "platform/shell/application.h"
#include "platform/shell/shell_error.h"

#include "base/result.h"

#include <optional>
#include <span>
#include <sys/types.h>

namespace platform::shell {

struct OtherWindow {
    unsigned long id = 0; // the X window id
    bool minimised = false;
};

// The first window, in the desktop's own order, that one of `pids` owns (by its _NET_WM_PID), that is mapped or
// minimised (not withdrawn) and that has a non-empty title; nothing when none matches. The desktop's list of
// client windows is used when the window manager keeps one, else the root window's children. Fails with
// no_display or unsupported. GUI thread only.
base::Result<std::optional<OtherWindow>, ShellError> find_process_window(const Application& app,
                                                                        std::span<const pid_t> pids);

// Un-minimises the window. Fails with closed when it has gone.
base::Result<void, ShellError> restore_window(const Application& app, const OtherWindow& window);

// Raises the window and gives it the keyboard focus: through the window manager when one runs (it may keep the
// window in the background; that is not reported), else directly. Fails with closed when it has gone.
base::Result<void, ShellError> activate_window(const Application& app, const OtherWindow& window);

} // namespace platform::shell
