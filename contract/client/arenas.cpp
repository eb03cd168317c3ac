/*
 * Carries the operations on arenas and sets, from listing and fetching to saving, copying,
 * publishing and deleting. An arena is named by text that arena_path may refuse before anything is
 * sent, a set by a Uuid that goes straight into its path. The two document fetches prepare and
 * send their requests themselves, because they need to see a 304 and the answer's headers; the
 * rest go through call_json or call_empty. What a fetch learns serves later calls: If-None-Match
 * skips a document that has not changed, and If-Match ties a save to the revision it was made
 * from.
 */
#include "contract/client/arenas.h"

#include "contract/client/answer.h"
#include "contract/client/bodies.h"
#include "contract/client/call.h"
#include "net/header_values.h"
#include "contract/client/transport.h"
#include "base/json/too_large.h"
#include "base/percent_encoding.h"
#include "base/utf8.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

// Counts characters, not bytes, so an id in a non-Latin script is not cut off early: "é" is two
// bytes in UTF-8 but counts once. An id of exactly most_arena_id_characters still passes.
bool contract::client::arenas::is_past_arena_ids(std::string_view id)
{
    return base::utf8_character_count(id) > most_arena_id_characters;
}

// Joins prefix, id and suffix into a relative path: "v1/arenas", "abc" and "/copy" give
// "v1/arenas/abc/copy". Only the id is encoded, so prefix and suffix must already be in URL form.
base::Result<std::string, contract::ApiError>
contract::client::arenas::arena_path(std::string_view prefix, std::string_view id, std::string_view suffix)
{
    // "." and ".." are path steps in a URL and would lead to another address, and encoding does
    // not help since dots stay as they are. all_of is true for an empty range, so an empty id is
    // refused here too. The caller gets the same kind of error as for an arena that does not
    // exist, without a request.
    if (std::all_of(id.begin(), id.end(), [](char c) { return c == '.'; }) || is_past_arena_ids(id))
        return base::unexpected(not_found_error("arena.not_found"));
    return std::string(prefix) + "/" + base::encode_path_segment(id) + std::string(suffix);
}

base::Result<std::string, contract::ApiError> contract::client::arenas::document_path(std::string_view id,
                                                                                    std::optional<std::int32_t> revision)
{
    // The id is checked and encoded before the query is added, so the "?" below is the one that
    // starts the query: "abc" with revision 7 gives "v1/arenas/abc?revision=7", and without a
    // revision just "v1/arenas/abc".
    std::string path = TRY(arena_path("v1/arenas", id, ""));
    if (revision)
        path += "?revision=" + std::to_string(*revision);
    return path;
}

namespace {

using contract::ApiError;
using contract::client::Method;
using contract::client::detail::call_empty;
using contract::client::detail::call_json;
using contract::client::detail::uuid_path;
using contract::client::detail::with_body;

} // namespace

namespace contract::client {
namespace {

// An arena document as the general value reads it, and where it holds numbers that value holds as null.
struct ArenaBody {
    // Holds null where a number was too large, so it has to travel together with the list below;
    // alone it would not show that a value was lost.
    base::json::Value document;
    std::vector<std::string> too_large_numbers;
};

// The answer's reader, found by the answer's decoding for this record.
base::Result<ArenaBody, base::json::RawError> read_json(const base::json::RawValue& value,
                                                        std::type_identity<ArenaBody>)
{
    // This overload must stay in ArenaBody's own namespace: read_answer_value calls read_json
    // unqualified and finds it through its argument's type.
    auto document = base::json::read_json_value(value);
    if (!document)
        return base::unexpected(std::move(document).error());
    // The large numbers are looked up in the raw value, not in the document, which has only null
    // in their place and has just been moved from.
    return ArenaBody{std::move(*document), base::json::too_large_numbers(value)};
}

} // namespace
} // namespace contract::client

base::Result<contract::ArenaListResponse, ApiError> contract::client::arenas::list_arenas(
    const ApiClient& client, const RequestContext& context, const ArenaListQuery& query)
{
    auto page = TRY(call_json<ArenaListResponse>(client, Method::get, with_list_query("v1/arenas", query), context));
    // The rows are checked against the per_page that was asked for, before the caller sees the
    // page.
    detail::keep_asked_rows(page.items, query.per_page, "v1/arenas");
    return page;
}

