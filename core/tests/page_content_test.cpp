// A content page's blocks as the page shows them: cut where the page would be too large, with its links pointed at
// the site, and nothing at all once the request has been abandoned.
#include "core/content/page_content.h"
#include "core/tests/languages.h"

#include "content/media.h"
#include "content/tests/large_markdown.h"
#include "contract/client/answer.h"
#include "contract/content.h"

#include <gtest/gtest.h>

#include <memory>
#include <stop_token>
#include <string>
#include <vector>

namespace {

namespace block = contract::block;

const i18n::Localizer& english()
{
    static const std::shared_ptr<const i18n::Localizer> texts = test::english_localizer();
    return *texts;
}

TEST(PageContent, AMillionRowTableIsCutAfterWhatFitsAndThePageSaysSo)
{
    // The table of a 9 MB answer: far more markdown than a page hands to the parser.
    contract::CutList<contract::Block> blocks{{{"a", block::Paragraph{"[guide](/guide/x)"}},
                                               {"t", block::Paragraph{content_test::table(1'000'000, 2, "aa")}},
                                               {"b", block::Paragraph{"after"}}}};
    content::PageMedia media({});
    std::optional<content::PageContent> shown = content::page_content(blocks, media, english(), "https://site.test", {});
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->too_large);
    EXPECT_EQ(shown->html, "<div class=\"cms-text\"><p><a href=\"https://site.test/guide/x\" target=\"_blank\" "
                           "rel=\"noopener noreferrer\">guide</a></p>\n</div>");
}

// A page of more blocks than the answer's reader keeps shows those it kept and says that the page is too large to
// show, as a page cut at its own limits does: the blocks past the reader's were dropped with a line in the log alone.
TEST(PageContent, BlocksPastWhatTheAnswerKeepsCutThePageAndItSaysSo)
{
    struct Case {
        const char* name;
        std::size_t blocks;
        bool too_large;
    };
    const Case cases[] = {
        {"AtTheReadersLimit", contract::most_blocks, false},
        {"OnePast", contract::most_blocks + 1, true},
        {"FarPast", 100'003, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string answer = R"({"section": "guide", "slug": "long", "title": "Long", "blocks": [)";
        for (std::size_t n = 0; n < c.blocks; ++n)
            answer += (n == 0 ? "" : ",") + std::string(R"({"id": "b", "type": "divider"})");
        answer += R"(], "locale": "en", "locales": ["en"], "version": 1, "published_at": "2025-02-21T09:00:00Z"})";
        auto page = contract::client::decode_body<contract::ContentPage>(answer);
        ASSERT_TRUE(page.has_value());
        content::PageMedia media({});
        std::optional<content::PageContent> shown = content::page_content(page->blocks, media, english(), "https://site.test", {});
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->too_large, c.too_large);
        EXPECT_EQ(content_test::count(shown->html, "<hr"), contract::most_blocks < c.blocks ? contract::most_blocks : c.blocks);
    }
}

// A steps or questions block of more items than the answer's reader keeps shows those it kept and ends the page
// there with the note that it is too large to show: the items past them were dropped with a line in the log alone,
// and the blocks after it would read as if the block were whole.
TEST(PageContent, ItemsPastWhatTheAnswerKeepsEndThePageAfterTheirBlockAndItSaysSo)
{
    struct Case {
        const char* name;
        const char* type;
        std::size_t items;
        std::size_t shown;
        bool too_large;
    };
    const Case cases[] = {
        {"StepsAtTheReadersLimit", "steps", 200, 200, false},
        {"StepsOnePast", "steps", 201, 200, true},
        {"StepsFarPast", "steps", 20'000, 200, true},
        {"QuestionsAtTheReadersLimit", "faq", 500, 500, false},
        {"QuestionsOnePast", "faq", 501, 500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool steps = std::string_view(c.type) == "steps";
        std::string answer = R"({"section": "guide", "slug": "long", "title": "Long", "blocks": [{"id": "l", "type": ")" +
                             std::string(c.type) + R"(", "items": [)";
        for (std::size_t n = 0; n < c.items; ++n)
            answer += std::string(n == 0 ? "" : ",") +
                      (steps ? R"({"title": "Step", "text": "Do"})" : R"({"question": "Why", "answer": "So"})");
        answer += R"(]}, {"id": "after", "type": "divider"}], "locale": "en", "locales": ["en"], "version": 1, )"
                  R"("published_at": "2025-02-21T09:00:00Z"})";
        auto page = contract::client::decode_body<contract::ContentPage>(answer);
        ASSERT_TRUE(page.has_value());
        content::PageMedia media({});
        std::optional<content::PageContent> shown = content::page_content(page->blocks, media, english(), "https://site.test", {});
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->too_large, c.too_large);
        EXPECT_EQ(content_test::count(shown->html, steps ? "<li>" : "<details>"), c.shown);
        EXPECT_EQ(content_test::count(shown->html, "<hr"), c.too_large ? 0u : 1u) << "the block after it";
    }
}

TEST(PageContent, NothingIsShownOnceTheRequestIsAbandoned)
{
    // On the heap: g++ 12 takes a stop source made on the stack for one read before it is made.
    auto stop = std::make_unique<std::stop_source>();
    stop->request_stop();
    contract::CutList<contract::Block> blocks{{{"a", block::Paragraph{"text"}}}};
    content::PageMedia media({});
    EXPECT_EQ(content::page_content(blocks, media, english(), "https://site.test", stop->get_token()), std::nullopt);
}

} // namespace
