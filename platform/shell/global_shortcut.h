#pragma once
// Key combinations that reach the program while another program has the keyboard focus (a game, say). On X11 the
// program grabs the combination at the root window; a Wayland session gives programs no such grab, so there every
// registration reports unsupported and nothing is grabbed.
#include "platform/shell/application.h"
#include "platform/shell/shortcut.h"

#include "base/result.h"

#include <functional>
#include <memory>
#include <string_view>

namespace platform::shell {

enum class ShortcutState { pressed, released };

class GlobalShortcuts {
public:
    // Runs on the GUI thread for each press and each release of a registered combination.
    using Handler = std::function<void(const Shortcut& shortcut, ShortcutState state)>;

    // GUI thread only. Fails with wrong_thread off it.
    static base::Result<GlobalShortcuts, ShellError> create(Application& app, Handler handler);

    GlobalShortcuts(GlobalShortcuts&&) noexcept;
    GlobalShortcuts& operator=(GlobalShortcuts&&) noexcept;
    GlobalShortcuts(const GlobalShortcuts&) = delete;
    GlobalShortcuts& operator=(const GlobalShortcuts&) = delete;
    // Releases every grab.
    ~GlobalShortcuts();

    // Grabs the combination, whatever the state of CapsLock and NumLock. Registering one that is registered
    // already changes nothing. Fails with invalid for a text parse_shortcut refuses, unsupported outside X11,
    // and taken when another program holds the combination (nothing is grabbed then).
    base::Result<void, ShellError> register_shortcut(std::string_view text);
    // Releases the combination; one that is not registered changes nothing. Fails with invalid as above.
    base::Result<void, ShellError> unregister_shortcut(std::string_view text);
    bool is_registered(std::string_view text) const;

    struct Impl;

private:
    explicit GlobalShortcuts(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace platform::shell
