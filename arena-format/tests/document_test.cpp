/*
 * Feeds arena texts to arena::read_document and compares what comes back: for an accepted text the
 * pretty text, revision, warnings, tags and ranking, for a refused one the exact list of problems.
 * Two tables of cases drive the parameterised tests for short documents; separate tests build
 * their own texts for the length limit, many unknown members and a generated large arena. The
 * large texts are compared with a reference made by running the parsing, printing and revision
 * steps by hand. The last two tests follow over-long names through both readers and through the
 * cut made in an already parsed tree.
 */
#include "arena-format/document.h"

#include "arena-format/bench/large_arena.h"
#include "arena-format/doc/pretty_text.h"
#include "arena-format/json/names.h"
#include "arena-format/read_revision.h"
#include "arena-format/tests/every_text.h"
#include "arena-format/tests/writer_text.h"
#include "arena-format/to_json.h"
#include "arena-format/value/read_arena.h"
#include "base/json/parse.h"
#include "base/json/value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// One text that must be accepted, with the results it must give. Empty braces in a case stand for
// no warnings, no tags or no ranking, and they are compared too, so a warning that newly appears
// for such a text fails its case.
struct Accepted {
    const char* name;
    std::string text;
    std::string pretty_text;
    std::string revision;
    Texts warnings;
    // Tags come out trimmed, in lower case and without repeats, while the pretty text keeps them
    // as written: "Aim", " aim " and "KZ" give aim and kz.
    Texts tags;
    // The value of Ranking.Ranked, or nothing for an arena without a Ranking.
    std::optional<std::string> ranked;
};

// The instances run under the suite name Document/ReadDocument, because the instantiation puts its
// prefix in front. The plain tests named ReadDocument further down therefore form a suite of their
// own and do not mix with this fixture, which GoogleTest would refuse within one suite.
class ReadDocument : public testing::TestWithParam<Accepted> { };

TEST_P(ReadDocument, GivesTheCheckedDocument)
{
    const Accepted& c = GetParam();
    auto checked = arena::read_document(c.text);
    // This has to be an ASSERT, since the lines after it look into the result. The message is
    // built only when the check fails, so error() is not asked of an accepted document.
    ASSERT_TRUE(checked) << testing::PrintToString(checked.error());
    EXPECT_EQ(checked->pretty_text, c.pretty_text);
    // The expected digits are fixed, so a change in what counts for the revision, or in how it is
    // spelled out before hashing, shows here even when the pretty text stays the same.
    EXPECT_EQ(checked->revision, c.revision);
    EXPECT_EQ(checked->warnings, c.warnings);
    EXPECT_EQ(checked->tags, c.tags);
    EXPECT_EQ(checked->ranked, c.ranked);
}

// The opening lines shared by the expected pretty texts. The closing brace is left off so that a
// case can append more members, each starting with a comma and a line break, and then close the
// object itself.
const std::string head = "{\n  \"Id\": \"a\",\n  \"Map\": \"m\",\n  \"Name\": \"n\",\n  \"Format\": 2";

