// The GUI side of play in game: link options, the commands that queue jobs, and the per-frame application of the
// worker's events (status card, toasts, runs, check results, throw-check results, recordings in game).
#include "tolvo-editor/services/play/json_reading.h"
#include "tolvo-editor/services/report_lines.h"
#include "tolvo-editor/services/play/game.h"
#include "tolvo-editor/document/edit.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/services/play/run_summary.h"
#include "tolvo-editor/services/play/solutions.h"
#include "tolvo-editor/services/play/take_choice.h"
#include "tolvo-editor/services/play/takes.h"
#include "tolvo-editor/services/play/zeduva_check.h"
#include "tolvo-editor/services/play/capture_status.h"

#include "cs2-server-link/payload.h"
#include "platform/shell/opener.h"
#include "base/white_space.h"

#include "base/json/writer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>

namespace editor::play {

namespace {

using namespace std::chrono_literals;
using base::json::Array;
using base::json::Object;
using base::json::Value;
namespace ls = local_server;

std::optional<std::string> arena_json(app::App& app)
{
    auto text = base::json::to_text(app.document.arena);
    if (!text) {
        app::show_toast_owned(app, "Couldn't write the arena: " + text.error().to_string(), 5, ToastKind::Error);
        return std::nullopt;
    }
    return std::move(*text);
}

std::string arena_name(const app::App& app)
{
    std::string name = text_member(app.document.arena, "Name");
    return name.empty() ? "arena" : name;
}

bool scripted(const app::App& app) { return app.scripted.script.has_value(); }

// The real paths of the open arena as the Problems list reads them.
void refresh_real_paths(app::App& app)
{
    GameState& state = game(app);
    const std::string arena_id = text_member(app.document.arena, "Id");
    app.checks.real_paths.clear();
    for (const auto& [key, stored] : state.check_results) {
        if (std::get<0>(key) != arena_id)
            continue;
        validate::RealPath path{stored.path.bot, stored.path.variant, stored.path.driver, {}};
        for (const auto& s : stored.path.samples) {
            const float dx = s[4] - s[1];
            const float dy = s[5] - s[2];
            path.places.push_back({std::sqrt(dx * dx + dy * dy), s[0], std::fabs(s[6] - s[3])});
        }
        app.checks.real_paths.push_back(std::move(path));
    }
    app.checks.validated.reset();
}

void reset_link(app::App& app)
{
    GameState& state = game(app);
    state.server_status.reset();
    state.server_info.reset();
    state.last_probe.reset();
    state.awaiting_retry = true;
    send_server_job(app, ls::job::Retry{});
}

void follow_launcher_record(app::App& app)
{
    GameState& state = game(app);
    const auto now = std::chrono::steady_clock::now();
    if (state.last_launcher_read && now >= *state.last_launcher_read && now - *state.last_launcher_read < 2s)
        return;
    state.last_launcher_read = now;
    if (!app.start.data_dir)
        return;
    if (!host_is_local(app.settings.local_host)) {
        state.launcher_server.reset();
        return;
    }
    const auto file = *app.start.data_dir / ("server-" + std::string(channel_name(app.build.channel)) + ".json");
    auto read = server_link::state::read_state_file(file);
    if (!read) {
        if (std::holds_alternative<server_link::state::Io>(read.error()))
            return;
        if (state.launcher_server) {
            state.launcher_server.reset();
            reset_link(app);
        }
        return;
    }
    if (!state.launcher_server) {
        state.launcher_server = std::move(*read);
        reset_link(app);
        return;
    }
    if (*state.launcher_server == *read)
        return;
    const bool moved = state.launcher_server->host != read->host || state.launcher_server->port != read->port ||
                       state.launcher_server->rcon_password != read->rcon_password;
    state.launcher_server = std::move(*read);
    if (moved)
        reset_link(app);
}

// A recording that ended in game: its last take, once it has arrived, is written into the arena as one undo step.
// While the recording goes on, its takes wait in the capture box for the player to use one.
void apply_capture_takes(app::App& app)
{
    GameState& state = game(app);
    if (!state.capture_state || text_member(*state.capture_state, "status") != "done")
        return;
    const auto takes = render::json::array_field(*state.capture_state, "takes");
    const Value* result = takes.empty() ? nullptr : render::json::field(takes.back(), "result");
    const Value* target = render::json::field(*state.capture_state, "target");
    if (!result || !target)
        return;
    commit_edits(app.document);
    auto edit = begin_edit(app.document, "Use take");
    auto applied = apply_take(app.document.arena, state.capture_kind, *target, *result);
    const std::int64_t number = state.last_take_no.value_or(0);
    state.capture_state.reset();
    clear_report(app);
    if (!applied) {
        app::show_toast_owned(app, "Couldn't apply the take: " + applied.error(), 6, ToastKind::Error);
        return;
    }
    edit.written();
    app::show_toast_owned(app, fmt::format("Take {} applied: {}.", number, *applied), 5, ToastKind::Success);
}

void apply_check_done(app::App& app, const ls::CheckResult& result)
{
    GameState& state = game(app);
    state.busy_text.reset();
    std::set<std::string> drivers;
    std::size_t over = 0;
    for (const ls::RealPath& path : result.paths) {
        drivers.insert(path.driver);
        if (!ls::deviations(path, 8).empty())
            ++over;
        auto found = state.plan_fingerprints.find({path.bot, path.variant});
        state.check_results[{state.check_arena_id, path.bot, path.variant}] =
            GameState::StoredPath{path, found == state.plan_fingerprints.end() ? 0 : found->second};
    }
    ++state.check_results_revision;
    refresh_real_paths(app);
    app.view_dirty = true;
    app.scene_dirty = true;
    std::string named;
    for (const std::string& driver : drivers)
        named += (named.empty() ? "" : " / ") + driver;
    if (named.empty())
        named = "no";
    const std::size_t n = result.paths.size();
    const char* plural = n == 1 ? "" : "s";
    if (over == 0)
        app::show_toast_owned(app,
                              fmt::format("Checked {} variant{} in game ({} driver): every real path stays within 8 u "
                                          "of its plan.",
                                          n, plural, named),
                              8, ToastKind::Success);
    else
        app::show_toast_owned(app,
                              fmt::format("Checked {} variant{} in game ({} driver): {} part from the plan by more "
                                          "than 8 u (see Problems).",
                                          n, plural, named, over),
                              8, ToastKind::Info);
}

void apply_throw_check_done(app::App& app, const ls::ThrowResult& result)
{
    GameState& state = game(app);
    if (!state.throw_check || !state.throw_check->server_id || *state.throw_check->server_id != result.id)
        return;
    ThrowCheck check = std::move(*state.throw_check);
    state.throw_check.reset();
    state.busy_text.reset();
    state.check_progress.reset();
    ThrowCheckSummary summary;
    summary.zeduvas = check.entries.size();
    summary.record_flights = check.record;
    std::vector<ThrowNote> rows = check.notes;
    std::vector<std::pair<ZeduvaCheck, ls::Thrown>> open_pairs;
    std::vector<std::pair<std::string, std::vector<std::pair<ZeduvaCheck, ls::Thrown>>>> groups;
    const std::string open_id = text_member(app.document.arena, "Id");
    auto row = [](const ZeduvaCheck& e, std::string message) {
        return ThrowNote{e.arena_name, e.zeduva_name, e.zeduva_id, "", std::move(message), e.arena_id};
    };
    for (const ZeduvaCheck& entry : check.entries) {
        const ls::Thrown* thrown = nullptr;
        for (const ls::Thrown& t : result.throws)
            if (t.zeduva == entry.key) {
                thrown = &t;
                break;
            }
        const bool landed = thrown && thrown->state == "landed" && thrown->target;
        if (landed)
            ++summary.landed;
        if (entry.arena_id == open_id) {
            const Value* zeduva = nullptr;
            for (const Value& z : render::json::array_field(app.document.arena, "Zeduvas"))
                if (text_member(z, "Id") == entry.zeduva_id) {
                    zeduva = &z;
                    break;
                }
            if (auto refusal = result_text(zeduva, entry)) {
                rows.push_back(row(entry, *refusal));
                continue;
            }
        }
        if (!thrown) {
            rows.push_back(row(entry, "The check stopped before this one: check it again"));
        } else if (landed) {
            if (entry.arena_id == open_id)
                open_pairs.emplace_back(entry, *thrown);
            else {
                auto group = std::find_if(groups.begin(), groups.end(),
                                          [&](const auto& g) { return g.first == entry.arena_id; });
                if (group == groups.end()) {
                    groups.emplace_back(entry.arena_id, std::vector<std::pair<ZeduvaCheck, ls::Thrown>>{});
                    group = std::prev(groups.end());
                }
                group->second.emplace_back(entry, *thrown);
            }
        } else {
            std::string message = "The bot's throw didn't land: throw it yourself";
            if (thrown->note && !thrown->note->empty())
                message = fmt::format("{} ({})", message, *thrown->note);
            rows.push_back(row(entry, message));
        }
    }
    std::optional<std::string> refused = open_pairs.empty() ? std::nullopt : open_arena_refusal(app);
    if (refused) {
        for (const auto& pair : open_pairs)
            rows.push_back(row(pair.first, fmt::format("It landed, but nothing was written: {}", *refused)));
        const std::string name = text_member(app.document.arena, "Name");
        summary.write_errors.push_back(
            fmt::format("nothing was written into \u201c{}\u201d: {}", name.empty() ? "arena" : name, *refused));
    } else if (!open_pairs.empty()) {
        // The written results form one undo step of their own.
        commit_edits(app.document);
        auto edit = begin_edit(app.document, "Write throw results");
        Applied applied = apply_results(open_pairs, edit.arena());
        summary.written += applied.kept.size();
        rows.insert(rows.end(), applied.notes.begin(), applied.notes.end());
    }
    state.throw_notes = rows;
    // Signed in, the other arenas get the results on the service; the last of their saves tells the summary.
    if (!groups.empty() && app.game_link.save_checks_elsewhere && app.game_link.save_checks_elsewhere(app, groups)) {
        state.pending_throw_summary = summary;
        return;
    }
    if (!groups.empty()) {
        // The other arenas live on the web service, which this editor reaches only when signed in.
        for (const auto& group : groups)
            for (const auto& pair : group.second)
                state.throw_notes.push_back(row(pair.first, "It landed, but you're signed out: sign in and check it again"));
        summary.write_errors.push_back("you're signed out");
    }
    state.pending_throw_summary.reset();
    const bool clean = summary.write_errors.empty() && state.throw_notes.empty();
    app::show_toast_owned(app, summary_text(summary, state.throw_notes.size()), 8,
                          clean ? ToastKind::Success : ToastKind::Info);
}

void apply_capture(app::App& app, Value value)
{
    GameState& state = game(app);
    bool continues = false;
    std::size_t before = 0;
    if (state.capture_state && text_member(*state.capture_state, "id") == text_member(value, "id")) {
        continues = true;
        before = render::json::array_field(*state.capture_state, "takes").size();
    } else if (state.capture_requested) {
        state.capture_requested = false;
    } else {
        return;
    }
    const auto takes = render::json::array_field(value, "takes");
    const std::optional<std::int64_t> newest_before = state.last_take_no;
    if (!(continues && takes.size() <= before))
        state.last_take_no = takes.empty() ? std::nullopt : take_number(takes.back());
    if (!continues)
        forget_take(app);
    state.capture_state = std::move(value);
    app.game_link.capture = state.capture_state;
    // A new take is chosen and shown; the one chosen before is shown again, with its result if it arrived since.
    if (state.last_take_no != newest_before || !continues)
        choose_newest_take(app, state.last_take_no);
    else if (app.game_link.chosen_take)
        show_take(app);
    apply_capture_takes(app);
}

std::string run_line(const std::string& label, const ls::RunResult& run) { return run_summary(label, run); }

void apply_event(app::App& app, ls::ServerEvent event)
{
    GameState& state = game(app);
    if (scripted(app)) {
        std::visit(
            [&](const auto& e) {
                using T = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<T, ls::event::Notice> || std::is_same_v<T, ls::event::Failed>)
                    report::line(fmt::format("local: {}", e.text));
                else if constexpr (std::is_same_v<T, ls::event::RunDone>)
                    report::line(fmt::format("local: run {}", run_line(e.label, e.run)));
                else if constexpr (std::is_same_v<T, ls::event::CheckDone>)
                    report::line(fmt::format("local: check {} done, {} paths", e.result.id, e.result.paths.size()));
                else if constexpr (std::is_same_v<T, ls::event::ThrowCheckDone>)
                    report::line(
                        fmt::format("local: throw check {} done, {} throws", e.result.id, e.result.throws.size()));
                else if constexpr (std::is_same_v<T, ls::event::MapChange>)
                    report::line(fmt::format("local: changing the map {} -> {}", e.from, e.to));
            },
            event);
    }
    std::visit(
        [&](auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, ls::event::Link>) {
                if (state.awaiting_retry)
                    return;
                if (std::holds_alternative<ls::status::NotRunning>(e.status))
                    state.server_info.reset();
                if (const auto* c = std::get_if<ls::status::Connected>(&e.status))
                    app.game_link.server_capabilities = c->hello.features;
                else if (const auto* a = std::get_if<ls::status::Asleep>(&e.status))
                    app.game_link.server_capabilities = a->hello.features;
                else
                    app.game_link.server_capabilities.reset();
                state.server_status = e.status;
            } else if constexpr (std::is_same_v<T, ls::event::Notice>) {
                if (!e.text.starts_with("Check in game"))
                    state.busy_text.reset();
                app::show_toast_owned(app, e.text, 4, ToastKind::Info);
            } else if constexpr (std::is_same_v<T, ls::event::RunDone>) {
                app::show_toast_owned(app, run_line(e.label, e.run), 8,
                                      e.run.result && *e.run.result == "Win" ? ToastKind::Success : ToastKind::Error);
                state.last_run = std::pair(e.label, e.run);
            } else if constexpr (std::is_same_v<T, ls::event::CheckProgress>) {
                state.check_progress = e.status;
            } else if constexpr (std::is_same_v<T, ls::event::CheckDone>) {
                apply_check_done(app, e.result);
            } else if constexpr (std::is_same_v<T, ls::event::ThrowCheckStarted>) {
                if (state.throw_check && !state.throw_check->server_id)
                    state.throw_check->server_id = e.id;
            } else if constexpr (std::is_same_v<T, ls::event::ThrowCheckDone>) {
                apply_throw_check_done(app, e.result);
            } else if constexpr (std::is_same_v<T, ls::event::Failed>) {
                state.busy_text.reset();
                if (e.text.starts_with("Record in game"))
                    state.capture_requested = false;
                if (e.text.starts_with("Check in game"))
                    state.throw_check.reset();
                app::show_toast_owned(app, e.text, 7, ToastKind::Error);
            } else if constexpr (std::is_same_v<T, ls::event::LastClear>) {
                state.fetching = false;
                if (const auto* message = std::get_if<std::string>(&e.clear)) {
                    state.pending_rerecord.reset();
                    app::show_toast_owned(app, *message, 6, ToastKind::Error);
                } else {
                    ToastRequest said = solution::store_last_clear(app.document, app.game_link, std::get<Value>(e.clear));
                    app::show_toast_owned(app, std::move(said.text), said.seconds, said.kind);
                }
            } else if constexpr (std::is_same_v<T, ls::event::Capture>) {
                apply_capture(app, std::move(e.status));
            } else if constexpr (std::is_same_v<T, ls::event::RetryDone>) {
                state.awaiting_retry = false;
            } else if constexpr (std::is_same_v<T, ls::event::ServerInfo>) {
                if (!state.awaiting_retry)
                    state.server_info = e.info;
            } else if constexpr (std::is_same_v<T, ls::event::MapChange>) {
                app::show_toast_owned(app, fmt::format("The server plays {}; changing it to {} first…", e.from, e.to), 6,
                                      ToastKind::Info);
            }
        },
        event);
}

