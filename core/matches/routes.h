#pragma once
// The routes of the Matches page: the page itself, its form posts (open demos, check folders, settings, demo
// download and cancel, forget) and the status answer its script polls.
#include "core/routes/route.h"

#include "core/state/app_state.h"

#include "web/request.h"
#include "web/response.h"

#include "core/matches/notes/notes.h"

#include "base/result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace matches {
class Library;
}
namespace contract {
struct Me;
}

namespace routes {

std::span<const Route> matches_routes();

} // namespace routes

namespace routes::matches {

web::Response list_page(const state::AppState& state, web::Request& request);
web::Response status(const state::AppState& state, web::Request& request);
// GET /dashboard/matches/rows?since=<n>[&source=..&map=..]: the list's rows that changed since the page's script
// last drew them, as JSON with each row's HTML; "no-store".
web::Response list_rows(const state::AppState& state, web::Request& request);
// GET /dashboard/matches/chunk?keys=<key>,<key>..[&source=..&map=..]: the rows of the list the page names by their
// keys (up to a chunk's), as JSON with their HTML and the keys the list no longer holds; 400 for keys malformed or
// too many; "no-store".
web::Response list_chunk(const state::AppState& state, web::Request& request);

// The list as the first visit of the page would build it (the library joined with the player's matches from the web
// service, its rows made and stamped), built once a player is signed in and kept for that visit to take: at
// thousands of matches, joining and making every row is most of a visit. A visit that comes while it is being built
// waits for it. Nothing without a session, nor when the service refuses it.
void make_list_ahead(const state::AppState& state);
web::Response pick(const state::AppState& state, web::Request& request);
web::Response scan(const state::AppState& state, web::Request& request);
web::Response save_settings(const state::AppState& state, web::Request& request);
web::Response download(const state::AppState& state, web::Request& request);
web::Response cancel_download(const state::AppState& state, web::Request& request);
web::Response forget(const state::AppState& state, web::Request& request);

// The replay page and the match overlays page.
web::Response replay_page(const state::AppState& state, web::Request& request);
web::Response overlays_page(const state::AppState& state, web::Request& request);

// The replay's JSON: the match file's header, one round, the notes, practise and the overlay points of a map.
// Each checks only the session token (401 with an empty body without one) and answers "no-store".
web::Response match_json(const state::AppState& state, web::Request& request);
web::Response round_json(const state::AppState& state, web::Request& request);
web::Response notes(const state::AppState& state, web::Request& request);
web::Response add_note(const state::AppState& state, web::Request& request);
web::Response delete_note(const state::AppState& state, web::Request& request);
web::Response practise(const state::AppState& state, web::Request& request);
web::Response overlay_points(const state::AppState& state, web::Request& request);

// The answer of a notes operation: 200 {"notes": [...]}, or {"code": "note.…"} with the refusal's status; a
// storage failure is logged before it is answered.
// `kept_aside`: broken notes of the match lie aside (said in the answer, see notes::answer_json).
web::Response notes_answer(const base::Result<std::vector<::matches::notes::Note>, ::matches::notes::NoteError>& outcome,
                           bool kept_aside = false);

// The body of a practise request.
struct PractiseRequest {
    std::uint32_t round = 0;
    std::optional<std::uint64_t> player;
    std::optional<std::uint32_t> grenade;
};
// Refusals of a practise request; the number is the refusal's place in its table of codes and texts.
enum class PractiseRefusal : std::uint8_t {
    no_match = 0,
    demo_gone = 1,
    demo_unreadable = 2,
    round = 3,
    player = 4,
    grenade = 5,
    editor_missing = 6,
    editor_failed = 7,
};
// A request from its JSON text: "round" required, "player" and "grenade" absent or null for none, other members
// ignored, a member given twice refused. None for any other text.
std::optional<PractiseRequest> read_practise_request(std::string_view body);

// Hands the signed-in player to the library; starts a reading pass when that queued matches for a new reading.
// Nothing of it reaches the page. Blocks on the library.
void note_player(const state::AppState& state, const contract::Me& me);

// The picking flag's pick task: the dialog on the blocking pool, each chosen file to the library, the flag
// cleared, one flash when a file was refused, then the reading of the queue.
void start_pick(const state::AppState& state, std::optional<std::uint64_t> player);

} // namespace routes::matches
