// A demo whose few bytes ask the reader to keep far more than they hold (tables as large as their highest index,
// values that unpack to megabytes, class lists sent again and again, a class of many slots or a baseline of long
// texts and many small creations of its entities) is refused once what it made the reader keep
// passes the read's budget, whose limit follows from the demo's size; the read takes a small part of what the demo
// asked for, on each road a demo takes into the reader. What a demo replaces is given back, so that a demo that
// only changes what it keeps reads to its end.
#include "cs2-demo/container.h"
#include "cs2-demo/parser/parser.h"
#include "cs2-demo/read.h"

#include "test-support/weighing.h"
#include "tools/demo_writer/hostile.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zstd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace cs2_demo::parser::literals;
using Bytes = std::vector<std::uint8_t>;

Bytes packed(const Bytes& plain)
{
    Bytes out(ZSTD_compressBound(plain.size()));
    out.resize(ZSTD_compress(out.data(), out.size(), plain.data(), plain.size(), 3));
    return out;
}

// The ways a demo reaches the reader: handed over as bytes (the match library's, after unpacking) or read from its
// file (the editor's), each plain or packed.
struct Road {
    const char* name;
    bool zstd;
    bool file;
};
constexpr Road roads[] = {
    {"bytes", false, false},
    {"zstd bytes", true, false},
    {"file", false, true},
    {"zstd file", true, true},
};

// A demo ready for one road: its bytes, or its file.
class Input {
public:
    Input(const Road& road, const Bytes& demo) : bytes_(road.zstd ? packed(demo) : demo)
    {
        if (!road.file)
            return;
        path_ = fs::temp_directory_path() / ("cs2_demo_budget_" + std::to_string(::getpid()) + ".dem");
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
        bytes_ = {};
    }
    ~Input()
    {
        if (!path_.empty())
            fs::remove(path_);
    }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    base::Result<cs2_demo::Demo, cs2_demo::DemoError> read()
    {
        return path_.empty() ? cs2_demo::read_bytes(std::move(bytes_)) : cs2_demo::read_file(path_);
    }

private:
    Bytes bytes_;
    fs::path path_;
};

