/*
 * Checks how a bundle picks variants, fills in variables, reports what it cannot resolve and
 * displays numbers. Tests usually build a bundle from source with bundle_of, then call format,
 * which returns the text together with the error list, so that a fallback text and its report can
 * be compared side by side. Numbers reach a message through number_args. The last test builds its
 * bundle by hand, because its sources contain the junk and repeated ids that bundle_of treats as
 * failures.
 */
#include "i18n/fluent/bundle.h"

#include "i18n/fluent/parser.h"
#include "i18n/format.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace fluent = i18n::fluent;
namespace ast = i18n::fluent::ast;

// By default numbers go through the hook, so they come out in the style of `locale`; tests that
// want the plain display pass their own options. Both a parse error and a repeated id fail the
// test, but the bundle is returned in any case.
std::unique_ptr<fluent::Bundle> bundle_of(const std::string& locale, const std::string& source,
                                          fluent::BundleOptions options = {.use_isolating = false,
                                                                           .number_hook = &i18n::format::fluent_number})
{
    auto resource = std::make_shared<ast::Resource>(fluent::parse(source));
    EXPECT_EQ(fluent::to_debug_list(resource->errors), "[]");
    auto bundle = std::make_unique<fluent::Bundle>(locale, options);
    EXPECT_TRUE(bundle->add_resource(resource).empty());
    return bundle;
}

// The outcome of one format call. The errors are kept as their printed list, which is "[]" when
// there are none.
struct Formatted {
    std::string text;
    std::string errors;
};

Formatted format(const fluent::Bundle& bundle, const std::string& id, const fluent::FluentArgs* args = nullptr)
{
    const ast::Message* message = bundle.message(id);
    // A message with attributes alone has no pattern to format, so it is treated like a missing
    // one: the test fails and the result stays empty.
    if (!message || !message->value) {
        ADD_FAILURE() << "no value for " << id;
        return {};
    }
    std::vector<fluent::ResolverError> errors;
    std::string text = bundle.format_pattern(*message->value, args, errors);
    return {text, fluent::to_string(errors)};
}

fluent::FluentArgs number_args(const std::string& name, double value)
{
    fluent::FluentArgs args;
    args.set(name, fluent::FluentNumber{value, {}});
    return args;
}

// Each variant's text is its own key, so the output names the category that was chosen. `other` is
// also the default, which the grammar requires a select to have.
const char* const all_categories = "category = { $n ->\n"
                                   "    [zero] zero\n"
                                   "    [one] one\n"
                                   "    [two] two\n"
                                   "    [few] few\n"
                                   "    [many] many\n"
                                   "   *[other] other\n"
                                   "}\n";

struct PluralCase {
    const char* locale;
    // The CLDR category of 0, 1, 2, 5, 1.5, 22 and 101.
    std::vector<std::string> categories;
};

TEST(FluentPlurals, CldrCategoriesPerLocale)
{
    // The order is tied to the category lists below by index, so a number added here needs an
    // entry in every list. 22 and 101 tell related rules apart: 101 is "many" in Polish but "one"
    // in Russian.
    const double numbers[] = {0, 1, 2, 5, 1.5, 22, 101};
    const PluralCase cases[] = {
        {"pl", {"many", "one", "few", "many", "other", "few", "many"}},
        {"en", {"other", "one", "other", "other", "other", "other", "other"}},
        {"ru", {"many", "one", "few", "many", "other", "few", "one"}},
        {"uk", {"many", "one", "few", "many", "other", "few", "one"}},
        {"cs", {"other", "one", "few", "other", "many", "other", "other"}},
        {"sk", {"other", "one", "few", "other", "many", "other", "other"}},
    };
    for (const auto& c : cases) {
        auto bundle = bundle_of(c.locale, all_categories);
        for (std::size_t i = 0; i < std::size(numbers); ++i) {
            SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(numbers[i]));
            auto args = number_args("n", numbers[i]);
            EXPECT_EQ(format(*bundle, "category", &args).text, c.categories[i]);
        }
    }
}

TEST(FluentPlurals, VisibleFractionDigitsOfALiteralCount)
{
    // 1 is "one" in English, 1.0 written with a fraction digit is "other".
    auto bundle = bundle_of("en", "whole = { 1 ->\n [one] one\n *[other] other\n}\n"
                                  "written = { 1.0 ->\n [one] one\n *[other] other\n}\n");
    EXPECT_EQ(format(*bundle, "whole").text, "one");
    EXPECT_EQ(format(*bundle, "written").text, "other");
}

