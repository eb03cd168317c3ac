// GET /dashboard/matches: the library on this computer joined with the matches the web service reports, with the
// download service's state of each reported Valve match, the library's progress and the storage line;
// GET /dashboard/matches/rows, the rows of that list that changed since the page's script last drew them; and
// GET /dashboard/matches/chunk, the rows of the list that the page names by their numbers.
#include "core/matches/list_page.h"

#include "core/matches/download/downloader.h"
#include "core/matches/join.h"
#include "core/matches/joined_rows.h"
#include "core/matches/library.h"
#include "core/matches/list_chunks.h"
#include "core/matches/list_view.h"
#include "core/matches/routes.h"
#include "core/matches/templates/list.h"
#include "core/matches/templates/list_row.h"
#include "core/training/filters_cache.h"

#include "platform/free_memory.h"

#include "core/game_art/game_art_cache.h"
#include "core/game_art/readers.h"
#include "core/ports/map_art.h"
#include "core/http/api_context.h"
#include "core/page/language_context.h"
#include "core/page/load_all.h"
#include "core/page/loading.h"
#include "core/page/render.h"
#include "core/session/session.h"
#include "core/error/api_errors.h"

#include "contract/client/valve.h"
#include "i18n/texts.h"

#include "base/json/writer.h"
#include "base/decimal.h"
#include "base/percent_encoding.h"
#include "base/watch.h"
#include "web/json_answer.h"

#include <boost/asio/post.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <span>
#include <utility>

