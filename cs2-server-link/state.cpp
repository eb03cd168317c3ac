/*
 * Keeps the JSON record of a running server in a file that several processes may read, create,
 * change or replace at once. Reading sorts each failure into not found, broken, newer or an I/O
 * error, and the writers choose their outcome from that. A record is created with a hard link,
 * which never overwrites, and changed through guarded_rewrite, which checks twice that the record
 * still belongs to the caller. A broken file is first renamed aside, read again there and only
 * then deleted, and sweep_aside_files picks up what an interrupted replacement left behind.
 */
#include "cs2-server-link/state.h"

#include "cs2-server-link/fs.h"

#include "base/file.h"
#include "base/json/enum_reader.h"
#include "base/json/parse.h"
#include "base/json/readers.h"
#include "base/json/record.h"
#include "base/json/string_readers.h"
#include "base/json/writer.h"
#include "base/overloaded.h"
#include "base/utf8.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <unistd.h>

namespace state = server_link::state;

namespace {

// These spellings are part of the file format. The readers below and to_json share the tables, so
// what is written and what is accepted cannot drift apart.
constexpr std::array<base::json::EnumVariant, 2> phase_names{{{"starting"}, {"running"}}};
constexpr std::array<base::json::EnumVariant, 2> owner_names{{{"launcher"}, {"editor"}}};
constexpr std::array<base::json::EnumVariant, 2> layout_names{{{"home"}, {"install"}}};

base::Result<state::Phase, base::json::RawError> read_phase(const base::json::RawValue& value)
{
    return base::json::read_enum<state::Phase>(value, phase_names);
}
base::Result<state::Owner, base::json::RawError> read_owner(const base::json::RawValue& value)
{
    return base::json::read_enum<state::Owner>(value, owner_names);
}
base::Result<state::Layout, base::json::RawError> read_layout(const base::json::RawValue& value)
{
    return base::json::read_enum<state::Layout>(value, layout_names);
}

// Must agree with to_json in names and in what may be absent: a required member that to_json left
// out would make the program's own file read as Broken.
constexpr base::json::Record<state::ServerState, 13> server_state_record{"ServerState", {
    base::json::required<&state::ServerState::version, base::json::read_int<std::uint32_t>>("version"),
    base::json::required<&state::ServerState::phase, read_phase>("phase"),
    base::json::required<&state::ServerState::owner, read_owner>("owner"),
    base::json::required<&state::ServerState::owner_pid, base::json::read_int<std::uint32_t>>("owner_pid"),
    base::json::optional<&state::ServerState::owner_started_at, base::json::read_timestamp>("owner_started_at"),
    base::json::optional<&state::ServerState::server_pid, base::json::read_int<std::uint32_t>>("server_pid"),
    base::json::required<&state::ServerState::layout, read_layout>("layout"),
    base::json::required<&state::ServerState::host, base::json::read_text>("host"),
    base::json::required<&state::ServerState::port, base::json::read_int<std::uint16_t>>("port"),
    base::json::required<&state::ServerState::rcon_password, base::json::read_text>("rcon_password"),
    base::json::required<&state::ServerState::home, base::json::read_text>("home"),
    base::json::optional<&state::ServerState::plugin, base::json::read_text>("plugin"),
    base::json::required<&state::ServerState::started_at, base::json::read_timestamp>("started_at"),
}};

// The version a newer program wrote, when the text is JSON whose top-level "version" is an integer of 2 or more;
// such a file is never touched, even when the rest would not read.
std::optional<std::uint32_t> newer_version(std::string_view bytes)
{
    // Repeated names are allowed here so that they alone do not hide a newer version; parse_state
    // parses again with the default options afterwards.
    auto document = base::json::parse(bytes, {.duplicates = base::json::DuplicateNames::allow});
    if (!document || !document->root().is_object())
        return std::nullopt;
    const auto* version = document->root().find("version");
    if (version == nullptr || !version->is_number())
        return std::nullopt;
    auto text = version->number_text();
    // Only plain digits count as a version, so 2.0, 2e1 and -3 yield nothing and the text goes on
    // to the strict reading in parse_state.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // A number too large for 64 bits is still a newer version, not a broken file. It is capped
    // here and again at the return: 4294967296 is reported as 4294967295.
    if (error == std::errc::result_out_of_range)
        number = UINT64_MAX;
    else if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (number < 2)
        return std::nullopt;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(number, UINT32_MAX));
}

base::IoError invalid_input(const std::filesystem::path& path, std::string operation)
{
    return base::IoError{std::move(operation), path, std::make_error_code(std::errc::invalid_argument)};
}

