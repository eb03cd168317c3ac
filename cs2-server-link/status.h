#pragma once
// The editor's status query: "tolvo_info" read into a PluginInfo, with the hello deciding between a plugin that
// is too old and one that is not loaded at all.
#include "cs2-server-link/link_error.h"
#include "cs2-server-link/plugin.h"
#include "cs2-server-link/plugin_info.h"
#include "cs2-server-link/rcon.h"

#include "base/result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace server_link::status {

// Neither the status command nor "rb_f2 hello" is known to the server.
struct NotLoaded {
    std::string to_string() const;
};
// The plugin reports a link version of 2 or more.
struct EditorTooOld {
    std::uint32_t link = 0;
    std::string to_string() const;
};

// Every link error, in its order, then the status query's own four.
using StatusError = std::variant<Unreachable, RefusedPassword, PluginMissing, LinkVersion, PluginFailed, Unexpected,
    NotLoaded, plugin::PluginTooOld, EditorTooOld, plugin::CommandTooLong>;

std::string to_string(const StatusError& error);

// The report line of an answer read into a PluginInfo; no report line at all is PluginTooOld.
base::Result<plugin::PluginInfo, StatusError> parse_info(std::string_view answer);

// Sends the command (at most 480 bytes, else CommandTooLong and nothing is sent) and reads its report; without a
// report the hello decides: PluginTooOld when it answers, NotLoaded when it is unknown too.
base::Result<plugin::PluginInfo, StatusError> query_info(rcon::Rcon& rcon, std::string_view command);

} // namespace server_link::status