base::Result<contract::ArenaSaved, ApiError> contract::client::arenas::copy_arena(
    const ApiClient& client, const RequestContext& context, std::string_view arena,
    const std::optional<base::Uuid>& team)
{
    // A refused id returns from here, before a body is built or a request is made.
    std::string path = TRY(arena_path("v1/arenas", arena, "/copy"));
    auto body = to_json(ArenaCopyRequest{team});
    auto options = with_body(body);
    // Set after with_body, which makes the options; the same order is used wherever a body and a
    // longer time-out go together.
    options.timeout = detail::long_timeout;
    return call_json<ArenaSaved>(client, Method::post, path, context, options);
}

// The two revisions are independent: known_revision is the one the caller already holds and may
// lead to NotModified, ask_revision picks the one to fetch. A missing one adds nothing to the
// request.
base::Result<contract::client::ArenaDocumentFetch, ApiError> contract::client::arenas::get_arena_document(
    const ApiClient& client, const RequestContext& context, std::string_view arena,
    std::optional<std::int32_t> known_revision, std::optional<std::int32_t> ask_revision)
{
    std::string path = TRY(document_path(arena, ask_revision));
    detail::CallOptions options;
    if (known_revision)
        options.headers.push_back({"If-None-Match", quoted_revision(*known_revision)});
    options.timeout = detail::long_timeout;
    Request request = TRY(detail::prepare(client, Method::get, path, context, options));
    Response response = TRY(send(request));
    // This has to come before decoding: decode_json takes any status outside 200-299 as an error,
    // and a 304 has no body to read. Other failing statuses, such as 404, go on to decode_json and
    // come back as an ApiError.
    if (response.status == 304)
        return NotModified{};
    auto etag = net::header_text(response, "etag");
    // A missing ETag, or one that gives no revision, does not fail the fetch; the document is then
    // returned without a revision.
    std::optional<std::int32_t> revision = etag ? revision_from_etag(*etag) : std::nullopt;
    auto rules_revision = net::header_text(response, "x-rules-revision");
    // The turn is not used by name, but it must stay a local variable: it lives until the function
    // returns and so covers the decoding below.
    auto turn = TRY(wait_for_reading(request, response));
    auto body = TRY(decode_json<ArenaBody>(response));
    // The members are moved out one by one; body is not used again after this.
    return ArenaDocument{std::move(body.document), revision, std::move(rules_revision),
                         std::move(body.too_large_numbers)};
}

base::Result<contract::ArenaSaved, ApiError> contract::client::arenas::create_arena(
    const ApiClient& client, const RequestContext& context, const base::json::Value& document)
{
    auto options = with_body(document);
    options.timeout = detail::long_timeout;
    return call_json<ArenaSaved>(client, Method::post, "v1/arenas", context, options);
}

base::Result<contract::ArenaSaved, ApiError> contract::client::arenas::create_team_arena(
    const ApiClient& client, const RequestContext& context, const base::Uuid& team, const base::json::Value& document)
{
    auto options = with_body(document);
    options.timeout = detail::long_timeout;
    // The team goes in the query, right after the "=", and needs no encoding because a Uuid's text
    // is only hexadecimal digits and hyphens.
    return call_json<ArenaSaved>(client, Method::post, uuid_path("v1/arenas?team=", team), context, options);
}

base::Result<contract::ArenaSaved, ApiError> contract::client::arenas::save_arena(
    const ApiClient& client, const RequestContext& context, std::string_view arena, std::int32_t revision,
    const base::json::Value& document)
{
    std::string path = TRY(arena_path("v1/arenas", arena, ""));
    auto options = with_body(document);
    // The condition makes the service store the document only if the arena is still at this
    // revision, so a save cannot overwrite a newer one unseen. Without the header the last writer
    // would win.
    options.headers.push_back({"If-Match", quoted_revision(revision)});
    options.timeout = detail::long_timeout;
    return call_json<ArenaSaved>(client, Method::put, path, context, options);
}

base::Result<void, ApiError> contract::client::arenas::delete_arena(const ApiClient& client,
                                                                   const RequestContext& context,
                                                                   std::string_view arena)
{
    std::string path = TRY(arena_path("v1/arenas", arena, ""));
    // No If-Match is sent, so unlike save_arena the delete does not depend on the revision the
    // caller last saw.
    return call_empty(client, Method::delete_, path, context);
}

base::Result<contract::ArenaSummary, ApiError> contract::client::arenas::publish_arena(const ApiClient& client,
                                                                                      const RequestContext& context,
                                                                                      std::string_view arena)
{
    std::string path = TRY(arena_path("v1/arenas", arena, "/publish"));
    // The answer is the arena's summary, not an ArenaSaved as after a save or a copy.
    return call_json<ArenaSummary>(client, Method::post, path, context);
}

