#pragma once
// What the entry hands the window: setup mode with the payloads and the update switch, or uninstall mode with the
// uninstaller copy's temporary folder when it runs from one.
#include "setup-core/flow.h"
#include "setup-core/payloads.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace setup::shell {

struct WindowStart {
    WindowMode mode = WindowMode::Setup;
    std::optional<Payloads> payloads{};
    bool update = false;
    std::optional<std::filesystem::path> copy_folder{};
    // A killed run's work folder was found: the Manage screen says the last install was cut off.
    bool last_install_cut_off = false;
    // Lets a WebDriver service drive the window (development builds only).
    bool automation = false;
    // The launcher's self-update asked for its start again ("/R"), with the arguments after "/ARGS".
    bool restart = false;
    std::vector<std::string> launcher_args{};
};

} // namespace setup::shell
