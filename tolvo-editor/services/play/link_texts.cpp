// The pure pieces of the game-server link: statuses and sentences for link errors, the card's texts, the id rule,
// the check selection and deadline, the capture spec, the play report reader, take keys and deviation spans.
#include "tolvo-editor/services/play/json_reading.h"
#include "tolvo-editor/services/play/local_server.h"

#include "tolvo-editor/document/arena_edit.h"

#include "arena-format/value/read_arena.h"
#include "cs2-server-link/payload.h"

#include "base/ascii.h"
#include "base/json/parse.h"
#include "base/json/writer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace editor::local_server {

namespace {

using play::number_of;
using play::text_member;

using base::json::Array;
using base::json::Object;
using base::json::Value;

server_link::LinkError unexpected_answer(std::string text) { return server_link::Unexpected{std::move(text)}; }

// Words the driver part of the connected card. `running` is written only when an arena runs, so
// the caller must pass it in empty.
std::string driver_part(const server_link::link::HelloInfo& hello, std::string_view driver_setting,
                        std::string& running)
{
    const std::string named = fmt::format("{} driver", hello.driver.empty() ? "?" : hello.driver);
    // During a run the driver the server reports is shown, whatever the setting says.
    if (hello.running) {
        running = " · an arena is running";
        return named;
    }
    // `inputs` has three states: missing means the server didn't say, so its reported driver name
    // is all there is to show; false and true are told apart below.
    if (!hello.inputs)
        return named;
    // The teleport setting is looked at before the server's ability, so a server with real inputs
    // still shows "teleport driver" when the user chose that.
    if (driver_setting == "teleport")
        return "teleport driver";
    if (*hello.inputs)
        return "real inputs";
    return "teleport driver (the server has no real inputs)";
}

} // namespace

std::optional<ServerStatus> status_of_error(const server_link::LinkError& error)
{
    // std::visit needs an overload for each alternative, so a new kind of link error has to be
    // given a status, or deliberately none, here.
    struct Map {
        std::optional<ServerStatus> operator()(const server_link::Unreachable& e) const { return status::NotRunning{e.text}; }
        std::optional<ServerStatus> operator()(const server_link::RefusedPassword&) const { return status::Auth{}; }
        std::optional<ServerStatus> operator()(const server_link::PluginMissing&) const { return status::PluginMissing{}; }
        std::optional<ServerStatus> operator()(const server_link::LinkVersion& e) const { return status::OldPlugin{e.version}; }
        std::optional<ServerStatus> operator()(const server_link::PluginFailed&) const { return std::nullopt; }
        std::optional<ServerStatus> operator()(const server_link::Unexpected&) const { return std::nullopt; }
        std::optional<ServerStatus> operator()(const server_link::AnswerTooLarge&) const { return std::nullopt; }
        std::optional<ServerStatus> operator()(const server_link::AnswerEndless&) const { return std::nullopt; }
    };
    return std::visit(Map{}, error);
}

std::string describe_link_error(const server_link::LinkError& error) { return server_link::to_string(error); }

base::Result<server_link::link::HelloInfo, server_link::LinkError> hello_info(server_link::rcon::Rcon& rcon)
{
    return server_link::link::hello(rcon);
}

