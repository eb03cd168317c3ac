#include "desktop/support_sources.h"

#include "cs2-local-server/feed/release.h"
#include "cs2-server-link/state.h"

#include "base/file.h"
#include "base/file_tail.h"
#include "base/json/parse.h"
#include "base/json/value.h"
#include "base/quoted.h"
#include "base/utf8.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <map>
#include <system_error>

namespace {

bool is_log_file_name(const std::string& name)
{
    return name.size() >= 9 && name.starts_with("launcher.") && name.ends_with(".log");
}

constexpr std::size_t server_log_lines = 200;
// Enough for the newest lines even when the server writes long ones, and a bounded read however large the log.
constexpr std::size_t server_log_window = 1024 * 1024;

std::string target_word(const server_link::plugin::TargetState& target)
{
    using Kind = server_link::plugin::TargetState::Kind;
    switch (target.kind) {
    case Kind::NoTarget:
        return "None";
    case Kind::Loading:
        return "Loading";
    case Kind::Ready:
        return "Ready";
    case Kind::NotFound:
        return "Failed(NotFound)";
    case Kind::ApiUnreachable:
        return "Failed(Unreachable)";
    case Kind::NoMap:
        return "Failed(NoMap)";
    case Kind::Failed:
        // Quoted with escapes for the quote, the backslash and control characters, so that the detail of an
        // unexpected answer cannot be read as more than one value.
        return "Failed(Other(" + base::quoted(target.text, base::QuotedControls::common_escapes_and_braced_hex) + "))";
    }
    return "None";
}

std::string session_word(server_link::plugin::SessionState session)
{
    switch (session) {
    case server_link::plugin::SessionState::NoSession:
        return "None";
    case server_link::plugin::SessionState::Ready:
        return "Ready";
    case server_link::plugin::SessionState::Upgrade:
        return "Upgrade";
    }
    return "None";
}

std::map<std::string, std::string> info_fields(const server_link::plugin::PluginInfo& info)
{
    std::map<std::string, std::string> fields;
    fields["version"] = info.version;
    fields["channel"] = info.channel;
    fields["platform"] = info.platform;
    fields["map"] = info.map.value_or("-");
    fields["target"] = target_word(info.target);
    fields["form"] = std::to_string(info.form);
    fields["link"] = std::to_string(info.link);
    fields["gamedata"] = std::to_string(info.gamedata);
    fields["humans"] = std::to_string(info.humans);
    fields["ready"] = info.ready ? "true" : "false";
    // Left out, not written empty, when the plugin was not asked about a player.
    if (info.player)
        fields["player"] = *info.player ? "true" : "false";
    fields["session"] = session_word(info.session);
    return fields;
}

// The last `limit` bytes of a file, or none when it cannot be read (a pipe or a device at its name included).
std::optional<std::string> read_tail(const std::filesystem::path& file, std::size_t limit)
{
    auto tail = base::read_file_tail(file, limit);
    if (!tail)
        return std::nullopt;
    std::string bytes = std::move(tail->bytes);
    // A cut window may begin inside a line: that part line is dropped.
    if (tail->size > bytes.size()) {
        auto line_end = bytes.find('\n');
        bytes.erase(0, line_end == std::string::npos ? bytes.size() : line_end + 1);
    }
    return bytes;
}

// The token of the server's token file ({"api_url", "token", "expires_at"}), or none.
std::optional<std::string> file_token(const std::filesystem::path& file)
{
    auto bytes = base::read_file(file, server_link::state::token_file_limit);
    if (!bytes)
        return std::nullopt;
    auto document = base::json::parse(*bytes, {.max_depth = 4});
    if (!document)
        return std::nullopt;
    auto tree = base::json::read_json_value(document->root());
    if (!tree)
        return std::nullopt;
    const auto* object = tree->get_if<base::json::Object>();
    const auto* token = object ? object->find("token") : nullptr;
    const auto* text = token ? token->get_if<std::string>() : nullptr;
    if (!text || text->empty())
        return std::nullopt;
    return *text;
}

} // namespace

std::vector<std::string> desktop::last_lines(std::string_view text, std::size_t count)
{
    std::deque<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        if (lines.size() > count)
            lines.pop_front();
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return {lines.begin(), lines.end()};
}

std::optional<ports::DiagnosticsSnapshot> desktop::SupportSources::diagnostics_snapshot()
{
    // The folder, not the state file, which a stop, a crash or a failed start leaves gone: those are the times
    // the server's log and add-ons say most.
    std::optional<std::filesystem::path> home = local_folder_ ? local_folder_() : std::nullopt;
    if (!home)
        return std::nullopt;
    ports::DiagnosticsSnapshot snapshot;
    // One reading gives both versions, so they are both present or both absent.
    if (auto manifest = local_server::feed::read_manifest(*home)) {
        snapshot.plugin_version = std::move(manifest->version);
        snapshot.metamod = std::move(manifest->metamod);
    }
    // The log may be large after a long run: only its end is read. It holds what players typed and named
    // themselves, not always UTF-8: such bytes read as U+FFFD, so that the lines are text the diagnostics carry.
    if (auto tail = read_tail(*home / "server.log", server_log_window))
        snapshot.server_log = last_lines(base::utf8_replace_invalid(*tail), server_log_lines);
    if (plugin_info_)
        if (auto info = plugin_info_())
            snapshot.tolvo_info = info_fields(*info);
    return snapshot;
}

std::vector<std::string> desktop::SupportSources::secrets()
{
    std::vector<std::string> found;
    if (!state_file_)
        return found;
    auto state = server_link::state::load_state(*state_file_);
    if (!state)
        return found;
    if (!state->rcon_password.empty())
        found.push_back(state->rcon_password);
    if (auto token = file_token(server_link::state::token_file_path(*state)))
        found.push_back(std::move(*token));
    return found;
}

std::vector<std::filesystem::path> desktop::SupportSources::log_files()
{
    std::vector<std::filesystem::path> files;
    if (!logs_folder_)
        return files;
    std::error_code error;
    std::filesystem::directory_iterator entries(*logs_folder_, error);
    if (error)
        return files;
    for (auto entry = entries; entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        if (error)
            break;
        std::error_code kind_error;
        auto status = entry->symlink_status(kind_error);
        if (kind_error || std::filesystem::is_directory(status) || std::filesystem::is_symlink(status))
            continue;
        if (is_log_file_name(entry->path().filename().string()))
            files.push_back(entry->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}
