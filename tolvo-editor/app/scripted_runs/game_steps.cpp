// The scripted runs' steps that play in the game: play, check, stop, record and throw checks, waiting for the game
// server's answers, the game-server state as lines, and opening an arena from a file.
#include "tolvo-editor/app/scripted_runs/game_steps.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/script.h"
#include "tolvo-editor/app/play_frame.h"
#include "tolvo-editor/services/files/link_answers.h"
#include "tolvo-editor/services/play/run_summary.h"

#include "arena-format/document.h"
#include "base/ascii.h"
#include "base/file.h"
#include "base/json/number.h"
#include "base/json/parse.h"
#include "base/json/too_large.h"
#include "base/json/writer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace editor::debug {

namespace {

namespace ls = local_server;

// Clears the last run before starting a new one, because waitgame without "check" is met by
// whatever last_run holds. Without the reset, playgame followed by waitgame would go on at once
// with the result of an earlier run.
bool step_playgame(app::App& app, gui::FrameHost&, std::string_view, std::ostream&)
{
    play::game(app).last_run.reset();
    play::play_in_game(app);
    return true;
}

// Splits the argument at commas into trimmed ids and builds the label from the same pieces. Empty
// pieces are dropped, so "a, ,b" gives the ids a and b and the label "a, b". With no ids the list
// is passed empty and the label is "the arena".
bool step_checkgame(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    std::vector<std::string> ids;
    std::string label;
    while (!argument.empty()) {
        const auto comma = argument.find(',');
        const std::string_view piece = base::trim_ascii(argument.substr(0, comma));
        if (!piece.empty()) {
            ids.emplace_back(piece);
            label += (label.empty() ? "" : ", ") + std::string(piece);
        }
        if (comma == std::string_view::npos)
            break;
        // Drops the piece and its comma. A trailing comma leaves an empty argument, which ends the
        // loop.
        argument.remove_prefix(comma + 1);
    }
    play::check_in_game(app, ids, label.empty() ? "the arena" : label);
    return true;
}

bool step_stopgame(app::App& app, gui::FrameHost&, std::string_view, std::ostream&)
{
    play::stop_in_game(app);
    return true;
}

bool step_recordvariant(app::App& app, gui::FrameHost&, std::string_view, std::ostream&)
{
    play::record_variant(app, 0, std::nullopt);
    return true;
}

bool step_cancelcapture(app::App& app, gui::FrameHost&, std::string_view, std::ostream&)
{
    play::cancel_capture(app);
    return true;
}

// Declared ahead of its body because recordflights puts itself back through it.
void wait_again(app::App& app, std::string step);

// recordflights[,frames]: once the game server is known to be linked (a Refresh asks), the flights of the zeduvas
// with a landing spot are recorded; after `frames` (3600) without a link the check is asked anyway and says why not.
bool step_recordflights(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    std::uint32_t frames = 3600;
    // A budget that whole_number can't read, or one past 32 bits, keeps the default. The range
    // test has to come before the cast, which would otherwise cut the number down silently.
    if (auto n = whole_number(base::trim_ascii(argument)); n && *n <= UINT32_MAX)
        frames = static_cast<std::uint32_t>(*n);
    play::GameState& state = play::game(app);
    // The test for 0 must stay ahead of the lines below: with 0 left they would put the step back
    // with 0 again, and the wait would never end.
    if (play::linked_hello(state.server_status) || frames == 0) {
        play::check_throws(app, std::nullopt, true);
        return true;
    }
    // The default budget sinks by 30 a try, so a Refresh goes out at 3600, 3300, 3000 and so on.
    // The nine tries between two of them just look at server_status again.
    if (frames == 3600 || frames % 300 == 0)
        play::send_server_job(app, ls::job::Refresh{});
    wait_again(app, fmt::format("recordflights:{}", frames > 30 ? frames - 30 : 0));
    return true;
}

// A condition on the game not yet met puts the step back with a smaller budget and lets 30 frames pass.
void wait_again(app::App& app, std::string step) 
{
    // Goes to the front so that the steps after the wait don't run before it is over. The text
    // holds the step's own name and the budget left, and that budget is what limits the tries, so
    // each caller must pass a smaller one.
    app.scripted.script->steps.push_front(std::move(step));
    app.scripted.script->next = 30;
}

// Looks once and either goes on or puts itself back, so frames keep running between looks. "check"
// is met when busy_text is empty; another word, or none, waits for last_run to hold a value.
// waitgame:check,45 looks with 45, 15 and 0 left, then prints that it gave up.
bool step_waitgame(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream& out)
{
    const auto comma = argument.find(',');
    const std::string what(comma == std::string_view::npos ? argument : argument.substr(0, comma));
    std::uint32_t frames = 3600;
    if (comma != std::string_view::npos)
        if (auto n = whole_number(base::trim_ascii(argument.substr(comma + 1))); n && *n <= UINT32_MAX)
            frames = static_cast<std::uint32_t>(*n);
    const play::GameState& state = play::game(app);
    const bool met = what == "check" ? !state.busy_text.has_value() : state.last_run.has_value();
    if (met)
        return true;
    // Tested after the condition, so the look with 0 left can still succeed.
    if (frames == 0) {
        out << "waitgame: gave up waiting for " << what << '\n';
        return true;
    }
    // Stops at 0 instead of subtracting, since an unsigned 15 - 30 would wrap to a huge budget.
    wait_again(app, fmt::format("waitgame:{},{}", what, frames > 30 ? frames - 30 : 0));
    return true;
}

// Waits until neither a throw check nor a busy text is left. The default budget is twice that of
// waitgame: 7200 frames, or 240 waits of 30, before it gives up.
bool step_waitthrows(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream& out)
{
    std::uint32_t frames = 7200;
    if (auto n = whole_number(base::trim_ascii(argument)); n && *n <= UINT32_MAX)
        frames = static_cast<std::uint32_t>(*n);
    const play::GameState& state = play::game(app);
    if (!state.throw_check && !state.busy_text)
        return true;
    if (frames == 0) {
        out << "waitthrows: gave up waiting\n";
        return true;
    }
    wait_again(app, fmt::format("waitthrows:{}", frames > 30 ? frames - 30 : 0));
    return true;
}

std::string status_name(const std::optional<ls::ServerStatus>& status)
{
    if (!status)
        return "None";
    // The names stand in the order of ServerStatus's alternatives and are picked by index(), so an
    // alternative added, removed or moved there needs the same change here.
    static constexpr const char* names[] = {"Unknown",       "Connected", "NotRunning", "Auth",
                                            "PluginMissing", "OldPlugin", "NoPassword", "Asleep"};
    return names[status->index()];
}

// A missing member and a value that can't be written as text both come out empty, so the caller's
// line keeps its shape.
std::string json_text(const base::json::Value* value)
{
    if (!value)
        return "";
    auto text = base::json::to_text(*value);
    return text ? *text : "";
}

// A text in debug form: quoted, with its quotes, backslashes and line breaks escaped.
std::string debug_quoted(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        // Other bytes, those of UTF-8 letters among them, pass through as they are.
        default: out += c;
        }
    }
    return out + '"';
}