std::string plain_number(double value)
{
    std::string text = fmt::format("{}", value);
    if (text.ends_with(".0"))
        text.resize(text.size() - 2);
    return text;
}

std::optional<std::array<double, 3>> xyz(const Value* value)
{
    if (!value)
        return std::nullopt;
    auto x = number_of(render::json::field(*value, "X"));
    auto y = number_of(render::json::field(*value, "Y"));
    auto z = number_of(render::json::field(*value, "Z"));
    if (!x || !y || !z)
        return std::nullopt;
    return std::array<double, 3>{*x, *y, *z};
}

Value vector_value(const std::array<double, 3>& v)
{
    auto rounded = [](double d) {
        const double r = std::round(d * 1000) / 1000;
        if (r == std::floor(r) && std::fabs(r) < 9e15)
            return Value(static_cast<std::int64_t>(r));
        return Value(r);
    };
    return Value(Object{{{"X", rounded(v[0])}, {"Y", rounded(v[1])}, {"Z", rounded(v[2])}}});
}

} // namespace

std::optional<std::string> open_arena_refusal(const app::App& app)
{
    if (text_member(app.document.arena, "Id").starts_with("example"))
        return "it's an example (Duplicate to edit makes a copy of your own, then check it again)";
    const auto& web = app.backend.state();
    if (web.not_owner || (web.origin && !web.origin->may_change))
        return web.origin && web.origin->team ? "it's the team's and you may not change it" : "it's another player's arena";
    if (web.conflict)
        return "the arena was changed elsewhere (reload it, then check it again)";
    return std::nullopt;
}

