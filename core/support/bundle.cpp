/*
 * Gathers what a support ticket carries: the tail of the logs and a JSON record of diagnostics,
 * each held to a size budget. build_bundle makes one scrubber from the secrets known at that
 * moment and passes it to both parts, so they hide the same values. Logs are joined first and
 * scrubbed as one text; diagnostics are scrubbed field by field, then serialised and trimmed by
 * dropping the earliest server log lines. compress is a separate last step that turns finished
 * text into a zstd frame.
 */
#include "core/support/bundle.h"

#include "core/support/bundle_text.h"
#include "core/support/records.h"
#include "core/support/scrub_values.h"
#include "core/support/secret_forms.h"

#include "core/ports/server.h"
#include "core/ports/setup.h"
#include "core/server/status.h"
#include "core/session/session.h"

#include "platform/known_folders.h"

#include "base/file_tail.h"
#include "base/json/writer.h"
#include "base/overloaded.h"
#include "base/utf8.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <zstd.h>

#include <algorithm>
#include <stdexcept>
#include <type_traits>

namespace {

// Only the status's name goes out: the data some statuses carry (a host, a failure's detail) stays home.
std::string status_name(const server::ServerStatus& status)
{
    // There is no catch-all case, so a status type added to the variant does not compile until it
    // is given a name here.
    return std::visit(base::Overloaded{
                          [](const server::NotChosen&) { return "NotChosen"; },
                          [](const server::Unavailable&) { return "Unavailable"; },
                          [](const server::Preparing&) { return "Preparing"; },
                          [](const server::PrepareFailed&) { return "PrepareFailed"; },
                          [](const server::Stopped&) { return "Stopped"; },
                          [](const server::Starting&) { return "Starting"; },
                          [](const server::Ready&) { return "Ready"; },
                          [](const server::Stopping&) { return "Stopping"; },
                          [](const server::WaitingForUpdate&) { return "WaitingForUpdate"; },
                          [](const server::Failed&) { return "Failed"; },
                          [](const server::RemoteOk&) { return "RemoteOk"; },
                          [](const server::RemoteProblem&) { return "RemoteProblem"; },
                      },
                      status);
}

// Reduces the choice to a word, so whatever a remote choice holds, such as its address, does not
// reach the record.
std::string server_choice(const std::optional<ports::ServerChoice>& choice)
{
    if (!choice)
        return "none";
    return std::holds_alternative<ports::LocalServer>(*choice) ? "local" : "remote";
}

// The file's last `room` bytes and the byte before them, or nothing when it cannot be opened, sized or read.
struct Window {
    std::string bytes;
    // True when the file holds more than `room` bytes, in which case `bytes` starts with the one
    // extra byte and may begin inside a line.
    bool cut = false;
};

// A log that cannot be read (a pipe or a device at its name, refused without waiting on it) is left out.
std::optional<Window> read_window(const std::filesystem::path& path, std::size_t room)
{
    // One byte before the window shows whether the window starts at a line start.
    auto tail = base::read_file_tail(path, std::uint64_t{room} + 1);
    if (!tail) {
        spdlog::info("support.bundle: a log file is left out error={}", tail.error().to_string());
        return std::nullopt;
    }
    return Window{std::move(tail->bytes), tail->size > room};
}

std::string scrub_text(const support::scrub::Scrubber& scrubber, std::string_view text)
{
    return support::scrub::scrub(scrubber, text);
}

// Writes an absent value as null instead of leaving the key out, so the record has the same keys
// whether or not the value is known.
void write_optional(base::json::Writer& out, std::string_view key, const std::optional<std::string>& value)
{
    out.key(key);
    if (value)
        out.string(*value);
    else
        out.null();
}

// The server log comes last and sits one level deep in the pretty layout; line_cost relies on that
// depth for its indent, so the two must change together.
std::string write_diagnostics(const support::bundle::SupportDiagnostics& d)
{
    base::json::Writer out({.layout = base::json::Layout::pretty});
    out.begin_object();
    out.key("launcher_version").string(d.launcher_version);
    out.key("channel").string(d.channel);
    out.key("os").string(d.os);
    out.key("arch").string(d.arch);
    out.key("cs2_found").boolean(d.cs2_found);
    out.key("server_choice").string(d.server_choice);
    out.key("server_state").string(d.server_state);
    write_optional(out, "plugin_version", d.plugin_version);
    write_optional(out, "metamod", d.metamod);
    out.key("tolvo_info");
    if (d.tolvo_info) {
        out.begin_object();
        for (const auto& [name, value] : *d.tolvo_info)
            out.key(name).string(value);
        out.end_object();
    } else {
        out.null();
    }
    out.key("server_log").begin_array();
    for (const auto& line : d.server_log)
        out.string(line);
    out.end_array();
    out.end_object();
    auto text = std::move(out).finish();
    if (!text)
        throw std::logic_error("the diagnostics serialise");
    return std::move(*text);
}

// What leaving a line out saves: its string literal, and the comma, line feed and four-space indent before it.
std::size_t line_cost(const std::string& line)
{
    // The line abc costs 3 + 2 + 6 = 11 bytes. The escaped length is what counts, since a quote or
    // a control character takes more room in JSON than in the line.
    return support::scrub::json_escape(line).size() + 2 + 6;
}

} // namespace

