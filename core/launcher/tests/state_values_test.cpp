/*
 * Tables of inputs and expected results fix how a locale tag yields a page language and a country,
 * and how a flash message gets its kind; a few direct checks do the same for note text. The
 * functions are called without a page server, and each table row traces its input so that a
 * failure names it.
 */
#include "core/matches/notes/clean_note_text.h"
#include "core/state/flash.h"
#include "core/state/locale.h"

#include <gtest/gtest.h>

namespace {

TEST(LanguageOfLocale, FirstSubtagPicksAnOfferedLanguageElsePolish)
{
    struct Case {
        std::optional<std::string_view> tag;
        const char* language;
    };
    // The first subtag must match whole, in either case: "Uk" gives "uk", but "eng-US" is not cut
    // to "en" and falls back to "pl".
    const Case cases[] = {
        {std::nullopt, "pl"}, {"", "pl"},        {"de-DE", "de"},     {"Uk", "uk"},     {"de-", "de"},
        {"CS-cz", "cs"},      {"en.UTF-8", "en"}, {"pl-PL", "pl"},     {"pt-BR", "pl"},  {"nb-NO", "pl"},
        {"zh-Hant-TW", "pl"}, {"e-US", "pl"},    {"eng-US", "pl"},    {"fr@euro", "pl"}, {"sv_SE", "sv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag.value_or("(none)"));
        EXPECT_EQ(state::language_of_locale(c.tag), c.language);
    }
}

TEST(CountryOfLocale, FirstTwoLetterRegionSubtag)
{
    struct Case {
        std::string_view tag;
        std::optional<std::string> country;
    };
    // Longer subtags are passed over, so "en-USA-GB" reaches GB, but an empty, one-letter or "1A"
    // subtag ends the search with no country.
    const Case cases[] = {
        {"en-US", "US"},       {"en_us.utf8", "US"},  {"zh-Hant-TW", "TW"},   {"en-USA-GB", "GB"},
        {"es-419", std::nullopt}, {"en--US", std::nullopt}, {"en-U-GB", std::nullopt},
        {"en-XX", std::nullopt}, {"en-ZZ", std::nullopt}, {"en-1A-GB", std::nullopt}, {"C", std::nullopt},
        {"en", std::nullopt},  {"de_DE.UTF-8", "DE"}, {"fr-FR@euro", "FR"},   {"pt-BR", "BR"},
        {"zh-Hans-CN", "CN"},  {"en-419", std::nullopt}, {"en-Latn", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(state::country_of_locale(c.tag), c.country);
    }
}

TEST(FlashKind, ErrorsByMarkerPrefixOrSuffix)
{
    struct Case {
        const char* id;
        bool marker;
        const char* kind;
    };
    // The marker turns an otherwise successful id into an error; without it the hyphen counts, as
    // "a-failed" is an error and "failed" is not.
    const Case cases[] = {
        {"flash-session-expired", false, "success"},
        {"launcher-vault-unavailable", false, "success"},
        {"launcher-vault-unavailable", true, "error"},
        {"flash-error-matches-not-a-demo", false, "error"},
        {"server-error-offline", false, "error"},
        {"error-", false, "error"},
        {"flash-error-", false, "error"},
        {"a-failed", false, "error"},
        {"failed", false, "success"},
        {"launcher-editor-missing", false, "error"},
        {"setup-folder-not-cs2", false, "error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(state::flash_kind({c.id, c.marker}), c.kind);
    }
}

TEST(CleanNoteText, ControlCharactersAreTurnedOrDropped)
{
    EXPECT_EQ(matches::notes::clean_note_text("a\tb\rc\nd"), "a b\nc\nd");
    // U+0085 is dropped while U+00A0 below stays, though both start with the same UTF-8 byte.
    EXPECT_EQ(matches::notes::clean_note_text("x\x01y\x7fz\u0085!"), "xyz!");
    EXPECT_EQ(matches::notes::clean_note_text("nbsp\u00a0 \U0001F600 \u00e9"), "nbsp\u00a0 \U0001F600 \u00e9");
}

} // namespace