std::optional<std::string> steam_connect_url(std::string_view host, std::uint16_t port)
{
    const std::string trimmed(base::trim_white_space(host));
    std::string address = trimmed.empty() || trimmed == "localhost" ? std::string("127.0.0.1") : trimmed;
    const bool valid = address.size() <= 253 && !address.starts_with('-') &&
                       std::all_of(address.begin(), address.end(), [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                  c == '.' || c == '-';
                       });
    if (!valid)
        return std::nullopt;
    return fmt::format("steam://connect/{}:{}", address, port);
}

bool may_start_cs2(app::App& app)
{
    GameState& state = game(app);
    const auto& status = state.server_status;
    if (status && (std::holds_alternative<ls::status::Connected>(*status) ||
                   std::holds_alternative<ls::status::Asleep>(*status)))
        return true;
    if (!host_is_local(base::trim_white_space(app.settings.local_host)))
        return true;
    return status && std::holds_alternative<ls::status::NotRunning>(*status) && !state.launcher_server;
}

void start_cs2_and_connect(app::App& app)
{
    const std::string& host = app.settings.local_host;
    const auto url = steam_connect_url(host, app.settings.local_port);
    if (!url) {
        app::show_toast_owned(app, fmt::format("\u201c{}\u201d isn't an address CS2 can connect to.", host), 5,
                              ToastKind::Error);
        return;
    }
    auto opener = platform::shell::find_system_opener();
    base::Result<void, platform::shell::OpenError> opened =
        opener ? platform::shell::Opener(*opener, std::chrono::seconds(2)).open_url(*url, platform::shell::LinkKind::steam)
               : base::Result<void, platform::shell::OpenError>(base::unexpected(opener.error()));
    if (opened) {
        app::show_toast_owned(app, fmt::format("Starting CS2 through Steam ({})\u2026", *url), 4, ToastKind::Info);
        return;
    }
    app::show_toast_owned(app,
                          fmt::format("Couldn't open {}: {}. Start CS2 and type \u201cconnect {}:{}\u201d in its console.",
                                      *url, platform::shell::to_string(opened.error()), host, app.settings.local_port),
                          7, ToastKind::Error);
}

