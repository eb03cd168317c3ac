// The game link's side of play in game: the link options and the queueing of jobs, what the game server's state
// allows, the checked paths, and the throw check's results written into an arena.
#include "tolvo-editor/services/play/game.h"

#include "tolvo-editor/services/play/json_reading.h"
#include "tolvo-editor/services/play/zeduva_check.h"

#include "cs2-server-link/launch.h"
#include "cs2-server-link/payload.h"
#include "base/ascii.h"
#include "base/white_space.h"

#include "base/json/writer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace editor::play {

namespace {

using namespace std::chrono_literals;
using base::json::Array;
using base::json::Object;
using base::json::Value;
namespace ls = local_server;

// Drops a trailing ".0" so that whole numbers read plainly in notes: "40.0" becomes "40", and
// "12.5" stays.
std::string plain_number(double value)
{
    std::string text = fmt::format("{}", value);
    if (text.ends_with(".0"))
        text.resize(text.size() - 2);
    return text;
}

// All three coordinates or nothing: one missing or non-numeric member makes the whole vector none,
// so callers never work with a partly filled position.
std::optional<std::array<double, 3>> xyz(const Value* value)
{
    if (!value)
        return std::nullopt;
    auto x = number_of(::arena::json::field(*value, "X"));
    auto y = number_of(::arena::json::field(*value, "Y"));
    auto z = number_of(::arena::json::field(*value, "Z"));
    if (!x || !y || !z)
        return std::nullopt;
    return std::array<double, 3>{*x, *y, *z};
}

Value vector_value(const std::array<double, 3>& v)
{
    // Rounds to thousandths and writes whole results as integers: 12.3456 becomes 12.346 and
    // 128.0004 becomes 128. The 9e15 bound keeps the cast within the range where a double holds
    // whole numbers exactly, well inside 64 bits.
    auto rounded = [](double d) {
        const double r = std::round(d * 1000) / 1000;
        if (r == std::floor(r) && std::fabs(r) < 9e15)
            return Value(static_cast<std::int64_t>(r));
        return Value(r);
    };
    return Value(Object{{{"X", rounded(v[0])}, {"Y", rounded(v[1])}, {"Z", rounded(v[2])}}});
}

// A writer that does not replace the record whole leaves it unreadable for a moment; a record is let go as broken only
// when it reads so this many times in a row, the reads at least two seconds apart.
constexpr std::uint32_t broken_record_reads = 3;

// Forgets what was known of the old server and queues a Retry. From here until RetryDone comes
// back, keep_link_event drops statuses and plugin info, since events already queued may still
// describe the old server.
void reset_link(GameLink& link, const Settings& settings)
{
    GameState& state = game(link);
    state.server_status.reset();
    state.server_info.reset();
    state.last_probe.reset();
    state.awaiting_retry = true;
    send_server_job(link, settings, ls::job::Retry{});
}

// The link's own part of an event: the server's status and capabilities, the reset's end and the plugin's info, which
// only the link keeps. A status or plugin info from before a reset is the old server's and is dropped.
bool keep_link_event(GameLink& link, ls::ServerEvent& event)
{
    GameState& state = game(link);
    if (auto* e = std::get_if<ls::event::Link>(&event)) {
        if (state.awaiting_retry)
            return true;
        if (std::holds_alternative<ls::status::NotRunning>(e->status))
            state.server_info.reset();
        // Connected and Asleep both carry a hello, and the capabilities come from it. Any other
        // status clears them, so they don't outlast the link they were announced on.
        if (const auto* c = std::get_if<ls::status::Connected>(&e->status))
            link.server_capabilities = c->hello.features;
        else if (const auto* a = std::get_if<ls::status::Asleep>(&e->status))
            link.server_capabilities = a->hello.features;
        else
            link.server_capabilities.reset();
        state.server_status = e->status;
        return true;
    }
    // Events are handled in the order they come, so this one marks the border: link and info
    // events after it are kept again.
    if (std::holds_alternative<ls::event::RetryDone>(event)) {
        state.awaiting_retry = false;
        return true;
    }
    if (auto* e = std::get_if<ls::event::ServerInfo>(&event)) {
        if (!state.awaiting_retry)
            state.server_info = e->info;
        return true;
    }
    return false;
}

} // namespace

