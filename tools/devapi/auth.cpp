// Sessions: the redeem of a sign-in code, signing out, and the game server's token.
#include "tools/devapi/handler.h"
#include "tools/devapi/json_access.h"
#include "tools/devapi/sign_in.h"

namespace {

using base::json::Object;
using base::json::Value;

// 30 * 24 * 3600 is 2,592,000 seconds, or thirty days; the stored expiry and the `expires_at` text
// both use it.
constexpr std::int64_t session_lifetime_seconds = 30 * 24 * 3600;
constexpr std::int64_t gameserver_token_lifetime_seconds = 3600;


} // namespace

devapi::Response devapi::redeem_launcher_code(Call& call)
{
    auto body = call.object_body();
    if (!body)
        return std::move(body).error();
    const auto* code = text_member(*body, "code");
    const auto* verifier = text_member(*body, "verifier");
    if (!code || !verifier)
        return call.problem(400, "body.invalid", { .detail = "the body holds the texts `code` and `verifier`" });

    // A code is spent by its first redeem, right or wrong, so that a verifier cannot be guessed at leisure.
    auto found = call.state.sign_in_codes.find(*code);
    if (found == call.state.sign_in_codes.end())
        return call.problem(400, "auth.handoff_invalid");
    // The entry is moved out first because erasing it ends the life of what `found` points at. An
    // expired code, a wrong verifier and an unknown code share one answer, so the caller cannot
    // tell them apart.
    auto pending = std::move(found->second);
    call.state.sign_in_codes.erase(found);
    if (pending.expires < base::Timestamp::now() || !pkce_verifier_matches(*verifier, pending.challenge))
        return call.problem(400, "auth.handoff_invalid");

    auto token = random_token(32);
    // Sessions are keyed by the token's digest; the token itself goes out only in the answer.
    // logout has to digest the token it receives to find the entry.
    call.state.sessions.insert_or_assign(
        session_digest(token), base::Timestamp::now().seconds() + std::chrono::seconds(session_lifetime_seconds));
    ++call.state.sessions_changed;
    // The code's locale wins if it is offered, then the account's, then "pl". A locale that is not
    // offered falls through to the account's.
    std::string locale = "pl";
    if (pending.locale && devapi::is_offered_locale(call.state, *pending.locale))
        locale = *pending.locale;
    else if (const auto* account = text_member(call.state.me, "locale"))
        locale = *account;
    Object answer;
    answer.insert_or_assign("token", token);
    answer.insert_or_assign("expires_at", later_text(session_lifetime_seconds));
    answer.insert_or_assign("locale", locale);
    return json_response(200, Value(std::move(answer)));
}

devapi::Response devapi::logout(Call& call)
{
    // A request without a token, or with an unknown one, gets the same empty answer; the counter
    // rises only when a session was really removed.
    if (auto token = bearer_token(call.request)) {
        call.state.tokens.erase(*token);
        if (call.state.sessions.erase(session_digest(*token)) != 0)
            ++call.state.sessions_changed;
    }
    return no_content();
}

devapi::Response devapi::gameserver_token(Call&)
{
    // Each call makes a fresh token and keeps no record of it in the state.
    Object answer;
    answer.insert_or_assign("token", random_token(32));
    answer.insert_or_assign("expires_at", later_text(gameserver_token_lifetime_seconds));
    return json_response(200, Value(std::move(answer)));
}