state::WriteOutcome write_failed(base::IoError error)
{
    return {state::WriteKind::failed, std::move(error)};
}

state::UpdateOutcome update_failed(base::IoError error)
{
    return {state::UpdateKind::failed, std::move(error)};
}

// The outcome of a read that found no record of the caller's run; nothing when the record is the caller's.
std::optional<state::UpdateOutcome> not_ours_any_more(
    const base::Result<state::ServerState, state::ReadError>& read, const state::StateIdentity& identity,
    const std::filesystem::path& path)
{
    // A readable record with another identity means that a different run owns the file now.
    if (read)
        return state::StateIdentity::of(*read) == identity
            ? std::nullopt
            : std::optional(state::UpdateOutcome{state::UpdateKind::not_ours, {}});
    // Broken counts as gone because no record of the caller's run can be read from it. Newer
    // counts as not ours, and an I/O error is a failure since it says nothing about the owner.
    return std::visit(
        base::Overloaded{
            [](const state::NotFound&) { return state::UpdateOutcome{state::UpdateKind::gone, {}}; },
            [](const state::Broken&) { return state::UpdateOutcome{state::UpdateKind::gone, {}}; },
            [](const state::Newer&) { return state::UpdateOutcome{state::UpdateKind::not_ours, {}}; },
            [&](const state::Io& io) { return update_failed(base::IoError{"read", path, io.kind}); },
        },
        read.error());
}

// Shared path of the updates: read, check the identity, change a copy, write it to a temporary
// file, check again, rename. The rename swaps the whole file, so a reader sees the old record or
// the new one and never half of one. `change` gets the record as just read, so members it does not
// set keep their values from disk. Every failure after the temporary file was begun removes it.
template <typename Change>
state::UpdateOutcome guarded_rewrite(
    const std::filesystem::path& path, const state::StateIdentity& identity, state::UpdateKind success, Change change)
{
    auto current = state::read_state_file(path);
    if (auto refused = not_ours_any_more(current, identity, path))
        return *refused;
    auto next = *current;
    change(next);
    auto text = state::to_json(next);
    // to_json reports its error as text, which becomes the operation of the IoError.
    if (!text)
        return update_failed(invalid_input(path, text.error()));
    auto temp = server_link::fs::temp_path(path);
    if (auto written = server_link::fs::write_file(temp, *text); !written) {
        server_link::fs::remove_quietly(temp);
        return update_failed(written.error());
    }
    // A second look right before the rename: another process may have replaced the file since the first read.
    if (auto refused = not_ours_any_more(state::read_state_file(path), identity, path)) {
        server_link::fs::remove_quietly(temp);
        return *refused;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        // The errno value has to be captured before the clean-up, whose own system calls may
        // overwrite it.
        auto error = base::io_error_from_errno("rename", temp);
        server_link::fs::remove_quietly(temp);
        return update_failed(std::move(error));
    }
    return {success, {}};
}

bool is_broken(const base::Result<state::ServerState, state::ReadError>& read)
{
    // Only Broken counts. A missing, newer or unreadable file is not broken and so must not be
    // deleted on the strength of this test.
    return !read && std::holds_alternative<state::Broken>(read.error());
}