void follow_launcher_record(GameLink& link, const Settings& settings, const std::optional<std::filesystem::path>& data_dir,
                            std::string_view channel)
{
    GameState& state = game(link);
    const auto now = std::chrono::steady_clock::now();
    // The comparison with the last read guards the subtraction, so a time before it leads to a new
    // read instead of a negative wait.
    if (state.last_launcher_read && now >= *state.last_launcher_read && now - *state.last_launcher_read < 2s)
        return;
    // Stamped before the checks below, so calls that end early or fail to read also wait two
    // seconds before the next try.
    state.last_launcher_read = now;
    if (!data_dir)
        return;
    // With a remote host the record is forgotten without a reset. When the setting turns local
    // again, the next read finds no held server and resets the link as for a new one.
    if (!host_is_local(settings.local_host)) {
        state.launcher_server.reset();
        return;
    }
    const auto file = *data_dir / ("server-" + std::string(channel) + ".json");
    auto read = server_link::state::read_state_file(file);
    if (!read) {
        // A file that couldn't be read says nothing about the server, so the held record stays as
        // it is.
        if (std::holds_alternative<server_link::state::Io>(read.error()))
            return;
        // Met in the middle of a rewrite, the record reads as broken once; the server it named is still there.
        if (std::holds_alternative<server_link::state::Broken>(read.error()) && state.launcher_server &&
            ++state.broken_record_reads < broken_record_reads)
            return;
        state.broken_record_reads = 0;
        if (state.launcher_server) {
            state.launcher_server.reset();
            reset_link(link, settings);
        }
        return;
    }
    state.broken_record_reads = 0;
    // The record is stored before the reset, because reset_link builds its link options from it.
    if (!state.launcher_server) {
        state.launcher_server = std::move(*read);
        reset_link(link, settings);
        return;
    }
    if (*state.launcher_server == *read)
        return;
    // Compared before the new record is moved in. Only a change of host, port or password needs a
    // new connection; other differences are stored and the link stays up.
    const bool moved = state.launcher_server->host != read->host || state.launcher_server->port != read->port ||
                       state.launcher_server->rcon_password != read->rcon_password;
    state.launcher_server = std::move(*read);
    if (moved)
        reset_link(link, settings);
}

// Empties the queue in one call. The link's own events are taken out on the way, and the rest keep
// their order.
std::vector<ls::ServerEvent> poll(GameLink& link)
{
    std::vector<ls::ServerEvent> answers;
    while (auto event = game(link).link.try_event())
        if (!keep_link_event(link, *event))
            answers.push_back(std::move(*event));
    return answers;
}

std::optional<std::string> steam_connect_url(std::string_view host, std::uint16_t port)
{
    auto url = server_link::launch::steam_url(host, port);
    if (!url)
        return std::nullopt;
    return std::move(*url);
}

// A linked server allows the start wherever it stands, and a remote host allows it whatever the
// status. For this computer the status must be NotRunning and no launcher record held; before the
// first status arrives the answer is therefore no.
bool may_start_cs2(const GameState& state, const Settings& settings)
{
    const auto& status = state.server_status;
    if (status && (std::holds_alternative<ls::status::Connected>(*status) ||
                   std::holds_alternative<ls::status::Asleep>(*status)))
        return true;
    if (!host_is_local(base::trim_white_space(settings.local_host)))
        return true;
    return status && std::holds_alternative<ls::status::NotRunning>(*status) && !state.launcher_server;
}

// The pointer leads into the status passed in, so it is good only until that status is replaced or
// reset. Don't keep it across a poll.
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

// An empty setting means this computer, and surrounding blanks don't count: " localhost " is
// local.
bool host_is_local(std::string_view host)
{
    host = base::trim_ascii(host, " \t\n\r");
    return host.empty() || host == "127.0.0.1" || host == "localhost";
}