// The printed order of known members is the writer's, not the input's: the Ranked case writes
// Events, Ranking, Props, Player and gets back Player, Props, Ranking, Events, and its spawn's Pos
// moves ahead of Yaw only because it already stood there. Numbers are printed from their value
// where they are read, so 90.0 becomes 90, but the unknown member Big keeps its spelling 1e400.
INSTANTIATE_TEST_SUITE_P(Document, ReadDocument,
    testing::Values(Accepted { "Minimal", R"({"Id":"a","Map":"m","Name":"n","Format":2})", head + "\n}",
                        "1aa7675aa7dc2d5d", {}, {}, {} },
        // The service members go; a member named Revision inside a bot stays and counts for the revision:
        // {"Bots":[{"Id":"b","Pos":{"X":0,"Y":0,"Z":0},"Revision":7}],"Map":"m"}
        Accepted { "ServiceMembers",
            R"({"Revision":"x","Id":"a","Map":"m","Owner":{"a":1},"Name":"n","Format":2,"RulesRevision":null,
                "Bots":[{"Id":"b","Pos":{"X":0,"Y":0,"Z":0},"Revision":7}]})",
            head
                + ",\n  \"Bots\": [\n    {\n      \"Id\": \"b\",\n      \"Pos\": {\n        \"X\": 0,\n        \"Y\": "
                  "0,\n"
                  "        \"Z\": 0\n      },\n      \"Revision\": 7\n    }\n  ]\n}",
            "05a36359f60bb311", {}, {}, {} },
        // {"Events":[{"Do":[{"Say":"go"}],"Id":"e1","When":{"Event":"Start"}}],"Map":"de_mirage","Player":{"Spawns":
        // [{"Id":"sp","Pos":{"X":1,"Y":2,"Z":3},"Yaw":90}],"Team":"CT"},"Props":[{"Id":"p1","Model":"Cube","Pos":{"X":0,
        // "Y":0,"Z":0},"Size":{"X":1,"Y":1,"Z":1}}],"Ranking":{"Ranked":"aim"}}
        Accepted { "Ranked",
            R"({"Id":"arena-1","Map":"de_mirage","Name":"Mid","Format":2,"Tags":["Aim"," aim ","KZ"],
                "Events":[{"Id":"e1","When":{"Event":"Start"},"Do":[{"Say":"go"}]}],"Ranking":{"Ranked":"aim"},
                "Props":[{"Id":"p1","Model":"Cube","Pos":{"X":0,"Y":0,"Z":0},"Size":{"X":1,"Y":1,"Z":1}}],
                "Player":{"Team":"CT","Spawns":[{"Id":"sp","Pos":{"X":1,"Y":2,"Z":3},"Yaw":90.0}]}})",
            R"({
  "Id": "arena-1",
  "Map": "de_mirage",
  "Name": "Mid",
  "Format": 2,
  "Tags": [
    "Aim",
    " aim ",
    "KZ"
  ],
  "Player": {
    "Spawns": [
      {
        "Id": "sp",
        "Pos": {
          "X": 1,
          "Y": 2,
          "Z": 3
        },
        "Yaw": 90
      }
    ],
    "Team": "CT"
  },
  "Props": [
    {
      "Id": "p1",
      "Model": "Cube",
      "Size": {
        "X": 1,
        "Y": 1,
        "Z": 1
      },
      "Pos": {
        "X": 0,
        "Y": 0,
        "Z": 0
      }
    }
  ],
  "Ranking": {
    "Ranked": "aim"
  },
  "Events": [
    {
      "Id": "e1",
      "When": {
        "Event": "Start"
      },
      "Do": [
        {
          "Say": "go"
        }
      ]
    }
  ]
})",
            "4c090ca9accb1fad",
            { "prop p1: Size is for map models; a Cube uses its listed bounds",
                "Ranked aim without bots: ranks by hits per second; no Elo" },
            { "aim", "kz" }, "aim" },
        Accepted { "UtilityRanking", R"({"Id":"a","Map":"m","Name":"n","Format":2,"Ranking":{"Ranked":"utility"}})",
            // {"Map":"m","Ranking":{"Ranked":"utility"}}
            head + ",\n  \"Ranking\": {\n    \"Ranked\": \"utility\"\n  }\n}", "e565be75cef76446", {}, {}, "utility" },
        // {"Big":Infinity,"Map":"m"}
        Accepted { "NumberBeyondADouble", R"({"Id":"a","Map":"m","Name":"n","Format":2,"Big":1e400})",
            head + ",\n  \"Big\": 1e400\n}", "5c17a2cf8f8cf59b", {}, {}, {} }),
    [](const testing::TestParamInfo<Accepted>& info) { return info.param.name; });

// One text that must be refused, with the complete list of problems in the order they are
// reported.
struct Refused {
    const char* name;
    std::string text;
    Texts problems;
};

class RefusedDocument : public testing::TestWithParam<Refused> { };

TEST_P(RefusedDocument, GivesItsProblems)
{
    auto checked = arena::read_document(GetParam().text);
    ASSERT_FALSE(checked);
    // Compares the whole list, so an additional problem, a missing one or a changed order fails
    // the case. A reading error stands alone in its list, while broken arena rules are gathered:
    // the ThreeProblems case gets all three at once.
    EXPECT_EQ(checked.error(), GetParam().problems);
}

// Shared by the cases in which Format is absent or is not a 32-bit integer. 2.0 and 20e-1 equal 2
// but are refused for their spelling, 2147483648 is one more than the largest 32-bit value, and a
// Format inside a bot does not stand in for the arena's own. Integers other than 2 get a message
// that names them instead.
const std::string format_required = "Format is required: only Format 2 arenas can be written (docs/FORMAT2.md)";

