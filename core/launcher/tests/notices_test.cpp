#include "core/tests/languages.h"
#include "core/launcher/tests/page_server.h"
#include "core/frame/notices.h"

#include "html/tests/captured_log.h"
#include "core/ports/desktop_services.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

class ManualClock : public ports::Clock {
public:
    std::chrono::steady_clock::time_point now() override { return at; }
    std::chrono::steady_clock::time_point at{std::chrono::hours(1)};
};

class Notices : public testing::Test {
protected:
    Notices()
    {
        // The fixture keeps its own pointer to the same clock, so moving `at` in a test changes
        // the time the server state sees.
        server.state().clock = clock;
    }
    std::size_t asked() const
    {
        std::size_t count = 0;
        // The whole target is compared, query included, so requests for other pages or paths don't
        // count.
        for (const auto& request : server.requests())
            if (request.target == "/v1/me/training/notices?page=1")
                ++count;
        return count;
    }
    // The token the web API stand-in accepts; any other one is refused there.
    const std::string signed_in = "marrowfin-dev-token";

    contract::client::RequestContext context(std::string token)
    {
        contract::client::RequestContext api;
        api.bearer_token = std::move(token);
        return api;
    }

    test::PageServer server;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
};

TEST_F(Notices, OneRequestPerMinuteAndPlayer)
{
    auto first = training::notices::unread_notices(server.state(), context(signed_in));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 1u); // the read one is left out
    clock->at += 30s;
    auto cached = training::notices::unread_notices(server.state(), context(signed_in));
    // Comparing pointers shows that the same list was handed back, not an equal one read again.
    EXPECT_EQ(cached.get(), first.get());
    EXPECT_EQ(asked(), 1u);
    clock->at += 29s;
    training::notices::unread_notices(server.state(), context(signed_in));
    EXPECT_EQ(asked(), 1u); // 59 whole seconds: still fresh
    // 30 + 29 + 2 = 61 seconds since the first read, so the entry has expired and a second request
    // goes out.
    clock->at += 2s;
    training::notices::unread_notices(server.state(), context(signed_in));
    EXPECT_EQ(asked(), 2u);

    // The clock stands still from here on, so only the change of token can cause this request.
    training::notices::unread_notices(server.state(), context("another-player"));
    EXPECT_EQ(asked(), 3u);
    EXPECT_EQ(server.state().notices->lock()->value().key, "another-player");
    // The cache holds one player at a time: the other token took the slot, so the first player's
    // notices are asked for again though no time has passed.
    training::notices::unread_notices(server.state(), context(signed_in));
    EXPECT_EQ(asked(), 4u);

    training::notices::clear_cache(server.state());
    training::notices::unread_notices(server.state(), context(signed_in));
    EXPECT_EQ(asked(), 5u);
}

TEST_F(Notices, FailureIsLoggedOnceAndCached)
{
    server.fail_notices();
    html::testing::CapturedLog log;
    EXPECT_FALSE(training::notices::unread_notices(server.state(), context(signed_in)));
    // Ten seconds is within the minute, so the empty result comes from the cache, with neither a
    // second request nor a second warning.
    clock->at += 10s;
    EXPECT_FALSE(training::notices::unread_notices(server.state(), context(signed_in)));
    EXPECT_EQ(asked(), 1u);
    std::size_t warnings = 0;
    for (const auto& line : log.lines())
        if (line.starts_with("warning training.notices: the notices from staff could not be read error="))
            ++warnings;
    EXPECT_EQ(warnings, 1u);
}

TEST(NoticeViews, TextsLinksHintsAndTrimmedReasons)
{
    auto registry = test::registry_of(test::public_languages());
    auto localizer = i18n::texts::localizer_for(*registry, "en");
    auto notice = [](contract::OwnerNoticeKind kind, contract::OwnerNoticeAction action,
                     std::optional<std::string> reason) {
        contract::OwnerNotice n;
        // Given in capitals because the view is expected to carry the id in lower case.
        n.id = base::Uuid::parse("0B8E2F4C-1D2A-4B3C-9D8E-7F6A5B4C3D2E").value();
        n.kind = kind;
        n.action = action;
        n.subject_id = "S-1";
        n.subject_name = "Mirage A";
        if (reason)
            n.reason = contract::ShownText{std::move(*reason), 0};
        n.created_at = base::parse_rfc3339("2025-03-14T23:30:00Z").value();
        return n;
    };
    using K = contract::OwnerNoticeKind;
    using A = contract::OwnerNoticeAction;
    // The first reason has a no-break space and a tab around it, which must be trimmed as well as
    // plain spaces; the second is only blanks and must count as no reason.
    auto views = training::notices::notice_views(
        {notice(K::set, A::unpublished, " \u00A0Duplicate\t"), notice(K::arena, A::unpublished, "   "),
         notice(K::arena, A::deleted, std::nullopt), notice(K::set, A::deleted, std::nullopt)},
        *localizer);
    ASSERT_EQ(views.size(), 4u);
    EXPECT_EQ(views[0].id, "0b8e2f4c-1d2a-4b3c-9d8e-7f6a5b4c3d2e");
    EXPECT_EQ(views[0].text, i18n::localizer::text_with_args(*localizer, "notice-unpublished-set", {{"name", "Mirage A"}}));
    EXPECT_EQ(views[0].reason, i18n::localizer::text_with_args(*localizer, "notice-reason", {{"reason", "Duplicate"}}));
    EXPECT_EQ(views[0].link, "/dashboard/my-sets/S-1");
    EXPECT_FALSE(views[0].arena_hint);
    EXPECT_EQ(views[0].date, i18n::localizer::format_date(*localizer, i18n::Instant(std::chrono::sys_days(
                                                                           std::chrono::year{2025} / 3 / 14) +
                                                                       std::chrono::hours(23) + 30min)));
    // Only the unpublished set gets a link and only the unpublished arena gets the hint; deleted
    // ones get neither.
    EXPECT_FALSE(views[1].reason);
    EXPECT_FALSE(views[1].link);
    EXPECT_TRUE(views[1].arena_hint);
    EXPECT_EQ(views[2].text, i18n::localizer::text_with_args(*localizer, "notice-deleted-arena", {{"name", "Mirage A"}}));
    EXPECT_FALSE(views[2].arena_hint);
    EXPECT_FALSE(views[3].link);
    EXPECT_EQ(views[3].text, i18n::localizer::text_with_args(*localizer, "notice-deleted-set", {{"name", "Mirage A"}}));
}

} // namespace
