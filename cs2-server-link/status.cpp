/*
 * Sends the status command over RCON, turns the answer into a PluginInfo, and words the failures
 * for the player. query_info looks for the report line and hands an answer that has one to
 * parse_info; an answer without one is settled by a second command, the hello. Errors of the link
 * layer pass through widen, so that callers handle a single variant.
 */
#include "cs2-server-link/status.h"

#include "cs2-server-link/link.h"

#include "base/overloaded.h"

#include <fmt/format.h>

namespace status = server_link::status;

std::string status::NotLoaded::to_string() const
{
    return "The server runs, but the Marrowfin plugin isn't loaded on it.";
}

std::string status::EditorTooOld::to_string() const
{
    return fmt::format("The plugin speaks link version {}; update the editor.", link);
}

std::string status::to_string(const StatusError& error)
{
    return std::visit([](const auto& e) { return e.to_string(); }, error);
}

namespace {

// Each LinkError alternative is also one of StatusError, so the visit only moves the value into
// the wider variant; a link error missing there would fail to compile.
status::StatusError widen(const server_link::LinkError& error)
{
    return std::visit([](const auto& e) -> status::StatusError { return e; }, error);
}

} // namespace

base::Result<server_link::plugin::PluginInfo, status::StatusError> status::parse_info(std::string_view answer)
{
    auto line = plugin::kind_line(answer, "info");
    if (!line)
        return base::unexpected(widen(line.error()));
    // Two levels: the outer result holds a link error, the inner optional is empty when no report
    // line was found.
    if (!*line)
        return base::unexpected(StatusError { plugin::PluginTooOld {} });
    auto info = plugin::read_report(**line);
    if (info)
        return std::move(*info);
    return base::unexpected(
        std::visit(base::Overloaded {
                       [](plugin::NoForm) -> StatusError { return Unexpected { "tolvo info without its form" }; },
                       [](plugin::NoLink) -> StatusError { return Unexpected { "tolvo info without link" }; },
                       [](plugin::LinkTooOld) -> StatusError { return plugin::PluginTooOld {}; },
                       [](plugin::LinkTooNew fault) -> StatusError { return EditorTooOld { fault.link }; },
                   },
            info.error()));
}

base::Result<server_link::plugin::PluginInfo, status::StatusError> status::query_info(
    rcon::Rcon& rcon, std::string_view command)
{
    if (command.size() > plugin::max_command_bytes)
        return base::unexpected(StatusError { plugin::CommandTooLong {} });
    auto answer = rcon.command(command);
    if (!answer)
        return base::unexpected(widen(answer.error()));
    auto line = plugin::kind_line(*answer, "info");
    if (!line)
        return base::unexpected(widen(line.error()));
    if (*line)
        return parse_info(*answer);
    auto hello = rcon.command("rb_f2 hello");
    if (!hello)
        return base::unexpected(widen(hello.error()));
    auto rest = link::parse_answer(*hello, "hello");
    // Even a good hello is a failure here: the plugin is loaded but gave no report, hence too old.
    if (rest)
        return base::unexpected(StatusError { plugin::PluginTooOld {} });
    if (std::holds_alternative<PluginMissing>(rest.error()))
        return base::unexpected(StatusError { NotLoaded {} });
    return base::unexpected(widen(rest.error()));
}
