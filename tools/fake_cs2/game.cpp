#include "tools/fake_cs2/game.h"

#include "cs2-server-link/payload.h"
#include "cs2-server-link/state.h"

#include "base/base64.h"
#include "base/file.h"
#include "base/json/parse.h"
#include "base/json/value.h"
#include "base/json/writer.h"
#include "base/time.h"

#include <fmt/format.h>

#include <iostream>

namespace {

using namespace std::chrono_literals;

// How many characters of an encoded long answer one fetch reply carries.
constexpr std::size_t fetch_piece_chars = 300;

std::pair<std::string_view, std::string_view> first_word(std::string_view text)
{
    auto start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return { {}, {} };
    text.remove_prefix(start);
    auto end = text.find_first_of(" \t");
    if (end == std::string_view::npos)
        return { text, {} };
    auto rest = text.substr(end);
    auto next = rest.find_first_not_of(" \t");
    return { text.substr(0, end), next == std::string_view::npos ? std::string_view() : rest.substr(next) };
}

std::vector<std::string_view> words_of(std::string_view text)
{
    std::vector<std::string_view> words;
    for (auto [word, rest] = first_word(text); !word.empty(); std::tie(word, rest) = first_word(rest))
        words.push_back(word);
    return words;
}

std::optional<std::uint64_t> decimal(std::string_view text)
{
    if (text.empty() || text.size() > 19)
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

// The JSON text with its top-level "id" set to `id` (the control file cannot know the ids the server gives).
std::string with_id(std::string_view text, std::string_view id)
{
    auto document = base::json::parse(text);
    if (!document)
        return std::string(text);
    auto value = base::json::read_json_value(document->root());
    auto* object = value ? value->get_if<base::json::Object>() : nullptr;
    if (!object)
        return std::string(text);
    object->insert_or_assign("id", base::json::Value(std::string(id)));
    auto written = base::json::to_text(*value);
    return written ? *written : std::string(text);
}

// A text as a JSON string.
std::string json_string(std::string_view text)
{
    auto written = base::json::to_text(base::json::Value(std::string(text)));
    return written ? *written : std::string("\"\"");
}

} // namespace

fake_cs2::Game::Game(GameSetup setup, CommandLog& log)
    : setup_(std::move(setup))
    , log_(log)
    , plugin_(find_plugin(setup_.game_folder / "csgo"))
    , started_(Clock::now())
{
    if (plugin_)
        std::cout << fmt::format(
            "Plugin loaded: tolvo {} (gamedata {}, {})", plugin_->version, plugin_->gamedata, plugin_->platform)
                  << std::endl;
    else
        std::cout << "No server plugin in csgo/addons" << std::endl;
}

bool fake_cs2::Game::password_accepted(std::string_view given, const Control& control)
{
    if (Clock::now() - started_ < control.boot_refusal)
        return false;
    const auto& in_force = control.rcon_password ? *control.rcon_password : setup_.rcon_password;
    return !in_force.empty() && given == in_force;
}

void fake_cs2::Game::player_seen(std::uint64_t player)
{
    if (!players_.contains(player))
        std::cout << fmt::format("Player {} connected", player) << std::endl;
    players_[player] = Clock::now();
}

std::uint32_t fake_cs2::Game::humans() const
{
    // A client that has not said it is here for three seconds has gone.
    auto now = Clock::now();
    std::uint32_t count = 0;
    for (const auto& [id, seen] : players_)
        count += now - seen < 3s ? 1 : 0;
    return count;
}

std::string fake_cs2::Game::execute(std::string_view command, const Control& control)
{
    log_.write("command " + loggable_command(command));
    finish_level_change();
    began_level_change_ = false;
    auto [verb, rest] = first_word(command);
    if (verb == "quit") {
        quit_ = true;
        std::cout << "Server shutting down" << std::endl;
        return "";
    }
    if (verb == "changelevel" || verb == "map")
        return change_level(rest, control);
    if (verb == "status")
        return fmt::format("map     : {}\nplayers : {} humans, 0 bots (64 max)\n", setup_.map, humans());
    if (plugin_) {
        if (verb == "rb_f2" || verb == "tolvo_info" || verb == "tolvo_token" || verb == "tolvo_play")
            return plugin_command(verb, rest, control);
    }
    // Without the plugin its commands are as unknown to the console as any other: "Unknown command".
    return fmt::format("Unknown command \"{}\"\n", verb);
}

bool fake_cs2::Game::changing_level()
{
    finish_level_change();
    return level_change_.has_value();
}

void fake_cs2::Game::finish_level_change()
{
    if (!level_change_ || Clock::now() < level_change_->done_at)
        return;
    if (level_change_->bounce)
        bounce_ = Bounce{setup_.map};
    setup_.map = std::move(level_change_->map);
    level_change_.reset();
}

std::string fake_cs2::Game::change_level(std::string_view map, const Control& control)
{
    auto name = first_word(map).first;
    auto maps = setup_.game_folder / "csgo" / "maps";
    std::error_code ec;
    if (name.empty()
        || (std::filesystem::is_directory(maps, ec)
            && !std::filesystem::exists(maps / (std::string(name) + ".vpk"), ec)))
        return fmt::format("changelevel failed: map '{}' not found\n", name);
    began_level_change_ = true;
    // The arena being recorded goes with the old level; its recording ends as the game's plugin ends it.
    if (capture_id_ && !capture_cancelled_)
        capture_lost_ = true;
    if (control.level_change > std::chrono::milliseconds(0)) {
        level_change_ = LevelChange{std::string(name), Clock::now() + control.level_change, control.level_change_bounce};
        std::cout << fmt::format("Changing level to {} in {} ms", name, control.level_change.count()) << std::endl;
        return "";
    }
    setup_.map = name;
    std::cout << fmt::format("Changing level to {}", setup_.map) << std::endl;
    return "";
}

std::string fake_cs2::Game::plugin_command(std::string_view verb, std::string_view rest, const Control& control)
{
    if (verb == "rb_f2")
        return link_command(rest, control);
    if (verb == "tolvo_info")
        return info(rest, control);
    if (verb == "tolvo_token")
        return token(rest);
    return play(rest, control);
}

std::string fake_cs2::Game::hello(std::string_view nonce, const Control& control)
{
    std::string map = setup_.map;
    if (bounce_ && ++bounce_->hellos == 2) {
        map = bounce_->old_map;
        bounce_.reset();
    }
    auto tick = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started_).count() * 64 / 1000;
    // The hello: the ok line, the word "hello", the link version, then key=value words: "map", "tick", "feat" (a
    // comma-separated list), "nonce", "driver", "inputs" and "running".
    auto line = fmt::format("rbf2 ok hello {} tick={} map={} driver=teleport feat=put,fetch,solutions,record,throws,flights running=0",
        control.link_version, tick, map);
    if (!nonce.empty())
        line += fmt::format(" nonce={}", nonce);
    return line + "\n";
}

