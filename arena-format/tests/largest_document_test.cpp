// The most a document of the longest length the reader takes can make it take, whatever it holds: lists of the
// smallest records each member can hold, filled to the longest document.
#include "arena-format/document.h"
#include "arena-format/json/names.h"
#include "arena-format/raw/arena_reader.h"
#include "arena-format/tests/every_text.h"
#include "arena-format/to_json.h"
#include "arena-format/raw/record_room.h"
#include "arena-format/validate/findings.h"
#include "arena-format/validate/reach.h"
#include "arena-format/value/read_arena.h"
#include "base/json/parse.h"
#include "base/utf8.h"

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

// An id of every kind one character past what an id holds, and then many bots and variants whose ids run on for
// thousands of letters, with references to ids no object holds: the read says once for each kind that its ids are
// too long, and no line quotes an id whole.
TEST(LargestDocument, IdsPastWhatAnIdHoldsAreSaidOnceAKindAndQuotedShort)
{
    WEIGHS_MEMORY();
    const std::size_t most = arena::most_id_characters;
    const char* const kinds[] = { "spawn", "bot", "variant", "zone", "wall", "point", "path", "zeduva", "route",
        "world part", "prop", "target set", "event", "solution" };
    auto document = [&](std::size_t letters, std::size_t bots) {
        auto id = [&](char kind, std::size_t n) {
            return std::string(1, kind) + std::to_string(n) + std::string(letters - 1 - std::to_string(n).size(), 'x');
        };
        const std::string pos = R"("Pos":{"X":0,"Y":0,"Z":0})";
        std::string text = R"({"Format":2,"Id":"a","Map":"m","Name":"n","Player":{"Spawns":[{"Id":")" + id('s', 0)
            + R"(",)" + pos + R"(}]},"Bots":[)";
        for (std::size_t n = 0; n < bots; ++n)
            text += std::string(n ? "," : "") + R"({"Id":")" + id('b', n) + R"(",)" + pos + R"(,"Variants":[{"Id":")"
                + id('v', n) + R"(","Recipe":{"Kind":"Hold"}}]})";
        text += R"(],"Zones":[{"Id":")" + id('z', 0)
            + R"(","Shape":"Box","Role":"Fail","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":1,"Y":1,"Z":1}}],)"
            + R"("Walls":[{"Id":")" + id('w', 0) + R"(","From":{"X":0,"Y":0,"Z":0},"To":{"X":1,"Y":0,"Z":0}}],)"
            + R"("Points":[{"Id":")" + id('p', 0) + R"(",)" + pos + R"(}],)"
            + R"("Paths":[{"Id":")" + id('g', 0) + R"(","Points":[{"X":0,"Y":0,"Z":0},{"X":1,"Y":1,"Z":1}]}],)"
            + R"("Zeduvas":[{"Id":")" + id('d', 0)
            + R"(","Grenade":"weapon_molotov","StandPos":{"X":0,"Y":0,"Z":0},"Flight":{"Path":[[0,0,0,64],[1.5,10,10,10]],"Det":2}}],)"
            + R"("Routes":[{"Id":")" + id('r', 0)
            + R"(","PassScore":80,"Recording":{"Rate":64,"Frames":[{"x":0,"y":0,"z":0,"p":0,"w":0}]}}],)"
            + R"("World":[{"Id":")" + id('o', 0) + R"(","Kind":"Door",)" + pos + R"(,"State":"Locked"}],)"
            + R"("Props":[{"Id":")" + id('q', 0) + R"(","Model":"Crate",)" + pos
            + R"(,"Size":{"X":32,"Y":32,"Z":48}}],)"
            + R"("Targets":[{"Id":")" + id('t', 0) + R"(","Grid":{"Origin":{"X":0,"Y":0,"Z":0},"Rows":2,"Cols":3}}],)"
            + R"("Events":[{"Id":")" + id('e', 0) + R"(","When":{"Event":"ZoneEntered","Zone":")" + id('u', 0)
            + R"("},"Do":[{"PlayVariant":")" + id('u', 1) + R"(","Variant":")" + id('u', 2) + R"("}]}],)"
            + R"("Solutions":[{"Id":")" + id('l', 0) + R"(","Seed":1,"Spawn":")" + id('s', 0)
            + R"(","Difficulty":"Smart","Elo":1500,"RulesRevision":"0","Seconds":1,"Kills":[],)"
            + R"("Recording":{"Rate":32,"Frames":[]}}]})";
        return text;
    };
    const struct {
        const char* name;
        std::size_t letters;
        std::size_t bots;
    } cases[] = { { "OneOver", most + 1, 3 }, { "RunningOn", 7'900, 2'000 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = document(c.letters, c.bots);
        test_support::HeapTaken taken;
        std::vector<std::string> problems;
        {
            auto read = arena::read_document(text);
            ASSERT_FALSE(read);
            problems = read.error();
        }
        // The tree holds a copy of the text, and the records the ids as read, a list read in pieces made twice, before
        // they are cut; the lines add no more than a line's bytes each.
        EXPECT_LE(taken.bytes(), 5 * text.size() + arena::read_heap_floor) << taken.kib() << " KiB";
        for (const char* kind : kinds) {
            const std::string said = std::string(kind) + " ids are longer than";
            std::size_t times = 0;
            for (const std::string& problem : problems)
                times += problem.starts_with(said);
            EXPECT_EQ(times, 1u) << said << " among " << problems.size() << ", the first: "
                                 << problems.front().substr(0, 200);
        }
        for (const std::string& problem : problems)
            EXPECT_LE(problem.size(), arena::validate::most_finding_bytes) << problem.substr(0, 200);
    }
}

