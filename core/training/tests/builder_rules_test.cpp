/*
 * Checks the rules behind editing a set: validating the settings form, writing the accepted
 * details into the stored JSON, moving one item and grouping items by map. Most tests are tables
 * whose rows carry the input and the full expected result, with a trace naming the row that
 * failed. The form check yields either a SetDetails or a list of FieldError values, and SetDetails
 * is also what write_details takes, so the first two tests cover both ends of one path.
 */
#include "core/training/builder_rules.h"

#include "base/json/parse.h"
#include "base/json/writer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using training::builder::DetailsForm;
using training::builder::FieldError;
using training::builder::SetDetails;

// The count is in letters, not bytes: 80 times "ż" is 160 bytes of UTF-8, which lets the table
// show that the length limits count characters.
std::string letters(std::size_t count, std::string_view letter = "a")
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out += letter;
    return out;
}

// The settings form's rules as one table: each row a form and either the details it gives or the refused fields.
TEST(BuilderRules, CheckDetails)
{
    struct Case {
        const char* what;
        std::string name;
        std::string description;
        std::string repeat;
        std::string skip;
        std::vector<std::string> refused; // the fields, in order; empty: accepted
        // The default lets a refused row stop after its field list; the details are read only when
        // refused is empty.
        SetDetails details{};
    };
    // The rows sit on both sides of each limit: a name has 1 to 80 characters after trimming, a
    // description at most 280, repeat runs from 1 to 99 and skip from 0 to 99. A blank repeat
    // means 1 and a blank skip means 0. One leading plus is accepted, so "+7" gives 7, but "++5"
    // and "+" are refused. 4294967296 is 2 to the power 32 and would wrap to 0 in 32 bits, so it
    // has to be refused as a number too large.
    const std::vector<Case> cases = {
        {"plain", "Mirage warm-up", "", "", "", {}, {"Mirage warm-up", "", 1, 0}},
        {"trimmed", "  \t Smokes B\u00a0", "  two lines  ", " 12 ", " 3 ", {}, {"Smokes B", "two lines", 12, 3}},
        {"name 80", letters(80), "", "", "", {}, {letters(80), "", 1, 0}},
        {"name 80 two-byte", letters(80, "ż"), "", "", "", {}, {letters(80, "ż"), "", 1, 0}},
        {"name 81", letters(81), "", "", "", {"name"}},
        {"name blank", "   ", "", "", "", {"name"}},
        {"description 280", "n", letters(280, "ł"), "", "", {}, {"n", letters(280, "ł"), 1, 0}},
        {"description 281", "n", letters(281), "", "", {"description"}},
        {"repeat plus", "n", "", "+7", "", {}, {"n", "", 7, 0}},
        {"repeat 99 skip 99", "n", "", "99", "99", {}, {"n", "", 99, 99}},
        {"skip 0", "n", "", "1", "0", {}, {"n", "", 1, 0}},
        {"repeat 0", "n", "", "0", "", {"repeat"}},
        {"repeat 100", "n", "", "100", "", {"repeat"}},
        {"repeat minus", "n", "", "-1", "", {"repeat"}},
        {"repeat fraction", "n", "", "7.5", "", {"repeat"}},
        {"repeat exponent", "n", "", "1e2", "", {"repeat"}},
        {"repeat lone plus", "n", "", "+", "", {"repeat"}},
        {"repeat two plus", "n", "", "++5", "", {"repeat"}},
        {"repeat letters", "n", "", "5x", "", {"repeat"}},
        {"repeat over 32 bits", "n", "", "4294967296", "", {"repeat"}},
        {"skip 100", "n", "", "", "100", {"skip_after"}},
        {"skip minus", "n", "", "", "-", {"skip_after"}},
        {"blank name and repeat 0", "", "", "0", "", {"name", "repeat"}},
        {"all four", "", letters(281), "abc", "100", {"name", "description", "repeat", "skip_after"}},
    };
    // Written out as a map because the ids do not all follow from the field: skip_after is
    // reported with builder-error-skip.
    const std::map<std::string, std::string> messages = {{"name", "builder-error-name"},
                                                         {"description", "builder-error-description"},
                                                         {"repeat", "builder-error-repeat"},
                                                         {"skip_after", "builder-error-skip"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto checked = training::builder::check_details({c.name, c.description, c.repeat, c.skip, true, false});
        if (c.refused.empty()) {
            ASSERT_TRUE(std::holds_alternative<SetDetails>(checked));
            SetDetails want = c.details;
            // The table's details stop after the two numbers, so the flag passed as true in the
            // form above is added here for all accepted rows.
            want.random_order = true;
            EXPECT_EQ(std::get<SetDetails>(checked), want);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<std::vector<FieldError>>(checked));
        // Vectors compare in order, so the errors must come in the order of the form's fields, and
        // one bad field must not hide the next: the last row expects all four.
        std::vector<FieldError> want;
        for (const auto& field : c.refused)
            want.push_back({field, messages.at(field)});
        EXPECT_EQ(std::get<std::vector<FieldError>>(checked), want);
    }
}

TEST(BuilderRules, WriteDetailsReplacesInPlaceAndAddsAtTheEnd)
{
    auto parsed = base::json::parse(R"({"Id":"s","Name":"old","Repeat":5,"ArenaIds":["a"],"Extra":{"k":1}})");
    ASSERT_TRUE(parsed.has_value());
    auto document = base::json::read_json_value(parsed->root()).value();
    training::builder::write_details({"New", "Desc", 3, 2, true, false}, document);
    // Comparing the text fixes the key order as well. Name and Repeat change where they stand, the
    // keys that are no details keep their values, and the four missing keys are added at the end.
    EXPECT_EQ(base::json::to_text(document).value(),
              R"({"Id":"s","Name":"New","Repeat":3,"ArenaIds":["a"],"Extra":{"k":1},"Description":"Desc",)"
              R"("RandomOrder":true,"Endless":false,"AutoSkipAfter":2})");
}

TEST(BuilderRules, MoveItem)
{
    struct Case {
        std::vector<std::string> list;
        std::uint64_t from;
        std::uint64_t to;
        std::vector<std::string> after;
        bool moved;
    };
    // The target is the item's index in the finished list: moving 0 to 2 in a, b, c, d gives b, c,
    // a, d, with a at index 2. An index equal to the size is refused, not taken as an append, and
    // a refused or pointless move returns false and leaves the list alone.
    const std::vector<Case> cases = {
        {{"a", "b", "c", "d"}, 0, 2, {"b", "c", "a", "d"}, true},
        {{"a", "b", "c", "d"}, 3, 1, {"a", "d", "b", "c"}, true},
        {{"a", "b", "c"}, 2, 0, {"c", "a", "b"}, true},
        {{"a", "b", "c"}, 0, 2, {"b", "c", "a"}, true},
        {{"a", "b", "c"}, 1, 0, {"b", "a", "c"}, true},
        {{"a", "b", "c"}, 1, 1, {"a", "b", "c"}, false},
        {{"a", "b", "c"}, 1, 3, {"a", "b", "c"}, false},
        {{"a", "b", "c"}, 3, 0, {"a", "b", "c"}, false},
        {{"a", "b"}, UINT64_MAX, 0, {"a", "b"}, false},
        {{}, 0, 0, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " of " << c.list.size());
        // move_item changes the list it is given, and the table is const, so each row works on a
        // copy.
        auto list = c.list;
        EXPECT_EQ(training::builder::move_item(list, c.from, c.to), c.moved);
        EXPECT_EQ(list, c.after);
    }
}

TEST(BuilderRules, GroupByMap)
{
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* what;
        Pairs arenas;
        std::vector<std::string> grouped;
    };
    // Groups come in the order in which their maps first appear, and items keep their order inside
    // a group. With A and C on mirage, B and E on dust2 and D on nuke, the result is A, C, B, E,
    // D. Map names that differ only in case are separate groups.
    const std::vector<Case> cases = {
        {"empty", {}, {}},
        {"one map", {{"a", "m"}, {"b", "m"}}, {"a", "b"}},
        {"three maps", {{"A", "mirage"}, {"B", "dust2"}, {"C", "mirage"}, {"D", "nuke"}, {"E", "dust2"}},
         {"A", "C", "B", "E", "D"}},
        {"unknown map is a group",
         {{"a", "mirage"}, {"b", "inferno"}, {"c", "mirage"}, {"d", ""}, {"e", "inferno"}, {"f", ""}},
         {"a", "c", "b", "e", "d", "f"}},
        {"duplicates kept", {{"a", "x"}, {"b", "y"}, {"a", "x"}}, {"a", "a", "b"}},
        {"maps byte for byte", {{"a", "Mirage"}, {"b", "mirage"}, {"c", "Mirage"}}, {"a", "c", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(training::builder::group_by_map(c.arenas), c.grouped);
    }
}

} // namespace
