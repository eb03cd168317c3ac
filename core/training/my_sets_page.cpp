#include "core/training/my_sets_page.h"
#include "core/game_art/readers.h"

#include "core/error/api_errors.h"
#include "core/http/flash_for_api_error.h"
#include "core/http/redirect_with_flash.h"
#include "core/page/load_all.h"
#include "core/page/render.h"
#include "core/page/sections.h"
#include "core/training/builder_forms.h"
#include "core/training/builder_rules.h"
#include "core/training/filter_bar.h"
#include "core/training/filters_cache.h"
#include "core/training/list_query.h"
#include "core/training/posters.h"
#include "core/training/templates/my_sets.h"
#include "core/training/templates/my_sets_cards.h"

#include "web/forms/extract.h"

#include "i18n/localizer.h"

#include "contract/client/arenas.h"

#include "base/decimal.h"
#include "base/utf8.h"
#include "base/white_space.h"

#include "i18n/texts.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>

namespace {

using ::training::views::cards_sent_first;
using ::training::views::later_cards_batch;
using ::training::views::most_listed_sets;
// The service's page 1 of batches of this size is the cards sent in place, its later pages the later batches.
static_assert(later_cards_batch == cards_sent_first);

constexpr std::string_view my_sets_path = "/dashboard/my-sets";
constexpr std::string_view later_cards_path = "/dashboard/my-sets/cards/";

// A list's cards of service page `page`, a batch in size.
contract::SetListQuery list_query(const routes::training::SetListQuery& query, contract::ListSection section,
                                  std::uint32_t page)
{
    auto api = routes::training::sets::api_list_query(query, section);
    api.page = page;
    api.per_page = static_cast<std::uint32_t>(later_cards_batch);
    return api;
}

// The sets the service says it holds past those the list shows.
std::uint64_t sets_not_listed(const contract::SetListResponse& list)
{
    return list.total > most_listed_sets ? list.total - most_listed_sets : 0;
}

// The sets the service holds for a list: its total, or those it sent where it said fewer.
std::uint64_t held(const contract::SetListResponse& list)
{
    return std::max<std::uint64_t>(list.total, list.items.size());
}

// The filters a later batch labels its cards with. The page that named the batch read them for its language a
// moment before, and it has a batch for every 24 cards: the kept copy serves them all, and the service is asked only
// when no copy is kept for the language (it changed since, or the page could not read them).
::training::filters::SharedFilters batch_filters(const state::AppState& state,
                                                 const contract::client::RequestContext& api)
{
    if (auto kept = ::training::filters::cached_filters(*state.filters, api.accept_language.value_or(""));
        kept && kept->filters)
        return kept->filters;
    return ::training::filters::fetch_filters(*state.filters, *state.api, api);
}

// The addresses of a list's later batches, each with the page's own query so that they hold the cards the page's
// filter chose and send their forms back to the page as it stands.
std::vector<std::string> later_card_urls(const std::string& prefix, std::string_view list, std::uint64_t total,
                                         std::uint32_t first_page, std::optional<std::string_view> query)
{
    std::vector<std::string> urls;
    for (const auto& batch : routes::training::my_sets::later_card_batches(total, first_page)) {
        std::string url = prefix + std::string(later_cards_path) + std::string(list) + "/" + std::to_string(batch.page);
        if (query && !query->empty())
            url += "?" + std::string(*query);
        urls.push_back(std::move(url));
    }
    return urls;
}

} // namespace

std::vector<routes::training::my_sets::LaterCards>
routes::training::my_sets::later_card_batches(std::uint64_t total, std::uint32_t first_page)
{
    std::vector<LaterCards> batches;
    const std::uint64_t listed = std::min<std::uint64_t>(total, most_listed_sets);
    for (std::uint64_t page = std::max<std::uint32_t>(first_page, 1); (page - 1) * later_cards_batch < listed; ++page)
        batches.push_back(*later_card_batch(page));
    return batches;
}

