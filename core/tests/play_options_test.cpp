/*
 * Checks the English sentences that describe a set's play options, comparing whole lists so that
 * order and plural forms both count.
 */
#include "core/training/play_options.h"

#include "i18n/resources.h"
#include "i18n/texts.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<const i18n::Localizer> english_localizer()
{
    // English is the only row given; with_base_language makes the final language list from it.
    i18n::LocaleInfo english;
    english.code = "en";
    english.native_name = "English";
    english.format_locale = "en-US";
    std::vector<i18n::LocaleInfo> rows = {english};
    return i18n::localizer::new_localizer(i18n::resources(), i18n::texts::with_base_language(rows), "en");
}

TEST(PlayOptionTexts, SentencesInOrderWithPlurals)
{
    auto localizer = english_localizer();
    using Texts = std::vector<std::string>;
    // Default options still give two sentences, and a single repeat takes the singular "1 time".
    EXPECT_EQ(training::play_option_texts({}, *localizer),
              (Texts{"Arenas come in the order of the list.", "Each arena has to be cleared 1 time."}));
    // The skip sentence comes last although its option is set second.
    EXPECT_EQ(training::play_option_texts({.repeat = 3, .auto_skip_after = 2, .random_order = true, .endless = true},
                                          *localizer),
              (Texts{"Arenas come in random order.", "Each arena has to be cleared 3 times.",
                     "Endless: after the last arena the set starts again.",
                     "An arena is skipped after 2 failed attempts."}));
    // back() relies on that order to pick the singular "attempt".
    EXPECT_EQ(training::play_option_texts({.auto_skip_after = 1}, *localizer).back(),
              "An arena is skipped after 1 failed attempt.");
}

} // namespace
