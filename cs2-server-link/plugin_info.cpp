/*
 * Reads the plugin's one-line answers as plain text, with no connection involved. kind_line picks
 * the wanted line out of a console answer, and read_report turns the words of an info line into a
 * PluginInfo, using read_target and read_session for two of the values. Unknown keys and odd
 * values are tolerated, but a report without a numeric form or with a link version other than 1 is
 * refused.
 */
#include "cs2-server-link/plugin_info.h"

#include "cs2-server-link/answer_words.h"

#include "base/utf8.h"
#include "base/white_space.h"

#include <fmt/format.h>

#include <limits>

namespace plugin = server_link::plugin;
using namespace server_link::detail;

namespace {

// The bound given to parse_unsigned, matching the std::uint32_t fields its results are cast to.
constexpr std::uint64_t u32_max = std::numeric_limits<std::uint32_t>::max();

// A value that does not parse becomes 0, so "humans=abc" reads the same as "humans=0".
std::uint32_t number_or_zero(std::string_view value)
{
    return static_cast<std::uint32_t>(parse_unsigned(value, u32_max).value_or(0));
}

} // namespace

plugin::TargetState plugin::read_target(std::string_view value)
{
    using Kind = TargetState::Kind;
    if (value == "none")
        return { Kind::NoTarget, "" };
    if (value == "loading")
        return { Kind::Loading, "" };
    if (value == "ready")
        return { Kind::Ready, "" };
    constexpr std::string_view failed = "failed:";
    // An unknown word counts as a failure and keeps its whole text: "paused" becomes Failed with
    // "paused", which ends a play sequence instead of leaving it to wait.
    if (!value.starts_with(failed))
        return { Kind::Failed, std::string(value) };
    auto reason = value.substr(failed.size());
    if (reason == "not_found")
        return { Kind::NotFound, "" };
    if (reason == "unreachable")
        return { Kind::ApiUnreachable, "" };
    if (reason == "no_map")
        return { Kind::NoMap, "" };
    return { Kind::Failed, std::string(reason) };
}

plugin::SessionState plugin::read_session(std::string_view value)
{
    if (value == "ready")
        return SessionState::Ready;
    if (value == "upgrade")
        return SessionState::Upgrade;
    // Any other word, an empty one included, means there is no session.
    return SessionState::NoSession;
}

base::Result<plugin::PluginInfo, plugin::ReportFault> plugin::read_report(std::string_view rest)
{
    auto words = split_words(rest);
    std::optional<std::uint64_t> form;
    if (!words.empty())
        form = parse_unsigned(words.front(), u32_max);
    if (!form)
        return base::unexpected(ReportFault { NoForm {} });
    PluginInfo info;
    info.form = static_cast<std::uint32_t>(*form);
    std::optional<std::uint64_t> link;
    // Starts at 1 because word 0 is the form.
    for (std::size_t i = 1; i < words.size(); ++i) {
        auto pair = key_value(words[i]);
        // The bounds fit the keys below, from "map" with 3 characters to "platform" and "gamedata"
        // with 8. A new key outside them would be skipped silently unless they are widened.
        if (!pair || pair->key.size() < 3 || pair->key.size() > 8)
            continue;
        auto [key, value] = *pair;
        if (key == "map")
            info.map = value.empty() || value == "-" ? std::nullopt : std::optional<std::string>(value);
        else if (key == "link")
            link = parse_unsigned(value, u32_max);
        else if (key == "ready")
            info.ready = value == "1";
        else if (key == "humans")
            info.humans = number_or_zero(value);
        else if (key == "player")
            info.player = value == "1" ? std::optional(true) : value == "0" ? std::optional(false) : std::nullopt;
        else if (key == "target")
            info.target = read_target(value);
        else if (key == "version")
            info.version = std::string(base::utf8_prefix(value, longest_version));
        else if (key == "code")
            info.code = value;
        else if (key == "channel")
            info.channel = value;
        else if (key == "platform")
            info.platform = value;
        else if (key == "session")
            info.session = read_session(value);
        else if (key == "gamedata")
            info.gamedata = number_or_zero(value);
    }
    // Judged only after the loop, since link may stand anywhere and its last word counts: "link=1
    // link=x" ends with no link and gives NoLink.
    if (!link)
        return base::unexpected(ReportFault { NoLink {} });
    if (*link == 0)
        return base::unexpected(ReportFault { LinkTooOld {} });
    // With 0 and everything from 2 up turned away, only 1 gets past this point.
    if (*link >= 2)
        return base::unexpected(ReportFault { LinkTooNew { static_cast<std::uint32_t>(*link) } });
    info.link = static_cast<std::uint32_t>(*link);
    return info;
}

base::Result<std::optional<std::string>, server_link::LinkError> plugin::kind_line(
    std::string_view answer, std::string_view kind)
{
    auto prefix = fmt::format("tolvo {}", kind);
    for (auto line : answer_lines(answer)) {
        // A line with nothing after its kind gives an empty string, which callers tell apart from
        // no line at all.
        if (line == prefix)
            return std::optional<std::string>(std::string());
        // The space after the prefix is required, so a line "tolvo information" is not taken for
        // kind "info".
        if (line.starts_with(prefix) && line.size() > prefix.size() && line[prefix.size()] == ' ')
            return std::optional<std::string>(std::string(base::trim_white_space(line.substr(prefix.size()))));
    }
    // Tested only after the search, so a matching line wins even if the console also printed other
    // text.
    if (is_unknown_command(answer))
        return std::optional<std::string>();
    return base::unexpected(Unexpected { fmt::format("no `{}` line in the reply", prefix) });
}
