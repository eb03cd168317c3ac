#pragma once
// The two attachments a player may add to a support ticket besides screenshots: the launcher's logs as one scrubbed
// text, and the diagnostics, a JSON record of the installation and the local game server. Everything here blocks
// (files, the setup record), so it runs on the blocking pool.
#include "core/support/records.h"
#include "core/support/scrubber.h"

#include "core/ports/desktop_services.h"
#include "core/state/app_state.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace support::bundle {

inline constexpr std::size_t log_budget = 2'097'152;
inline constexpr std::size_t diagnostics_limit = 204'800;
// The limit less room for the marker line that says how many server log lines were left out.
inline constexpr std::size_t trimming_target = 204'736;
inline constexpr std::size_t server_log_lines = 200;
inline constexpr int zstd_level = 3;

struct SupportBundle {
    std::optional<std::string> logs;
    std::optional<std::string> diagnostics;
};

// Which attachments a bundle run makes.
struct BundleParts {
    bool logs = false;
    bool diagnostics = false;
};

// The diagnostics record, members in the order they are written. Null members say that the fact is not available
// (no local server, no plugin answer yet); nothing is ever filled in for them.
struct SupportDiagnostics {
    std::string launcher_version;
    std::string channel;
    std::string os = std::string(support::to_text(support::built_platform()));
    std::string arch = "x86_64";
    bool cs2_found = false;
    std::string server_choice; // "none", "local" or "remote"
    std::string server_state;  // the name of the game server's status, without its data
    std::optional<std::string> plugin_version;
    std::optional<std::string> metamod;
    std::optional<std::map<std::string, std::string>> tolvo_info;
    std::vector<std::string> server_log;
};

// The secrets of the running launcher: the session token, the self-hosted server's RCON and join passwords, and
// what the support sources know (the local server's RCON password); and the running user's home folder.
scrub::Scrubber scrubber_for(const state::AppState& state);

// The launcher's log files, newest first within the budget, joined in path order, decoded as UTF-8 (invalid bytes
// as U+FFFD) and scrubbed once. Unreadable files are skipped; with none readable the text is empty.
std::string collect_logs(ports::SupportSources& sources, const scrub::Scrubber& scrubber);

// The diagnostics of the running launcher as pretty-printed JSON, scrubbed and within the size limit.
std::string build_diagnostics(const state::AppState& state, const scrub::Scrubber& scrubber);

// `diagnostics` written as pretty-printed JSON. While the text is over the limit and server log lines are left,
// the oldest lines are dropped and a marker line "… (N earlier lines left out)" leads the rest. Throws
// std::logic_error ("the diagnostics serialise") when a text is not UTF-8, which the scrubbed inputs never are not.
std::string diagnostics_text(SupportDiagnostics diagnostics);

// The bundle of the requested parts; the caller starts it only when one part is asked for.
SupportBundle build_bundle(const state::AppState& state, BundleParts parts);

// One zstd frame holding the whole text, at level 3. Throws std::logic_error ("zstd compresses text in memory") if
// the library fails, which it cannot for a text held in memory.
std::string compress(std::string text);

} // namespace support::bundle