GameState& game(app::App& app) { return game(app.game_link); }

bool require_no_errors(app::App& app, std::string_view action)
{
    GameState& state = game(app);
    if (state.busy_text) {
        app::show_toast_owned(app, fmt::format("{} Wait for it, or Stop it, before {}.", *state.busy_text, action), 5,
                              ToastKind::Info);
        return false;
    }
    if (state.throw_check) {
        app::show_toast_owned(app,
                              fmt::format("{} Wait for it before {}.", "The last zeduva check hasn't answered yet.",
                                          action),
                              5, ToastKind::Info);
        return false;
    }
    if (app.game_link.refresh_problems)
        app.game_link.refresh_problems(app, std::chrono::steady_clock::now());
    const bool errors = std::any_of(app.checks.problems.begin(), app.checks.problems.end(),
                                    [](const validate::ProblemEntry& p) { return p.level >= 2; });
    if (errors) {
        app.checks.problems_open = true;
        app::show_toast_owned(app,
                              fmt::format("Fix the errors in Problems first: an arena with errors can't be {}.", action),
                              5, ToastKind::Error);
        return false;
    }
    return true;
}

const server_link::link::HelloInfo* linked_hello(const std::optional<ls::ServerStatus>& status)
{
    if (!status)
        return nullptr;
    if (const auto* connected = std::get_if<ls::status::Connected>(&*status))
        return &connected->hello;
    if (const auto* asleep = std::get_if<ls::status::Asleep>(&*status))
        return &asleep->hello;
    return nullptr;
}

