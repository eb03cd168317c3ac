// The most a document of the longest length the reader takes can make it take, whatever it holds: lists of the
// smallest records each member can hold, filled to the longest document.
#include "arena-format/document.h"
#include "arena-format/raw/record_room.h"
#include "arena-format/validate/reach.h"
#include "arena-format/value/read_arena.h"
#include "base/json/parse.h"

#include "test-support/weighing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An arena whose list `member` holds `element` (of `values` JSON values) as often as fits in the longest document
// and in the values a document may hold.
std::string filled(const std::string& member, const std::string& element, std::size_t values)
{
    std::size_t left = base::json::most_values - 16;
    const std::string head = R"({"Format":2,"Id":"a","Map":"m","Name":"n",")" + member + R"(":[)";
    const std::string tail = "]}";
    std::string text = head;
    text.reserve(arena::longest_document);
    for (bool first = true; text.size() + element.size() + 1 + tail.size() <= arena::longest_document && left >= values;
         first = false) {
        left -= values;
        if (!first)
            text += ',';
        text += element;
    }
    return text + tail;
}

struct Case {
    const char* member;
    const char* element;
    std::size_t values;
};

TEST(LargestDocument, ListsOfTheSmallestRecordsStayUnderTheReadersCeiling)
{
    WEIGHS_MEMORY();
    const std::vector<Case> cases = {
        {"Bots", R"({"Id":"b","Pos":{"X":0,"Y":0,"Z":0}})", 6},
        {"Zones", R"({"Id":"z"})", 2},
        {"Points", R"({"Id":"p"})", 2},
        {"Walls", R"({"Id":"w"})", 2},
        {"Events", R"({"When":{"Event":"Start"},"Do":[]})", 4},
        {"Tags", R"("t")", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        std::string text = filled(c.member, c.element, c.values);
        test_support::HeapTaken taken;
        std::string outcome;
        {
            auto read = arena::read_document(text);
            outcome = read ? "read" : read.error().front();
        }
        EXPECT_LE(taken.bytes(), arena::read_heap_ceiling) << taken.kib() << " KiB for " << text.size() << " bytes: " << outcome;
    }
}

// The editor and the simulation read an arena from its tree without the document's gate: its records meet the same
// room, so the smallest bots filling a file of the editor's largest are refused before they are made.
TEST(LargestDocument, TheTreesReaderMeetsTheRecordsRoomToo)
{
    WEIGHS_MEMORY();
    const std::string text = filled("Bots", R"({"Id":"b","Pos":{"X":0,"Y":0,"Z":0}})", 6);
    auto document = base::json::parse(text);
    ASSERT_TRUE(document.has_value());
    test_support::HeapTaken taken;
    std::string outcome;
    {
        auto read = arena::value::read_arena(document->root());
        outcome = read ? "read" : read.error().to_string();
    }
    EXPECT_NE(outcome.find("the arena's records take more than 268435456 bytes in memory"), std::string::npos)
        << outcome;
    EXPECT_LE(taken.bytes(), arena::raw::most_record_bytes + (std::uint64_t{16} << 20)) << taken.kib() << " KiB";
}

} // namespace

