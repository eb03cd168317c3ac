#pragma once
// The control file that makes the stand-in misbehave on purpose. It is read again before every authentication and
// every command, so a test can change the server's behaviour while it runs.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace fake_cs2 {

struct Control {
    std::optional<int> exit_at_start; // "exit_at_start": end at once with this exit code
    bool no_rcon = false; // "no_rcon": never open the RCON port
    bool not_ready = false; // "not_ready": the plugin never reports ready
    std::uint32_t link_version = 1; // "link_version": the link version the plugin speaks
    std::optional<std::string> rcon_password; // "rcon_password": the password now in force (a changed password)
    // "boot_refusal_ms": for this long after the start every authentication is refused, as a booting server refuses
    // it until it has run the configuration that sets its password
    std::chrono::milliseconds boot_refusal { 0 };
    std::chrono::milliseconds answer_delay { 0 }; // "answer_delay_ms": every answer waits this long
    bool bad_checksum = false; // "bad_checksum": fetch replies carry a wrong checksum
    bool upgrade = false; // "upgrade": the plugin asks for a newer launcher session
    std::string play_result = "ready"; // "play_result": "ready", or the failure after "failed:"
    // "info_code": the status report carries no version but this code, as a plugin that cannot serve says why
    std::optional<std::string> info_code;
    std::chrono::milliseconds load_time { 1000 }; // "load_ms": how long a play target stays loading
    // "level_change_ms": how long a changelevel takes; the old map stays in force until then, as a real server's
    // does. No level loads at once: a second unless a test asks for longer.
    std::chrono::milliseconds level_change { 1000 };
    // "level_change_drops": the server drops RCON while it changes level, as the game's may: the connection that sent
    // the changelevel is closed without an answer, and so is every connection that sends a command before the new
    // map is in force
    bool level_change_drops = false;
    // "level_change_bounce": once the new map is in force, the second hello after it names the old map once more, as
    // a server whose level change does not hold at once
    bool level_change_bounce = false;
    std::optional<std::string> last_clear; // "lastclear": the text kept under the answer key "lastclear"
    bool drop_on_command = false; // "drop_connection": close the connection instead of answering
    bool crash = false; // "crash": at the next command, leave a crash dump in bin/linuxsteamrt64 and abort
    bool echo_commands = false; // "echo_commands": write every command to the console, as a server logs RCON
    // Peers that trickle instead of answering, to hold a client's call for as long as it lets them:
    // "auth_trickle_ms": the authentication verdict never comes, an empty answer value does every so often;
    // "stray_trickle_ms": a command is never answered, an empty packet of type 2 comes every so often instead.
    std::optional<std::chrono::milliseconds> auth_trickle;
    std::optional<std::chrono::milliseconds> stray_trickle;
    // "oversize_answer": a command is answered by a packet that says it holds 2 GiB, as a peer that would send
    // gigabytes; nothing more comes of it.
    bool oversize_answer = false;
    // "answer_flood": a command is answered by packets of the answer type at the largest size a packet may have, one
    // after the other without end, as a peer that floods whoever asks it anything.
    bool answer_flood = false;
    // "fetch_announce": {"count", "first_chars", "chunk_chars"}: every fetch reply announces `count` chunks; the first
    // carries `first_chars` characters of base64url, every other one `chunk_chars`, whatever the kept answer holds.
    struct FetchAnnouncement {
        std::uint64_t count = 0;
        std::uint64_t first_chars = 0;
        std::uint64_t chunk_chars = 0;
    };
    std::optional<FetchAnnouncement> fetch_announce;
    // The editor's link: what a play, a check, a throw check and a recording in game answer. JSON values are kept
    // as their compact text.
    std::string play_phase = "Idle"; // "play_phase": the phase "rb_f2 result" reports
    std::string play_runs = "[]"; // "play_runs": the runs "rb_f2 result" reports
    std::string check_state = "done"; // "check_state": the state "rb_f2 checkstatus" reports
    std::optional<std::string> check_result; // "check_result": the answer kept under a check's id once it is over
    std::optional<std::string> throw_result; // "throw_result": the answer kept under a throw check's id
    std::optional<std::string> capture_status; // "capture_status": what "rb_f2 capstatus" answers
    std::map<std::string, std::string> answers; // "answers": further long answers by key (the takes of a recording)
};

// The control file's path: $FAKE_CS2_CONTROL, else "fake_cs2_control.json" in the working folder.
std::filesystem::path control_path();

// The control file's settings; defaults for a missing file, and for members that are missing or of another type.
Control read_control(const std::filesystem::path& file);

} // namespace fake_cs2
