/*
 * Builds the page of a single zeduva. zeduva_page takes the ids from the request, and zeduva_view
 * loads the data, fills the view and renders it. The arena's members come from the service's list
 * and the zeduva itself from the document kept by the showcase; if either is missing, the page
 * ends in an error. Labels, radar, viewer and posters are extras whose absence only leaves their
 * part out. The loaded page is used throughout and its members are moved into the view at the very
 * end.
 */
#include "core/training/zeduva_page.h"

#include "core/training/posters.h"
#include "core/training/radar.h"
#include "core/training/showcase/zeduva_viewer.h"
#include "core/training/zeduva_facts.h"
#include "core/training/zeduva_views.h"
#include "core/game_art/readers.h"

#include "core/cards/map_label.h"
#include "core/cards/set_cards.h"
#include "core/error/api_errors.h"
#include "core/http/links.h"
#include "core/page/digested_api_context.h"
#include "core/page/load_all.h"
#include "core/page/render.h"
#include "core/page/sections.h"
#include "core/training/filters_cache.h"
#include "core/training/templates/zeduva.h"

#include "web/forms/extract.h"

#include "contract/client/arenas.h"

#include "base/overloaded.h"
#include "base/white_space.h"

#include <chrono>
#include <variant>

namespace {

using routes::training::zeduvas::document_error;

// Returns the id of a text, not the text. A throw without a click counts as a left click.
std::string_view click_text_id(const std::optional<arena::ThrowClick>& click)
{
    switch (click.value_or(arena::ThrowClick::Left)) {
    case arena::ThrowClick::Left:
        return "zeduva-click-left";
    case arena::ThrowClick::Right:
        return "zeduva-click-right";
    case arena::ThrowClick::Both:
        return "zeduva-click-both";
    }
    // Reached only by a value outside the enumerators, since the switch returns for each of them.
    return "zeduva-click-left";
}

// The radar with this one throw marked, linking to the zeduva's own page.
std::optional<training::radar::RadarView> throw_on_radar(const state::AppState& state,
                                                         const web::page::PageFrame& frame,
                                                         const contract::ZeduvaSummary& zeduva,
                                                         const training::cards::ZeduvaRow& row)
{
    // A mark needs both ends of the throw, so a zeduva without a target gets no radar at all.
    if (!zeduva.stand || !zeduva.target || !state.game_art)
        return std::nullopt;
    game_art::GameArtCache& art = *state.game_art;
    auto radar = game_art::load_radar(art, zeduva.map);
    // Two things are tested: that the load gave a result, and that this result holds a radar. Both
    // are dereferenced below.
    if (!radar || !*radar)
        return std::nullopt;
    const std::string& prefix = frame.language.link_prefix;
    training::radar::RadarRow mark;
    mark.arena_id = zeduva.arena_id;
    mark.zeduva_id = zeduva.zeduva_id;
    // The zeduva's own name may be missing, so the arena's name goes along as the fallback.
    mark.name = zeduva.name.value_or("");
    mark.fallback_name = zeduva.arena_name;
    mark.stand = zeduva.stand;
    // Only the first two coordinates of the target are kept, while the stand position is passed
    // whole.
    mark.target = std::array<double, 2>{(*zeduva.target)[0], (*zeduva.target)[1]};
    mark.link = prefix + row.href;
    training::radar::PictureAddress pictures = [&art](std::string_view map, std::string_view level) {
        return game_art::radar_level_url(art, map, level);
    };
    // Built from the same two ids as the only row, so the selection means this very throw.
    const std::string key = zeduva.arena_id + ":" + zeduva.zeduva_id;
    return training::radar::level_views({.radar = (*radar)->info,
                                         .map = zeduva.map,
                                         .rows = std::span(&mark, 1),
                                         .selected = key,
                                         .localizer = *frame.language.localizer,
                                         .picture_address = pictures,
                                         .base = prefix});
}

} // namespace