TEST(DemoBudget, HostileDemosAreRefusedAtTheBudgetOfTheirSize)
{
    WEIGHS_MEMORY();
    struct Hostile {
        const char* name;
        std::function<Bytes()> write;
    };
    const Hostile cases[] = {
        {"1,000 tables of one entry at index 65535", [] { return demo_writer::many_string_tables(); }},
        {"240 values unpacking to 16 MiB each", [] { return demo_writer::large_table_values(); }},
        {"500 class lists of 10,000 classes", [] { return demo_writer::many_class_lists(); }},
        {"an update naming 999,999 elements of a vector, then 15,983 entities of its class",
            [] { return demo_writer::vector_entities(); }},
        {"an update naming 4,096 elements of a vector, then 15,983 entities of its class",
            [] { return demo_writer::vector_entities({.elements = 4096}); }},
        {"15,984 entities of a class, then an update naming 4,096 elements of its vector",
            [] { return demo_writer::vector_entities({.elements = 4096, .elements_last = true}); }},
        {"a baseline of 1,000 texts of 4,000 letters, then 15,984 entities of its class",
            [] { return demo_writer::vector_entities({.elements = 1, .baseline_texts = 1000}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes demo = c.write();
        const std::uint64_t limit = cs2_demo::memory_limit(demo.size());
        const std::string refusal = "the demo is damaged: " + std::string(cs2_demo::memory_budget_name)
            + " take more than " + std::to_string(limit) + " bytes in memory";
        for (const auto& road : roads) {
            SCOPED_TRACE(road.name);
            Input input(road, demo);
            test_support::fresh_peak();
            const long before = test_support::peak_kib();
            auto read = input.read();
            const std::uint64_t grew = static_cast<std::uint64_t>(test_support::peak_kib() - before) * 1024;
            ASSERT_FALSE(read.has_value());
            EXPECT_EQ(cs2_demo::describe_demo_error(read.error()), refusal);
            // Beyond the budget the read takes the demo unpacked, when it came packed, and its working memory; under
            // the address sanitizer also the guards of its blocks and the freed ones it keeps from reuse.
            std::uint64_t most = limit + (road.zstd ? demo.size() : 0) + (std::uint64_t(128) << 20);
#if defined(__SANITIZE_ADDRESS__)
            most += limit / 2 + (std::uint64_t(256) << 20);
#endif
            EXPECT_LT(grew, most);
        }
    }
}

TEST(DemoBudget, WhatADemoReplacesIsGivenBack)
{
    // Each value unpacks to 4 MiB and replaces the one before: 256 MiB sent in all, 4 MiB kept at a time.
    const Bytes values = demo_writer::large_table_values(64, std::size_t(4) << 20, true);
    ASSERT_GT(std::uint64_t(256) << 20, cs2_demo::memory_limit(values.size()));
    // 150 entities of some 4,100 slots and ten texts of 4,000 letters from their baseline, some 25 MiB of them
    // (charged 43 MiB, each table at the room it may grow to), made 16 times at the same indices, every other time
    // deleted first and else each made over the one before it: 390 MiB made in all.
    const Bytes entities =
        demo_writer::vector_entities({.elements = 4096, .entities = 151, .waves = 16, .baseline_texts = 10});
    for (const auto* demo : {&values, &entities}) {
        for (const auto& road : roads) {
            SCOPED_TRACE(road.name);
            auto read = Input(road, *demo).read();
            ASSERT_TRUE(read.has_value()) << cs2_demo::describe_demo_error(read.error());
            EXPECT_EQ(read->players.size(), 2u);
            EXPECT_EQ(read->kills.size(), 1u);
        }
    }
}

// An update may name a field again and again; a class keeps the paths of its last update for the next to repeat,
// and what it keeps stays within its slots, whatever the update names: such an update is read anew each time, to
// the same values.
TEST(DemoBudget, WhatAClassKeepsOfItsLastUpdateStaysWithinItsSlots)
{
    class Kept final : public cs2_demo::parser::Visitor {
    public:
        void on_entity(const cs2_demo::parser::Context&, cs2_demo::parser::EntityEvent,
                       const cs2_demo::parser::Entity& entity) override
        {
            const auto& layout = entity.class_info().slots;
            most_steps_over_slots = std::max(most_steps_over_slots,
                static_cast<std::int64_t>(layout.last_paths.steps.size()) - layout.size());
            if (entity.class_name() != "CPropVectorList")
                return;
            ++updates;
            const auto* first = entity.element("m_values"_prop, 0);
            firsts.push_back(first && first->kind == cs2_demo::parser::Value::Kind::boolean && first->boolean);
            length = entity.array_length("m_values"_prop);
        }
        void on_game_event(const cs2_demo::parser::Context&, const cs2_demo::parser::GameEvent&) override {}
        void on_tick_end(const cs2_demo::parser::Context&) override {}

        std::int64_t most_steps_over_slots = 0;
        int updates = 0;
        std::vector<bool> firsts;
        std::uint32_t length = 0;
    };
    // The length, then the first element 999,998 times, in three updates alike but for their last value.
    const Bytes demo = demo_writer::repeated_path();
    cs2_demo::BytesInMemory data(demo);
    base::MemoryBudget budget("the demo's tables and classes", cs2_demo::memory_limit(demo.size()));
    Kept kept;
    auto run = cs2_demo::parser::parse(data, kept, budget);
    ASSERT_TRUE(run.has_value()) << run.error();
    EXPECT_LE(kept.most_steps_over_slots, 0);
    EXPECT_EQ(kept.updates, 4);
    EXPECT_EQ(kept.firsts, (std::vector<bool> {true, false, false, true}));
    EXPECT_EQ(kept.length, 1u);
}

// What a read holds of its entities beyond their values stays within what its budget was charged: an entity's
// table of values grown when it sets a slot its class numbered after the table was made (room for more values than
// its class has slots), and the lists an update's paths are read into before their values (kept for the next).
TEST(DemoBudget, WhatAReadHoldsForItsEntitiesIsCharged)
{
    WEIGHS_MEMORY();
    class Quiet final : public cs2_demo::parser::Visitor {
    public:
        void on_entity(const cs2_demo::parser::Context&, cs2_demo::parser::EntityEvent,
                       const cs2_demo::parser::Entity& entity) override
        {
            if (entity.class_name() == "CPropVectorList")
                most_slots = std::max(most_slots, entity.slot_count());
        }
        void on_game_event(const cs2_demo::parser::Context&, const cs2_demo::parser::GameEvent&) override {}
        void on_tick_end(const cs2_demo::parser::Context&) override {}

        std::size_t most_slots = 0;
    };
    struct Case {
        const char* name;
        Bytes demo;
        std::size_t slots;
    } cases[] = {
        {"4,000 entities made with 201 slots, each then setting the slot more its class numbered after them",
            demo_writer::vector_entities({.elements = 200, .entities = 4000, .grown_by = 1}), 202},
        {"an update naming one path 999,999 times, three times", demo_writer::repeated_path(), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cs2_demo::BytesInMemory data(c.demo);
        base::MemoryBudget budget("the demo's tables and classes", std::uint64_t(1) << 30);
        Quiet quiet;
        test_support::HeapTaken taken;
        auto run = cs2_demo::parser::parse(data, quiet, budget);
        ASSERT_TRUE(run.has_value()) << run.error();
        EXPECT_EQ(quiet.most_slots, c.slots); // the length and the elements set
        // Beside what was charged the read holds its entity table and its buffers: a few MiB.
        EXPECT_LT(taken.bytes(), budget.peak() + (std::uint64_t(6) << 20))
            << taken.kib() << " KiB taken, " << budget.peak() / 1024 << " KiB charged";
    }
}

} // namespace
