// Letter case by the full Unicode mappings.
#include "i18n/case_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

TEST(CaseMapping, UpperCaseOfAWholeText)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Comes out", "COMES OUT"},
        {"Crème brûlée 2, ok?", "CRÈME BRÛLÉE 2, OK?"},
        {"straße", "STRASSE"},
        {"", ""},
        {"bad \xff byte", "bad \xff byte"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(i18n::upper_case(c.in), c.out) << c.in;
    EXPECT_EQ(i18n::upper_first_character("dust2"), "Dust2");
}

// Letters past Latin-1, ligatures and characters that become several, one character at a time and in a text.
TEST(CaseMapping, UpperCaseByTheFullMappings)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"kz-map 2", "KZ-MAP 2"},
        {"\u00df", "SS"},                      // one letter, two capitals
        {"\ufb01", "FI"},                      // a ligature
        {"\u01f0", "J\u030c"},                 // a capital and a combining mark
        {"\u0105\u0107\u0142", "\u0104\u0106\u0141"},  // Polish
        {"\u0101\u0100", "\u0100\u0100"},        // every second character of a run; the capital between stays
        {"\u00ff\u0131", "\u0178I"},              // capitals far from their letters
        {"\u043c\u0438\u0440", "\u041c\u0418\u0420"}, // Cyrillic
        {"\U00010428", "\U00010400"},           // beyond the first plane
        {"\u4e2d\u00d7", "\u4e2d\u00d7"},          // no case
    };
    for (const auto& [text, upper] : cases)
        EXPECT_EQ(i18n::upper_case(text), upper) << text;
    EXPECT_EQ(i18n::upper_first_character("\u0142\u00f3d\u017a"), "\u0141\u00f3d\u017a");
    EXPECT_EQ(i18n::upper_first_character("\u00dfa"), "SSa");
    EXPECT_EQ(i18n::upper_first_character("\xff\u00df"), "\xff\u00df");
}
