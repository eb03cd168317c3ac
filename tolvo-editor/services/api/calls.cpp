/*
 * Runs the web calls, apart from redeem, as lambdas inside with_client, which takes the client and
 * context from the handle and turns a contract::ApiError into an ApiFailure. The list calls go
 * through read_pages, which keeps one such frame around all its pages and hands the rows to a
 * vector of the calling function. redeem checks the client itself, because its request must leave
 * the handle's token out. No state here outlives a call. The helpers at the end make no request
 * and only reshape rows, teams and JSON values.
 */
#include "tolvo-editor/services/api/calls.h"
#include "tolvo-editor/services/api/arena_calls.h"

#include "contract/client/account.h"
#include "contract/client/arenas.h"
#include "contract/client/teams.h"
#include "contract/client/training.h"
#include "base/white_space.h"
#include "base/json/writer.h"

#include <algorithm>
#include <unordered_set>

namespace editor::api {

namespace {

// Each list query must ask for this many rows itself, as read_pages hands the fetch only a page
// number.
constexpr std::uint32_t page_size = 200;
constexpr std::uint32_t last_page = 25;

// Pages 1 to 25 of a list, each row handed to `keep`, until a page is empty or the rows reach the list's total.
template <typename Fetch, typename Keep> CallResult<void> read_pages(const ApiHandle& handle, Fetch fetch, Keep keep)
{
    // One with_client call spans the whole loop, so every page goes out with the same client,
    // token and stop token. A page that fails ends the read with its error, but the rows of
    // earlier pages have already gone to `keep`, so the caller has to discard them if it wants all
    // or nothing.
    return with_client(handle, [&](const auto& client, const auto& context) -> base::Result<void, contract::ApiError> {
        std::uint64_t count = 0;
        for (std::uint32_t page = 1; page <= last_page; ++page) {
            auto answer = fetch(client, context, page);
            if (!answer)
                return base::unexpected(std::move(answer).error());
            const std::size_t n = answer->items.size();
            for (auto& item : answer->items)
                keep(std::move(item));
            // Rows count as received, whether or not `keep` holds on to them. With a total of 450
            // at 200 a page the count goes 200, 400, 450 and page 3 is the last. The test for an
            // empty page ends the loop when the total promises more rows than the pages deliver.
            count += n;
            if (n == 0 || count >= answer->total)
                break;
        }
        // Running past the last page is a success too: at 200 rows a page the read stops at 5,000
        // rows.
        return {};
    });
}

} // namespace

CallResult<contract::Me> get_me(const ApiHandle& handle)
{
    return with_client(handle, [](auto& client, auto& context) { return contract::client::get_me(client, context); });
}

CallResult<std::vector<contract::ArenaSummary>> list_arenas(const ApiHandle& handle)
{
    std::vector<contract::ArenaSummary> rows;
    // The order decides which row survives: dedupe_arena_rows keeps the first of an id, so an
    // arena listed under both mine and community keeps its row from mine.
    for (contract::ListSection section : {contract::ListSection::mine, contract::ListSection::team,
                                          contract::ListSection::official, contract::ListSection::community}) {
        auto read = read_pages(handle, [&](const auto& client, const auto& context, std::uint32_t page) {
            contract::ArenaListQuery query;
            query.section = section;
            query.page = page;
            query.per_page = page_size;
            return contract::client::arenas::list_arenas(client, context, query);
        }, [&](contract::ArenaSummary row) { rows.push_back(std::move(row)); });
        if (!read) {
            // A player on no team: the team section is simply empty.
            const std::uint16_t status = read.error().status;
            // Only the team section gets this leniency. The same status from another section, or
            // any other failure of the team section, ends the whole call, and the rows gathered so
            // far are dropped with it.
            if (section == contract::ListSection::team && (status == 400 || status == 404 || status == 422))
                continue;
            return base::unexpected(std::move(read).error());
        }
    }
    return dedupe_arena_rows(std::move(rows));
}

CallResult<FetchedDocument> get_arena_document(const ApiHandle& handle, const std::string& arena_id)
{
    auto fetched = with_client(handle, [&](auto& client, auto& context) {
        return contract::client::arenas::get_arena_document(client, context, arena_id, std::nullopt, std::nullopt);
    });
    if (!fetched)
        return base::unexpected(std::move(fetched).error());
    // The pointer leads into `fetched`, which therefore has to live until the parts are moved out
    // below. An answer that isn't a document carries nothing to return, so it becomes a failure
    // with a status and no message.
    auto* document = std::get_if<contract::client::ArenaDocument>(&*fetched);
    if (!document) {
        ApiFailure failure;
        failure.status = 304;
        return base::unexpected(std::move(failure));
    }
    return FetchedDocument{std::move(document->document), document->revision, std::move(document->rules_revision),
                           std::move(document->too_large_numbers)};
}

// Unlike list_arenas, this reads one section and passes every failure on, a refused team section
// included.
CallResult<std::vector<contract::SetSummary>> list_sets_with_arena(const ApiHandle& handle,
                                                                   const std::string& arena_id,
                                                                   contract::ListSection section)
{
    std::vector<contract::SetSummary> rows;
    auto read = read_pages(handle, [&](const auto& client, const auto& context, std::uint32_t page) {
        contract::SetListQuery query;
        query.section = section;
        query.arena = arena_id;
        query.page = page;
        query.per_page = page_size;
        return contract::client::arenas::list_sets(client, context, query);
    }, [&](contract::SetSummary row) {
        // A list that changes between two page requests can deliver a row twice, so an id already
        // kept is skipped. The search is linear in the rows kept, which the page limit holds to
        // 5,000 at most.
        if (std::none_of(rows.begin(), rows.end(), [&](const auto& kept) { return kept.id == row.id; }))
            rows.push_back(std::move(row));
    });
    if (!read)
        return base::unexpected(std::move(read).error());
    return rows;
}

CallResult<void> logout(const ApiHandle& handle)
{
    return with_client(handle, [](auto& client, auto& context) { return contract::client::logout(client, context); });
}

// with_client would fill the context from the handle, so the client is taken out here and given an
// empty context. That context also lacks the handle's stop token: a stop requested there doesn't
// abandon this call.
CallResult<contract::SessionResponse> redeem(const ApiHandle& handle, const std::string& code,
                                             const std::string& verifier)
{
    auto client = client_or_failure(handle);
    if (auto* failure = std::get_if<ApiFailure>(&client))
        return base::unexpected(std::move(*failure));
    auto session = contract::client::redeem_launcher_code(*std::get<const contract::client::ApiClient*>(client),
                                                          contract::client::RequestContext{}, code, verifier);
    if (!session)
        return base::unexpected(failure_from_api_error(session.error()));
    return std::move(*session);
}

CallResult<contract::ArenaSaved> copy_arena(const ApiHandle& handle, const std::string& arena_id,
                                            const std::optional<base::Uuid>& team)
{
    return with_client(handle, [&](auto& client, auto& context) {
        return contract::client::arenas::copy_arena(client, context, arena_id, team);
    });
}

CallResult<contract::SetSaved> create_set(const ApiHandle& handle, const base::json::Value& document)
{
    // The body is made before the client is looked at, so a document that can't be turned into one
    // fails here and no request goes out.
    auto body = request_body(document);
    if (!body)
        return base::unexpected(std::move(body).error());
    return with_client(handle, [&](auto& client, auto& context) {
        return contract::client::arenas::create_set(client, context, *body);
    });
}

CallResult<std::vector<TeamChoice>> team_choices(const ApiHandle& handle)
{
    auto teams = with_client(handle,
                             [](auto& client, auto& context) { return contract::client::get_my_teams(client, context); });
    if (!teams) {
        // This status is tested before the error is moved out, and any other failure still reaches
        // the caller.
        if (teams.error().status == 404)
            return std::vector<TeamChoice>{};
        return base::unexpected(std::move(teams).error());
    }
    std::vector<TeamChoice> choices;
    for (const contract::Team& team : teams->teams)
        if (team.library_open)
            choices.push_back(team_choice(team));
    return choices;
}

CallResult<contract::client::FiltersFetch> training_filters(const ApiHandle& handle,
                                                            const std::optional<std::string>& etag)
{
    // Both kinds of successful answer go back as they are; take_filters acts only on the one that
    // holds fresh filters.
    return with_client(handle, [&](auto& client, auto& context) {
        return contract::client::training::get_filters(client, context, etag.value_or(""));
    });
}

CallResult<contract::OwnerNoticeListResponse> staff_notices(const ApiHandle& handle)
{
    return with_client(handle, [](auto& client, auto& context) {
        return contract::client::training::list_notices(client, context, 1);
    });
}

CallResult<void> mark_notices_read(const ApiHandle& handle, const std::optional<std::vector<base::Uuid>>& ids)
{
    // An absent list and an empty one stay distinct on the way to the client.
    return with_client(handle, [&](auto& client, auto& context) {
        return contract::client::training::mark_notices_read(client, context, ids);
    });
}

TeamChoice team_choice(const contract::Team& team)
{
    TeamChoice choice;
    choice.id = team.id;
    if (team.name) {
        // A name of nothing but white space trims to nothing and leaves choice.name unset, so the
        // label falls through to the owner. A name " Red " gives both name and label "Red".
        std::string name(base::trim_white_space(*team.name));
        if (!name.empty())
            choice.name = name;
    }
    if (choice.name) {
        choice.label = *choice.name;
    } else {
        const auto& members = team.members.rows;
        // The first member marked as owner names the team; a team without such a row still gets a
        // label, so the label is never left unset.
        auto owner = std::find_if(members.begin(), members.end(), [](const auto& m) { return m.owner; });
        choice.label = owner != members.end() ? "team of " + owner->display_name : "a team";
    }
    return choice;
}

std::vector<contract::ArenaSummary> dedupe_arena_rows(std::vector<contract::ArenaSummary> rows)
{
    std::unordered_set<std::string> seen;
    std::vector<contract::ArenaSummary> out;
    // insert reports true only for an id not seen before, and `seen` holds its own copy of the id,
    // so moving the row away afterwards doesn't disturb it. Rows with ids a, b, a come out as a,
    // b.
    for (auto& row : rows)
        if (seen.insert(row.id).second)
            out.push_back(std::move(row));
    return out;
}

std::string member_text(const base::json::Value& value)
{
    // A string comes back without JSON quotes, so the string "12" and the number 12 read the same.
    // A value that can't be written gives an empty text instead of an error.
    if (const auto* text = value.get_if<std::string>())
        return *text;
    auto written = base::json::to_text(value);
    return written ? *written : std::string();
}

} // namespace editor::api