// Format is judged before the other members are read: the text with Format 1 has no Id, Map or
// Name, yet the format is its one problem. Positions count lines and columns from 1. In the Syntax
// case the second line has two spaces, three characters of name, a colon and a space, which puts
// the bad value at column 8; a repeated member is reported where its second name begins, at column
// 13 in TwoFormats.
INSTANTIATE_TEST_SUITE_P(Document, RefusedDocument,
    testing::Values(Refused { "Empty", "", { "the text is empty: a JSON value is expected" } },
        Refused { "Syntax", "{\n  \"a\": tru\n}", { "not the start of a JSON value at line 2 column 8" } },
        Refused { "TwoFormats", R"({"Format":2,"Format":2})",
            { "the member 'Format' is written twice at line 1 column 13" } },
        Refused { "NotAnObject", "[]", { "the body must be a JSON object" } },
        Refused {
            "OldFormat", R"({"Format":1})", { "Format 1 can't be written: only Format 2 (old arenas are read-only)" } },
        Refused { "NegativeFormat", R"({"Format":-1})",
            { "Format -1 can't be written: only Format 2 (old arenas are read-only)" } },
        Refused { "MinusZeroFormat", R"({"Format":-0})",
            { "Format 0 can't be written: only Format 2 (old arenas are read-only)" } },
        Refused { "FormatString", R"({"Format":"2"})", { format_required } },
        Refused { "FormatFloat", R"({"Format":2.0})", { format_required } },
        Refused { "FormatExponent", R"({"Format":20e-1})", { format_required } },
        Refused { "FormatTooLarge", R"({"Format":2147483648})", { format_required } },
        Refused { "NoFormat", "{}", { format_required } },
        Refused { "FormatInBot", R"({"Bots":[{"Format":2}]})", { format_required } },
        Refused { "ReadingError", R"({"Format":2,"Id":null,"Map":"m","Name":"n"})",
            { "Id: invalid type: unit value, expected a string" } },
        Refused { "MissingMember", R"({"Format":2,"Id":"a","Name":"n"})", { "missing field `Map`" } },
        Refused { "DeepReadingError",
            R"({"Format":2,"Id":"a","Map":"m","Name":"n","Bots":[{"Id":"b","Pos":{"X":"1","Y":0,"Z":0}}]})",
            { "Bots[0].Pos.X: invalid type: string \"1\", expected f64" } },
        Refused { "ThreeProblems",
            R"({"Format":2,"Id":" ","Map":"m","Name":"n","Pacing":{"AtOnce":0},"Zones":[{"Id":"z","Shape":"Box","Role":"Fail"}]})",
            { "Id is required (max 64 characters)", "zone z: a Box needs Min and Max",
                "Pacing.AtOnce must be at least 1" } },
        Refused { "EventProblems",
            R"({"Format":2,"Id":"a","Map":"m","Name":"n","Events":[{"When":{"Event":"ZoneEntered"},"Do":[{"Rush":"b"}]}]})",
            { "event #0: ZoneEntered needs Zone", "event #0 Rush: needs an existing bot (got 'b')" } },
        Refused { "BombProblems",
            R"({"Format":2,"Id":"a","Map":"m","Name":"n","Bomb":{"Site":"B","At":{"X":0,"Y":0,"Z":0},"Timer":5}})",
            { "Bomb: the arena's Rules.Win must be Defused", "Bomb: the player must be CT (Player.Team: CT)",
                "Bomb: Timer is 10 \u2026 90 s (mp_c4timer)" } },
        Refused { "PropProblems",
            R"({"Format":2,"Id":"a","Map":"m","Name":"n","Props":[{"Id":"p","Model":"models/X.vmdl","Pos":{"X":0,"Y":0,"Z":0},"Color":"red"}]})",
            { "prop p: Model is one of Cube, Cylinder, CrateSmall, Crate, CrateTall, Pallet, ConcreteBlock, "
              "Cinderblock, "
              "MilkCrate, CardboardBox or a model path (models/.../x.vmdl), got 'models/X.vmdl'",
                "prop p: Color is #RRGGBB (got 'red')" } },
        Refused { "HugeNumberWhereANumberIsRead",
            R"({"Format":2,"Id":"a","Map":"m","Name":"n","Skill":{"AimSpeed":-1e400}})",
            { "a number that is not finite can't be stored" } }),
    [](const testing::TestParamInfo<Refused>& info) { return info.param.name; });

