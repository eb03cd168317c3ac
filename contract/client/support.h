#pragma once
// The support ticket operations of the web API client. Each makes at most one request, blocks until its answer is
// read, and gives its record or an ApiError.
#include "contract/support.h"
#include "contract/client/api_client.h"
#include "contract/client/bodies.h"
#include "contract/client/request.h"
#include "contract/api_error.h"
#include "base/result.h"
#include "base/uuid.h"

namespace contract::client::support {

// GET v1/me/support/tickets.
base::Result<SupportTicketList, ApiError> list_tickets(const ApiClient& client, const RequestContext& context);
// GET v1/me/support/tickets/{ticket}.
base::Result<SupportTicket, ApiError> get_ticket(const ApiClient& client, const RequestContext& context,
                                                 const base::Uuid& ticket);
// POST v1/me/support/tickets.
base::Result<SupportTicket, ApiError> create_ticket(const ApiClient& client, const RequestContext& context,
                                                    const NewTicketRequest& ticket);
// POST v1/me/support/tickets/{ticket}/messages.
base::Result<SupportMessage, ApiError> reply(const ApiClient& client, const RequestContext& context,
                                             const base::Uuid& ticket, const ReplyRequest& message);
// PUT v1/me/support/tickets/{ticket}/seen without a body.
base::Result<void, ApiError> mark_seen(const ApiClient& client, const RequestContext& context,
                                       const base::Uuid& ticket);
// POST v1/me/support/attachments. The upload address it gives is the service's: check it with service_address and
// send the file with fetch_external, never with the player's token.
base::Result<SupportUpload, ApiError> request_upload(const ApiClient& client, const RequestContext& context,
                                                     const UploadRequest& upload);

} // namespace contract::client::support
