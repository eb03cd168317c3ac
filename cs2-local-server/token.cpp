/*
 * Writes the game server's token file to its targets and decides when the token in it needs
 * replacing. A caller asks renewal_due, marks the renewal, gets a token elsewhere and finishes
 * with write_token_file, hold_off or end_renewal, each of which drops the renewing flag. Hold-offs
 * run on the steady clock, so a changed wall clock cannot stretch them; the expiry is compared in
 * wall time.
 */
#include "cs2-local-server/token.h"

#include "cs2-server-link/fs.h"

#include "base/json/writer.h"
#include "base/white_space.h"

namespace token = local_server::token;

std::string token::plugin_api_url(std::string_view base_address)
{
    auto trimmed = std::string(base::trim_white_space(base_address));
    // "host/api//" ends up as "host/api/"; an empty address gives just "/".
    while (!trimmed.empty() && trimmed.back() == '/')
        trimmed.pop_back();
    return trimmed + "/";
}

std::string token::encode_token_file(std::string_view api_url, std::string_view token, base::Timestamp expires_at)
{
    base::json::Writer out;
    out.begin_object();
    out.key("api_url").string(api_url);
    out.key("token").string(token);
    out.key("expires_at").string(base::format_rfc3339(expires_at, base::SecondsFormat::Auto));
    out.end_object();
    auto text = std::move(out).finish();
    // The service's token and address are UTF-8 JSON strings when they arrive; nothing else can fail here.
    return text ? *text + "\n" : std::string();
}

std::vector<token::DeliveryFailure> token::TokenTargets::deliver(std::string_view bytes)
{
    std::vector<DeliveryFailure> failures;
    for (const auto& path : paths_)
        if (auto written = server_link::fs::write_atomically(path, bytes); !written)
            failures.push_back({path.string(), written.error().to_string()});
    return failures;
}

void token::TokenTargets::withdraw()
{
    for (const auto& path : paths_)
        server_link::fs::remove_quietly(path);
}

token::TokenCache::TokenCache(
    std::unique_ptr<TokenSink> sink, std::string api_url, std::optional<base::Timestamp> expires_at)
    : sink_(std::move(sink)), api_url_(std::move(api_url)), expires_at_(expires_at)
{
}

bool token::TokenCache::renewal_due(base::Timestamp now, Clock::time_point monotonic_now) const
{
    if (!sink_->has_target() || renewing_)
        return false;
    if (hold_off_until_ && monotonic_now < *hold_off_until_)
        return false;
    if (!expires_at_)
        return true;
    // Exactly two hours left is not yet due: 7200 s fails the test, 7199 s passes it.
    auto left = expires_at_->seconds() - now.seconds();
    return left < renew_before;
}

void token::TokenCache::hold_off(std::string message, Clock::time_point monotonic_now)
{
    renewing_ = false;
    hold_off_until_ = monotonic_now + hold_off_time;
    status_ = FailedRenewal{std::move(message)};
}

void token::TokenCache::clear()
{
    sink_->withdraw();
    expires_at_.reset();
    // With expiry and hold-off both gone, the next check finds a renewal due unless one is still
    // marked as under way.
    hold_off_until_.reset();
    status_ = std::monostate{};
}

void token::write_token_file(
    TokenCache& cache, std::string_view token, base::Timestamp expires_at, TokenCache::Clock::time_point monotonic_now)
{
    cache.renewing_ = false;
    auto failures = cache.sink_->deliver(encode_token_file(cache.api_url_, token, expires_at));
    // Set after a success too: a token that arrives with under two hours to live would otherwise
    // be renewed at once.
    cache.hold_off_until_ = monotonic_now + TokenCache::hold_off_time;
    if (failures.empty()) {
        // A partial delivery skips this, so renewal_due goes on judging by the former expiry.
        cache.expires_at_ = expires_at;
        cache.status_ = std::monostate{};
    } else {
        cache.status_ = std::move(failures);
    }
}
