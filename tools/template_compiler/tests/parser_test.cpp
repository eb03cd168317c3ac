/*
 * Parses small templates and compares the resulting tree by printing it back as compact text. The
 * two dump functions call each other to walk nested bodies, and the table pairs each source with
 * its expected print. The print carries no line numbers and nothing from the front matter, so two
 * separate tests read those from the parsed result directly.
 */
#include "tools/template_compiler/parser.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {

using namespace templatec;

// Declared ahead because dump_node() needs it for nested bodies while its definition needs
// dump_node().
std::string dump(const Body& body);

std::string dump_node(const Node& node)
{
    // The lambda is instantiated once per node type, and `if constexpr` drops the branches that
    // would not compile for that type. The explicit return type lets some branches return a
    // literal and others a string.
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, Text>) {
                return value.text;
            } else if constexpr (std::is_same_v<T, Output>) {
                // Only these two filters are shown apart from the expression. In the Filters case
                // `y|json` and `a | b` stay part of the expression, as an ordinary C++ `|`.
                const char* filter = value.filter == Filter::raw     ? "|raw"
                                     : value.filter == Filter::exact ? "|exact"
                                                                     : "";
                return "{" + value.expression + filter + "}";
            } else if constexpr (std::is_same_v<T, Super>) {
                return "{super}";
            } else if constexpr (std::is_same_v<T, If>) {
                std::string text;
                // The text is empty only before the first branch, which is how the first one
                // prints as `if` and the later ones as `elif`.
                for (const Branch& branch : value.branches)
                    text += (text.empty() ? "<if " : "<elif ") + branch.condition + ">" + dump(branch.body);
                // Tests for presence, not content, so an else body that is there but empty still
                // prints its marker.
                if (value.else_body)
                    text += "<else>" + dump(*value.else_body);
                return text + "</if>";
            } else if constexpr (std::is_same_v<T, For>) {
                return "<for " + value.target + " in " + value.range + ">" + dump(value.body) + "</for>";
            } else if constexpr (std::is_same_v<T, Set>) {
                return "<set " + value.name + "=" + value.expression + ">";
            } else if constexpr (std::is_same_v<T, Block>) {
                return "<block " + value.name + ">" + dump(value.body) + "</block>";
            } else {
                // Takes whichever node type is left, here the include. A new node type would also
                // end up here and fail to compile unless it had the same members.
                return "<include " + value.path + (value.view_expression ? " with " + *value.view_expression : "") + ">";
            }
        },
        node.value);
}

std::string dump(const Body& body)
{
    std::string text;
    for (const Node& node : body)
        text += dump_node(node);
    return text;
}

struct Case {
    const char* name;
    std::string source;
    std::string tree;
};

// In the expected trees a tag alone on its line takes the whole line with it, indentation and
// newline included, while an output leaves the whitespace around it. A dash goes further and
// strips across newlines: in StripMarks `b` loses the space, newline and space before the closing
// tag. DigitSeparator checks that the quote in 1'000 does not open a character literal.
const Case cases[] = {
    {"StandaloneTagsLeaveNoBlankLines", "a\n{% if x %}\n  b\n{% endif %}\nc", "a\n<if x>  b\n</if>c"},
    {"IndentedTags", "<ul>\n  {% for i in v.items %}\n  <li>{{ i }}</li>\n  {% endfor %}\n</ul>\n",
     "<ul>\n<for i in v.items>  <li>{i}</li>\n</for></ul>"},
    {"StripMarks", "a  {%- if x -%}  b \n {%- endif -%}\n  c", "a<if x>b</if>c"},
    {"OutputKeepsWhitespace", "{{ x }}\n  {{ y }}", "{x}\n  {y}"},
    {"OutputStripMarks", "a\n {{- x -}} \nb", "a{x}b"},
    {"Comments", "{# note #}\nb {# inline #} c", "b  c"},
    {"TagAfterTextOnItsLine", "a {% if x %}\nb{% endif %}", "a <if x>b</if>"},
    {"OneTrailingNewlineDropped", "a\n\n", "a\n"},
    {"CrLf", "{% if x %}\r\nb{% endif %}", "<if x>b</if>"},
    {"BracesInExpressions", "{{ View{.a = T{}} }}", "{View{.a = T{}}}"},
    {"LiteralsHideDelimiters", R"({{ f("}}", '}') }}{% if s == "%}" %}{% endif %})", R"({f("}}", '}')}<if s == "%}"></if>)"},
    {"DigitSeparator", "{{ 1'000 + n }}", "{1'000 + n}"},
    {"Filters", "{{ a || b }}{{ x | raw }}{{ y|json }}{{ a | b }}{{ z | exact }}",
     "{a || b}{x|raw}{y|json}{a | b}{z|exact}"},
    {"ElifElse", "{% if a %}1{% elif b %}2{% elif c %}3{% else %}4{% endif %}", "<if a>1<elif b>2<elif c>3<else>4</if>"},
    {"StructuredBinding", "{% for [k, n] in v.map %}{{ k }}{% endfor %}", "<for [k, n] in v.map>{k}</for>"},
    {"SetAndIncludes", R"({% set total = a + b %}{% include "c/x.html" %}{% include "c/y.html" with Y{1} %})",
     "<set total=a + b><include c/x.html><include c/y.html with Y{1}>"},
    {"LoneBraces", "a { b } {x {% if y %}{% endif %}", "a { b } {x <if y></if>"},
    {"Blocks", "{% block a %}x{% block b %}y{% endblock b %}{{ super() }}{% endblock %}",
     "<block a>x<block b>y</block>{super}</block>"},
};

