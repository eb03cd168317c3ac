/*
 * Builds the page of a single set from its document and the lists around it. set_page loads the
 * page and passes on the id and the query; build_set_page fetches the document, loads everything
 * else together and decides which failures end the page. set_page_view then turns the loaded data
 * into texts, cards and links without calling the service. Afterwards build_set_page adds the
 * menus, the viewer and the posters, which need further answers or the query.
 */
#include "core/training/set_page.h"

#include "core/cards/map_label.h"
#include "core/error/api_errors.h"
#include "core/page/load_all.h"
#include "core/page/render.h"
#include "core/page/sections.h"
#include "core/showcase/poster.h"
#include "core/training/arena_cards.h"
#include "core/training/copies.h"
#include "core/training/filters_cache.h"
#include "core/training/list_rules.h"
#include "core/training/play_options.h"
#include "core/training/posters.h"
#include "core/training/showcase/set_viewer.h"
#include "core/training/templates/set.h"

#include "web/forms/extract.h"

#include "contract/client/arenas.h"
#include "contract/json_readers.h"

#include "base/white_space.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <span>

namespace {

// The member's text trimmed, or none when it is missing or not a text.
std::optional<std::string> trimmed_text(const base::json::Object* document, std::string_view name)
{
    // Accepts a null document, so callers can pass the result of get_if without testing it first.
    const auto* value = document ? document->find(name) : nullptr;
    const auto* text = value ? value->get_if<std::string>() : nullptr;
    if (!text)
        return std::nullopt;
    return std::string(base::trim_white_space(*text));
}

// The viewer's chapters are the set's first arenas.
constexpr std::size_t viewer_chapters = 20;

// The order of the tests decides where a set belongs when several fit: the player's own set is
// under "my-sets" even if it has a team, and a team's set is under "team" even if it is official.
// Without a summary nothing more is known and "sets" is used.
std::string_view section_of(const std::optional<contract::SetSummary>& summary, bool own)
{
    if (own)
        return "my-sets";
    if (!summary)
        return "sets";
    if (summary->team)
        return "team";
    return summary->official ? "sets" : "community";
}

} // namespace

// The summary may be none, and `filters` and `runs` may be null; the page is then built with less
// on it. `arenas` holds the arenas that could be loaded, which may be fewer than the document
// names.
training::views::SetPage routes::training::sets::set_page_view(web::page::PageFrame frame, contract::Me me,
                                                               const base::Uuid& id, const base::json::Value& document,
                                                               const std::optional<contract::SetSummary>& summary,
                                                               const std::vector<contract::ArenaSummary>& arenas,
                                                               const contract::TrainingFilters* filters,
                                                               const RunsByArena* runs)
{
    const i18n::Localizer& localizer = *frame.language.localizer;
    const std::string player = me.steam.steam_id64;
    const auto* object = document.get_if<base::json::Object>();
    ::training::views::SetPage view;
    view.id = id.to_string();

    auto owner = trimmed_text(object, "Owner");
    // The test for an empty owner keeps a document with a blank owner from matching a player whose
    // id is empty as well.
    view.own = owner && !owner->empty() && *owner == player;
    std::vector<std::string> ids = read_arena_ids(document);
    // The set's own document, as the service keeps it: its texts are the service's, cut as its records' are.
    view.name = contract::cut_shown_text(trimmed_text(object, "Name").value_or(""), contract::text_limits::title).text;
    // A description of nothing but white space counts as none. For a long one the number of
    // characters cut off is kept beside the text.
    if (auto description = trimmed_text(object, "Description"); description && !description->empty()) {
        contract::ShownText shown = contract::cut_shown_text(*description, contract::text_limits::description);
        view.description = std::move(shown.text);
        view.description_left_out = shown.characters_left_out;
    }

    for (const auto& arena : arenas)
        view.cards.push_back(::training::cards::arena_card(frame, arena, filters, runs, player));
    // Compares the arenas the set names with those that were loaded: 5 ids and 3 cards report 2
    // missing. Both sizes are unsigned, so without the test a difference below zero would wrap to
    // a huge number.
    if (ids.size() > view.cards.size())
        view.missing_text = i18n::localizer::text_with_numbers(
            localizer, "set-arenas-missing", {{"count", static_cast<double>(ids.size() - view.cards.size())}});

    std::span<const contract::MapFilter> maps;
    if (filters)
        maps = filters->maps;
    std::vector<std::string> labels;
    // Duplicates are found by label, not by map, so two maps with the same label are named once.
    // The labels keep the order of the arenas: A, B, A gives A, B.
    for (const auto& arena : arenas) {
        std::string label = ::training::map_label(maps, arena.map);
        if (std::find(labels.begin(), labels.end(), label) == labels.end())
            labels.push_back(std::move(label));
    }
    view.maps = ::training::join_map_labels(labels);

    // Without a summary these members keep their defaults, and the rest of the page is unaffected.
    if (summary) {
        view.official = summary->official;
        if (!summary->official)
            view.author = summary->owner_name;
        view.saved = summary->saved;
        view.saves_text = i18n::localizer::text_with_numbers(localizer, "set-saves",
                                                             {{"count", static_cast<double>(summary->saves)}});
        if (summary->team) {
            const auto& name = summary->team->name;
            // A team without a name, or with a blank one, gets the general team title so that the
            // label is not empty.
            view.team_label = name && !base::is_blank(*name) ? *name : i18n::localizer::text(localizer, "team-title");
        }
        view.vote = ::training::cards::set_vote_box(*summary, player);
    }
    // Owning the set is not the only way to edit it: the service can also allow it through the
    // summary, and without a summary ownership alone decides.
    view.can_edit = view.own || (summary && summary->may_change);

    const std::string base = "/dashboard/sets/" + view.id;
    view.save_path = base + "/save";
    view.unsave_path = base + "/unsave";
    view.copy_path = base + "/copy";
    view.copy_to_team_path = base + "/copy-to-team";
    view.edit_path = "/dashboard/my-sets/" + view.id;
    view.report_path = frame.language.link_prefix + base + "/report";
    // Counts the ids in the document, including arenas that could not be loaded, so it fits
    // together with the text about the missing ones.
    view.arenas_text =
        i18n::localizer::text_with_numbers(localizer, "set-arenas", {{"count", static_cast<double>(ids.size())}});
    if (object)
        view.how = ::training::play_option_texts(::training::read_play_options(*object), localizer);
    else
        view.how = ::training::play_option_texts({}, localizer);

    std::string_view section = section_of(summary, view.own);
    view.section = std::string(section);
    // The four words are all sections of the dashboard.
    view.dashboard = web::page::section_by_name(section).value_or(web::page::DashboardSection{});
    // Moved at the end because the cards and the report link above read the frame.
    view.frame = std::move(frame);
    view.me = std::move(me);
    return view;
}

