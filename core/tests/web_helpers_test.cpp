/*
 * Exercises small string helpers of the web layer: checking a path to go back to, reading header
 * values as text, finding the page that belongs to an action's path, and rewriting links in
 * content. Each test feeds literal inputs and compares the whole result, and inputs that must be
 * left alone count as much as those that change. The helpers share no state, so the tests are
 * independent of each other.
 */
#include "core/content/render_link.h"
#include "web/header_text.h"
#include "core/http/page_for_path.h"
#include "web/safe_back_path.h"
#include "contract/client/api_client.h"

#include <gtest/gtest.h>

namespace {

TEST(SafeBackPath, AcceptsOnlyPathsOfThisServer)
{
    // Accepted paths come back unchanged. Encoded slashes are not decoded before the check, and
    // spaces and letters beyond ASCII are allowed.
    for (std::string_view ok : {"/", "/%2F%2F", "/ok space", "/dashboard/sets?map=de_dust2", "/caf\u00e9"}) {
        SCOPED_TRACE(ok);
        EXPECT_EQ(web::safe_back_path(ok), std::string(ok));
    }
    // Browsers read a leading "//" as the start of another host, treat a backslash like a slash,
    // and drop tabs and line breaks, so "/\t/x" would turn into "//x". The control character
    // U+0085 is two bytes in UTF-8, so a test for bytes below 0x20 alone would let it through.
    for (std::string_view bad : {"", "//", "//evil.example", "/a//b", "/a\\b", "/\t/x", "/a\nb", "/a\rb",
                                 "/a\x7f", "/a\u0085", "dashboard", "http://x/"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(web::safe_back_path(bad), std::nullopt);
    }
}

TEST(HeaderText, OnlyVisibleAsciiAndTabsAreText)
{
    // Names match without regard to case. Of two values under the same name the first one added is
    // returned, here "abc" and not "second".
    web::Headers headers;
    headers.add("X-Request-Id", "abc");
    headers.add("x-request-id", "second");
    headers.add("empty", "");
    headers.add("tabbed", "a\tb");
    headers.add("del", "a\x7f");
    headers.add("high", "caf\xc3\xa9");
    EXPECT_EQ(web::request_id(headers), "abc");
    // A header that is present but empty gives an empty string, which callers can tell from the
    // nullopt of a missing one.
    EXPECT_EQ(web::header_text(headers, "EMPTY"), "");
    EXPECT_EQ(web::header_text(headers, "tabbed"), "a\tb");
    // One byte outside the allowed range, be it DEL or part of a UTF-8 letter, makes the whole
    // value count as no text; nothing is cut out or replaced.
    EXPECT_EQ(web::header_text(headers, "del"), std::nullopt);
    EXPECT_EQ(web::header_text(headers, "high"), std::nullopt);
    EXPECT_EQ(web::header_text(headers, "missing"), std::nullopt);
    EXPECT_EQ(web::request_id(web::Headers{}), std::nullopt);

    // The first value counts, as in an answer of the replay host.
    std::vector<contract::client::Header> answer = {
        {"ETag", "\"v1\""}, {"etag", "second"}, {"Content-Range", ""}, {"Last-Modified", "caf\xc3\xa9"}};
    // The same rules hold for the header list of an API answer, which is a plain vector rather
    // than web::Headers.
    EXPECT_EQ(web::header_text(answer, "etag"), "\"v1\"");
    EXPECT_EQ(web::header_text(answer, "content-range"), "");
    EXPECT_EQ(web::header_text(answer, "last-modified"), std::nullopt);
    EXPECT_EQ(web::header_text(answer, "missing"), std::nullopt);
}

TEST(PageForPath, ActionsMapToTheirPage)
{
    struct Case {
        const char* path;
        const char* page;
    };
    // Matching is by case, so "/DASHBOARD/team/x" stays as it is. Some prefixes match without a
    // segment boundary ("/setup/cs2x" gives "/setup/cs2"). A ticket's messages need exactly one
    // non-empty segment for the ticket, so "//messages" and "a/b/messages" come back unchanged.
    // "/dashboard/game/status" is itself a page, while anything below it belongs to
    // "/dashboard/game". A path that no rule covers, such as "/login", is its own page.
    const Case cases[] = {
        {"/dashboard/team/sets/new", "/dashboard/team/sets"},
        {"/dashboard/team/x/leave", "/dashboard/team"},
        {"/DASHBOARD/team/x", "/DASHBOARD/team/x"},
        {"/dashboard/profile/email", "/dashboard/profile"},
        {"/dashboard/tickets", "/dashboard/tickets/new"},
        {"/dashboard/tickets/42/messages", "/dashboard/tickets/42"},
        {"/dashboard/tickets//messages", "/dashboard/tickets//messages"},
        {"/dashboard/tickets/a/b/messages", "/dashboard/tickets/a/b/messages"},
        {"/dashboard/creator/apply", "/dashboard/creator"},
        {"/dashboard/game/launch", "/dashboard/game"},
        {"/dashboard/game/status", "/dashboard/game/status"},
        {"/dashboard/game/status/x", "/dashboard/game"},
        {"/setup/cs2x", "/setup/cs2"},
        {"/setup/server/remote/test", "/setup/server/remote"},
        {"/dashboard/matches/abc/forget", "/dashboard/matches"},
        {"/dashboard/academy-progress/7", "/dashboard/academy"},
        {"/dashboard/connections/valve", "/dashboard/connections"},
        {"/dashboard/arenas/a1/vote", "/dashboard/sets"},
        {"/setup/later", "/setup"},
        {"/dashboard/play", "/dashboard"},
        {"/dashboard/notices/read", "/dashboard"},
        {"/update", "/dashboard"},
        {"/editor/open", "/dashboard"},
        {"/dashboard/sets/abc/save", "/dashboard/sets/abc"},
        {"/dashboard/my-sets/abc/move", "/dashboard/my-sets/abc"},
        {"/dashboard/sets/abc", "/dashboard/sets/abc"},
        {"/dashboard/sets/", "/dashboard/sets/"},
        {"/dashboard/academy/c/l/sources", "/dashboard/academy/c/l"},
        {"/login", "/login"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(web::page_for_path(c.path), c.page);
    }
}

TEST(RenderLink, SiteRelativeLinksPointAtTheSite)
{
    const std::string attrs = " target=\"_blank\" rel=\"noopener noreferrer\"";
    // All slashes at the end of the site's address are dropped before the path is joined on, and
    // the new attributes follow directly after the href.
    EXPECT_EQ(content::render_link("<a href=\"/guide/x\">x</a>", "https://site.example///"),
              "<a href=\"https://site.example/guide/x\"" + attrs + ">x</a>");
    // An address starting with "//" names its own host and is not relative to the site.
    EXPECT_EQ(content::render_link("<a href=\"//cdn.example/x\">", "https://s"), "<a href=\"//cdn.example/x\">");
    // Only an href in double quotes that starts with a single slash is rewritten; absolute links,
    // image sources and single-quoted values pass through.
    EXPECT_EQ(content::render_link("<a href=\"https://x/\"><img src=\"/a.png\"><a href='/b'>", "https://s"),
              "<a href=\"https://x/\"><img src=\"/a.png\"><a href='/b'>");
    // A value whose closing quote is missing is returned untouched, without reading past the end.
    EXPECT_EQ(content::render_link("<a href=\"/open", "https://s"), "<a href=\"/open");
    // The site's address is escaped for use inside an attribute, and every matching link in the
    // text is handled, not just the first.
    EXPECT_EQ(content::render_link("<a href=\"/a\">1</a><a href=\"/b\">2</a>", "https://s?a=1&b=\"2\""),
              "<a href=\"https://s?a=1&amp;b=&quot;2&quot;/a\"" + attrs + ">1</a><a href=\"https://s?a=1&amp;b=&quot;2&quot;/b\"" +
                  attrs + ">2</a>");
    // Fixes the length of the added attributes at 42 bytes: 16 for the target and 26 for the rel.
    EXPECT_EQ(attrs.size(), 42u);
}

// The dashboard's pages are the launcher's own: a content link to one stays in the window, whatever follows the
// path; only what merely begins with the same letters goes to the site.
TEST(RenderLink, DashboardLinksStayInTheLauncher)
{
    const std::string attrs = " target=\"_blank\" rel=\"noopener noreferrer\"";
    // After "/dashboard" may come the end, a slash, a query or a fragment.
    for (std::string_view local : {"/dashboard", "/dashboard/arenas", "/dashboard/tickets/new", "/dashboard?x=1",
                                   "/dashboard#top", "/dashboard/guide/arenas#sets"}) {
        SCOPED_TRACE(local);
        std::string html = "<a class=\"cms-button\" href=\"" + std::string(local) + "\">x</a>";
        // The link must come back byte for byte, so it also gains no target attribute that would
        // open a new window.
        EXPECT_EQ(content::render_link(html, "https://s"), html);
    }
    // The letter after "/dashboard" makes this a different path.
    EXPECT_EQ(content::render_link("<a href=\"/dashboards\">x</a>", "https://s"),
              "<a href=\"https://s/dashboards\"" + attrs + ">x</a>");
    // Each link is decided on its own: a local one does not keep the next from being sent to the
    // site.
    EXPECT_EQ(content::render_link("<a href=\"/dashboard/sets\">1</a><a href=\"/b\">2</a>", "https://s"),
              "<a href=\"/dashboard/sets\">1</a><a href=\"https://s/b\"" + attrs + ">2</a>");
}

} // namespace