namespace {

using matches::join::PlayedMatch;

// The reported Valve matches with a demo state, against the download service, the downloads folder and the
// library's list of demos gone at their source. One short lock per look-up.
matches::DownloadsView download_context(const state::AppState& state, const std::vector<PlayedMatch>& played)
{
    matches::DownloadsView view;
    if (!state.downloads)
        return view;
    matches::download::Downloader& downloads = *state.downloads;
    view.current = downloads.snapshot();
    for (const PlayedMatch& match : played) {
        if (match.source != replay::Source::valve || !match.demo_state ||
            *match.demo_state == contract::MatchDemoState::unknown)
            continue;
        if (downloads.is_queued(match.id))
            view.queued.insert(match.id);
        if (auto failure = downloads.failure(match.id))
            view.failures.emplace(match.id, std::move(*failure));
        if (auto partial = downloads.partial_progress(match.source_match_id))
            view.partials.emplace(match.source_match_id, *partial);
        if (matches::is_source_gone(*state.matches, replay::Source::valve, match.source_match_id))
            view.gone.insert(match.source_match_id);
    }
    return view;
}

// The map pictures of the rows, as the game's art holds them now.
matches::MapArt map_art(const state::AppState& state)
{
    if (!state.game_art)
        return [](const std::string&) { return std::optional<std::string>(); };
    return [&art = *state.game_art](const std::string& map) -> std::optional<std::string> {
        if (!game_art::load_picture(art, map))
            return std::nullopt;
        if (auto stamp = art.port().package_stamp())
            return "/game/maps/" + map + "/art.png?b=" + game_art::safe_file_name(*stamp);
        return std::nullopt;
    };
}

// The list of the library's matches joined with `played`, its rows made in the language of `localizer` with the
// pictures of the maps, taking the rows of the list kept again where they may: those of a list made in the same
// language whose matches stayed the same.
matches::MatchListView library_list(const state::AppState& state,
                                    const std::shared_ptr<const i18n::Localizer>& localizer, matches::ListFilter filter,
                                    std::vector<PlayedMatch> played, matches::Reported completeness,
                                    std::span<const contract::MapFilter> maps)
{
    matches::DownloadsView downloads = download_context(state, played);
    // The revision before the entries: a change between the two is sent again rather than missed.
    matches::LibraryStatus status = matches::library_status(*state.matches);
    matches::ListInputs inputs;
    inputs.filter = std::move(filter);
    inputs.rows = matches::joined_rows(*state.matches, std::move(played));
    inputs.reported = completeness;
    inputs.picking = state.matches->picking.load();
    inputs.looking_again = state.matches->looking_again.load();
    inputs.status = std::move(status);
    inputs.used_bytes = matches::copy_usage(*state.matches).used_bytes;
    inputs.settings = matches::settings(*state.matches);
    inputs.now = base::Timestamp::now();

    const matches::MapArt art = map_art(state);
    matches::RowContext context{localizer, maps, inputs.status.current, inputs.settings.watch_downloads, downloads,
                                &art};
    std::shared_ptr<const matches::BuiltList> kept = *state.matches->built_list.lock();
    const bool same_language = kept && kept->localizer == localizer;
    matches::MatchListView view =
        matches::list_view(context, std::move(inputs), same_language ? &kept->view.rows : nullptr);
    matches::number_rows(*state.matches->row_numbers.lock(), view);
    return view;
}

// What the web service says for one build of the list: the maps' titles and the matches the player played, with
// how complete that list of matches was.
struct Reports {
    ::training::filters::SharedFilters filters;
    std::vector<PlayedMatch> played;
    matches::Reported completeness = matches::Reported::complete;
};

// The maps and the player's matches, asked of the service at once; the refused session of the list of matches as
// the error that ends the page as signed out. A list of matches not had otherwise reads as unknown.
base::Result<Reports, web::WebError> ask_service(const state::AppState& state,
                                                 const contract::client::RequestContext& api)
{
    contract::MatchListQuery asked;
    asked.limit = 100;
    auto [filters, reported] = web::page::load_all(
        state.runtime, [&] { return ::training::filters::fetch_filters(*state.filters, *state.api, api); },
        [&] { return contract::client::valve::list_matches(*state.api, api, asked); });
    Reports out;
    out.filters = std::move(filters);
    if (reported) {
        for (const contract::PlayerMatch& match : reported->items) {
            if (auto record = matches::join::from_player_match(match))
                out.played.push_back(std::move(*record));
        }
        out.completeness = reported->next_before ? matches::Reported::newest : matches::Reported::complete;
        if (state.downloads)
            state.downloads->set_match_ids(reported->items);
    } else {
        const auto* refused = reported.error().get_if<contract::ApiError::Api>();
        if (refused && refused->status == 401)
            return base::unexpected(web::error::from_api_error(reported.error()));
        spdlog::warn("matches.list: the player's matches could not be asked for error={}",
                     reported.error().to_string());
        out.completeness = matches::Reported::unknown;
    }
    return out;
}

// The longest a visit waits for the list being built ahead: past it the visit builds its own beside it.
constexpr std::chrono::seconds most_wait_for_list_ahead{5};

// The list's view as the page and the rows answer draw it, the rows' pictures included; the refused session of the
// service's list of matches ends the page as signed out.
base::Result<matches::MatchListView, web::WebError> build_list(const state::AppState& state,
                                                               const web::page::PageContext& page,
                                                               const std::shared_ptr<const i18n::Localizer>& localizer,
                                                               matches::ListFilter filter)
{
    // A library still reading its index is said to be so, without a wait for it or a question to the service.
    if (auto opening = state.matches->opening())
        return ::matches::opening_view(*localizer, filter, *opening);
    // Without the account the library is shown as it stands, for the player it last had, and the service that did
    // not answer is asked nothing more.
    if (page.account_unavailable)
        return library_list(state, localizer, std::move(filter), {}, matches::Reported::unknown, {});
    routes::matches::note_player(state, page.me);
    Reports reports = TRY(ask_service(state, page.api));
    // The list built ahead is this one while nothing changed: taken once it is done, or mended for what changed.
    if (!state.matches->making_list_ahead.wait_until([](bool making) { return !making; },
                                                     most_wait_for_list_ahead))
        spdlog::warn("matches.list: the list built ahead took too long; the visit builds its own");
    std::span<const contract::MapFilter> maps;
    if (reports.filters)
        maps = reports.filters->maps;
    return library_list(state, localizer, std::move(filter), std::move(reports.played), reports.completeness, maps);
}

// The answer of the rows route: the stamps' revision, whether the library is still at work, the count of rows, the
// summary and progress lines, the room the demo copies take, and each changed row's HTML with the key of the row that follows it (null for the
// last), in list order.
base::Result<std::string, web::WebError> rows_json(const matches::MatchListView& view,
                                                   const matches::StampedRows& stamped, const std::string& prefix,
                                                   const std::string& back_path)
{
    base::json::Writer writer;
    writer.begin_object();
    writer.key("revision").integer(stamped.revision);
    writer.key("busy").boolean(view.busy);
    writer.key("opening").boolean(view.opening);
    writer.key("count").integer(view.rows.size());
    writer.key("summary").string(view.summary);
    writer.key("storage").string(view.storage.used_text);
    writer.key("progress");
    if (view.progress)
        writer.string(*view.progress);
    else
        writer.null();
    writer.key("rows").begin_array();
    // The rows are made again a chunk at a time: a list whose every row changed is not held whole twice over.
    const std::span<const std::size_t> changed(stamped.changed);
    std::vector<matches::MatchRow> made;
    for (std::size_t i = 0; i < changed.size(); ++i) {
        if (i % matches::rows_per_chunk == 0)
            made = view.rows.made_rows(changed.subspan(i, std::min(matches::rows_per_chunk, changed.size() - i)));
        const std::size_t at = changed[i];
        auto html = web::page::render_template(
            matches::templates::render_list_row,
            matches::ListRowView{made[i % matches::rows_per_chunk], view.texts, prefix, back_path, view.number(at),
                                 at + 1, view.rows.size()});
        if (!html)
            return base::unexpected(std::move(html.error()));
        writer.begin_object();
        writer.key("key").string(std::to_string(view.number(at)));
        writer.key("before");
        if (at + 1 < view.rows.size())
            writer.string(std::to_string(view.number(at + 1)));
        else
            writer.null();
        writer.key("html").string(*html);
        writer.end_object();
    }
    writer.end_array();
    writer.end_object();
    auto text = std::move(writer).finish();
    if (!text)
        return base::unexpected(web::Unexpected{});
    return std::move(*text);
}

// The place of a list about to be built among those built, taken before it reads anything.
std::uint64_t begin_list(const state::AppState& state)
{
    return state.matches->list_builds.fetch_add(1) + 1;
}

// Keeps the list as built for the chunks asked after it, at the library's revision its view was built from, unless
// one begun after it was kept meanwhile.
std::shared_ptr<const matches::BuiltList> keep_built(const state::AppState& state, std::uint64_t begun,
                                                     std::shared_ptr<const i18n::Localizer> localizer,
                                                     std::string filter, matches::MatchListView view)
{
    const std::uint64_t revision = view.revision;
    matches::BuiltList list = matches::built_list(localizer->code(), std::move(filter), revision, std::move(view), begun);
    list.localizer = std::move(localizer);
    auto built = std::make_shared<const matches::BuiltList>(std::move(list));
    std::shared_ptr<const matches::BuiltList> before;
    {
        auto kept = state.matches->built_list.lock();
        before = *kept;
        ::matches::keep_built_list(*kept, built);
    }
    // The list let go is freed on the pool, neither under the lock nor before the answer: at thousands of rows that
    // takes milliseconds. A list of another filter or language held rows of its own, which go back to the system
    // with it, where the allocator kept their pages: a visit of each filter of a list of thousands left its rows'
    // room behind, tens of megabytes.
    const bool another = before && (before->filter != built->filter || before->language != built->language);
    if (before && state.runtime)
        boost::asio::post(state.runtime->blocking_executor(), [before = std::move(before), another]() mutable {
            const bool alone = before.use_count() == 1;
            before.reset();
            if (alone && another)
                platform::give_back_free_memory();
        });
    return built;
}

// An answer of the list for the page's script: made in the session's context and the launcher's language, and
// never stored.
template <typename Make>
web::Response script_answer(const state::AppState& state, web::Request& request, Make make)
{
    auto context = web::page::load_local_context(request, state);
    web::Response answer = [&] {
        if (!context)
            return web::into_response(std::move(context.error()));
        return make(*context, web::page::language_context(i18n::texts::current_texts(*state.texts),
                                                          state::locale(state)));
    }();
    answer.headers.set("cache-control", "no-store");
    return answer;
}

} // namespace