CardText card_text(const std::optional<ServerStatus>& status, std::uint16_t port, std::string_view driver_setting,
                   bool host_is_local)
{
    // No status yet reads the same as Unknown.
    if (!status)
        return {"Looking for your game server…", std::nullopt};
    // Carries the call's arguments into the visitor, which receives nothing but the status itself.
    // The string_view is borrowed and is used only during the visit below.
    struct Card {
        std::uint16_t port;
        std::string_view driver_setting;
        bool local;
        CardText operator()(const status::Unknown&) const { return {"Looking for your game server…", std::nullopt}; }
        CardText operator()(const status::Connected& c) const
        {
            // driver_part fills `running` as a side effect, so it is called in its own statement
            // before the format call, whose arguments have no fixed order of evaluation. With map
            // "de_nuke", driver "input" and a run under way the headline is "Connected · de_nuke ·
            // input driver · an arena is running".
            std::string running;
            const std::string driver = driver_part(c.hello, driver_setting, running);
            return {fmt::format("Connected · {} · {}{}", c.hello.map.empty() ? "no map" : c.hello.map, driver, running),
                    std::nullopt};
        }
        CardText operator()(const status::NotRunning&) const
        {
            // Only the local advice mentions the launcher, because the launcher can't start a
            // server on another machine.
            if (local)
                return {"Your game server isn't running.",
                        fmt::format("The launcher starts the server on this computer (Game and server). A server you "
                                    "run yourself needs the Marrowfin plugin, port {} and its RCON password under "
                                    "Server below; the card connects by itself once it answers.",
                                    port)};
            return {"Your game server isn't running.",
                    fmt::format("Start the server on that machine, with the Marrowfin plugin, on port {} and reachable "
                                "from this one, and put its RCON password under Server below; the card connects by "
                                "itself once it answers.",
                                port)};
        }
        CardText operator()(const status::Auth&) const
        {
            return {"The server refused the password.",
                    "Set the server's rcon_password under Server below (it's in the server's .env or server.cfg). The "
                    "editor tries again only once you change it: servers ban an address after a few wrong passwords."};
        }
        CardText operator()(const status::PluginMissing&) const
        {
            return {"The server runs, but the Marrowfin plugin isn't loaded on it.",
                    "Unpack the plugin's release archive into the server's game/csgo (addons/tolvo and "
                    "addons/metamod/tolvo.vdf), restart the server and try again."};
        }
        CardText operator()(const status::OldPlugin& o) const
        {
            return {fmt::format("TOLVO on the server is too old (link v{}).", o.version), "Update the plugin on the server."};
        }
        CardText operator()(const status::NoPassword&) const
        {
            return {"Set the server's RCON password below.",
                    "The editor reaches your game server over RCON: use the rcon_password your server starts with."};
        }
        CardText operator()(const status::Asleep& a) const
        {
            return {fmt::format("Connected · {} · the server is hibernating (empty)", a.hello.map.empty() ? "no map" : a.hello.map),
                    "Play in game and Check in game wake it for the run (sv_hibernate_when_empty 0, put back "
                    "afterwards). If nothing happens, run sv_hibernate_when_empty 0 in the server console."};
        }
    };
    return std::visit(Card{port, driver_setting, host_is_local}, *status);
}

