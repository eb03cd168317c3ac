/*
 * Answers the overlay's home and connect pages and draws the notices that replace them. Both pages
 * take their frame first, then load the player, and turn a failed load into a notice through
 * notice_for_load_error and notice_page. After that they copy the built-in samples, fill a page
 * struct with the helpers of the cards and render it. A page moves its frame into that struct, so
 * the notices that need the frame's language come before the move.
 */
#include "core/overlay/pages.h"

#include "core/config/core_config.h"
#include "core/overlay/forms.h"
#include "core/overlay/samples.h"
#include "core/overlay/templates/connect.h"
#include "core/overlay/templates/home.h"
#include "core/overlay/templates/notice.h"
#include "core/page/language_context.h"
#include "core/page/loading.h"
#include "core/page/render.h"
#include "web/forms/extract.h"

#include "base/overloaded.h"
#include "html/render.h"
#include "i18n/texts.h"

#include <optional>

namespace {

using routes::overlay::Notice;
using routes::overlay::NoticeKind;

// Keys of the title and text, which notice_page translates, and the icon's name. The views point
// at string literals and so stay valid after the call.
struct NoticeTexts {
    std::string_view title;
    std::string_view text;
    std::string_view icon;
};

// `local`: the service's address is on this computer, where nothing answering means its program is not running.
NoticeTexts notice_texts(NoticeKind kind, bool local)
{
    switch (kind) {
    case NoticeKind::SignedOut:
        return {"overlay-signed-out-title", "overlay-signed-out", "user"};
    case NoticeKind::Unreachable:
        // Whether the service is local matters for this kind alone; the others ignore it.
        if (local)
            return {"overlay-offline-local-title", "overlay-offline-local", "server"};
        return {"overlay-offline-title", "overlay-offline", "server"};
    case NoticeKind::Offline:
        return {"overlay-offline-title", "overlay-offline", "server"};
    case NoticeKind::Update:
        return {"overlay-update-title", "overlay-update", "bolt"};
    case NoticeKind::NotFound:
        return {"overlay-not-found-title", "overlay-not-found", "info"};
    case NoticeKind::Error:
        return {"overlay-error-title", "overlay-error", "life-buoy"};
    }
    // Reached for a value that is none of the enumerators, which a cast could produce. With no
    // default label in the switch, compilers can still warn about an enumerator left out.
    return {"overlay-error-title", "overlay-error", "life-buoy"};
}

// The overlay's frame in a language the caller chose (a notice answers in the language of the page it replaces).
web::page::OverlayFrame frame_in(const state::AppState& state, std::string_view language)
{
    // Takes the texts current at this moment, so a notice uses whatever set is loaded when it is
    // drawn.
    return {web::page::language_context(i18n::texts::current_texts(*state.texts), language),
            state::pending_flag(state)};
}

// The player, or the notice answer that stands in for a player who cannot be loaded.
std::optional<web::Response> load_failure(const state::AppState& state, const web::Request& request,
                                          const web::page::OverlayFrame& frame)
{
    // The loaded player is dropped: the connect page shows nothing of the player and needs to know
    // just that loading works.
    auto context = web::page::load_context(request, state);
    if (context)
        return std::nullopt;
    Notice notice = routes::overlay::notice_for_load_error(context.error());
    return routes::overlay::notice_page(state, notice.kind, notice.status, frame.language.code);
}

} // namespace

Notice routes::overlay::notice_for_load_error(const web::WebError& error)
{
    // Taken out before the shared mapping, which would give 404 and tell the player that the page
    // does not exist.
    if (std::holds_alternative<web::NotFound>(error))
        return {NoticeKind::Error, 500};
    return notice_for_error(error);
}

web::Response routes::overlay::notice_page(const state::AppState& state, NoticeKind kind, unsigned status,
                                           std::string_view language)
{
    OverlayNoticePage page;
    page.overlay = frame_in(state, language);
    NoticeTexts texts = notice_texts(kind, config::service_on_this_computer(state.config->api_url));
    page.title = page.overlay.t(texts.title);
    page.text = page.overlay.t(texts.text);
    page.icon = texts.icon;
    page.open_launcher = kind != NoticeKind::NotFound;
    page.back_href = page.overlay.language.link_prefix + "/overlay";
    // The leading colons are needed: inside routes::overlay a plain "overlay" would find that
    // namespace, which is not where the templates live.
    auto text = html::render(::overlay::templates::render_notice, page);
    if (!text)
        return web::Response::empty(status);
    return web::page::html_answer(std::move(*text), status);
}

