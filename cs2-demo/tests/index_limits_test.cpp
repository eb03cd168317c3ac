// The indices a demo gives its entities and its string table entries are slots of tables the reader grows to
// them: an index reaches the last slot of the game's table and no further, before any slot is made.
#include "cs2-demo/parser/string_tables.h"
#include "cs2-demo/read.h"

#include "tools/demo_writer/bits.h"
#include "tools/demo_writer/match.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// A small match with one more entity, a bomb, at `index`.
std::vector<std::uint8_t> demo_with_entity_at(std::uint32_t index)
{
    demo_writer::Match m;
    m.setup({{"Alice", 76561198000000001ull, 2}, {"BOT Kim", 0, 3}}, {{0, 0, 64}, {300, 0, 64}});
    m.tick(1);
    m.writer().create(index, "CC4", 5, demo_writer::position_props({10, 20, 0}));
    m.tick(2);
    m.writer().update(index, demo_writer::position_props({30, 40, 0}));
    m.tick(3);
    return m.finish();
}

} // namespace

TEST(IndexLimits, AnEntityIndexReachesTheLastSlotOfTheEntityTableAndNoFurther)
{
    struct Case {
        std::uint32_t index;
        std::optional<std::string> error;
    };
    const Case cases[] = {
        {16383, std::nullopt},
        {16384, "the demo is damaged: an entity index lies beyond the entity table"},
        {0xFFFFFFu, "the demo is damaged: an entity index lies beyond the entity table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        auto read = cs2_demo::read_bytes(demo_with_entity_at(c.index));
        if (!c.error) {
            EXPECT_TRUE(read.has_value()) << cs2_demo::describe_demo_error(read.error());
        } else {
            ASSERT_FALSE(read.has_value());
            EXPECT_EQ(cs2_demo::describe_demo_error(read.error()), *c.error);
        }
    }
}

TEST(IndexLimits, AStringTableEntryReachesTheLastSlotOfItsTableAndNoFurther)
{
    struct Case {
        std::uint64_t index;
        std::optional<std::string> error;
    };
    const Case cases[] = {
        {65535, std::nullopt},
        {65536, "a string table entry lies beyond the table"},
        {0x100000000u, "a string table entry lies beyond the table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        demo_writer::BitWriter entries;
        // Not the next index: a jump follows, two less than the distance from the index before the first entry.
        entries.bit(false);
        entries.varuint(c.index - 1);
        entries.bit(false); // no key
        entries.bit(false); // no value
        base::MemoryBudget budget("the test's tables", std::uint64_t(1) << 30);
        cs2_demo::parser::StringTable table(budget);
        std::vector<std::size_t> changed;
        auto error = cs2_demo::parser::read_string_table_entries(table, entries.bytes(), 1, changed);
        EXPECT_EQ(error, c.error);
        if (!c.error) {
            EXPECT_EQ(table.entries.size(), 65536u);
            EXPECT_EQ(changed, std::vector<std::size_t>{65535});
        } else {
            EXPECT_TRUE(table.entries.empty());
            EXPECT_TRUE(changed.empty());
        }
    }
}
