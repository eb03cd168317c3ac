/*
 * Feeds JSON text to the readers of blocks, media references, content pages, page trees, course
 * catalogs, lessons and progress, and checks what they refuse and what they yield. The tables
 * given to check_cases pair a JSON text with part of the expected error, and an empty error marks
 * text that must read. The other tests read accepted text through read_ok and compare members.
 * Much of the JSON is put together from fragments declared between the tests; some lack their
 * braces or the closing one, so that a test can add members before it closes the object.
 */
#include "contract/academy.h"
#include "contract/blocks.h"
#include "contract/content.h"
#include "contract/json_readers.h"

#include "contract/tests/record_cases.h"

#include <gtest/gtest.h>

namespace contract {

// A block list by itself, as the records that hold one read it, for the tests of the blocks alone.
ReadResult<std::vector<Block>> read_json(const JsonValue& value, std::type_identity<std::vector<Block>>)
{
    // The limit is a template argument of read_list_of, so it has to be a constant at compile
    // time. The type_identity parameter has no name because it carries nothing but the type asked
    // for, which picks this overload.
    static constexpr ListLimit blocks{"blocks", most_blocks};
    return read_list_of<Block, blocks>(value);
}

} // namespace contract

namespace {

using contract::testing::check_cases;
using contract::testing::read_ok;
namespace block = contract::block;

// Used both inside JSON text and, parsed, as the expected value in KindsAndDefaults, so the two
// sides agree by construction.
const std::string U1 = "6f9619ff-8b86-d011-b42d-00c04fc964ff";
// A bare member with no braces and no commas around it: the text on either side has to supply
// them.
const std::string media_id = R"("media_id":")" + U1 + R"(")";

// Takes the blocks as one text, so several go in as a single argument with their commas already
// between them.
std::string list(const std::string& blocks)
{
    return "[" + blocks + "]";
}

// Runs the block reader alone, so a refusal here comes from a block or from the list and not from
// a page around it.
TEST(Blocks, AcceptedAndRefused)
{
    using Blocks = std::vector<contract::Block>;
    // A number out of range and a value of the wrong type part ways here: level 256 leaves the
    // list readable, while level "2" as text fails it. The type may be a name in exact lower case
    // or a position, so 0 reads and 9 is an invalid value. A repeated member is an error if the
    // block reads it, whereas members a divider has no use for are skipped, whatever they hold.
    check_cases<Blocks>({
        {"empty list", "[]", ""},
        {"null list", "null", "invalid type: unit value, expected a sequence"},
        {"element not an object", "[1]", "invalid type: integer `1`"},
        {"members in any order", list(R"({"text":"t","type":"paragraph","id":"b1"})"), ""},
        {"divider ignores extra members", list(R"({"id":"d","type":"divider","weight":7,"x":[{}]})"), ""},
        {"no id", list(R"({"type":"divider"})"), "missing field `id`"},
        {"id twice", list(R"({"id":"a","id":"b","type":"divider"})"), "duplicate field `id`"},
        {"id as a number", list(R"({"id":1,"type":"divider"})"), "invalid type: integer `1`"},
        {"no type", list(R"({"id":"a"})"), "missing field `type`"},
        {"type twice", list(R"({"id":"a","type":"divider","type":"divider"})"), "duplicate field `type`"},
        {"type in capitals", list(R"({"id":"a","type":"Paragraph","text":"t"})"), "unknown variant `Paragraph`"},
        {"type unknown", list(R"({"id":"a","type":"table"})"), "unknown variant `table`"},
        {"type as a position", list(R"({"id":"a","type":0,"text":"t"})"), ""},
        {"type position too large", list(R"({"id":"a","type":9})"), "invalid value: integer `9`"},
        {"heading level 0", list(R"({"id":"h","type":"heading","level":0,"text":"t"})"), ""},
        {"heading level 255", list(R"({"id":"h","type":"heading","level":255,"text":"t"})"), ""},
        {"heading level 256", list(R"({"id":"h","type":"heading","level":256,"text":"t"})"), ""},
        {"heading level -1", list(R"({"id":"h","type":"heading","level":-1,"text":"t"})"), ""},
        {"heading level as text", list(R"({"id":"h","type":"heading","level":"2","text":"t"})"), "invalid type"},
        {"heading text twice", list(R"({"id":"h","type":"heading","level":1,"text":"t","text":"u"})"),
         "duplicate field `text`"},
        {"paragraph without text", list(R"({"id":"p","type":"paragraph"})"), "missing field `text`"},
        {"image caption null", list(R"({"id":"i","type":"image",)" + media_id + R"(,"caption":null})"), ""},
        {"image media id not a UUID", list(R"({"id":"i","type":"image","media_id":"x"})"), "UUID"},
        {"button style unknown", list(R"({"id":"b","type":"button","label":"l","url":"u","style":"ghost"})"),
         "unknown variant `ghost`"},
        {"callout without title", list(R"({"id":"c","type":"callout","tone":"tip","text":"t"})"), ""},
        {"callout without tone", list(R"({"id":"c","type":"callout","text":"t"})"), "missing field `tone`"},
        {"callout tone in capitals", list(R"({"id":"c","type":"callout","tone":"Info","text":"t"})"),
         "unknown variant `Info`"},
        {"steps without items", list(R"({"id":"s","type":"steps"})"), "missing field `items`"},
        {"steps empty", list(R"({"id":"s","type":"steps","items":[]})"), ""},
        {"step without text", list(R"({"id":"s","type":"steps","items":[{"title":"t"}]})"), "missing field `text`"},
        {"faq item question twice",
         list(R"({"id":"f","type":"faq","items":[{"question":"q","question":"r","answer":"a"}]})"),
         "duplicate field `question`"},
        {"one bad block fails the list", list(R"({"id":"d","type":"divider"},{"id":"x","type":"nope"})"),
         "unknown variant `nope`"},
    });
}

// Reads one block of each kind listed and compares the whole vector, so a wrong order, a wrong
// kind or a wrong default fails alike.
TEST(Blocks, KindsAndDefaults)
{
    // Some members are given by position or left out on purpose: type 0 has to give a paragraph,
    // tone 2 the info tone, a button without style the primary one, and an image without caption
    // or a callout without title an empty optional. The divider puts its type before its id, as
    // the order of members is free.
    auto blocks = read_ok<std::vector<contract::Block>>(list(
        R"({"id":"p","type":0,"text":"Hi"},)"
        R"({"id":"h","type":"heading","level":2,"text":"T"},)"
        R"({"id":"i","type":"image",)" + media_id + R"(},)"
        R"({"id":"v","type":"video",)" + media_id + R"(,"caption":"c"},)"
        R"({"id":"c","type":"callout","tone":2,"text":"x"},)"
        R"({"id":"s","type":"steps","items":[{"title":"a","text":"b"}]},)"
        R"({"id":"f","type":"faq","items":[{"question":"q","answer":"a"}]},)"
        R"({"id":"b","type":"button","label":"Go","url":"/x"},)"
        R"({"type":"divider","id":"d"})"));
    base::Uuid media = base::Uuid::parse(U1).value();
    // Stands in the order of the JSON above, since vectors compare element by element. The steps
    // and faq rows need their extra braces to reach the single item inside the list that each
    // block wraps.
    std::vector<contract::Block> expected = {
        {"p", block::Paragraph{"Hi"}},
        {"h", block::Heading{2, "T"}},
        {"i", block::Image{media, std::nullopt}},
        {"v", block::Video{media, contract::ShownText{"c"}}},
        {"c", block::Callout{contract::CalloutTone::info, std::nullopt, "x"}},
        {"s", block::Steps{{{{"a", "b"}}}}},
        {"f", block::Faq{{{{"q", "a"}}}}},
        {"b", block::Button{"Go", "/x", contract::ButtonStyle::primary}},
        {"d", block::Divider{}},
    };
    EXPECT_EQ(blocks, expected);
}

// The quotes are part of the text, so it goes straight after a colon. The offset is two hours
// ahead of UTC: 12:00 here is the 10:00 that the Values test expects back.
const std::string T = R"("2025-03-05T12:00:00+02:00")";
// A complete object, unlike media_id above, so it can be a whole table row and also the value of a
// lesson's video member.
const std::string media = R"({"id":")" + U1 + R"(","kind":"video","alt":""})";
// Returns the members without the outer braces, so a caller can add further members or text after
// the object. The version goes in as raw JSON, which lets a test pass a number of any size or
// sign.
std::string page_with_version(const std::string& version)
{
    return R"("section":"guide","slug":"s","title":"t","blocks":[],"locale":"en","locales":["en","pl"],"version":)" +
           version + R"(,"published_at":)" + T;
}
// Holds a version out of range on purpose: the page must still be accepted, and the Values test
// then finds 0 in place of -5. It is built from T when the program starts, so it has to stay below
// T in this file.
const std::string page_members = page_with_version("-5");

// Checks what the records refuse; the rows that pass with odd numbers show just that the record
// survives, and the Values test looks at what became of the number.
TEST(ContentRecords, AcceptedAndRefused)
{
    // Leaving out sources and giving an empty list both read, but null does not, whereas width may
    // be null. A width that is a number the record cannot hold, such as -1 or 4294967296, does not
    // fail the record, while a width in quotes does.
    check_cases<contract::MediaRef>({
        {"without sources", media, ""},
        {"sources empty", R"({"id":")" + U1 + R"(","kind":"image","alt":"","sources":[]})", ""},
        {"sources null", R"({"id":")" + U1 + R"(","kind":"image","alt":"","sources":null})", "invalid type: unit value"},
        {"width null", R"({"id":")" + U1 + R"(","kind":"image","alt":"","width":null})", ""},
        {"width at its maximum", R"({"id":")" + U1 + R"(","kind":"image","alt":"","width":1000000})", ""},
        {"width negative", R"({"id":")" + U1 + R"(","kind":"image","alt":"","width":-1})", ""},
        {"width beyond 32 bits", R"({"id":")" + U1 + R"(","kind":"image","alt":"","width":4294967296})", ""},
        {"width with a fraction", R"({"id":")" + U1 + R"(","kind":"image","alt":"","width":640.0})", ""},
        {"width a text", R"({"id":")" + U1 + R"(","kind":"image","alt":"","width":"640"})", "invalid type: string"},
        {"without alt", R"({"id":")" + U1 + R"(","kind":"image"})", "missing field `alt`"},
        {"kind audio", R"({"id":")" + U1 + R"(","kind":"audio","alt":""})", "unknown variant `audio`"},
        {"kind in capitals", R"({"id":")" + U1 + R"(","kind":"Image","alt":""})", "unknown variant `Image`"},
        {"array form refused", R"([")" + U1 + R"(","image",null,null,""])", "invalid type: sequence"},
    });
    // The row for the unknown section leaves out the other members too, and the error expected is
    // still the one about the section: a bad value is reported before missing members are. After
    // the closing brace line breaks are fine, but a second value is an error.
    check_cases<contract::ContentPage>({
        {"page", "{" + page_members + "}", ""},
        {"page with an unknown member", "{" + page_members + R"(,"extra":1})", ""},
        {"page without blocks", R"({"section":"guide","slug":"s","title":"t","locale":"en","locales":[],)"
                                R"("version":1,"published_at":)" + T + "}",
         "missing field `blocks`"},
        {"version beyond 32 bits", "{" + page_with_version("2147483648") + "}", ""},
        {"version twice", "{" + page_members + R"(,"version":1})", "duplicate field `version`"},
        {"section unknown", R"({"section":"blog"})", "unknown variant `blog`"},
        {"a second value after the page", "{" + page_members + "} {}", "text after the JSON value"},
        {"line breaks after the page", "{" + page_members + "}\r\n\n", ""},
    });
    // The children of an item follow the rule of sources above: they may be left out, but null is
    // refused.
    check_cases<contract::PageTree>({
        {"empty tree", R"({"section":"legal","pages":[]})", ""},
        {"item without title", R"({"section":"legal","pages":[{"slug":"a"}]})", "missing field `title`"},
        {"children null", R"({"section":"legal","pages":[{"slug":"a","title":"A","children":null}]})",
         "invalid type: unit value"},
    });
}

// Looks at the values behind the accepted rows, above all at numbers that were dropped while their
// record was kept.
TEST(ContentRecords, Values)
{
    auto page = read_ok<contract::ContentPage>("{" + page_members + "}");
    EXPECT_TRUE(page.media.empty());
    // A version out of its kind's range is left out, the page kept.
    EXPECT_EQ(page.version, 0);
    // The counterpart to -5: a version within range comes through unchanged, so the 0 above is not
    // what every page gets.
    EXPECT_EQ(read_ok<contract::ContentPage>("{" + page_with_version("7") + "}").version, 7);
    // So is a picture's size, and a heading whose level is out of it is left out of its blocks.
    for (std::string width : {"-1", "1000001", "640.0", "-0", "1e-320"}) {
        // 1000001 is one above the largest width accepted. 640.0 is whole in value and -0 is zero,
        // yet both are expected to be dropped just like -1, so it is the way a number is written
        // that counts and not its value alone.
        SCOPED_TRACE(width);
        EXPECT_EQ(read_ok<contract::MediaRef>(R"({"id":")" + U1 + R"(","kind":"image","alt":"","width":)" + width +
                                              "}")
                      .width,
                  std::nullopt);
    }
    // Two headings, the first with level 256 and the second with level 2. Only the second may
    // remain, which also shows that reading goes on after a block that was dropped.
    const auto blocks = read_ok<contract::ContentPage>(
        R"({"section":"guide","slug":"s","title":"t","locale":"en","locales":[],"version":1,"published_at":)" + T +
        R"(,"blocks":[{"id":"h","type":"heading","level":256,"text":"t"},)"
        R"({"id":"i","type":"heading","level":2,"text":"u"}]})");
    // Stops the test here if the count is wrong, because the next line indexes the first row.
    ASSERT_EQ(blocks.blocks.rows.size(), 1u);
    EXPECT_EQ(blocks.blocks.rows[0].id, "i");
    // The time is held as an instant and written in UTC: 12:00 at +02:00 becomes 10:00Z.
    EXPECT_EQ(base::format_rfc3339(page.published_at), "2025-03-05T10:00:00Z");
    EXPECT_EQ(page.locales, (std::vector<std::string>{"en", "pl"}));

    // Three levels, a above b above c, show that children are read recursively. The second root,
    // d, has no children member and must end up with an empty list.
    auto tree = read_ok<contract::PageTree>(
        R"({"section":"support","pages":[{"slug":"a","title":"A","children":[{"slug":"b","title":"B",)"
        R"("children":[{"slug":"c","title":"C"}]}]},{"slug":"d","title":"D","summary":"s"}]})");
    ASSERT_EQ(tree.pages.rows.size(), 2u);
    // Uses at() on the inner lists, so a level that was lost fails with an exception instead of
    // reading past the end.
    EXPECT_EQ(tree.pages.rows[0].children.rows.at(0).children.rows.at(0).slug, "c");
    EXPECT_TRUE(tree.pages.rows[1].children.rows.empty());
    EXPECT_EQ(tree.pages.rows[1].summary, "s");
}

// A closed object, ready to be an element of the courses list. Its lesson count is 2147483647, the
// largest accepted: one more is among the counts that the Values test expects to be dropped.
const std::string card = R"({"slug":"c","title":"C","level":"beginner","lesson_count":2147483647,)"
                         R"("duration_seconds":60,"progress":{"completed":0,"total":1}})";
// Left without its closing brace, so each use adds its own members first, or just the brace.
const std::string lesson = R"({"id":")" + U1 + R"(","course_slug":"c","course_title":"C","slug":"l","title":"L",)"
                           R"("blocks":[],"position_seconds":0,"completed":false,"modules":[],"locale":"en")";

TEST(AcademyRecords, AcceptedAndRefused)
{
    // A card has to carry its progress and its duration, so leaving out either fails the whole
    // catalog. The rows for a wrong level, title or lesson count stop short of a full card, since
    // the bad value is reported before the missing members.
    check_cases<contract::CourseCatalog>({
        {"empty lists", R"({"continue_learning":[],"courses":[]})", ""},
        {"card", R"({"continue_learning":[],"courses":[)" + card + "]}", ""},
        {"card without progress",
         R"({"continue_learning":[],"courses":[{"slug":"c","title":"C","level":"beginner","lesson_count":1,)"
         R"("duration_seconds":1}]})",
         "missing field `progress`"},
        {"card without duration",
         R"({"continue_learning":[],"courses":[{"slug":"c","title":"C","level":"beginner","lesson_count":1,)"
         R"("progress":{"completed":0,"total":1}}]})",
         "missing field `duration_seconds`"},
        {"level in capitals",
         R"({"continue_learning":[{"slug":"c","title":"C","level":"Beginner"}],"courses":[]})",
         "unknown variant `Beginner`"},
        {"title null", R"({"continue_learning":[{"slug":"c","title":null}],"courses":[]})", "invalid type: unit value"},
        {"lesson count a text",
         R"({"continue_learning":[],"courses":[{"slug":"c","title":"C","level":"advanced","lesson_count":"1"}]})",
         "invalid type: string"},
    });
    // The links to the neighbouring lessons may be null, but the media list may not. The row with
    // the bad id needs no further members, because the error arises at the id.
    check_cases<contract::LessonView>({
        {"lesson", lesson + "}", ""},
        {"links null and unknown members", lesson + R"(,"prev":null,"next":null,"x":{"y":null}})", ""},
        {"media null", lesson + R"(,"media":null})", "invalid type: unit value"},
        {"id not a UUID", R"({"id":"x"})", "UUID"},
    });
    // The course totals are required even where the position and the completed flag are there.
    check_cases<contract::ProgressView>({
        {"progress", R"({"position_seconds":1,"completed":true,"course":{"completed":1,"total":1}})", ""},
        {"without course", R"({"position_seconds":1,"completed":true})", "missing field `course`"},
    });
}

// Checks the card at its upper limit, then the same members with numbers that must be dropped,
// then a lesson with optional parts present and absent.
TEST(AcademyRecords, Values)
{
    auto catalog = read_ok<contract::CourseCatalog>(R"({"continue_learning":[],"courses":[)" + card + "]}");
    // Refers into catalog, which therefore has to stay alive until the last check of read_card
    // below.
    const contract::CourseCard& read_card = catalog.courses.rows.at(0);
    EXPECT_EQ(read_card.lesson_count, 2147483647u);
    // A count or a length out of its kind's range is left out of the card, and progress out of it is none yet.
    for (std::string count : {"-1", "2147483648", "1.5", "-0"}) {
        SCOPED_TRACE(count);
        // The same odd number stands in three places at once. The lesson count and the duration
        // each come out empty.
        auto odd = read_ok<contract::CourseCatalog>(
            R"({"continue_learning":[],"courses":[{"slug":"c","title":"C","level":"advanced","lesson_count":)" + count +
            R"(,"duration_seconds":)" + count + R"(,"progress":{"completed":)" + count + R"(,"total":3}}]})");
        const contract::CourseCard& c = odd.courses.rows.at(0);
        EXPECT_EQ(c.lesson_count, std::nullopt);
        EXPECT_EQ(c.duration_seconds, std::nullopt);
        // The total of 3 is a fine number, but with a completed count that is dropped it does not
        // survive alone: the progress as a whole falls back to its default.
        EXPECT_EQ(c.progress, contract::CourseProgress{});
    }
    EXPECT_EQ(read_card.cover, std::nullopt);
    EXPECT_EQ(read_card.progress.last_lesson_slug, std::nullopt);

    // Adds a video and a next link and leaves out prev and the media list, so one reading shows
    // both the filled and the empty form.
    auto view = read_ok<contract::LessonView>(lesson + R"(,"video":)" + media + R"(,"next":{"slug":"n","title":"N"}})");
    EXPECT_TRUE(view.media.empty());
    EXPECT_EQ(view.prev, std::nullopt);
    EXPECT_EQ(view.next, (contract::LessonLink{"n", "N"}));
    // Guards the dereference of the optional in the line after the check.
    ASSERT_TRUE(view.video.has_value());
    EXPECT_EQ(view.video->kind, contract::MediaKind::video);
}

} // namespace
