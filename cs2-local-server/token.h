#pragma once
// How the game-server token reaches the server plugin: the token file `gameserver.json` it reads, where that file
// is delivered, and when a renewal is due. The file holds a live token, so it is written readable by its owner only.
#include "base/result.h"
#include "base/time.h"

#include <cstdint>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace local_server::token {

// The service address the plugin calls: white space trimmed, trailing "/" removed, then exactly one "/" added.
std::string plugin_api_url(std::string_view base_address);

// {"api_url":"…","token":"…","expires_at":"…Z"} and a line feed.
std::string encode_token_file(std::string_view api_url, std::string_view token, base::Timestamp expires_at);

// A target that could not be written, and why.
struct DeliveryFailure {
    std::string target;
    std::string error;
    bool operator==(const DeliveryFailure&) const = default;
};

// Where a cache delivers the token file.
class TokenSink {
public:
    virtual ~TokenSink() = default;
    virtual bool has_target() const = 0;
    // The failures; empty when every target got the bytes.
    virtual std::vector<DeliveryFailure> deliver(std::string_view bytes) = 0;
    virtual void withdraw() = 0;
};

// The token-file paths of one local server: every path gets the same bytes; withdrawing removes them.
class TokenTargets final : public TokenSink {
public:
    explicit TokenTargets(std::vector<std::filesystem::path> paths) : paths_(std::move(paths)) {}
    bool has_target() const override { return !paths_.empty(); }
    std::vector<DeliveryFailure> deliver(std::string_view bytes) override;
    void withdraw() override;

private:
    std::vector<std::filesystem::path> paths_;
};

struct FailedRenewal {
    std::string message;
};
using TokenStatus = std::variant<std::monostate, FailedRenewal, std::vector<DeliveryFailure>>;

// The expiry of the token a server holds, and whether a renewal is due. Used by one thread at a time.
class TokenCache {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds hold_off_time{300};
    static constexpr std::chrono::seconds renew_before{7200};

    TokenCache(std::unique_ptr<TokenSink> sink, std::string api_url, std::optional<base::Timestamp> expires_at);

    // Yes when the sink has a target, no renewal is under way, no hold-off runs and the expiry is unknown, past or
    // less than two hours away.
    bool renewal_due(base::Timestamp now, Clock::time_point monotonic_now) const;
    // The caller asks the service for a token.
    void mark_renewing() { renewing_ = true; }
    // The caller dropped the token it got (it was for another session, or a stop came in): nothing is under way,
    // and a renewal may be asked for again at once.
    void end_renewal() { renewing_ = false; }
    // The service gave no token: no renewal for the hold-off.
    void hold_off(std::string message, Clock::time_point monotonic_now);
    // Withdraws the token and forgets its expiry.
    void clear();

    const std::optional<base::Timestamp>& expires_at() const { return expires_at_; }
    const TokenStatus& status() const { return status_; }
    bool renewing() const { return renewing_; }

private:
    friend void write_token_file(TokenCache&, std::string_view, base::Timestamp, Clock::time_point);

    std::unique_ptr<TokenSink> sink_;
    std::string api_url_;
    std::optional<base::Timestamp> expires_at_;
    std::optional<Clock::time_point> hold_off_until_;
    bool renewing_ = false;
    TokenStatus status_;
};

// Delivers a new token through the cache's sink; a hold-off follows whether it reached every target or not.
void write_token_file(
    TokenCache& cache, std::string_view token, base::Timestamp expires_at, TokenCache::Clock::time_point monotonic_now);

} // namespace local_server::token
