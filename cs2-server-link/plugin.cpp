/*
 * Turns each console command into an RCON exchange and its text answer into a value or a
 * PluginError. Commands for the token, play and info go through send, which checks their length,
 * and answer_to, which checks the size of the answer. Token and play answers are then read by
 * reply_status, info answers by parse_info. When an answer lacks the expected line, check_hello
 * sends a second command over the same connection to find out which error to report. Nothing is
 * kept between calls.
 */
#include "cs2-server-link/plugin.h"

#include "cs2-server-link/answer_words.h"
#include "cs2-server-link/link.h"
#include "cs2-server-link/payload.h"

#include "base/overloaded.h"
#include "base/white_space.h"

#include <fmt/format.h>

namespace plugin = server_link::plugin;

// Errors here are returned as base::Unexpected built from the error itself, not through TRY or base::unexpected:
// those move the error variant twice, and with as many callers as this file has GCC 12 -O2 keeps that function out
// of line and warns that its second move may read the variant uninitialized.

std::string plugin::Io::to_string() const
{
    return text;
}
std::string plugin::PasswordRefused::to_string() const
{
    return "the server refused the RCON password";
}
std::string plugin::Protocol::to_string() const
{
    return text;
}
std::string plugin::LinkRefused::to_string() const
{
    return fmt::format("the plugin link refused: {}", text);
}
std::string plugin::PluginMissing::to_string() const
{
    return "the server has no plugin";
}
std::string plugin::PluginTooOld::to_string() const
{
    return "the plugin is too old";
}
std::string plugin::LauncherTooOld::to_string() const
{
    return fmt::format("the plugin speaks the newer link version {}", link);
}
std::string plugin::CommandTooLong::to_string() const
{
    return "the command is too long";
}
std::string plugin::PluginRefused::to_string() const
{
    return fmt::format("the plugin refused: {}", text);
}

std::string plugin::to_string(const PluginError& error)
{
    // Every alternative of the variant needs a to_string() of its own, or this no longer compiles.
    return std::visit([](const auto& e) { return e.to_string(); }, error);
}

// Both connection failures and faults in the text of an answer come through here, so callers
// handle one error type. A new LinkError alternative needs a branch here before this compiles
// again.
plugin::PluginError plugin::from_link_error(const LinkError& error)
{
    return std::visit(base::Overloaded {
                          [](const Unreachable& e) -> PluginError { return Io { e.text }; },
                          [](const RefusedPassword&) -> PluginError { return PasswordRefused {}; },
                          [](const server_link::PluginMissing&) -> PluginError { return PluginMissing {}; },
                          [](const LinkVersion& e) -> PluginError {
                              // Version 0 means the plugin is behind; any other version in this
                              // error is taken as ahead, so 3 becomes LauncherTooOld with link 3.
                              if (e.version == 0)
                                  return PluginTooOld {};
                              return LauncherTooOld { e.version };
                          },
                          [](const PluginFailed& e) -> PluginError { return LinkRefused { e.text }; },
                          [](const Unexpected& e) -> PluginError { return Protocol { e.text }; },
                          [](const AnswerTooLarge& e) -> PluginError { return e; },
                          [](const AnswerEndless& e) -> PluginError { return e; },
                      },
        error);
}