std::string fake_cs2::Game::link_command(std::string_view rest, const Control& control)
{
    // Plugin commands are console lines "rb_f2" followed by a verb and its arguments; the plugin answers with a
    // line beginning "rbf2 ok " and the verb, or "rbf2 error" and a message.
    auto [verb, arguments] = first_word(rest);
    if (verb == "hello")
        return hello(first_word(arguments).first, control);
    if (verb == "put")
        return put(arguments);
    if (verb == "fetch")
        return fetch(arguments, control);
    if (verb == "play" || verb == "solution")
        return start_play(verb, arguments);
    if (verb == "result")
        return result(control);
    if (verb == "check" || verb == "throwcheck")
        return start_check(verb, arguments);
    if (verb == "checkstatus")
        return check_status(arguments, control);
    if (verb == "stop") {
        std::cout << "Stopped the arena" << std::endl;
        return "rbf2 ok stop\n";
    }
    if (verb == "lastclear")
        return last_clear(control);
    if (verb == "capture")
        return capture(arguments);
    if (verb == "capstatus")
        return capture_status(arguments, control);
    return fmt::format("rbf2 error unknown verb {}\n", verb);
}

std::string fake_cs2::Game::put(std::string_view rest)
{
    // "rb_f2 put {I} {i} {n} {piece}", answered with the ok line for "put", the upload id and the piece's index.
    auto words = words_of(rest);
    auto index = words.size() >= 3 ? decimal(words[1]) : std::nullopt;
    auto count = words.size() >= 3 ? decimal(words[2]) : std::nullopt;
    if (!index || !count || *count == 0 || *count > 4096 || *index >= *count || words.size() > 4)
        return "rbf2 error bad put\n";
    std::string id(words[0]);
    auto& upload = uploads_[id];
    if (upload.count != *count) {
        upload.count = *count;
        upload.pieces.assign(*count, std::nullopt);
    }
    upload.pieces[*index] = words.size() == 4 ? std::string(words[3]) : std::string();
    bool complete = true;
    std::string joined;
    for (const auto& piece : upload.pieces) {
        complete = complete && piece.has_value();
        if (piece)
            joined += *piece;
    }
    if (complete) {
        // The assembled document is kept under its upload id, so that it can be fetched back.
        if (auto bytes = server_link::plugin::decode_payload(joined))
            answers_[id] = std::string(bytes->begin(), bytes->end());
        uploads_.erase(id);
    }
    return fmt::format("rbf2 ok put {} {}\n", id, *index);
}

