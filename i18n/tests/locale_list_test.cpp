/*
 * Pins the rules for the list of languages: normalising adds a row for the base language Polish
 * when none is there and sorts by sort_order and then by code, a lookup takes the first row with
 * the exact code, and is_offered decides from that row's status and from where the code came.
 * Lists are compared as flat text, so one string shows both their content and their order.
 */
#include "i18n/locale_list.h"

#include "i18n/tests/fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using i18n::LocaleInfo;
using i18n::LocaleStatus;
namespace texts = i18n::texts;

using i18n_fixtures::row;

// Each row as "code:sort_order:native_name", so that a test sees which of two rows with one code came first.
std::string rows_text(const std::vector<LocaleInfo>& rows)
{
    std::string out;
    for (const auto& r : rows)
        out += r.code + ":" + std::to_string(r.sort_order) + ":" + r.native_name + " ";
    return out;
}

TEST(LocaleList, NormalisingAddsPolishAndSorts)
{
    // Shares code and sort_order with the plain en row and differs in name alone, so the output
    // tells whether equal rows kept their order.
    LocaleInfo second_en = row("en", 1);
    second_en.native_name = "second";
    struct Case {
        std::string name;
        std::vector<LocaleInfo> rows;
        std::string normalised;
    } cases[] = {
        {"empty list", {}, "pl:0:Polski "},
        {"base row sorted in by its order", {row("en", 1), row("de", -1)}, "de:-1:de name pl:0:Polski en:1:en name "},
        {"equal order by code", {row("en", 1), row("de", 1)}, "pl:0:Polski de:1:de name en:1:en name "},
        {"code bytewise", {row("de", 0), row("cs", 0), row("en", 0), row("PL", 0)},
         "PL:0:PL name cs:0:cs name de:0:de name en:0:en name pl:0:Polski "},
        {"polish kept as sent", {row("pl", 5, LocaleStatus::disabled), row("en", 1)}, "en:1:en name pl:5:pl name "},
        {"repeated codes stay in order", {row("en", 1), second_en, row("pl", 1)},
         "en:1:en name en:1:second pl:1:pl name "},
        {"extreme orders", {row("a", 2147483647), row("b", -2147483647 - 1)},
         "b:-2147483648:b name pl:0:Polski a:2147483647:a name "},
    };
    // The extreme orders need a real comparison: 2147483647 minus -2147483648 overflows a 32-bit
    // int and could put a before b.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rows_text(texts::normalise_locales(c.rows)), c.normalised);
    }
    // rows_text leaves out the status, so a disabled Polish row staying disabled, instead of
    // giving way to the base row, has to be checked here.
    auto kept = texts::normalise_locales({row("pl", 5, LocaleStatus::disabled)});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].status, LocaleStatus::disabled);
    EXPECT_EQ(texts::normalise_locales({})[0], texts::base_row());
}

TEST(LocaleList, FindsTheFirstRowWithExactlyTheCode)
{
    LocaleInfo second_en = row("en", 1);
    second_en.native_name = "second";
    std::vector<LocaleInfo> rows = {row("en", 1), second_en};
    ASSERT_NE(texts::find_locale(rows, "en"), nullptr);
    EXPECT_EQ(texts::find_locale(rows, "en")->native_name, "en name");
    // Codes match byte for byte: there is no case folding and no cutting en-GB back to en.
    EXPECT_EQ(texts::find_locale(rows, "EN"), nullptr);
    EXPECT_EQ(texts::find_locale(rows, "en-GB"), nullptr);
    EXPECT_EQ(texts::find_locale(rows, ""), nullptr);
}

TEST(LocaleList, OfferedCodes)
{
    // The two it rows have opposite statuses, so the result for it shows which of them is
    // consulted.
    std::vector<LocaleInfo> rows = {
        row("pl", 0, LocaleStatus::disabled), row("en", 1), row("de", 2, LocaleStatus::hidden),
        row("fr", 3, LocaleStatus::disabled), row("it", 4, LocaleStatus::public_), row("it", 5, LocaleStatus::disabled),
    };
    struct Case {
        std::string code;
        bool from_menu;
        bool from_account;
    } cases[] = {
        {"pl", true, true},  // the base language, even when its row is disabled
        {"en", true, true},  // public
        {"de", false, true}, // hidden: only when it came with the account
        {"fr", false, false},
        {"it", true, true}, // the first row decides
        {"cs", false, false},
        {"PL", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(texts::is_offered(rows, c.code, texts::CodeSource::menu), c.from_menu);
        EXPECT_EQ(texts::is_offered(rows, c.code, texts::CodeSource::account), c.from_account);
    }
    // With no rows at all the base language is still offered.
    EXPECT_TRUE(texts::is_offered({}, "pl", texts::CodeSource::menu));
}

} // namespace
