#include "html/escape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* name;
    std::string text;
    std::string escaped;
};

const Case cases[] = {
    {"Plain", "Marrowfin 1.2 (beta)", "Marrowfin 1.2 (beta)"},
    {"Empty", "", ""},
    {"FiveCharacters", R"(" & ' < >)", "&#34; &#38; &#39; &#60; &#62;"},
    {"ScriptTag", "<script>alert('x')</script>", "&#60;script&#62;alert(&#39;x&#39;)&#60;/script&#62;"},
    {"AlreadyEscaped", "&amp; &#60;", "&#38;amp; &#38;#60;"},
    {"OnlySpecials", "<<&&", "&#60;&#60;&#38;&#38;"},
    // Nothing else is touched: not the backtick, '=', '/', tabs, line feeds or UTF-8.
    {"OtherBytes", "Zażółć · `a=/b` \t\n€", "Zażółć · `a=/b` \t\n€"},
    {"CommentOpener", R"({"note":"<!-- x -->"})", "{&#34;note&#34;:&#34;&#60;!-- x --&#62;&#34;}"},
};

class Escape : public testing::TestWithParam<Case> {};

TEST_P(Escape, WritesExactlyTheFiveReferences)
{
    const Case& c = GetParam();
    std::string out = "kept:";
    html::append_escaped(out, c.text);
    EXPECT_EQ(out, "kept:" + c.escaped);
}

INSTANTIATE_TEST_SUITE_P(Html, Escape, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// A text from outside (a peer's version line, a title of the service's) may carry bytes that a page must not show:
// control characters that the engine draws as boxes or acts on, and marks that turn the direction of what follows
// them, so that a name reads as another. They are left out wherever a value is written, and every character beside
// them is kept.
const Case unshown[] = {
    {"Nul", std::string("Plugin 1.2\0.3", 13), "Plugin 1.2.3"},
    {"EscapeSequence", "Plugin \x1b[31m1.2\x1b[0m", "Plugin [31m1.2[0m"},
    {"BellAndBackspace", "Plugin\x07 1.2\x08\x08", "Plugin 1.2"},
    {"EveryC0ButTabAndLineFeed",
     [] {
         std::string text;
         for (char c = 0; c < 0x20; ++c)
             text += c;
         return text;
     }(),
     // The carriage return among them is alone, and ends a line as the HTML parser reads it.
     "\t\n\n"},
    {"CarriageReturns", "a\r\nb\rc", "a\nb\nc"},
    {"Delete", "a\x7f" "b", "ab"},
    {"C1", "a\xc2\x80" "b\xc2\x85" "c\xc2\x9f" "d", "abcd"},
    {"NextToC1", "\xc2\xa0\xc3\x82~", "\xc2\xa0\xc3\x82~"},
    {"Overrides", "\u202aa\u202bb\u202cc\u202dd\u202ee", "abcde"},
    {"Isolates", "\u2066a\u2067b\u2068c\u2069d", "abcd"},
    {"OtherMarksKept", "\u200e\u200f\u2029\u2070\u2065", "\u200e\u200f\u2029\u2070\u2065"},
    {"NameReadBackwards", "invoice\u202Egpj.exe", "invoicegpj.exe"},
    {"WithReferences", "<\x1b>&\u202e\"", "&#60;&#62;&#38;&#34;"},
    {"CutSequences", "a\xe2\x80", "a\xe2\x80"},
    {"LoneLeadByte", "a\xc2", "a\xc2"},
};

class Unshown : public testing::TestWithParam<Case> {};

TEST_P(Unshown, LeavesOutControlsAndDirectionMarks)
{
    const Case& c = GetParam();
    std::string out = "kept:";
    html::append_escaped(out, c.text);
    EXPECT_EQ(out, "kept:" + c.escaped);
}

INSTANTIATE_TEST_SUITE_P(Html, Unshown, testing::ValuesIn(unshown),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// A value the page's form sends back keeps every character, those no page shows too: only the five are references.
TEST(EscapeExact, KeepsEveryCharacterButTheFive)
{
    const std::string text = std::string("a\0b\x1b\x7f\xc2\x85\u202e\r\n\t", 13) + "<\"&'>";
    std::string out = "kept:";
    html::append_escaped_exact(out, text);
    EXPECT_EQ(out, "kept:" + text.substr(0, 13) + "&#60;&#34;&#38;&#39;&#62;");
}

} // namespace
