#pragma once
// The plugin's status report, the answer to "tolvo_info": the record, and reading its "tolvo info" line.
#include "cs2-server-link/link_error.h"

#include "base/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace server_link::plugin {

// What the plugin is doing with the play target it was handed.
struct TargetState {
    enum class Kind {
        NoTarget, // "none"
        Loading, // "loading"
        Ready, // "ready"
        NotFound, // "failed:not_found"
        ApiUnreachable, // "failed:unreachable"
        NoMap, // "failed:no_map"
        Failed, // any other value; `text` is what follows "failed:", or the whole value
    };
    Kind kind = Kind::NoTarget;
    std::string text = {};

    bool failed() const { return kind >= Kind::NotFound; }
    bool operator==(const TargetState&) const = default;
};

// The signed-in player's session on the plugin.
enum class SessionState { NoSession, Ready, Upgrade };

// The characters of the plugin's version that are kept: it goes into the local server's record, which is read no
// further than `state::most_record_bytes`, and onto the pages. A longer one (a reply line may hold a megabyte) is
// cut there.
inline constexpr std::size_t longest_version = 64;

struct PluginInfo {
    std::uint32_t form = 0; // the first word: the layout of the line; stored, not judged
    std::uint32_t link = 1; // the plugin's link version: a report is read only with the one this side speaks, 1
    std::optional<std::string> map = {};
    bool ready = false;
    std::uint32_t humans = 0;
    std::optional<bool> player = {}; // after "tolvo_info player {}": whether that player is on the server
    TargetState target = {};
    std::string version = {};
    std::string code = {}; // without a version: why the plugin cannot serve, an outcome code such as "cs2_updating"
    std::string channel = {};
    SessionState session = SessionState::NoSession;
    std::string platform = {};
    std::uint32_t gamedata = 0;

    bool operator==(const PluginInfo&) const = default;
};

TargetState read_target(std::string_view value);
SessionState read_session(std::string_view value);

// Why a report line is not a usable report. Each caller turns these into its own error.
struct NoForm { };
struct NoLink { };
struct LinkTooOld { };
struct LinkTooNew {
    std::uint32_t link = 0;
};
using ReportFault = std::variant<NoForm, NoLink, LinkTooOld, LinkTooNew>;

// The words after "tolvo info": the form, then key=value words in any order (unknown keys, words without "=" and
// keys shorter than 3 or longer than 8 characters skipped; a repeated key's last word counts). The report must
// carry link=1.
base::Result<PluginInfo, ReportFault> read_report(std::string_view rest);

// The rest of the first answer line that is "tolvo {kind}" or begins with it and a space (leading white space of
// the rest removed). Nothing when the answer has no such line and is empty or says "Unknown command"; otherwise
// Unexpected "no `tolvo {kind}` line in the reply".
base::Result<std::optional<std::string>, LinkError> kind_line(std::string_view answer, std::string_view kind);

} // namespace server_link::plugin