ls::LinkOptions link_options(const GameLink& link, const Settings& settings)
{
    ls::LinkOptions options;
    // Any setting other than "teleport" falls back to "input", an empty or mistyped one included.
    options.driver = settings.local_driver == "teleport" ? "teleport" : "input";
    // The link is const here, so its game state can't be made on demand as game() does; it may
    // still be null, and then the settings are used.
    const auto* launcher = link.game ? &link.game->launcher_server : nullptr;
    if (launcher && *launcher && host_is_local(settings.local_host)) {
        options.host = (*launcher)->host;
        options.port = (*launcher)->port;
        options.password = (*launcher)->rcon_password;
    } else {
        const std::string_view host = base::trim_ascii(settings.local_host, " \t\n\r");
        options.host = host.empty() ? "127.0.0.1" : std::string(host);
        options.port = settings.local_port;
        options.password = settings.local_password;
    }
    options.stand_in = settings.local_stand_in;
    return options;
}

// The options are worked out anew for each job, so a changed setting or launcher record takes
// effect with the next one sent.
void send_server_job(GameLink& link, const Settings& settings, ls::ServerJob job)
{
    GameState& state = game(link);
    state.link.send(state.repaint, link_options(link, settings), std::move(job));
}

std::uint64_t plan_fingerprint(const Value& variant)
{
    const Value* motion = ::arena::json::field(variant, "Motion");
    std::string text;
    if (motion)
        if (auto written = base::json::to_text(*motion))
            text = std::move(*written);
    // The length fills the upper 32 bits and the hash the lower: a motion written as "{}" has 2 in
    // the upper half. Texts with equal hashes but different lengths thus still differ. A variant
    // without "Motion" counts as empty text.
    return (static_cast<std::uint64_t>(text.size()) << 32) | server_link::fnv1a32(text);
}

std::vector<CheckRow> check_rows(const GameState& state, const Value& arena)
{
    std::vector<CheckRow> rows;
    const std::string arena_id = text_member(arena, "Id");
    for (const Value& bot : ::arena::json::array_field(arena, "Bots"))
        for (const Value& variant : ::arena::json::array_field(bot, "Variants")) {
            // Results are looked up by arena, bot and variant id, so rows follow the arena's order
            // and not the map's. Variants without a result get no row, and results of deleted
            // variants don't show.
            auto found = state.check_results.find({arena_id, text_member(bot, "Id"), text_member(variant, "Id")});
            if (found == state.check_results.end())
                continue;
            const ls::RealPath& path = found->second.path;
            rows.push_back({path.bot, path.variant, path.driver, ls::deviations(path, ls::check_limit_units)});
        }
    return rows;
}

// Collects the fields that decide a throw, for comparing a zeduva before and after a check. Absent
// fields are left out, so one added or removed later counts as a change. "Target" isn't among
// them; it is added for bot throws alone.
Value throw_signature(const Value& zeduva)
{
    Object signature;
    for (std::string_view name : {"StandPos", "ThrowPitch", "ThrowYaw", "EyeHeight", "Technique", "Click", "Grenade",
                                  "StartPos", "ReleasePos", "ReleaseVelocity"})
        if (const Value* value = ::arena::json::field(zeduva, name))
            signature.insert_or_assign(std::string(name), *value);
    return Value(std::move(signature));
}

// None unless the throw has a non-zero flight and at least two path points. "Det" is 0 when the
// throw brought none.
std::optional<Value> flight_json(const ls::Thrown& thrown)
{
    if (!thrown.flight || *thrown.flight == 0 || !thrown.path || thrown.path->size() < 2)
        return std::nullopt;
    // JSON has no infinity or NaN, so such numbers are written as null.
    auto number = [](double d) { return std::isfinite(d) ? Value(d) : Value(nullptr); };
    Array points;
    for (const auto& point : *thrown.path)
        points.push_back(Value(Array{number(point[0]), number(point[1]), number(point[2]), number(point[3])}));
    return Value(Object{{{"Path", Value(std::move(points))}, {"Det", number(thrown.det.value_or(0))}}});
}