// An aside name of `path`: its name, ".", one or more ASCII digits and ".aside".
bool is_aside_name(std::string_view name, std::string_view state_name)
{
    constexpr std::string_view suffix = ".aside";
    // The length test makes sure that the prefix and the suffix do not overlap and that a dot and
    // one digit fit between them. For the state name "s.json" at least 6 + 1 + 1 + 6 = 14
    // characters are needed: "s.json.42.aside" passes, "s.json.aside" with 12 does not.
    if (name.size() < state_name.size() + 1 + 1 + suffix.size() || !name.starts_with(state_name)
        || !name.ends_with(suffix))
        return false;
    name.remove_prefix(state_name.size());
    name.remove_suffix(suffix.size());
    if (name.front() != '.')
        return false;
    name.remove_prefix(1);
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

state::ServerState state::ServerState::make(Owner owner, std::uint32_t owner_pid, Layout layout, std::string host,
    std::uint16_t port, std::string rcon_password, std::filesystem::path home, base::Timestamp started_at)
{
    // version, phase, owner_started_at, server_pid and plugin are not parameters and keep the
    // defaults of ServerState; a caller that knows them sets them afterwards.
    ServerState state;
    state.owner = owner;
    state.owner_pid = owner_pid;
    state.layout = layout;
    state.host = std::move(host);
    state.port = port;
    state.rcon_password = std::move(rcon_password);
    state.home = std::move(home);
    state.started_at = started_at;
    return state;
}

bool state::is_valid(const ServerState& state)
{
    // Applied both after reading and before creating. A record with version 0 or a relative home
    // therefore reads as Broken, even if its JSON is well formed.
    return state.version == 1 && state.home.is_absolute();
}

base::Result<std::string, std::string> state::to_json(const ServerState& state)
{
    auto home = state.home.native();
    // A path on this platform is a string of bytes that need not be UTF-8, while JSON text must
    // be. Checking first gives this case an error text of its own.
    if (!base::is_valid_utf8(home))
        return base::unexpected(std::string("path contains invalid UTF-8 characters"));
    base::json::Writer out({.layout = base::json::Layout::pretty});
    out.begin_object();
    out.key("version").integer(state.version);
    out.key("phase").string(base::json::enum_name(state.phase, phase_names));
    out.key("owner").string(base::json::enum_name(state.owner, owner_names));
    out.key("owner_pid").integer(state.owner_pid);
    if (state.owner_started_at)
        out.key("owner_started_at").string(base::format_rfc3339(*state.owner_started_at));
    if (state.server_pid)
        out.key("server_pid").integer(*state.server_pid);
    out.key("layout").string(base::json::enum_name(state.layout, layout_names));
    out.key("host").string(state.host);
    out.key("port").integer(state.port);
    out.key("rcon_password").string(state.rcon_password);
    out.key("home").string(home);
    // An unset plugin is written as null, so the key is present in every record; owner_started_at
    // and server_pid are left out when unset.
    if (state.plugin)
        out.key("plugin").string(*state.plugin);
    else
        out.key("plugin").null();
    out.key("started_at").string(base::format_rfc3339(state.started_at));
    out.end_object();
    auto text = std::move(out).finish();
    if (!text)
        return base::unexpected(text.error().to_string());
    return *text + "\n";
}

std::filesystem::path state::token_file_path(const ServerState& state)
{
    // For a home of /srv/a this gives /srv/a/game/csgo/addons/tolvo/data/gameserver.json with the
    // install layout and /srv/a/data/gameserver.json with the home layout.
    if (state.layout == Layout::install)
        return state.home / "game" / "csgo" / "addons" / "tolvo" / "data" / "gameserver.json";
    return state.home / "data" / "gameserver.json";
}

std::filesystem::path state::rcon_config_path(
    const ServerState& state, const std::optional<std::filesystem::path>& game_layer)
{
    // The install layout ignores game_layer. With the home layout a given layer takes the place of
    // home/game: /srv/layer leads to /srv/layer/csgo/cfg/tolvo_rcon.cfg.
    if (state.layout == Layout::install)
        return state.home / "game" / "csgo" / "cfg" / "tolvo_rcon.cfg";
    return game_layer.value_or(state.home / "game") / "csgo" / "cfg" / "tolvo_rcon.cfg";
}

std::string state::rcon_config_text(std::string_view password)
{
    return "rcon_password \"" + std::string(password) + "\"\n";
}

std::filesystem::path state::aside_path(const std::filesystem::path& path)
{
    // The process id keeps processes that run at the same time from sharing an aside name. The
    // form must stay the one is_aside_name accepts, or sweep_aside_files would no longer find the
    // file. It stays in the same folder, so the renames and links do not cross file systems.
    auto name = path.filename().string() + "." + std::to_string(::getpid()) + ".aside";
    return path.parent_path() / name;
}

base::Result<state::ServerState, state::ReadError> state::parse_state(std::string_view bytes)
{
    // Has to come before the strict reading: a newer record may lack members or hold values
    // unknown here, and would then pass for Broken, which replace_broken_state deletes.
    if (auto version = newer_version(bytes))
        return base::unexpected(ReadError(Newer{*version}));
    auto document = base::json::parse(bytes);
    if (!document)
        return base::unexpected(ReadError(Broken{}));
    auto record = server_state_record.read(document->root());
    if (!record || !is_valid(*record))
        return base::unexpected(ReadError(Broken{}));
    return record.release_value();
}

base::Result<state::ServerState, state::ReadError> state::read_state_file(const std::filesystem::path& path)
{
    auto bytes = base::read_file(path, most_record_bytes);
    if (!bytes) {
        if (server_link::fs::is_not_found(bytes.error()))
            return base::unexpected(ReadError(NotFound{}));
        // A file beyond the limit cannot be a record, so it is Broken and may be replaced, unlike
        // other read errors, which leave its content unknown.
        if (bytes.error().code == std::errc::file_too_large)
            return base::unexpected(ReadError(Broken{}));
        return base::unexpected(ReadError(Io{bytes.error().code}));
    }
    return parse_state(*bytes);
}

std::optional<state::ServerState> state::load_state(const std::filesystem::path& path)
{
    // Drops the reason for a failure; callers that must tell a missing file from a broken or newer
    // one use read_state_file.
    auto read = read_state_file(path);
    if (!read)
        return std::nullopt;
    return read.release_value();
}

state::WriteOutcome state::write_state_file(const std::filesystem::path& path, const ServerState& state)
{
    if (!is_valid(state))
        return write_failed(invalid_input(path, "write an invalid state to"));
    auto text = to_json(state);
    if (!text)
        return write_failed(invalid_input(path, text.error()));
    if (auto made = server_link::fs::create_parent_folders(path); !made)
        return write_failed(made.error());
    std::error_code ignored;
    // The link itself is not followed, so a symbolic link whose target is missing still counts as
    // an existing file and is left alone.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ignored))) {
        auto temp = server_link::fs::temp_path(path);
        auto written = server_link::fs::write_file(temp, *text);
        // The record is complete in the temporary file before link gives it its real name. Unlike
        // rename, link fails when the name is taken, so of two processes creating the record at
        // once just one gets `written`.
        int linked = written ? ::link(temp.c_str(), path.c_str()) : -1;
        // Saved at once because removing the temporary file may change errno. It has a meaning
        // only when the write succeeded and link failed.
        int link_errno = errno;
        server_link::fs::remove_quietly(temp);
        if (!written)
            return write_failed(written.error());
        if (linked == 0)
            return {WriteKind::written, {}};
        // EEXIST means that another process created the file after the test above; what it holds
        // is then judged like any file found at the start.
        if (link_errno != EEXIST)
            return write_failed(base::IoError{"link", path, std::error_code(link_errno, std::generic_category())});
    }
    auto existing = read_state_file(path);
    if (existing)
        return {WriteKind::present, {}};
    // NotFound is possible here if the file vanished after it was seen, or behind a dangling
    // symbolic link; it is reported as present, so nothing is written. Only Broken tells the
    // caller that replace_broken_state applies.
    return std::visit(
        base::Overloaded{
            [](const NotFound&) { return WriteOutcome{WriteKind::present, {}}; },
            [](const Newer&) { return WriteOutcome{WriteKind::present, {}}; },
            [](const Broken&) { return WriteOutcome{WriteKind::broken, {}}; },
            [&](const Io& io) { return write_failed(base::IoError{"read", path, io.kind}); },
        },
        existing.error());
}