web::Response routes::matches::list_page(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_local_page(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    const std::uint64_t begun = begin_list(state);
    std::shared_ptr<const i18n::Localizer> localizer = loaded->frame.language.localizer;
    ::matches::ListFilter asked = ::matches::decode_filter_query(request.query());
    std::string filter = ::matches::encode_filter_query(asked);
    auto made = build_list(state, loaded->context, localizer, std::move(asked));
    if (!made)
        return web::into_response(std::move(made.error()));
    if (made->opening) {
        MatchListPage page{std::move(loaded->frame), std::move(loaded->context.me), "matches", std::move(*made)};
        return web::page::render_answer(::matches::templates::render_list, page);
    }
    made->rows_revision = ::matches::stamp_rows(*state.matches->row_stamps.lock(), made->rows,
                                                std::numeric_limits<std::uint64_t>::max())
                              .revision;
    MatchListPage page{std::move(loaded->frame), std::move(loaded->context.me), "matches", std::move(*made)};
    web::Response answer = web::page::render_answer(::matches::templates::render_list, page);
    keep_built(state, begun, std::move(localizer), std::move(filter), std::move(page.view));
    return answer;
}

web::Response routes::matches::list_rows(const state::AppState& state, web::Request& request)
{
    return script_answer(state, request, [&](const web::page::PageContext& context,
                                             const web::page::LanguageContext& language) {
        std::uint64_t since = 0;
        bool drawn_opening = false;
        for (const auto& [key, value] : base::form_urldecode(request.query())) {
            if (key == "since")
                since = base::parse_decimal(value, std::numeric_limits<std::uint64_t>::max()).value_or(0);
            else if (key == "opening")
                drawn_opening = value == "1";
        }
        ::matches::ListFilter filter = ::matches::decode_filter_query(request.query());
        // The forms of a row come back to the list as the page shows it.
        std::string back_path = ::matches::encode_filter_query(filter);
        // A page drawn while the library was read loads again once it is open: it is told so, with no list built for
        // it (every row of which would be new to it).
        if (drawn_opening && !state.matches->opening()) {
            ::matches::MatchListView open_now;
            open_now.busy = true;
            ::matches::StampedRows unchanged;
            unchanged.revision = since;
            auto json = rows_json(open_now, unchanged, language.link_prefix, back_path);
            if (!json)
                return web::into_response(std::move(json.error()));
            return web::json_answer(std::move(*json));
        }
        const std::uint64_t begun = begin_list(state);
        auto made = build_list(state, context, language.localizer, std::move(filter));
        if (!made)
            return web::into_response(std::move(made.error()));
        // No rows yet, and the stamps stay as the page last had them.
        if (made->opening) {
            ::matches::StampedRows unchanged;
            unchanged.revision = since;
            auto json = rows_json(*made, unchanged, language.link_prefix, back_path);
            if (!json)
                return web::into_response(std::move(json.error()));
            return web::json_answer(std::move(*json));
        }
        ::matches::StampedRows stamped = ::matches::stamp_rows(*state.matches->row_stamps.lock(), made->rows, since);
        auto json = rows_json(*made, stamped, language.link_prefix, back_path);
        if (!json)
            return web::into_response(std::move(json.error()));
        keep_built(state, begun, language.localizer, std::move(back_path), std::move(*made));
        return web::json_answer(std::move(*json));
    });
}

web::Response routes::matches::list_chunk(const state::AppState& state, web::Request& request)
{
    return script_answer(state, request, [&](const web::page::PageContext& context,
                                             const web::page::LanguageContext& language) {
        std::optional<std::vector<std::uint64_t>> keys;
        for (const auto& [key, value] : base::form_urldecode(request.query())) {
            if (key != "keys")
                continue;
            // Named twice is as malformed as a number that is no number.
            if (keys)
                return web::Response::empty(400);
            keys = ::matches::read_chunk_names(value);
            if (!keys)
                return web::Response::empty(400);
        }
        if (!keys)
            return web::Response::empty(400);
        ::matches::ListFilter filter = ::matches::decode_filter_query(request.query());
        std::string back_path = ::matches::encode_filter_query(filter);
        const std::uint64_t revision = ::matches::library_status(*state.matches).revision;
        std::shared_ptr<const ::matches::BuiltList> built = *state.matches->built_list.lock();
        if (!built || !::matches::builds(*built, language.code, back_path, revision)) {
            const std::uint64_t begun = begin_list(state);
            auto made = build_list(state, context, language.localizer, std::move(filter));
            if (!made)
                return web::into_response(std::move(made.error()));
            built = keep_built(state, begun, language.localizer, back_path, std::move(*made));
        }
        auto json = ::matches::chunk_answer(*built, *keys, *state.matches->row_numbers.lock(), language.link_prefix,
                                            back_path);
        if (!json)
            return web::into_response(web::Unexpected{});
        return web::json_answer(std::move(*json));
    });
}

void routes::matches::make_list_ahead(const state::AppState& state)
{
    std::optional<std::string> token = state.session->token();
    if (!token)
        return;
    const std::uint64_t begun = begin_list(state);
    web::page::LanguageContext language =
        web::page::language_context(i18n::texts::current_texts(*state.texts), state::locale(state));
    // The maps' titles and the player's matches as the page will have them: the page's own asks then find them
    // unchanged, and take the joined rows and the rows made from them as they are.
    auto context = web::api_context(language.code, std::move(token), std::nullopt, state.visitor_country);
    auto reports = ask_service(state, context);
    // A refused session: the page will show the player signed out, and no list.
    if (!reports)
        return;
    // Up for the library's part alone, which asks nothing of the network: a visit never waits on a service that is
    // slow to answer the build ahead. Down again however the build ends, so that no visit waits for one that is over.
    state.matches->making_list_ahead.set(true);
    struct Done {
        base::Watch<bool>& making;
        ~Done() { making.set(false); }
    } done{state.matches->making_list_ahead};
    std::span<const contract::MapFilter> maps;
    if (reports->filters)
        maps = reports->filters->maps;
    ::matches::MatchListView view = library_list(state, language.localizer, {}, std::move(reports->played),
                                                 reports->completeness, maps);
    // Stamped as the page stamps the rows it draws: the first visit's rows are then found as they were stamped,
    // without a look at each by its key.
    view.rows_revision =
        ::matches::stamp_rows(*state.matches->row_stamps.lock(), view.rows, std::numeric_limits<std::uint64_t>::max())
            .revision;
    keep_built(state, begun, language.localizer, "/dashboard/matches", std::move(view));
}