web::Response routes::overlay::overlay_page(const state::AppState& state, web::Request& request)
{
    web::page::OverlayFrame frame = web::page::overlay_frame(state);
    // A query that cannot be read ends the request here, before the player is loaded, and its
    // error is returned without drawing a notice.
    auto query = web::forms::read_query<web::forms::OverlayQuery>(request);
    if (!query)
        return std::move(query.error());
    auto context = web::page::load_context(request, state);
    if (!context) {
        Notice notice = notice_for_load_error(context.error());
        return notice_page(state, notice.kind, notice.status, frame.language.code);
    }
    // A local copy is enough, since the cards own their strings and their views (tone and steps)
    // point at literals, not into the samples.
    OverlaySamples samples = sample_entries();
    OverlayPage page;
    // From here on the frame is used through the page. The two references below are taken after
    // the move, so that they refer to the frame that gets rendered.
    page.overlay = std::move(frame);
    const i18n::Localizer& texts = *page.overlay.language.localizer;
    const std::string& prefix = page.overlay.language.link_prefix;
    page.greeting = greeting(texts, context->me);
    page.routines_href = prefix + "/overlay?tab=routines";
    page.bootcamps_href = prefix + "/overlay?tab=bootcamps";
    for (std::size_t i = 0; i < samples.routines.size(); ++i)
        page.routines.push_back(routine_card(texts, i, samples.routines[i]));
    for (const auto& bootcamp : samples.bootcamps)
        page.bootcamps.push_back(bootcamp_card(texts, bootcamp));
    // Both lists are built whichever tab is selected, so both counts are known on either tab.
    page.routine_count = page.routines.size();
    page.bootcamp_count = page.bootcamps.size();
    page.bootcamps_tab = query->tab && *query->tab == "bootcamps";
    return web::page::render_answer(::overlay::templates::render_home, page);
}

web::Response routes::overlay::play_page(const state::AppState& state, web::Request& request)
{
    web::page::OverlayFrame frame = web::page::overlay_frame(state);
    // Comes before the lookup, so when the player cannot be loaded, an unknown id gets the load
    // notice and not the 404.
    if (auto failed = load_failure(state, request, frame))
        return std::move(*failed);
    OverlaySamples samples = sample_entries();
    std::string_view kind = request.param("kind").value_or("");
    std::string_view id = request.param("id").value_or("");
    // Doubles as the sign of success: it stays empty for an unknown kind as well as for an unknown
    // id, and one check after the branches handles both.
    std::optional<OverlayRoutine> routine;
    std::string title;
    std::string_view kind_label;
    if (kind == "bootcamp") {
        if (auto bootcamp = find_bootcamp(samples, id)) {
            // A bootcamp plays its routine of the day under its own title. For "entry-week" the
            // title is the bootcamp's, while the routine shown is "mirage-a-execs" with 25 minutes
            // and 9 drills.
            routine = bootcamp->today;
            title = bootcamp->title;
            kind_label = "overlay-connect-kind-bootcamp";
        }
    } else if (kind == "routine") {
        routine = find_routine(samples, id);
        if (routine)
            title = routine->title;
        kind_label = "overlay-connect-kind-routine";
    }
    if (!routine)
        return notice_page(state, NoticeKind::NotFound, 404, frame.language.code);

    OverlayConnectPage page;
    // The notice above still needed the frame's language, so the move has to wait until the entry
    // is found.
    page.overlay = std::move(frame);
    const i18n::Localizer& texts = *page.overlay.language.localizer;
    page.kind_label = page.overlay.t(kind_label);
    page.title = std::move(title);
    page.routine_title = routine->title;
    page.routine_line = routine_line(texts, *routine);
    // The server line is part of the simulation: no server is looked for.
    page.server = i18n::localizer::text_with_args(texts, "overlay-server",
                                                  {{"region", "Frankfurt"}, {"ping", "18"}, {"tick", "128"}});
    page.cancel_href = page.overlay.language.link_prefix + "/overlay";
    // Taken from the routine's slug for a bootcamp too, which matches the tone on its card at
    // home.
    page.tone = tone(routine->slug);
    return web::page::render_answer(::overlay::templates::render_connect, page);
}
