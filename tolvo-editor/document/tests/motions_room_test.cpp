// The editor's compile of an arena's motions, held to the room a run gives its plays however many bots play at once
// and however long: the arena's document is small, what its variants compile to is not.
#include "tolvo-editor/document/motions.h"

#include "arena-format/validate/reach.h"
#include "base/json/parse.h"
#include "base/json/value.h"
#include "sim/run/variant_tracks.h"
#include "test-support/weighing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// `count` bots, each with the one variant `variant(i)`.
template <typename Variant>
base::json::Value arena_of(int count, Variant variant)
{
    std::string bots;
    for (int i = 0; i < count; ++i)
        bots += (i ? "," : "") + std::string(R"({"Id":"b)") + std::to_string(i) + R"(","Pos":{"X":)" +
                std::to_string(i % 64 * 50) + R"(,"Y":)" + std::to_string(i / 64 * 50) + R"(,"Z":0},"Variants":[)" +
                variant(i) + "]}";
    const std::string text = R"({"Id":"a","Map":"de_test","Name":"n","Format":2,)"
                             R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":-500,"Z":0}}]},"Bots":[)" + bots + "]}";
    auto document = base::json::parse(text);
    return *base::json::read_json_value(document->root());
}

// The longest motions a variant may compile to: keys along the longest path a compile takes, walked untimed (a step
// every few units) or timed over 299 s.
std::string untimed_longest(int i)
{
    const std::string x = std::to_string(i % 64 * 50);
    return R"({"Id":"v","Timeline":{"Pos":[{"T":0,"V":{"X":)" + x + R"(,"Y":0,"Z":0}},{"T":1,"V":{"X":)" + x +
           R"(,"Y":130000,"Z":0}},{"T":2,"V":{"X":)" + x + R"(,"Y":0,"Z":0}}]}})";
}

std::string timed_longest(int i)
{
    const std::string x = std::to_string(i % 64 * 50);
    return R"({"Id":"v","Timeline":{"Timed":true,"Pos":[{"T":0,"V":{"X":)" + x + R"(,"Y":0,"Z":0}},)"
           R"({"T":299,"V":{"X":)" + x + R"(,"Y":16000,"Z":0}}]}})";
}

std::size_t with_motion(const base::json::Value& arena)
{
    std::size_t n = 0;
    for (const auto& bot : *arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>())
        for (const auto& variant : *bot.get_if<base::json::Object>()->find("Variants")->get_if<base::json::Array>())
            n += variant.get_if<base::json::Object>()->find("Motion") != nullptr;
    return n;
}

TEST(CompileMotionsRoom, BotsThatAllPlayTheLongestVariantStayUnderTheRunsCeilingAndTheRestAreNamed)
{
    WEIGHS_MEMORY();
    struct Case {
        const char* name;
        std::string (*variant)(int);
    };
    const Case cases[] = {{"Untimed", untimed_longest}, {"Timed", timed_longest}};
    const int bots = static_cast<int>(arena::validate::most_bots);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto arena = arena_of(bots, c.variant);
        std::vector<std::string> problems;
        test_support::HeapTaken heap;
        problems = editor::arena::compile_motions(arena);
        std::printf("%s: the compile's peak %ld KiB, %zu variants written, %zu refused\n", c.name, heap.kib(),
                    with_motion(arena), problems.size());
        EXPECT_LT(heap.bytes(), sim::run::compile_heap_ceiling);
        // Each variant is written or named; the named ones say why.
        EXPECT_EQ(with_motion(arena) + problems.size(), static_cast<std::size_t>(bots));
        const std::string refused = ": the arena's compiled motions take more than 268435456 bytes in memory";
        for (const auto& line : problems) {
            EXPECT_EQ(line.rfind("bot b", 0), 0u) << line;
            EXPECT_TRUE(line.ends_with(" variant v" + refused)) << line;
        }
    }
}

} // namespace