// A document from outside is refused by its length before anything is built from it: the typed document, the pretty
// text and the revision each take several times the text's size.
TEST(ReadDocument, RefusesTextsLongerThanTheLimit)
{
    // Hides the file's own head within this test. It ends inside an open string value, so the text
    // can be filled to any length with plain letters and remain valid JSON.
    const std::string head = R"({"Id":"a","Map":"m","Name":"n","Format":2,"Q":")";
    // The 2 leaves room for the closing quote and brace, so that the total is exactly
    // longest_document: the head, the filling and those two characters.
    std::string text = head + std::string(arena::longest_document - head.size() - 2, 'x') + "\"}";
    ASSERT_EQ(text.size(), arena::longest_document);
    EXPECT_TRUE(arena::read_document(text)) << "a document of exactly the limit is read";
    // The extra letter goes inside the string of Q, so the longer text is still well formed and
    // its length is the only thing that can get it refused.
    text.insert(head.size(), "x");
    auto refused = arena::read_document(text);
    ASSERT_FALSE(refused);
    // The limit is written out in this message rather than computed from longest_document, so
    // changing the constant means looking at this text too.
    EXPECT_EQ(refused.error(), Texts { "the text is too long: more than 64 MiB" });
}

TEST(ReadDocument, ServiceMembersDoNotChangeTheResult)
{
    const std::string plain = R"({"Id":"a","Map":"m","Name":"n","Format":2,"Tags":["x"]})";
    // The service members stand first, in the middle and last, and hold a number, an array and a
    // string, so neither their place nor their type may matter.
    const std::string with_service
        = R"({"Owner":1,"Id":"a","Map":"m","Revision":[],"Name":"n","Format":2,"Tags":["x"],"RulesRevision":"r"})";
    auto a = arena::read_document(plain);
    auto b = arena::read_document(with_service);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->pretty_text, b->pretty_text);
    EXPECT_EQ(a->revision, b->revision);
    // Unknown members are kept and written back, so a service member left among them would turn up
    // again in the pretty text.
    EXPECT_TRUE(b->arena.extra_members.empty());
}

// Members the arena does not know are kept and written back in their order, each kept and found again with a few
// name comparisons: a document from outside may carry any number of them.
TEST(ReadDocument, ManyUnknownMembersKeepTheirOrderWithoutComparingEachWithAllBefore)
{
    // The names are u plus i * 7919 modulo this count. 7919 shares no factor with 3000, so each
    // number from 0 to 2999 comes up exactly once, in scattered order: 0, 1919, 838 and so on. A
    // count that shares a factor with 7919 would repeat names, and a document with a repeated
    // member is refused.
    constexpr int count = 3000;
    std::string text = R"({"Id":"a","Map":"m","Name":"n","Format":2)";
    // Tags is a known member and is printed before the unknown ones, although the text below has
    // it in the middle of them.
    std::string pretty = head + ",\n  \"Tags\": [\n    \"x\"\n  ]";
    for (int i = 0; i < count; ++i) {
        std::string name = "u" + std::to_string((i * 7919) % count);
        text += ",\"" + name + "\":" + std::to_string(i);
        pretty += ",\n  \"" + name + "\": " + std::to_string(i);
        if (i == count / 2)
            text += R"(,"Tags":["x"])";
    }
    text += "}";
    pretty += "\n}";
    // Only the difference between the two readings is used, so comparisons made by earlier tests
    // do not count. The second reading comes before the checks below, whose own work would
    // otherwise be included.
    std::uint64_t before = base::json::detail::object_name_comparisons;
    auto checked = arena::read_document(text);
    std::uint64_t comparisons = base::json::detail::object_name_comparisons - before;
    ASSERT_TRUE(checked) << testing::PrintToString(checked.error());
    EXPECT_EQ(checked->pretty_text, pretty);
    EXPECT_EQ(checked->arena.extra_members.size(), static_cast<std::size_t>(count));
    // The first name written is u0, from i = 0; finding it at the front shows that the members are
    // held in document order.
    EXPECT_EQ(checked->arena.extra_members.begin()->first, "u0");
    // At most 24000 comparisons for 3000 names. Comparing each name with all before it would take
    // 3000 * 2999 / 2, about 4.5 million.
    EXPECT_LE(comparisons, 8u * count);
}