namespace {

// The most bots, each with one variant of 385 yaw keys half a second apart: within the document's length and every
// count an arena has, and past the values an arena document may hold. The refusal names that limit, not the JSON as such.
TEST(LargestDocument, AnArenaPastTheValuesADocumentHoldsIsToldSo)
{
    std::string bots;
    for (std::size_t bot = 0; bot < arena::validate::most_bots; ++bot) {
        bots += (bot == 0 ? R"({"Id":"b)" : R"(,{"Id":"b)") + std::to_string(bot)
            + R"(","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v","Yaw":[)";
        for (int key = 0; key < 385; ++key)
            bots += (key == 0 ? R"({"T":)" : R"(,{"T":)") + std::to_string(key / 2) + (key % 2 ? ".5" : "")
                + R"(,"V":10})";
        bots += "]}]}";
    }
    const std::string text = R"({"Format":2,"Id":"a","Map":"m","Name":"n","Bots":[)" + bots + "]}";
    ASSERT_LE(text.size(), arena::longest_document);
    auto read = arena::read_document(text);
    ASSERT_FALSE(read.has_value());
    ASSERT_EQ(read.error().size(), 1u);
    EXPECT_TRUE(read.error().front().starts_with(
        "the arena holds more than 4194304 values (the most an arena document may hold) at line 1 column "))
        << read.error().front();
}

} // namespace

namespace {

// `head`, then the members "0":0, "1":0, ... as many as fit in the longest document and in the values a document
// may hold, then `tail`.
std::string many_members(const std::string& head, const std::string& tail)
{
    std::string text = head;
    text.reserve(arena::longest_document);
    std::size_t left = base::json::most_values - 16;
    for (std::size_t i = 0; left > 0; ++i, --left) {
        std::string member = (i == 0 ? "\"" : ",\"") + std::to_string(i) + "\":0";
        if (text.size() + member.size() + tail.size() > arena::longest_document)
            break;
        text += member;
    }
    return text + tail;
}

// Members that no record names are kept with their record, each a name and a general value of some hundred bytes
// however short its text, and so are the members a recording holds as general values: the most that the longest
// document holds, at the top level, in a record, as one value or in a recording's key list, are refused before their
// room is taken, or read within the reader's ceiling.
TEST(LargestDocument, KeptMembersStayUnderTheReadersCeiling)
{
    WEIGHS_MEMORY();
    const std::vector<std::string> texts = {
        many_members(R"({"Format":2,"Id":"a","Map":"m","Name":"n",)", "}"),
        many_members(R"({"Format":2,"Id":"a","Map":"m","Name":"n","Bots":[{"Id":"b","Pos":{"X":0,"Y":0,"Z":0},)",
            "}]}"),
        many_members(R"({"Format":2,"Id":"a","Map":"m","Name":"n","Kept":{)", "}}"),
        many_members(R"({"Format":2,"Id":"a","Map":"m","Name":"n","Routes":[{"Id":"r","Recording":{"Rate":32,)"
                     R"("Frames":[],"Fire":[{)",
            "}]}}]}"),
        many_members(R"({"Format":2,"Id":"a","Map":"m","Name":"n","Routes":[{"Id":"r","Recording":{"Rate":32,)"
                     R"("Frames":[],"Weapon":{)",
            "}}}]}"),
        filled("Kept", R"({"a":0,"b":0,"c":0,"d":0})", 5),
        filled("Kept", R"({"a":{"b":{}}})", 3),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 100));
        test_support::HeapTaken taken;
        std::string outcome;
        {
            auto read = arena::read_document(text);
            outcome = read ? "read" : read.error().front();
        }
        EXPECT_LE(taken.bytes(), arena::read_heap_ceiling)
            << taken.kib() << " KiB for " << text.size() << " bytes: " << outcome;
    }
}

} // namespace

namespace {

// A text is written again, escaped, into the pretty text and into the text the revision is taken of, where some
// characters take six bytes each: one text of them as long as the longest document, as a typed member, a kept
// member or a kept member's name, is refused before its room is taken, or read within the reader's ceiling.
TEST(LargestDocument, LongTextsStayUnderTheReadersCeiling)
{
    WEIGHS_MEMORY();
    const std::string text(arena::longest_document - 200, '<');
    const std::vector<std::string> documents = {
        R"({"Format":2,"Id":"a","Name":"n","Map":")" + text + "\"}",
        R"({"Format":2,"Id":"a","Name":"n","Map":"m","Brief":")" + text + "\"}",
        R"({"Format":2,"Id":"a","Name":"n","Map":"m","Bots":[{"Id":"b","Pos":{"X":0,"Y":0,"Z":0},"Weapon":")" + text
            + "\"}]}",
        R"({"Format":2,"Id":"a","Name":"n","Map":"m","Kept":")" + text + "\"}",
        R"({"Format":2,"Id":"a","Name":"n","Map":"m",")" + text + "\":0}",
        // Just within the room that the escaped texts are charged at.
        R"({"Format":2,"Id":"a","Name":"n","Map":")" + text.substr(0, 22'000'000) + "\"}",
    };
    for (const std::string& document : documents) {
        SCOPED_TRACE(document.substr(0, 60));
        test_support::HeapTaken taken;
        std::string outcome;
        {
            auto read = arena::read_document(document);
            outcome = read ? "read" : read.error().front().substr(0, 200);
        }
        EXPECT_LE(taken.bytes(), arena::read_heap_ceiling) << taken.kib() << " KiB: " << outcome;
    }
}

} // namespace
