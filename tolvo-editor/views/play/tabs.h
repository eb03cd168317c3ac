#pragma once
// The dock's game tabs: Play (the game-server card, play/check/stop, the zeduva checks, the last run and check, the
// server settings), Record (recording weapons, routes and zeduvas to record) and Check (the coordinate check). Each
// draws into the current GUI window, the dock's tab.
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/services/backend/state.h"
#include "tolvo-editor/services/files/settings.h"
#include "tolvo-editor/services/play/game.h"
#include "tolvo-editor/services/play/launcher_situation.h"
#include "tolvo-editor/views/shared/actions.h"

#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace editor::view {
struct ViewState;
}

namespace editor::play {

// What the game tabs ask of the game link, the web service and the shell. The questions are asked while the tab is
// drawn, so a press earlier in the same frame shows at once.
class TabLink {
public:
    virtual ~TabLink() = default;

    // Asks the server how it is, at most every 2 s while the Play tab shows.
    virtual void probe() = 0;
    // Saves the settings after a server setting changed and asks the server again at once with them.
    virtual void server_settings_changed() = 0;
    virtual bool may_start_cs2() const = 0;
    // How the start of CS2 reaches the game: Steam, the Steam of the CrossOver bottle that holds CS2, or (under
    // CrossOver without such a bottle) the console line that joins, copied.
    enum class Cs2Road : std::uint8_t { Steam, Bottle, CopyLine };
    virtual Cs2Road cs2_road() const = 0;
    virtual void start_cs2_and_connect() = 0;
    // What the launcher's own server is doing, for a local host.
    virtual std::optional<LauncherSituation> launcher_situation() const = 0;

    virtual void play_in_game() = 0;
    // The check of every variant of the arena, under the title `title` (the arena's name, or "arena").
    virtual void check_in_game(std::string title) = 0;
    virtual void stop_in_game() = 0;
    // The last check of this arena's bot plans.
    virtual std::vector<CheckRow> check_rows() const = 0;

    // Why a zeduva check may not start now; none when it may.
    virtual std::optional<std::string> zeduvas_not_ready() const = 0;
    // The zeduva check of the open arena: with `flights` the flights of those with a landing spot are recorded.
    virtual void check_throws(bool flights) = 0;
    // The zeduva check over the arenas `arena_ids` of the set `name`, read from the service first.
    virtual void check_set_throws(const std::string& name, const std::vector<std::string>& arena_ids, bool flights) = 0;
    // Asks the service once for the sets that hold the open arena `arena_id`.
    virtual void ask_sets_of(const std::string& arena_id) = 0;
    // The sets that hold the open arena as the service last said, with the arena they were asked for; null before.
    virtual const backend::State::SetsRequest* sets() const = 0;
    // The map whose arenas are being read for a check over a set; none while none are.
    virtual std::optional<std::string> scanning_map() const = 0;
    // How many arenas the last check over a set still has to write its landing spots into.
    virtual std::size_t arenas_left_to_write() const = 0;

    // Record in game: `kind` "route" or "zeduva" and what to record.
    virtual void record_in_game(std::string kind, base::json::Value target) = 0;
    virtual void cancel_capture() = 0;
    // Deletes the object at `index` of `kind` (asking first for what was recorded in game); the selection stays
    // unless it is of that kind.
    virtual void delete_object(ObjectKind kind, std::size_t index) = 0;
    // Casts every point of the arena against the map's collision for the Check tab.
    virtual void check_against_map() = 0;
    // The 3D view's state with the last coordinate check; null before the view has any.
    virtual const view::ViewState* world() const = 0;
};

// The Play tab's first row: "Play in game" (F6) and "Check in game" while no job of the game server is under way
// (`busy`), and "Stop" while the server runs an arena or a check (`can_stop`). The check goes out under the arena's
// `name`, or "arena" when it has none.
void button_row(TabLink& link, std::string_view name, bool busy, bool can_stop);

// What the game tabs read and change: the open arena (the Record tab selects what it removes), the settings they
// set, the game link's state, the service's view of the open arena, and the actions they raise.
struct GameTabs {
    OpenDocument& document;
    Settings& settings;
    const GameState& game;
    bool signed_in = false;
    const backend::ArenaOrigin* origin = nullptr;
    std::span<const backend::ArenaRow> rows;
    views::Actions& actions;
    TabLink& link;
};

void draw_play_tab(GameTabs& tabs);
// The Play tab's busy line: the job's text, with " <done>/<total>" and ": <step>" while the check it sent runs;
// none without a job.
std::optional<std::string> busy_line(const GameState& game);
// "Last run: <summary>" and its colour (packed RGBA): green for a win.
std::pair<std::string, std::uint32_t> last_run_line(std::string_view arena_name, const local_server::RunResult& run);
// One button of the Play tab's zeduvas section for the open arena's own zeduvas: what it reads, whether it may act,
// the hover text it shows (why not, when it may not) and what it starts.
struct ZeduvaButton {
    enum class Does : std::uint8_t { check_here, record_flights_here };
    std::string text;
    bool enabled = false;
    std::string hover;
    Does does = Does::check_here;
    bool operator==(const ZeduvaButton&) const = default;
};
// The check of the zeduvas without a landing spot (when the arena has zeduvas) and the flight recording of those with
// one (when there are such). `blocker` is why no check may start now; `flights` whether the server's plugin records
// flights.
std::vector<ZeduvaButton> zeduva_buttons(const base::json::Value& arena, const std::optional<std::string>& blocker,
                                         bool flights);
// Why no flight may be recorded now: the check's blocker, else a plugin that doesn't record flights.
std::optional<std::string> flight_blocker(const std::optional<std::string>& blocker, bool flights);
void draw_record_tab(GameTabs& tabs);
void draw_check_tab(GameTabs& tabs);

} // namespace editor::play