bool host_is_local(std::string_view host)
{
    host = trimmed(host);
    return host.empty() || host == "127.0.0.1" || host == "localhost";
}

ls::LinkOptions link_options(const app::App& app)
{
    ls::LinkOptions options;
    options.driver = app.settings.local_driver == "teleport" ? "teleport" : "input";
    const auto* launcher = app.game_link.game ? &app.game_link.game->launcher_server : nullptr;
    if (launcher && *launcher && host_is_local(app.settings.local_host)) {
        options.host = (*launcher)->host;
        options.port = (*launcher)->port;
        options.password = (*launcher)->rcon_password;
    } else {
        const std::string_view host = trimmed(app.settings.local_host);
        options.host = host.empty() ? "127.0.0.1" : std::string(host);
        options.port = app.settings.local_port;
        options.password = app.settings.local_password;
    }
    options.stand_in = app.settings.local_stand_in;
    return options;
}

void send_server_job(app::App& app, ls::ServerJob job)
{
    GameState& state = game(app);
    state.link.send(state.repaint, link_options(app), std::move(job));
}

void play_in_game(app::App& app)
{
    if (!require_no_errors(app, "played in game"))
        return;
    auto json = arena_json(app);
    if (!json)
        return;
    const std::string name = arena_name(app);
    game(app).busy_text = fmt::format("Sending “{}”…", name);
    send_server_job(app, ls::job::Play{std::nullopt, std::move(*json), name});
    app::show_toast_owned(app, fmt::format("Sending “{}” to your game server…", name), 3, ToastKind::Info);
}