base::Result<contract::ArenaSummary, ApiError> contract::client::arenas::unpublish_arena(
    const ApiClient& client, const RequestContext& context, std::string_view arena)
{
    std::string path = TRY(arena_path("v1/arenas", arena, "/unpublish"));
    return call_json<ArenaSummary>(client, Method::post, path, context);
}

base::Result<contract::SetListResponse, ApiError> contract::client::arenas::list_sets(const ApiClient& client,
                                                                                     const RequestContext& context,
                                                                                     const SetListQuery& query)
{
    auto page = TRY(call_json<SetListResponse>(client, Method::get, with_list_query("v1/sets", query), context));
    detail::keep_asked_rows(page.items, query.per_page, "v1/sets");
    return page;
}

base::Result<contract::client::SetFetch, ApiError> contract::client::arenas::get_set(
    const ApiClient& client, const RequestContext& context, const base::Uuid& set,
    const std::optional<std::string>& etag)
{
    detail::CallOptions options;
    // The tag is sent back exactly as an earlier fetch returned it, quotes included; it is text
    // here, not a revision number as for arenas.
    if (etag)
        options.headers.push_back({"If-None-Match", *etag});
    Request request = TRY(detail::prepare(client, Method::get, uuid_path("v1/sets/", set), context, options));
    Response response = TRY(send(request));
    // As for arenas, an unchanged set must be caught before decode_json would turn the 304 into an
    // error.
    if (response.status == 304)
        return NotModified{};
    // May be empty when the answer has no ETag; the next fetch then has nothing to compare and
    // asks for the whole set.
    auto fresh_etag = net::header_text(response, "etag");
    auto turn = TRY(wait_for_reading(request, response));
    auto document = TRY(decode_json<base::json::Value>(response));
    return SetDocument{std::move(document), std::move(fresh_etag)};
}

base::Result<contract::SetSaved, ApiError> contract::client::arenas::create_set(const ApiClient& client,
                                                                               const RequestContext& context,
                                                                               const base::json::Value& document)
{
    return call_json<SetSaved>(client, Method::post, "v1/sets", context, with_body(document));
}

base::Result<contract::SetSaved, ApiError> contract::client::arenas::create_team_set(
    const ApiClient& client, const RequestContext& context, const base::Uuid& team, const base::json::Value& document)
{
    return call_json<SetSaved>(client, Method::post, uuid_path("v1/sets?team=", team), context, with_body(document));
}

base::Result<contract::SetSaved, ApiError> contract::client::arenas::copy_set_to_team(const ApiClient& client,
                                                                                     const RequestContext& context,
                                                                                     const base::Uuid& set,
                                                                                     const base::Uuid& team)
{
    // The team is required and goes in the body, while create_team_set puts it in the query;
    // copy_arena also uses the body, but there the team may be absent.
    auto body = to_json(SetCopyRequest{team});
    return call_json<SetSaved>(client, Method::post, uuid_path("v1/sets/", set, "/copy"), context, with_body(body));
}

base::Result<contract::SetSaved, ApiError> contract::client::arenas::update_set(const ApiClient& client,
                                                                               const RequestContext& context,
                                                                               const base::Uuid& set,
                                                                               std::int32_t revision,
                                                                               const base::json::Value& document)
{
    auto options = with_body(document);
    // Takes the revision as a number and quotes it as an entity tag, so the etag text from get_set
    // is not what belongs here. It guards against overwriting a newer set just as in save_arena.
    options.headers.push_back({"If-Match", quoted_revision(revision)});
    return call_json<SetSaved>(client, Method::put, uuid_path("v1/sets/", set), context, options);
}

base::Result<void, ApiError> contract::client::arenas::delete_set(const ApiClient& client,
                                                                 const RequestContext& context,
                                                                 const base::Uuid& set)
{
    return call_empty(client, Method::delete_, uuid_path("v1/sets/", set), context);
}

base::Result<contract::SetSummary, ApiError> contract::client::arenas::publish_set(const ApiClient& client,
                                                                                  const RequestContext& context,
                                                                                  const base::Uuid& set)
{
    return call_json<SetSummary>(client, Method::post, uuid_path("v1/sets/", set, "/publish"), context);
}

base::Result<contract::SetSummary, ApiError> contract::client::arenas::unpublish_set(const ApiClient& client,
                                                                                    const RequestContext& context,
                                                                                    const base::Uuid& set)
{
    // Differs from publish_set only in the last path segment; both give the set's summary as the
    // service answers it.
    return call_json<SetSummary>(client, Method::post, uuid_path("v1/sets/", set, "/unpublish"), context);
}
