// A content page's blocks as the page shows them: cut where the page would be too large, with its links pointed at
// the site, and nothing at all once the request has been abandoned.
#include "core/content/page_content.h"

#include "content/media.h"
#include "content/tests/large_markdown.h"

#include <gtest/gtest.h>

#include <memory>
#include <stop_token>
#include <vector>

namespace {

namespace block = contract::block;

TEST(PageContent, AMillionRowTableIsCutAfterWhatFitsAndThePageSaysSo)
{
    // The table of a 9 MB answer: far more markdown than a page hands to the parser.
    std::vector<contract::Block> blocks = {{"a", block::Paragraph{"[guide](/guide/x)"}},
                                           {"t", block::Paragraph{content_test::table(1'000'000, 2, "aa")}},
                                           {"b", block::Paragraph{"after"}}};
    content::PageMedia media({});
    std::optional<content::PageContent> shown = content::page_content(blocks, media, "https://site.test", {});
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->too_large);
    EXPECT_EQ(shown->html, "<div class=\"cms-text\"><p><a href=\"https://site.test/guide/x\" target=\"_blank\" "
                           "rel=\"noopener noreferrer\">guide</a></p>\n</div>");
}

TEST(PageContent, NothingIsShownOnceTheRequestIsAbandoned)
{
    // On the heap: g++ 12 takes a stop source made on the stack for one read before it is made.
    auto stop = std::make_unique<std::stop_source>();
    stop->request_stop();
    std::vector<contract::Block> blocks = {{"a", block::Paragraph{"text"}}};
    content::PageMedia media({});
    EXPECT_EQ(content::page_content(blocks, media, "https://site.test", stop->get_token()), std::nullopt);
}

} // namespace