// Large documents take another road through the reader, with steps beside each other on threads of their own; it
// must end where the plain steps one after the other end, refusals included.
TEST(ReadDocument, LargeDocumentsGiveWhatTheStepsGiveOneAfterTheOther)
{
    const std::string generated = arena_bench::large_arena();
    // The generated text with `members` written first in the object that begins at `id`.
    auto with = [&](std::string_view id, std::string_view members) {
        std::string text = generated;
        // Finds the first place where the id is written and goes back to the nearest opening
        // brace. This needs the id to be in the text, and no other object to open between the
        // brace of its own object and the id. The inserted members must end with a comma, since
        // the object's existing members follow them.
        std::size_t at = text.rfind('{', text.find(id));
        text.insert(at + 1, members);
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
        Texts problems; // empty when accepted
    };
    // A number too large for a double is accepted in an unknown member, which is kept as it was
    // written, and refused in AimSpeed, which is read as a number. One case puts it in bot b199,
    // so that an error far down the list is found as well.
    const Case cases[] = {
        { "Generated", generated, {} },
        { "NumberBeyondADoubleInFreeJson", with("\"Id\": \"bench\"", R"("Big":[1,-1e400],)"), {} },
        { "NumberBeyondADoubleWhereANumberIsRead", with("\"Id\": \"bench\"", R"("Skill":{"AimSpeed":-1e400},)"),
            { "a number that is not finite can't be stored" } },
        { "NumberBeyondADoubleInTheLastBot", with("\"Id\": \"b199\"", R"("Skill":{"AimSpeed":1e400},)"),
            { "a number that is not finite can't be stored" } },
        { "ReadingError", with("\"Id\": \"bench\"", R"("Pacing":{"AtOnce":"1"},)"),
            { "Pacing.AtOnce: invalid type: string \"1\", expected i32" } },
        // Bots far apart fall in different pieces of the list; the first in the document is the one reported.
        { "ReadingErrorsInTwoBots",
            [&] {
                // The later bot holds "no" and the earlier one "yes", so the value in the message
                // also tells which error was reported. The closing quote in the search text keeps
                // b20 from matching a longer id such as b200.
                std::string text = with("\"Id\": \"b190\"", R"("Enabled":"no",)");
                text.insert(text.rfind('{', text.find("\"Id\": \"b20\"")) + 1, R"("Enabled":"yes",)");
                return text;
            }(),
            { "Bots[20].Enabled: invalid type: string \"yes\", expected a boolean" } },
        { "Problem", with("\"Id\": \"bench\"", R"("Pacing":{"AtOnce":0},)"), { "Pacing.AtOnce must be at least 1" } },
    };
    // Stops the test if the generated arena shrinks below a million bytes, since the cases are
    // meant to exercise the reader on large texts.
    ASSERT_GE(generated.size(), 1'000'000u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string& text = c.text;
        auto checked = arena::read_document(text);
        if (!c.problems.empty()) {
            ASSERT_FALSE(checked);
            EXPECT_EQ(checked.error(), c.problems);
            continue;
        }
        ASSERT_TRUE(checked) << testing::PrintToString(checked.error());

        auto document = base::json::parse(text, { .max_depth = 64 });
        ASSERT_TRUE(document);
        // The reference steps work on the raw members, so Owner and Revision are taken out here by
        // hand, as read_document leaves them out of its own result.
        std::vector<base::json::RawMember> members;
        for (const base::json::RawMember& member : document->root().members()) {
            if (member.name() != "Owner" && member.name() != "Revision")
                members.push_back(member);
        }
        // The filtered object keeps the offsets of the original root, because read_revision below
        // is given it together with the unchanged text.
        auto object = base::json::RawValue::make_object(members, static_cast<std::uint32_t>(document->root().offset()),
            static_cast<std::uint32_t>(document->root().end_offset()));
        // Both references start from the typed arena that read_document returned and add the raw
        // object, and must reach the same pretty text and revision as the large document's own
        // road.
        EXPECT_EQ(
            checked->pretty_text, arena_test::tree_pretty_text(arena::to_json_value(checked->arena), &object).value());
        EXPECT_EQ(checked->revision, arena_test::read_revision(checked->arena, object, text).value());
    }
}