state::UpdateOutcome state::check_state_file(
    const std::filesystem::path& path, const StateIdentity& identity, const std::optional<std::string>& plugin)
{
    return guarded_rewrite(path, identity, UpdateKind::updated, [&](ServerState& next) {
        next.phase = Phase::running;
        // Replaces the stored plugin even when none is given: an empty optional clears it.
        next.plugin = plugin;
    });
}

state::UpdateOutcome state::record_server_pid(
    const std::filesystem::path& path, const StateIdentity& identity, std::uint32_t server_pid)
{
    // Touches the process id alone; the phase stays as it was read.
    return guarded_rewrite(
        path, identity, UpdateKind::updated, [&](ServerState& next) { next.server_pid = server_pid; });
}

state::UpdateOutcome state::take_over_state(const std::filesystem::path& path, const StateIdentity& identity,
    Owner new_owner, std::uint32_t new_owner_pid, std::optional<base::Timestamp> new_owner_started_at)
{
    // Any failed read ends as gone here, newer files and I/O errors included; guarded_rewrite
    // tells them apart only if the file changes after this read.
    auto current = load_state(path);
    if (!current)
        return {UpdateKind::gone, {}};
    // With the install layout only the same kind of owner may take over: a launcher's record is
    // refused to an editor, but another launcher may have it. With the home layout either may.
    // This is tested before the identity, so refused can also come back for a record of another
    // run.
    if (current->layout == Layout::install && current->owner != new_owner)
        return {UpdateKind::refused, {}};
    return guarded_rewrite(path, identity, UpdateKind::updated, [&](ServerState& next) {
        next.owner = new_owner;
        next.owner_pid = new_owner_pid;
        next.owner_started_at = new_owner_started_at;
    });
}

std::optional<base::IoError> state::remove_state_file(const std::filesystem::path& path)
{
    // Removes whatever stands at the path without reading it or checking an identity, so the
    // caller must know that the record is its own. A file that is already gone is returned as an
    // error too.
    if (::unlink(path.c_str()) != 0)
        return base::io_error_from_errno("remove", path);
    return std::nullopt;
}

