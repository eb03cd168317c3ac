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
    // Nothing else is touched: not the backtick, '=', '/', control bytes or UTF-8.
    {"OtherBytes", "Zażółć · `a=/b` \t\x01€", "Zażółć · `a=/b` \t\x01€"},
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

} // namespace
