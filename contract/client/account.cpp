/*
 * Gives the account, FACEIT, sign-in and language operations their fixed method, path and answer
 * type, and leaves sending and decoding to call_json and call_empty. An operation with input first
 * fills a request record, turns it into JSON and hands that over through with_body. Nothing is
 * kept here between calls, so a function depends only on its arguments.
 */
#include "contract/client/account.h"

#include "contract/client/call.h"

using contract::ApiError;
using contract::client::detail::call_empty;
using contract::client::detail::call_json;
using contract::client::detail::CallOptions;
using contract::client::detail::with_body;

// The return type stands before the function's name and is looked up outside contract::client, so
// it needs its full name; inside the body plain Me is found.
base::Result<contract::Me, ApiError> contract::client::get_me(const ApiClient& client, const RequestContext& context)
{
    return call_json<Me>(client, Method::get, "v1/me", context);
}

base::Result<contract::Me, ApiError> contract::client::get_me(const ApiClient& client, const RequestContext& context,
                                                             std::chrono::milliseconds wait)
{
    // No body and no extra headers: the time-out is all that sets this call apart from the
    // overload above.
    return call_json<Me>(client, Method::get, "v1/me", context,
                         CallOptions{.body = nullptr, .timeout = wait, .headers = {}});
}

base::Result<contract::Me, ApiError> contract::client::update_me(const ApiClient& client,
                                                                const RequestContext& context,
                                                                const std::optional<std::string>& locale)
{
    // The JSON stays in a named local, so it lives until the call has returned.
    auto body = to_json(MeUpdateRequest{locale});
    return call_json<Me>(client, Method::patch, "v1/me", context, with_body(body));
}

base::Result<contract::Me, ApiError> contract::client::set_currency(const ApiClient& client,
                                                                   const RequestContext& context,
                                                                   const std::optional<std::string>& currency)
{
    // The path is update_me's, but the record holds the currency alone, so the language is not
    // sent along. The two records also treat a missing value differently (null here, no field
    // there), so one cannot stand in for the other.
    auto body = to_json(MeCurrencyRequest{currency});
    return call_json<Me>(client, Method::patch, "v1/me", context, with_body(body));
}

base::Result<contract::CheckInboxResponse, ApiError>
contract::client::change_email(const ApiClient& client, const RequestContext& context, const std::string& email,
                               const std::optional<std::string>& current_password)
{
    // The fields are filled by position: the address first, then the password, which may be
    // absent.
    auto body = to_json(EmailChangeRequest{email, current_password});
    return call_json<CheckInboxResponse>(client, Method::post, "v1/me/email", context, with_body(body));
}

base::Result<contract::FaceitOverview, ApiError> contract::client::get_faceit(const ApiClient& client,
                                                                             const RequestContext& context)
{
    return call_json<FaceitOverview>(client, Method::get, "v1/me/faceit", context);
}

base::Result<contract::FaceitOverview, ApiError> contract::client::link_faceit(const ApiClient& client,
                                                                              const RequestContext& context)
{
    // The answer is the same record as get_faceit's, so a caller can show the new state without
    // asking again.
    return call_json<FaceitOverview>(client, Method::post, "v1/me/faceit", context);
}

base::Result<void, ApiError> contract::client::unlink_faceit(const ApiClient& client, const RequestContext& context)
{
    return call_empty(client, Method::delete_, "v1/me/faceit", context);
}

base::Result<void, ApiError> contract::client::logout(const ApiClient& client, const RequestContext& context)
{
    return call_empty(client, Method::post, "v1/auth/logout", context);
}

base::Result<contract::SessionResponse, ApiError>
contract::client::redeem_launcher_code(const ApiClient& client, const RequestContext& context, const std::string& code,
                                       const std::string& verifier)
{
    // Both values are plain strings filled by position; swapped, they would still compile.
    auto body = to_json(LauncherRedeemRequest{code, verifier});
    return call_json<SessionResponse>(client, Method::post, "v1/auth/launcher/redeem", context, with_body(body));
}

base::Result<contract::GameServerTokenResponse, ApiError>
contract::client::gameserver_token(const ApiClient& client, const RequestContext& context)
{
    return call_json<GameServerTokenResponse>(client, Method::post, "v1/auth/gameserver/token", context);
}

base::Result<std::vector<contract::LocaleInfo>, ApiError> contract::client::get_locales(const ApiClient& client,
                                                                                       const RequestContext& context)
{
    return call_json<std::vector<LocaleInfo>>(client, Method::get, "v1/i18n/locales", context);
}
