#pragma once
// The silent run: install, update, take over or uninstall without a window or a question, answering only with the
// exit code and the log. It picks the operation, folder and options from what is installed and from its switches,
// never touches a running program, and maps the engine's result to a code.
#include "setup-core/payloads.h"
#include "setup-core/setup_error.h"
#include "setup-core/system_ops.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace setup::silent {

struct SilentOptions {
    std::optional<std::filesystem::path> dir{};
    bool uninstall = false;
    bool purge = false;
    bool desktop_shortcut = true;
    bool editor = true;
    bool operator==(const SilentOptions&) const = default;
};

inline constexpr std::uint8_t exit_ok = 0;
inline constexpr std::uint8_t exit_failed = 1;
inline constexpr std::uint8_t exit_running = 2;
inline constexpr std::uint8_t exit_nothing_installed = 3;
inline constexpr std::uint8_t exit_payload = 4;
inline constexpr std::uint8_t exit_folder = 5;
inline constexpr std::uint8_t exit_takeover = 6;

// From the setup's own arguments (those before "/args"); nothing without "--silent". Switches match exactly.
std::optional<SilentOptions> read_options(const std::vector<std::string>& own_args);
// The exit code of a run that ended with `error`.
std::uint8_t exit_code(const SetupError& error);
std::uint8_t run_silent(SystemOps& system, const Payloads& payloads, const SilentOptions& options);
// The silent uninstall, which needs no payload: the uninstaller kept in the install folder carries none.
std::uint8_t run_silent_uninstall(SystemOps& system, SilentOptions options);

} // namespace setup::silent
