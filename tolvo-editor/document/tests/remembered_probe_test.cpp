// The probe that keeps the map's answers between validations: the same findings as the map it stands for, the
// unchanged spots not asked again, a new map state asked anew, many spots and free-spot searches asked ahead, and
// the answers kept bounded.
#include "tolvo-editor/document/remembered_probe.h"
#include "tolvo-editor/document/tests/box_probe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using editor::test::BoxProbe;
using editor::test::SolidBox;
using editor::validate::ArenaFacts;
using editor::validate::MapProbe;
using editor::validate::Point3;
using editor::validate::Problems;
using editor::validate::RememberedProbe;

// The box map, counting what it is asked, and apart what is asked on the thread that made it (the checks' own).
class CountingProbe final : public MapProbe {
public:
    CountingProbe()
        : boxes_(std::vector<SolidBox>{{{-2000, -2000, -64}, {1000, 2000, 0}}, {{0, -50, 10}, {100, 50, 60}}})
    {
    }
    std::optional<float> floor_below(Point3 p, float reach) const override
    {
        count();
        return boxes_.floor_below(p, reach);
    }
    float headroom(Point3 p) const override
    {
        count();
        return boxes_.headroom(p);
    }
    bool sees(Point3 a, Point3 b) const override { return boxes_.sees(a, b); }
    bool blocked(Point3 a, Point3 b) const override { return boxes_.blocked(a, b); }
    bool no_floor_near(Point3 p, float radius, float reach) const override
    {
        count();
        return p[0] > 5000 && radius > 0 && reach > 0;
    }
    mutable std::atomic<int> asked = 0;
    mutable std::atomic<int> asked_here = 0;

private:
    void count() const
    {
        ++asked;
        if (std::this_thread::get_id() == here_)
            ++asked_here;
    }
    BoxProbe boxes_;
    std::thread::id here_ = std::this_thread::get_id();
};

// Spots of every finding: on the floor, floating, sunk, under a low ceiling (a free spot searched), over the hole,
// far off the map.
const std::vector<Point3> spots = {{-500, 0, 0}, {-500, 0, 20}, {-500, 0, -20}, {50, 0, 0}, {1100, 0, 0},
                                   {9000, 0, 0}};

Problems placements(const MapProbe& probe, const std::vector<Point3>& at)
{
    Problems problems;
    for (std::size_t i = 0; i < at.size(); ++i)
        editor::validate::check_placement(probe, problems, "b" + std::to_string(i), std::nullopt,
                                          "Bot " + std::to_string(i), false, at[i]);
    return problems;
}

// `count` bots of every placement in turn: on the floor, sunk into it, under the low ceiling, over the hole beside
// the floor (a free spot in reach of some, of none for the others), far off the map. All but the first kind are
// misplaced and searched for a free spot; some stand on the same spot.
ArenaFacts bots_of_every_placement(int count)
{
    ArenaFacts facts;
    for (int i = 0; i < count; ++i) {
        const int j = i / 5;
        const float x = static_cast<float>(-1900 + (j % 40) * 40);
        const float y = static_cast<float>(-1500 + (j / 40) * 40);
        const Point3 at[] = {{x, y, 0},
                             {x, y, -20},
                             {static_cast<float>(5 + (j % 10) * 9), static_cast<float>(-45 + (j / 10 % 10) * 9), 5},
                             {static_cast<float>(1005 + (j % 20) * 5), static_cast<float>(-1500 + (j / 20) * 30), 0},
                             {static_cast<float>(9000 + j), 0, 0}};
        editor::validate::BotFact bot;
        bot.id = "b" + std::to_string(i);
        bot.label = "Bot " + std::to_string(i);
        bot.pos = at[i % 5];
        facts.bots.push_back(std::move(bot));
    }
    return facts;
}

Problems placements(const ArenaFacts& facts, const MapProbe& probe)
{
    Problems problems;
    editor::validate::check_placements(facts, &probe, problems);
    return problems;
}

TEST(RememberedProbe, FindsWhatTheMapFindsAndAsksOnlyWhatMoved)
{
    CountingProbe map;
    const Problems direct = placements(map, spots);
    ASSERT_EQ(direct.size(), spots.size() - 1); // all but the first
    const int asked_once = map.asked.load();

    RememberedProbe remembered;
    remembered.use(&map, 1);
    map.asked = 0;
    EXPECT_EQ(placements(remembered, spots), direct);
    // (Fewer: the free-spot searches of nearby spots share samples.)
    EXPECT_GT(map.asked, 0);
    EXPECT_LE(map.asked, asked_once);
    const int asked_remembering = map.asked.load();

    // The next validation of the same spots asks nothing; one spot moved is asked for alone.
    map.asked = 0;
    EXPECT_EQ(placements(remembered, spots), direct);
    EXPECT_EQ(map.asked, 0);
    std::vector<Point3> moved = spots;
    moved[1] = {-400, 0, 20};
    EXPECT_EQ(placements(remembered, moved), placements(map, moved));
    map.asked = 0;
    (void)placements(remembered, moved);
    EXPECT_EQ(map.asked, 0);

    // Another map state (or another map) is asked anew.
    remembered.use(&map, 2);
    EXPECT_EQ(remembered.remembered(), 0u);
    map.asked = 0;
    EXPECT_EQ(placements(remembered, spots), direct);
    EXPECT_EQ(map.asked, asked_remembering);
    CountingProbe other;
    remembered.use(&other, 2);
    EXPECT_EQ(placements(remembered, spots), direct);
    EXPECT_EQ(other.asked, asked_remembering);
}