void state::remove_home_files(const std::filesystem::path& home, const std::optional<std::filesystem::path>& game_layer)
{
    // Exists only to be passed to the two path functions, which look at nothing but layout and
    // home; the other values are placeholders and are never written.
    auto own = ServerState::make(Owner::launcher, 0, Layout::home, {}, 0, {}, home, {});
    server_link::fs::remove_quietly(token_file_path(own));
    server_link::fs::remove_quietly(rcon_config_path(own, game_layer));
}

void state::restore_aside(const std::filesystem::path& aside, const std::filesystem::path& path)
{
    // link refuses to overwrite, so a record written to `path` in the meantime wins and the aside
    // file stays where it is. On success both names refer to one file until the aside name is
    // removed.
    if (::link(aside.c_str(), path.c_str()) == 0) {
        server_link::fs::remove_quietly(aside);
        return;
    }
    if (errno == EEXIST)
        return;
    // Reached when link failed for another reason, for example on a file system without hard
    // links. rename would overwrite, so it is used only once `path` reads as not found.
    auto now = read_state_file(path);
    if (!now && std::holds_alternative<NotFound>(now.error()))
        ::rename(aside.c_str(), path.c_str());
}

void state::sweep_aside_files(const std::filesystem::path& path)
{
    std::error_code error;
    // A bare file name has an empty parent path, which cannot be listed; "." names the same
    // folder.
    auto folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return;
    auto state_name = path.filename().string();
    for (const auto& entry : entries) {
        if (!is_aside_name(entry.path().filename().string(), state_name))
            continue;
        auto read = read_state_file(entry.path());
        // A readable or newer record was moved aside by mistake and goes back if its place is
        // free; a broken one is deleted. After an I/O error the file stays, since its content is
        // unknown, and a later sweep can try again.
        if (read || std::holds_alternative<Newer>(read.error()))
            restore_aside(entry.path(), path);
        else if (std::holds_alternative<Broken>(read.error()))
            server_link::fs::remove_quietly(entry.path());
    }
}

state::AsideOutcome state::remove_broken_aside(const std::filesystem::path& path)
{
    // The rename takes the file out of reach under its usual name, so what is checked next is the
    // very file that would be deleted. Reading and then unlinking `path` could hit a good record
    // put there in between.
    auto aside = aside_path(path);
    if (::rename(path.c_str(), aside.c_str()) != 0)
        return {AsideKind::failed, base::io_error_from_errno("rename", path)};
    // Another process may have replaced the broken file between our read and the rename; its file goes back.
    if (!is_broken(read_state_file(aside))) {
        restore_aside(aside, path);
        // Says that the file was not deleted. It is also the answer when restore_aside left it
        // aside because `path` was taken again.
        return {AsideKind::restored, {}};
    }
    server_link::fs::remove_quietly(aside);
    return {AsideKind::deleted, {}};
}

state::WriteOutcome state::replace_broken_state(const std::filesystem::path& path, const ServerState& own)
{
    // Comes first because a good record may still lie aside from an interrupted run; once back, it
    // makes the read below find a usable file and nothing is replaced.
    sweep_aside_files(path);
    auto current = read_state_file(path);
    if (!current && std::holds_alternative<Io>(current.error()))
        return write_failed(base::IoError{"read", path, std::get<Io>(current.error()).kind});
    // A missing file also ends here as present: this call replaces a broken record and does not
    // create a first one.
    if (!is_broken(current))
        return {WriteKind::present, {}};
    auto aside = remove_broken_aside(path);
    switch (aside.kind) {
    case AsideKind::failed:
        // The file vanished between the read and the rename, so another process is dealing with
        // it; that is no failure of this call.
        if (server_link::fs::is_not_found(*aside.error))
            return {WriteKind::present, {}};
        return write_failed(std::move(*aside.error));
    case AsideKind::restored:
        return {WriteKind::present, {}};
    case AsideKind::deleted:
        break;
    }
    // The place is empty now, but another process may fill it first. write_state_file does not
    // overwrite, so the result can still be present or broken.
    return write_state_file(path, own);
}

bool state::minute_passed(std::chrono::steady_clock::time_point later, std::chrono::steady_clock::time_point earlier)
{
    if (later <= earlier)
        return false;
    // The cast drops fractions: 59.9 seconds count as 59 and give false, exactly 60 give true.
    return std::chrono::duration_cast<std::chrono::seconds>(later - earlier).count() >= 60;
}
