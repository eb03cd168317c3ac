/*
 * Reads pairs of name and text, as a form sends them, through JSON record tables. string_object
 * turns the pairs into a document of string members, a constexpr record reads its root into a
 * plain struct, and read_remove turns the struct or the error into one line of text. That lets a
 * table row state success and failure alike as a string.
 */
#include "base/json/form.h"

#include "base/json/readers.h"
#include "base/json/record.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace json = base::json;
using Pairs = std::vector<std::pair<std::string, std::string>>;

struct RemoveForm {
    std::uint64_t index = 0;
    std::uint32_t revision = 0;
    // A missing pair leaves this nullopt, while a pair with empty text gives an empty string.
    std::optional<std::string> next;
};

// A member read with defaulted keeps the struct's initial 0 when its pair is missing. The form
// integer readers are needed because the document holds numbers as strings.
constexpr json::Record remove_form { "RemoveForm",
    {
        json::defaulted<&RemoveForm::index, json::read_form_integer<std::uint64_t>>("index"),
        json::defaulted<&RemoveForm::revision, json::read_form_integer<std::uint32_t>>("revision"),
        json::optional<&RemoveForm::next, json::read_text>("next"),
    } };

struct ShowcaseForm {
    std::string render;
};

constexpr json::Record showcase_form { "ShowcaseForm",
    { json::required<&ShowcaseForm::render, json::read_text>("render") } };

std::string read_remove(const Pairs& pairs)
{
    auto document = json::string_object(pairs);
    auto form = remove_form.read(document.root());
    if (!form)
        return form.error().to_string();
    // The brackets tell an empty text, shown as [], from a missing one, shown as none.
    return std::to_string(form->index) + " " + std::to_string(form->revision) + " "
        + (form->next ? "[" + *form->next + "]" : std::string("none"));
}

TEST(JsonForm, ReadsFormPairsThroughARecordTable)
{
    struct Case {
        const char* name;
        Pairs pairs;
        std::string shown;
    };
    // The first fault met from the left decides the message. For the 32-bit revision, 99999999999a
    // is already too large at its tenth digit, before the letter is reached, while 9a99999999999
    // stops at its second character.
    const Case cases[] = {
        { "NoPairs", {}, "0 0 none" },
        { "Values", { { "index", "+5" }, { "revision", "3" }, { "next", "/back" } }, "5 3 [/back]" },
        { "EmptyTextIsPresent", { { "next", "" } }, "0 0 []" },
        { "LeadingZeros", { { "index", "007" } }, "7 0 none" },
        { "UnknownKeySkipped", { { "Next", "x" }, { "other", "y" } }, "0 0 none" },
        { "Largest", { { "index", "18446744073709551615" }, { "revision", "4294967295" } },
            "18446744073709551615 4294967295 none" },
        { "Empty", { { "index", "" } }, "index: cannot parse integer from empty string" },
        { "MinusOnUnsigned", { { "index", "-1" } }, "index: invalid digit found in string" },
        { "SignAlone", { { "revision", "+" } }, "revision: invalid digit found in string" },
        { "Space", { { "index", " 1" } }, "index: invalid digit found in string" },
        { "TooLarge", { { "revision", "4294967296" } }, "revision: number too large to fit in target type" },
        { "UnsignedTooLarge", { { "index", "18446744073709551616" } },
            "index: number too large to fit in target type" },
        { "OverflowMetFirst", { { "revision", "99999999999a" } }, "revision: number too large to fit in target type" },
        { "LetterMetFirst", { { "revision", "9a99999999999" } }, "revision: invalid digit found in string" },
        { "Repeated", { { "next", "/a" }, { "next", "/b" } }, "duplicate field `next`" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_remove(c.pairs), c.shown);
    }
}

TEST(JsonForm, RequiredTextMustCome)
{
    auto empty = json::string_object(Pairs {});
    EXPECT_EQ(showcase_form.read(empty.root()).error().to_string(), "missing field `render`");
    // An empty text still satisfies required, which asks for the pair and not for content.
    auto given = json::string_object(Pairs { { "render", "" } });
    EXPECT_EQ(showcase_form.read(given.root()).value().render, "");
}

TEST(JsonForm, BooleanIsExactlyTrueOrFalse)
{
    auto document = json::string_object(Pairs { { "a", "true" }, { "b", "false" }, { "c", "yes" }, { "d", "True" } });
    // Members stand in the order of the pairs, so indexes 2 and 3 below are "yes" and "True": case
    // matters.
    const auto& members = document.root().members();
    EXPECT_EQ(json::read_form_bool(members[0].value).value(), true);
    EXPECT_EQ(json::read_form_bool(members[1].value).value(), false);
    for (std::size_t i : { 2u, 3u })
        EXPECT_EQ(
            json::read_form_bool(members[i].value).error().to_string(), "provided string was not `true` or `false`");
}

} // namespace
