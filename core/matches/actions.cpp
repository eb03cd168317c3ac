// The Matches page's form posts and its status answer. Every post loads the signed-in account first (a signed-out
// post is answered with the session's error even when its form is broken), then reads its form, does its work on
// the library or the download service and returns to the list.
#include "core/matches/routes.h"

#include "core/matches/answers.h"
#include "core/matches/download/downloader.h"
#include "core/matches/forms.h"
#include "core/matches/jobs.h"
#include "core/matches/library.h"
#include "core/matches/list_view.h"
#include "core/matches/tasks.h"

#include "core/page/loading.h"

#include "web/forms/extract.h"
#include "web/json_answer.h"

#include "base/white_space.h"
#include "base/locked.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <string>
#include <utility>

namespace {

using routes::matches::SteamId;

web::Response back(const std::optional<std::string>& next)
{
    return web::Response::see_other(matches::back_target(next));
}

web::Response redirect_back(const state::AppState& state, std::string_view flash_id,
                            const std::optional<std::string>& next)
{
    state::set_flash(state, {std::string(flash_id), false});
    return back(next);
}

// A form post that needs the library's index, sent while the index is read (from the page drawn meanwhile, or one kept
// in the window): refused at once with nothing changed, back on its page, which says so and why, rather than holding
// a request of the pool until the whole read is over. The page's own controls send it again once the library is open.
std::optional<web::Response> refused_while_opening(const state::AppState& state, const std::optional<std::string>& next)
{
    if (!state.matches->opening())
        return std::nullopt;
    state::set_flash(state, {"flash-error-matches-opening", false});
    return back(next);
}

std::optional<SteamId> player_of(const contract::Me& me)
{
    return routes::matches::read_steam_id(me.steam.steam_id64);
}

// The match named by a download form: a UUID in any of its written forms, spaces around it allowed.
std::optional<base::Uuid> download_match(std::string_view text)
{
    auto id = base::Uuid::parse(base::trim_white_space(text));
    if (!id)
        return std::nullopt;
    return *id;
}

} // namespace

void routes::matches::note_player(const state::AppState& state, const contract::Me& me)
{
    std::optional<SteamId> player = player_of(me);
    bool same = ::matches::run_library_job_in_place(
        [&] {
            auto guard = ::matches::lock_library(*state.matches);
            return guard->player == player;
        },
        true);
    if (same)
        return;
    std::uint64_t queued =
        ::matches::run_library_job_in_place([&] { return ::matches::set_player(*state.matches, player); }, std::uint64_t{0});
    if (queued > 0)
        start_reading(state);
}

web::Response routes::matches::status(const state::AppState& state, web::Request&)
{
    web::Response answer = [&] {
        if (!state.session->token())
            return web::Response::text(401, "");
        MatchLibraryStatus status;
        status.picking = state.matches->picking.load();
        // A library still reading its index is at work: the page goes on asking, and draws the list once it is open.
        const bool opening = state.matches->opening().has_value();
        ::matches::LibraryStatus library = opening ? ::matches::LibraryStatus{} : ::matches::library_status(*state.matches);
        status.queued = library.queued;
        status.revision = library.revision;
        if (library.current)
            status.reading = MatchReading{library.current->id, library.current->name,
                                          library.current->copying ? ReadingPhase::copying : ReadingPhase::reading};
        if (state.downloads) {
            status.download = state.downloads->snapshot();
            status.downloads_queued = state.downloads->queue_len();
        }
        // Demos a check found still being written are the library's work too until it has looked again and read
        // them: the page goes on asking meanwhile, and so learns of their rows.
        status.busy = opening || status.picking || status.download || status.reading || status.queued > 0 ||
                      status.downloads_queued > 0 || state.matches->looking_again.load();
        return web::json_answer(to_json(status));
    }();
    answer.headers.set("cache-control", "no-store");
    return answer;
}

web::Response routes::matches::pick(const state::AppState& state, web::Request& request)
{
    auto context = web::page::load_context(request, state);
    if (!context)
        return web::into_response(std::move(context.error()));
    auto form = web::forms::read_form<web::forms::MatchesNextForm>(request);
    if (!form)
        return std::move(form.error());
    if (auto refused = refused_while_opening(state, form->next))
        return std::move(*refused);
    std::optional<SteamId> player = player_of(context->me);
    if (!state.matches->picking.exchange(true))
        start_pick(state, player);
    return back(form->next);
}