std::string fake_cs2::Game::fetch(std::string_view rest, const Control& control)
{
    // "rb_f2 fetch {key} {index}", answered with the ok line for "fetch" and the words: a first word (the key),
    // the piece index, the piece count, the checksum (FNV-1a 32 of the whole answer, hexadecimal) and the piece of
    // base64url text over gzip.
    auto words = words_of(rest);
    auto index = words.size() == 2 ? decimal(words[1]) : std::nullopt;
    if (!index)
        return "rbf2 error bad fetch\n";
    std::string key(words[0]);
    if (const auto& lie = control.fetch_announce) {
        // A fixed 32-bit checksum: the client must refuse the answer long before it could compare one.
        auto chars = *index == 0 ? lie->first_chars : lie->chunk_chars;
        return fmt::format("rbf2 ok fetch {} {} {} 0badf00d {}\n", key, *index, lie->count, std::string(chars, 'A'));
    }
    if (key == "lastclear" && control.last_clear)
        answers_[key] = *control.last_clear;
    auto found = answers_.find(key);
    if (found == answers_.end())
        return "rbf2 error no answer under that key\n";
    auto payload = server_link::plugin::encode_payload(found->second);
    std::uint64_t count = (payload.size() + fetch_piece_chars - 1) / fetch_piece_chars;
    if (count == 0)
        count = 1;
    if (*index >= count)
        return "rbf2 error piece out of range\n";
    auto checksum = server_link::fnv1a32(found->second);
    if (control.bad_checksum)
        checksum ^= 0x5a5a5a5a;
    auto piece
        = std::string_view(payload).substr(std::min(payload.size(), *index * fetch_piece_chars), fetch_piece_chars);
    return fmt::format("rbf2 ok fetch {} {} {} {:08x} {}\n", key, *index, count, checksum, piece);
}

std::string fake_cs2::Game::target_text(const Control& control) const
{
    // "none", "loading", "ready", "failed:not_found", "failed:unreachable", "failed:no_map" or "failed:" and a
    // reason of the plugin's own.
    if (!target_)
        return "none";
    if (Clock::now() < target_->loading_until || control.not_ready)
        return "loading";
    if (control.play_result == "ready")
        return "ready";
    return "failed:" + control.play_result;
}

std::string fake_cs2::Game::session_text(const Control& control) const
{
    // "ready" only while the token the plugin was handed parses and has not expired; "upgrade" when the plugin
    // wants a newer launcher; anything else means no session.
    if (control.upgrade)
        return "upgrade";
    auto held = held_token_;
    if (!held)
        if (auto bytes
            = base::read_file(token_file(setup_.game_folder / "csgo"), server_link::state::token_file_limit))
            held = read_token(*bytes);
    if (held && held->expires_at > base::Timestamp::now())
        return "ready";
    return "none";
}

