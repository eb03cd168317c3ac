/*
 * Defines the values that the creator programme's answers are read into and declares their JSON
 * readers. A CreatorOverview contains the rest by value, down to connections, discount and daily
 * counts, so copying it copies everything and no part refers to another. ConnectStartResponse
 * stands apart, as the answer that begins connecting a channel. Optional members mark what an
 * answer may lack, and the structs themselves enforce no relation between their members.
 */
#pragma once
// The creator programme: the platforms a channel can be connected on, the connected channels, the application for
// creator status and the referral statistics.
#include "contract/json_reading.h"
#include "contract/creator_platform.h"
#include "base/date.h"
#include "base/time.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace contract {

// The order of the enumerators in these three types is fixed by the word lists in creator.cpp,
// which are matched by position. Add or move a value in both places.
enum class CreatorMetricKind { subscribers, followers };
enum class CreatorConnectionStatus { active, reauth_required };
enum class CreatorApplicationStatus { pending, approved, rejected, revoked };

struct Discount {
    std::uint32_t percent = 0;
    std::uint32_t payments = 0; // how many of the first payments get it
    friend bool operator==(const Discount&, const Discount&) = default;
};

struct CreatorConnection {
    CreatorPlatform platform = CreatorPlatform::twitch;
    std::string handle;
    std::string display_name;
    std::string profile_url;
    // None means that no number is known, which is different from a channel that has 0.
    std::optional<std::uint32_t> metric_value;
    bool meets_threshold = false;
    CreatorConnectionStatus status = CreatorConnectionStatus::active;
    std::optional<base::Timestamp> metrics_refreshed_at;
    friend bool operator==(const CreatorConnection&, const CreatorConnection&) = default;
};

struct PlatformOverview {
    CreatorPlatform platform = CreatorPlatform::twitch;
    bool available = false;
    CreatorMetricKind metric_kind = CreatorMetricKind::followers;
    std::uint32_t threshold = 0;
    // Empty when the answer names no connected channel for this platform.
    std::optional<CreatorConnection> connection;
    friend bool operator==(const PlatformOverview&, const PlatformOverview&) = default;
};

// The type does not tie status to the optional members. Test code, decided_at and discount
// themselves, even when the status is approved.
struct CreatorApplication {
    CreatorApplicationStatus status = CreatorApplicationStatus::pending;
    std::string requested_code;
    std::optional<std::string> code;
    std::optional<std::string> message;
    base::Timestamp applied_at;
    std::optional<base::Timestamp> decided_at;
    // Carries the number of characters cut off along with the text. With a limit of 100, a reason
    // of 120 characters keeps 99 and an ellipsis, and 21 are counted as left out.
    std::optional<ShownText> decision_reason;
    std::optional<base::Timestamp> below_threshold_since;
    std::optional<Discount> discount;
    friend bool operator==(const CreatorApplication&, const CreatorApplication&) = default;
};

struct DailyCount {
    // Starts as 1 January 1970, a real calendar date, so a DailyCount made without a reader still
    // holds a definite day. The record requires the date, so one read from an answer has its own.
    base::Date date{std::chrono::year_month_day{std::chrono::year{1970}, std::chrono::January, std::chrono::day{1}}};
    std::int64_t count = 0;
    friend bool operator==(const DailyCount&, const DailyCount&) = default;
};

struct ReferralStats {
    std::int64_t total = 0;
    std::int64_t last_30_days = 0;
    CutList<DailyCount> daily; // the first 400 days, and how many the answer held past them
    friend bool operator==(const ReferralStats&, const ReferralStats&) = default;
};

struct CreatorOverview {
    CutList<PlatformOverview> platforms; // the first 32, and how many the answer held past them
    bool eligible = false;
    std::optional<CreatorApplication> application;
    std::optional<ReferralStats> stats;
    std::optional<std::string> referral_url;
    friend bool operator==(const CreatorOverview&, const CreatorOverview&) = default;
};

// The start of a channel connection: the address to open in the browser (check it with service_address first)
// and the state the callback brings back.
struct ConnectStartResponse {
    std::string url;
    std::string state;
    friend bool operator==(const ConnectStartResponse&, const ConnectStartResponse&) = default;
};

// The unnamed type_identity argument selects the overload, as the return type cannot. A new struct
// needs its declaration here before a table can read it through read_as.
ReadResult<CreatorMetricKind> read_json(const JsonValue& value, std::type_identity<CreatorMetricKind>);
ReadResult<CreatorConnectionStatus> read_json(const JsonValue& value, std::type_identity<CreatorConnectionStatus>);
ReadResult<CreatorApplicationStatus> read_json(const JsonValue& value, std::type_identity<CreatorApplicationStatus>);
ReadResult<Discount> read_json(const JsonValue& value, std::type_identity<Discount>);
ReadResult<CreatorConnection> read_json(const JsonValue& value, std::type_identity<CreatorConnection>);
ReadResult<PlatformOverview> read_json(const JsonValue& value, std::type_identity<PlatformOverview>);
ReadResult<CreatorApplication> read_json(const JsonValue& value, std::type_identity<CreatorApplication>);
ReadResult<DailyCount> read_json(const JsonValue& value, std::type_identity<DailyCount>);
ReadResult<ReferralStats> read_json(const JsonValue& value, std::type_identity<ReferralStats>);
ReadResult<CreatorOverview> read_json(const JsonValue& value, std::type_identity<CreatorOverview>);
ReadResult<ConnectStartResponse> read_json(const JsonValue& value, std::type_identity<ConnectStartResponse>);

} // namespace contract