// Maps why a document could not be had to the page's error: one that is gone or unusable reads as
// "not found", a refusal as "unauthorized", and the rest as the service being unreachable.
web::WebError routes::training::zeduvas::document_error(::showcase::FetchMiss miss)
{
    switch (miss) {
    case ::showcase::FetchMiss::Gone:
    case ::showcase::FetchMiss::Unusable:
        return web::NotFound{};
    case ::showcase::FetchMiss::Refused:
        return web::Unauthorized{};
    case ::showcase::FetchMiss::Unreadable:
    case ::showcase::FetchMiss::Failed:
        return web::ApiUnreachable{};
    }
    return web::ApiUnreachable{};
}

base::Result<std::string, web::WebError> routes::training::zeduvas::zeduva_view(
    const state::AppState& state, web::page::LoadedPage page, std::string_view arena_id, std::string_view zeduva_id,
    std::optional<std::string_view> query)
{
    // Checked before any load starts, so a request without a usable context costs no call to the
    // service.
    auto context = web::page::digested_api_context(page.context.api);
    if (!context)
        return base::unexpected(web::Unauthorized{});
    // The zeduva lives only in the arena's document, which the showcase fetches and keeps.
    if (!state.showcase)
        return base::unexpected(web::NotFound{});
    const auto& api = page.context.api;
    // Asks the list for this one id, which is why a page size of 1 is enough. The answer is still
    // searched by id below rather than taken on position.
    contract::ArenaListQuery lookup;
    lookup.ids = std::string(arena_id);
    lookup.per_page = 1;
    const std::string arena_key(arena_id);
    // The three loads are handed over together, so none may use another's result. They capture
    // `lookup`, `arena_key` and `context` by reference, so these have to be declared outside the
    // call.
    auto [filters, listed, document] = web::page::load_all(
        state.runtime, [&] { return ::training::filters::fetch_filters(*state.filters, *state.api, api); },
        [&] { return contract::client::arenas::list_arenas(*state.api, api, lookup); },
        [&] {
            return ::showcase::entry_task(*state.showcase, *state.api, arena_key, *context,
                                          std::chrono::steady_clock::now(), ::showcase::FetchMode::Page);
        });
    // The list's error is answered before a document miss. Failed filters are no error, and the
    // page then goes on without labels.
    if (!listed)
        return base::unexpected(web::error::from_api_error(listed.error()));
    auto arena_at = std::find_if(listed->items.begin(), listed->items.end(),
                                 [&](const contract::ArenaSummary& item) { return item.id == arena_id; });
    if (arena_at == listed->items.end())
        return base::unexpected(web::NotFound{});
    const contract::ArenaSummary& arena = *arena_at;
    if (const auto* miss = std::get_if<::showcase::FetchMiss>(&document))
        return base::unexpected(document_error(*miss));
    // `document` owns what `kept` refers to, and the zeduva found below points into it as well, so
    // it has to stay alive until the page is rendered.
    const ::showcase::KeptDocument& kept = *std::get<::showcase::documents::Shared>(document);

    // A disabled zeduva is treated like an unknown id and answers "not found".
    const arena::Zeduva* zeduva = find_zeduva(kept.arena, zeduva_id);
    if (!zeduva)
        return base::unexpected(web::NotFound{});
    // Kept apart from this zeduva's own summary because it is also the base for the records of the
    // others.
    const contract::ZeduvaSummary base_summary = arena_part(arena);
    auto summary = zeduva_facts(base_summary, *zeduva);
    if (!summary)
        return base::unexpected(web::NotFound{});
    // May be null; the uses below either pass it on as it is or test it first.
    const contract::TrainingFilters* labels = filters.get();
    ::training::cards::ZeduvaRow row = ::training::cards::zeduva_row(*summary, labels);

    const i18n::Localizer& localizer = *page.frame.language.localizer;
    ::training::views::ZeduvaPage view;
    for (const auto& other : other_zeduvas(base_summary, kept.arena, zeduva->id))
        view.others.push_back(::training::cards::zeduva_row(other, labels));
    view.map_view = throw_on_radar(state, page.frame, *summary, row);

    // A blank note is dropped, but any other is shown as written, without trimming.
    if (zeduva->note && !base::is_blank(*zeduva->note))
        view.note = *zeduva->note;
    std::optional<std::string> landing;
    // The remark exists only for a zeduva without a target. Its wording depends on view.note, so
    // the note has to be set before this point.
    if (!zeduva->target)
        landing = i18n::localizer::text(localizer,
                                        view.note ? "showcase-landing-by-hand" : "showcase-landing-unchecked");

    // The viewer shows the zeduva's pictures as the showcase has them now; the page's script follows the entry
    // until they are drawn.
    const std::optional<std::int32_t> revision = arena.revision;
    // Made once and used twice, for this zeduva's viewer and for the posters of the others.
    auto answers = ::training::posters::showcase_answers(state);
    if (::training::posters::showcase_enabled(state)) {
        const ::showcase::ShowcaseAsk ask{arena.id, zeduva->id, ::showcase::Part::all, revision};
        auto rows = answers(std::span(&ask, 1), api);
        // One ask was sent, so the first row is its answer. Without a row the page is shown with
        // no viewer.
        if (!rows.empty()) {
            auto view_key = web::forms::read_view_query(query);
            // Only a view of the text in `landing`, which is declared outside this block and so
            // outlives the call below.
            std::optional<std::string_view> remark;
            if (landing)
                remark = *landing;
            view.viewer = ::training::showcase::zeduva_viewer({.localizer = localizer,
                                                               .state = rows[0],
                                                               .ask = ask,
                                                               .heading = row.map,
                                                               .game_address = "/dashboard/game",
                                                               .view = view_key,
                                                               .landing = remark,
                                                               .grenade = row.grenade,
                                                               .technique = row.technique});
        }
    }
    // Runs after `others` is filled, and all of them take the same arena's revision. The result is
    // stored first because calling it inside the || below would skip the posters whenever there is
    // a viewer.
    bool posters = ::training::posters::fill_zeduva_posters(state, api, view.others, revision, answers);
    page.frame.showcase = view.viewer.has_value() || posters;

    auto section = web::page::section_by_name("zeduvas");
    if (!section)
        return base::unexpected(web::NotFound{});
    view.section = "zeduvas";
    view.heading = *section;
    view.title = row.title;
    view.arena_id = arena.id;
    view.zeduva_id = zeduva->id;
    view.map = row.map;
    // Without loaded filters the label is looked up in an empty list, so a category is still
    // passed through category_label.
    if (arena.category) {
        std::span<const contract::DictionaryLabel> categories;
        if (labels)
            categories = labels->categories;
        view.category = ::training::sets::category_label(categories, *arena.category);
    }
    view.official = arena.official;
    view.grenade = row.grenade;
    view.technique = row.technique;
    view.click = std::string(click_text_id(zeduva->click));
    view.arena_name = arena.name;
    view.arena_href = "/dashboard/arenas/" + web::encode_path_segment(arena.id);
    // From here on the page's members are moved away. The radar, the showcase answers and the
    // posters read them, so those steps have to stay above.
    view.me = std::move(page.context.me);
    view.frame = std::move(page.frame);
    return web::page::render_template(::training::templates::render_zeduva, view);
}

web::Response routes::training::zeduvas::zeduva_page(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto arena_id = request.param("arena_id");
    auto zeduva_id = request.param("zeduva_id");
    // Both ids are required. The page context is loaded before this check, so its failure is
    // answered first.
    if (!arena_id || !zeduva_id)
        return web::into_response(web::NotFound{});
    auto page = zeduva_view(state, std::move(*loaded), *arena_id, *zeduva_id, request.query_if_any());
    if (!page)
        return web::into_response(std::move(page.error()));
    return web::page::html_answer(std::move(*page));
}
