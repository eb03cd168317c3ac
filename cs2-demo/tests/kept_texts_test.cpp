// The texts a demo names (its map and server, players', teams' and weapons' names), far past what the game's are:
// what the read keeps of each.
#include "cs2-demo/read.h"

#include "base/utf8.h"
#include "test-support/weighing.h"
#include "tools/demo_writer/match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

using demo_writer::Key;

std::string running_on(std::string_view head, std::size_t letters)
{
    std::string text(head);
    for (std::size_t i = 0; i < letters; ++i)
        text += "\u00e9";
    return text;
}

// Every text of a demo read, with what it is.
std::vector<std::pair<std::string, std::string>> texts_of(const cs2_demo::Demo& demo)
{
    std::vector<std::pair<std::string, std::string>> texts { { "map", demo.map }, { "server", demo.server } };
    for (const auto& player : demo.players)
        texts.emplace_back("player", player.name);
    for (const auto& names : demo.team_names) {
        texts.emplace_back("team T", names.t_name);
        texts.emplace_back("team CT", names.ct_name);
    }
    for (const std::string& weapon : demo.weapons)
        texts.emplace_back("weapon", weapon);
    for (const auto& kill : demo.kills)
        texts.emplace_back("kill's weapon", kill.weapon);
    for (const auto& hurt : demo.hurts)
        texts.emplace_back("hurt's weapon", hurt.weapon);
    return texts;
}

// Each text a demo names runs on for thousands of letters: the read keeps each to what a text holds, cut at a
// whole character with a mark, and a short one whole.
TEST(DemoTexts, EveryTextADemoNamesIsKeptWithinItsLimit)
{
    WEIGHS_MEMORY();
    const std::size_t letters = 2'000;
    demo_writer::Options options;
    options.map = running_on("de_", letters);
    options.server = running_on("server ", letters);
    demo_writer::Match m(options);
    m.setup({ { running_on("Alice", letters), 76561198000000001ull, 2 }, { "Carol", 76561198000000003ull, 3 } },
            { { 0, 0, 64 }, { 300, 0, 64 } });
    m.tick(1);
    m.team_name(2, running_on("Reds", letters));
    m.team_name(3, running_on("Blues", letters));
    m.tick(10);
    std::vector<Key> hurt = m.who(1);
    for (Key& key : m.who(0, "attacker"))
        hurt.push_back(std::move(key));
    std::vector<Key> death = hurt;
    hurt.push_back({ "health", std::int64_t { 50 } });
    hurt.push_back({ "dmg_health", std::int64_t { 50 } });
    hurt.push_back({ "weapon", running_on("knife", letters) });
    m.event("player_hurt", hurt);
    m.tick(11);
    death.push_back({ "weapon", running_on("ak47", letters) });
    m.event("player_death", death);
    m.health(1, 0);
    m.tick(20);

    test_support::HeapTaken taken;
    auto read = cs2_demo::read_bytes(m.finish());
    ASSERT_TRUE(read) << cs2_demo::describe_demo_error(read.error());
    ASSERT_EQ(read->players.size(), 2u);
    ASSERT_FALSE(read->kills.empty());
    ASSERT_FALSE(read->hurts.empty());
    ASSERT_FALSE(read->team_names.empty());
    std::size_t cut = 0;
    for (const auto& [what, text] : texts_of(*read)) {
        EXPECT_LE(base::utf8_character_count(text), cs2_demo::most_text_characters)
            << what << ": " << text.substr(0, 40);
        EXPECT_TRUE(base::is_valid_utf8(text)) << what;
        cut += text.ends_with("\u2026");
    }
    // The map, the server, Alice, both teams and the two weapons; Carol is kept whole.
    EXPECT_EQ(cut, 7u);
    EXPECT_TRUE(std::any_of(read->players.begin(), read->players.end(),
                            [](const auto& player) { return player.name == "Carol"; }));
    EXPECT_LE(taken.bytes(), cs2_demo::read_heap_floor) << taken.kib() << " KiB";
}

} // namespace
