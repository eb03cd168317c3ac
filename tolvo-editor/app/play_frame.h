#pragma once
// The shell's side of play in game: the commands of the Play tab, the menus and the panels, each after the editor's
// own checks (the Problems list, the toasts), and the per-frame drain that applies what the game server's worker
// answered to the open arena, the Problems list and the toasts. The game link itself is services/play/game.h.
#include "tolvo-editor/services/play/game.h"

#include "cs2-server-link/launch.h"

#include "base/json/value.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor::app {
struct App;
}

namespace editor::play {

// The App's game-server state.
GameState& game(app::App& app);

// The system under the editor, as the start of CS2 asks it: on a Mac CS2 runs in a CrossOver bottle.
enum class HostPlatform : std::uint8_t { Windows = 0, Linux = 1, Mac = 2 };

// How the editor starts CS2: the system it runs on, the home folder the CrossOver bottles are looked for in, the
// last bottle search (for the CS2 folder it was made for, and when), and the means of starting a program (none:
// the program is started directly, without waiting for it).
struct Cs2Start {
    using Launcher = std::function<base::Result<void, std::string>(const server_link::launch::LaunchCommand&)>;
    struct BottleSearch {
        std::optional<std::filesystem::path> cs2;
        std::chrono::steady_clock::time_point at;
        std::optional<server_link::launch::CrossOverBottle> bottle;
    };
    HostPlatform platform = HostPlatform::Linux;
    std::optional<std::filesystem::path> home;
    std::optional<BottleSearch> last_search;
    Launcher launcher;
};

// The system the editor was built for.
HostPlatform build_platform();

// The CrossOver bottle that holds the CS2 install, on a Mac; the answer of a search for the same install less than
// 5 s old is used again. None elsewhere, without an install or a home folder, or when no bottle holds it.
std::optional<server_link::launch::CrossOverBottle> find_cs2_bottle(app::App& app);
// On a Mac without a bottle that holds CS2 the editor cannot start the game, only copy the line that joins.
bool bottle_missing(app::App& app);

// Starts CS2 through Steam so that it joins the configured server (through the bottle's Steam under CrossOver), or
// under CrossOver without a bottle puts the console line that joins on the clipboard; a toast says what happened.
void start_cs2_and_connect(app::App& app);

// Whether a game-server action may start; a refusal shows its toast (and opens Problems for errors).
bool require_no_errors(app::App& app, std::string_view action);

// Queues one job with the App's settings.
void send_server_job(app::App& app, local_server::ServerJob job);

// The commands: Play (F6), Check of a selection (none: every variant), Watch of a solution, Stop.
void play_in_game(app::App& app);
void check_in_game(app::App& app, const std::vector<std::string>& ids, const std::string& label);
void watch_in_game(app::App& app, const std::string& solution_id);
void stop_in_game(app::App& app);
// Record in game: `kind` "route", "zeduva" or "variant" and what to record (Record tab, bot panel).
void record_in_game(app::App& app, std::string kind, base::json::Value target);
// Record in game: a new variant of bot `bot` (or the variant named) with the settings' recording weapon.
void record_variant(app::App& app, std::size_t bot, std::optional<std::string> variant);
void cancel_capture(app::App& app);
// The throw check of the open arena's zeduvas: with `flights`, the server's bot throws those with a landing spot and
// their flights are kept; without, the player throws those without one and where each lands becomes its spot.
// With `zeduva`, only the zeduvas of that id are sent, and the messages name the first of them ("Zeduva 1" when it
// has no name, "zeduva" when none has the id); without, all of them under the arena's name.
void check_throws(app::App& app, const std::optional<std::string>& zeduva, bool flights);
// Why the game server can't take a zeduva check now, the web service's writing of the last results included.
std::optional<std::string> not_ready_reason(app::App& app);
// Checks the zeduvas of `arenas` in game under `name` (the status line's "Checking {name}…"); with `flights`, the
// flights of those with a landing spot are recorded instead. Every refusal is a toast and sends nothing.
void check_zeduvas_in_game(app::App& app, const std::vector<base::json::Value>& arenas, const std::string& name,
                           bool flights);

// Why a throw check's results may not be written into the open arena (an example, not the player's to change, changed
// elsewhere since it was opened), or none when they may.
std::optional<std::string> open_arena_refusal(const app::App& app);

// Once per frame: the launcher's server record, a recording of another arena, then every waiting event.
void poll_results(app::App& app);

// The capture box's take: shown again (with its result if it arrived since), forgotten with the recording, or the
// newest chosen once a new one has arrived, so that it shows while the recording goes on.
void show_take(app::App& app);
void clear_report(app::App& app);
void choose_newest_take(app::App& app, std::optional<std::int64_t> newest);
// "Use take {n}": writes the chosen take (with none chosen the one shown, else the newest) into the open arena as one
// undo step, tells the server the take was used and forgets the recording. A take that hasn't arrived, or one
// recorded for another arena, is refused with a toast and everything stays as it was; so does a take that can't be
// written.
void use_chosen_take(app::App& app);
// "Try again": the same recording asked for again.
void record_again(app::App& app);

} // namespace editor::play
