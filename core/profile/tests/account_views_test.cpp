// The account pages' views: what each connection card shows in each state, when the Valve link was last checked,
// which refusals become the Valve form's messages, the creator page's platform cards, application and referral
// chart, and the discount text.
#include "core/profile/connections_view.h"
#include "core/profile/creator_view.h"
#include "core/text/discount_text.h"

#include "core/tests/languages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace {

using namespace std::chrono_literals;
using contract::ApiError;

// Made on first use: the compiled-in texts are not ready while statics are initialised.
std::shared_ptr<const i18n::Localizer> english()
{
    static const auto localizer = test::english_localizer();
    return localizer;
}

base::Timestamp at(std::int64_t seconds)
{
    return base::Timestamp::from_sys_time(std::chrono::sys_seconds(std::chrono::seconds(seconds)));
}

contract::ValveOverview valve_link(contract::ValveLinkStatus status, std::int64_t found,
                                   std::optional<base::Timestamp> synced, bool available = true)
{
    contract::ValveLink link;
    link.status = status;
    link.matches_found = found;
    link.last_synced_at = synced;
    return {available, link};
}

TEST(ValveView, TheCardByTheLinksState)
{
    const base::Timestamp now = at(1'800'000'000);
    auto failed = routes::connections::valve_view(*english(), std::nullopt, {}, now);
    EXPECT_EQ(failed.status, "error");
    EXPECT_FALSE(failed.show_form);
    EXPECT_FALSE(failed.linked);

    auto unavailable = routes::connections::valve_view(*english(), contract::ValveOverview{false, {}}, {}, now);
    EXPECT_EQ(unavailable.status, "unavailable");
    EXPECT_FALSE(unavailable.show_form);

    auto syncing = routes::connections::valve_view(
        *english(), valve_link(contract::ValveLinkStatus::active, 0, std::nullopt), {}, now);
    EXPECT_EQ(syncing.status, "syncing");
    EXPECT_EQ(syncing.tone, "none");
    EXPECT_EQ(syncing.icon, "dots");
    EXPECT_EQ(syncing.pill_label, "First check");
    ASSERT_TRUE(syncing.found);
    EXPECT_EQ(syncing.found->count, "0");
    EXPECT_FALSE(syncing.checked);
    EXPECT_FALSE(syncing.show_form);
    EXPECT_TRUE(syncing.linked);

    auto active = routes::connections::valve_view(
        *english(), valve_link(contract::ValveLinkStatus::active, 1204, now - 30s), {}, now);
    EXPECT_EQ(active.status, "active");
    EXPECT_EQ(active.icon, "check");
    EXPECT_EQ(active.found->count, "1,204");
    EXPECT_EQ(active.found->label, "matches found");

    for (auto status : {contract::ValveLinkStatus::code_rejected, contract::ValveLinkStatus::share_code_expired}) {
        auto none_kept = routes::connections::valve_view(*english(), valve_link(status, 0, now), {}, now);
        EXPECT_EQ(none_kept.tone, "attention");
        EXPECT_FALSE(none_kept.kept);
        EXPECT_FALSE(none_kept.found);
        EXPECT_TRUE(none_kept.show_form);
        auto kept = routes::connections::valve_view(*english(), valve_link(status, 3, now, false), {}, now);
        ASSERT_TRUE(kept.kept);
        EXPECT_NE(kept.kept->find('3'), std::string::npos);
        EXPECT_FALSE(kept.show_form) << "no form while the service offers no links";
    }
}

TEST(ValveView, LastCheckedByTheElapsedTime)
{
    const base::Timestamp now = at(1'800'000'000);
    struct Case {
        std::int64_t ago;
        std::string expected;
    } cases[] = {
        {-5, "Last checked just now"},   {59, "Last checked just now"}, {60, "Last checked 1 minute ago"},
        {3599, "Last checked 59 minutes ago"}, {3600, "Last checked 1 hour ago"},
        {86399, "Last checked 23 hours ago"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ago);
        auto view = routes::connections::valve_view(
            *english(), valve_link(contract::ValveLinkStatus::active, 1, now - std::chrono::seconds(c.ago)), {}, now);
        EXPECT_EQ(view.checked, c.expected);
    }
    auto dated = routes::connections::valve_view(
        *english(), valve_link(contract::ValveLinkStatus::active, 1, now - 86400s), {}, now);
    EXPECT_EQ(dated.checked, "Last checked " + i18n::localizer::format_date(*english(), i18n::Instant(
                                                    std::chrono::sys_seconds(std::chrono::seconds(1'800'000'000 - 86400)))));
}

ApiError refusal(std::uint16_t status, std::string code, std::map<std::string, std::vector<std::string>> errors = {},
                 std::optional<std::uint64_t> retry_after = std::nullopt)
{
    ApiError::Api api;
    api.status = status;
    api.problem.code = std::move(code);
    api.problem.errors = std::move(errors);
    api.retry_after = retry_after;
    return ApiError{api};
}

TEST(ValveFormErrors, OnlyRefusalsThePlayerCanCorrect)
{
    auto rejected = routes::connections::valve_form_errors(refusal(422, "valve.code_rejected"), *english());
    ASSERT_TRUE(rejected);
    EXPECT_EQ(rejected->first, 422);
    EXPECT_EQ(rejected->second.fields.at("auth_code").size(), 1u);
    EXPECT_FALSE(rejected->second.fields.contains("share_code"));
    EXPECT_FALSE(rejected->second.message);

    auto expired = routes::connections::valve_form_errors(refusal(422, "valve.share_code_expired"), *english());
    EXPECT_EQ(expired->second.fields.at("share_code").size(), 1u);

    auto both = routes::connections::valve_form_errors(
        refusal(422, "validation.failed",
                {{"auth_code", {"valve.auth_code_format"}}, {"share_code", {"valve.share_code_format"}}}),
        *english());
    EXPECT_EQ(both->second.fields.size(), 2u);
    EXPECT_FALSE(both->second.message);

    auto limited = routes::connections::valve_form_errors(refusal(429, "rate_limited", {}, 30), *english());
    EXPECT_EQ(limited->first, 429);
    EXPECT_TRUE(limited->second.fields.empty());
    EXPECT_EQ(limited->second.message,
              i18n::localizer::text_with_numbers(*english(), "error-rate_limited-retry", {{"seconds", 30}}));

    EXPECT_EQ(routes::connections::valve_form_errors(refusal(502, "valve.upstream_failed"), *english())->first, 502);
    EXPECT_EQ(routes::connections::valve_form_errors(refusal(503, "valve.unavailable"), *english())->first, 503);
    for (const auto& other : {refusal(503, "maintenance"), refusal(502, "valve.unavailable"), refusal(504, "x"),
                              refusal(409, "valve.code_rejected"), refusal(422, "other")})
        EXPECT_FALSE(routes::connections::valve_form_errors(other, *english()));
    EXPECT_FALSE(routes::connections::valve_form_errors(ApiError{ApiError::Transport{ApiError::Transport::Kind::connect, "down"}}, *english()));
}

TEST(FaceitView, TheCardByTheAccountsState)
{
    EXPECT_EQ(routes::connections::faceit_view(*english(), std::nullopt).status, "error");
    EXPECT_EQ(routes::connections::faceit_view(*english(), contract::FaceitOverview{false, {}}).status, "unavailable");
    EXPECT_EQ(routes::connections::faceit_view(*english(), contract::FaceitOverview{true, {}}).status, "unlinked");

    contract::FaceitAccount account;
    account.nickname = "nova";
    account.profile_url = "http://faceit.example/nova";
    account.skill_level = 7;
    account.matches_synced = 1204;
    auto syncing = routes::connections::faceit_view(*english(), contract::FaceitOverview{true, account});
    EXPECT_EQ(syncing.status, "syncing");
    EXPECT_FALSE(syncing.profile_url) << "only a secure address is linked";
    EXPECT_FALSE(syncing.level) << "a level needs the Elo too";
    EXPECT_FALSE(syncing.summary);

    account.elo = -1642;
    account.profile_url = "https://faceit.example/nova";
    account.last_synced_at = at(1'700'000'000);
    account.status = contract::FaceitStatus::steam_mismatch;
    auto mismatch = routes::connections::faceit_view(*english(), contract::FaceitOverview{true, account});
    EXPECT_EQ(mismatch.status, "steam_mismatch");
    EXPECT_EQ(mismatch.level, "Level 7 · 1,642 ELO");
    ASSERT_TRUE(mismatch.summary);
    EXPECT_TRUE(mismatch.summary->starts_with("Synced 1,204 matches · last synced ")) << *mismatch.summary;
}

TEST(SteamView, OnlyASecureProfileAddressIsLinked)
{
    EXPECT_EQ(routes::connections::steam_view({"765", "nova", {}, "https://steam.example/p"}).profile_url,
              "https://steam.example/p");
    EXPECT_FALSE(routes::connections::steam_view({"765", "nova", {}, "http://steam.example/p"}).profile_url);
    EXPECT_FALSE(routes::connections::steam_view({"765", "nova", {}, "https:/"}).profile_url);
}

std::vector<contract::DailyCount> days(std::vector<std::int64_t> counts)
{
    std::vector<contract::DailyCount> daily;
    auto first = std::chrono::sys_days(std::chrono::year{2025} / 3 / 1);
    for (std::size_t i = 0; i < counts.size(); ++i)
        daily.push_back({base::Date(std::chrono::year_month_day(first + std::chrono::days(i))), counts[i]});
    return daily;
}

TEST(ReferralChart, BarsScaleToTheBusiestDayAndNeverFlattenADayWithReferrals)
{
    auto thirty = routes::creator::chart_bars(days(std::vector<std::int64_t>(30, 1)));
    ASSERT_EQ(thirty.size(), 30u);
    EXPECT_EQ(thirty[0].x, 1u);
    EXPECT_EQ(thirty[1].x, 21u);
    EXPECT_EQ(thirty[29].x, 581u);
    EXPECT_EQ(thirty[0].width, 18u);
    EXPECT_EQ(thirty[0].height, 120u) << "with a largest count of 1 the scale is 1";
    EXPECT_EQ(thirty[6].label, "07.03: 1");

    auto mixed = routes::creator::chart_bars(days({1000, 1, 0, -3}));
    EXPECT_EQ(mixed[0].height, 120u);
    EXPECT_EQ(mixed[0].y, 0u);
    EXPECT_EQ(mixed[1].height, 2u);
    EXPECT_EQ(mixed[1].y, 118u);
    EXPECT_EQ(mixed[2].height, 0u);
    EXPECT_EQ(mixed[2].y, 120u);
    EXPECT_EQ(mixed[3].height, 0u);
    EXPECT_EQ(mixed[3].label, "04.03: -3");

    auto long_run = routes::creator::chart_bars(days(std::vector<std::int64_t>(301, 0)));
    EXPECT_EQ(long_run[300].x, 301u);
    EXPECT_EQ(long_run[300].width, 1u);
    // Past 600 days the bars go on past the box instead of piling up on its first pixel.
    auto very_long = routes::creator::chart_bars(days(std::vector<std::int64_t>(700, 0)));
    EXPECT_EQ(very_long[699].x, 700u);

    // A count the service could never mean still draws inside the box instead of overflowing the scale.
    constexpr std::int64_t huge = std::numeric_limits<std::int64_t>::max();
    auto extreme = routes::creator::chart_bars(days({huge, huge / 2, 1}));
    EXPECT_EQ(extreme[0].height, 120u);
    EXPECT_EQ(extreme[0].y, 0u);
    EXPECT_EQ(extreme[1].height, 59u);
    EXPECT_EQ(extreme[2].height, 2u);

    auto chart = routes::creator::referral_chart(*english(), {12345, 12, {}});
    EXPECT_TRUE(chart.bars.empty());
    EXPECT_EQ(chart.total, "12,345");
    EXPECT_EQ(chart.last_30_days, "12");
}

TEST(CreatorView, PlatformsApplicationAndTheRightToApply)
{
    contract::PlatformOverview twitch;
    twitch.platform = contract::CreatorPlatform::twitch;
    twitch.metric_kind = contract::CreatorMetricKind::subscribers;
    twitch.threshold = 1000;
    contract::CreatorConnection channel;
    channel.handle = "nova";
    channel.status = contract::CreatorConnectionStatus::reauth_required;
    twitch.connection = channel;
    contract::PlatformOverview tiktok;
    tiktok.platform = contract::CreatorPlatform::tiktok;
    tiktok.threshold = 1;

    auto row = routes::creator::platform_row(*english(), twitch);
    EXPECT_EQ(row.slug, "twitch");
    EXPECT_EQ(row.label, "Twitch");
    EXPECT_EQ(row.threshold, "1,000 subs");
    ASSERT_TRUE(row.connection);
    EXPECT_EQ(row.connection->metric, "0 subs") << "no value counts as none";
    EXPECT_TRUE(row.connection->reauth_required);
    EXPECT_EQ(routes::creator::platform_row(*english(), tiktok).threshold, "1 follower");

    contract::CreatorOverview overview;
    overview.platforms.rows = {tiktok, twitch};
    web::page::LoadedPage page;
    page.frame.language.localizer = english();
    auto without = routes::creator::creator_view(page, overview);
    EXPECT_EQ(without.platforms[0].slug, "tiktok") << "the service's order";
    EXPECT_TRUE(without.can_apply);
    EXPECT_FALSE(without.application);
    EXPECT_FALSE(without.referrals);

    using Status = contract::CreatorApplicationStatus;
    for (auto [status, can_apply] : {std::pair{Status::pending, false}, std::pair{Status::approved, false},
                                     std::pair{Status::rejected, true}, std::pair{Status::revoked, true}}) {
        contract::CreatorApplication application;
        application.status = status;
        overview.application = application;
        EXPECT_EQ(routes::creator::creator_view(page, overview).can_apply, can_apply);
    }
    overview.application->discount = contract::Discount{20, 3};
    EXPECT_EQ(routes::creator::creator_view(page, overview).application->discount, "−20% on the first 3 payments");
}

TEST(DiscountText, OnePaymentAndSeveralInEveryLanguage)
{
    EXPECT_EQ(text::discount_text(*english(), {10, 1}), "−10% on the first payment");
    EXPECT_EQ(text::discount_text(*english(), {15, 2}), "−15% on the first 2 payments");
    // No percent or no payment is no discount.
    EXPECT_EQ(text::discount_text(*english(), {0, 2}), std::nullopt);
    EXPECT_EQ(text::discount_text(*english(), {15, 0}), std::nullopt);
    for (std::string_view code : test::language_codes) {
        SCOPED_TRACE(std::string(code));
        auto text = text::discount_text(*test::localizer_of(std::string(code), std::string(code)), {20, 3}).value();
        EXPECT_NE(text.find("20"), std::string::npos) << text;
        EXPECT_NE(text.find('3'), std::string::npos) << text;
        EXPECT_EQ(text.find('{'), std::string::npos) << text;
    }
}

} // namespace
