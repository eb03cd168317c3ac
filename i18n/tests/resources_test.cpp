/*
 * Checks the way from embedded .ftl files to parsed resources. A LocaleTable picks the known
 * languages and resources out of a flat list of files, and parse_resources turns such a table into
 * a map from language code to its parsed resources, or into an error naming the file at fault. The
 * variant that stops the program prints that same error as a quoted reason. Small tables written
 * in the tests stand beside the fixture tables, to reach cases such as repeated terms and repeated
 * codes.
 */
#include "i18n/resources.h"

#include "i18n/tests/fixtures.h"

#include "base/file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

TEST(Resources, EmbeddedTextsAreTheFixtureFilesByteForByte)
{
    std::size_t files = 0;
    for (const auto& locale : i18n_fixtures::good()) {
        for (const auto& source : locale.resources) {
            // The fixture folder is laid out as language code, then resource name, so the path can
            // be rebuilt from the table's own entries.
            std::string path = std::string(I18N_FIXTURES_DIR) + "/good/" + std::string(locale.code) + "/" +
                               std::string(source.name) + ".ftl";
            SCOPED_TRACE(path);
            EXPECT_EQ(source.text, base::read_file(path, test_file_limit).value());
            ++files;
        }
    }
    // Two files each for pl and en and one for de. Without this count an empty table would pass,
    // as the loops would compare nothing.
    EXPECT_EQ(files, 5u);
}

TEST(Resources, TableFollowsTheLanguageAndResourceOrder)
{
    std::string order;
    for (const auto& locale : i18n_fixtures::good()) {
        order += std::string(locale.code) + ":";
        for (const auto& source : locale.resources)
            order += std::string(source.name) + ",";
        order += " ";
    }
    EXPECT_EQ(order, "pl:common,errors, en:common,errors, de:common, ");
}

TEST(Resources, TheTableTakesOnlyListedLanguagesAndResources)
{
    // Sorted by path, as the build makes embedded tables.
    const base::EmbeddedFile files[] = {
        {"de/common.ftl", "a"}, {"en/common", "b"},    {"en/common.ftl", "c"}, {"en/errors.ftl", "d"},
        {"en/notes.ftl", "e"},  {"pl/auth.ftl", "f"}, {"pl/common.txt", "g"}, {"xx/common.ftl", "h"},
    };
    // Four of the eight entries get through. Dropped are en/common without an extension, the
    // unlisted resource notes, the .txt file and the unlisted language xx. The rows come out as
    // pl, en, de, not in the path order of the input.
    i18n::LocaleTable table(files);
    std::string rows;
    for (const auto& locale : table.locales()) {
        rows += std::string(locale.code) + ":";
        for (const auto& source : locale.resources)
            rows += std::string(source.name) + "=" + std::string(source.text) + ",";
        rows += " ";
    }
    EXPECT_EQ(rows, "pl:auth=f, en:common=c,errors=d, de:common=a, ");
}

TEST(Resources, ParsesEveryLanguageIntoItsOwnList)
{
    auto map = i18n::parse_resources(i18n_fixtures::good());
    ASSERT_TRUE(map.has_value()) << i18n::to_string(map.error());
    ASSERT_EQ(map->size(), 3u);
    EXPECT_EQ(map->at("pl").size(), 2u);
    EXPECT_EQ(map->at("de").size(), 1u);
}

TEST(Resources, ASelectWithoutDefaultFailsWithTheLanguageAndResource)
{
    auto map = i18n::parse_resources(i18n_fixtures::no_default());
    ASSERT_FALSE(map.has_value());
    // The whole message is compared, position included, so an edit to the fixture text can change
    // the expected line and offset.
    EXPECT_EQ(i18n::to_string(map.error()),
              "pl/common.ftl: Fluent syntax errors: [ParseError { code: \"E0010\", line: 5, column: 1, offset: 107, "
              "message: \"Expected one of the variants to be marked as default (*)\" }]");
}

