// The local-server worker: the one thread that talks to the game server. It keeps one RCON connection, runs the
// GUI's jobs in order, watches about once a second what it started (a play, a check, a recording) and reports
// everything as events; nothing that happens on the server ends it.
#include "tolvo-editor/services/play/json_reading.h"
#include "tolvo-editor/services/play/local_server.h"

#include "cs2-server-link/chunks.h"
#include "cs2-server-link/plugin.h"

#include "base/ascii.h"
#include "base/json/parse.h"
#include "base/json/writer.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace editor::local_server {

namespace {

using play::number_of;
using play::text_member;

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using base::json::Array;
using base::json::Object;
using base::json::Value;
using server_link::LinkError;

LinkError unexpected_answer(std::string text) { return server_link::Unexpected{std::move(text)}; }

// The first word of an answer's rest and the message after it.
std::pair<std::string, std::string> word_and_message(std::string_view rest)
{
    // Only the first space after trimming splits: " c12 started now\n" gives "c12" and "started
    // now". An answer of one word gives an empty message.
    rest = base::trim_ascii(rest, " \t\n\r");
    const auto space = rest.find(' ');
    if (space == std::string_view::npos)
        return {std::string(rest), {}};
    return {std::string(rest.substr(0, space)), std::string(rest.substr(space + 1))};
}

// Parses text into a value that outlives it. On failure it returns nothing and, if `error` is
// given, says why; on success `error` is left as it was, so look at the result and not at the
// text.
std::optional<Value> read_value(std::string_view text, std::string* error = nullptr)
{
    auto document = base::json::parse(text);
    if (!document) {
        if (error)
            *error = document.error().to_string();
        return std::nullopt;
    }
    auto value = base::json::read_json_value(document->root());
    if (!value) {
        if (error)
            *error = "not a JSON value";
        return std::nullopt;
    }
    return std::move(*value);
}

// Accepts 1 to 64 characters of a-z, 0-9 and underscore. prepare_map puts the name unquoted into a
// changelevel command, so a space, quote or semicolon would change what the server reads.
// "de_dust2" passes; "De_dust2" and "maps/de_dust2" don't.
bool map_name_ok(std::string_view map)
{
    if (map.empty() || map.size() > 64)
        return false;
    return std::all_of(map.begin(), map.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// Eight lower-case hex digits with leading zeros, the form in which the commands carry an upload's
// hash: 255 becomes "000000ff".
std::string hex8(std::uint32_t value) { return fmt::format("{:08x}", value); }

// A play that poll_play follows until the server reports the phase "Idle", another play number, or
// the deadline passes.
struct RunSlot {
    std::string label;
    // The server's number for this play. A report with another number belongs to a different play
    // and ends the watching.
    std::uint32_t play = 0;
    // The highest run number already reported, so that a report listing runs 1 to 3 after a
    // last_run of 2 gives one RunDone, for run 3. It starts at 0, so run 1 counts as new.
    std::uint32_t last_run = 0;
    Clock::time_point deadline;
};
// The check that poll_check follows. `id` is also the key under which the finished answer is
// fetched, so it must stay the upload's id.
struct CheckSlot {
    std::string id;
    Clock::time_point deadline;
    // True for a throw check: its answer is read by another reader, and both the deadline and Stop
    // treat it differently, because what has landed so far is still worth fetching.
    bool throws = false;
};
// A take is one recorded attempt and rarely passes a few hundred kilobytes; the server decides how many it lists,
// so the takes a capture holds are bounded in number and in their fetched bytes.
constexpr std::size_t max_held_takes = 64;
// 256 shifted left by 20 is 268435456 bytes, or 256 MiB. It is compared before a fetch, so the
// last take let in can carry the total past it.
constexpr std::size_t max_held_take_bytes = std::size_t{256} << 20;

// A recording in progress. `takes` holds fetched takes by take number, so each poll fetches only
// the ones it lacks, and `take_bytes` sums the text sizes as fetched, not the memory the parsed
// values use.
struct CaptureSlot {
    std::string id;
    CaptureRequest request;
    Clock::time_point deadline;
    std::map<std::int64_t, Value> takes;
    std::size_t take_bytes = 0;
    bool takes_full = false; // said once that further takes stay on the server
};

// Everything here runs on the thread that calls run(), so the members have no lock; other threads
// reach the worker only through the two channels. A play, a check and a capture each have one
// optional slot, and an empty slot means there is nothing to poll.
class Worker {
public:
    Worker(std::shared_ptr<Channel<ServerJob>> jobs, std::shared_ptr<Channel<ServerEvent>> events, Repaint repaint,
           std::chrono::milliseconds map_wait)
        : jobs_(std::move(jobs)), events_(std::move(events)), repaint_(std::move(repaint)), map_wait_(map_wait)
    {
    }

    void run()
    {
        for (;;) {
            // Jobs set aside during a map wait are older than those still in the channel, so they
            // run first. Each is taken out of the queue before it runs, because running it can
            // append to the same queue.
            while (!pending_.empty()) {
                ServerJob job = std::move(pending_.front());
                pending_.pop_front();
                run_job(std::move(job));
            }
            // The wait for a job is also the polling clock: with no job the polls below run about
            // once a second, and after a job they run at once. The channel being closed is looked
            // at only when no job came.
            if (auto job = jobs_->receive_for(1000ms))
                run_job(std::move(*job));
            else if (jobs_->closed())
                return;
            if (capture_)
                poll_capture();
            // Taken before the polls, since they may empty the slots. A pass that ends a play or
            // check thus doesn't also refresh the status; the next one may.
            const bool busy = run_ || check_;
            if (run_)
                poll_play();
            if (check_)
                poll_check();
            // An idle worker asks the server only while a recent Refresh or Retry keeps it alive,
            // and then at most about every three seconds. Once 15 seconds pass without one, the
            // idle status queries stop.
            if (!busy && keep_alive_until_ && *keep_alive_until_ > Clock::now() &&
                (!last_refresh_ || Clock::now() - *last_refresh_ > 3s))
                refresh_status();
        }
    }

private:
    // The event is queued before the repaint is asked for, so a GUI woken by it finds the event
    // waiting. Both the repaint handle and the function in it may be empty.
    void emit(ServerEvent event)
    {
        events_->send(std::move(event));
        if (repaint_ && *repaint_)
            (*repaint_)();
    }

    // Returns the open link or opens one, reporting the new status. Callers use either the
    // returned pointer or `link_`; both are good only until the next drop_link_on or reset, so
    // after a failed command this must be called again.
    base::Result<server_link::rcon::Rcon*, LinkError> ensure_link()
    {
        if (link_)
            return &*link_;
        if (!options_)
            return base::unexpected(LinkError(server_link::Unreachable{"no address set"}));
        if (options_->password.empty()) {
            emit(event::Link{status::NoPassword{}});
            return base::unexpected(LinkError(server_link::RefusedPassword{}));
        }
        // A refused password isn't sent again on later polls. The mark stays until SetLink brings
        // different options or Retry clears it, and meanwhile this fails without an event.
        if (refused_)
            return base::unexpected(LinkError(server_link::RefusedPassword{}));
        auto opened = server_link::link::open(options_->host, options_->port, options_->password);
        if (opened) {
            link_.emplace(std::move(opened->rcon));
            emit(event::Link{connected_status(opened->hello)});
            return &*link_;
        }
        const LinkError& error = opened.error();
        const bool refusal = std::holds_alternative<server_link::RefusedPassword>(error);
        // After a Retry the first refusal is returned without setting `refused_` or reporting a
        // status, so the next call makes one more attempt. A second refusal then counts as usual.
        if (refusal && forgive_refusal_) {
            forgive_refusal_ = false;
            return base::unexpected(error);
        }
        if (refusal)
            refused_ = true;
        if (auto status = status_of_error(error))
            emit(event::Link{*status});
        return base::unexpected(error);
    }

    // A command on the open link failed: close it for errors of the link itself, keep it for the plugin's own.
    void drop_link_on(const LinkError& error)
    {
        if (std::holds_alternative<server_link::PluginFailed>(error))
            return;
        // The link's own errors and unexpected answers both close it, and the next ensure_link
        // opens a new one. An unexpected answer gives no status event; the other errors do if they
        // have a status.
        link_.reset();
        if (std::holds_alternative<server_link::Unexpected>(error))
            return;
        if (auto status = status_of_error(error))
            emit(event::Link{*status});
    }

    // Tells a sleeping server from a running one by its tick. Tick 500 seen again 3 seconds after
    // it was first noted means Asleep; 700 is noted with the current time and means Connected. An
    // equal tick within one second proves nothing yet, as two looks can follow each other closely.
    ServerStatus connected_status(const server_link::link::HelloInfo& hello)
    {
        if (hello.tick) {
            if (last_tick_at_ && *hello.tick == last_tick_) {
                if (Clock::now() - *last_tick_at_ >= 1s)
                    return status::Asleep{hello};
                return status::Connected{hello};
            }
            last_tick_ = *hello.tick;
            last_tick_at_ = Clock::now();
        }
        return status::Connected{hello};
    }

    // Sends the plugin's info if it comes. With `report_failure`, a missing or too old plugin is
    // reported as an empty info; other errors are left unreported and the link stays open.
    void query_server_info(bool report_failure)
    {
        if (!link_)
            return;
        auto info = server_link::plugin::run_info_command(*link_, "tolvo_info");
        if (info) {
            emit(event::ServerInfo{std::move(*info)});
            return;
        }
        const bool absent = std::holds_alternative<server_link::plugin::NotLoaded>(info.error()) ||
                            std::holds_alternative<server_link::plugin::PluginTooOld>(info.error());
        if (absent && report_failure)
            emit(event::ServerInfo{std::nullopt});
    }

    void refresh_status()
    {
        // Noted before the attempt, so that a server that doesn't answer is also asked at the
        // spaced interval and not on every pass.
        last_refresh_ = Clock::now();
        if (!link_) {
            // A fresh link has already reported its status in ensure_link, so only the plugin's
            // info is still needed. On a link that was open, a missing plugin isn't reported
            // again.
            if (ensure_link())
                query_server_info(true);
            return;
        }
        auto hello = hello_info(*link_);
        if (!hello) {
            drop_link_on(hello.error());
            return;
        }
        emit(event::Link{connected_status(*hello)});
        query_server_info(false);
    }

    // A plugin command on the open link and the rest of its ok line.
    base::Result<std::string, LinkError> ask(std::string_view command, std::string_view word)
    {
        auto answer = link_->command(command);
        if (!answer)
            return base::unexpected(answer.error());
        return server_link::link::parse_answer(*answer, word);
    }

    // One look at the running play. A failed link or unreadable report leaves the slot in place,
    // so the next pass tries again until the deadline, which ends the watching without an event.
    void poll_play()
    {
        if (Clock::now() > run_->deadline) {
            run_.reset();
            return;
        }
        if (!ensure_link())
            return;
        auto rest = ask("rb_f2 result", "result");
        if (!rest) {
            drop_link_on(rest.error());
            return;
        }
        auto report = parse_play_report(*rest);
        if (!report) {
            drop_link_on(report.error());
            return;
        }
        const PlayReport& play = report->first;
        if (play.play != run_->play) {
            run_.reset();
            return;
        }
        for (const RunResult& result : play.runs)
            if (result.n > run_->last_run) {
                emit(event::RunDone{run_->label, result});
                run_->last_run = result.n;
            }
        // Tested after the runs are reported, so results that arrive together with "Idle" still go
        // out.
        if (play.phase == "Idle")
            run_.reset();
    }

    // Fetches a longer answer in chunks by its key. It drops the link itself when the fetch fails,
    // so its callers only pass on or describe the error.
    base::Result<std::string, LinkError> fetch_answer(std::string_view key)
    {
        auto link = ensure_link();
        if (!link)
            return base::unexpected(link.error());
        auto text = server_link::chunks::fetch(**link, key);
        if (!text)
            drop_link_on(text.error());
        return text;
    }

    // The fetched answer of a finished check or throw check, as its event.
    base::Result<ServerEvent, LinkError> check_answer(const std::string& id, bool throws)
    {
        auto text = fetch_answer(id);
        if (!text)
            return base::unexpected(text.error());
        if (throws) {
            auto result = read_throw_result(*text);
            if (!result)
                return base::unexpected(unexpected_answer(result.error().to_string()));
            return ServerEvent(event::ThrowCheckDone{std::move(*result)});
        }
        auto result = read_check_result(*text);
        if (!result)
            return base::unexpected(unexpected_answer(result.error().to_string()));
        return ServerEvent(event::CheckDone{std::move(*result)});
    }

    void poll_check()
    {
        // A copy, because check_ is reset below while the id and the kind of check are still
        // needed.
        const CheckSlot slot = *check_;
        if (Clock::now() > slot.deadline) {
            check_.reset();
            if (!slot.throws) {
                emit(event::Failed{"Check in game took too long: gave up waiting."});
                return;
            }
            // A throw check past its deadline is stopped first and its answer fetched afterwards,
            // so that the answer holds what landed up to then. The fetch is tried even if the stop
            // failed.
            if (ensure_link()) {
                if (auto stopped = link_->command("rb_f2 stop"); !stopped)
                    drop_link_on(stopped.error());
            }
            auto answer = check_answer(slot.id, true);
            if (answer) {
                emit(event::Notice{"Check in game took too long: stopped it; what landed is kept."});
                emit(std::move(*answer));
            } else
                emit(event::Failed{"Check in game took too long, and its answer didn't come: " +
                                   describe_link_error(answer.error())});
            return;
        }
        if (!ensure_link())
            return;
        if (!is_plugin_id(slot.id)) {
            drop_link_on(unexpected_answer("bad check id"));
            return;
        }
        auto rest = ask("rb_f2 checkstatus " + slot.id, "checkstatus");
        if (!rest) {
            drop_link_on(rest.error());
            return;
        }
        auto status = read_check_status(base::trim_ascii(*rest, " \t\n\r"));
        if (!status) {
            drop_link_on(unexpected_answer("check status: " + status.error().to_string()));
            return;
        }
        if (status->state == "running") {
            emit(event::CheckProgress{*status});
            return;
        }
        // The state is final, so the slot is emptied before the answer is fetched: if that fetch
        // fails, the failure is reported once and not on each later pass.
        check_.reset();
        if (status->state != "stopped" && status->state != "done") {
            emit(event::Failed{fmt::format("Check in game: the server lost the check ({}).", status->state)});
            return;
        }
        emit(event::CheckProgress{*status});
        auto answer = check_answer(slot.id, slot.throws);
        if (answer)
            emit(std::move(*answer));
        else
            emit(event::Failed{"Check in game: " + describe_link_error(answer.error())});
    }

    // Asks for the recording's status, fetches takes not yet held, and sends the status on with
    // the request's data and the held takes put in. The capture ends on a status outside the
    // `going` list or at the deadline. Link errors keep it for the next pass.
    void poll_capture()
    {
        if (!capture_)
            return;
        if (Clock::now() > capture_->deadline) {
            capture_.reset();
            return;
        }
        if (!ensure_link())
            return;
        if (!is_plugin_id(capture_->id)) {
            drop_link_on(unexpected_answer("bad capture id"));
            return;
        }
        auto rest = ask("rb_f2 capstatus " + capture_->id, "capstatus");
        if (!rest) {
            drop_link_on(rest.error());
            return;
        }
        std::string error;
        auto status = read_value(base::trim_ascii(*rest, " \t\n\r"), &error);
        if (!status) {
            drop_link_on(unexpected_answer("capstatus: " + error));
            return;
        }
        auto* object = status->get_if<Object>();
        Value* takes = object ? object->find("takes") : nullptr;
        if (auto* list = takes ? takes->get_if<Array>() : nullptr) {
            for (const Value& take : *list) {
                auto key = take_key(take);
                // A take already held isn't fetched again. One whose fetch or parse fails isn't
                // stored, so the next poll tries it again.
                if (!key || capture_->takes.contains(key->first))
                    continue;
                // Both limits are tested before the fetch, when the size of the take isn't known.
                // With 63 takes and 255 MiB held, one more is fetched whatever its size; after 64
                // takes the loop stops, and the notice is given once per capture.
                if (capture_->takes.size() >= max_held_takes || capture_->take_bytes >= max_held_take_bytes) {
                    if (!capture_->takes_full)
                        emit(event::Notice{"Recording in game: the editor holds no more takes of this recording; "
                                           "the others stay on the server."});
                    capture_->takes_full = true;
                    break;
                }
                auto text = fetch_answer(key->second);
                if (!text)
                    continue;
                if (auto value = read_value(*text)) {
                    capture_->take_bytes += text->size();
                    capture_->takes.emplace(key->first, std::move(*value));
                }
            }
        }
        if (object) {
            // The server's status doesn't know what the editor asked for, so the request's target,
            // arena and rules revision travel with each event. They replace members of the same
            // name.
            object->insert_or_assign("target", capture_->request.target);
            object->insert_or_assign("download", capture_->request.download);
            object->insert_or_assign("local", Value(true));
            object->insert_or_assign("arenaId", Value(capture_->request.arena_id));
            object->insert_or_assign("rulesRevision", Value(capture_->request.rules_revision));
            // The members above may have moved the object's storage: find the takes again.
            takes = object->find("takes");
            if (auto* list = takes ? takes->get_if<Array>() : nullptr)
                for (Value& take : *list) {
                    auto* entry = take.get_if<Object>();
                    if (!entry)
                        continue;
                    std::int64_t number = 0;
                    if (const Value* n = entry->find("takeNo")) {
                        // A number can be held as unsigned or signed, so both are tried. The bound
                        // keeps the cast from turning a huge unsigned number into a negative key.
                        if (const auto* u = n->get_if<std::uint64_t>(); u && *u <= static_cast<std::uint64_t>(INT64_MAX))
                            number = static_cast<std::int64_t>(*u);
                        else if (const auto* i = n->get_if<std::int64_t>())
                            number = *i;
                    }
                    // Every event repeats the results held so far for the takes listed, not just
                    // the new ones, so a receiver needs only the latest event.
                    if (auto found = capture_->takes.find(number); found != capture_->takes.end())
                        entry->insert_or_assign("result", found->second);
                }
        }
        const Value* word = object ? object->find("status") : nullptr;
        const auto* state = word ? word->get_if<std::string>() : nullptr;
        // The status is copied into the event, not moved, because `state` still points into it and
        // is read below.
        emit(event::Capture{*status});
        static constexpr std::string_view going[] = {"sent",      "ready",     "review",
                                                     "preparing", "recording", "waiting_for_player"};
        if (!state || std::find(std::begin(going), std::end(going), *state) == std::end(going))
            capture_.reset();
    }

    // Switches the server to the arena's map and waits until it runs it; false when the job must end (reported).
    bool prepare_map(std::string_view arena, std::string_view label)
    {
        auto value = read_value(arena);
        const Value* map_member = value ? (value->get_if<Object>() ? value->get_if<Object>()->find("Map") : nullptr)
                                        : nullptr;
        const auto* map_text = map_member ? map_member->get_if<std::string>() : nullptr;
        // An arena that can't be read, or has no map name, doesn't stop the job here: it goes on
        // with whatever map the server runs, and the server isn't contacted. So a true result
        // doesn't mean the link is open.
        if (!map_text || map_text->empty())
            return true;
        const std::string map = *map_text;
        auto link = ensure_link();
        if (!link) {
            emit(event::Failed{fmt::format("{}: {}", label, describe_link_error(link.error()))});
            return false;
        }
        auto hello = hello_info(**link);
        if (!hello) {
            drop_link_on(hello.error());
            emit(event::Failed{fmt::format("{}: {}", label, describe_link_error(hello.error()))});
            return false;
        }
        if (!hello->map.empty() && hello->map == map)
            return true;
        if (!map_name_ok(map)) {
            emit(event::Failed{
                fmt::format("{}: the arena's map “{}” is not a map name the server can load.", label, map)});
            return false;
        }
        const std::string from = hello->map;
        emit(event::MapChange{from, map});
        // A command that fails isn't reported, since the loop below looks at the map itself and
        // reopens a lost link. Only an answer that holds one of these refusal words ends the job;
        // it is lowered first, so "Map not found" matches too.
        if (auto answer = link_->command("changelevel " + map)) {
            const std::string lower = base::ascii_lower(*answer);
            for (std::string_view word : {"not found", "failed", "invalid", "can't", "cannot", "unknown", "no such"})
                if (lower.find(word) != std::string::npos) {
                    emit(event::Failed{
                        fmt::format("{}: the server can't load {}: {}", label, map, base::trim_ascii(*answer, " \t\n\r"))});
                    return false;
                }
        }
        const auto deadline = Clock::now() + map_wait_;
        // The new map must be seen in two looks in a row. Another map or a failed look between
        // them starts the count again, so one early answer during the change isn't enough.
        bool seen_once = false;
        for (;;) {
            if (Clock::now() >= deadline) {
                emit(event::Failed{fmt::format("{}: the server did not change from {} to {} in {} s. Change the map "
                                               "in game (More > Change map) and try again.",
                                               label, from, map,
                                               std::chrono::duration_cast<std::chrono::seconds>(map_wait_).count())});
                return false;
            }
            if (jobs_->closed())
                return false;
            while (auto job = jobs_->try_receive()) {
                // Refresh is dropped and not queued: pending_ends_map_wait takes any job but a
                // SetLink as a reason to stop, so a queued Refresh would cancel the wait.
                if (std::holds_alternative<job::Refresh>(*job))
                    continue;
                if (const auto* set = std::get_if<job::SetLink>(&*job)) {
                    // LinkHandle::send puts a SetLink before every job, so most repeat what is
                    // known. They are compared with the options after the queue, not with
                    // `options_`: if a driver change is queued, a return to the old driver must be
                    // kept.
                    const auto in_force = options_after_pending();
                    if (in_force && set->options == *in_force)
                        continue;
                }
                pending_.push_back(std::move(*job));
            }
            if (pending_ends_map_wait()) {
                emit(event::Failed{fmt::format("{}: stopped while the server changed its map to {}.", label, map)});
                return false;
            }
            // Half a second between two looks at the server's map; the editor closing ends the wait at once.
            if (jobs_->wait_closed_for(500ms))
                return false;
            std::optional<server_link::link::HelloInfo> now_hello;
            if (link_) {
                if (auto h = hello_info(*link_))
                    now_hello = std::move(*h);
                else
                    link_.reset();
            } else if (options_) {
                // Opened directly and not through ensure_link, so that failures while the server
                // loads the map don't show as a lost link or mark the password as refused. The
                // deadline is what ends the attempts.
                if (auto opened = server_link::link::open(options_->host, options_->port, options_->password)) {
                    link_.emplace(std::move(opened->rcon));
                    now_hello = opened->hello;
                }
            }
            if (!now_hello || now_hello->map != map) {
                seen_once = false;
                continue;
            }
            if (seen_once) {
                emit(event::Link{connected_status(*now_hello)});
                query_server_info(true);
                return true;
            }
            seen_once = true;
        }
    }

    // The link options once the jobs waiting in `pending_` have run.
    std::optional<LinkOptions> options_after_pending() const
    {
        std::optional<LinkOptions> options = options_;
        for (const ServerJob& job : pending_)
            if (const auto* set = std::get_if<job::SetLink>(&job))
                options = set->options;
        return options;
    }

    // Every job that waits ends a map wait, except link options for the server it waits on: they only change what
    // the jobs after this one ask for (the driver, the stand-in), and take effect after it.
    bool pending_ends_map_wait() const
    {
        std::optional<LinkOptions> before = options_;
        for (const ServerJob& job : pending_) {
            const auto* set = std::get_if<job::SetLink>(&job);
            if (!set || !before || set->options.host != before->host || set->options.port != before->port ||
                set->options.password != before->password)
                return true;
            before = set->options;
        }
        return false;
    }

    // Only the exact word "teleport" selects it; other values, or no options at all, give "input".
    std::string driver_word() const { return options_ && options_->driver == "teleport" ? "teleport" : "input"; }

    // S1 to S4 of the arena jobs; false when the job ends (reported).
    bool start_arena_job(std::string_view arena, std::string_view label, bool needs_options, int clears)
    {
        if (needs_options && !options_) {
            emit(event::Failed{"Set the local server's address first."});
            return false;
        }
        if (!prepare_map(arena, label))
            return false;
        if (clears == 1)
            check_.reset();
        else if (clears == 2)
            run_.reset();
        // Needed even after prepare_map, which returns true without opening a link when the arena
        // names no map. The handlers then use `link_` directly through upload and ask.
        auto link = ensure_link();
        if (!link) {
            emit(event::Failed{fmt::format("{}: {}", label, describe_link_error(link.error()))});
            return false;
        }
        return true;
    }

    // Ends a job with one Failed event. The link is dropped first, so a status change reaches the
    // GUI before the message. Errors made by the editor itself are passed as PluginFailed, which
    // keeps the link open.
    void fail(std::string_view label, const LinkError& error)
    {
        drop_link_on(error);
        emit(event::Failed{fmt::format("{}: {}", label, describe_link_error(error))});
    }

    // Uses `link_` unchecked, like ask, so it must follow a successful ensure_link or
    // start_arena_job.
    base::Result<server_link::chunks::Upload, LinkError> upload(std::string_view arena)
    {
        return server_link::chunks::upload(*link_, arena);
    }

    // Sends a play command and fills `run_` only once the server's report gives the play number,
    // so a failed start leaves the slot as it was. Watching ends after an hour at the latest.
    void start_play(std::string_view command, std::string_view word, const std::string& label, std::string_view failed)
    {
        auto rest = ask(command, word);
        if (!rest)
            return fail(failed, rest.error());
        auto report = parse_play_report(*rest);
        if (!report)
            return fail(failed, report.error());
        run_ = RunSlot{label, report->first.play, 0, Clock::now() + 3600s};
        emit(event::Notice{report->second});
        emit(event::RunStarted{label});
    }

    void run_job(ServerJob job)
    {
        // Picks the handle overload by the job's type, so a new alternative in ServerJob won't
        // compile until it has its own handle.
        std::visit([this](auto& j) { handle(j); }, job);
    }

    // Equal options change nothing, which matters because one arrives before every job. Different
    // ones, even a new driver alone, close the link and forget the tick, the refresh time and the
    // refused password, as these belonged to the old settings.
    void handle(job::SetLink& j)
    {
        if (options_ && *options_ == j.options)
            return;
        options_ = std::move(j.options);
        link_.reset();
        last_refresh_.reset();
        last_tick_at_.reset();
        refused_ = false;
    }

    // Extends the idle polling by 15 seconds from now. Requests that come within a second of the
    // last refresh only extend it and don't ask the server again.
    void handle(job::Refresh&)
    {
        keep_alive_until_ = Clock::now() + 15s;
        if (!last_refresh_ || Clock::now() - *last_refresh_ > 1s)
            refresh_status();
    }

    // Only clears the state and does not connect; with last_refresh_ empty and the keep-alive set,
    // the next idle pass in run() opens the link.
    void handle(job::Retry&)
    {
        link_.reset();
        refused_ = false;
        forgive_refusal_ = true;
        last_tick_at_.reset();
        last_refresh_.reset();
        keep_alive_until_ = Clock::now() + 15s;
        emit(event::RetryDone{});
    }

    void handle(job::Play& j)
    {
        const std::string label = "Play in game";
        if (!start_arena_job(j.arena, label, true, 1))
            return;
        auto up = upload(j.arena);
        if (!up)
            return fail(label, up.error());
        // The order of the words is fixed: upload id, hash, driver, then the optional variant and
        // "standin". With id a1, hash 255 and variant 2 it reads "rb_f2 play a1 000000ff input 2
        // standin".
        std::string command = fmt::format("rb_f2 play {} {} {}", up->id, hex8(up->hash), driver_word());
        if (j.variant)
            command += fmt::format(" {}", *j.variant);
        if (options_->stand_in)
            command += " standin";
        start_play(command, "play", j.label, label);
    }

    void handle(job::Watch& j)
    {
        const std::string label = "Watch in game";
        if (!start_arena_job(j.arena, label, true, 1))
            return;
        // The solution id goes into the command as it is, so it must have the form of a plugin id.
        // It is tested before the upload, which would otherwise be wasted.
        if (!is_plugin_id(j.solution))
            return fail(label, unexpected_answer("bad solution id"));
        auto up = upload(j.arena);
        if (!up)
            return fail(label, up.error());
        start_play(fmt::format("rb_f2 solution {} {} {} {}", up->id, hex8(up->hash), j.solution, driver_word()),
                   "solution", j.label, label);
    }

    void handle(job::Check& j)
    {
        const std::string label = "Check in game";
        if (!start_arena_job(j.arena, label, true, 2))
            return;
        auto up = upload(j.arena);
        if (!up)
            return fail(label, up.error());
        auto selection = encode_ids(j.ids);
        if (!selection)
            return fail(label, server_link::PluginFailed{selection.error()});
        auto rest = ask(fmt::format("rb_f2 check {} {} {} {} sel={}", up->id, hex8(up->hash), j.seed, driver_word(),
                                    *selection),
                        "check");
        if (!rest)
            return fail(label, rest.error());
        auto [word, message] = word_and_message(*rest);
        // The server must answer with the id just uploaded, because poll_check asks for the status
        // and fetches the answer under it. Another id would mean following someone else's check.
        if (word != up->id)
            return fail(label, unexpected_answer(fmt::format("check started as {}, not {}", word, up->id)));
        check_ = CheckSlot{word, Clock::now() + check_deadline(j.arena, j.ids), false};
        emit(event::Notice{fmt::format("Check in game ({}): {}", j.label, message)});
    }

    void handle(job::CheckZeduvas& j)
    {
        const std::string label = "Check in game for zeduvas";
        if (!start_arena_job(j.arena, label, true, 2))
            return;
        auto up = upload(j.arena);
        if (!up)
            return fail(label, up.error());
        auto rest = ask(fmt::format("rb_f2 throwcheck {} {} flights", up->id, hex8(up->hash)), "throwcheck");
        if (!rest)
            return fail(label, rest.error());
        auto [word, message] = word_and_message(*rest);
        if (word != up->id)
            return fail(label, unexpected_answer(fmt::format("throw check started as {}, not {}", word, up->id)));
        emit(event::ThrowCheckStarted{word});
        // 35 seconds for each one counted and 60 on top: a count of 4 gives 200 seconds.
        check_ = CheckSlot{word, Clock::now() + std::chrono::seconds(35 * j.count + 60), true};
        emit(event::Notice{fmt::format("Check in game ({}): {}", j.label, message)});
    }

    void handle(job::Stop&)
    {
        // The play and an ordinary check are forgotten before the server is asked, so they are no
        // longer watched even if the stop fails. A throw check stays, so that poll_check sees it
        // stopped and fetches what landed.
        run_.reset();
        if (check_ && !check_->throws)
            check_.reset();
        auto link = ensure_link();
        if (!link) {
            emit(event::Failed{describe_link_error(link.error())});
            return;
        }
        if (auto answer = link_->command("rb_f2 stop"); !answer) {
            drop_link_on(answer.error());
            emit(event::Failed{describe_link_error(answer.error())});
            return;
        }
        emit(event::Notice{"Stopped on the server."});
    }

    void handle(job::LastClear&)
    {
        // Gathers the steps in one function so that each failure ends in the same LastClear event,
        // which carries either the value or the reason. The command's own answer is only tested
        // for success; the data comes from the fetch after it.
        auto clear = [&]() -> base::Result<Value, LinkError> {
            auto link = ensure_link();
            if (!link)
                return base::unexpected(link.error());
            if (auto rest = ask("rb_f2 lastclear", "lastclear"); !rest) {
                drop_link_on(rest.error());
                return base::unexpected(rest.error());
            }
            auto text = fetch_answer("lastclear");
            if (!text)
                return base::unexpected(text.error());
            std::string error;
            auto value = read_value(*text, &error);
            if (!value)
                return base::unexpected(unexpected_answer("last clear: " + error));
            return std::move(*value);
        }();
        if (clear)
            emit(event::LastClear{std::move(*clear)});
        else
            emit(event::LastClear{describe_link_error(clear.error())});
    }

    // Uses prepare_map and not start_arena_job, so a play or check being watched keeps its slot. A
    // new recording replaces `capture_` only once the server has given it an id.
    void handle(job::Record& j)
    {
        const std::string label = "Record in game";
        if (!prepare_map(j.arena, label))
            return;
        if (auto link = ensure_link(); !link) {
            emit(event::Failed{fmt::format("{}: {}", label, describe_link_error(link.error()))});
            return;
        }
        auto spec = capture_spec(j.request);
        if (!spec)
            return fail(label, server_link::PluginFailed{spec.error()});
        auto up = upload(j.arena);
        if (!up)
            return fail(label, up.error());
        auto rest = ask(fmt::format("rb_f2 capture {} {} {}", up->id, hex8(up->hash), *spec), "capture");
        if (!rest)
            return fail(label, rest.error());
        auto [word, message] = word_and_message(*rest);
        if (!is_plugin_id(word))
            return fail(label, unexpected_answer(fmt::format("record: {}", base::trim_ascii(*rest, " \t\n\r"))));
        capture_ = CaptureSlot{word, std::move(j.request), Clock::now() + 1200s, {}};
        emit(event::Notice{fmt::format("Recording in game: {}", message)});
        // Polls at once, so the GUI gets the first status without waiting for the next pass.
        poll_capture();
    }

    void handle(job::CancelCapture& j)
    {
        if (ensure_link()) {
            auto rest = ask(j.applied ? "rb_f2 capture cancel applied" : "rb_f2 capture cancel", "capture");
            if (!rest)
                drop_link_on(rest.error());
        }
        // A last poll sends the final status and any takes still to be fetched. The slot is then
        // emptied whatever the poll or the cancel command gave.
        poll_capture();
        capture_.reset();
    }

    std::shared_ptr<Channel<ServerJob>> jobs_;
    std::shared_ptr<Channel<ServerEvent>> events_;
    Repaint repaint_;
    std::chrono::milliseconds map_wait_;
    // Jobs received during a map wait, in order of arrival; run() empties it before it reads the
    // channel again.
    std::deque<ServerJob> pending_;
    std::optional<LinkOptions> options_;
    std::optional<RunSlot> run_;
    std::optional<CheckSlot> check_;
    std::optional<CaptureSlot> capture_;
    std::optional<Clock::time_point> keep_alive_until_;
    std::optional<Clock::time_point> last_refresh_;
    // The last tick that differed from the one before, and below the time it was first seen. The
    // time isn't renewed for an equal tick; otherwise the server could never count as asleep.
    std::uint64_t last_tick_ = 0;
    std::optional<Clock::time_point> last_tick_at_;
    std::optional<server_link::rcon::Rcon> link_;
    bool refused_ = false;
    bool forgive_refusal_ = false;
};

} // namespace

void run_worker(std::shared_ptr<Channel<ServerJob>> jobs, std::shared_ptr<Channel<ServerEvent>> events,
                Repaint repaint, std::chrono::milliseconds map_wait)
{
    Worker worker(std::move(jobs), std::move(events), std::move(repaint), map_wait);
    worker.run();
}

// Both channels are closed before the join: closing the jobs ends the worker's loop and its map
// wait, where a join alone would wait for good. A command already under way still has to return
// first.
LinkHandle::~LinkHandle()
{
    if (jobs_)
        jobs_->close();
    if (events_)
        events_->close();
    if (worker_.joinable())
        worker_.join();
}

void LinkHandle::send(const Repaint& repaint, const LinkOptions& options, ServerJob job)
{
    // The thread starts with the first job. It holds its own shares of the channels and a copy of
    // this first repaint; a different repaint passed to later calls isn't used.
    if (!jobs_) {
        jobs_ = std::make_shared<Channel<ServerJob>>();
        events_ = std::make_shared<Channel<ServerEvent>>();
        worker_ = std::thread([jobs = jobs_, events = events_, repaint, wait = map_wait] {
            pthread_setname_np(pthread_self(), "local-server");
            run_worker(jobs, events, repaint, wait);
        });
    }
    // The options go in ahead of the job, and the channel's order ensures they are in force when
    // it runs.
    jobs_->send(job::SetLink{options});
    jobs_->send(std::move(job));
}

// Doesn't block. Before the first send there are no channels, and the result is empty just as when
// no event waits.
std::optional<ServerEvent> LinkHandle::try_event()
{
    return events_ ? events_->try_receive() : std::nullopt;
}

} // namespace editor::local_server
