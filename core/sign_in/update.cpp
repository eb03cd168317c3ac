/*
 * Answers the requests that start, follow and cancel the launcher's update. The state of the
 * update lives in `state.updates`; each handler reads it anew and either renders the page or
 * redirects, so a reload is enough to move the player on. The path to return to travels through
 * every step as `next` and is checked again each time it comes in. Messages for the page after a
 * redirect are left as a flash.
 */
#include "core/sign_in/update.h"

#include "core/text/format_size.h"
#include "core/sign_in/status_views.h"
#include "core/sign_in/templates/update.h"
#include "web/forms/extract.h"
#include "core/sign_in/forms.h"
#include "core/http/links.h"
#include "core/page/loading.h"
#include "core/page/render.h"
#include "core/session/session.h"
#include "web/safe_back_path.h"

#include "base/overloaded.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

// A missing path and one that safe_back_path refuses end alike, at "/dashboard", so the callers
// can redirect to the result without another check.
std::string back_path(const std::optional<std::string>& next)
{
    return (next ? web::safe_back_path(*next) : std::nullopt).value_or("/dashboard");
}

web::Response render(routes::update::UpdatePage page)
{
    return web::page::render_answer(sign_in::templates::render_update, page);
}

// The page needs no session and asks the web API nothing, since it reloads every second; whether a session is held
// is known without asking, and a signed-in player is not asked to sign in.
routes::update::UpdatePage new_page(const state::AppState& state, web::Request& request, std::string back)
{
    // Starts from what both forms of the page share; the callers then add either the installing
    // mark or the figures of the download.
    routes::update::UpdatePage page;
    page.frame = web::page::guest_page(request, state);
    page.back = std::move(back);
    page.signed_in = state.session->cached_token().has_value();
    return page;
}

web::Response installing_page(const state::AppState& state, web::Request& request, std::string back)
{
    auto page = new_page(state, request, std::move(back));
    page.installing = true;
    return render(std::move(page));
}

web::Response downloading_page(const state::AppState& state, web::Request& request, std::string back,
                               const ports::UpdateDownloading& download)
{
    auto page = new_page(state, request, std::move(back));
    // The size is written in the page's own language, so the frame has to exist first, and the
    // sentence below takes the finished size text as its argument.
    page.size = matches::format_size(*page.frame.language.localizer, download.downloaded);
    // Without a known total there is no percentage, and the page has only the downloaded amount to
    // show.
    page.percent = routes::update::percent_of(download.downloaded, download.total);
    page.downloaded = page.frame.t("launcher-update-downloaded", i18n::StringArg{"size", page.size});
    return render(std::move(page));
}

// Updates that are off were never tried, and a setup program that still runs is installing the update already: the
// player is told so rather than to try again.
state::Flash refusal_flash(const ports::UpdateInstallError& error)
{
    // Each kind of refusal is listed without a catch-all, so a new kind does not compile until a
    // message is chosen for it. The setup program still running is the only one whose flash
    // carries true.
    return std::visit(base::Overloaded{
                          [](const ports::UpdatesOff&) { return state::Flash{"launcher-update-off", false}; },
                          [](const ports::NoUpdateKnown&) { return state::Flash{"launcher-update-failed", false}; },
                          [](const ports::UpdateUnderWay&) { return state::Flash{"launcher-update-failed", false}; },
                          [](const ports::SetupStillRunning&) { return state::Flash{"launcher-update-running", true}; },
                      },
                      error);
}

} // namespace

web::Response routes::update::redirect_to_update(std::string_view path)
{
    // The path becomes a query value, so it is encoded; a "&" or "?" of its own would otherwise be
    // read as part of this address.
    return web::Response::see_other(web::with_query("/update", "next", path));
}

std::optional<std::uint8_t> routes::update::percent_of(std::uint64_t received, std::optional<std::uint64_t> total)
{
    // Besides meaning that nothing is known, a total of 0 would make the division below fail.
    if (!total || *total == 0)
        return std::nullopt;
    // Multiplying before dividing keeps the precision: 2 of 3 is 200 / 3, so 66. The product of a
    // large 64-bit count and 100 would wrap, hence the 128-bit type.
    auto percent = static_cast<unsigned __int128>(received) * 100 / *total;
    // The cap comes before the narrowing: 101 of 100 gives 100, and a quotient above 255 would
    // otherwise be cut to a wrong small number.
    return static_cast<std::uint8_t>(std::min<unsigned __int128>(percent, 100));
}

web::Response routes::update::update_page(const state::AppState& state, web::Request& request)
{
    // A query that cannot be read is answered with the reader's own error, before the update's
    // state is looked at.
    auto query = web::forms::read_query<web::forms::NextForm>(request);
    if (!query)
        return std::move(query).error();
    // The frame is built only for a page, so that a redirect leaves a pending flash for the page it leads to.
    return std::visit(base::Overloaded{
                          [&](const ports::UpdateIdle&) { return web::Response::see_other(back_path(query->next)); },
                          [&](const ports::UpdateDownloading& download) {
                              return downloading_page(state, request, back_path(query->next), download);
                          },
                          [&](const ports::UpdateInstalling&) {
                              return installing_page(state, request, back_path(query->next));
                          },
                          [&](const ports::UpdateFailed&) {
                              // Cleared as well as reported: if the failure stayed, the next visit
                              // to this page would set the same flash again.
                              state.updates->clear_failure();
                              state::set_flash(state, {"launcher-update-failed", false});
                              return web::Response::see_other(back_path(query->next));
                          },
                      },
                      state.updates->progress());
}

web::Response routes::update::install_update(const state::AppState& state, web::Request& request)
{
    auto form = web::forms::read_form<web::forms::NextForm>(request);
    if (!form)
        return std::move(form).error();
    // Worked out once, since the path is needed whether the update starts, is already running or
    // is refused.
    std::string back = back_path(form->next);
    // A second press of the button, or another window, joins the update in progress instead of
    // asking for a new start and getting a refusal.
    if (ports::under_way(state.updates->progress()))
        return redirect_to_update(back);
    // The player sees only a general message, so the exact error goes to the log before the
    // redirect back.
    if (auto installed = state.updates->start_install(); !installed) {
        spdlog::warn("update.install: launcher update installation failed error={}",
                     ports::to_string(installed.error()));
        state::set_flash(state, refusal_flash(installed.error()));
        return web::Response::see_other(std::move(back));
    }
    // The path goes along so that the update page can return there once nothing is under way.
    return redirect_to_update(back);
}

web::Response routes::update::cancel_update(const state::AppState& state, web::Request& request)
{
    auto form = web::forms::read_form<web::forms::NextForm>(request);
    if (!form)
        return std::move(form).error();
    std::string back = back_path(form->next);
    // The result of the call decides, not an earlier look at the progress, as the download may end
    // in between. With nothing to cancel, the update page shows what is going on or leads back by
    // itself.
    if (!state.updates->cancel_download())
        return redirect_to_update(back);
    spdlog::info("update.cancel: the player cancelled the update's download");
    state::set_flash(state, {"launcher-update-cancelled", false});
    return web::Response::see_other(std::move(back));
}
