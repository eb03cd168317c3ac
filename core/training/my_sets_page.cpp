#include "core/training/my_sets_page.h"
#include "core/game_art/readers.h"

#include "core/error/api_errors.h"
#include "core/http/flash_for_api_error.h"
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

#include "web/forms/extract.h"

#include "i18n/localizer.h"

#include "contract/client/arenas.h"

#include "base/utf8.h"
#include "base/white_space.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>

namespace {

constexpr std::string_view my_sets_path = "/dashboard/my-sets";
// Both lists in one page each; the service's first 200 are shown, and the page says how many more it holds.
constexpr std::uint32_t most_sets = 200;

contract::SetListQuery list_query(const routes::training::SetListQuery& query, contract::ListSection section)
{
    auto api = routes::training::sets::api_list_query(query, section);
    api.page = 1;
    api.per_page = most_sets;
    return api;
}

// The sets the service says it holds past those it sent.
std::uint64_t sets_not_sent(const contract::SetListResponse& list)
{
    return list.total > list.items.size() ? list.total - list.items.size() : 0;
}

} // namespace

web::Response routes::training::my_sets::my_sets_view(const state::AppState& state, web::page::LoadedPage page,
                                                      std::string name, ::training::views::FieldMessages errors,
                                                      unsigned status, std::optional<std::string_view> text)
{
    const SetListQuery query = sets::read_list_query(text);
    const auto& api = page.context.api;
    auto [filters, built, saved] = web::page::load_all(
        state.runtime, [&] { return ::training::filters::fetch_filters(*state.filters, *state.api, api); },
        [&] { return contract::client::arenas::list_sets(*state.api, api, list_query(query, contract::ListSection::mine)); },
        [&] { return contract::client::arenas::list_sets(*state.api, api, list_query(query, contract::ListSection::saved)); });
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
    std::vector<::training::sets::SetCard> cards;
    if (*own) {
        view.built_more = sets_not_sent(**own);
        cards = ::training::sets::set_cards((*own)->items, (*own)->items.size(), localizer, maps, player, categories);
    }
    const std::size_t own_count = cards.size();
    if (*kept) {
        view.saved_more = sets_not_sent(**kept);
        auto more = ::training::sets::set_cards((*kept)->items, (*kept)->items.size(), localizer, maps, player,
                                                categories);
        cards.insert(cards.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    ::game_art::map_art_url(*state.game_art, cards);
    // One showcase question for the posters of both lists, then the lists apart again.
    page.frame.showcase = ::training::posters::fill_posters(state, api, cards, ::training::posters::showcase_answers(state));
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
    // The refusal stands under the name the player typed, which the page keeps, rather than on a fresh page.
    const auto* api_error = created.error().get_if<contract::ApiError::Api>();
    spdlog::info("training.my_sets: creating a set was refused status={} code={}", api_error->status,
                 api_error->problem.code);
    ::training::views::FieldMessages errors;
    errors["name"].push_back(i18n::localizer::text(localizer, *refusal));
    for (const auto& [field, messages] : api_error->problem.errors) {
        if (field == "Name" || field == "name")
            errors["name"].insert(errors["name"].end(), messages.begin(), messages.end());
    }
    return my_sets_view(state, std::move(*loaded), std::move(form->name), std::move(errors), api_error->status,
                        std::nullopt);
}
