// The help page as its template writes it: the menu's depth classes and current entries, the article's lead and
// language notice, escaping everywhere but the trusted content, and the guide and support pages apart.
#include "core/support/help/help_page.h"
#include "core/support/templates/help.h"

#include "core/page/render.h"
#include "core/page/sections.h"
#include "core/tests/languages.h"

#include "html/tests/escaped.h"

#include <gtest/gtest.h>

namespace {

using help::HelpNode;

// The registry is static, so it is built on the first call and reused by each page and each text
// looked up through t().
web::page::LanguageContext english()
{
    static auto registry = test::registry_of(test::public_languages());
    return web::page::language_context(registry, "en");
}

// Fills a page with the parts the template needs and leaves the summary and both notices unset, so
// a test turns on just what it checks.
help::HelpPage page_of(std::string_view section, std::vector<HelpNode> tree)
{
    help::HelpPage page;
    // The guide's path is passed for support pages too. The last test still expects the support
    // entry to be marked there, so that mark can't depend on this argument.
    page.frame = web::page::page_frame(english(), std::nullopt, "Ola", "/dashboard/guide", "1.4.0", std::nullopt);
    page.section = std::string(section);
    page.entry = web::page::section_by_name(section).value();
    // The menu links are this base, a slash and the node's slug, as in /dashboard/guide/a.
    page.base_href = web::page::dashboard_href(page.entry.slug);
    page.tree = std::move(tree);
    page.title = "Getting started";
    page.content_html = "<p class=\"x\">Hello &amp; <b>welcome</b></p>";
    return page;
}

std::string render(const help::HelpPage& page)
{
    return web::page::render_template(support::templates::render_help, page).value();
}

// Looks up an English text and escapes it the way the template does, so an expected string still
// matches when the text holds a quote or an ampersand.
std::string t(std::string_view id)
{
    return html_test::escaped(i18n::localizer::text(*english().localizer, id));
}

// Counts occurrences that don't overlap, as each search starts after the last match. The part must
// not be empty: the step would be zero and the loop would not end.
std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++found;
    return found;
}

HelpNode node(std::string slug, std::vector<HelpNode> children = {}, bool current = false)
{
    // The slug is copied, not moved: braced initialisers run from left to right, so a move here
    // would empty it before the title is built from it.
    return HelpNode{slug, "Title " + slug, std::move(children), current};
}

TEST(HelpPageRender, MenuInPreOrderWithDepthClassesUpToThree)
{
    // A chain of six nodes, d0 to d5, goes two levels past the deepest class, so d4 and d5 must
    // both stay at help-depth-3.
    auto deep = node("d5");
    HelpNode chain = node("d0", {node("d1", {node("d2", {node("d3", {node("d4", {deep})})})})});
    std::string page = render(page_of("guide", {chain, node("next")}));
    std::string expected;
    // The items are joined into one string and searched for as a whole, so a wrong order, or
    // anything written between two items, fails. The sibling after the chain has to come back to
    // depth 0.
    for (auto [slug, depth] : std::vector<std::pair<std::string, int>>{
             {"d0", 0}, {"d1", 1}, {"d2", 2}, {"d3", 3}, {"d4", 3}, {"d5", 3}, {"next", 0}})
        expected += "<li class=\"help-depth-" + std::to_string(depth) + "\"><a href=\"/dashboard/guide/" + slug +
                    "\">Title " + slug + "</a></li>";
    EXPECT_NE(page.find(expected), std::string::npos) << page;
    EXPECT_NE(page.find("<nav class=\"help-tree\" aria-label=\"" + t("help-contents") + "\">"), std::string::npos);
}

TEST(HelpPageRender, EveryNodeWithTheShownSlugIsMarkedAndNoneWhenAbsent)
{
    // The slug b sits once below a and once at the top, both marked as current, so two marks are
    // expected.
    std::string twice = render(page_of("guide", {node("a", {node("b", {}, true)}), node("b", {}, true)}));
    // The pattern runs on to the link's title, which keeps the marked entry of the account menu
    // out of the count.
    EXPECT_EQ(count(twice, "aria-current=\"page\">Title b</a>"), 2u);
    std::string absent = render(page_of("guide", {node("a"), node("b")}));
    EXPECT_EQ(count(absent, "\">Title a</a>"), 1u);
    // The search names the tree link's address, because the account menu carries an aria-current
    // of its own on the same page.
    EXPECT_EQ(absent.find("href=\"/dashboard/guide/a\" aria-current"), std::string::npos);
    std::string empty = render(page_of("guide", {}));
    // An empty tree still gives the nav and an empty list, and the article beside it is shown as
    // usual.
    EXPECT_NE(empty.find("\">\n<ul>\n</ul>\n</nav>"), std::string::npos) << empty;
    EXPECT_NE(empty.find("<h2 class=\"app-heading\">Getting started</h2>"), std::string::npos);
}

