// Templates compiled by the build step itself (marrowfin_templates), rendered and compared byte for byte.
#include "tools/template_compiler/tests/feature_templates/sets.h"
#include "tools/template_compiler/tests/templates/pages/directions.h"
#include "tools/template_compiler/tests/templates/pages/escapes.h"
#include "tools/template_compiler/tests/templates/pages/failing.h"
#include "tools/template_compiler/tests/templates/pages/home.h"
#include "tools/template_compiler/tests/templates/pages/static.h"
#include "html/render.h"
#include "html/tests/captured_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

test_views::PageView hostile_page()
{
    test_views::PageView view;
    view.language = "en\"";
    view.title = "Tom & <Jerry>";
    view.section = "sets";
    view.nav = {{"", "Home", std::nullopt}, {"sets", "Sets 'n' <b>", "beta\""}, {"coach", "Coach", "new"}};
    view.flash = test_views::Flash{"error", "Can't \"save\" <script>alert(1)</script>"};
    view.banner_html = "<b class=\"x\">ready</b>";
    view.scores = {{"a<b", 1}, {"c", 2}};
    view.count = 3;
    view.ratio = 0.25;
    return view;
}

TEST(Render, InheritanceIncludesLoopsAndEscaping)
{
    auto page = html::render(test_pages::pages::render_home, hostile_page());
    ASSERT_TRUE(page.has_value()) << page.error().to_string();
    // The title joins the page's block with the layout's through super(); the nav loop marks first, last and the
    // current item; the badge is a `with` include, the flash an inline one; `| raw` differs from the escaped values
    // only where it must.
    EXPECT_EQ(*page, R"(<!doctype html>
<html lang="en&#34;">
<head>
<title>Tom &#38; &#60;Jerry&#62; – Untitled · Marrowfin</title>
</head>
<body>
<nav>
  <a href="/dashboard/" class="first nav-item">1/3 Home</a>
  <a href="/dashboard/sets" class="nav-item" aria-current="page">2/3 Sets &#39;n&#39; &#60;b&#62; <span class="badge badge">beta&#34;</span></a>
  <a href="/dashboard/coach" class="last nav-item">3/3 Coach <span class="badge badge">new</span></a>
</nav>
<div class="flash flash-error" role="status">Can&#39;t &#34;save&#34; &#60;script&#62;alert(1)&#60;/script&#62;</div><main>
<p>6 of 3 at 0.25: some</p>
<ul></ul>
<ol>
  <li>a&#60;b=1,</li>
  <li>c=2</li>
</ol>
<b class="x">ready</b>
</main>
</body>
</html>)");
}

TEST(Render, OptionalPartsAndBranchesLeaveNoTrace)
{
    test_views::PageView view = hostile_page();
    view.flash.reset();
    view.nav = {{"only", "Only", std::nullopt}};
    view.scores.clear();
    view.count = 9;
    auto page = html::render(test_pages::pages::render_home, view);
    ASSERT_TRUE(page.has_value());
    EXPECT_NE(page->find("<nav>\n  <a href=\"/dashboard/only\" class=\"first nav-item\">1/1 Only</a>\n</nav>\n<main>"),
              std::string::npos)
        << *page;
    EXPECT_NE(page->find("<p>18 of 9 at 0.25: many</p>"), std::string::npos) << *page;
    EXPECT_NE(page->find("<ol>\n</ol>"), std::string::npos) << *page;
    EXPECT_EQ(page->find("flash"), std::string::npos);
}

TEST(Render, PageOverASharedFolder)
{
    // The layout and the inline component come from the shared folder's text; the badge is its compiled function.
    auto page = html::render(feature_pages::render_sets, hostile_page());
    ASSERT_TRUE(page.has_value()) << page.error().to_string();
    EXPECT_EQ(*page, R"(<!doctype html>
<html lang="en&#34;">
<head>
<title>Sets – Untitled · Marrowfin</title>
</head>
<body>
<nav>
  <a href="/dashboard/" class="first nav-item">1/3 Home</a>
  <a href="/dashboard/sets" class="nav-item" aria-current="page">2/3 Sets &#39;n&#39; &#60;b&#62; <span class="badge badge">beta&#34;</span></a>
  <a href="/dashboard/coach" class="last nav-item">3/3 Coach <span class="badge badge">new</span></a>
</nav>
<div class="flash flash-error" role="status">Can&#39;t &#34;save&#34; &#60;script&#62;alert(1)&#60;/script&#62;</div><main>
<p>3 <span class="badge total">Tom &#38; &#60;Jerry&#62;</span></p>
</main>
</body>
</html>)");
}

struct EscapeCase {
    const char* name;
    std::string text;
    std::string escaped;
};

const EscapeCase escape_cases[] = {
    {"Plain", "Marrowfin", "Marrowfin"},
    {"Quotes", R"(say "hi" & 'bye')", "say &#34;hi&#34; &#38; &#39;bye&#39;"},
    {"ScriptTag", "<script>alert(1)</script>", "&#60;script&#62;alert(1)&#60;/script&#62;"},
    {"EntityText", "&amp;&#60;", "&#38;amp;&#38;#60;"},
    {"Utf8", "Zażółć · €", "Zażółć · €"},
    {"Empty", "", ""},
};