// The scrubber knows the secrets held when it is built: the session token, the two server
// passwords and those of the support sources. A secret that changes later needs a new scrubber.
support::scrub::Scrubber support::bundle::scrubber_for(const state::AppState& state)
{
    std::vector<std::optional<std::string>> candidates;
    candidates.push_back(state.session->token());
    if (auto server = state.setup->secrets()) {
        candidates.push_back(std::move(server->rcon_password));
        candidates.push_back(std::move(server->join_password));
    }
    for (auto& secret : state.support_sources->secrets())
        candidates.push_back(std::move(secret));
    // Without a home the path patterns still catch the homes that a folder named home shows.
    auto home = platform::home();
    return scrub::Scrubber(support::scrub_values(candidates), home ? home->string() : std::string());
}

// Spends the budget from the last listed file backwards, then joins the pieces in their listed
// order. When space runs out, it is the front of the list that is lost. log_budget counts bytes
// before invalid UTF-8 is replaced and secrets are scrubbed, so the returned text can differ in
// length.
std::string support::bundle::collect_logs(ports::SupportSources& sources, const scrub::Scrubber& scrubber)
{
    auto files = sources.log_files();
    std::size_t budget = log_budget;
    std::vector<std::string> pieces;
    // Walks backwards, so each piece collected here stands before the earlier collected ones in
    // the final text.
    for (auto file = files.rbegin(); file != files.rend(); ++file) {
        // Room for the line feed that may join this piece to the one after it.
        std::size_t room = pieces.empty() ? budget : (budget > 0 ? budget - 1 : 0);
        if (room == 0)
            break;
        auto window = read_window(*file, room);
        if (!window)
            continue;
        std::string piece = std::move(window->bytes);
        // With a room of 100 and a file of 150 bytes, 101 bytes are read. If the first is a line
        // feed, just that byte goes and 100 bytes of whole lines remain; without the extra byte a
        // complete first line would be thrown away. A window with no line feed at all is emptied.
        if (window->cut) {
            // The window may begin inside a line: keep whole lines only.
            auto line_end = piece.find('\n');
            piece.erase(0, line_end == std::string::npos ? piece.size() : line_end + 1);
        }
        // Keeps this piece's last line from running into the first line of the piece after it. The
        // added byte fits, because one was held back from the room.
        if (!pieces.empty() && !piece.empty() && piece.back() != '\n')
            piece += '\n';
        budget -= std::min(budget, piece.size());
        pieces.push_back(std::move(piece));
        // A cut file has used up its room, and going on to files before it would leave an unmarked
        // gap in the log.
        if (window->cut)
            break;
    }
    std::string joined;
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece)
        joined += *piece;
    // Scrubbing comes after joining and UTF-8 repair, so the scrubber sees the text in the form in
    // which it leaves.
    return scrub::scrub(scrubber, base::utf8_replace_invalid(joined));
}