std::string fake_cs2::Game::info(std::string_view rest, const Control& control)
{
    // "tolvo_info" or "tolvo_info player {}", answered with "tolvo info", the form number, then key=value words:
    // link, version (or code, as the control file asks), channel, platform, map ("-" for none), ready ("1"), humans, player ("1" or "0"), target,
    // session and gamedata.
    std::optional<bool> player;
    auto words = words_of(rest);
    if (words.size() == 2 && words[0] == "player") {
        auto id = decimal(words[1]);
        player = id && players_.contains(*id) && Clock::now() - players_.at(*id) < 3s;
    }
    // "ready" says the plugin is up to date with the game; a map that is loading does not change that, and a server
    // whose plugin says otherwise is stopped by the launcher to wait for an update.
    bool ready = !control.not_ready;
    std::string identity = control.info_code
        ? "code=" + *control.info_code
        : "version=" + (plugin_->version.empty() ? std::string("0.0.0") : plugin_->version);
    auto line = fmt::format("tolvo info 1 link={} {} channel={} platform={} map={} ready={} humans={}",
        control.link_version, identity, plugin_->channel, plugin_->platform, setup_.map.empty() ? "-" : setup_.map, ready ? 1 : 0,
        humans());
    if (player)
        line += fmt::format(" player={}", *player ? 1 : 0);
    line += fmt::format(
        " target={} session={} gamedata={}", target_text(control), session_text(control), plugin_->gamedata);
    return line + "\n";
}

std::string fake_cs2::Game::token(std::string_view rest)
{
    // "tolvo_token set {}" (the token file, base64url) is answered "tolvo token ok expires_at={}" with the expiry
    // in RFC 3339; "tolvo_token clear" with "tolvo token ok cleared"; a failure with "tolvo token error {code}".
    auto [verb, argument] = first_word(rest);
    if (verb == "clear") {
        held_token_.reset();
        return "tolvo token ok cleared\n";
    }
    if (verb != "set")
        return "tolvo token error bad_command\n";
    auto bytes = base::base64url_decode(first_word(argument).first);
    if (!bytes)
        return "tolvo token error bad_token\n";
    auto held = read_token(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!held)
        return "tolvo token error bad_token\n";
    if (held->expires_at <= base::Timestamp::now())
        return "tolvo token error expired\n";
    held_token_ = held;
    return fmt::format("tolvo token ok expires_at={}\n", base::format_rfc3339(held->expires_at));
}

std::string fake_cs2::Game::play(std::string_view rest, const Control& control)
{
    // "tolvo_play set {}" or "tolvo_play arena {}" (optionally followed by " zeduva " and a zeduva), the bytes in
    // base64url, answered "tolvo play ok" or "tolvo play error {code}" ("upgrade", "no_session", "bad_target").
    auto words = words_of(rest);
    bool shape = (words.size() == 2 && (words[0] == "set" || words[0] == "arena"))
        || (words.size() == 4 && words[0] == "arena" && words[2] == "zeduva");
    if (!shape)
        return "tolvo play error bad_command\n";
    if (control.upgrade)
        return "tolvo play error upgrade\n";
    if (session_text(control) != "ready")
        return "tolvo play error no_session\n";
    for (std::size_t i = 1; i < words.size(); i += 2)
        if (!base::base64url_decode(words[i]))
            return "tolvo play error bad_target\n";
    target_ = Target { Clock::now() + control.load_time };
    std::cout << fmt::format("Loading the play target ({})", words[0]) << std::endl;
    return "tolvo play ok\n";
}

const std::string* fake_cs2::Game::uploaded(std::string_view id, std::string_view hash) const
{
    auto found = answers_.find(std::string(id));
    if (found == answers_.end() || hash != fmt::format("{:08x}", server_link::fnv1a32(found->second)))
        return nullptr;
    return &found->second;
}

std::string fake_cs2::Game::start_play(std::string_view verb, std::string_view rest)
{
    // "rb_f2 play {I} {H} {driver} [{variant}] [standin]" and "rb_f2 solution {I} {H} {solution id} {driver}",
    // answered with the ok line, the play report and the plugin's words.
    auto words = words_of(rest);
    if (words.size() < 3)
        return fmt::format("rbf2 error bad {}\n", verb);
    const auto* arena = uploaded(words[0], words[1]);
    if (!arena)
        return fmt::format("rbf2 error no arena uploaded as {} {}\n", words[0], words[1]);
    std::string name = "arena";
    if (auto document = base::json::parse(*arena))
        if (const auto* found = document->root().find("Name"); found && found->is_string() && !found->string().empty())
            name = found->string();
    ++plays_;
    const std::string_view driver = verb == "play" ? words[2] : (words.size() > 3 ? words[3] : "input");
    std::cout << fmt::format("Playing {} (play {})", name, plays_) << std::endl;
    auto report = fmt::format(
        R"({{"play":{},"driver":{},"arena":{},"phase":"Loading","runs":[]}})", plays_, json_string(driver), json_string(name));
    if (verb == "solution")
        return fmt::format("rbf2 ok solution {} Loaded the solution {} of “{}”\n", report, words[2], name);
    return fmt::format("rbf2 ok play {} Loaded “{}” on {}\n", report, name, setup_.map);
}