bool is_plugin_id(std::string_view id)
{
    if (id.empty() || id.size() > 32)
        return false;
    // The ranges are spelled out so that the result doesn't depend on the locale and bytes outside
    // ASCII are refused.
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// Takes bot ids ("b1") and variant ids ("b1.v2"), and refuses the whole list at the first bad one,
// naming it in the text.
base::Result<std::string, std::string> encode_ids(const std::vector<std::string>& ids)
{
    std::string joined;
    for (const std::string& id : ids) {
        const auto dot = id.find('.');
        bool good = false;
        if (dot == std::string::npos)
            good = is_plugin_id(id);
        else
            good = id.find('.', dot + 1) == std::string::npos && is_plugin_id(std::string_view(id).substr(0, dot)) &&
                   is_plugin_id(std::string_view(id).substr(dot + 1));
        if (!good)
            return base::unexpected(
                fmt::format("“{}” isn't an id the game server takes (letters, digits, - and _, up to 32)", id));
        if (!joined.empty())
            joined += ',';
        joined += id;
    }
    // An empty id was refused above, so `joined` is empty only when the list itself was. The "-"
    // gives the command a word in that place, where encoding nothing would leave none.
    if (joined.empty())
        return std::string("-");
    return server_link::plugin::encode_base64url(joined);
}

// Adds up the plans the check will run through. An arena that can't be parsed or read gets 900 s,
// the same as the shortest deadline given otherwise.
std::chrono::seconds check_deadline(std::string_view arena_json, const std::vector<std::string>& ids)
{
    auto document = base::json::parse(arena_json);
    if (!document)
        return std::chrono::seconds(900);
    auto typed = ::arena::value::read_arena(document->root());
    if (!typed)
        return std::chrono::seconds(900);
    double seconds = 60;
    for (const ::arena::Bot& bot : typed->bots ? *typed->bots : std::vector<::arena::Bot>{}) {
        // A bot without an `enabled` member counts as enabled.
        if (!bot.enabled.value_or(true))
            continue;
        for (const ::arena::Variant& variant : bot.variants ? *bot.variants : std::vector<::arena::Variant>{}) {
            if (!variant.motion)
                continue;
            const std::string full = bot.id + "." + variant.id;
            // An empty selection takes every variant. Otherwise a variant counts when its bot's id
            // or its own dotted id is listed: "b1" selects both b1.v1 and b1.v2, "b1.v2" only the
            // second.
            if (!ids.empty() && std::find(ids.begin(), ids.end(), bot.id) == ids.end() &&
                std::find(ids.begin(), ids.end(), full) == ids.end())
                continue;
            // Two selected plans of 30 s give 60 + 70 + 70 = 200 s, which the floor below raises
            // to 900; thirty of them give 60 + 30 * 70 = 2160 s, which stands.
            seconds += arena::recorded_seconds(variant.motion->steps) + 40;
        }
    }
    // The upper limit is applied while the value is still a double, because converting one too
    // large for the integer type is undefined. The conversion then drops the fraction.
    seconds = std::min(seconds, 10800.0);
    return std::chrono::seconds(static_cast<std::int64_t>(std::max(seconds, 900.0)));
}

base::Result<std::string, std::string> capture_spec(const CaptureRequest& request)
{
    const Value* is_new = ::arena::json::field(request.target, "new");
    // Only a JSON true counts as new; a missing member, a number or a text does not, and the id is
    // then read from the target.
    const bool fresh = is_new && is_new->get_if<bool>() && *is_new->get_if<bool>();
    std::vector<std::string> words;
    if (request.kind == "route")
        words = {"route", fresh ? std::string("new") : text_member(request.target, "routeId")};
    else if (request.kind == "zeduva")
        words = {"zeduva", fresh ? std::string("new") : text_member(request.target, "zeduvaId")};
    else if (request.kind == "variant") {
        // For a variant, the missing id itself asks for a new one; the target's "new" member is
        // not looked at.
        const std::string variant = text_member(request.target, "variant");
        words = {"variant", text_member(request.target, "botId"), variant.empty() ? std::string("new") : variant};
    } else
        return base::unexpected(fmt::format("can't record a {} over the link", request.kind));
    // Starts at 1 because word 0 is the kind, already one of three fixed words. The ids are joined
    // with blanks below, so a blank inside one would shift the words after it; an empty id is
    // refused here too.
    for (std::size_t i = 1; i < words.size(); ++i)
        if (!is_plugin_id(words[i]))
            return base::unexpected(std::string("an id to record isn't [A-Za-z0-9_-]{1,32}: rename it first"));
    for (std::string_view name : {"weapon", "grenade"}) {
        const std::string value = text_member(request.target, name);
        // Both members are optional, and an empty one adds no word.
        if (value.empty())
            continue;
        // "weapon_" is 7 characters long, so the minimum of 8 asks for at least one after it.
        // Capitals are refused, unlike in ids.
        const bool good = value.size() >= 8 && value.size() <= 40 && value.starts_with("weapon_") &&
                          std::all_of(value.begin(), value.end(), [](char c) {
                              return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
                          });
        if (!good)
            return base::unexpected(fmt::format("bad {} {}", name, value));
        words.push_back(fmt::format("{}={}", name, value));
    }
    if (request.stand_in)
        words.emplace_back("standin");
    if (request.kind == "zeduva")
        words.emplace_back("flights");
    std::string spec;
    for (const std::string& word : words)
        spec += (spec.empty() ? "" : " ") + word;
    return spec;
}

// Splits an answer into the JSON report and whatever text follows it. The scan only finds where
// the value ends; read_play_report judges whether it is a valid report.
base::Result<std::pair<PlayReport, std::string>, server_link::LinkError> parse_play_report(std::string_view text)
{
    const std::string_view body = base::trim_ascii(text, " \t\n\r");
    if (body.empty())
        return base::unexpected(unexpected_answer("empty play report"));
    // The report is the first JSON value: find where it ends by reading growing prefixes is costly, so the value's
    // end is found by the parser reading the leading object and the rest is what follows its closing brace.
    std::size_t depth = 0;
    bool in_text = false;
    bool escaped = false;
    std::size_t end = std::string_view::npos;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        // Brackets inside a text must not be counted. For {"a":"}"} rest, the brace in quotes is
        // skipped, the value ends after 9 characters and "rest" is returned as the tail.
        if (in_text) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_text = false;
            continue;
        }
        if (c == '"')
            in_text = true;
        else if (c == '{' || c == '[')
            ++depth;
        else if ((c == '}' || c == ']') && depth > 0 && --depth == 0) {
            end = i + 1;
            break;
        }
    }
    if (end == std::string_view::npos) {
        // Not an object or list: a plain value up to the first blank.
        end = body.find_first_of(" \t\r\n");
        if (end == std::string_view::npos)
            end = body.size();
    }
    auto report = read_play_report(body.substr(0, end));
    if (!report)
        return base::unexpected(unexpected_answer("play report: " + report.error().to_string()));
    // `end` is at most the body's size, so substr can't throw; it gives an empty tail when nothing
    // follows the report. The tail is copied, so it doesn't depend on the caller's text.
    return std::pair<PlayReport, std::string>(std::move(*report), std::string(base::trim_ascii(body.substr(end), " \t\n\r")));
}