web::Response routes::matches::scan(const state::AppState& state, web::Request& request)
{
    auto context = web::page::load_context(request, state);
    if (!context)
        return web::into_response(std::move(context.error()));
    auto form = web::forms::read_form<web::forms::MatchesNextForm>(request);
    if (!form)
        return std::move(form.error());
    if (auto refused = refused_while_opening(state, form->next))
        return std::move(*refused);
    std::optional<SteamId> player = player_of(context->me);
    auto found = ::matches::run_library_job_in_place([&] { return ::matches::check_folders(*state.matches, player); },
                                                     ::matches::FolderCheck{});
    start_reading(state);
    if (found.settling > 0)
        start_looking_again(state, player);
    // A full library left the demos found out, and leaves out those still being written once they settle: said as
    // for demos handed over, not as a check that found nothing.
    if (found.left_out > 0 || (found.full && found.settling > 0)) {
        state::set_flash(state, {"flash-error-matches-library-full", false, ::matches::most_matches});
        return back(form->next);
    }
    if (!found.not_answering.empty()) {
        state::Flash flash{"flash-error-matches-folder-not-answering", true};
        std::string names;
        for (const std::string& folder : found.not_answering)
            names += (names.empty() ? "" : ", ") + folder;
        flash.folder = std::move(names);
        state::set_flash(state, std::move(flash));
        return back(form->next);
    }
    if (found.settling > 0) {
        state::set_flash(state, {found.entered > 0 ? "flash-matches-scanned-more-settling" : "flash-matches-scanned-settling",
                                 false, found.settling});
        return back(form->next);
    }
    if (found.entered == 0 && found.games_gone > 0) {
        state::set_flash(state, {"flash-error-matches-cs2-gone", true});
        return back(form->next);
    }
    const char* said = found.entered > 0      ? "flash-matches-scanned"
                       : found.read_again > 0 ? "flash-matches-scanned-read-again"
                                              : "flash-matches-scanned-none";
    return redirect_back(state, said, form->next);
}

web::Response routes::matches::save_settings(const state::AppState& state, web::Request& request)
{
    auto context = web::page::load_context(request, state);
    if (!context)
        return web::into_response(std::move(context.error()));
    auto form = web::forms::read_form<web::forms::MatchSettingsForm>(request);
    if (!form)
        return std::move(form.error());
    if (auto refused = refused_while_opening(state, form->next))
        return std::move(*refused);
    auto budget_gb = ::matches::read_budget_gb(form->budget_gb);
    if (!budget_gb)
        return redirect_back(state, "flash-error-matches-settings", form->next);
    std::uint64_t budget = *budget_gb * 1073741824ULL;
    bool watch = form->watch_downloads.has_value();
    // A job that died saved nothing either.
    auto saved = ::matches::run_library_job_in_place(
        [&] { return ::matches::save_settings(*state.matches, budget, watch); },
        base::Result<void, std::string>(base::unexpected(std::string(::matches::give_up_text))));
    if (!saved)
        return redirect_back(state, "flash-error-matches-settings-not-saved", form->next);
    return redirect_back(state, "flash-matches-settings-saved", form->next);
}

web::Response routes::matches::forget(const state::AppState& state, web::Request& request)
{
    auto context = web::page::load_context(request, state);
    if (!context)
        return web::into_response(std::move(context.error()));
    std::string id(request.param("id").value_or(""));
    auto form = web::forms::read_form<web::forms::MatchesNextForm>(request);
    if (!form)
        return std::move(form.error());
    if (auto refused = refused_while_opening(state, form->next))
        return std::move(*refused);
    auto forgotten = ::matches::run_library_job_in_place([&] { return ::matches::forget_match(*state.matches, id); },
                                                         ::matches::Forgetting::not_found);
    switch (forgotten) {
    case ::matches::Forgetting::forgotten:
        return redirect_back(state, "flash-matches-forgotten", form->next);
    case ::matches::Forgetting::not_saved:
        return redirect_back(state, "flash-error-matches-forget-not-saved", form->next);
    case ::matches::Forgetting::not_found:
        break;
    }
    return web::into_response(web::NotFound{});
}

namespace {

// The common first steps of the two download posts: the account, the form, the match and its Valve number.
struct DownloadRequest {
    base::Uuid match;
    std::string source_id;
    std::optional<std::string> next;
};

base::Result<DownloadRequest, web::Response> read_download(const state::AppState& state, web::Request& request)
{
    auto context = web::page::load_context(request, state);
    if (!context)
        return base::unexpected(web::into_response(std::move(context.error())));
    auto form = web::forms::read_form<web::forms::MatchDownloadForm>(request);
    if (!form)
        return base::unexpected(std::move(form.error()));
    // A download hands its demo to the library and a cancel follows one: neither while the index is read.
    if (auto refused = refused_while_opening(state, form->next))
        return base::unexpected(std::move(*refused));
    auto match = download_match(form->match);
    if (!match || !state.downloads)
        return base::unexpected(web::into_response(web::NotFound{}));
    auto source_id = state.downloads->find(*match);
    if (!source_id)
        return base::unexpected(web::into_response(web::NotFound{}));
    return DownloadRequest{*match, std::move(*source_id), std::move(form->next)};
}

} // namespace

web::Response routes::matches::download(const state::AppState& state, web::Request& request)
{
    auto asked = read_download(state, request);
    if (!asked)
        return std::move(asked.error());
    state.downloads->enqueue(asked->match, asked->source_id);
    // A worker is started on every post: workers take turns, and one that finds the queue empty ends.
    start_downloads(state);
    return back(asked->next);
}

web::Response routes::matches::cancel_download(const state::AppState& state, web::Request& request)
{
    auto asked = read_download(state, request);
    if (!asked)
        return std::move(asked.error());
    state.downloads->cancel(asked->match, asked->source_id);
    return back(asked->next);
}