// The Some("...") around a present text keeps a text that reads None apart from a missing one.
std::string optional_text(const std::optional<std::string>& text)
{
    return text ? "Some(" + debug_quoted(*text) + ")" : "None";
}

// A number of seconds in debug form: the shortest form that reads back, with ".0" after a whole number.
std::string debug_seconds(double value)
{
    if (!std::isfinite(value))
        return base::json::plain_float_text(value);
    std::string text = base::json::shortest_float_text(value, true);
    // Drops the plus of a positive exponent. The position found is that of the e, so the sign is
    // one further on: 1e+20 becomes 1e20. A negative exponent holds no "e+" and stays as it is.
    if (const auto plus = text.find("e+"); plus != std::string::npos)
        text.erase(plus + 1, 1);
    return text;
}

std::string check_debug(const std::optional<ls::CheckStatus>& status)
{
    if (!status)
        return "None";
    // The doubled braces are fmt's escape and print as single ones; run_debug uses them the same
    // way.
    return fmt::format("Some(CheckStatus {{ id: {}, state: {}, done: {}, total: {}, driver: {}, current: {} }})",
                       debug_quoted(status->id), debug_quoted(status->state), status->done, status->total,
                       debug_quoted(status->driver), optional_text(status->current));
}

std::string run_debug(const ls::RunResult& run)
{
    return fmt::format("RunResult {{ n: {}, result: {}, reason: {}, seconds: {}, kills: {}, deaths: {}, bots: {} }}",
                       run.n, optional_text(run.result), optional_text(run.reason), debug_seconds(run.seconds),
                       run.kills, run.deaths, run.bots);
}