std::uint64_t plan_fingerprint(const Value& variant)
{
    const Value* motion = render::json::field(variant, "Motion");
    std::string text;
    if (motion)
        if (auto written = base::json::to_text(*motion))
            text = std::move(*written);
    return (static_cast<std::uint64_t>(text.size()) << 32) | server_link::fnv1a32(text);
}

void check_in_game(app::App& app, const std::vector<std::string>& ids, const std::string& label)
{
    if (!require_no_errors(app, "checked in game"))
        return;
    if (auto encoded = ls::encode_ids(ids); !encoded) {
        app::show_toast_owned(app,
                              fmt::format("Can't check this in game: {}. Rename the bot or variant id.", encoded.error()),
                              6, ToastKind::Error);
        return;
    }
    auto json = arena_json(app);
    if (!json)
        return;
    std::map<std::pair<std::string, std::string>, std::uint64_t> prints;
    std::size_t planned = 0;
    for (const Value& bot : render::json::array_field(app.document.arena, "Bots")) {
        const std::string bot_id = text_member(bot, "Id");
        for (const Value& variant : render::json::array_field(bot, "Variants")) {
            const std::string variant_id = text_member(variant, "Id");
            const bool selected = ids.empty() || std::find(ids.begin(), ids.end(), bot_id) != ids.end() ||
                                  std::find(ids.begin(), ids.end(), bot_id + "." + variant_id) != ids.end();
            if (selected && render::json::field(variant, "Motion"))
                ++planned;
            prints[{bot_id, variant_id}] = plan_fingerprint(variant);
        }
    }
    if (planned == 0) {
        app::show_toast_owned(
            app, "Nothing to check: no variant has a plan yet (the map must be loaded to compile them).", 5,
            ToastKind::Info);
        return;
    }
    GameState& state = game(app);
    state.plan_fingerprints = std::move(prints);
    state.check_arena_id = text_member(app.document.arena, "Id");
    state.check_seed_used = app.settings.check_seed;
    state.busy_text = fmt::format("Checking {}…", label);
    state.check_progress.reset();
    send_server_job(app, ls::job::Check{std::move(*json), ids, label, app.settings.check_seed});
}

void watch_in_game(app::App& app, const std::string& solution_id)
{
    GameState& state = game(app);
    const auto* connected = state.server_status ? std::get_if<ls::status::Connected>(&*state.server_status) : nullptr;
    const auto* asleep = state.server_status ? std::get_if<ls::status::Asleep>(&*state.server_status) : nullptr;
    const auto* hello = connected ? &connected->hello : asleep ? &asleep->hello : nullptr;
    if (!hello || std::find(hello->features.begin(), hello->features.end(), "solutions") == hello->features.end()) {
        app::show_toast_owned(app, "Your game server doesn't answer, or its TOLVO is too old for Watch.", 5,
                              ToastKind::Info);
        return;
    }
    if (!require_no_errors(app, "watched in game"))
        return;
    auto json = arena_json(app);
    if (!json)
        return;
    const std::string name = arena_name(app);
    state.busy_text = fmt::format("Sending “{}” to watch {}…", name, solution_id);
    send_server_job(app, ls::job::Watch{std::move(*json), name, solution_id});
}

void stop_in_game(app::App& app)
{
    GameState& state = game(app);
    state.busy_text.reset();
    state.check_progress.reset();
    send_server_job(app, ls::job::Stop{});
}

void record_in_game(app::App& app, std::string kind, Value target)
{
    GameState& state = game(app);
    const auto* connected = state.server_status ? std::get_if<ls::status::Connected>(&*state.server_status) : nullptr;
    const auto* asleep = state.server_status ? std::get_if<ls::status::Asleep>(&*state.server_status) : nullptr;
    const auto* hello = connected ? &connected->hello : asleep ? &asleep->hello : nullptr;
    if (!hello || std::find(hello->features.begin(), hello->features.end(), "record") == hello->features.end()) {
        app::show_toast_owned(app, "Start or connect your game server first: recording in game runs on it.", 4,
                              ToastKind::Info);
        return;
    }
    auto json = arena_json(app);
    if (!json)
        return;
    ls::CaptureRequest request;
    request.kind = kind;
    request.arena_id = text_member(app.document.arena, "Id");
    request.rules_revision = solution::current_rules_revision(app.game_link, app.document).value_or("");
    request.target = std::move(target);
    request.stand_in = app.settings.local_stand_in;
    // The worker writes the capture's text again itself; it is made here first so that a bad id is refused before
    // anything is sent.
    if (auto spec = ls::capture_spec(request); !spec) {
        app::show_toast_owned(app, "Can't record this in game: " + spec.error(), 6, ToastKind::Error);
        return;
    }
    app::show_toast_owned(app, "Sending to your game server: get in game to record…", 3, ToastKind::Info);
    state.capture_requested = true;
    state.capture_kind = std::move(kind);
    state.capture_state.reset();
    clear_report(app);
    send_server_job(app, ls::job::Record{std::move(*json), std::move(request)});
}