TEST(FluentPlurals, ExactNumericKeyWinsOverCategoryAndDefaultCatchesTheRest)
{
    // The key [1] deliberately stands after [one], which also fits the number 1: taking the first
    // match would give "one". 3 is "few" and 5 is "many", while 1.5 is "other" in Polish, has no
    // key here and so falls to the default.
    auto bundle = bundle_of("pl", "m = { $n ->\n"
                                  "    [one] one\n"
                                  "    [few] few\n"
                                  "    [1] exactly one\n"
                                  "   *[many] many\n"
                                  "}\n");
    struct Case {
        double n;
        const char* expected;
    } cases[] = {{1, "exactly one"}, {3, "few"}, {1.5, "many"}, {5, "many"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        auto args = number_args("n", c.n);
        EXPECT_EQ(format(*bundle, "m", &args).text, c.expected);
    }
}

TEST(FluentResolver, StringValuesMatchOnlyEqualKeys)
{
    // The [one] variant is the trap for the second check: if the text "1" were read as a number,
    // its English category would select it.
    auto bundle = bundle_of("en", "m = { $kind ->\n    [one] one\n    [smoke] Smoke\n   *[other] other\n}\n");
    fluent::FluentArgs args;
    args.set("kind", std::string("smoke"));
    EXPECT_EQ(format(*bundle, "m", &args).text, "Smoke");
    // A count given as text is no number: "1" matches no key and takes the default.
    args.set("kind", std::string("1"));
    EXPECT_EQ(format(*bundle, "m", &args).text, "other");
}

TEST(FluentResolver, VariablesAreShownAndAMissingOneIsNamedAndReported)
{
    auto bundle = bundle_of("pl", "m = { $name } ma { $count } punktów, { $missing }\n"
                                  "sel = { $missing ->\n  [one] one\n *[other] other\n}\n");
    fluent::FluentArgs args;
    args.set("name", std::string("Ala"));
    args.set("count", fluent::FluentNumber{12345.5, {}});
    args.set("name", std::string("Ola")); // set again: the later value wins
    auto formatted = format(*bundle, "m", &args);
    EXPECT_EQ(formatted.text, "Ola ma 12\u00A0345,5 punktów, {$missing}");
    EXPECT_EQ(formatted.errors, "[Unknown variable: $missing]");
    // A missing variable used as a selector does not empty the message: the default variant is
    // taken and the error is still recorded.
    auto selected = format(*bundle, "sel", &args);
    EXPECT_EQ(selected.text, "other");
    EXPECT_EQ(selected.errors, "[Unknown variable: $missing]");
}

TEST(FluentResolver, ReferencesAndFunctionsAreReportedAsUnsupported)
{
    // `other` and `-brand` are defined, so their errors cannot come from a failed lookup. Each
    // reference leaves its name in braces, a call loses its arguments and becomes {NUMBER()}, and
    // the closing "ok" shows that formatting goes on. The errors follow the order of the text.
    auto bundle = bundle_of("en", "-brand = Marrowfin\n"
                                  "other = x\n"
                                  "m = { other } { other.title } { -brand } { NUMBER($n) } ok\n");
    auto args = number_args("n", 1);
    auto formatted = format(*bundle, "m", &args);
    EXPECT_EQ(formatted.text, "{other} {other.title} {-brand} {NUMBER()} ok");
    EXPECT_EQ(formatted.errors, "[Message references are not supported: other, Message references are not supported: "
                                "other.title, Term references are not supported: -brand, Functions are not "
                                "supported: NUMBER()]");
}

TEST(FluentResolver, IsolationMarksWrapPlaceablesOnlyWhenSwitchedOn)
{
    const char* source = "m = Hi { $name }!\nalone = { $name }\n";
    fluent::FluentArgs args;
    args.set("name", std::string("Ala"));
    auto isolating = bundle_of("en", source, {.use_isolating = true, .number_hook = nullptr});
    EXPECT_EQ(format(*isolating, "m", &args).text, "Hi \u2068Ala\u2069!");
    // A placeable that is the whole pattern has no text around it to be isolated from, so it gets
    // no marks even with isolation on.
    EXPECT_EQ(format(*isolating, "alone", &args).text, "Ala");
    auto plain = bundle_of("en", source, {.use_isolating = false, .number_hook = nullptr});
    EXPECT_EQ(format(*plain, "m", &args).text, "Hi Ala!");
}

TEST(FluentResolver, NumbersGoThroughTheHookOrTheRuntimesOwnDisplay)
{
    const char* source = "m = { $n } { 1.50 }\n";
    auto args = number_args("n", -1234567.25);
    // The temporary bundle lives until the end of the full expression, and format returns its
    // strings by value, so nothing dangles. The literal 1.50 takes the German comma too, but keeps
    // its written zero.
    EXPECT_EQ(format(*bundle_of("de", source), "m", &args).text, "-1.234.567,25 1,50");
    EXPECT_EQ(format(*bundle_of("en", source), "m", &args).text, "-1,234,567.25 1.50");
    auto plain = bundle_of("de", source, {.use_isolating = false, .number_hook = nullptr});
    // Without the hook the locale plays no part: the German bundle shows a point and no grouping.
    EXPECT_EQ(format(*plain, "m", &args).text, "-1234567.25 1.50");
    // No fraction cap: every digit of the value is shown.
    auto small = number_args("n", 0.000000123);
    EXPECT_EQ(format(*bundle_of("en", "m = { $n }\n"), "m", &small).text, "0.000000123");
    // A value that is not finite is displayed by the runtime itself.
    auto infinite = number_args("n", -std::numeric_limits<double>::infinity());
    EXPECT_EQ(format(*bundle_of("pl", "m = { $n }\n"), "m", &infinite).text, "-\u221E");
}

TEST(FluentBundle, KeepsTheFirstDefinitionOfAnIdAndSkipsJunk)
{
    fluent::Bundle bundle("en", {.use_isolating = false, .number_hook = nullptr});
    // The line `broken` becomes junk and is ignored by the bundle; it is neither a message nor
    // listed among the refused ids.
    auto first = std::make_shared<ast::Resource>(fluent::parse("a = first\n-t = term\nbroken\n"));
    auto second = std::make_shared<ast::Resource>(fluent::parse("a = second\n-t = again\nb = b\n"));
    EXPECT_TRUE(bundle.add_resource(first).empty());
    // The result lists the ids that were already taken, terms with their dash. A clash refuses
    // just that entry, so `b` from the same resource is still added.
    EXPECT_EQ(bundle.add_resource(second), (std::vector<std::string>{"a", "-t"}));
    EXPECT_EQ(format(bundle, "a").text, "first");
    EXPECT_TRUE(bundle.has_message("b"));
    EXPECT_FALSE(bundle.has_message("broken"));
    // Terms are kept apart from messages, so `-t` cannot be found as a message named t.
    EXPECT_FALSE(bundle.has_message("t"));
}

} // namespace