namespace {

// The server's whole answer to `command`, within the length of a plugin's answer. The refusal names the command by
// its first word alone: the rest may be a token.
base::Result<std::string, plugin::PluginError> answer_to(server_link::rcon::Rcon& rcon, std::string_view command)
{
    auto answer = rcon.command(command);
    if (!answer)
        return base::Unexpected(plugin::from_link_error(answer.error()));
    // The answer is already in memory here, so this limits what gets parsed, not what is received.
    // An answer of exactly max_answer_bytes still passes. In the message, "tolvo_token set abc" is
    // cut to "tolvo_token"; a command without a space is named whole.
    if (answer->size() > plugin::max_answer_bytes)
        return base::Unexpected(plugin::PluginError { plugin::AnswerTooLarge { fmt::format(
            "the answer to {} is {} bytes, more than the {} a plugin's answer takes",
            command.substr(0, command.find(' ')), answer->size(), plugin::max_answer_bytes) } });
    return std::move(*answer);
}

// The server's whole answer to `command`. A command over the limit is refused before anything is sent.
base::Result<std::string, plugin::PluginError> send(server_link::rcon::Rcon& rcon, std::string_view command)
{
    // The limit is inclusive and covers the whole line, encoded data included. "tolvo_token set "
    // takes 16 of the 480 bytes and leaves 464 base64url characters, enough for a token of 348
    // bytes.
    if (command.size() > plugin::max_command_bytes)
        return base::Unexpected(plugin::PluginError { plugin::CommandTooLong {} });
    return answer_to(rcon, command);
}

// The "ok" payload of the answer to a token or play command.
base::Result<std::string, plugin::PluginError> exchange(
    server_link::rcon::Rcon& rcon, std::string_view command, std::string_view kind)
{
    auto answer = send(rcon, command);
    if (!answer)
        return base::Unexpected(answer.release_error());
    return plugin::reply_status(rcon, *answer, kind);
}

} // namespace

base::Result<std::optional<std::string>, plugin::PluginError> plugin::reply_line(
    std::string_view answer, std::string_view kind)
{
    // There are three outcomes to keep apart: an error, no line at all (an empty optional), and a
    // line with nothing after its kind (an empty string).
    auto line = kind_line(answer, kind);
    if (!line)
        return base::Unexpected(from_link_error(line.error()));
    return std::move(*line);
}

plugin::PluginError plugin::check_hello(rcon::Rcon& rcon)
{
    // Goes to answer_to directly, as this fixed text is far below the command limit.
    auto answer = answer_to(rcon, "rb_f2 hello");
    if (!answer)
        return answer.release_error();
    auto rest = link::parse_answer(*answer, "hello");
    // The link understood the hello although the command before it got no line, so the plugin is
    // there but does not know that command. What the hello answered is not used.
    if (rest)
        return PluginTooOld {};
    return from_link_error(rest.error());
}

base::Result<std::string, plugin::PluginError> plugin::reply_status(
    rcon::Rcon& rcon, std::string_view answer, std::string_view kind)
{
    auto line = reply_line(answer, kind);
    if (!line)
        return base::Unexpected(line.release_error());
    // This costs a second round trip, made only when the answer has no line of its kind.
    if (!*line)
        return base::Unexpected(check_hello(rcon));
    // A view into the string owned by `line`, which has to stay alive until the return.
    std::string_view rest = **line;
    if (rest.starts_with("error")) {
        // Only the first word after "error" is kept: "error bad_target details" gives
        // "bad_target", and a bare "error" gives an empty text. Callers such as the play sequence
        // compare this word exactly.
        auto words = detail::split_words(rest.substr(5));
        return base::Unexpected(PluginError { PluginRefused { words.empty() ? "" : std::string(words.front()) } });
    }
    // "ok" has to stand alone or be followed by a space, so "okay" falls through to Protocol.
    if (rest == "ok" || rest.starts_with("ok "))
        return std::string(base::trim_white_space(rest.substr(2)));
    return base::Unexpected(
        PluginError { Protocol { fmt::format("an answer to tolvo_{} that is neither ok nor error", kind) } });
}

// Works on text alone. With no connection to send a hello over, it reports an absent line as
// PluginTooOld, where run_info_command can still find that the plugin is missing.
base::Result<plugin::PluginInfo, plugin::PluginError> plugin::parse_info(std::string_view answer)
{
    auto line = reply_line(answer, "info");
    if (!line)
        return base::Unexpected(line.release_error());
    // A server that answers without the report runs a plugin too old to give one.
    if (!*line)
        return base::Unexpected(PluginError { PluginTooOld {} });
    auto info = read_report(**line);
    if (info)
        return std::move(*info);
    // Each way a report can be unusable gets its own PluginError; a LinkTooNew keeps its version
    // number for the message.
    return base::Unexpected(
        std::visit(base::Overloaded {
                       [](NoForm) -> PluginError { return Protocol { "tolvo info without its form" }; },
                       [](NoLink) -> PluginError { return Protocol { "tolvo info without link" }; },
                       [](LinkTooOld) -> PluginError { return PluginTooOld {}; },
                       [](LinkTooNew fault) -> PluginError { return LauncherTooOld { fault.link }; },
                   },
            info.error()));
}

