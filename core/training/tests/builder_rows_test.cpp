/*
 * Turns small hand-made arena summaries into builder rows and checks the fields that the rows
 * derive from them. The arena() helper makes the summaries, the tests pass them as the loaded or
 * offered list, and an id left out of that list plays a missing arena. The last test takes id and
 * map pairs from arena_maps and feeds them to map_changes and can_group, so an unknown map has to
 * mean the same along that path.
 */
#include "core/training/builder_rows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

namespace builder = routes::training::builder;

// Owner and category are the same in each summary, so a row without an owner name shows that the
// builder left it out.
contract::ArenaSummary arena(std::string id, std::string name, std::string map, bool official = true)
{
    contract::ArenaSummary summary;
    summary.id = std::move(id);
    summary.name = std::move(name);
    summary.map = std::move(map);
    summary.official = official;
    summary.owner_name = "Kasia";
    summary.category = "retake";
    return summary;
}

TEST(BuilderRows, ItemsCarryTheirMoveTargetsAndMarks)
{
    const std::vector<contract::ArenaSummary> loaded = {arena("a", "Mirage A", "de_mirage"),
                                                        arena("c", "Inferno", "de_inferno")};
    const std::vector<std::string> blocked = {"c"};
    auto items = builder::set_items({"a", "gone", "c"}, loaded, nullptr, blocked);
    ASSERT_EQ(items.size(), 3u);
    using Targets = std::pair<std::optional<std::uint64_t>, std::optional<std::uint64_t>>;
    // up and down hold the index to move to, not a step: the middle item of three gets 0 and 2,
    // and an end of the list gets no value on its outer side.
    EXPECT_EQ(Targets(items[0].up, items[0].down), Targets(std::nullopt, 1));
    EXPECT_EQ(Targets(items[1].up, items[1].down), Targets(0, 2));
    EXPECT_EQ(Targets(items[2].up, items[2].down), Targets(1, std::nullopt));
    EXPECT_EQ(items[0].title, "Mirage A");
    EXPECT_EQ(items[0].map_label, "Mirage");
    EXPECT_EQ(items[0].category_label, "retake");
    // A missing arena is shown by its id, without map or category, and keeps its moves.
    EXPECT_EQ(items[1].title, "gone");
    EXPECT_TRUE(items[1].missing);
    EXPECT_EQ(items[1].map_label, "");
    EXPECT_EQ(items[1].category_label, std::nullopt);
    EXPECT_FALSE(items[0].unpublished);
    EXPECT_TRUE(items[2].unpublished);

    auto one = builder::set_items({"a"}, loaded, nullptr, {});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_FALSE(one[0].up.has_value());
    EXPECT_FALSE(one[0].down.has_value());
}

TEST(BuilderRows, FoundArenas)
{
    const std::vector<contract::ArenaSummary> offered = {arena("an id", "Official one", "de_nuke"),
                                                         arena("x", "Community one", "de_dust2", false)};
    const std::vector<std::string> in_set = {"x"};
    auto rows = builder::found_arenas(offered, nullptr, in_set);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].href, "/dashboard/arenas/an%20id");
    // The summary does have an owner; the row of an official arena drops it, while the community
    // arena below keeps it.
    EXPECT_EQ(rows[0].owner_name, std::nullopt);
    EXPECT_FALSE(rows[0].in_set);
    EXPECT_EQ(rows[1].owner_name, "Kasia");
    EXPECT_TRUE(rows[1].in_set);
}

TEST(BuilderRows, MapPairsChangesAndGrouping)
{
    const std::vector<contract::ArenaSummary> loaded = {arena("m1", "", "de_mirage"), arena("m2", "", "de_mirage"),
                                                        arena("i", "", "de_inferno"), arena("m3", "", "de_mirage")};
    auto pairs = builder::arena_maps({"m1", "m2", "gone", "i", "m3"}, loaded);
    EXPECT_EQ(pairs[2], (std::pair<std::string, std::string>("gone", "")));
    // The known maps read mirage, mirage, inferno, mirage, which is 2 changes; counting the empty
    // map of the unloaded id as one more map would give 3.
    EXPECT_EQ(builder::map_changes(pairs), 2u);
    EXPECT_TRUE(builder::can_group(pairs));

    EXPECT_EQ(builder::map_changes(builder::arena_maps({"m1", "i", "m3"}, loaded)), 2u);
    EXPECT_TRUE(builder::can_group(builder::arena_maps({"m1", "i", "m3"}, loaded)));
    EXPECT_EQ(builder::map_changes(builder::arena_maps({"m1", "m3", "i"}, loaded)), 1u);
    // Two maps with one change already stand in blocks, so grouping would gain nothing; in the
    // list before, mirage comes back after inferno.
    EXPECT_FALSE(builder::can_group(builder::arena_maps({"m1", "m3", "i"}, loaded)));
    EXPECT_EQ(builder::map_changes({}), 0u);
    EXPECT_FALSE(builder::can_group({}));
}

} // namespace