void record_variant(app::App& app, std::size_t bot, std::optional<std::string> variant)
{
    const auto bots = render::json::array_field(app.document.arena, "Bots");
    if (bot >= bots.size())
        return;
    Object target{{{"botId", Value(text_member(bots[bot], "Id"))}, {"variant", Value(variant.value_or("new"))}}};
    target.insert_or_assign("weapon", Value(app.settings.weapon));
    record_in_game(app, "variant", Value(std::move(target)));
}

void cancel_capture(app::App& app)
{
    // Only a recording this editor asked for is cancelled on the server.
    if (!app.game_link.capture || !capture_is_local(*app.game_link.capture))
        return;
    // The worker's last poll of the recording brings its final status.
    send_server_job(app, ls::job::CancelCapture{false});
}

void check_throws(app::App& app, bool flights)
{
    check_zeduvas_in_game(app, {app.document.arena}, arena_name(app), flights);
}

void poll_results(app::App& app)
{
    GameState& state = game(app);
    follow_launcher_record(app);
    if (state.capture_state) {
        if (capture_is_local(*state.capture_state) && text_member(*state.capture_state, "arenaId") != text_member(app.document.arena, "Id")) {
            if (is_in_progress(*state.capture_state))
                send_server_job(app, ls::job::CancelCapture{false});
            state.capture_state.reset();
            clear_report(app);
        }
    }
    // A problem's button asks for the zeduvas without a landing spot to be checked in game.
    if (app.checks.throw_check) {
        app.checks.throw_check.reset();
        check_throws(app, false);
    }
    while (auto event = state.link.try_event())
        apply_event(app, std::move(*event));
}

std::vector<CheckRow> check_rows(app::App& app)
{
    GameState& state = game(app);
    std::vector<CheckRow> rows;
    const std::string arena_id = text_member(app.document.arena, "Id");
    for (const Value& bot : render::json::array_field(app.document.arena, "Bots"))
        for (const Value& variant : render::json::array_field(bot, "Variants")) {
            auto found = state.check_results.find({arena_id, text_member(bot, "Id"), text_member(variant, "Id")});
            if (found == state.check_results.end())
                continue;
            const ls::RealPath& path = found->second.path;
            rows.push_back({path.bot, path.variant, path.driver, ls::deviations(path, 8)});
        }
    return rows;
}

Value throw_signature(const Value& zeduva)
{
    Object signature;
    for (std::string_view name : {"StandPos", "ThrowPitch", "ThrowYaw", "EyeHeight", "Technique", "Click", "Grenade",
                                  "StartPos", "ReleasePos", "ReleaseVelocity"})
        if (const Value* value = render::json::field(zeduva, name))
            signature.insert_or_assign(std::string(name), *value);
    return Value(std::move(signature));
}

std::optional<Value> flight_json(const ls::Thrown& thrown)
{
    if (!thrown.flight || *thrown.flight == 0 || !thrown.path || thrown.path->size() < 2)
        return std::nullopt;
    auto number = [](double d) { return std::isfinite(d) ? Value(d) : Value(nullptr); };
    Array points;
    for (const auto& point : *thrown.path)
        points.push_back(Value(Array{number(point[0]), number(point[1]), number(point[2]), number(point[3])}));
    return Value(Object{{{"Path", Value(std::move(points))}, {"Det", number(thrown.det.value_or(0))}}});
}

std::optional<std::string> result_text(const Value* zeduva, const ZeduvaCheck& entry)
{
    if (!zeduva)
        return "Deleted during the check";
    Value now = throw_signature(*zeduva);
    if (entry.bot_throws)
        if (const Value* target = render::json::field(*zeduva, "Target"))
            now.get_if<Object>()->insert_or_assign("Target", *target);
    if (!json_equal(now, entry.signature))
        return "Changed since the check; check it again";
    if (!entry.bot_throws) {
        const Value* target = render::json::field(*zeduva, "Target");
        if (target && !target->is_null())
            return "Changed since the check; check it again";
    }
    return std::nullopt;
}