// An object whose id runs on far past what an id holds and a reference to it written as long, in every member that
// names another object: the id is cut where it is read and the reference is cut alike, so the read says once that the
// id is too long and no line says the reference names nothing.
TEST(LargestDocument, AReferenceToALongIdMeetsTheIdAsCut)
{
    const std::string pos = R"("Pos":{"X":0,"Y":0,"Z":0})";
    const std::string box = R"("Shape":"Box","Role":"Marker","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":1,"Y":1,"Z":1})";
    const std::string bot = R"({"Id":"b",)" + pos + "}";
    const std::string zone = R"({"Id":"z",)" + box + "}";
    const struct {
        const char* name;
        std::vector<std::string> kinds; // the kinds of the objects that hold the long id
        std::string members; // "@" stands for the long id, wherever it stands
    } cases[] = {
        { "EventZone", { "zone" },
            R"("Zones":[{"Id":"@",)" + box + R"(}],"Events":[{"When":{"Event":"ZoneEntered","Zone":"@"},"Do":[{"Hud":"x","S":1}]}])" },
        { "EventBotAndVariant", { "bot", "variant" },
            R"("Bots":[{"Id":"@",)" + pos + R"(,"Variants":[{"Id":"@","Recipe":{"Kind":"Hold"},"Motion":{"Steps":[]}}]}],)"
            R"("Events":[{"When":{"Event":"BotDied","Bot":"@"},"Do":[{"PlayVariant":"@","Variant":"@"},)"
            R"({"Rush":"@"},{"Despawn":"@"},{"Mark":"@","S":1}]}])" },
        { "Release", { "bot" },
            R"("Bots":[{"Id":"@",)" + pos + R"(},{"Id":"c",)" + pos + R"(,"Release":{"When":"BotDied","Bot":"@"}}])" },
        { "TargetSetZone", { "zone" },
            R"("Zones":[{"Id":"@",)" + box + R"(}],"Targets":[{"Id":"t","Zone":"@","Total":3}])" },
        { "WinTargets", { "target set" },
            R"("Zones":[)" + zone + R"(],"Targets":[{"Id":"@","Zone":"z","Total":3}],)"
            R"("Rules":{"Win":{"When":"TargetsHit","N":3,"Targets":["@"]}})" },
        { "PointsAndPaths", { "point" },
            R"("Points":[{"Id":"@",)" + pos + R"(}],"Events":[{"When":{"Event":"PointSeen","Point":"@"},)"
            R"("Do":[{"Teleport":"@"},{"SpawnSmoke":"@"},{"SetCheckpoint":"@"}]}])" },
        { "Solution", { "spawn" },
            R"("Player":{"Spawns":[{"Id":"@",)" + pos + R"(}]},"Bots":[)" + bot + R"(],)"
            R"("Solutions":[{"Id":"l","Seed":1,"Spawn":"@","Difficulty":"Normal","RulesRevision":"0","Seconds":1,)"
            R"("Kills":[],"Recording":{"Rate":32,"Frames":[{"x":0,"y":0,"z":0,"p":0,"w":0}]}}])" },
        { "SolutionKill", { "bot" },
            R"("Player":{"Spawns":[{"Id":"s",)" + pos + R"(}]},"Bots":[{"Id":"@",)" + pos + R"(}],)"
            R"("Solutions":[{"Id":"l","Seed":1,"Spawn":"s","Difficulty":"Normal","RulesRevision":"0","Seconds":1,)"
            R"("Kills":[{"T":0.5,"Bot":"@"}],"Recording":{"Rate":32,"Frames":[{"x":0,"y":0,"z":0,"p":0,"w":0}]}}])" },
        { "ReleaseZone", { "zone" },
            R"("Zones":[{"Id":"@",)" + box + R"(}],"Bots":[{"Id":"b",)" + pos +
            R"(,"Release":{"When":"ZoneEntered","Zone":"@"}}])" },
        { "ReleasePoint", { "point" },
            R"("Points":[{"Id":"@",)" + pos + R"(}],"Bots":[{"Id":"b",)" + pos +
            R"(,"Release":{"When":"PointSeen","Point":"@"}}])" },
        { "BombPlanter", { "bot" },
            R"("Bots":[{"Id":"@",)" + pos + R"(,"Enabled":false,"Release":{"When":"Event"}}],)"
            R"("Bomb":{"Site":"A","At":{"X":0,"Y":0,"Z":0},"Planter":"@"},"Rules":{"Win":{"When":"Defused"}},)"
            R"("Player":{"Team":"CT"})" },
        { "EventWall", { "wall" },
            R"("Walls":[{"Id":"@","From":{"X":0,"Y":0,"Z":0},"To":{"X":1,"Y":0,"Z":0}}],)"
            R"("Events":[{"When":{"Event":"WallCrossed","Wall":"@"},"Do":[{"Enable":"@"},{"Disable":"@"}]}])" },
        { "EventZeduvaAndThrow", { "zeduva" },
            R"("Zeduvas":[{"Id":"@","ReleasePos":{"X":0,"Y":0,"Z":0},"ReleaseVelocity":{"X":0,"Y":0,"Z":0}}],)"
            R"("Events":[{"When":{"Event":"GrenadeDetonated","Zeduva":"@"},"Do":[{"Throw":"@"}]}])" },
        { "EventTarget", { "target set" },
            R"("Zones":[)" + zone + R"(],"Targets":[{"Id":"@","Zone":"z","Total":3}],)"
            R"("Events":[{"When":{"Event":"TargetHit","Target":"@"},"Do":[{"Mark":"@","S":1}]}])" },
        { "ThrowBy", { "bot" },
            R"("Bots":[{"Id":"@",)" + pos + R"(}],"Zeduvas":[{"Id":"l","ReleasePos":{"X":0,"Y":0,"Z":0},)"
            R"("ReleaseVelocity":{"X":0,"Y":0,"Z":0}}],)"
            R"("Events":[{"When":{"Event":"Start"},"Do":[{"Throw":"l","By":"@"},{"Release":"@"}]}])" },
        { "Paths", { "path" },
            R"("Paths":[{"Id":"@","Points":[]}],)"
            R"("Events":[{"When":{"Event":"Start"},"Do":[{"ShowPath":"@"},{"HidePath":"@"}]}])" },
        { "DoorAndFire", { "world part" },
            R"("World":[{"Id":"@","Kind":"Door",)" + pos + R"(}],)"
            R"("Events":[{"When":{"Event":"Start"},"Do":[{"Door":"@","State":"Open"},{"SpawnFire":"@"}]}])" },
        { "BreakVents", { "world part" },
            R"("World":[{"Id":"@","Kind":"Vent",)" + pos + R"(}],)"
            R"("Events":[{"When":{"Event":"Start"},"Do":[{"BreakVents":"@"}]}])" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = [&](const std::string& id) {
            std::string members = c.members;
            for (std::size_t at = members.find('@'); at != std::string::npos; at = members.find('@', at + id.size()))
                members.replace(at, 1, id);
            return R"({"Format":2,"Id":"a","Map":"m","Name":"n",)" + members + "}";
        };
        if (auto whole = arena::read_document(document("short")); !whole) {
            ADD_FAILURE() << "with short ids: " << whole.error().front();
            continue;
        }
        auto read = arena::read_document(document(std::string(4'000, 'x')));
        ASSERT_FALSE(read);
        std::string said;
        for (const std::string& problem : read.error())
            said += "\n" + problem.substr(0, 160);
        ASSERT_EQ(read.error().size(), c.kinds.size()) << said;
        for (std::size_t at = 0; at < c.kinds.size(); ++at)
            EXPECT_TRUE(read.error()[at].starts_with(c.kinds[at] + " ids are longer than")) << said;
    }
}

} // namespace

namespace {

// Every text of `arena` as the typed record holds it (its JSON, written from the record): within what a text holds, a
// name within what a name holds, each whole characters. Returns how many were cut.
std::size_t expect_kept_within_limits(const arena::Arena& arena)
{
    base::json::Value kept = arena::to_general_json(arena::to_json_value(arena));
    return arena_test::expect_each_text_within_limits(kept);
}

// Every text member of the format at once, each far past what a text holds and all of them together filling the
// longest document: the document's reader and the reader of its tree (a run's, the showcase's) keep each within its
// limit, cut at a whole character, and the read stays under the reader's ceiling with its problems each a line.
TEST(LargestDocument, EveryTextIsKeptWithinItsLimitWhereverItStands)
{
    WEIGHS_MEMORY();
    std::size_t texts = 0;
    arena_test::every_text_long(400, &texts);
    // The sample's texts, found by the helper: far more than the names and ids alone.
    ASSERT_GT(texts, 60u);
    const std::size_t letters = (arena::longest_document - 256 * 1024) / (2 * texts);
    const std::string text = arena_test::every_text_long(letters);
    ASSERT_LE(text.size(), arena::longest_document);
    ASSERT_GT(text.size(), arena::longest_document / 2);

    test_support::HeapTaken taken;
    std::vector<std::string> problems;
    {
        auto read = arena::read_document(text);
        ASSERT_FALSE(read) << "ids past what an id holds are refused";
        problems = read.error();
    }
    EXPECT_LE(taken.bytes(), arena::read_heap_ceiling) << taken.kib() << " KiB";
    for (const std::string& problem : problems)
        EXPECT_LE(problem.size(), arena::validate::most_finding_bytes) << problem.substr(0, 200);

    // Texts that run on do not refuse a document: one whose brief and tag run on still reads, cut.
    {
        std::string brief(2 * arena::most_text_characters, 'b');
        auto read = arena::read_document(R"({"Format":2,"Id":"a","Map":"de_mirage","Name":"n","Brief":")" + brief
                                         + R"(","Tags":[")" + brief + R"("]})");
        ASSERT_TRUE(read) << read.error().front();
        EXPECT_EQ(read->arena.brief, brief.substr(0, arena::most_text_characters - 1) + "\u2026");
        EXPECT_EQ(read->pretty_text.find(brief.substr(0, arena::most_text_characters)), std::string::npos);
    }

    auto tree = base::json::parse(text);
    ASSERT_TRUE(tree);
    {
        SCOPED_TRACE("the document's reader");
        auto read = arena::raw::arena_from_value(tree->root());
        ASSERT_TRUE(read) << read.error().to_string().substr(0, 200);
        EXPECT_EQ(expect_kept_within_limits(*read), texts);
    }
    {
        SCOPED_TRACE("the tree's reader");
        auto read = arena::value::read_arena(tree->root());
        ASSERT_TRUE(read) << read.error().message.substr(0, 200);
        EXPECT_EQ(expect_kept_within_limits(*read), texts);
    }
}

} // namespace
