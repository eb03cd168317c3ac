/*
 * Feeds short literal lists to the helpers that label rows, turn zone hits into occurrences, pick
 * the timeline rows to show and resolve named bone weights. Each test compares the whole result,
 * so order and dropped entries count as much as the values.
 */
#include "sim/run/list_rules.h"
#include "sim/timeline/list_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(RowLabels, IdsAndPositions)
{
    std::vector<arena::EventRow> rows(4);
    rows[1].id = "door";
    // Only a missing id falls back to "#" and the row's index; an id set to empty stays empty.
    // Labels already in the list don't shift the index, so the first row is #0 behind "kept".
    rows[3].id = "";
    std::vector<std::string> labels{"kept"};
    sim::run::row_labels(rows, labels);
    EXPECT_EQ(labels, (std::vector<std::string>{"kept", "#0", "door", "#2", ""}));
}

TEST(CrossingEvents, ZonesAndWalls)
{
    using sim::pacing::HitWhat;
    std::vector<sim::pacing::ZoneHit> hits{{"A", 3, {1, 2, 3}, HitWhat::Entered}, {"B", 0, {}, HitWhat::Left}, {"C", 1, {}, HitWhat::Crossed}};
    std::vector<sim::events::Occurrence> events;
    sim::run::crossing_events(hits, events);
    sim::events::Occurrence a, b, c;
    a.kind = arena::EventKind::ZoneEntered;
    a.zone = "A";
    b.kind = arena::EventKind::ZoneLeft;
    b.zone = "B";
    // A crossing puts its name in wall, where entering and leaving use zone.
    c.kind = arena::EventKind::WallCrossed;
    c.wall = "C";
    EXPECT_EQ(events, (std::vector<sim::events::Occurrence>{a, b, c}));
}

TEST(ShownRows, FirstSixAlwaysLaterOnesWithKeys)
{
    std::vector<std::uint8_t> kinds{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    auto timeline = sim::timeline::new_timeline();
    timeline.pos.push_back({});
    timeline.air.push_back({});
    EXPECT_EQ(sim::timeline::shown_rows(kinds, timeline, false), (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5, 6}));
    // Without air keys row 6 goes, and the alive key brings in row 7 instead.
    timeline.air.clear();
    timeline.alive.push_back({});
    EXPECT_EQ(sim::timeline::shown_rows(kinds, timeline, false), (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5, 7}));
    EXPECT_EQ(sim::timeline::shown_rows(kinds, timeline, true), kinds);
}

TEST(WeightedBones, MissingBonesAreDropped)
{
    // The first "spine" decides: its pose entry is missing, so the weight is dropped although the
    // second "spine" has one. "tail" has no name to match. The result follows the order of the
    // weights.
    std::vector<std::string> names{"root", "spine", "head", "spine"};
    std::vector<std::optional<std::size_t>> pose{0, std::nullopt, 2, 2};
    std::vector<sim::timeline::NamedWeight> weights{{"head", 0.5f}, {"tail", 1}, {"spine", 0.25f}, {"root", 1}};
    EXPECT_EQ(sim::timeline::weighted_bones(weights, names, pose),
              (std::vector<sim::timeline::WeightedBone>{{2, 0.5f}, {0, 1}}));
}

} // namespace