base::Result<plugin::PluginInfo, plugin::PluginError> plugin::run_info_command(
    rcon::Rcon& rcon, std::string_view command)
{
    auto answer = send(rcon, command);
    if (!answer)
        return base::Unexpected(answer.release_error());
    // The line is looked up here only to learn whether it exists, and parse_info finds it again.
    // Without this step a server that has no plugin would be reported as having one that is too
    // old.
    auto line = reply_line(*answer, "info");
    if (!line)
        return base::Unexpected(line.release_error());
    if (!*line)
        return base::Unexpected(check_hello(rcon));
    return parse_info(*answer);
}

base::Result<plugin::PluginInfo, plugin::PluginError> plugin::info_command(rcon::Rcon& rcon)
{
    return run_info_command(rcon, "tolvo_info");
}

base::Result<plugin::PluginInfo, plugin::PluginError> plugin::info_player_command(
    rcon::Rcon& rcon, std::uint64_t player)
{
    return run_info_command(rcon, fmt::format("tolvo_info player {}", player));
}

// The token is sent as base64url, whose alphabet has no spaces or quotes, so any bytes stay a
// single word on the console line.
base::Result<base::Timestamp, plugin::PluginError> plugin::set_token(rcon::Rcon& rcon, base::ByteView token)
{
    auto command = fmt::format("tolvo_token set {}", encode_base64url(token));
    auto payload = exchange(rcon, command, "token");
    if (!payload)
        return base::Unexpected(payload.release_error());
    constexpr std::string_view key = "expires_at=";
    // One error serves three cases: the key is not at the start of the payload, nothing follows
    // it, or the value is not an RFC 3339 time.
    const PluginError missing = Protocol { "tolvo token ok without expires_at" };
    if (!std::string_view(*payload).starts_with(key))
        return base::Unexpected(missing);
    // Splitting drops whatever words follow the expiry.
    auto words = detail::split_words(std::string_view(*payload).substr(key.size()));
    if (words.empty())
        return base::Unexpected(missing);
    auto expiry = base::parse_rfc3339(words.front());
    if (!expiry)
        return base::Unexpected(missing);
    return *expiry;
}

base::Result<void, plugin::PluginError> plugin::clear_token(rcon::Rcon& rcon)
{
    auto payload = exchange(rcon, "tolvo_token clear", "token");
    if (!payload)
        return base::Unexpected(payload.release_error());
    // The payload was trimmed by reply_status, so an exact comparison is enough.
    if (*payload != "cleared")
        return base::Unexpected(PluginError { Protocol { "tolvo token ok without cleared" } });
    return {};
}

// An "ok" says only that the plugin took the command, and its payload is dropped. Whether the
// target loads is seen later in the `target` of an info report.
base::Result<void, plugin::PluginError> plugin::run_play_command(rcon::Rcon& rcon, std::string_view command)
{
    auto payload = exchange(rcon, command, "play");
    if (!payload)
        return base::Unexpected(payload.release_error());
    return {};
}

base::Result<void, plugin::PluginError> plugin::play_set(rcon::Rcon& rcon, base::ByteView set)
{
    return run_play_command(rcon, fmt::format("tolvo_play set {}", encode_base64url(set)));
}

base::Result<void, plugin::PluginError> plugin::play_arena(
    rcon::Rcon& rcon, base::ByteView arena, std::optional<base::ByteView> zeduva)
{
    auto command = fmt::format("tolvo_play arena {}", encode_base64url(arena));
    // Both encoded values share the one command limit, so a long `zeduva` leaves less room for the
    // arena.
    if (zeduva)
        command += fmt::format(" zeduva {}", encode_base64url(*zeduva));
    return run_play_command(rcon, command);
}