// A name runs on no longer than a name holds: both readers (the document's, and the one of parsed JSON a run
// compiles from) cut it after most_name_characters characters, a whole character at a time; a name at the limit,
// and everything else of the document, stays as written.
TEST(DocumentNames, NamesLongerThanANameHoldsAreCutWhereTheyAreRead)
{
    const std::size_t most = arena::most_name_characters;
    // Counts letters, not bytes: 4000 times the two-byte letter is 8000 bytes. The cases with
    // longer letters would therefore catch a cut that counts bytes or splits a character.
    auto repeat = [](std::string_view letter, std::size_t count) {
        std::string out;
        for (std::size_t i = 0; i < count; ++i)
            out += letter;
        return out;
    };
    const struct {
        const char* name;
        std::string written;
        std::string kept;
    } cases[] = {
        { "AtTheLimit", repeat("a", most), repeat("a", most) },
        { "OneOver", repeat("a", most + 1), repeat("a", most) },
        { "ThousandsOfTwoByteLetters", repeat("\u00e9", 4000), repeat("\u00e9", most) },
        { "FourByteLettersOver", repeat("\U0001F600", most + 3), repeat("\U0001F600", most) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string& n = c.written;
        // The run's reader takes a variant without its compiled plan, which the document's refuses.
        auto text_with = [&](std::string_view variants) {
            // Puts the same name on the arena, a spawn, a bot, a zone and a point. The variants
            // text lands inside the bot after its Pos, so it is either empty or begins with a
            // comma.
            return R"({"Id":"a","Map":"m","Format":2,"Name":")" + n +
                R"(","Player":{"Spawns":[{"Id":"s1","Name":")" + n + R"(","Pos":{"X":0,"Y":0,"Z":0}}]},)" +
                R"("Bots":[{"Id":"b1","Name":")" + n + R"(","Pos":{"X":0,"Y":0,"Z":0})" + std::string(variants) +
                R"(}],"Zones":[{"Id":"z1","Name":")" + n +
                R"(","Shape":"Box","Role":"Fail","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":1,"Y":1,"Z":1}}],)" +
                R"("Points":[{"Id":"p1","Name":")" + n + R"(","Pos":{"X":0,"Y":0,"Z":0}}]})";
        };
        const std::string text = text_with("");
        auto checked = arena::read_document(text);
        ASSERT_TRUE(checked) << testing::PrintToString(checked.error());
        const arena::Arena& read = checked->arena;
        EXPECT_EQ(read.name, c.kept);
        EXPECT_EQ(read.player->spawns->at(0).name, c.kept);
        EXPECT_EQ(read.bots->at(0).name, c.kept);
        EXPECT_EQ(read.zones->at(0).name, c.kept);
        EXPECT_EQ(read.points->at(0).name, c.kept);
        // A name at the limit is rightly found in the pretty text, so its absence is checked only
        // where something was cut.
        if (c.kept != n) {
            EXPECT_EQ(checked->pretty_text.find(n), std::string::npos);
        }

        // The second reader gets the same document from parsed JSON, with a variant added so that
        // the cut of variant names is covered too.
        auto parsed = base::json::parse(text_with(R"(,"Variants":[{"Id":"v1","Name":")" + n + R"("}])"));
        ASSERT_TRUE(parsed);
        auto value = arena::value::read_arena(parsed->root());
        ASSERT_TRUE(value);
        EXPECT_EQ(value->name, c.kept);
        EXPECT_EQ(value->bots->at(0).name, c.kept);
        EXPECT_EQ(value->bots->at(0).variants->at(0).name, c.kept);
    }
}

// The editor cuts the names of the tree it opens in place: a name cut there lets go of the room of the whole, as the
// readers' own cut does, so that a document of long names holds no more than its kept names once it is open.
TEST(DocumentNames, ANameCutInTheTreeLetsGoOfTheRoomOfTheWhole)
{
    // 1048576 letters, far more than a name holds, so a buffer that was kept would stand out
    // clearly in the capacity checks.
    const std::string long_name(1 << 20, 'a');
    base::json::Value tree = arena_test::parsed_value(R"({"Id":"a","Map":"m","Format":2,"Name":")" + long_name
                                                      + R"(","Bots":[{"Id":"b1","Name":")" + long_name + R"("}]})");
    // The result is the number of names cut: the arena's and the bot's.
    EXPECT_EQ(arena::json::cut_names(tree), 2u);
    const auto& members = *tree.get_if<base::json::Object>();
    const auto& name = *members.find("Name")->get_if<std::string>();
    const auto& bot = *members.find("Bots")->get_if<base::json::Array>()->at(0).get_if<base::json::Object>();
    const auto& bot_name = *bot.find("Name")->get_if<std::string>();
    // A std::string usually keeps its buffer when it is merely shortened, so the right contents do
    // not yet show that the memory was released; the capacities are checked separately.
    EXPECT_EQ(name, long_name.substr(0, arena::most_name_characters));
    EXPECT_EQ(bot_name, name);
    // A character takes at most four bytes: the room of a name the limit holds, whatever it was before.
    EXPECT_LE(name.capacity(), 4 * arena::most_name_characters);
    EXPECT_LE(bot_name.capacity(), 4 * arena::most_name_characters);
}

} // namespace

