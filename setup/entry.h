#pragma once
// The setup program's entry: from its command line alone it picks one of its ways to run (the setup window, the
// launcher installer's own window, a silent run, the uninstaller's copy and relaunch, the uninstall window, or the
// hand-over to the launcher's uninstaller) and turns the outcome into the exit code.
#include "setup-core/payloads.h"
#include "setup-core/setup_error.h"
#include "setup-core/system_ops.h"
#include "setup-shell/window_start.h"
#include "setup/carried.h"

#include "base/io_error.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

inline constexpr int exit_context_failed = 101;

// Everything the entry does to the computer, so that its choices can be followed without a display.
class EntryPorts {
public:
    virtual ~EntryPorts() = default;
    virtual void init_logging(std::string_view file_name) = 0;
    // The blobs the program carries; nothing when it carries none.
    virtual std::optional<carried::Blobs> carried() = 0;
    virtual std::unique_ptr<SystemOps> system() = 0;
    virtual bool webview_missing() = 0;
    virtual base::Result<void, SetupError> nsis_window(SystemOps& system, const Payload& launcher, bool update) = 0;
    // Runs the window until the application ends; the error text when it could not be built or run.
    virtual base::Result<void, std::string> run_window(const shell::WindowStart& start) = 0;
    virtual base::Result<void, base::IoError> relaunch_from_temp() = 0;
    virtual base::Result<std::int32_t, base::IoError> run_nsis_uninstaller(const std::vector<std::string>& args) = 0;
    virtual std::optional<std::filesystem::path> current_program() = 0;
    virtual void schedule_removal(const std::filesystem::path& program) = 0;
    // Writes the text to the standard output.
    virtual void print(std::string_view text) = 0;
};

// What "--help" prints.
extern const std::string_view usage_text;

// The index of the first argument that is "/args" (ASCII case ignored); the list's length when there is none.
std::size_t args_index(const std::vector<std::string>& args);
// Whether one of the arguments is "/update" (ASCII case ignored).
bool has_update_switch(std::span<const std::string> args);
// Whether one of the arguments is "/r" (ASCII case ignored): the self-update asks for the launcher's start once the
// update is installed.
bool has_restart_switch(std::span<const std::string> args);
// Logs the pass-through's failure; 1.
int log_uninstall_failure(const base::IoError& error);

// The whole run after start-up, for the arguments without the program path; the exit code.
int run_entry(const std::vector<std::string>& args, EntryPorts& ports);

} // namespace setup
