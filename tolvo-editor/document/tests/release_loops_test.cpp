// Bots released by one another in a ring are never released: both roads an arena opens by say so.
#include "tolvo-editor/document/arena_checks.h"
#include "tolvo-editor/document/tests/json_text.h"
#include "arena-format/document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// Pastes the texts in without escaping them, so ids and kinds must hold no quotes or backslashes.
// Each bot stands at the origin, since only the Release member matters to these cases.
std::string bot(const std::string& id, const std::string& when, const std::string& other)
{
    return R"({"Id":")" + id + R"(","Pos":{"X":0,"Y":0,"Z":0},"Release":{"When":")" + when + R"(","Bot":")" + other
        + R"("}})";
}

// Takes the bots as one text already joined by commas. The id, map, name, format and one spawn
// around them are the same for every case, so two arenas differ only in who waits on whom.
std::string arena(const std::string& bots)
{
    return R"({"Id":"a","Map":"de_mirage","Name":"n","Format":2,"Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":0,"Z":0}}]},
        "Bots":[)" + bots + "]}";
}

// Picks the ring messages by a phrase they share and keeps their order, so other findings about
// these bare arenas can't upset the comparison. Reword that phrase in the messages and the cases
// that expect a ring fail.
Texts ringed(const Texts& texts)
{
    Texts out;
    for (const std::string& text : texts)
        if (text.find("wait on it in turn") != std::string::npos)
            out.push_back(text);
    return out;
}

TEST(ReleaseLoops, BotsThatWaitOnEachOtherInARingAreSaidOnBothRoads)
{
    struct Case {
        const char* name;
        std::string bots;
        std::string problem; // none when both roads take the arena
    };
    // A bot with no Release, so a chain that reaches it ends there: a → b → f is no ring.
    const std::string free = R"({"Id":"f","Pos":{"X":0,"Y":0,"Z":0}})";
    // A ring is named once, from one of its bots, and its path ends where it began. In the last
    // case x leads to a → b → a but nobody waits on x, so x gets no message of its own. The
    // three-bot case mixes the kinds of release, which still close a ring.
    const Case cases[] = {
        { "TwoWaitingForTheOthersDeath", bot("a", "BotDied", "b") + "," + bot("b", "BotDied", "a"),
            "bot a: its release waits on bots that wait on it in turn (a → b → a), so none of them is ever released" },
        { "ThreeInARingOfKinds",
            free + "," + bot("c", "BotOut", "d") + "," + bot("d", "BotHurt", "e") + "," + bot("e", "BotDied", "c"),
            "bot c: its release waits on bots that wait on it in turn (c → d → e → c), so none of them is ever "
            "released" },
        { "AChainEndsAtAFreeBot", free + "," + bot("a", "BotDied", "b") + "," + bot("b", "BotDied", "f"), "" },
        { "AChainIntoARingIsTheRingsOnly",
            bot("x", "BotDied", "a") + "," + bot("a", "BotDied", "b") + "," + bot("b", "BotDied", "a"),
            "bot a: its release waits on bots that wait on it in turn (a → b → a), so none of them is ever released" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = arena(c.bots);
        auto read = arena::read_document(text);
        const Texts strict = read ? Texts() : read.error();
        Texts editor;
        const auto value = editor::test::parse_value(text);
        for (const auto& entry : editor::validate::run_checks(editor::validate::read_facts(value), nullptr))
            if (entry.level == static_cast<std::uint8_t>(editor::validate::ProblemSeverity::Error))
                editor.push_back(entry.message);
        // Whole lists are compared, so the same ring said twice, once for each bot in it, would
        // fail as well.
        EXPECT_EQ(ringed(strict), c.problem.empty() ? Texts() : Texts { c.problem });
        // The editor's wording is the reader's with a full stop added.
        EXPECT_EQ(ringed(editor), c.problem.empty() ? Texts() : Texts { c.problem + "." });
    }
}

} // namespace
