/*
 * Loads what the training pages need from the service and brings it into the shape they use. The
 * functions differ in how they treat a failure: some pass it on, while the player's runs and the
 * teams' sets are logged and done without, unless the service answered 401. That status is passed
 * on by each load, as it concerns the player's session and not one list. A missing part is told
 * from an empty one by an empty optional.
 */
#include "core/training/page_loads.h"

#include "core/error/api_errors.h"
#include "core/page/load_all.h"
#include "core/training/list_rules.h"

#include "contract/client/arenas.h"
#include "contract/client/runs.h"

#include "base/log_entry.h"
#include "base/utf8.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

constexpr std::uint32_t most_runs = 500;
constexpr std::size_t most_set_arenas = 200;

// True only for a 401 the service answered with; an error without an answer, such as a failed
// connection, is not one.
bool is_unauthorized(const contract::ApiError& error)
{
    const auto* refused = error.get_if<contract::ApiError::Api>();
    return refused && refused->status == 401;
}

routes::training::sets::SetChoice choice_of(const contract::SetSummary& set)
{
    std::optional<base::Uuid> team;
    if (set.team)
        team = set.team->id;
    return {set.id.to_string(), set.name, team};
}

// The cap on a set's arenas also serves as the page size here, so at most 200 sets of a section
// are asked for, without a second page.
contract::SetListQuery section_list(contract::ListSection section)
{
    contract::SetListQuery query;
    query.section = section;
    query.per_page = static_cast<std::uint32_t>(most_set_arenas);
    return query;
}

} // namespace

base::Result<std::optional<contract::SetSummary>, contract::ApiError> routes::training::sets::load_set_list(
    const contract::client::ApiClient& client, const contract::client::RequestContext& context, const base::Uuid& set)
{
    // Asks the list for a single id, so a set the service does not list comes back as an empty
    // optional and not as an error.
    contract::SetListQuery query;
    query.ids = set.to_string();
    query.per_page = 1;
    auto listed = TRY(contract::client::arenas::list_sets(client, context, query));
    // The id is compared even though one set was asked for, so an answer holding another set
    // counts as not found.
    auto found = std::find_if(listed.items.begin(), listed.items.end(), [&](const auto& item) { return item.id == set; });
    if (found == listed.items.end())
        return std::optional<contract::SetSummary>();
    return std::optional<contract::SetSummary>(std::move(*found));
}

base::Result<std::optional<routes::training::sets::RunsByArena>, web::WebError> routes::training::sets::load_my_runs(
    const contract::client::ApiClient& client, const contract::client::RequestContext& context)
{
    contract::RunListQuery query;
    query.limit = most_runs;
    auto runs = contract::client::runs::list_runs(client, context, query);
    if (!runs) {
        // A 401 must end the page's load, while any other failure gives an empty optional: the
        // page can then tell unknown runs from a player without runs, who gets an empty map.
        if (is_unauthorized(runs.error()))
            return base::unexpected(web::WebError(web::Unauthorized{}));
        spdlog::warn("training.sets: the player's runs could not be read error={}", runs.error().to_string());
        return std::optional<RunsByArena>();
    }
    RunsByArena cleared;
    // One cleared run is enough, in whatever order they come: false, true, false for an arena ends
    // as true. An arena with failed runs only is kept as false, while one without runs has no
    // entry.
    for (const auto& run : *runs)
        cleared[run.arena_id] = cleared[run.arena_id] || run.cleared;
    return std::optional<RunsByArena>(std::move(cleared));
}