std::string fake_cs2::Game::result(const Control& control) const
{
    return fmt::format(
        R"(rbf2 ok result {{"play":{},"phase":{},"runs":{}}})", plays_, json_string(control.play_phase), control.play_runs)
        + "\n";
}

std::string fake_cs2::Game::start_check(std::string_view verb, std::string_view rest)
{
    // "rb_f2 check {I} {H} {seed} {driver} sel={ids}" and "rb_f2 throwcheck {I} {H} flights": the check takes the
    // upload's id, which the answer names first.
    auto words = words_of(rest);
    if (words.size() < 3 || !uploaded(words[0], words[1]))
        return fmt::format("rbf2 error no arena uploaded for {}\n", verb);
    check_ = Check { std::string(words[0]), verb == "throwcheck" };
    answers_.erase(check_->id);
    if (check_->throws)
        return fmt::format("rbf2 ok throwcheck {} throwing the zeduvas\n", check_->id);
    return fmt::format("rbf2 ok check {} checking the bot plans\n", check_->id);
}

std::string fake_cs2::Game::check_status(std::string_view rest, const Control& control)
{
    // "rb_f2 checkstatus {id}": the state the control file gives; once it is over the answer is kept under the id.
    auto id = first_word(rest).first;
    if (!check_ || check_->id != id)
        return fmt::format("rbf2 error no check {}\n", id);
    const auto& state = control.check_state;
    if (state == "done" || state == "stopped") {
        const auto& answer = check_->throws ? control.throw_result : control.check_result;
        answers_[check_->id] = with_id(answer ? *answer : (check_->throws ? R"({"throws":[]})" : R"({"paths":[]})"), id);
    }
    return fmt::format(R"(rbf2 ok checkstatus {{"id":{},"state":{},"done":1,"total":1,"driver":"input"}})", json_string(id),
               json_string(state))
        + "\n";
}

std::string fake_cs2::Game::last_clear(const Control& control)
{
    if (!control.last_clear)
        return "rbf2 error no clear yet\n";
    answers_["lastclear"] = *control.last_clear;
    return "rbf2 ok lastclear\n";
}

std::string fake_cs2::Game::capture(std::string_view rest)
{
    // "rb_f2 capture {I} {H} {spec}" starts a recording named c1, c2, ...; "rb_f2 capture cancel [applied]" ends it.
    auto words = words_of(rest);
    if (!words.empty() && words[0] == "cancel") {
        capture_cancelled_ = true;
        return "rbf2 ok capture cancelled\n";
    }
    if (words.size() < 4 || !uploaded(words[0], words[1]))
        return "rbf2 error no arena uploaded for capture\n";
    capture_id_ = fmt::format("c{}", ++captures_);
    capture_cancelled_ = false;
    capture_lost_ = false;
    return fmt::format("rbf2 ok capture {} join the server and play the {}\n", *capture_id_, words[2]);
}

std::string fake_cs2::Game::capture_status(std::string_view rest, const Control& control)
{
    // "rb_f2 capstatus {id}": the control file's status under the recording's id; the takes' answers it names are
    // kept under their keys.
    auto id = first_word(rest).first;
    if (!capture_id_ || *capture_id_ != id)
        return fmt::format("rbf2 error no capture {}\n", id);
    for (const auto& [key, text] : control.answers)
        answers_[key] = text;
    std::string status = control.capture_status ? *control.capture_status : R"({"status":"recording","takes":[]})";
    if (capture_cancelled_)
        status = R"({"status":"cancelled","takes":[]})";
    else if (capture_lost_)
        status = R"({"status":"failed","error":"map_changed","takes":[]})";
    return "rbf2 ok capstatus " + with_id(status, id) + "\n";
}