TEST(Resources, AnIdDefinedTwiceInOneLanguageFails)
{
    auto map = i18n::parse_resources(i18n_fixtures::twice());
    ASSERT_FALSE(map.has_value());
    EXPECT_EQ(i18n::to_string(map.error()), "pl/auth.ftl: `nav-menu` is defined twice");
}

TEST(Resources, TermsAndMessagesAreDistinctIdsButRepeatedTermsFail)
{
    const i18n::FtlSource ok[] = {{"common", "-brand = Marrowfin\nbrand = x\n"}};
    const i18n::FtlSource repeated[] = {{"common", "-brand = A\n"}, {"auth", "-brand = B\n"}};
    // The same source serves both languages, which shows that an id has to be unique within one
    // language and not across them.
    const i18n::LocaleSource ok_table[] = {{"en", ok}, {"pl", ok}};
    const i18n::LocaleSource repeated_table[] = {{"en", repeated}};
    EXPECT_TRUE(i18n::parse_resources(ok_table).has_value());
    auto failed = i18n::parse_resources(repeated_table);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(i18n::to_string(failed.error()), "en/auth.ftl: `-brand` is defined twice");
}

TEST(Resources, ACodeListedTwiceKeepsItsLaterList)
{
    const i18n::FtlSource first[] = {{"common", "a = 1\n"}};
    const i18n::FtlSource second[] = {{"common", "b = 2\n"}, {"auth", "a = 3\n"}};
    const i18n::LocaleSource table[] = {{"pl", first}, {"pl", second}};
    auto map = i18n::parse_resources(table);
    ASSERT_TRUE(map.has_value());
    // Two resources mean the later list replaced the earlier one; joined lists would give three.
    // The id a, present in both lists, is not reported as defined twice.
    EXPECT_EQ(map->at("pl").size(), 2u);
}

using ResourcesDeathTest = ::testing::Test;

// GoogleTest runs suites whose name ends in DeathTest before the others, which is what the alias
// is for.
TEST_F(ResourcesDeathTest, BrokenTextsStopTheProgramWithTheReason)
{
    // This style starts the test program afresh for each death check instead of carrying on in a
    // forked copy, which matters once other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected text is a regular expression searched for in the error output, hence the
    // escaped stars and dots; it may match just a part, so this one stops before the parser's
    // details.
    EXPECT_DEATH((void)i18n::parse_resources_or_stop(i18n_fixtures::no_default()),
                 "locales/\\*/\\*\\.ftl must be valid Fluent: \"pl/common\\.ftl: Fluent syntax errors: ");
    EXPECT_DEATH((void)i18n::parse_resources_or_stop(i18n_fixtures::twice()),
                 "locales/\\*/\\*\\.ftl must be valid Fluent: \"pl/auth\\.ftl: `nav-menu` is defined twice\"");
}

TEST(Resources, TheStopMessageQuotesTheReasonOnOneLine)
{
    // The reason holds what the parser quotes of the broken text: its quotes, backslashes and line breaks are
    // escaped, so that the reason is one line between two quotes.
    struct Case {
        const char* id;
        const char* message;
    };
    const Case cases[] = {
        {"nav-menu", R"(locales/*/*.ftl must be valid Fluent: "pl/auth.ftl: `nav-menu` is defined twice")"},
        {"a\"b\\c", R"(locales/*/*.ftl must be valid Fluent: "pl/auth.ftl: `a\"b\\c` is defined twice")"},
        {"a\nb\tc\x01", R"(locales/*/*.ftl must be valid Fluent: "pl/auth.ftl: `a\nb\tc\u{1}` is defined twice")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(i18n::broken_resources_message(i18n::DuplicateId{"pl", "auth", c.id}), c.message) << c.id;
}

TEST(Resources, TheCompiledInTableParses)
{
    // Whatever texts are compiled in (none yet, or the full set) must parse; the map is built once.
    const i18n::ResourceMap& map = i18n::resources();
    // Comparing addresses shows that both calls return the same map, not two equal ones.
    EXPECT_EQ(&map, &i18n::resources());
    // The map has one entry per code, so equal sizes also mean that no compiled-in language is
    // listed twice.
    EXPECT_EQ(map.size(), i18n::compiled_locales().size());
}

} // namespace
