#include "core/profile/creator_view.h"

#include "core/text/date_text.h"
#include "core/text/discount_text.h"

#include <algorithm>
#include <cstdio>

namespace {

using contract::CreatorApplicationStatus;
using contract::CreatorPlatform;

constexpr std::uint32_t chart_width = 600;
constexpr std::uint32_t chart_height = 120;

std::string_view platform_label(CreatorPlatform platform)
{
    switch (platform) {
    case CreatorPlatform::twitch:
        return "Twitch";
    case CreatorPlatform::kick:
        return "Kick";
    case CreatorPlatform::tiktok:
        return "TikTok";
    }
    return "";
}

std::string status_word(CreatorApplicationStatus status)
{
    switch (status) {
    case CreatorApplicationStatus::pending:
        return "pending";
    case CreatorApplicationStatus::approved:
        return "approved";
    case CreatorApplicationStatus::rejected:
        return "rejected";
    case CreatorApplicationStatus::revoked:
        return "revoked";
    }
    return "";
}

routes::creator::CreatorApplicationView application_view(const i18n::Localizer& localizer,
                                                         const contract::CreatorApplication& application)
{
    routes::creator::CreatorApplicationView view;
    view.requested_code = application.requested_code;
    view.applied_on = text::date_text(localizer, application.applied_at);
    view.code = application.code;
    if (application.decision_reason) {
        view.decision_reason = application.decision_reason->text;
        view.decision_reason_left_out = application.decision_reason->characters_left_out;
    }
    if (application.discount)
        view.discount = text::discount_text(localizer, *application.discount);
    if (application.below_threshold_since)
        view.below_threshold_since = text::date_text(localizer, *application.below_threshold_since);
    view.status = status_word(application.status);
    return view;
}

// "07.03: 4": day and month of the date, then the count.
std::string bar_label(const contract::DailyCount& day)
{
    const std::chrono::year_month_day date = day.date.ymd();
    char label[64];
    std::snprintf(label, sizeof label, "%02u.%02u: %lld", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), static_cast<long long>(day.count));
    return label;
}

} // namespace

std::string routes::creator::metric_text(const i18n::Localizer& localizer, contract::CreatorMetricKind kind,
                                         std::uint64_t value)
{
    std::string_view noun = kind == contract::CreatorMetricKind::subscribers ? "creator-metric-subscribers"
                                                                             : "creator-metric-followers";
    return i18n::localizer::format_number(localizer, value) + " " +
           i18n::localizer::text_with_numbers(localizer, noun, {{"count", static_cast<double>(value)}});
}

routes::creator::CreatorPlatformRow routes::creator::platform_row(const i18n::Localizer& localizer,
                                                                  const contract::PlatformOverview& platform)
{
    CreatorPlatformRow row;
    row.slug = std::string(contract::to_text(platform.platform));
    row.label = std::string(platform_label(platform.platform));
    row.available = platform.available;
    row.threshold = metric_text(localizer, platform.metric_kind, platform.threshold);
    if (const auto& connection = platform.connection) {
        ChannelView channel;
        channel.name = connection->handle;
        channel.profile_url = connection->profile_url;
        channel.metric = metric_text(localizer, platform.metric_kind, connection->metric_value.value_or(0));
        if (connection->metrics_refreshed_at)
            channel.refreshed = text::date_text(localizer, *connection->metrics_refreshed_at);
        channel.meets_threshold = connection->meets_threshold;
        channel.reauth_required = connection->status == contract::CreatorConnectionStatus::reauth_required;
        row.connection = std::move(channel);
    }
    return row;
}

std::vector<routes::creator::ReferralBar> routes::creator::chart_bars(const std::vector<contract::DailyCount>& daily)
{
    std::int64_t largest = 0;
    for (const auto& day : daily)
        largest = std::max(largest, day.count);
    const std::int64_t scale = largest < 2 ? 1 : largest;
    // Past 600 days the bars keep a pitch of 1 and run on beyond the box rather than pile up at its left edge.
    const std::uint32_t pitch =
        daily.empty() ? chart_width
                      : static_cast<std::uint32_t>(std::max<std::size_t>(1, chart_width / daily.size()));
    std::vector<ReferralBar> bars;
    bars.reserve(daily.size());
    for (std::size_t i = 0; i < daily.size(); ++i) {
        const std::int64_t count = daily[i].count;
        // Wide enough for any count the service can send: a day near the largest 64-bit count must not overflow.
        const auto h = count < 0 ? 0
                                 : static_cast<std::int64_t>(static_cast<__int128>(std::min(count, scale)) *
                                                             chart_height / scale);
        std::uint32_t height = count > 0 && h < 3 ? 2 : static_cast<std::uint32_t>(h);
        ReferralBar bar;
        bar.label = bar_label(daily[i]);
        bar.height = height;
        bar.y = chart_height - height;
        bar.x = static_cast<std::uint32_t>(i) * pitch + 1;
        bar.width = pitch > 2 ? pitch - 2 : 1;
        bars.push_back(std::move(bar));
    }
    return bars;
}

routes::creator::ReferralChart routes::creator::referral_chart(const i18n::Localizer& localizer,
                                                               const contract::ReferralStats& stats)
{
    ReferralChart chart;
    chart.total = i18n::localizer::format_number(localizer, stats.total);
    chart.last_30_days = i18n::localizer::format_number(localizer, stats.last_30_days);
    chart.bars = chart_bars(stats.daily.rows);
    chart.days_left_out = stats.daily.left_out;
    return chart;
}

routes::creator::CreatorPage routes::creator::creator_view(web::page::LoadedPage page,
                                                           const contract::CreatorOverview& overview)
{
    CreatorPage view;
    const i18n::Localizer& localizer = *page.frame.language.localizer;
    for (const auto& platform : overview.platforms.rows)
        view.platforms.push_back(platform_row(localizer, platform));
    view.platforms_left_out = overview.platforms.left_out;
    if (overview.application) {
        view.application = application_view(localizer, *overview.application);
        view.can_apply = overview.application->status == CreatorApplicationStatus::rejected ||
                         overview.application->status == CreatorApplicationStatus::revoked;
    }
    if (overview.stats)
        view.referrals = referral_chart(localizer, *overview.stats);
    view.share_link = overview.referral_url;
    view.eligible = overview.eligible;
    view.frame = std::move(page.frame);
    view.me = std::move(page.context.me);
    return view;
}