base::Result<std::string, web::WebError> routes::training::sets::build_set_page(const state::AppState& state,
                                                                                web::page::LoadedPage page,
                                                                                std::string_view id_text,
                                                                                std::optional<std::string_view> query)
{
    // The id is parsed before the first call, so a malformed one answers not found without asking
    // the service.
    auto id = base::Uuid::parse(id_text);
    if (!id)
        return base::unexpected(web::NotFound{});
    const auto& api = page.context.api;
    auto fetched = contract::client::arenas::get_set(*state.api, api, *id, std::nullopt);
    if (!fetched)
        return base::unexpected(web::error::from_api_error(fetched.error()));
    const auto* document = std::get_if<contract::client::SetDocument>(&*fetched);
    if (!document)
        return base::unexpected(web::Unexpected{});
    const auto* object = document->set.get_if<base::json::Object>();
    // Worked out here because the load of the teams below needs it before there is a view.
    // set_page_view applies the same rule to the same document, so a change to one has to be made
    // in the other.
    auto owner = object && object->find("Owner") ? object->find("Owner")->get_if<std::string>() : nullptr;
    bool own = owner && base::trim_white_space(*owner) == page.context.me.steam.steam_id64 &&
               !base::trim_white_space(*owner).empty();
    std::vector<std::string> ids = read_arena_ids(document->set);

    const i18n::Localizer& localizer = *page.frame.language.localizer;
    // The document had to come first because the arenas are loaded by the ids in it; the remaining
    // loads do not need each other's results. The filters are not checked below, since the view
    // can do without them.
    auto [filters, summary, arenas, runs, choices, teams] = web::page::load_all(
        state.runtime, [&] { return ::training::filters::fetch_filters(*state.filters, *state.api, api); },
        [&] { return load_set_list(*state.api, api, *id); }, [&] { return load_set_arenas(*state.api, api, ids); },
        [&] { return load_my_runs(*state.api, api); },
        [&]() -> base::Result<std::vector<SetChoice>, contract::ApiError> {
            auto loaded = load_team_sets(*state.api, api, state.runtime);
            // Only a lost session fails the page; the menus go without the player's sets otherwise.
            const auto* refused = loaded ? nullptr : loaded.error().get_if<contract::ApiError::Api>();
            // `refused` is also null for a failure that carries no status, so that kind is logged
            // here and replaced by an empty list. A 401 is passed on and ends the page at the
            // check of `choices`.
            if (!loaded && !(refused && refused->status == 401)) {
                spdlog::warn("training.sets: the teams' sets could not be read error={}", loaded.error().to_string());
                return std::vector<SetChoice>();
            }
            return loaded;
        },
        [&] { return copies::load_my_teams(*state.api, api, localizer, own); });
    // When several loads fail, the order of these checks decides which error the player sees. A
    // summary that was read but holds nothing is not a failure.
    if (!summary)
        return base::unexpected(web::error::from_api_error(summary.error()));
    if (!arenas)
        return base::unexpected(web::error::from_api_error(arenas.error()));
    if (!runs)
        return base::unexpected(std::move(runs.error()));
    if (!choices)
        return base::unexpected(web::error::from_api_error(choices.error()));
    if (!teams)
        return base::unexpected(std::move(teams.error()));

    std::optional<std::string> view_key = web::forms::read_view_query(query);
    page.frame.showcase = false;
    // A copy, so the poster requests further down do not read from `page` once its parts have been
    // moved out.
    const contract::client::RequestContext api_context = page.context.api;

    // The runs can be read successfully and still hold none, which the view receives as null.
    auto view = set_page_view(std::move(page.frame), std::move(page.context.me), *id, document->set, *summary,
                              *arenas, filters.get(), runs->has_value() ? &**runs : nullptr);
    view.own_sets = std::move(*choices);
    view.teams = std::move(*teams);
    // The viewer leads with the first arenas' start pictures, opened on the arena the view query names; the rows
    // then carry their places so that the strip's numbers find them, and their posters: the leading rows' from the
    // viewer's answers, the others' asked for.
    if (!view.cards.empty() && ::training::posters::showcase_enabled(state)) {
        auto answer = ::training::posters::showcase_answers(state);
        // One chapter is made for each ask, and set_page_view made one card for each arena in the
        // same order, so index i means the same arena in `asks`, `data.chapters` and `view.cards`.
        // A set of 25 arenas gives 20 asks and leaves cards 21 to 25 for the separate poster call.
        std::vector<::showcase::ShowcaseAsk> asks = arena_asks(*arenas, viewer_chapters);
        ::training::showcase::SetPageData data;
        for (std::size_t i = 0; i < asks.size(); ++i) {
            const auto& card = view.cards[i];
            data.chapters.push_back({card.id, card.name, card.map, static_cast<std::int32_t>(card.revision)});
        }
        data.states = answer(asks, api_context);
        // Counts all cards, not just the chapters, so 25 arenas are 25 here although the viewer
        // holds 20.
        data.arena_count = view.cards.size();
        data.title = view.name;
        // Without any answers there is no viewer, and the cards keep neither positions nor posters
        // from this block.
        if (!data.states.empty()) {
            view.viewer = ::training::showcase::set_viewer(localizer, data, view_key, "/dashboard/game");
            view.frame.showcase = true;
            // Every card gets a position, counted from 1, including those past the viewer's last
            // chapter.
            for (std::size_t i = 0; i < view.cards.size(); ++i)
                view.cards[i].position = i + 1;
            std::vector<std::pair<::showcase::ShowcaseAsk, ::showcase::ShowcaseEntryState>> answers;
            // The answers may be fewer than the asks, so pairing stops at the shorter list. The
            // loop after it still covers each ask and finds its poster by the ask, not by the
            // index.
            for (std::size_t i = 0; i < std::min(asks.size(), data.states.size()); ++i)
                answers.emplace_back(asks[i], data.states[i]);
            for (std::size_t i = 0; i < asks.size(); ++i)
                view.cards[i].poster = ::showcase::poster_slot(answers, asks[i], "arena:" + view.cards[i].id,
                                                               view.cards[i].map);
            // The cards after the asked ones get their posters here through the same `answer`. The
            // size test skips the call when the viewer already covers the whole set.
            if (view.cards.size() > asks.size())
                ::training::posters::fill_arena_posters(state, api_context,
                                                        std::span(view.cards).subspan(asks.size()), answer);
        }
    }
    return web::page::render_template(::training::templates::render_set, view);
}

web::Response routes::training::sets::set_page(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    std::optional<std::string_view> query = request.query_if_any();
    // A missing id becomes empty text, which build_set_page turns away as not found.
    std::string id(request.param("id").value_or(""));
    auto page = build_set_page(state, std::move(*loaded), id, query);
    if (!page)
        return web::into_response(std::move(page.error()));
    return web::page::html_answer(std::move(*page));
}
