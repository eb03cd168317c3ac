#pragma once
// The account, FACEIT, sign-in and language operations of the web API client. Each makes at most one request,
// blocks until its answer is read (run it on the blocking pool), and gives its record or an ApiError.
#include "contract/account.h"
#include "contract/connections.h"
#include "contract/locales.h"
#include "contract/session.h"
#include "contract/client/api_client.h"
#include "contract/client/request.h"
#include "contract/api_error.h"
#include "base/result.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace contract::client {

// GET v1/me.
base::Result<Me, ApiError> get_me(const ApiClient& client, const RequestContext& context);
// GET v1/me, given up with a Transport time-out after `wait` in place of the client's own time-out.
base::Result<Me, ApiError> get_me(const ApiClient& client, const RequestContext& context,
                                  std::chrono::milliseconds wait);
// PATCH v1/me with {"locale": ...}, or {} without a language.
base::Result<Me, ApiError> update_me(const ApiClient& client, const RequestContext& context,
                                     const std::optional<std::string>& locale);
// PATCH v1/me with {"currency": ...}: the code prices are shown in, or null to let the player's location choose.
base::Result<Me, ApiError> set_currency(const ApiClient& client, const RequestContext& context,
                                        const std::optional<std::string>& currency);
// POST v1/me/email.
base::Result<CheckInboxResponse, ApiError> change_email(const ApiClient& client, const RequestContext& context,
                                                        const std::string& email,
                                                        const std::optional<std::string>& current_password);

// GET v1/me/faceit.
base::Result<FaceitOverview, ApiError> get_faceit(const ApiClient& client, const RequestContext& context);
// POST v1/me/faceit without a body.
base::Result<FaceitOverview, ApiError> link_faceit(const ApiClient& client, const RequestContext& context);
// DELETE v1/me/faceit.
base::Result<void, ApiError> unlink_faceit(const ApiClient& client, const RequestContext& context);

// POST v1/auth/logout without a body.
base::Result<void, ApiError> logout(const ApiClient& client, const RequestContext& context);
// POST v1/auth/launcher/redeem with the sign-in link's code and the pending sign-in's verifier.
base::Result<SessionResponse, ApiError> redeem_launcher_code(const ApiClient& client, const RequestContext& context,
                                                             const std::string& code, const std::string& verifier);
// POST v1/auth/gameserver/token without a body.
base::Result<GameServerTokenResponse, ApiError> gameserver_token(const ApiClient& client,
                                                                 const RequestContext& context);

// GET v1/i18n/locales: a JSON array, not a page.
base::Result<std::vector<LocaleInfo>, ApiError> get_locales(const ApiClient& client, const RequestContext& context);

} // namespace contract::client
