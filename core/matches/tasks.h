#pragma once
// The match library's work outside page requests: who is signed in (with the library's last known player as the
// fall-back), files dropped on the launcher's window, the reading pass started in the background, and the watch
// that scans the folders every minute.
#include "core/matches/jobs.h"
#include "core/matches/library.h"

#include "core/state/app_state.h"

#include "base/runtime.h"

#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace routes::matches {

using ::matches::SteamId;

// The signed-in player's SteamID64 from "v1/me"; none when signed out, refused (401) or the id does not read; the
// library's last known player when the service cannot be asked, once the library's index is read. The web API call
// runs on the blocking pool; the wait for the index holds none of its threads.
boost::asio::awaitable<std::optional<SteamId>> signed_in_player(state::AppState state);

// A SteamID64 as the service writes it: an optional "+", then decimal digits only, no overflow.
std::optional<SteamId> read_steam_id(std::string_view text);

// Starts the library's reading pass as a background task of its own.
void start_reading(const state::AppState& state);

// Runs a page's job that opens match files, as run_library_job_in_place does. A match file found damaged there sent
// its match back to be read from its demo: the reading pass then starts at once, not at the watch's next round a
// minute later, so that the page waiting for the match opens it as soon as it is read.
template <typename Job, typename T> T run_opening_job(const state::AppState& state, Job&& job, T fallback)
{
    const std::uint64_t before = state.matches->sent_back.load();
    T result = ::matches::run_library_job_in_place(std::forward<Job>(job), std::move(fallback));
    if (state.matches->sent_back.load() != before)
        start_reading(state);
    return result;
}

// The files of one drop, after the first page has loaded: with a signed-in player each is handed to the library
// (a refusal logged and flashed as "flash-error-matches-not-a-demo"), then the reading pass starts; while the
// library's index is read none is taken and "flash-error-matches-opening" says so. True when the files were handled
// and the Matches page should be shown; false when nothing was done.
boost::asio::awaitable<bool> take_dropped_files(state::AppState state, std::vector<std::filesystem::path> paths);

// After a folder check found demos still being written: every `pause` the folders are checked again and the reading
// pass started, until a check finds none still settling or after `most_looks` looks (the periodic watch takes
// over then). The two-look rule of the check itself is kept: a young demo is read only once two looks saw it
// unchanged. One such round runs at a time; a check while one runs starts none. The round is the library's
// `looking_again` from before this returns to its end, so that the page drawn after the check's answer finds the
// library at work and follows it until the demos are read.
inline constexpr std::chrono::seconds settling_look_pause{5};
inline constexpr int most_settling_looks = 24;
void start_looking_again(const state::AppState& state, std::optional<SteamId> player);

// The demo download worker: with a signed-in session, first hands finished downloads left in the downloads folder
// to the library, then runs the queued downloads one at a time until the queue is empty, keeping each failure in the
// registry. Workers wait for each other (the downloader's worker permit); without a session it ends at once.
boost::asio::awaitable<void> run_downloads(state::AppState state);

// Starts run_downloads as a background task of its own.
void start_downloads(const state::AppState& state);

// When the library watch wakes next: a full period after the tick it just took, whether that tick came on time
// or late (a late tick is not made up by a burst of the missed ones).
std::chrono::steady_clock::time_point next_library_tick(std::chrono::steady_clock::time_point deadline,
                                                        std::chrono::steady_clock::time_point now,
                                                        std::chrono::milliseconds period);

// Forever: every `period` (the first at once), when a player is signed in, the folder scan and the reading pass.
boost::asio::awaitable<void> watch_library(state::AppState state, std::chrono::milliseconds period);

// Once a player is signed in (at once for a player who stayed signed in), the list built ahead for the first visit
// of the Matches page (make_list_ahead); then it ends.
boost::asio::awaitable<void> make_list_ahead_once_signed_in(state::AppState state);

} // namespace routes::matches
