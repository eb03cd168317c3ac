// Letter case by the full Unicode mappings.
#include "i18n/case_mapping.h"

#include <gtest/gtest.h>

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
