// What a render makes of text that would make a page too large, and of a request that is abandoned on the way:
// the page ends with what fits, whole blocks only, and a stop ends the work without its output.
#include "content/markdown/html.h"
#include "content/media.h"
#include "content/render.h"
#include "content/tests/large_markdown.h"

#include "test-support/weighing.h"

#include <gtest/gtest.h>

#include <memory>
#include <stop_token>
#include <string>
#include <vector>

namespace {

namespace block = contract::block;
using content::Ending;
using content::markdown::to_html;
using content_test::count;
using content_test::table;
using content_test::table_of_short_rows;

const content::CutNote cut_note = [](std::uint64_t left_out) { return std::to_string(left_out) + " more"; };

struct TableCase {
    std::string name;
    std::string markdown;
    Ending ending;
    std::size_t cells; // written when whole
};

std::vector<TableCase> table_cases()
{
    return {
        // A real page's table is written whole.
        {"TableOfAPage", table(200, 200, "a"), Ending::whole, 201 * 200},
        // Each row of a few bytes, but more markdown than a page hands to the parser: refused before the parse.
        {"RowsPastTheTextLimit", table(40'000, 2, "aa"), Ending::too_large, 0},
        // Rows of two bytes given a cell for each of 400 columns: a few KB of text asking for some 130 MB of tree,
        // stopped as the parse's heap passes its limit.
        {"ShortRowsPastTheHeapLimit", table_of_short_rows(1'000, 400), Ending::too_large, 0},
        // A line of more '|' than a line may hold (a row of 512 cells has 513): a row costs the square of its cells.
        {"RowOfTooManyCells", table(2, 512, "a"), Ending::too_large, 0},
        {"RowOfAsManyCellsAsALineMayHold", table(2, 511, "a"), Ending::whole, 3 * 511},
    };
}

class MarkdownTables : public ::testing::TestWithParam<TableCase> {};

TEST_P(MarkdownTables, AreWrittenWholeOrNotAtAll)
{
    const TableCase& c = GetParam();
    content::markdown::Html html = to_html(c.markdown);
    EXPECT_EQ(html.ending, c.ending);
    EXPECT_EQ(count(html.html, "<td>") + count(html.html, "<th>"), c.cells);
}

INSTANTIATE_TEST_SUITE_P(Texts, MarkdownTables, ::testing::ValuesIn(table_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(MarkdownLimits, ATableOfShortRowsStopsNearItsHeapLimit)
{
    WEIGHS_MEMORY();
    // 8,000 rows of one letter under 500 columns: four million cells, some GiB of tree if parsed whole.
    const std::string markdown = table_of_short_rows(8'000, 500);
    test_support::reset_peak();
    const long before = test_support::peak_kib();
    EXPECT_EQ(to_html(markdown).ending, Ending::too_large);
    EXPECT_LT(test_support::peak_kib() - before, 512L * 1024)
        << "the heap limit and one row's cells, with the allocator's own";
}

// A request's stop, as its time limit fires it. On the heap: g++ 12 takes a stop source made on the stack for one
// read before it is made (-Wmaybe-uninitialized).
class RequestStop {
public:
    std::stop_token token() const { return source_->get_token(); }
    void fire() const { source_->request_stop(); }

private:
    std::unique_ptr<std::stop_source> source_ = std::make_unique<std::stop_source>();
};

TEST(MarkdownLimits, AStopEndsTheRenderWithoutItsOutput)
{
    RequestStop stop;
    stop.fire();
    content::markdown::Html html = to_html(table(2'000, 20, "a"), {}, stop.token());
    EXPECT_EQ(html.ending, Ending::cancelled);
    EXPECT_TRUE(html.html.empty());
}

// A lookup that stops the request when the page asks for its first picture, as a time limit passing mid-page.
class StoppingMedia final : public content::MediaLookup {
public:
    explicit StoppingMedia(const RequestStop& stop) : stop_(stop) {}
    std::optional<content::ImageSource> image(const base::Uuid&) const override
    {
        stop_.fire();
        return content::ImageSource{"/media/x", "x", std::nullopt, std::nullopt};
    }
    std::optional<content::VideoPlayback> video(const base::Uuid&) const override { return std::nullopt; }

private:
    const RequestStop& stop_;
};

TEST(RenderLimits, AStopMidPageEndsItCancelledAndParsesNoMore)
{
    RequestStop stop;
    StoppingMedia media(stop);
    std::vector<contract::Block> blocks = {{"p0", block::Paragraph{"before"}}, {"i", block::Image{base::Uuid{}, {}}}};
    for (int i = 0; i < 50; ++i)
        blocks.push_back({"t" + std::to_string(i), block::Paragraph{table(200, 20, "a")}});
    content::RenderedBlocks rendered = content::render_blocks(blocks, media, cut_note, stop.token());
    EXPECT_EQ(rendered.ending, Ending::cancelled);
    EXPECT_TRUE(rendered.html.empty()) << "the answer has gone: nothing is kept for it";
}

struct PageCase {
    std::string name;
    content::PageLimits limits;
    std::vector<contract::Block> blocks;
    std::string html; // what the page keeps
    Ending ending;
};

std::vector<PageCase> page_cases()
{
    const std::string hr = "<hr class=\"cms-divider\">";
    const block::Divider divider;
    const std::string text_600(600, 'x');
    const std::string paragraph_600 = "<div class=\"cms-text\"><p>" + text_600 + "</p>\n</div>";
    return {
        {"AllWithinTheLimits", {}, {{"a", divider}, {"b", divider}}, hr + hr, Ending::whole},
        {"BlocksPastTheirCount", {.blocks = 3}, {{"a", divider}, {"b", divider}, {"c", divider}, {"d", divider}},
         hr + hr + hr, Ending::too_large},
        // The items of a list count as blocks; the list that passes the count is taken back whole.
        {"ItemsPastTheCount",
         {.blocks = 3},
         {{"a", divider}, {"s", block::Steps{{{{"one", "1"}, {"two", "2"}}}}}},
         hr,
         Ending::too_large},
        // The markdown of all the page's texts together.
        {"MarkdownPastThePagesText",
         {.markdown_bytes = 1'000},
         {{"p", block::Paragraph{text_600}}, {"q", block::Paragraph{text_600}}},
         paragraph_600,
         Ending::too_large},
        // A text of the service's longer than the room left is refused before it is escaped.
        {"HeadingPastThePagesBytes",
         {.page_bytes = 1'000},
         {{"a", divider}, {"h", block::Heading{2, std::string(2'000, '&')}}},
         hr,
         Ending::too_large},
        // Escaped, a text can pass the room left that it fitted as it was.
        {"EscapedHeadingPastThePagesBytes",
         {.page_bytes = 1'000},
         {{"a", divider}, {"h", block::Heading{2, std::string(500, '&')}}},
         hr,
         Ending::too_large},
        {"MarkdownHtmlPastThePagesBytes",
         {.page_bytes = 1'000},
         {{"a", divider}, {"p", block::Paragraph{std::string(300, '&')}}},
         hr,
         Ending::too_large},
        // The direction each block of a right-to-left text is given counts against the room as the rest does: 60
        // paragraphs fit the room as the markdown writes them, and not with it.
        {"DirectedMarkdownPastThePagesBytes",
         {.page_bytes = 1'000},
         {{"a", divider}, {"p", block::Paragraph{[] {
              std::string text;
              for (int i = 0; i < 60; ++i)
                  text += "\u0644\n\n";
              return text;
          }()}}},
         hr,
         Ending::too_large},
    };
}

class PageLimits : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageLimits, EndThePageAfterTheLastWholeBlockThatFits)
{
    const PageCase& c = GetParam();
    content::PageMedia media({});
    content::RenderedBlocks rendered = content::render_blocks(c.blocks, media, cut_note, {}, c.limits);
    EXPECT_EQ(rendered.ending, c.ending);
    EXPECT_EQ(rendered.html, c.html);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageLimits, ::testing::ValuesIn(page_cases()),
                         [](const auto& info) { return info.param.name; });

} // namespace