class Parse : public testing::TestWithParam<Case> {};

TEST_P(Parse, BuildsTheTree)
{
    auto parsed = parse_template("a.html", "t/a.html", GetParam().source);
    // Stops the test here on a parse error, before the result is dereferenced.
    ASSERT_TRUE(parsed.has_value()) << parsed.error().to_string();
    EXPECT_EQ(dump(parsed->body), GetParam().tree);
}

INSTANTIATE_TEST_SUITE_P(Templates, Parse, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// A plain TEST, so it belongs to the suite Parse, apart from the parameterized Templates/Parse.
TEST(Parse, FrontMatterAndExtends)
{
    auto parsed = parse_template("p.html", "t/p.html",
                                 "{# view: web::page::HomeView #}\n"
                                 "{# include: \"core/page/views.h\" #}\n"
                                 "{# include: <vector> #}\n"
                                 "{# an ordinary comment #}\n"
                                 "{% extends \"layouts/base.html\" %}\n"
                                 "\n"
                                 "{% block content %}hi{% endblock %}\n");
    ASSERT_TRUE(parsed.has_value()) << parsed.error().to_string();
    EXPECT_EQ(parsed->view, "web::page::HomeView");
    // The quotes or angle brackets are kept as part of each header, and the ordinary comment adds
    // no entry.
    EXPECT_EQ(parsed->headers, (std::vector<std::string>{"\"core/page/views.h\"", "<vector>"}));
    ASSERT_TRUE(parsed->extends.has_value());
    EXPECT_EQ(parsed->extends->path, "layouts/base.html");
    EXPECT_EQ(parsed->extends->line, 5);
    // The newlines around the block, outside any block, leave no text in the body.
    EXPECT_EQ(dump(parsed->body), "<block content>hi</block>");
}

TEST(Parse, ExpressionLinesAreWhereTheExpressionStarts)
{
    auto parsed = parse_template("a.html", "t/a.html", "a\n{{\n  v.x +\n  1 }}\n{% if\n v.y %}{% endif %}{% for i in\n\n v.z %}{% endfor %}");
    ASSERT_TRUE(parsed.has_value());
    // Text, output, the newline after it, `if` and `for`. The assertion guards the fixed indexes
    // below.
    ASSERT_EQ(parsed->body.size(), 5u);
    EXPECT_EQ(std::get<Output>(parsed->body[1].value).line, 3);
    // Whitespace at both ends is trimmed, but the line break inside the expression is kept.
    EXPECT_EQ(std::get<Output>(parsed->body[1].value).expression, "v.x +\n  1");
    EXPECT_EQ(std::get<If>(parsed->body[3].value).branches[0].line, 6);
    EXPECT_EQ(std::get<For>(parsed->body[4].value).line, 6);
    EXPECT_EQ(std::get<For>(parsed->body[4].value).range_line, 8);
}

} // namespace