// Needs both members with the right types: a number kept as a floating value or a key that isn't a
// text gives nothing.
std::optional<std::pair<std::int64_t, std::string>> take_key(const Value& take)
{
    const Value* number = ::arena::json::field(take, "takeNo");
    const Value* key = ::arena::json::field(take, "key");
    const auto* text = key ? key->get_if<std::string>() : nullptr;
    if (!number || !text)
        return std::nullopt;
    // A JSON integer may be held as unsigned or signed, so both are tried. An unsigned one above
    // INT64_MAX fails this test and the next, and gives nothing instead of turning negative.
    if (const auto* u = number->get_if<std::uint64_t>(); u && *u <= static_cast<std::uint64_t>(INT64_MAX))
        return std::pair<std::int64_t, std::string>(static_cast<std::int64_t>(*u), *text);
    if (const auto* i = number->get_if<std::int64_t>())
        return std::pair<std::int64_t, std::string>(*i, *text);
    return std::nullopt;
}

// Walks the samples in order and joins neighbouring ones that are off the plan into one span. With
// a limit of 8 and sideways distances of 9, 12 and 3 at t = 1, 2 and 3, the result is one span
// from 1 to 2 with max_off 12 at 2.
std::vector<Deviation> deviations(const RealPath& path, float limit)
{
    std::vector<Deviation> spans;
    bool open = false;
    for (const auto& s : path.samples) {
        // t, planned x, y, z, real x, y, z.
        const float dx = s[4] - s[1];
        const float dy = s[5] - s[2];
        const float h = std::sqrt(dx * dx + dy * dy);
        const float dz = std::fabs(s[6] - s[3]);
        // Both comparisons are strict, so a sample exactly at a limit still counts as on the plan.
        // Height has its own fixed limit and is not part of `h`.
        const bool off = dz > 16 || h > limit;
        if (!off) {
            // One sample back on the plan ends the span, and the next one off it starts another.
            open = false;
            continue;
        }
        if (!open) {
            // Starts with this sample as both ends and as the worst point. max_dz starts at 0
            // because the comparison below sets it from this same sample.
            spans.push_back(Deviation{s[0], s[0], h, s[0], {s[4], s[5]}, s[6], 0});
            open = true;
        }
        // The reference is taken after the push_back, which may move the vector's elements; it is
        // used only within this pass.
        Deviation& span = spans.back();
        span.to = s[0];
        if (dz > span.max_dz)
            span.max_dz = dz;
        // The place and time reported follow the largest sideways distance, not the largest height
        // difference. In a span opened by height alone they still mark where `h` was greatest, and
        // max_dz may come from another sample.
        if (h > span.max_off) {
            span.max_off = h;
            span.at = s[0];
            span.where = {s[4], s[5]};
            span.z = s[6];
        }
    }
    return spans;
}

std::string plugin_status_line(const server_link::plugin::PluginInfo& info)
{
    using server_link::plugin::SessionState;
    using Target = server_link::plugin::TargetState::Kind;
    // Every state other than Ready and Upgrade reads as "no session".
    const char* session = info.session == SessionState::Ready     ? "signed in"
                          : info.session == SessionState::Upgrade ? "the plugin needs an update"
                                                                  : "no session";
    std::string target;
    // There is no default case, so a compiler that warns about unhandled enum values can point
    // here when a target kind is added; such a kind would leave the text empty.
    switch (info.target.kind) {
    case Target::NoTarget:
        target = "none";
        break;
    case Target::Loading:
        target = "loading";
        break;
    case Target::Ready:
        target = "ready";
        break;
    case Target::NotFound:
        target = "failed (not found)";
        break;
    case Target::ApiUnreachable:
        target = "failed (the API cannot be reached)";
        break;
    case Target::NoMap:
        target = "failed (no such map)";
        break;
    case Target::Failed:
        target = "failed (" + info.target.text + ")";
        break;
    }
    // The ready part is left out entirely when the plugin isn't ready: "Plugin 1.0 · session: no
    // session · target: none".
    return "Plugin " + info.version + (info.ready ? " \u00b7 ready" : "") + " \u00b7 session: " + session +
           " \u00b7 target: " + target;
}

} // namespace editor::local_server
