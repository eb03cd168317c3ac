/*
 * Tests the small lookups of a run with plain values and stub callbacks: whether an eye has a
 * clear line to a position, when a fighting bot brings a notice and a death, and which place a
 * bot's release waits for. The sight test passes lambdas as the ray and records what they were
 * given, so no geometry is needed. The fight tests call notice_fights again with the same
 * `noticed` and `notices`, because one notice per fight rests on that carried state.
 */
#include "sim/run/lookups.h"

#include <gtest/gtest.h>

namespace {

using namespace sim::run;

TEST(SightCheck, EyeHeightsAndSwitches)
{
    // Without an eye there is no answer at all, even though this ray would report a clear line.
    EXPECT_FALSE(sight_check({ 0, 0, 0 }, false, std::nullopt, true, [](auto&, auto&) { return true; }));
    arena::V3 seen_from;
    RayClear ray = [&](const arena::V3& from, const arena::V3&) {
        seen_from = from;
        return true;
    };
    arena::V3 eye { 100, 0, 64 };
    auto answer = sight_check({ 0, 0, 0 }, true, eye, true, ray);
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, (SightAnswer { eye, true }));
    // The ray starts above the given position: 46 up when the second argument is true, 64 when it
    // is false.
    EXPECT_EQ(seen_from, (arena::V3 { 0, 0, 46 }));
    sight_check({ 0, 0, 0 }, false, eye, true, ray);
    EXPECT_EQ(seen_from, (arena::V3 { 0, 0, 64 }));
    bool asked = false;
    // Switched off, the check still answers with the eye but reports it as not clear, and must not
    // call the ray.
    auto off = sight_check({ 0, 0, 0 }, false, eye, false, [&](auto&, auto&) { return asked = true; });
    EXPECT_EQ(*off, (SightAnswer { eye, false }));
    EXPECT_FALSE(asked);
    EXPECT_EQ(*sight_check({ 0, 0, 0 }, false, eye, true, nullptr), (SightAnswer { eye, false }));
}

TEST(FightNotices, OnePerFightAfterTheThreshold)
{
    NoticedFights noticed;
    std::vector<std::pair<double, std::string>> notices;
    std::vector<FightingBot> bots { { "bot_2", fighting_state, 2.0, 1 } };
    EXPECT_FALSE(notice_fights(bots, 2.984375, noticed, notices, true));
    EXPECT_TRUE(notices.empty());
    auto died = notice_fights(bots, 3.0, noticed, notices, true);
    ASSERT_TRUE(died);
    EXPECT_EQ(died->kind, arena::EventKind::Died);
    EXPECT_FALSE(died->headshot);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], (std::pair<double, std::string> { 3.0, "bot_2 would have shot you" }));
    EXPECT_FALSE(notice_fights(bots, 3.015625, noticed, notices, true));
    EXPECT_EQ(notices.size(), 1u);
    // A new start time makes this another fight of the same bot, so it is noticed again.
    bots[0].state_since = 5;
    EXPECT_TRUE(notice_fights(bots, 6, noticed, notices, true));
    EXPECT_EQ(notices.size(), 2u);
}

TEST(FightNotices, TwoBotsOneDeathAndNoneWithoutKills)
{
    std::vector<FightingBot> bots { { "a", fighting_state, 0, 0 }, { "b", fighting_state, 0, 0 }, { "c", 3, 0, 0 } };
    NoticedFights noticed;
    std::vector<std::pair<double, std::string>> notices;
    EXPECT_TRUE(notice_fights(bots, 1, noticed, notices, true));
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1].second, "b would have shot you");
    NoticedFights fresh;
    notices.clear();
    // Without kills both notices are still written, but no death is returned.
    EXPECT_FALSE(notice_fights(bots, 1, fresh, notices, false));
    EXPECT_EQ(notices.size(), 2u);
}

arena::Bot bot_with(std::vector<std::string> variant_ids, std::optional<arena::Release> release = std::nullopt)
{
    arena::Bot bot;
    bot.id = "b";
    // No ids leave `variants` unset, which differs from an empty list.
    if (!variant_ids.empty()) {
        bot.variants.emplace();
        for (auto& id : variant_ids) {
            arena::Variant v;
            v.id = id;
            bot.variants->push_back(v);
        }
    }
    bot.release = release;
    return bot;
}

TEST(RunLookups, ReleasePlaces)
{
    arena::Release zone;
    zone.when = arena::ReleaseWhen::ZoneEntered;
    zone.zone = "mid";
    auto waiting = bot_with({}, zone);
    EXPECT_EQ(release_place(arena::ReleaseWhen::ZoneEntered, waiting), "mid");
    EXPECT_FALSE(release_place(arena::ReleaseWhen::PointSeen, waiting));
    arena::Release point;
    point.when = arena::ReleaseWhen::PointSeen;
    EXPECT_FALSE(release_place(arena::ReleaseWhen::PointSeen, bot_with({}, point)));

    arena::Release other = zone;
    other.zone = "a";
    std::vector<arena::Bot> bots { waiting, bot_with({}, other), waiting, bot_with({}) };
    // Sorted and without duplicates: mid, a, mid and a bot without a release give a, mid.
    EXPECT_EQ(release_places(bots, arena::ReleaseWhen::ZoneEntered), (std::vector<std::string> { "a", "mid" }));
}

} // namespace