base::Result<std::vector<contract::ArenaSummary>, contract::ApiError> routes::training::sets::load_set_arenas(
    const contract::client::ApiClient& client, const contract::client::RequestContext& context,
    const std::vector<std::string>& ids)
{
    // Of the first ids, those that may name an arena: a longer one is said and left out, and finds nothing, as an id
    // the service does not have.
    std::vector<std::string> asked_ids;
    std::string asked;
    // The limit counts positions in the set, not ids asked for: of 201 ids with one too long among
    // the first 200, 199 are asked for and the last one does not move up.
    for (std::size_t i = 0; i < std::min(ids.size(), most_set_arenas); ++i) {
        if (contract::client::arenas::is_past_arena_ids(ids[i])) {
            spdlog::warn("training.sets: an arena id of the set is longer than an arena id may be; it is not asked "
                         "for id={} characters={} limit={}",
                         base::log_quoted(ids[i]), base::utf8_character_count(ids[i]),
                         contract::client::arenas::most_arena_id_characters);
            continue;
        }
        // The comma goes in only once something is there, so a skipped first id leaves none at the
        // front: a skipped id, "a" and "b" give "a,b".
        if (!asked.empty())
            asked += ',';
        asked += ids[i];
        asked_ids.push_back(ids[i]);
    }
    // Without this, a set with no usable id would send a list query whose ids are empty; it is
    // answered here without a request.
    if (asked_ids.empty())
        return std::vector<contract::ArenaSummary>();
    contract::ArenaListQuery query;
    query.ids = std::move(asked);
    query.per_page = static_cast<std::uint32_t>(most_set_arenas);
    auto listed = TRY(contract::client::arenas::list_arenas(client, context, query));
    // Keyed by id because the service's order need not be the set's. emplace keeps the first of
    // two arenas with the same id, and arenas_in_set_order empties the map as it goes, so it
    // serves one call only.
    std::map<std::string, contract::ArenaSummary> by_id;
    for (auto& arena : listed.items)
        by_id.emplace(arena.id, std::move(arena));
    // Ids past the first 200 were not asked for, so they find nothing here either.
    return arenas_in_set_order(asked_ids, by_id);
}

base::Result<std::vector<routes::training::sets::SetChoice>, contract::ApiError>
routes::training::sets::load_team_sets(const contract::client::ApiClient& client,
                                       const contract::client::RequestContext& context, base::Runtime* runtime)
{
    // At once, in a join of their own inside the page's: with hundreds of sets each answer is some 150 KB to read,
    // and one after the other they were the longest of an arena page's loads.
    auto list = [&](contract::ListSection section) {
        return contract::client::arenas::list_sets(client, context, section_list(section));
    };
    auto [own, team] = web::page::load_all(
        runtime, [&] { return list(contract::ListSection::mine); }, [&] { return list(contract::ListSection::team); });
    // The 401 is looked for before the own list is judged. Any other failure of the team list
    // costs only its rows, whereas a failed own list fails the whole load.
    if (!team && is_unauthorized(team.error()))
        return base::unexpected(std::move(team.error()));
    if (!team)
        spdlog::warn("training.sets: the teams' sets could not be read error={}", team.error().to_string());
    if (!own)
        return base::unexpected(std::move(own.error()));
    return team_set_rows(own->items, team ? team->items : std::vector<contract::SetSummary>());
}

// The first list is taken whole and the second filtered, so the order of the arguments matters:
// own sets first, team sets second. A set found in both lists would give two rows, as nothing is
// compared between them.
std::vector<routes::training::sets::SetChoice> routes::training::sets::team_set_rows(
    const std::vector<contract::SetSummary>& first, const std::vector<contract::SetSummary>& second)
{
    std::vector<SetChoice> choices;
    for (const auto& set : first)
        choices.push_back(choice_of(set));
    // A team set the player may not change would only be refused by the service once picked.
    for (const auto& set : second)
        if (set.may_change)
            choices.push_back(choice_of(set));
    return choices;
}

base::Result<routes::training::builder::LoadedSetDocument, web::WebError> routes::training::builder::load_set_document(
    const contract::client::ApiClient& client, const contract::client::RequestContext& context, const base::Uuid& set)
{
    auto fetched = contract::client::arenas::get_set(client, context, set, std::nullopt);
    if (!fetched)
        return base::unexpected(web::error::from_api_error(fetched.error()));
    // The answer can hold something other than a document; that leaves nothing to show, so it
    // becomes an unexpected error.
    auto* document = std::get_if<contract::client::SetDocument>(&*fetched);
    if (!document)
        return base::unexpected(web::WebError(web::Unexpected{}));
    // The set and its etag come from the same answer and are handed on together, so the tag
    // belongs to exactly this state of the set.
    return LoadedSetDocument{std::move(document->set), std::move(document->etag)};
}