// None means the result may be written; a text is the reason it may not. Whatever was edited while
// the check ran wins over the result.
std::optional<std::string> result_text(const Value* zeduva, const ZeduvaCheck& entry)
{
    if (!zeduva)
        return "Deleted during the check";
    Value now = throw_signature(*zeduva);
    // A bot throw is judged by its distance to "Target", so a target moved during the check makes
    // the result stale. The signature taken at sending includes it too, or the comparison would
    // fail.
    if (entry.bot_throws)
        if (const Value* target = ::arena::json::field(*zeduva, "Target"))
            now.get_if<Object>()->insert_or_assign("Target", *target);
    if (!json_equal(now, entry.signature))
        return "Changed since the check; check it again";
    // For a throw by hand the target is what the check finds out. One that is already set, and not
    // null, came from elsewhere since and must not be overwritten.
    if (!entry.bot_throws) {
        const Value* target = ::arena::json::field(*zeduva, "Target");
        if (target && !target->is_null())
            return "Changed since the check; check it again";
    }
    return std::nullopt;
}

// Works through the results in order and edits the arena in place. A result either ends in `kept`
// with its fields written, or leaves the arena as it was. An arena without a "Zeduvas" list gives
// a deletion note for each result.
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
                if (z.get_if<Object>() && text_member(z, "Id") == entry.zeduva_id) {
                    zeduva = &z;
                    break;
                }
        auto note = [&](std::string message) {
            applied.notes.push_back(
                {entry.arena_name, entry.zeduva_name, entry.zeduva_id, "", std::move(message), entry.arena_id});
        };
        // Must come before the fields are touched: it also turns away a null zeduva, which the
        // dereference below relies on.
        if (auto refusal = result_text(zeduva, entry)) {
            note(*refusal);
            continue;
        }
        auto& fields = *zeduva->get_if<Object>();
        const bool landed = thrown.state == "landed" && thrown.target;
        // A bot throw confirms an existing landing spot, so on success just the "Flight" is
        // written and "Target" stays. Each way it can fail leaves a note for the player.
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
            // flight_json always writes "Path" as an array, so the dereference holds. Both `path`
            // and `last` point into `flight`, which may be moved only after the coordinates are
            // copied out.
            const Array& path = *::arena::json::field(*flight, "Path")->get_if<Array>();
            const auto* last = path.empty() ? nullptr : path.back().get_if<Array>();
            std::optional<double> x, y, z;
            // A path point has four numbers, and the position is the last three; index 0 isn't
            // part of it.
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
            // With "Target" at the origin and a last point of 30, 40, 0, the distance is 50. That
            // is beyond the default radius of 40, so the flight is refused; exactly 40 would be
            // kept.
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
        // A hand throw that didn't land changes nothing and gets no note.
        if (!landed)
            continue;
        // Once written, the target makes a second hand-throw result for the same zeduva in this
        // batch fail result_text, so the first one that landed stands.
        fields.insert_or_assign("Target", vector_value(*thrown.target));
        if (thrown.release_pos)
            fields.insert_or_assign("ReleasePos", vector_value(*thrown.release_pos));
        if (thrown.release_velocity)
            fields.insert_or_assign("ReleaseVelocity", vector_value(*thrown.release_velocity));
        // The target has just changed, so without a new flight the old one is erased; it would
        // belong to another throw.
        if (auto flight = flight_json(thrown))
            fields.insert_or_assign("Flight", std::move(*flight));
        else
            fields.erase("Flight");
        applied.kept.push_back(entry);
    }
    return applied;
}

// Builds the toast from the counts. In a check, 4 zeduvas with 3 landed and 3 written read "3 of 4
// zeduvas landed and were written."; with 2 written the sentence ends ", 2 written.", and with
// none it stops after "landed".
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
    // Gives the number of write errors but quotes just the first, to keep the toast short.
    if (!s.write_errors.empty())
        text += fmt::format(" {} couldn't be written ({}).", s.write_errors.size(), s.write_errors.front());
    if (notes != 0)
        text += s.record_flights ? fmt::format(" {} didn't land where they should: see Play in game.", notes)
                                 : fmt::format(" {} to throw yourself: see Play in game.", notes);
    return text;
}

} // namespace editor::play
