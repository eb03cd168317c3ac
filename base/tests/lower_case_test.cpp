// Lower case beyond ASCII: letters of any script, the one character that lowers to two, and bytes that are no text.
#include "base/lower_case.h"

#include <gtest/gtest.h>

namespace {

TEST(LowerCase, EveryScriptsCapitals)
{
    struct Case {
        const char* text;
        const char* lowered;
    };
    const Case cases[] = {
        {"", ""},
        {"Mid DUELS 42_x", "mid duels 42_x"},
        {"ÉTAGE Ærø", "étage ærø"},
        {"ŁĄKA Ÿ", "łąka ÿ"},                // Latin Extended-A, and a Latin-1 letter whose capital is beyond it
        {"ΚΕΝΤΡΟ ΣΟΦΊΑ", "κεντρο σοφία"},    // Greek, a capital sigma lowers to σ wherever it stands
        {"МИРАЖ Ёж", "мираж ёж"},            // Cyrillic
        {"ԱԲ ႠႡ", "աբ ⴀⴁ"},                 // Armenian and Georgian
        {"Ⅻ Ⓐ ＡＢ", "ⅻ ⓐ ａｂ"},           // number forms, circled and full-width letters
        {"𐐀𐐁", "𐐨𐐩"},                   // Deseret, beyond the first plane
        {"İ", "i\u0307"},                    // the dotted capital I: i and a combining dot
        {"ß ǅ ǈ", "ß ǆ ǉ"},                 // lower already, and title-case letters
        {"日本", "日本"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(base::lower_case(c.text), c.lowered) << c.text;
}

TEST(LowerCase, BytesThatAreNoTextStay)
{
    EXPECT_EQ(base::lower_case("A\xff" "B\xc3"), "a\xff" "b\xc3");
    EXPECT_EQ(base::lower_case("\xc0\x81Z"), "\xc0\x81z");          // an overlong form
    EXPECT_EQ(base::lower_case("\xed\xa0\x80Q"), "\xed\xa0\x80q");  // a surrogate
    EXPECT_EQ(base::lower_case("\xd0"), "\xd0");                    // a cut character
}

} // namespace
