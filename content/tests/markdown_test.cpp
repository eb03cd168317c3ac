/*
 * Checks the exact HTML the markdown renderer gives and the verdicts of the link check. A table of
 * named inputs runs as parameterized tests; separate tests cover mail addresses, syntax that must
 * stay plain text and renders from several threads at once, and a second table asks the link check
 * directly. HTML is compared byte for byte, the newlines between and after blocks included, so a
 * change in spacing alone fails here too.
 */
#include "content/markdown/html.h"
#include "content/markdown/link_check.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using content::markdown::is_safe_url;
using content::markdown::to_html;

struct Case {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    std::string name;
    std::string markdown;
    std::string html;
};

// A refused address costs a link only its href, which becomes "#"; its text and title stay, as the
// vbscript: reference with title "T" shows. The input with control characters states its length,
// 17 bytes, because it holds a NUL at which a plain literal would end: recount when editing it.
// Literals such as "a\xFF" "b" are split because a hex escape takes in every hex digit that
// follows, and "b" is one.
const Case cases[] = {
    {"Empty", "", ""},
    {"Emphasis", "a *b* **c** `d<e>`", "<p>a <em>b</em> <strong>c</strong> <code>d&lt;e&gt;</code></p>\n"},
    {"HeadingIsABoldParagraph", "# Title *x*\n\n### Sub",
     "<p><strong>Title <em>x</em></strong></p>\n<p><strong>Sub</strong></p>\n"},
    {"SetextHeading", "Title\n===", "<p><strong>Title</strong></p>\n"},
    {"ImageLeavesItsDescription", "see ![the *map*](/map.png \"t\") here", "<p>see the <em>map</em> here</p>\n"},
    {"ImageInsideImage", "![a ![b](c) d](e)", "<p>a b d</p>\n"},
    {"ImageInsideLink", "[![logo](/l.png)](/home)", "<p><a href=\"/home\">logo</a></p>\n"},
    {"HtmlBlockIsText", "<div onclick=\"x()\">hi</div>\n\nafter",
     "&lt;div onclick=&quot;x()&quot;&gt;hi&lt;/div&gt;\n<p>after</p>\n"},
    {"ScriptBlockIsText", "<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;\n"},
    {"HtmlCommentIsText", "<!-- hidden -->", "&lt;!-- hidden --&gt;\n"},
    {"InlineHtmlIsText", "a <b onmouseover=alert(1)>b</b>", "<p>a &lt;b onmouseover=alert(1)&gt;b&lt;/b&gt;</p>\n"},
    {"HtmlInListItem", "- <p>x</p>\n- y", "<ul>\n<li>\n&lt;p&gt;x&lt;/p&gt;\n</li>\n<li>y</li>\n</ul>\n"},
    {"EntitiesStayText", "&lt;script&gt; &amp; &#x3C;b&#x3E;", "<p>&lt;script&gt; &amp; &lt;b&gt;</p>\n"},
    {"LinkKept", "[a](https://x.test/?a=1&b=2 \"T\")",
     "<p><a href=\"https://x.test/?a=1&amp;b=2\" title=\"T\">a</a></p>\n"},
    {"SiteRelativeLinkKept", "[a](/guide/aim)", "<p><a href=\"/guide/aim\">a</a></p>\n"},
    {"AnchorLinkKept", "[a](#top)", "<p><a href=\"#top\">a</a></p>\n"},
    {"JavascriptLink", "[a](javascript:alert(1))", "<p><a href=\"#\">a</a></p>\n"},
    {"JavascriptLinkInCapitals", "[a]( JaVaScRiPt:alert(1) )", "<p><a href=\"#\">a</a></p>\n"},
    {"DataLink", "[a](data:text/html,<b>x</b>)", "<p><a href=\"#\">a</a></p>\n"},
    {"ProtocolRelativeLink", "[a](//evil.test)", "<p><a href=\"#\">a</a></p>\n"},
    {"BareRelativeLink", "[a](guide/aim)", "<p><a href=\"#\">a</a></p>\n"},
    {"ReferenceLinkChecked", "[a][r] [b][s]\n\n[r]: vbscript:x \"T\"\n[s]: /ok",
     "<p><a href=\"#\" title=\"T\">a</a> <a href=\"/ok\">b</a></p>\n"},
    {"UrlAutolink", "<https://x.test/a>", "<p><a href=\"https://x.test/a\">https://x.test/a</a></p>\n"},
    {"JavascriptAutolink", "<javascript:alert(1)>", "<p><a href=\"#\">javascript:alert(1)</a></p>\n"},
    {"QuoteInLinkAddress", "[a](/x\"onclick=\"y)", "<p><a href=\"/x%22onclick=%22y\">a</a></p>\n"},
    {"QuoteInLinkTitle", "[a](/x 'say \"hi\"')", "<p><a href=\"/x\" title=\"say &quot;hi&quot;\">a</a></p>\n"},
    {"Table", "| a | b |\n|:--|--:|\n| 1 | <i>2</i> |",
     "<table>\n<thead>\n<tr>\n<th align=\"left\">a</th>\n<th align=\"right\">b</th>\n</tr>\n</thead>\n"
     "<tbody>\n<tr>\n<td align=\"left\">1</td>\n<td align=\"right\">&lt;i&gt;2&lt;/i&gt;</td>\n</tr>\n"
     "</tbody>\n</table>\n"},
    {"Strikethrough", "a ~~b~~ c", "<p>a <del>b</del> c</p>\n"},
    {"InvalidUtf8", "a\xFF" "b", "<p>a\xEF\xBF\xBD" "b</p>\n"},
    // The characters no page shows, left out before the text is read as markdown, so they make no markup either.
    {"ControlsLeftOut", std::string("a\x1b[1mb\x07\0 *c\u202e*\xc2\x9b", 17), "<p>a[1mb <em>c</em></p>\n"},
    {"DirectionMarksInALink", "[x\u2066y\u2069](/a\u202e)", "<p><a href=\"/a\">xy</a></p>\n"},
};