Applied apply_results(const std::vector<std::pair<ZeduvaCheck, ls::Thrown>>& results, Value& arena)
{
    Applied applied;
    auto* object = arena.get_if<Object>();
    Value* zeduvas = object ? object->find("Zeduvas") : nullptr;
    auto* list = zeduvas ? zeduvas->get_if<Array>() : nullptr;
    for (const auto& [entry, thrown] : results) {
        Value* zeduva = nullptr;
        if (list)
            for (Value& z : *list)
                if (text_member(z, "Id") == entry.zeduva_id) {
                    zeduva = &z;
                    break;
                }
        auto note = [&](std::string message) {
            applied.notes.push_back(
                {entry.arena_name, entry.zeduva_name, entry.zeduva_id, "", std::move(message), entry.arena_id});
        };
        if (auto refusal = result_text(zeduva, entry)) {
            note(*refusal);
            continue;
        }
        auto& fields = *zeduva->get_if<Object>();
        const bool landed = thrown.state == "landed" && thrown.target;
        if (entry.bot_throws) {
            if (!landed) {
                std::string message = "The bot's throw didn't land: throw it yourself";
                if (thrown.note && !thrown.note->empty())
                    message += " (" + *thrown.note + ")";
                note(message);
                continue;
            }
            auto flight = flight_json(thrown);
            const std::string no_flight = "It landed, but no flight came back: update the server's plugin";
            if (!flight) {
                note(no_flight);
                continue;
            }
            auto target = xyz(fields.find("Target"));
            if (!target) {
                note("Changed since the check; check it again");
                continue;
            }
            const Array& path = *render::json::field(*flight, "Path")->get_if<Array>();
            const auto* last = path.empty() ? nullptr : path.back().get_if<Array>();
            std::optional<double> x, y, z;
            if (last && last->size() >= 4) {
                x = number_of(&(*last)[1]);
                y = number_of(&(*last)[2]);
                z = number_of(&(*last)[3]);
            }
            if (!x || !y || !z) {
                note(no_flight);
                continue;
            }
            const double d = std::sqrt((*x - (*target)[0]) * (*x - (*target)[0]) + (*y - (*target)[1]) * (*y - (*target)[1]) +
                                       (*z - (*target)[2]) * (*z - (*target)[2]));
            const double r = number_of(fields.find("Radius")).value_or(40);
            if (d > r) {
                std::string message = "Went off {d} units from its landing spot (Radius {r}): its flight wasn't kept";
                message.replace(message.find("{d}"), 3, plain_number(std::round(d)));
                message.replace(message.find("{r}"), 3, plain_number(r));
                note(message);
                continue;
            }
            fields.insert_or_assign("Flight", std::move(*flight));
            applied.kept.push_back(entry);
            continue;
        }
        if (!landed)
            continue;
        fields.insert_or_assign("Target", vector_value(*thrown.target));
        if (thrown.release_pos)
            fields.insert_or_assign("ReleasePos", vector_value(*thrown.release_pos));
        if (thrown.release_velocity)
            fields.insert_or_assign("ReleaseVelocity", vector_value(*thrown.release_velocity));
        if (auto flight = flight_json(thrown))
            fields.insert_or_assign("Flight", std::move(*flight));
        else
            fields.erase("Flight");
        applied.kept.push_back(entry);
    }
    return applied;
}

std::string summary_text(const ThrowCheckSummary& s, std::size_t notes)
{
    const char* plural = s.zeduvas == 1 ? "" : "s";
    std::string text;
    if (!s.record_flights) {
        text = fmt::format("Check in game: {} of {} zeduva{} landed", s.landed, s.zeduvas, plural);
        if (s.written == 0)
            text += ".";
        else if (s.written == s.landed)
            text += " and were written.";
        else
            text += fmt::format(", {} written.", s.written);
    } else {
        text = fmt::format("Record flights: {} of {} flight{} written.", s.written, s.zeduvas, plural);
    }
    if (!s.write_errors.empty())
        text += fmt::format(" {} couldn't be written ({}).", s.write_errors.size(), s.write_errors.front());
    if (notes != 0)
        text += s.record_flights ? fmt::format(" {} didn't land where they should: see Play in game.", notes)
                                 : fmt::format(" {} to throw yourself: see Play in game.", notes);
    return text;
}

} // namespace editor::play