// Bots stacked on one spot ask ahead for it once: the floors and the free-spot searches of spots that repeat cost
// the map what the spots once each cost it.
TEST(RememberedProbe, SpotsThatRepeatAreAskedAheadOnce)
{
    const ArenaFacts once = bots_of_every_placement(1500);
    ArenaFacts twice = once;
    for (const auto& bot : once.bots) {
        twice.bots.push_back(bot);
        twice.bots.back().id += "again";
    }
    CountingProbe map;
    RememberedProbe remembered;
    remembered.use(&map, 1);
    (void)placements(once, remembered);
    const int asked_once = map.asked.load();
    ASSERT_GT(asked_once, 0);
    map.asked = 0;
    remembered.use(&map, 2);
    (void)placements(twice, remembered);
    EXPECT_EQ(map.asked, asked_once);
}

// One spot after another, and a validation that would ask ahead more than is left below the limit (the spots'
// floors fitting and their searches not, or neither), from a probe already holding nearly as many as it keeps.
TEST(RememberedProbe, KeepsNoMoreThanItsLimit)
{
    constexpr std::size_t limit = editor::validate::most_remembered_answers;
    CountingProbe map;
    RememberedProbe remembered;
    remembered.use(&map, 1);
    const auto fill = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const Point3 spot{static_cast<float>(i % 1000) - 500, static_cast<float>(i / 1000), 300};
            EXPECT_EQ(remembered.floor_below(spot, 32), map.floor_below(spot, 32));
            ASSERT_LE(remembered.remembered(), limit);
        }
    };
    fill(limit + 100);

    const ArenaFacts facts = bots_of_every_placement(700);
    const Problems direct = placements(facts, map);
    for (std::size_t held = limit - 2000; held <= limit; held += 200) {
        remembered.use(&map, held);
        fill(held);
        EXPECT_EQ(placements(facts, remembered), direct) << held;
        EXPECT_LE(remembered.remembered(), limit) << held;
    }
}

// Many spots not known yet are asked ahead on a few threads; the checks then find the same and ask the map only for
// the searches of the misplaced ones. A few spots are left to the checks.
TEST(RememberedProbe, ManySpotsAreAskedAheadWithTheSameFindings)
{
    std::vector<Point3> many;
    for (int i = 0; i < 1500; ++i)
        many.push_back({static_cast<float>(-1900 + (i % 50) * 30), static_cast<float>(-1500 + (i / 50) * 30),
                        i % 7 == 0 ? 12.0f : 0.0f});
    many.push_back({1100, 0, 0});
    CountingProbe map;
    const Problems direct = placements(map, many);
    ASSERT_FALSE(direct.empty());

    RememberedProbe remembered;
    remembered.use(&map, 1);
    map.asked = 0;
    remembered.ask_ahead(many, editor::validate::placement_reach);
    EXPECT_GE(map.asked.load(), static_cast<int>(many.size()));
    map.asked = 0;
    EXPECT_EQ(placements(remembered, many), direct);
    // Only the hole's free-spot search is left to ask.
    EXPECT_LT(map.asked.load(), 300);

    RememberedProbe few;
    few.use(&map, 1);
    map.asked = 0;
    few.ask_ahead(std::span(many).first(10), editor::validate::placement_reach);
    EXPECT_EQ(map.asked.load(), 0);
}

// With many misplaced spots their free spots are searched ahead on the asking threads as well: the checks on their
// own thread then ask the map nothing, find what the map finds, and the next validation asks nothing at all.
TEST(RememberedProbe, ManyFreeSpotSearchesAreAskedAhead)
{
    const ArenaFacts facts = bots_of_every_placement(1500);
    CountingProbe map;
    const Problems direct = placements(facts, map);
    ASSERT_EQ(direct.size(), facts.bots.size() * 4 / 5);

    RememberedProbe remembered;
    remembered.use(&map, 1);
    map.asked = 0;
    map.asked_here = 0;
    EXPECT_EQ(placements(facts, remembered), direct);
    EXPECT_GT(map.asked.load(), 0);
    EXPECT_EQ(map.asked_here.load(), 0);
    map.asked = 0;
    EXPECT_EQ(placements(facts, remembered), direct);
    EXPECT_EQ(map.asked.load(), 0);
}

} // namespace