class Markdown : public ::testing::TestWithParam<Case> {};

TEST_P(Markdown, RendersWithTheContentRules)
{
    EXPECT_EQ(to_html(GetParam().markdown).html, GetParam().html);
}

// The prefix makes this suite "Texts/Markdown", apart from the suite "Markdown" of the plain tests
// below, which do not use the parameterized fixture.
INSTANTIATE_TEST_SUITE_P(Texts, Markdown, ::testing::ValuesIn(cases), [](const auto& info) { return info.param.name; });

TEST(Markdown, MailAutolinkKeepsItsAddress)
{
    // The autolink gains "mailto:" in its href only; the shown text stays as typed. The href then
    // matches that of the written-out link below.
    EXPECT_EQ(to_html("<team@example.test>").html,
              "<p><a href=\"mailto:team@example.test\">team@example.test</a></p>\n");
    EXPECT_EQ(to_html("[write](mailto:team@example.test)").html,
              "<p><a href=\"mailto:team@example.test\">write</a></p>\n");
}

TEST(Markdown, OnlyTablesAndStrikethroughAreOn)
{
    // Bare addresses, task lists, footnotes, smart punctuation and heading ids all stay plain CommonMark.
    EXPECT_EQ(to_html("www.example.test https://example.test team@example.test").html,
              "<p>www.example.test https://example.test team@example.test</p>\n");
    EXPECT_EQ(to_html("- [ ] open\n- [x] done").html, "<ul>\n<li>[ ] open</li>\n<li>[x] done</li>\n</ul>\n");
    // Without footnotes, the second line is an ordinary link definition with the label "^1" and
    // the address "note". That is a bare relative address, so the link is kept but points to "#".
    EXPECT_EQ(to_html("a[^1]\n\n[^1]: note").html, "<p>a<a href=\"#\">^1</a></p>\n");
    EXPECT_EQ(to_html("\"quoted\" -- it's...").html, "<p>&quot;quoted&quot; -- it's...</p>\n");
    EXPECT_EQ(to_html("# Title {#anchor}").html, "<p><strong>Title {#anchor}</strong></p>\n");
    // One tilde on each side is enough for strikethrough, so what other dialects read as a
    // subscript comes out as deleted text.
    EXPECT_EQ(to_html("$x^2$ H~2~O").html, "<p>$x^2$ H<del>2</del>O</p>\n");
}

TEST(Markdown, RendersTheSameFromManyThreads)
{
    const std::string text = "| a |\n|---|\n| ~~b~~ |\n\n~~c~~ and ~d~";
    const std::string expected = to_html(text).html;
    // Without this, threads that all agree on output lacking the strikethrough would pass. It
    // stands before any thread starts, since a failed ASSERT returns at once and destroying a
    // joinable thread ends the program.
    ASSERT_NE(expected.find("<del>b</del>"), std::string::npos);
    std::vector<std::thread> threads;
    // One slot for each thread, so no two write to the same int and no lock is needed. The vector
    // keeps its size while they run, which keeps the slots in place.
    std::vector<int> mismatches(4, 0);
    for (std::size_t t = 0; t < mismatches.size(); ++t) {
        // The index is captured by value because the loop changes it while the threads run; the
        // rest is borrowed and outlives them, as they are joined below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i)
                mismatches[t] += to_html(text).html != expected;
        });
    }
    for (auto& thread : threads)
        thread.join();
    // Read only after the joins, which make the threads' counts visible here. Comparing whole
    // vectors shows which thread differed and in how many of its 200 renders.
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

TEST(LinkCheck, PassesWebMailAnchorAndSitePaths)
{
    struct UrlCase {
        std::string address;
        bool safe;
    };
    // Several rows sit on either side of a boundary. U+00A0 is trimmed at the ends but refused
    // inside a path; U+009F is the last control character refused, and U+00A1, one further,
    // passes. "https:a.test" fails because the scheme must come with its "//".
    const UrlCase url_cases[] = {
        {"https://a.test", true},
        {"HTTP://A.TEST", true},
        {"mailto:x@a.test", true},
        {"MailTo:x@a.test", true},
        {"#", true},
        {"#top", true},
        {"/", true},
        {"/guide", true},
        {"  /guide \t", true},
        {"\xC2\xA0/guide\xE3\x80\x80", true},
        {"", false},
        {" \n ", false},
        {"//evil.test", false},
        {"/\\evil.test", false},
        {"\\\\evil.test", false},
        {"guide", false},
        {"./guide", false},
        {"javascript:alert(1)", false},
        {"JAVASCRIPT:alert(1)", false},
        {"java\nscript:alert(1)", false},
        {"data:text/html,x", false},
        {"vbscript:x", false},
        {"file:///etc/passwd", false},
        {"ftp://a.test", false},
        {"https:a.test", false},
        {"https://a.test/a b", false},
        {"/a\xC2\xA0" "b", false},
        {"/a\tb", false},
        {"/a\x01" "b", false},
        {"/a\x7F" "b", false},
        {"/a\xC2\x9F" "b", false},
        {"/a\xC2\xA1" "b", true},
        {"/a\\b", false},
    };
    for (const UrlCase& c : url_cases) {
        // Adds the address to a failure's message, which would otherwise show only two booleans;
        // EXPECT lets the remaining rows run.
        SCOPED_TRACE(c.address);
        EXPECT_EQ(is_safe_url(c.address), c.safe);
    }
}

} // namespace
