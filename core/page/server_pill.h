#pragma once
// The header's server pill: the state of the chosen game server (or of the player's play request under way) as a
// short label, a tooltip, a coloured dot and the buttons the game page offers, and how often the page re-reads it.
#include "core/ports/setup.h"
#include "core/server/server_failure.h"
#include "core/server/status.h"

#include "i18n/localizer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace state {
struct AppState;
}

namespace web::page {

struct PillAction {
    std::string label;
    std::string_view target; // the path the button posts to
    bool primary = false;    // only the launch action
};

// A play request under way, shown in place of the server's state.
struct PlayOverlay {
    std::string label;
    std::string short_label;
    std::optional<std::string_view> link;
    bool failed = false;
    bool working = false; // the play is still being started or sent
};

// The player's game, shown in place of the server's state while no play is under way.
struct GameShown {
    std::string label;       // the sentence: the pill's tooltip and a line of the card
    std::string short_label; // the pill's word
    std::string_view presence; // the data-presence word: "running" or "on_server"
};

struct ServerPill {
    std::string label;
    std::string title; // the failure's text when the status carries one, else the label
    std::string short_label;
    std::vector<std::string> details; // console lines of a failed server
    std::string setup_notice;
    std::string setup_link_label;
    std::vector<PillAction> actions;
    std::optional<std::string> hint;
    std::optional<std::string> address; // "127.0.0.1:<port>" of a ready local server
    std::optional<PlayOverlay> play;
    std::optional<GameShown> game;
    std::string_view state = "not_chosen"; // the data-state word
    std::string_view tone = "idle";        // "idle", "busy", "ok" or "bad"
    std::uint32_t poll_ms = 30000;
    bool setup_unfinished = false;
};

// The pill of a server status. `setup` is the remembered set-up, when known.
ServerPill server_pill(const server::ServerStatus& status, const i18n::Localizer& localizer,
                       const std::optional<ports::ServerSetup>& setup);

// The pill with the play request laid over it, the player's game beside it and, when the set-up is complete, nothing
// blocks a launch and the player is not on the server already, the launch action first (a join of the server while
// the game runs). Asks the state's game server port for the play state, the status and the game's presence; asks
// for a fresh pill within a second while an editor was just started or is being installed, whose failure the page
// shows as soon as it is known.
ServerPill play_pill(const state::AppState& state, const i18n::Localizer& localizer,
                     const std::optional<ports::ServerSetup>& setup);

// The header's play button for this pill (none: no pill): the pill's word while the player is on the server (the
// button is then held), "game-launch-command" when the game joins by a console command, "game-join" while the game
// runs, else "game-launch".
std::string launch_label(const ServerPill* pill, bool by_command, const i18n::Localizer& localizer);
// Whether the header's play button is held: the player is on the server, there is nothing to launch.
bool launch_held(const ServerPill* pill);

// Why a launch cannot go ahead in this status, as a message id; nothing when it can.
std::optional<std::string> launch_block_reason(const server::ServerStatus& status);

// The note of a play that brings the game onto the server: "play-starting-game" when the server runs already (a
// self-hosted one always does, the local one once it is ready), so only the game is started; "play-starting"
// while the local server is started too.
std::string_view starting_id(const std::optional<ports::ServerSetup>& setup, const server::ServerStatus& status);

// Sets the tone and the tooltip of a pill whose status carries a failure: busy while CS2 updates, else bad.
void server_error_tone(ServerPill& pill, server::ServerFailure failure, std::string title);

// Why the server failed, in words: the failure's message, saying how it ended for a server that ended.
std::string failed_text(const server::Failed& failed, const i18n::Localizer& localizer);

// The dot's colour class of the header pill: by the play request when one is shown, else by the tone.
std::string_view pill_dot_class(const ServerPill& pill);
// The dot's colour class by the pill's own tone, without the busy pulse (the launch question's state line).
std::string_view tone_dot_class(std::string_view tone);
// The dot's colour class of the server card's status line: by the tone alone, pulsing while busy.
std::string_view status_dot_class(std::string_view tone);

} // namespace web::page
