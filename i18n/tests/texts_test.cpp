#include "i18n/texts.h"

#include "i18n/tests/fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using i18n::LocaleInfo;
using i18n::LocaleStatus;
namespace texts = i18n::texts;

using i18n_fixtures::row;

std::string codes(const std::vector<LocaleInfo>& rows)
{
    std::string out;
    for (const auto& r : rows)
        out += r.code + " ";
    return out;
}

std::string localizer_codes(const i18n::LanguageRegistry& registry)
{
    std::string out;
    for (const auto& [code, localizer] : registry.localizers)
        out += code + " ";
    return out;
}

class Texts : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto parsed = i18n::parse_resources(i18n_fixtures::good());
        ASSERT_TRUE(parsed.has_value());
        resources_ = std::move(parsed).release_value();
    }
    i18n::ResourceMap resources_;
};

// Until the service's list arrives only Polish is offered, yet a language the program was built with is spoken in
// its own texts: a player's language does not hang on the service answering.
TEST_F(Texts, OffersPolishAloneUntilTheFirstListAndSpeaksTheBuiltInLanguages)
{
    auto state = texts::new_texts(resources_);
    auto registry = texts::current_texts(*state);
    EXPECT_EQ(codes(registry->locales), "pl ");
    EXPECT_EQ(registry->locales[0], texts::base_row());
    EXPECT_EQ(localizer_codes(*registry), "de en pl ");
    auto german = texts::localizer_for(*registry, "de");
    EXPECT_EQ(german->code(), "de");
    EXPECT_NE(german, texts::localizer_for(*registry, "pl"));
    // A code the program has no texts for is served the base language, as after the list.
    EXPECT_EQ(texts::localizer_for(*registry, "fr")->code(), "pl");
    EXPECT_EQ(texts::localizer_for(*registry, "de-DE")->code(), "pl");
}

// The built-in languages only stand in until the service has said what it offers: a first list that offers Polish
// alone, whether empty or naming only the base row, is the service's word, even though it holds the rows of the
// start.
TEST_F(Texts, AFirstListOfPolishAloneEndsTheBuiltInLanguages)
{
    const std::vector<std::vector<LocaleInfo>> lists = {texts::with_base_language({}), {texts::base_row()}};
    for (const auto& list : lists) {
        auto state = texts::new_texts(resources_);
        EXPECT_TRUE(texts::apply_locales(*state, list));
        auto registry = texts::current_texts(*state);
        EXPECT_EQ(codes(registry->locales), "pl ");
        EXPECT_EQ(localizer_codes(*registry), "pl ");
        EXPECT_EQ(texts::localizer_for(*registry, "de")->code(), "pl");
        // The same list again is the list in force: nothing is rebuilt.
        EXPECT_FALSE(texts::apply_locales(*state, list));
        EXPECT_EQ(texts::current_texts(*state), registry);
    }
}

TEST_F(Texts, LocalizersForEveryLanguageThatIsNotDisabled)
{
    auto state = texts::new_texts(resources_);
    texts::apply_locales(*state, texts::with_base_language({row("pl", 0, LocaleStatus::disabled), row("en", 1),
                                                            row("de", 2, LocaleStatus::hidden),
                                                            row("fr", 3, LocaleStatus::disabled)}));
    auto registry = texts::current_texts(*state);
    EXPECT_EQ(codes(registry->locales), "pl en de fr ");
    EXPECT_EQ(localizer_codes(*registry), "de en pl ");
    EXPECT_EQ(texts::localizer_for(*registry, "fr")->code(), "pl");
    EXPECT_EQ(texts::localizer_for(*registry, "de")->code(), "de");
    EXPECT_EQ(texts::localizer_for(*registry, "pl-PL")->code(), "pl");
    EXPECT_EQ(texts::locale_info(*registry, "de")->status, LocaleStatus::hidden);
    EXPECT_FALSE(texts::locale_info(*registry, "it"));
}

TEST_F(Texts, AnUnchangedListRebuildsNothingAndAChangedOneEverything)
{
    auto state = texts::new_texts(resources_);
    auto rows = texts::with_base_language({row("en", 1)});
    EXPECT_TRUE(texts::apply_locales(*state, rows));
    auto first = texts::current_texts(*state);
    EXPECT_FALSE(texts::apply_locales(*state, rows));
    EXPECT_EQ(texts::current_texts(*state), first);

    rows[1].native_name = "English (changed)";
    EXPECT_TRUE(texts::apply_locales(*state, rows));
    auto second = texts::current_texts(*state);
    EXPECT_NE(second, first);
    EXPECT_NE(texts::localizer_for(*second, "pl"), texts::localizer_for(*first, "pl"));
    // A request holding the old registry keeps using it.
    EXPECT_EQ(i18n::localizer::text(*texts::localizer_for(*first, "en"), "locale-preview"), "preview");
}

} // namespace
