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

// Page text where markup may stand: the parts a message isolated (an outside name in a sentence of ours) become
// <bdi> elements, balanced whatever the marks were, and the marks that force a direction still go.
const Case isolating[] = {
    {"NoMarks", "Marrowfin <3", "Marrowfin &#60;3"},
    {"OnePart", "by \u2068\u0645\u0631\u062D\u0628\u0627\u2069!", "by <bdi>\u0645\u0631\u062D\u0628\u0627</bdi>!"},
    {"TwoParts", "\u2068a\u2069 & \u2068b\u2069", "<bdi>a</bdi> &#38; <bdi>b</bdi>"},
    {"Nested", "\u2068a\u2068b\u2069c\u2069", "<bdi>a<bdi>b</bdi>c</bdi>"},
    {"PopWithoutIsolate", "a\u2069b", "ab"},
    {"IsolateLeftOpen", "a\u2068b", "a<bdi>b</bdi>"},
    {"ForcedDirectionsGo", "\u2066a\u2067b\u202ec", "abc"},
    {"ControlsInAPart", "\u2068a\x1b<\u2069", "<bdi>a&#60;</bdi>"},
};

class Isolating : public testing::TestWithParam<Case> {};

TEST_P(Isolating, IsolatedPartsBecomeBalancedBdiElements)
{
    const Case& c = GetParam();
    std::string out = "kept:";
    html::append_escaped_isolating(out, c.text);
    EXPECT_EQ(out, "kept:" + c.escaped);
}

INSTANTIATE_TEST_SUITE_P(Html, Isolating, testing::ValuesIn(isolating),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
