/*
 * Turns a JSON file into a Control, starting from the struct's defaults and overwriting what the
 * file supplies. The helpers look a member up by name and check its type where one is expected, so
 * a missing or mistyped member ends as false or nullopt and not as an error. read_control reports
 * no failure to its caller: an unreadable file, text that does not parse and a root that is not an
 * object all give the plain defaults. Nothing is cached, so each call sees the file as it is at
 * that moment.
 */
#include "tools/fake_cs2/control.h"

#include "base/file.h"
#include "base/json/number.h"
#include "base/json/parse.h"
#include "base/json/writer.h"

#include <cstdlib>

namespace {

// The most read of the control file a test writes: some members, a few hundred bytes.
constexpr std::uintmax_t control_file_limit = std::uintmax_t{1} << 20;

const base::json::RawValue* member(const base::json::RawValue& root, std::string_view name)
{
    return root.find(name);
}

// Only a JSON true switches a flag on; the number 1 or the string "true" gives false, just as a
// missing member does.
bool flag(const base::json::RawValue& root, std::string_view name)
{
    const auto* value = member(root, name);
    return value && value->is_boolean() && value->boolean();
}

std::optional<std::uint64_t> number(const base::json::RawValue& root, std::string_view name)
{
    const auto* value = member(root, name);
    if (!value || !value->is_number())
        return std::nullopt;
    return base::json::unsigned_digits(value->number_text());
}

std::optional<std::string> text(const base::json::RawValue& root, std::string_view name)
{
    const auto* value = member(root, name);
    if (!value || !value->is_string())
        return std::nullopt;
    // An owned copy, because the parsed document is local to read_control and is gone when the
    // Control is used.
    return std::string(value->string());
}

// Any JSON value as its compact text.
std::optional<std::string> json_text(const base::json::RawValue& root, std::string_view name)
{
    // No type is checked here, so arrays, objects and plain values all pass, and only a missing
    // member or a failed write gives nullopt.
    const auto* value = member(root, name);
    if (!value)
        return std::nullopt;
    auto written = base::json::to_text(*value);
    return written ? std::optional<std::string>(std::move(*written)) : std::nullopt;
}

} // namespace

std::filesystem::path fake_cs2::control_path()
{
    if (const char* path = std::getenv("FAKE_CS2_CONTROL"); path && *path)
        return path;
    return std::filesystem::current_path() / "fake_cs2_control.json";
}

fake_cs2::Control fake_cs2::read_control(const std::filesystem::path& file)
{
    Control control;
    auto bytes = base::read_file(file, control_file_limit);
    if (!bytes)
        return control;
    auto document = base::json::parse(*bytes);
    if (!document || !document->root().is_object())
        return control;
    const auto& root = document->root();
    if (auto code = number(root, "exit_at_start"))
        control.exit_at_start = static_cast<int>(*code);
    control.no_rcon = flag(root, "no_rcon");
    control.not_ready = flag(root, "not_ready");
    if (auto version = number(root, "link_version"))
        control.link_version = static_cast<std::uint32_t>(*version);
    control.rcon_password = text(root, "rcon_password");
    if (auto boot = number(root, "boot_refusal_ms"))
        control.boot_refusal = std::chrono::milliseconds(*boot);
    if (auto delay = number(root, "answer_delay_ms"))
        control.answer_delay = std::chrono::milliseconds(*delay);
    control.bad_checksum = flag(root, "bad_checksum");
    control.upgrade = flag(root, "upgrade");
    // A field with a default of its own is assigned only when the member is there. Optional fields
    // such as info_code take the helper's nullopt directly, since that is their default too.
    if (auto result = text(root, "play_result"))
        control.play_result = *result;
    control.info_code = text(root, "info_code");
    if (auto load = number(root, "load_ms"))
        control.load_time = std::chrono::milliseconds(*load);
    if (auto change = number(root, "level_change_ms"))
        control.level_change = std::chrono::milliseconds(*change);
    control.level_change_drops = flag(root, "level_change_drops");
    control.level_change_bounce = flag(root, "level_change_bounce");
    control.last_clear = text(root, "lastclear");
    control.drop_on_command = flag(root, "drop_connection");
    control.crash = flag(root, "crash");
    control.echo_commands = flag(root, "echo_commands");
    // A 0 in the file gives an optional that holds 0 ms, which differs from the nullopt a missing
    // member leaves.
    if (auto every = number(root, "auth_trickle_ms"))
        control.auth_trickle = std::chrono::milliseconds(*every);
    if (auto every = number(root, "stray_trickle_ms"))
        control.stray_trickle = std::chrono::milliseconds(*every);
    control.oversize_answer = flag(root, "oversize_answer");
    control.answer_flood = flag(root, "answer_flood");
    // The object's presence alone turns the announcement on: an empty one yields zero for all
    // three numbers, and Game::fetch still answers from it instead of from its kept answers.
    if (const auto* lie = member(root, "fetch_announce"); lie && lie->is_object()) {
        Control::FetchAnnouncement announced;
        announced.count = number(*lie, "count").value_or(0);
        announced.first_chars = number(*lie, "first_chars").value_or(0);
        // Falls back to first_chars, so that must be set before. With {"count":3,"first_chars":10}
        // every piece is announced with 10 characters.
        announced.chunk_chars = number(*lie, "chunk_chars").value_or(announced.first_chars);
        control.fetch_announce = announced;
    }
    if (auto phase = text(root, "play_phase"))
        control.play_phase = *phase;
    if (auto runs = json_text(root, "play_runs"))
        control.play_runs = *runs;
    if (auto state = text(root, "check_state"))
        control.check_state = *state;
    control.check_result = json_text(root, "check_result");
    control.throw_result = json_text(root, "throw_result");
    control.capture_status = json_text(root, "capture_status");
    // Values are kept as JSON text, so a string keeps its quotes. An entry that cannot be written
    // is left out and the others stay.
    if (const auto* answers = member(root, "answers"); answers && answers->is_object())
        for (const auto& entry : answers->members())
            if (auto written = base::json::to_text(entry.value))
                control.answers[std::string(entry.name())] = std::move(*written);
    return control;
}
