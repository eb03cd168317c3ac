#include "core/matches/tasks.h"

#include "core/matches/download/downloader.h"
#include "core/matches/download/job.h"
#include "core/matches/jobs.h"
#include "core/matches/routes.h"

#include "core/http/api_context.h"
#include "core/session/session.h"
#include "core/state/flash.h"

#include "contract/client/account.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <spdlog/spdlog.h>

#include <atomic>

namespace asio = boost::asio;

std::optional<routes::matches::SteamId> routes::matches::read_steam_id(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    SteamId value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        auto digit = static_cast<SteamId>(c - '0');
        if (value > (UINT64_MAX - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

namespace {

// The signed-in player as the service tells it (none when signed out or refused); none at all when the service could
// not be asked, and the library's last known player stands in.
std::optional<std::optional<routes::matches::SteamId>> asked_player(const state::AppState& state)
{
    std::optional<std::string> token = state.session->token();
    if (!token)
        return std::optional<routes::matches::SteamId>{};
    auto context = web::api_context(state::locale(state), token, std::nullopt, state.visitor_country);
    auto me = contract::client::get_me(*state.api, context);
    if (me)
        return routes::matches::read_steam_id(me->steam.steam_id64);
    if (const auto* api = me.error().get_if<contract::ApiError::Api>(); api && api->status == 401)
        return std::optional<routes::matches::SteamId>{};
    spdlog::debug("matches.player: the signed-in player could not be asked for; taking the last known error={}",
                  me.error().to_string());
    return std::nullopt;
}

} // namespace

asio::awaitable<std::optional<routes::matches::SteamId>> routes::matches::signed_in_player(state::AppState state)
{
    // Moved in from a named variable: GCC 12 may destroy a temporary of a co_await expression twice.
    auto ask = [state] { return asked_player(state); };
    auto asked = co_await state.runtime->run_blocking(std::move(ask));
    if (asked)
        co_return *asked;
    // The last known player is the index's: read once the index is, without a thread of the pool meanwhile.
    auto last = [](::matches::Library& library) { return ::matches::last_player(library); };
    auto kept = co_await ::matches::run_library_job(*state.runtime, state.matches, std::move(last));
    co_return kept ? *kept : std::nullopt;
}

void routes::matches::start_reading(const state::AppState& state)
{
    state.runtime->spawn("matches.read", ::matches::read_queued_demos(*state.runtime, state.matches));
}

asio::awaitable<bool> routes::matches::take_dropped_files(state::AppState state,
                                                          std::vector<std::filesystem::path> paths)
{
    if (paths.empty() || !state.session->token())
        co_return false;
    // While the library's index is read no demo is taken: the Matches page shown says so, as for its own forms,
    // rather than each file waiting for the whole read. Asked before the player, whom a service that does not answer
    // leaves to the index.
    if (state.matches->opening()) {
        state::set_flash(state, state::Flash{"flash-error-matches-opening", false});
        co_return true;
    }
    std::optional<SteamId> player = co_await signed_in_player(state);
    if (!player)
        co_return false;
    bool refused = false;
    bool full = false;
    for (std::filesystem::path& path : paths) {
        auto taken = co_await ::matches::take_demo(*state.runtime, state.matches, std::move(path), player);
        if (!taken) {
            spdlog::warn("matches.drop: a dropped file was not taken error={}", ::matches::to_string(taken.error()));
            full = full || std::holds_alternative<::matches::AddLibraryFull>(taken.error());
            refused = true;
        }
    }
    if (full)
        state::set_flash(state, state::Flash{"flash-error-matches-library-full", false, ::matches::most_matches});
    else if (refused)
        state::set_flash(state, state::Flash{"flash-error-matches-not-a-demo", false});
    start_reading(state);
    co_return true;
}

std::chrono::steady_clock::time_point routes::matches::next_library_tick(
    std::chrono::steady_clock::time_point deadline, std::chrono::steady_clock::time_point now,
    std::chrono::milliseconds period)
{
    // A wake-up this little after its deadline is on time: the grid holds and the rounds do not drift.
    constexpr auto on_time = std::chrono::milliseconds(5);
    if (now > deadline + on_time)
        return now + period;
    return deadline + period;
}

asio::awaitable<void> routes::matches::watch_library(state::AppState state, std::chrono::milliseconds period)
{
    asio::steady_timer timer(co_await asio::this_coro::executor);
    auto ahead = [](::matches::Library& library) {
        ::matches::make_entry_texts_ahead(library);
        return true;
    };
    // Only a head start: when the job cannot run, the first write makes the texts itself.
    (void)co_await ::matches::run_library_job(*state.runtime, state.matches, std::move(ahead));
    auto next = std::chrono::steady_clock::now();
    for (;;) {
        timer.expires_at(next);
        co_await timer.async_wait(asio::use_awaitable);
        next = next_library_tick(next, std::chrono::steady_clock::now(), period);
        std::optional<SteamId> player = co_await signed_in_player(state);
        if (!player)
            continue;
        co_await ::matches::scan_folders(*state.runtime, state.matches, player);
        co_await ::matches::read_queued_demos(*state.runtime, state.matches);
    }
}

namespace {

// The round of looks of start_looking_again, which claimed `looking_again` for it; lets go of it however the round
// ends, so that a round stopped by the program's end or a fault does not keep the page asking.
asio::awaitable<void> look_again_while_settling(state::AppState state, std::optional<routes::matches::SteamId> player)
{
    using namespace routes::matches;
    struct Claim {
        std::atomic<bool>& looking;
        ~Claim() { looking = false; }
    } claim{state.matches->looking_again};
    asio::steady_timer timer(co_await asio::this_coro::executor);
    // The pause is the age below which a demo is not looked at yet: each look sees the demos a writer left alone
    // that long, so a second look with the same size and time finds them settled.
    for (int look = 0; look < most_settling_looks; ++look) {
        timer.expires_after(settling_look_pause);
        co_await timer.async_wait(asio::use_awaitable);
        auto check = [player](::matches::Library& library) { return ::matches::check_folders(library, player); };
        auto found = co_await ::matches::run_library_job(*state.runtime, state.matches, std::move(check));
        if (!found)
            break;
        if (found->entered > 0)
            start_reading(state);
        if (found->settling == 0)
            break;
    }
}

} // namespace

void routes::matches::start_looking_again(const state::AppState& state, std::optional<SteamId> player)
{
    if (!state.matches->looking_again.exchange(true))
        state.runtime->spawn("matches.settling", look_again_while_settling(state, player));
}

asio::awaitable<void> routes::matches::make_list_ahead_once_signed_in(state::AppState state)
{
    asio::steady_timer timer(co_await asio::this_coro::executor);
    // The session's own token, without the service: a look every fifth of a second costs nothing while the player
    // signs in, and the list is made before the first page after the sign-in has drawn.
    while (!state.session->is_signed_in()) {
        timer.expires_after(std::chrono::milliseconds(200));
        co_await timer.async_wait(asio::use_awaitable);
    }
    // The list is the index's: built once the index is read, without a thread of the pool meanwhile.
    co_await ::matches::library_opened(state.matches);
    // Moved in from a named variable: GCC 12 may destroy a temporary of a co_await expression twice.
    auto make = [state] {
        ::matches::run_library_job_in_place(
            [&] {
                make_list_ahead(state);
                return true;
            },
            false);
    };
    co_await state.runtime->run_blocking(std::move(make));
}

void routes::matches::start_downloads(const state::AppState& state)
{
    state.runtime->spawn("matches.downloads", run_downloads(state));
}

asio::awaitable<void> routes::matches::run_downloads(state::AppState state)
{
    namespace download = ::matches::download;
    std::optional<std::string> token = state.session->token();
    if (!token || !state.downloads)
        co_return;
    auto context = web::api_context(state::locale(state), token, std::nullopt, state.visitor_country);
    std::optional<SteamId> player = co_await signed_in_player(state);
    std::shared_ptr<download::Downloader> downloader = state.downloads;
    auto permit = co_await downloader->worker_permit.acquire();

    if (const auto& folder = downloader->folder()) {
        auto list = [folder = *folder] { return download::files::list_downloaded(folder); };
        auto leftovers = co_await state.runtime->run_blocking(std::move(list));
        for (std::filesystem::path& file : leftovers) {
            auto taken = co_await download::hand_over(*state.runtime, state.matches, std::move(file), player);
            if (!taken)
                spdlog::warn("matches.download: a downloaded demo was not taken by the library error={}",
                             download::to_string(taken.error()));
        }
    }

    for (;;) {
        std::optional<download::QueuedDownload> item;
        {
            auto guard = downloader->lock();
            if (!guard->queue.empty())
                item = guard->queue.take_front();
        }
        if (!item)
            break;
        auto cancel = downloader->begin(item->match, download::Phase::resolving);
        download::DownloadJob job{downloader, state.matches, state.api, context, *item, cancel};
        auto downloaded = co_await download::download_demo(*state.runtime, std::move(job));
        bool cancelled = downloader->end(item->match);
        if (cancelled && downloader->folder() && download::files::is_file_id(item->source_id)) {
            // Cancelled while it ran; the fetch has stopped writing now.
            auto remove = [folder = *downloader->folder(), id = item->source_id] {
                download::files::remove_partial(folder, id);
            };
            co_await state.runtime->run_blocking(std::move(remove));
        }
        base::Result<void, download::DownloadError> outcome;
        if (!downloaded) {
            outcome = base::unexpected(downloaded.error());
        } else {
            auto taken = co_await download::hand_over(*state.runtime, state.matches, std::move(*downloaded), player);
            if (!taken)
                outcome = base::unexpected(taken.error());
        }
        auto guard = downloader->lock();
        // A download the page cancelled leaves no failure behind, even when it ended some other way meanwhile.
        if (outcome || cancelled || std::holds_alternative<download::Cancelled>(outcome.error())) {
            guard->failures.erase(item->match);
        } else {
            spdlog::info("matches.download: a demo download stopped code={} id={}", download::code(outcome.error()),
                         item->source_id);
            guard->failures.insert_or_assign(item->match, outcome.error());
        }
    }
}
