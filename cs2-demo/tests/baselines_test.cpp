// Entities start from their class's baseline: each from the baseline as it is when the entity is made, whatever the
// entities of the class made before it did since, and then with its own fields over it.
#include "cs2-demo/container.h"
#include "cs2-demo/parser/parser.h"
#include "cs2-demo/read.h"

#include "tools/demo_writer/demo_writer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace cs2_demo::parser::literals;

// The health of each pawn and the name of each controller as they were made, by entity index.
class Made final : public cs2_demo::parser::Visitor {
public:
    void on_entity(const cs2_demo::parser::Context&, cs2_demo::parser::EntityEvent event,
                   const cs2_demo::parser::Entity& entity) override
    {
        if (event != cs2_demo::parser::EntityEvent::created)
            return;
        if (const auto* health = entity.get("m_iHealth"_prop))
            health_[entity.index()] = health->integer;
        if (const auto* name = entity.get("m_iszPlayerName"_prop))
            names_[entity.index()] = name->text.str();
    }
    void on_game_event(const cs2_demo::parser::Context&, const cs2_demo::parser::GameEvent&) override {}
    void on_tick_end(const cs2_demo::parser::Context& context) override
    {
        // What the entities hold at the end, to see that none changed another.
        for (std::uint32_t index = 0; index < 64; ++index)
            if (const auto* entity = context.entity(index)) {
                if (const auto* health = entity->get("m_iHealth"_prop))
                    last_health_[index] = health->integer;
                if (const auto* name = entity->get("m_iszPlayerName"_prop))
                    last_names_[index] = name->text.str();
            }
    }

    std::map<std::uint32_t, std::int64_t> health_, last_health_;
    std::map<std::uint32_t, std::string> names_, last_names_;
};

TEST(Baselines, EachEntityStartsFromItsClassBaselineAsItIsWhenMade)
{
    using demo_writer::Prop;
    demo_writer::DemoWriter writer;
    writer.baseline("CCSPlayerController", {Prop("m_iszPlayerName", std::string("from the baseline"))});
    writer.baseline("CCSPlayerPawn", {Prop("m_iHealth", std::int64_t {100})});
    // Tick 1: the first of each class; tick 2: they change, and the second of each is made; tick 3: one made with
    // fields of its own over the baseline; tick 4: the baselines change, and one more of each is made.
    writer.create(1, "CCSPlayerController", 1, {});
    writer.create(11, "CCSPlayerPawn", 1, {});
    writer.tick(1);
    writer.update(1, {Prop("m_iszPlayerName", std::string("renamed"))});
    writer.update(11, {Prop("m_iHealth", std::int64_t {40})});
    writer.create(2, "CCSPlayerController", 1, {});
    writer.create(12, "CCSPlayerPawn", 1, {});
    writer.tick(2);
    writer.create(3, "CCSPlayerController", 1, {Prop("m_iszPlayerName", std::string("its own"))});
    writer.create(13, "CCSPlayerPawn", 1, {Prop("m_iHealth", std::int64_t {7})});
    writer.tick(3);
    writer.baseline_again("CCSPlayerController", {Prop("m_iszPlayerName", std::string("the baseline sent again"))});
    writer.baseline_again("CCSPlayerPawn", {Prop("m_iHealth", std::int64_t {55})});
    writer.create(4, "CCSPlayerController", 1, {});
    writer.create(14, "CCSPlayerPawn", 1, {});
    writer.tick(4);
    writer.create(5, "CCSPlayerController", 1, {});
    writer.create(15, "CCSPlayerPawn", 1, {});
    writer.tick(5);
    auto bytes = writer.finish();

    Made made;
    cs2_demo::BytesInMemory data(bytes);
    base::MemoryBudget budget("the test's read", cs2_demo::memory_limit(bytes.size()));
    auto parsed = cs2_demo::parser::parse(data, made, budget);
    ASSERT_TRUE(parsed.has_value()) << parsed.error();

    const std::map<std::uint32_t, std::int64_t> health {{11, 100}, {12, 100}, {13, 7}, {14, 55}, {15, 55}};
    EXPECT_EQ(made.health_, health);
    const std::map<std::uint32_t, std::int64_t> last_health {{11, 40}, {12, 100}, {13, 7}, {14, 55}, {15, 55}};
    EXPECT_EQ(made.last_health_, last_health);
    const std::map<std::uint32_t, std::string> names {{1, "from the baseline"}, {2, "from the baseline"},
        {3, "its own"}, {4, "the baseline sent again"}, {5, "the baseline sent again"}};
    EXPECT_EQ(made.names_, names);
    const std::map<std::uint32_t, std::string> last_names {{1, "renamed"}, {2, "from the baseline"}, {3, "its own"},
        {4, "the baseline sent again"}, {5, "the baseline sent again"}};
    EXPECT_EQ(made.last_names_, last_names);
}

} // namespace

// A baseline sent again and again, with an entity of its class made over the last one after each: what the class's
// decoded baseline held goes with it, and the read holds no more for the last time than for the first.
TEST(Baselines, ABaselineSentAgainGivesBackItsDecodedCopy)
{
    using demo_writer::Prop;
    const auto peak_for = [](int times) {
        demo_writer::DemoWriter writer;
        writer.baseline("CCSPlayerController", {Prop("m_iszPlayerName", std::string(2000, 'b'))});
        writer.create(1, "CCSPlayerController", 1, {});
        writer.tick(1);
        for (int n = 0; n < times; ++n) {
            writer.baseline_again("CCSPlayerController", {Prop("m_iszPlayerName", std::string(2000, 'a' + n % 26))});
            writer.create(1, "CCSPlayerController", 1, {});
            writer.tick(static_cast<std::uint32_t>(2 + n));
        }
        auto bytes = writer.finish();
        Made made;
        cs2_demo::BytesInMemory data(bytes);
        base::MemoryBudget budget("the test's read", cs2_demo::memory_limit(bytes.size()));
        auto parsed = cs2_demo::parser::parse(data, made, budget);
        EXPECT_TRUE(parsed.has_value()) << parsed.error();
        EXPECT_EQ(made.last_names_[1], std::string(2000, 'a' + (times - 1) % 26));
        return budget.peak();
    };
    const auto once = peak_for(1);
    const auto often = peak_for(300);
    // 300 copies kept would hold some 600 KB more.
    EXPECT_LT(often, once + (std::uint64_t(64) << 10)) << once << " bytes at the peak for one, " << often << " for 300";
}
