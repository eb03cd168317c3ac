/*
 * Maps the support operations onto paths under v1/me/support: reading and creating tickets,
 * replying, marking as seen and asking for an upload. Request structs become JSON through to_json
 * and are attached by with_body. Tickets are named by UUID, so no free text from the caller enters
 * a path. call_json decodes the operation's record, and call_empty serves mark_seen, which has
 * none.
 */
#include "contract/client/support.h"

#include "contract/client/call.h"

using contract::ApiError;
using contract::client::Method;
using contract::client::detail::call_empty;
using contract::client::detail::call_json;
using contract::client::detail::uuid_path;
using contract::client::detail::with_body;

base::Result<contract::SupportTicketList, ApiError> contract::client::support::list_tickets(
    const ApiClient& client, const RequestContext& context)
{
    return call_json<SupportTicketList>(client, Method::get, "v1/me/support/tickets", context);
}

base::Result<contract::SupportTicket, ApiError> contract::client::support::get_ticket(const ApiClient& client,
                                                                                     const RequestContext& context,
                                                                                     const base::Uuid& ticket)
{
    return call_json<SupportTicket>(client, Method::get, uuid_path("v1/me/support/tickets/", ticket), context);
}

base::Result<contract::SupportTicket, ApiError> contract::client::support::create_ticket(
    const ApiClient& client, const RequestContext& context, const NewTicketRequest& ticket)
{
    // Creating uses the same path as list_tickets, and the method alone tells them apart. The
    // struct is sent as given, without a check of its fields here.
    auto body = to_json(ticket);
    return call_json<SupportTicket>(client, Method::post, "v1/me/support/tickets", context, with_body(body));
}

base::Result<contract::SupportMessage, ApiError> contract::client::support::reply(const ApiClient& client,
                                                                                 const RequestContext& context,
                                                                                 const base::Uuid& ticket,
                                                                                 const ReplyRequest& message)
{
    auto body = to_json(message);
    // The answer is a single message and not the ticket, so a caller that needs the ticket's
    // current state calls get_ticket again.
    return call_json<SupportMessage>(client, Method::post, uuid_path("v1/me/support/tickets/", ticket, "/messages"),
                                     context, with_body(body));
}

base::Result<void, ApiError> contract::client::support::mark_seen(const ApiClient& client,
                                                                 const RequestContext& context,
                                                                 const base::Uuid& ticket)
{
    // A PUT without a body: the path says everything, and success gives no updated ticket.
    return call_empty(client, Method::put, uuid_path("v1/me/support/tickets/", ticket, "/seen"), context);
}

base::Result<contract::SupportUpload, ApiError> contract::client::support::request_upload(
    const ApiClient& client, const RequestContext& context, const UploadRequest& upload)
{
    // Just the JSON of `upload` goes out here; acting on the returned SupportUpload is left to the
    // caller.
    auto body = to_json(upload);
    return call_json<SupportUpload>(client, Method::post, "v1/me/support/attachments", context, with_body(body));
}
