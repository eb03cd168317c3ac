/*
 * Turns the training operations into web API calls. Most of them build a path, add a JSON body if
 * there is one and leave sending and decoding to call_json or call_empty. Sets are named by UUID
 * and go through uuid_path, whereas arenas are named by text and go through arena_path, which can
 * fail and then ends the call before anything is sent. The two list operations also pass their
 * rows through keep_asked_rows. get_filters runs the steps of a call itself, because it has to
 * look at the status and the entity tag before the body is decoded.
 */
#include "contract/client/training.h"

#include "contract/client/arenas.h"
#include "contract/client/call.h"
#include "net/header_values.h"
#include "contract/client/transport.h"

using contract::ApiError;
using contract::client::Method;
using contract::client::detail::call_empty;
using contract::client::detail::call_json;
using contract::client::detail::uuid_path;
using contract::client::detail::with_body;

base::Result<void, ApiError> contract::client::training::save_set(const ApiClient& client,
                                                                 const RequestContext& context,
                                                                 const base::Uuid& set)
{
    // The set's id in the path is all the request says; saving and unsaving differ only in the
    // method.
    return call_empty(client, Method::put, uuid_path("v1/me/saved-sets/", set), context);
}

base::Result<void, ApiError> contract::client::training::unsave_set(const ApiClient& client,
                                                                   const RequestContext& context,
                                                                   const base::Uuid& set)
{
    return call_empty(client, Method::delete_, uuid_path("v1/me/saved-sets/", set), context);
}

base::Result<contract::ZeduvaListResponse, ApiError> contract::client::training::list_zeduvas(
    const ApiClient& client, const RequestContext& context, const ZeduvaListQuery& query)
{
    auto page = TRY(call_json<ZeduvaListResponse>(client, Method::get, with_list_query("v1/zeduvas", query), context));
    // Gets the caller's own per_page, not a figure from the answer, so the rows are measured
    // against what was asked for. It works on page.items in place, which is why it comes before
    // the return.
    detail::keep_asked_rows(page.items, query.per_page, "v1/zeduvas");
    return page;
}

base::Result<void, ApiError> contract::client::training::report_arena(const ApiClient& client,
                                                                     const RequestContext& context,
                                                                     std::string_view arena, ReportReason reason,
                                                                     const std::optional<std::string>& note)
{
    // For an arena whose id is written X, this gives a path of the form v1/arenas/X/reports. TRY
    // hands an arena_path error straight to the caller.
    std::string path = TRY(arenas::arena_path("v1/arenas", arena, "/reports"));
    auto body = to_json(ReportRequest{reason, note});
    return call_empty(client, Method::post, path, context, with_body(body));
}

base::Result<void, ApiError> contract::client::training::report_set(const ApiClient& client,
                                                                   const RequestContext& context,
                                                                   const base::Uuid& set, ReportReason reason,
                                                                   const std::optional<std::string>& note)
{
    // The same body record as for an arena report; the kind of thing reported shows only in the
    // path.
    auto body = to_json(ReportRequest{reason, note});
    return call_empty(client, Method::post, uuid_path("v1/sets/", set, "/reports"), context, with_body(body));
}

base::Result<contract::VoteState, ApiError> contract::client::training::vote_arena(const ApiClient& client,
                                                                                  const RequestContext& context,
                                                                                  std::string_view arena,
                                                                                  Vote value)
{
    // clear_arena_vote must build this same path, since a vote is set and withdrawn at one address
    // with PUT and DELETE.
    std::string path = TRY(arenas::arena_path("v1/arenas", arena, "/vote"));
    auto body = to_json(VoteRequest{value});
    return call_json<VoteState>(client, Method::put, path, context, with_body(body));
}

base::Result<contract::VoteState, ApiError> contract::client::training::clear_arena_vote(
    const ApiClient& client, const RequestContext& context, std::string_view arena)
{
    std::string path = TRY(arenas::arena_path("v1/arenas", arena, "/vote"));
    // Unlike the other DELETE calls here that end in call_empty, withdrawing a vote reads a
    // record, so the caller can show the new tally without another request.
    return call_json<VoteState>(client, Method::delete_, path, context);
}

base::Result<contract::VoteState, ApiError> contract::client::training::vote_set(const ApiClient& client,
                                                                                const RequestContext& context,
                                                                                const base::Uuid& set, Vote value)
{
    auto body = to_json(VoteRequest{value});
    return call_json<VoteState>(client, Method::put, uuid_path("v1/sets/", set, "/vote"), context, with_body(body));
}

base::Result<contract::VoteState, ApiError> contract::client::training::clear_set_vote(const ApiClient& client,
                                                                                      const RequestContext& context,
                                                                                      const base::Uuid& set)
{
    return call_json<VoteState>(client, Method::delete_, uuid_path("v1/sets/", set, "/vote"), context);
}

base::Result<contract::OwnerNoticeListResponse, ApiError> contract::client::training::list_notices(
    const ApiClient& client, const RequestContext& context, std::uint32_t page)
{
    // Page 3 gives v1/me/training/notices?page=3. The number is unsigned, so its text is digits
    // only and needs no escaping.
    std::string path = "v1/me/training/notices?page=" + std::to_string(page);
    auto notices = TRY(call_json<OwnerNoticeListResponse>(client, Method::get, path, context));
    // The caller chooses a page but no page size, so there is no asked row count to pass on.
    detail::keep_asked_rows(notices.items, std::nullopt, "v1/me/training/notices");
    return notices;
}

base::Result<void, ApiError> contract::client::training::mark_notices_read(
    const ApiClient& client, const RequestContext& context, const std::optional<std::vector<base::Uuid>>& ids)
{
    // A missing list and an empty one stay different values here: an empty vector is not turned
    // into the missing list that stands for all notices.
    auto body = to_json(NoticesReadRequest{ids});
    return call_empty(client, Method::post, "v1/me/training/notices/read", context, with_body(body));
}

base::Result<contract::client::FiltersFetch, ApiError> contract::client::training::get_filters(
    const ApiClient& client, const RequestContext& context, std::string_view etag)
{
    detail::CallOptions options;
    // A caller without a stored tag passes an empty one and makes a plain request. Otherwise the
    // tag is sent exactly as given, so it must be the text an earlier answer carried.
    if (!etag.empty())
        options.headers.push_back({"If-None-Match", std::string(etag)});
    Request request = TRY(detail::prepare(client, Method::get, "v1/training/filters", context, options));
    Response response = TRY(send(request));
    // send reports every status as a success, so 304 arrives here as a response. It has to be
    // handled before decoding, because a 304 answer has no body to read a record from.
    if (response.status == 304)
        return NotModified{};
    // An answer without a tag gives an empty string. Passed back in on the next call, that sends
    // no If-None-Match and so asks for the full filters again.
    std::string fresh_etag = net::header_text(response, "etag").value_or("");
    // Not used by name again, but it must stay a local variable: it holds the turn until the
    // function returns, and so covers the decoding below.
    auto turn = TRY(wait_for_reading(request, response));
    auto filters = TRY(decode_json<TrainingFilters>(response));
    return FreshFilters{std::move(filters), std::move(fresh_etag)};
}
