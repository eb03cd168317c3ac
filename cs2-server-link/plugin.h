#pragma once
// The launcher's console commands to the server plugin ("tolvo_info", "tolvo_token", "tolvo_play") over an open
// RCON connection, how their one-line answers are read, and how a missing or outdated plugin is told apart.
#include "cs2-server-link/link_error.h"
#include "cs2-server-link/plugin_info.h"
#include "cs2-server-link/rcon.h"

#include "base/byte_view.h"
#include "base/result.h"
#include "base/time.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace server_link::plugin {

// A command line longer than this is never sent.
inline constexpr std::size_t max_command_bytes = 480;

// The longest answer to one of the plugin's commands (or to the hello that tells a missing plugin apart) that is
// read: the plugin answers with one line of some hundred bytes among the console's few lines. A longer answer was
// never the plugin's, nor a server's without it ("Unknown command"), so it is told as an answer too large to read,
// not as a missing plugin.
inline constexpr std::size_t max_answer_bytes = 64 * 1024;

// The RCON client's failures, as these commands see them.
struct Io {
    std::string text;
    std::string to_string() const;
};
struct PasswordRefused {
    std::string to_string() const;
};
struct Protocol {
    std::string text;
    std::string to_string() const;
};
// The plugin link's error answer to "rb_f2 hello".
struct LinkRefused {
    std::string text;
    std::string to_string() const;
};
// Neither the command nor "rb_f2 hello" was understood.
struct PluginMissing {
    std::string to_string() const;
};
// The server answers "rb_f2 hello" but not the command, or reports link version 0.
struct PluginTooOld {
    std::string to_string() const;
};
// The plugin reports a link version above this side's.
struct LauncherTooOld {
    std::uint32_t link = 0;
    std::string to_string() const;
};
struct CommandTooLong {
    std::string to_string() const;
};
// The plugin answered "error" and a code, or a play target failed for a reason of its own ("failed:{}").
struct PluginRefused {
    std::string text;
    std::string to_string() const;
};
// The server's answer was larger than the link reads, or never ended: the link's own errors, as they came.
using server_link::AnswerEndless;
using server_link::AnswerTooLarge;

using PluginError = std::variant<Io, PasswordRefused, Protocol, LinkRefused, PluginMissing, PluginTooOld,
    LauncherTooOld, CommandTooLong, PluginRefused, AnswerTooLarge, AnswerEndless>;
// The editor asks the same status and names two of its answers from its own side: a plugin the server has not
// loaded, and a plugin newer than the editor.
using NotLoaded = PluginMissing;
using EditorTooOld = LauncherTooOld;

std::string to_string(const PluginError& error);

// An RCON or link failure in the launcher's terms.
PluginError from_link_error(const LinkError& error);

// The rest of the "tolvo {kind}" answer line; nothing when the answer has none and is empty or "Unknown command";
// Protocol "no `tolvo {kind}` line in the reply" for other text without it.
base::Result<std::optional<std::string>, PluginError> reply_line(std::string_view answer, std::string_view kind);

// The "ok" payload of a token or play answer (trimmed). An answer without its line goes to the hello check;
// "error {code}" is PluginRefused with the code; anything else Protocol.
base::Result<std::string, PluginError> reply_status(rcon::Rcon& rcon, std::string_view answer, std::string_view kind);

// Asked when a tolvo_ command got no answer line: always an error, PluginTooOld when the link answers,
// PluginMissing when it is unknown too, or the error met on the way.
PluginError check_hello(rcon::Rcon& rcon);

// The report words of an answer read into a PluginInfo.
base::Result<PluginInfo, PluginError> parse_info(std::string_view answer);
// The heap of reading one answer's text (its report, its reply line of any kind, its target and session, a fetch
// reply's words): the answer split into its words, a view of 16 bytes for each word of two bytes or more in a list
// that grows by doubling, and the texts copied out of them.
inline constexpr std::uint64_t answer_heap_ratio = 32;
inline constexpr std::uint64_t answer_heap_floor = 64 * 1024;

base::Result<PluginInfo, PluginError> run_info_command(rcon::Rcon& rcon, std::string_view command);
base::Result<PluginInfo, PluginError> info_command(rcon::Rcon& rcon);
base::Result<PluginInfo, PluginError> info_player_command(rcon::Rcon& rcon, std::uint64_t player);

// Hands the token file's bytes to the plugin; the token's expiry as the plugin read it.
base::Result<base::Timestamp, PluginError> set_token(rcon::Rcon& rcon, base::ByteView token);
base::Result<void, PluginError> clear_token(rcon::Rcon& rcon);

base::Result<void, PluginError> run_play_command(rcon::Rcon& rcon, std::string_view command);
base::Result<void, PluginError> play_set(rcon::Rcon& rcon, base::ByteView set);
base::Result<void, PluginError> play_arena(
    rcon::Rcon& rcon, base::ByteView arena, std::optional<base::ByteView> zeduva);

} // namespace server_link::plugin