// Writes the record, measures it and drops lines from the front until it fits. Each further pass
// has dropped at least one line, so the loop ends. Once no lines are left the text is returned
// whatever its size, since nothing else is trimmed.
std::string support::bundle::diagnostics_text(SupportDiagnostics diagnostics)
{
    std::vector<std::string> lines = std::move(diagnostics.server_log);
    std::size_t first_kept = 0;
    std::size_t dropped = 0;
    while (true) {
        // The list is rebuilt from `lines` on each pass, so the marker with the number of dropped
        // lines appears once and with the current count.
        diagnostics.server_log.clear();
        if (dropped > 0)
            diagnostics.server_log.push_back(fmt::format("\u2026 ({} earlier lines left out)", dropped));
        diagnostics.server_log.insert(diagnostics.server_log.end(), lines.begin() + first_kept, lines.end());
        auto text = write_diagnostics(diagnostics);
        if (text.size() <= diagnostics_limit || first_kept == lines.size())
            return text;
        // The costs come from the lines' escaped lengths, so the record is written again once per pass only.
        std::size_t excess = text.size() - trimming_target;
        // With an excess of 25 and lines costing 10, 10 and 12, the excess falls to 15, then 5,
        // and the third line covers the rest: three lines go.
        while (first_kept < lines.size()) {
            std::size_t cost = line_cost(lines[first_kept]);
            ++first_kept;
            ++dropped;
            if (cost >= excess)
                break;
            excess -= cost;
        }
    }
}

// Without a snapshot the plugin fields stay null and the server log empty, but the launcher's own
// fields are still filled. Text from the snapshot passes through the scrubber before it is stored
// in the record.
std::string support::bundle::build_diagnostics(const state::AppState& state, const scrub::Scrubber& scrubber)
{
    auto setup = state.setup->current();
    auto snapshot = state.support_sources->diagnostics_snapshot();
    SupportDiagnostics d;
    d.launcher_version = state.config->version;
    d.channel = std::string(to_text(support_channel(state.config->channel)));
    d.cs2_found = setup.cs2_root.has_value();
    d.server_choice = server_choice(setup.server);
    d.server_state = status_name(state.server->server_status());
    if (snapshot) {
        auto scrub_one = [&scrubber](std::string_view text) { return scrub_text(scrubber, text); };
        if (snapshot->plugin_version)
            d.plugin_version = scrub_one(*snapshot->plugin_version);
        if (snapshot->metamod)
            d.metamod = scrub_one(*snapshot->metamod);
        if (snapshot->tolvo_info)
            d.tolvo_info = scrub_values({ snapshot->tolvo_info->begin(), snapshot->tolvo_info->end() }, scrub_one);
        const auto& lines = snapshot->server_log;
        // Keeps the last server_log_lines lines: ten lines too many give a skip of 10. The
        // comparison comes first because the subtraction is unsigned and would wrap for a shorter
        // log.
        std::size_t skip = lines.size() > server_log_lines ? lines.size() - server_log_lines : 0;
        d.server_log = scrub_lines(lines, skip, scrub_one);
    }
    return diagnostics_text(std::move(d));
}

// A part that was not asked for is not collected at all, so its files or snapshot are not read.
support::bundle::SupportBundle support::bundle::build_bundle(const state::AppState& state, BundleParts parts)
{
    auto scrubber = scrubber_for(state);
    SupportBundle bundle;
    if (parts.logs)
        bundle.logs = collect_logs(*state.support_sources, scrubber);
    if (parts.diagnostics)
        bundle.diagnostics = build_diagnostics(state, scrubber);
    return bundle;
}

std::string support::bundle::compress(std::string text)
{
    // ZSTD_compressBound gives the worst-case size, so the output cannot run out of room even for
    // text that does not shrink; the frame is then cut to the size really written.
    std::string frame(ZSTD_compressBound(text.size()), '\0');
    auto size = ZSTD_compress(frame.data(), frame.size(), text.data(), text.size(), zstd_level);
    if (ZSTD_isError(size))
        throw std::logic_error("zstd compresses text in memory");
    frame.resize(size);
    return frame;
}
