// The largest arena the editor opens: every bot an arena holds, each with every member of the format, its texts at
// their limits and its release naming what the arena lacks. What the editor keeps of it, its checks and their
// problems included, grows with what the document holds.
#include "tolvo-editor/app/validation.h"
#include "tolvo-editor/tests/headless_gui.h"

#include "arena-format/document.h"
#include "arena-format/json/names.h"
#include "arena-format/tests/every_text.h"
#include "arena-format/validate/reach.h"

#include "test-support/weighing.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using editor::testing::make_app;
using base::json::Array;
using base::json::Object;
using base::json::Value;

class LargestArena : public editor::testing::HeadlessGui {
protected:
    // The heap an open of `document` takes: installed, checked and drawn for a few frames.
    std::uint64_t heap_of_open(Value document)
    {
        test_support::HeapTaken taken;
        auto app = make_app();
        editor::app::replace_document(app, std::move(document));
        editor::validate::run(app);
        for (int k = 0; k < 3; ++k)
            frame(app);
        EXPECT_FALSE(app.checks.problems.empty());
        return taken.bytes();
    }
};

// `bots` bots of a few members, each released when the one before it dies.
Value released_in_a_chain(std::size_t bots)
{
    std::string text = R"({"Format":2,"Id":"a","Map":"de_mirage","Name":"n","Player":{"Spawns":[{"Id":"s",)"
                       R"("Pos":{"X":0,"Y":0,"Z":0}}]},"Bots":[)";
    for (std::size_t i = 0; i < bots; ++i)
        text += std::string(i == 0 ? "" : ",") + R"({"Id":"b)" + std::to_string(i)
            + R"(","Pos":{"X":0,"Y":0,"Z":0},"Release":{"When":"BotDied","Bot":"b)"
            + std::to_string(i == 0 ? 0 : i - 1) + R"(","Delay":1}})";
    return arena_test::parsed_value(text + "]}");
}

// The text `text` runs on to `characters`, unless it is longer.
void run_on(std::string& text, std::size_t characters)
{
    if (text.size() < characters)
        text += std::string(characters - text.size(), 'x');
}

// The most bots an arena holds, each the sample bot of every member with every text at its limit (a name at a
// name's, an id at an id's, each unique, every other text at a text's) and its release naming a bot, a point and a
// zone that the arena lacks.
Value largest_arena()
{
    Value sample = arena_test::parsed_value(arena_test::every_text_sample);
    // The strings of the sample bot that are texts: those the sample with its texts run on has longer.
    const auto bot_of = [](Value& arena) -> Value& { return arena.get_if<Object>()->find("Bots")->get_if<Array>()->front(); };
    Value lengthened = arena_test::parsed_value(arena_test::every_text_long(300));
    std::vector<std::size_t> sizes;
    arena_test::each_text(bot_of(sample), "", [&](std::string& text, std::string_view) { sizes.push_back(text.size()); });
    std::vector<bool> is_text;
    arena_test::each_text(bot_of(lengthened), "", [&](std::string& text, std::string_view) {
        is_text.push_back(text.size() != sizes[is_text.size()]);
    });
    const Value bot = bot_of(sample);
    Array bots;
    bots.reserve(arena::validate::most_bots);
    for (std::size_t i = 0; i < arena::validate::most_bots; ++i) {
        Value copy = bot;
        std::size_t k = 0;
        arena_test::each_text(copy, "", [&](std::string& text, std::string_view member) {
            if (member == "Id")
                text = "b" + std::to_string(i) + "-" + text;
            if (is_text[k++])
                run_on(text, member == "Name" ? arena::most_name_characters
                             : member == "Id"  ? arena::most_id_characters
                                               : arena::most_text_characters);
        });
        bots.push_back(std::move(copy));
    }
    *sample.get_if<Object>()->find("Bots") = Value(std::move(bots));
    return sample;
}

// Released in a chain, four times the bots take some four times the memory: a list of every bot for each bot's
// release made it sixteen.
TEST_F(LargestArena, BotsReleasedInAChainTakeMemoryAsTheBotsGrow)
{
    WEIGHS_MEMORY();
    const std::uint64_t quarter = heap_of_open(released_in_a_chain(arena::validate::most_bots / 4));
    const std::uint64_t all = heap_of_open(released_in_a_chain(arena::validate::most_bots));
    EXPECT_LE(all, 8 * quarter) << all / 1024 << " KiB for all bots, " << quarter / 1024 << " KiB for a quarter";
}

// The open holds what it needs once: the saved text with each bot's place in it, not each bot's text again, and
// texts it only compares by their digest. Held twice, the open took 492 MiB; it takes some 400 MiB.
constexpr std::uint64_t largest_open_heap = std::uint64_t{460} << 20;

TEST_F(LargestArena, TheMostBotsOfEveryMemberAtTheirLimitsOpenUnderAGigabyte)
{
    WEIGHS_MEMORY();
    Value document = largest_arena();
    const std::string text = base::json::to_text(document).value();
    ASSERT_LE(text.size(), arena::longest_document);
    const std::uint64_t taken = heap_of_open(std::move(document));
    EXPECT_LE(taken, largest_open_heap) << taken / 1024 << " KiB for " << text.size() << " bytes";
}

} // namespace