std::optional<routes::training::my_sets::LaterCards> routes::training::my_sets::later_card_batch(std::uint64_t page)
{
    // Past most_listed_sets no page is a batch, and (page - 1) * later_cards_batch cannot wrap.
    if (page < 1 || page > most_listed_sets)
        return std::nullopt;
    const std::uint64_t first = (page - 1) * later_cards_batch;
    if (first >= most_listed_sets)
        return std::nullopt;
    return LaterCards{static_cast<std::uint32_t>(page),
                      static_cast<std::size_t>(std::min<std::uint64_t>(later_cards_batch, most_listed_sets - first))};
}

web::Response routes::training::my_sets::my_sets_view(const state::AppState& state, web::page::LoadedPage page,
                                                      std::string name, ::training::views::FieldMessages errors,
                                                      unsigned status, std::optional<std::string_view> text)
{
    const SetListQuery query = sets::read_list_query(text);
    const auto& api = page.context.api;
    auto [filters, built, saved] = web::page::load_all(
        state.runtime, [&] { return ::training::filters::fetch_filters(*state.filters, *state.api, api); },
        [&] { return contract::client::arenas::list_sets(*state.api, api, list_query(query, contract::ListSection::mine, 1)); },
        [&] { return contract::client::arenas::list_sets(*state.api, api, list_query(query, contract::ListSection::saved, 1)); });
    auto own = web::page::optional_part(std::move(built), "own sets");
    if (!own)
        return web::into_response(std::move(own.error()));
    auto kept = web::page::optional_part(std::move(saved), "saved sets");
    if (!kept)
        return web::into_response(std::move(kept.error()));

    const i18n::Localizer& localizer = *page.frame.language.localizer;
    std::span<const contract::MapFilter> maps;
    std::span<const contract::DictionaryLabel> categories;
    if (filters) {
        maps = filters->maps;
        categories = filters->categories;
    }
    ::training::views::MySetsPage view;
    const std::string& player = page.context.me.steam.steam_id64;
    view.built_failed = !own->has_value();
    view.saved_failed = !kept->has_value();
    const std::string& prefix = page.frame.language.link_prefix;
    std::vector<::training::sets::SetCard> cards;
    if (*own) {
        view.built_more = sets_not_listed(**own);
        view.built_later = later_card_urls(prefix, "built", held(**own), 2, text);
        cards = ::training::sets::set_cards((*own)->items, cards_sent_first, localizer, maps, player, categories);
    }
    const std::size_t own_count = cards.size();
    if (*kept) {
        view.saved_more = sets_not_listed(**kept);
        // Below a list of own sets that fills the first screens, the saved ones are out of sight: their first
        // batch comes later too, and the page holds the first screens' cards only.
        const bool in_place = view.built_later.empty();
        view.saved_later = later_card_urls(prefix, "saved", held(**kept), in_place ? 2 : 1, text);
        if (in_place) {
            auto more = ::training::sets::set_cards((*kept)->items, cards_sent_first, localizer, maps, player,
                                                    categories);
            cards.insert(cards.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
        }
    }
    ::game_art::map_art_url(*state.game_art, cards);
    // One showcase question for the posters of both lists, then the lists apart again. The later cards bring
    // their own slots, which the showcase's script follows as they come in.
    page.frame.showcase = ::training::posters::fill_posters(state, api, cards, ::training::posters::showcase_answers(state))
                          || (view.has_later_cards() && ::training::posters::showcase_enabled(state));
    view.saved.assign(std::make_move_iterator(cards.begin() + static_cast<std::ptrdiff_t>(own_count)),
                      std::make_move_iterator(cards.end()));
    cards.resize(own_count);
    view.built = std::move(cards);

    view.filters = ::training::filters::list_filters(localizer, page.frame.language.link_prefix + std::string(my_sets_path),
                                                     query, filters.get(), contract::ListSection::mine);
    view.filtered = query.filtered();
    auto section = web::page::section_by_name("my-sets");
    if (!section)
        return web::into_response(web::NotFound{});
    view.heading = *section;
    view.name = std::move(name);
    view.errors = std::move(errors);
    view.me = std::move(page.context.me);
    view.frame = std::move(page.frame);
    return web::page::render_answer(::training::templates::render_my_sets, view, status);
}

web::Response routes::training::my_sets::my_sets_page(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    std::optional<std::string_view> query = request.query_if_any();
    return my_sets_view(state, std::move(*loaded), "", {}, 200, query);
}

web::Response routes::training::my_sets::later_cards(const state::AppState& state, web::Request& request)
{
    const std::string list = std::string(request.param("list").value_or(""));
    const bool built = list == "built";
    if (!built && list != "saved")
        return web::into_response(web::NotFound{});
    const auto batch = later_card_batch(base::parse_decimal(request.param("page").value_or("")).value_or(0));
    if (!batch)
        return web::into_response(web::NotFound{});
    auto context = web::page::load_context(request, state);
    if (!context)
        return web::into_response(std::move(context.error()));
    const std::optional<std::string_view> text = request.query_if_any();
    const SetListQuery query = sets::read_list_query(text);
    const auto& api = context->api;
    const auto section = built ? contract::ListSection::mine : contract::ListSection::saved;
    auto [filters, sets] = web::page::load_all(
        state.runtime, [&] { return batch_filters(state, api); },
        [&] { return contract::client::arenas::list_sets(*state.api, api, list_query(query, section, batch->page)); });
    if (!sets)
        return web::into_response(web::error::from_api_error(sets.error()));

    // The cards' forms come back to the page they are put into, as the page's own request named it.
    std::string page_path(my_sets_path);
    if (text && !text->empty())
        page_path += "?" + std::string(*text);
    web::page::PageFrame frame = web::page::page_frame(
        web::page::language_context(i18n::texts::current_texts(*state.texts), state::locale(state)), std::nullopt,
        std::nullopt, std::move(page_path), state.config->version, web::page::update_offer(*state.updates));
    frame.desktop = state.server_play->supported();
    const i18n::Localizer& localizer = *frame.language.localizer;
    std::span<const contract::MapFilter> maps;
    std::span<const contract::DictionaryLabel> categories;
    if (filters) {
        maps = filters->maps;
        categories = filters->categories;
    }
    const std::size_t count = std::min(batch->count, sets->items.size());
    ::training::views::LaterCardsAnswer view{
        .frame = std::move(frame),
        .cards = ::training::sets::set_cards(sets->items, count, localizer, maps, context->me.steam.steam_id64,
                                             categories),
        .variant = built ? ::training::views::CardVariant::compact : ::training::views::CardVariant::full,
    };
    ::game_art::map_art_url(*state.game_art, view.cards);
    ::training::posters::fill_posters(state, api, view.cards, ::training::posters::showcase_answers(state));
    web::Response answer = web::page::render_answer(::training::templates::render_my_sets_cards, view);
    answer.headers.set("cache-control", "no-store");
    return answer;
}

web::Response routes::training::my_sets::create_set(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto form = web::forms::read_form<web::forms::NewSetForm>(request);
    if (!form)
        return std::move(form).error();
    const i18n::Localizer& localizer = *loaded->frame.language.localizer;
    std::string_view name = base::trim_white_space(form->name);
    if (name.empty() || base::utf8_character_count(name) > ::training::builder::max_name) {
        ::training::views::FieldMessages errors;
        errors["name"].push_back(i18n::localizer::text(localizer, "builder-error-name"));
        return my_sets_view(state, std::move(*loaded), std::move(form->name), std::move(errors), 422, std::nullopt);
    }
    base::json::Object body;
    body.insert_or_assign("Name", std::string(name));
    body.insert_or_assign("ArenaIds", base::json::Array());
    auto created = contract::client::arenas::create_set(*state.api, loaded->context.api, base::json::Value(std::move(body)));
    if (created)
        return web::Response::see_other(std::string(my_sets_path) + "/" + created->id.to_string());
    static constexpr std::array<std::string_view, 1> codes{"set.invalid"};
    auto refusal = web::flash_for_api_error(created.error(), codes);
    if (!refusal)
        return web::into_response(web::error::from_api_error(created.error()));
    // The refusal shows once on the list, in the player's language; the service's own words for its fields are
    // codes, never shown to a player.
    const auto* api_error = created.error().get_if<contract::ApiError::Api>();
    spdlog::info("training.my_sets: creating a set was refused status={} code={}", api_error->status,
                 api_error->problem.code);
    return web::redirect_with_flash(state, *refusal, std::nullopt, my_sets_path);
}
