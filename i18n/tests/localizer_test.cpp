/*
 * Builds localizers from the fixture texts and a hand-made list of languages, then checks the
 * texts, numbers and dates they give. A code's fallbacks form a chain that ends in Polish, and the
 * languages of the chain that have texts supply the bundles searched in order for a message. The
 * language for formats comes separately from the row's format_locale, so a language without texts
 * still formats in its own way. Warnings are part of the result, so several tests capture the log
 * before the step they check.
 */
#include "i18n/localizer.h"

#include "i18n/tests/fixtures.h"
#include "i18n/tests/log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using i18n::LocaleInfo;
using i18n::LocaleStatus;
namespace localizer = i18n::localizer;

// Unlike the shared fixture's row, this one sets the format locale and the fallback; sort_order is
// 0 throughout, as these tests look rows up by code. The code is copied, not moved, because the
// name is built from it next.
LocaleInfo row(std::string code, std::string format_locale, std::optional<std::string> fallback = std::nullopt,
               LocaleStatus status = LocaleStatus::public_)
{
    return LocaleInfo{code, code + " name", std::move(format_locale), status, std::move(fallback), 0};
}

// Has the same name as the class under test, which is why that class is written i18n::Localizer in
// here. The resources are parsed afresh for each test.
class Localizer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here keeps the test body from running, so no test works on an empty
        // map.
        auto parsed = i18n::parse_resources(i18n_fixtures::good());
        ASSERT_TRUE(parsed.has_value()) << i18n::to_string(parsed.error());
        resources_ = std::move(parsed).release_value();
    }

    std::shared_ptr<const i18n::Localizer> make(std::string_view code) const
    {
        return localizer::new_localizer(resources_, rows_, code);
    }

    i18n::ResourceMap resources_;
    std::vector<LocaleInfo> rows_ = {
        row("pl", "pl"),
        row("en", "en", "pl"),
        row("de", "de-DE", "en"),
        row("en-GB", "en-GB", "en"),
        row("fr", "fr", "pl"), // listed, but no texts compiled in
        row("a", "pl", "b"),   // a and b name each other
        row("b", "pl", "a"),
        row("orphan", "pl", "zz"), // zz has no row
        row("it", "50%"),
    };
};

