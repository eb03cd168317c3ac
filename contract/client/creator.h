#pragma once
// The creator programme operations of the web API client. Each makes at most one request, blocks until its answer
// is read, and gives its record or an ApiError.
#include "contract/creator.h"
#include "contract/creator_platform.h"
#include "contract/client/api_client.h"
#include "contract/client/request.h"
#include "contract/api_error.h"
#include "base/result.h"

#include <optional>
#include <string>

namespace contract::client {

// GET v1/me/creator.
base::Result<CreatorOverview, ApiError> get_creator(const ApiClient& client, const RequestContext& context);
// POST v1/me/creator/application.
base::Result<CreatorApplication, ApiError> apply_creator(const ApiClient& client, const RequestContext& context,
                                                         const std::string& requested_code,
                                                         const std::optional<std::string>& message);
// POST v1/me/creator/connections/{platform}/start without a body. The answer's url is the service's: check it with
// service_address before opening it.
base::Result<ConnectStartResponse, ApiError> start_creator_connection(const ApiClient& client,
                                                                      const RequestContext& context,
                                                                      CreatorPlatform platform);
// POST v1/me/creator/connections/{platform}/complete with the callback's code and state.
base::Result<CreatorConnection, ApiError> complete_creator_connection(const ApiClient& client,
                                                                      const RequestContext& context,
                                                                      CreatorPlatform platform,
                                                                      const std::string& code,
                                                                      const std::string& state);
// DELETE v1/me/creator/connections/{platform}.
base::Result<void, ApiError> remove_creator_connection(const ApiClient& client, const RequestContext& context,
                                                       CreatorPlatform platform);

} // namespace contract::client
