#pragma once
// The creator programme page's record: the player's channels on each platform, the application and, once approved,
// the referral code with its discount and the chart of referred accounts per day. Numbers, dates and plurals are
// already texts in the page language; only the chart's geometry stays numeric.
#include "core/error/api_errors.h"
#include "core/page/loading.h"
#include "core/page/page_frame.h"

#include "i18n/localizer.h"

#include "contract/account.h"
#include "contract/creator.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace routes::creator {

struct ChannelView {
    std::string name;        // the channel's handle, the link's text
    std::string profile_url;
    std::string metric;      // "1,840 followers"
    std::optional<std::string> refreshed;
    bool meets_threshold = false;
    bool reauth_required = false;
};

struct CreatorPlatformRow {
    std::string threshold; // "1,000 followers"
    std::optional<ChannelView> connection;
    std::string slug;  // "twitch", "kick", "tiktok"
    std::string label; // "Twitch", "Kick", "TikTok"
    bool available = false;
};

struct CreatorApplicationView {
    std::string requested_code;
    std::string applied_on;
    std::optional<std::string> code;
    std::optional<std::string> decision_reason;
    std::uint64_t decision_reason_left_out = 0; // the reason's characters past those shown, said after it
    std::optional<std::string> discount;
    std::optional<std::string> below_threshold_since;
    std::string status; // "pending", "approved", "rejected", "revoked"
};

struct ReferralBar {
    std::string label; // "07.03: 4"
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const ReferralBar&, const ReferralBar&) = default;
};

struct ReferralChart {
    std::string total;
    std::string last_30_days;
    std::vector<ReferralBar> bars;
    std::uint64_t days_left_out = 0; // the days the answer held past the bars
    std::uint32_t width = 600;
    std::uint32_t height = 120;
};

struct CreatorPage {
    web::page::PageFrame frame;
    contract::Me me;
    std::vector<CreatorPlatformRow> platforms;
    std::uint64_t platforms_left_out = 0; // the platforms the answer held past the cards
    std::string code_input;
    std::string message_input;
    std::optional<CreatorApplicationView> application;
    std::optional<std::string> share_link;
    std::optional<ReferralChart> referrals;
    web::error::FormErrors errors;
    std::string section = "creator";
    bool eligible = false;
    bool can_apply = true; // no application, or the last one was rejected or revoked
};

// The page's record from the loaded page and the service's overview, with an empty form. Never fails.
CreatorPage creator_view(web::page::LoadedPage page, const contract::CreatorOverview& overview);

// One platform's card.
CreatorPlatformRow platform_row(const i18n::Localizer& localizer, const contract::PlatformOverview& platform);

// The number in the page language, a blank and the audience's plural noun ("1,840 followers").
std::string metric_text(const i18n::Localizer& localizer, contract::CreatorMetricKind kind, std::uint64_t value);

// The counts and the bars of the referred accounts per day, laid out in a 600 by 120 box.
ReferralChart referral_chart(const i18n::Localizer& localizer, const contract::ReferralStats& stats);

// One bar per day in the given order: scaled to the busiest day, a day with referrals never flat.
std::vector<ReferralBar> chart_bars(const std::vector<contract::DailyCount>& daily);

} // namespace routes::creator
