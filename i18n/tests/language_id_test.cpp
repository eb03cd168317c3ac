/*
 * Feeds tags to i18n::parse_language_id and checks that accepted ones print back in one canonical
 * spelling, while anything outside the language, script, region and variant form gives no value.
 */
#include "i18n/language_id.h"

#include <gtest/gtest.h>

namespace {

TEST(LanguageId, ReadsAndWritesTheCanonicalForm)
{
    struct Case {
        const char* text;
        const char* canonical;
    } cases[] = {
        {"pl", "pl"},
        {"PL", "pl"},
        {"pl_pl", "pl-PL"},
        {"sr-latn-rs", "sr-Latn-RS"},
        {"es-419", "es-419"},
        {"de-DE-1996-1901", "de-DE-1901-1996"}, // variants sorted
        {"sl-rozaj-rozaj", "sl-rozaj"},
        {"yue", "yue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto id = i18n::parse_language_id(c.text);
        ASSERT_TRUE(id);
        EXPECT_EQ(id->to_string(), c.canonical);
    }
}

TEST(LanguageId, RefusesWhatIsNoLanguageIdentifier)
{
    // Tags with an extension or a private use part are refused whole, not cut back to pl-PL or
    // en-US.
    for (const char* text : {"", "p", "pl-", "-pl", "p%l", "pl%", "root", "pl-PL-u-ca-gregory", "x-private",
                             "123", "pl--PL", "en-US-x"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(i18n::parse_language_id(text));
    }
}

} // namespace