bool step_localinfo(app::App& app, gui::FrameHost&, std::string_view, std::ostream& out)
{
    play::GameState& state = play::game(app);
    out << "local: status=" << status_name(state.server_status) << " busy=" << optional_text(state.busy_text)
        << " check=" << check_debug(state.check_progress) << '\n';
    if (app.toast)
        out << "local: toast: " << app.toast->text << '\n';
    if (state.last_run)
        out << "local: last run: " << play::run_summary(state.last_run->first, state.last_run->second) << " ("
            << run_debug(state.last_run->second) << ")\n";
    for (const play::GameState::PathKey& key : state.last_check_paths) {
        // A key of the last check may have no entry in check_results; that path is then left out.
        const auto stored = state.check_results.find(key);
        if (stored == state.check_results.end())
            continue;
        const ls::RealPath& path = stored->second.path;
        double sum = 0;
        std::size_t over = 0;
        for (const auto& s : path.samples) {
            const double gap = ls::sample_gap(s);
            sum += gap;
            // A gap of exactly 8.0 isn't counted. Gaps of 2, 10 and 12 give a sum of 24, a mean of
            // 8.0 and 2 over. The same 8 goes to deviations and stands in the printed "over 8 u",
            // so the three have to change together.
            over += gap > 8.0 ? 1 : 0;
        }
        // Without samples the division would be 0 / 0 and print as nan.
        const double mean = path.samples.empty() ? 0 : sum / static_cast<double>(path.samples.size());
        std::string partings;
        for (const ls::Deviation& d : ls::deviations(path, 8))
            partings += fmt::format("{}{{from: {:.1f}, to: {:.1f}, max_off: {:.1f}}}", partings.empty() ? "" : ", ", d.from,
                                    d.to, d.max_off);
        out << fmt::format("local: path {}:{}:{} ({}) {} samples, max {:.1f} u, mean {:.1f} u, {} over 8 u, partings [{}]{}\n",
                           std::get<0>(key), std::get<1>(key), std::get<2>(key), path.driver, path.samples.size(), path.max_gap,
                           mean, over, partings, path.note ? " note: " + *path.note : "");
    }
    return true;
}

// Reads the open document's JSON directly and puts up with other shapes. Without an object at the
// top or an array under "Zeduvas" no zeduva lines are printed, and an entry that isn't an object
// still prints a line, with its fields empty.
bool step_throwsinfo(app::App& app, gui::FrameHost&, std::string_view, std::ostream& out)
{
    if (app.toast)
        out << "throws: toast: " << app.toast->text << '\n';
    for (const play::ThrowNote& note : play::game(app).throw_notes)
        out << "throws: left: " << note.arena_name << " · " << note.zeduva_id << ": " << note.message << '\n';
    const auto* arena = app.document.arena.get_if<base::json::Object>();
    const base::json::Value* zeduvas = arena ? arena->find("Zeduvas") : nullptr;
    const auto* list = zeduvas ? zeduvas->get_if<base::json::Array>() : nullptr;
    // The conditional makes a temporary Array, a copy of the list or an empty one, and the
    // range-for keeps it alive until the loop ends.
    for (const base::json::Value& zeduva : list ? *list : base::json::Array{}) {
        const auto* z = zeduva.get_if<base::json::Object>();
        auto field = [&](std::string_view name) { return json_text(z ? z->find(name) : nullptr); };
        const base::json::Value* id = z ? z->find("Id") : nullptr;
        const auto* id_text = id ? id->get_if<std::string>() : nullptr;
        out << "throws: zeduva " << (id_text ? *id_text : "") << " Target=" << field("Target")
            << " ReleasePos=" << field("ReleasePos") << " ReleaseVelocity=" << field("ReleaseVelocity")
            << " Flight=" << field("Flight") << '\n';
    }
    return true;
}

// The open document is replaced after the file was both read and parsed; a failure in either
// prints a line and leaves the document as it was.
bool step_arenafile(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream& out)
{
    auto bytes = base::read_file(std::string(base::trim_ascii(argument)), arena_file_limit);
    if (!bytes) {
        out << "script: arenafile: " << argument << " doesn't read as JSON\n";
        return true;
    }
    // Through the one door of an arena's text, its limits met before anything is made of it.
    auto read = ::arena::read_arena_value(*bytes);
    if (!read) {
        out << "script: arenafile: " << argument << " doesn't read: " << read.error() << '\n';
        return true;
    }
    // Has to run before the next call, which moves the value out of read.
    std::vector<arena::WrongType> wrong = arena::wrong_types(read->value, read->too_large_numbers);
    app::replace_document(app, std::move(read->value), std::move(wrong));
    return true;
}

} // namespace

const std::map<std::string_view, StepFunction>& game_steps()
{
    // Built on the first call and shared afterwards. The string_view keys stay valid because they
    // point at literals. recordflights, waitgame and waitthrows also write their names into the
    // steps they put back, so renaming one of these keys means changing that text too.
    static const std::map<std::string_view, StepFunction> table = {
        {"playgame", step_playgame},         {"checkgame", step_checkgame},       {"stopgame", step_stopgame},
        {"recordvariant", step_recordvariant}, {"cancelcapture", step_cancelcapture},
        {"recordflights", step_recordflights}, {"waitgame", step_waitgame},         {"waitthrows", step_waitthrows},
        {"localinfo", step_localinfo},       {"throwsinfo", step_throwsinfo},     {"arenafile", step_arenafile},
    };
    return table;
}

} // namespace editor::debug