class EscapePage : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapePage, EscapesInTextAndAttributes)
{
    const EscapeCase& c = GetParam();
    const test_views::EscapeView view{c.text, c.text, c.text.c_str(), '\''};
    auto page = html::render(test_pages::pages::render_escapes, view);
    ASSERT_TRUE(page.has_value());
    const std::string& e = c.escaped;
    EXPECT_EQ(*page, "<pre>\t\"quoted\" back\\slash { braces } {- 100% -}</pre>\n"
                     "<p title=\"" + e + "\">" + e + "|" + e + "|" + e + "|&#39;</p>\n"
                     "<div data-copy='" + e + "'>" + c.text + "</div>");
}

INSTANTIATE_TEST_SUITE_P(Templates, EscapePage, testing::ValuesIn(escape_cases),
                         [](const testing::TestParamInfo<EscapeCase>& info) { return info.param.name; });

// Where a value of a right-to-left script stands in the markup decides how it takes its own direction: an element it
// fills alone gets dir="auto", text among other text or in an element of a fixed direction a <bdi>, text in an
// element of dir="auto" nothing more, an attribute, a title, a choice's value, a script nothing (a script block of
// markup is markup); a message's isolated part becomes a <bdi> wherever markup can
// stand. A left-to-right text is written as it always was.
TEST(Render, AValueOfARightToLeftScriptTakesItsDirectionWhereItStands)
{
    const std::string arabic = "\u0645\u0631\u062D\u0628\u0627 <3";
    const std::string message = "Added by \u2068" + arabic + "\u2069";
    auto page = html::render(test_pages::pages::render_directions, test_views::DirectionView{arabic, message, 7});
    ASSERT_TRUE(page.has_value());
    const std::string a = "\u0645\u0631\u062D\u0628\u0627 &#60;3";
    const std::string m = "Added by <bdi>" + a + "</bdi>";
    EXPECT_EQ(*page, "<title>" + a + "</title>\n"
                     "<h1 class=\"title\" dir=\"auto\">" + a + "</h1>\n"
                     "<p>By <bdi>" + a + "</bdi>, 7 sets</p>\n"
                     "<p title=\"" + a + "\"><a href=\"/x\" dir=\"auto\">" + m + "</a></p>\n"
                     "<p dir=\"auto\">" + a + " <a>" + m + "</a></p>\n"
                     "<section dir=\"ltr\"><h2 dir=\"ltr\"><bdi>" + a + "</bdi></h2></section>\n"
                     "<textarea name=\"t\" dir=\"auto\">" + a + "</textarea>\n"
                     "<script type=\"text/html\" data-list><button dir=\"auto\">" + a + "</button></script><script>" +
                     a + "</script>\n"
                     "<select><option value=\"" + a + "\" dir=\"auto\">" + a + "</option></select>\n"
                     "<span>7</span><br><bdi>" + a + "</bdi>");

    auto latin = html::render(test_pages::pages::render_directions,
                              test_views::DirectionView{"Ala", "Added by \u2068Ala\u2069", 7});
    ASSERT_TRUE(latin.has_value());
    EXPECT_EQ(*latin, "<title>Ala</title>\n<h1 class=\"title\">Ala</h1>\n<p>By Ala, 7 sets</p>\n"
                      "<p title=\"Ala\"><a href=\"/x\">Added by Ala</a></p>\n<p dir=\"auto\">Ala <a>Added by Ala</a></p>\n"
                      "<section dir=\"ltr\"><h2 dir=\"ltr\">Ala</h2></section>\n"
                      "<textarea name=\"t\">Ala</textarea>\n"
                      "<script type=\"text/html\" data-list><button>Ala</button></script><script>Ala</script>\n<select><option value=\"Ala\">Ala</option></select>\n"
                      "<span>7</span><br>Ala");
}

using html::testing::CapturedLog;

TEST(Render, AFailingFormatterFailsTheWholePage)
{
    CapturedLog log;
    auto page = html::render(test_pages::pages::render_failing, test_views::FailingView{"before", {1, -2, 3}});
    ASSERT_FALSE(page.has_value());
    EXPECT_EQ(page.error().to_string(), "the value could not be formatted: negative -2");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"error web.page: template failed to render "
                                                    "error=the value could not be formatted: negative -2\n"});

    // The render stops at the failure: the value after it is never formatted into the (dropped) text.
    html::HtmlOut out;
    test_pages::pages::render_failing(test_views::FailingView{"before", {1, -2, 3}}, out);
    EXPECT_TRUE(out.failed());
    // The start tag of the element the value fills alone waits for the value to close it.
    EXPECT_EQ(out.text(), "<p>before</p>\n<ul>\n  <li>1 pts</li>\n  <li");
}

TEST(Render, FormattedValuesWhenNothingFails)
{
    auto page = html::render(test_pages::pages::render_failing, test_views::FailingView{"a&b", {1, 3}});
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(*page, "<p>a&#38;b</p>\n<ul>\n  <li>1 pts</li>\n  <li>3 pts</li>\n</ul>");
}

TEST(Render, TemplateWithoutValues)
{
    auto page = html::render(test_pages::pages::render_static, 0);
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(*page, "xxx");
}

} // namespace