TEST(HelpPageRender, LeadAndLanguageNoticeOnlyWhenGiven)
{
    auto page = page_of("guide", {node("a")});
    std::string plain = render(page);
    EXPECT_EQ(plain.find("page-lead"), std::string::npos);
    EXPECT_EQ(plain.find(t("help-fallback-language")), std::string::npos);
    // An empty summary is still a summary: the lead paragraph is written with nothing in it.
    // Whether the value is set decides, not whether it has text.
    page.summary = "";
    page.fallback_language = true;
    std::string both = render(page);
    EXPECT_NE(both.find("<p class=\"page-lead\"></p>"), std::string::npos);
    EXPECT_NE(both.find("<p role=\"status\">" + t("help-fallback-language") + "</p>"), std::string::npos);
}

TEST(HelpPageRender, ContentCutAtThePagesLimitsEndsWithTheNote)
{
    auto page = page_of("guide", {node("a")});
    EXPECT_EQ(render(page).find(t("help-too-large")), std::string::npos);
    page.content_too_large = true;
    std::string cut = render(page);
    // The note is expected straight after the content's closing div, and the content itself is
    // written in full as the page holds it.
    EXPECT_NE(cut.find("<div class=\"cms-content\">" + page.content_html + "</div>\n<p role=\"status\">" +
                       t("help-too-large") + "</p>"),
              std::string::npos)
        << cut;
}

// Covers each place a value lands: the document title, heading, link address, link text and lead.
// The quote in the slug a"b becomes &#34; inside the href, where a raw one would end the
// attribute. The content is already HTML, so escaping it again would turn its &amp; into visible
// text.
TEST(HelpPageRender, ValuesAreEscapedButTheContentIsWrittenAsItIs)
{
    auto page = page_of("support", {HelpNode{"a\"b", "<T & 'q'>", {}, false}});
    page.title = "A & <B> \"c\" 'd'";
    page.summary = "<lead>";
    std::string shown = render(page);
    const std::string title = "A &#38; &#60;B&#62; &#34;c&#34; &#39;d&#39;";
    EXPECT_NE(shown.find("<title>" + title + " · " + t("nav-support") + " · Marrowfin</title>"), std::string::npos)
        << shown;
    EXPECT_NE(shown.find("<h2 class=\"app-heading\">" + title + "</h2>"), std::string::npos);
    EXPECT_NE(shown.find("<a href=\"/dashboard/support/a&#34;b\">&#60;T &#38; &#39;q&#39;&#62;</a>"),
              std::string::npos);
    EXPECT_NE(shown.find("<p class=\"page-lead\">&#60;lead&#62;</p>"), std::string::npos);
    EXPECT_NE(shown.find("<div class=\"cms-content\"><p class=\"x\">Hello &amp; <b>welcome</b></p></div>"),
              std::string::npos);
}

TEST(HelpPageRender, GuideAndSupportDifferInHeadingLinkBaseAndAccountEntry)
{
    std::string guide = render(page_of("guide", {node("a")}));
    std::string support = render(page_of("support", {node("a")}));
    EXPECT_NE(guide.find("<h1 class=\"page-title\">" + t("nav-guide") + "</h1>"), std::string::npos);
    EXPECT_NE(support.find("<h1 class=\"page-title\">" + t("nav-support") + "</h1>"), std::string::npos);
    EXPECT_NE(guide.find("href=\"/dashboard/guide/a\""), std::string::npos);
    EXPECT_NE(support.find("href=\"/dashboard/support/a\""), std::string::npos);
    // No node of this tree is current, so the one mark on the page belongs to the account menu's
    // entry.
    EXPECT_EQ(count(guide, "aria-current=\"page\""), 1u);
    EXPECT_NE(guide.find("href=\"/dashboard/guide\" class=\"menu-item\" aria-current=\"page\""), std::string::npos)
        << guide;
    EXPECT_NE(support.find("href=\"/dashboard/support\" class=\"menu-item\" aria-current=\"page\""),
              std::string::npos);
}

} // namespace