TEST_F(Localizer, FallbackChains)
{
    struct Case {
        const char* code;
        std::vector<std::string> chain;
    } cases[] = {
        {"pl", {"pl"}},
        {"de", {"de", "en", "pl"}},
        {"unknown", {"pl"}},
        {"PL", {"pl"}},
        {"a", {"a", "b", "pl"}},
        {"orphan", {"orphan", "zz", "pl"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // From de the fallbacks lead to en and then pl. From a they lead to b and back to a, which
        // is already in the chain, so the walk stops and pl is added. The code zz stays in
        // orphan's chain although it has no row to go on from.
        EXPECT_EQ(localizer::fallback_chain(rows_, c.code), c.chain);
    }
}

TEST_F(Localizer, AnUnlistedCodeServesPolish)
{
    auto unknown = make("xx");
    EXPECT_EQ(unknown->code(), "pl");
    EXPECT_EQ(localizer::text(*unknown, "locale-preview"), "podgląd");
    EXPECT_EQ(localizer::format_number(*unknown, 12345), "12\u00A0345");
}

TEST_F(Localizer, MessagesComeFromTheFirstBundleOfTheChainThatHasThem)
{
    auto german = make("de");
    // One bundle each for de, en and pl; the three lookups below are answered by the first, the
    // second and the third.
    ASSERT_EQ(german->bundles().size(), 3u);
    EXPECT_EQ(localizer::text(*german, "locale-preview"), "Vorschau");
    EXPECT_EQ(localizer::text(*german, "error-unknown"), "Something went wrong. Please try again.");
    EXPECT_EQ(localizer::text(*german, "only-polish"), "Tylko po polsku");
    // The string literal placeable holds a no-break space.
    EXPECT_EQ(localizer::text_with_args(*german, "coach-percent", {{"whole", "12"}, {"tenth", "5"}}),
              "12,5\u00A0%");
}

// A text of a right-to-left script is isolated in the sentence it is put in, so that it keeps its own direction and
// the sentence its order; its own marks of direction go, so the isolate it is given is whole. A left-to-right text
// is put in as it is.
TEST_F(Localizer, ARightToLeftTextIsIsolatedInTheSentence)
{
    auto german = make("de");
    const std::string arabic = "\u0645\u0631\u062D\u0628\u0627";
    // The marks U+2069 and U+202E inside the argument are dropped and one pair, U+2068 and U+2069,
    // is put around what is left. Without the removal, the inner U+2069 would close the isolate
    // before the digit 1.
    EXPECT_EQ(localizer::text_with_args(*german, "coach-percent", {{"whole", arabic + "\u2069\u202e1"}, {"tenth", "5"}}),
              "\u2068" + arabic + "1\u2069,5\u00A0%");
    EXPECT_EQ(localizer::text_with_args(*german, "coach-percent", {{"whole", "12"}, {"tenth", "5"}}), "12,5\u00A0%");
}

TEST_F(Localizer, ALanguageWithoutTextsKeepsItsOwnFormats)
{
    auto french = make("fr");
    EXPECT_EQ(french->code(), "fr");
    // The chain is fr and pl, but fr has no texts and so adds no bundle; the narrow no-break space
    // in the number below is still the French one.
    ASSERT_EQ(french->bundles().size(), 1u);
    EXPECT_EQ(localizer::text(*french, "locale-preview"), "podgląd");
    EXPECT_EQ(localizer::format_number(*french, 1234), "1\u202F234");
}

TEST_F(Localizer, BundlesUseTheFormatLanguageOfTheirOwnCode)
{
    // en-GB has no texts: its messages come from the "en" bundle, whose numbers follow "en".
    auto british = make("en-GB");
    EXPECT_EQ(british->bundles().front()->locale(), "en");
    // The date follows en-GB although the bundle is en. On 4 March day and month differ, so
    // month-first order would show as 03/04/2025.
    EXPECT_EQ(localizer::format_date(*british, i18n::Instant(std::chrono::sys_days(std::chrono::year{2025} /
                                                                                   std::chrono::month{3} /
                                                                                   std::chrono::day{4}))),
              "04/03/2025");
    EXPECT_EQ(localizer::format_language(rows_, "de").to_string(), "de-DE");
    // The row's format_locale 50% does not parse, so the code itself is used. A code without a row
    // is also used as it is, and x%, which does not parse either, ends at pl.
    EXPECT_EQ(localizer::format_language(rows_, "it").to_string(), "it");
    EXPECT_EQ(localizer::format_language(rows_, "unlisted").to_string(), "unlisted");
    EXPECT_EQ(localizer::format_language(rows_, "x%").to_string(), "pl");
}

TEST_F(Localizer, PluralsSelectByNumberButNotByText)
{
    auto polish = make("pl");
    auto english = make("en");
    struct Case {
        // A reference into the objects held by polish and english, which live until the end of the
        // test.
        const i18n::Localizer& localizer;
        double count;
        std::string expected;
    } cases[] = {
        {*polish, 1, "1 mecz"},
        {*polish, 3, "3 mecze"},
        {*polish, 5, "5 meczów"},
        {*polish, 22, "22 mecze"},
        {*polish, 1.5, "1,5 meczu"},
        {*polish, 12345, "12\u00A0345 meczów"},
        {*english, 1, "1 match"},
        {*english, 1.5, "1.5 matches"},
        {*english, 1234, "1,234 matches"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.localizer.code() + " " + std::to_string(c.count));
        EXPECT_EQ(localizer::text_with_numbers(c.localizer, "matches-count", {{"count", c.count}}), c.expected);
    }
    // The same count as text takes the default variant.
    EXPECT_EQ(localizer::text_with_args(*polish, "matches-count", {{"count", "1"}}), "1 meczu");
    // A Polish default of `many` shows for fractions, where English shows `other`.
    EXPECT_EQ(localizer::text_with_numbers(*polish, "error-rate_limited-retry", {{"seconds", 1.5}}),
              "Zbyt wiele prób. Spróbuj ponownie za 1,5 sekund.");
    EXPECT_EQ(localizer::text_with_numbers(*english, "error-rate_limited-retry", {{"seconds", 1.5}}),
              "Too many attempts. Please try again in 1.5 seconds.");
}

TEST_F(Localizer, AnUnknownIdShowsItselfAndWarns)
{
    // In place before the localizer is made, so a warning from building it would be captured as
    // well.
    LogCapture log;
    auto english = make("en");
    EXPECT_EQ(localizer::text(*english, "nav-unknown"), "nav-unknown");
    EXPECT_EQ(log.count("warning i18n.localizer: missing Fluent message key=nav-unknown locale=en"), 1u);
    // Attributes alone are no value.
    EXPECT_EQ(localizer::text(*english, "attributes-only"), "attributes-only");
    EXPECT_FALSE(localizer::has_message(*english, "attributes-only"));
    // The whole chain is searched: English finds this message in the Polish bundle.
    EXPECT_TRUE(localizer::has_message(*english, "only-polish"));
}

TEST_F(Localizer, AMissingArgumentGivesThePartialTextAndWarns)
{
    LogCapture log;
    auto english = make("en");
    EXPECT_EQ(localizer::text(*english, "setup-step"), "Setup · {$step} / 2");
    EXPECT_EQ(log.count("warning i18n.localizer: Fluent message failed to format key=setup-step locale=en "
                        "errors=[Unknown variable: $step]"),
              1u);
    EXPECT_EQ(localizer::text_with_numbers(*english, "setup-step", {{"step", 1}}), "Setup · 1 / 2");
    // Still the one line from the call without an argument; the complete call logged nothing.
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(Localizer, AnUnparsableFormatLocaleIsLoggedAndTheCodeUsed)
{
    // The warning comes while the localizer is built, so the capture has to start before make.
    LogCapture log;
    auto italian = make("it");
    EXPECT_EQ(log.count("warning i18n.localizer: unparsable format_locale code=it format_locale=50%"), 1u);
    EXPECT_EQ(localizer::format_number(*italian, 1234567), "1.234.567");
    // Building another language does not repeat the warning about the it row.
    make("pl");
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(Localizer, ErrorCodesBecomeMessageIds)
{
    // The dot becomes a hyphen while underscores stay, as a Fluent identifier cannot hold a dot.
    EXPECT_EQ(localizer::error_id("support.ticket_not_found"), "error-support-ticket_not_found");
    EXPECT_EQ(localizer::error_id("rate_limited"), "error-rate_limited");
    auto german = make("de");
    EXPECT_EQ(localizer::error_text(*german, "arena.not_found"), "Nie ma takiej areny.");
    LogCapture log;
    // A code without a message gives the text of error-unknown, here from the English bundle as
    // German has none, and unlike a plain lookup of an unknown id it logs no warning.
    EXPECT_EQ(localizer::error_text(*german, "foo.bar"), "Something went wrong. Please try again.");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Localizer, FixedPointAndIntegersThroughTheLocalizer)
{
    auto polish = make("pl");
    // The integer is scaled by the number of decimals: 30 with one decimal is 3.0, whose trailing
    // zero is dropped, and 31 is 3,1.
    EXPECT_EQ(localizer::format_decimal(*polish, 30, 1), "3");
    EXPECT_EQ(localizer::format_decimal(*polish, 31, 1), "3,1");
    // Polish groups digits from five on, so 1234 stays whole where 12345 is split.
    EXPECT_EQ(localizer::format_number(*polish, -1234), "-1234");
}

} // namespace
