/*
 * Checks the exact text that html::write puts into an HtmlOut for texts, characters, numbers and
 * base::Result values, and then what html::render makes of a small hand-written template. Most
 * success cases go through written(), which takes a new HtmlOut per call, so neither text nor
 * failure carries over to the next one. The failure cases hold their own HtmlOut because they read
 * its error afterwards. The render tests pass render_card to html::render and compare the captured
 * log lines as well as the page.
 */
#include "html/write.h"

#include "html/render.h"
#include "html/tests/captured_log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <list>
#include <ranges>
#include <string>
#include <variant>
#include <vector>

namespace {

struct NotFound {
    std::string to_string() const { return "no such item"; }
};
struct Broken {
    std::string to_string() const { return "broken value"; }
};

// The encoding comes before T so that a test can name it alone, as in
// written<html::Encoding::raw>(42), and leave T to deduction. The place stays Place::value, so no
// direction markup is added.
template <html::Encoding encoding = html::Encoding::escaped, typename T>
std::string written(const T& value)
{
    html::HtmlOut out;
    EXPECT_TRUE(html::write<encoding>(out, value));
    EXPECT_FALSE(out.failed());
    return std::string(out.text());
}

TEST(Write, TextsAreEscapedInEveryForm)
{
    const std::string text = "a<b";
    EXPECT_EQ(written(text), "a&#60;b");
    EXPECT_EQ(written(std::string_view(text)), "a&#60;b");
    // T is char[4] here, not a pointer, so write skips the null test and takes the branch for
    // types convertible to std::string_view.
    EXPECT_EQ(written("a<b"), "a&#60;b");
    const char* pointer = "'";
    EXPECT_EQ(written(pointer), "&#39;");
    EXPECT_EQ(written('&'), "&#38;");
}

TEST(Write, EncodingsDifferOnlyInHowTextIsWritten)
{
    const std::string text = "<i>\"x\"</i>";
    EXPECT_EQ(written<html::Encoding::raw>(text), "<i>\"x\"</i>");
    EXPECT_EQ(written(text), "&#60;i&#62;&#34;x&#34;&#60;/i&#62;");
    EXPECT_EQ(written<html::Encoding::raw>(42), "42");
}

TEST(Write, NumbersInShortestDecimalForm)
{
    EXPECT_EQ(written(0), "0");
    // The two longest integers take 20 characters each, within the 64 bytes of put_number.
    EXPECT_EQ(written(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(written(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(written(0.1), "0.1");
    EXPECT_EQ(written(-2.5f), "-2.5");
    // std::to_chars picks the shorter notation: 5 characters here against 22 digits written out.
    EXPECT_EQ(written(1e21), "1e+21");
}

TEST(Write, ResultWritesItsValueOrFailsTheRender)
{
    using Value = base::Result<std::string, std::variant<NotFound, Broken>>;
    EXPECT_EQ(written(Value("<ok>")), "&#60;ok&#62;");

    html::HtmlOut out;
    out.write_raw("<p>");
    // The error is a std::variant without a to_string() of its own, so error_text visits it and
    // asks the Broken inside.
    EXPECT_FALSE(html::write(out, Value(base::unexpected(Broken{}))));
    EXPECT_TRUE(out.failed());
    EXPECT_EQ(out.error(), "broken value");
    // Only the first failure is kept.
    EXPECT_FALSE(html::write(out, Value(base::unexpected(NotFound{}))));
    EXPECT_EQ(out.error(), "broken value");

    html::HtmlOut text_error;
    EXPECT_FALSE(html::write(text_error, base::Result<int, std::string>(base::unexpected(std::string("bad")))));
    EXPECT_EQ(text_error.error(), "bad");
}

TEST(Write, NullTextPointerFailsTheRender)
{
    html::HtmlOut out;
    const char* pointer = nullptr;
    // write must test the pointer before it makes a std::string_view, whose constructor would read
    // through it to find the length.
    EXPECT_FALSE(html::write(out, pointer));
    EXPECT_EQ(out.error(), "a template wrote a null text pointer");
}

TEST(Loop, KnowsFirstLastAndLength)
{
    const html::Loop only(0, 1);
    EXPECT_TRUE(only.first);
    EXPECT_TRUE(only.last);
    const html::Loop middle(1, 3);
    EXPECT_EQ(middle.index0, 1u);
    EXPECT_EQ(middle.index, 2u);
    EXPECT_FALSE(middle.first);
    EXPECT_FALSE(middle.last);
    EXPECT_TRUE(html::Loop(2, 3).last);

    EXPECT_EQ(html::range_length(std::vector<int>{1, 2, 3}), 3u);
    EXPECT_EQ(html::range_length(std::list<int>{1, 2}), 2u);
    // A filter view does not know its size, so range_length walks it once and counts 1, 3 and 5.
    // It is passed as a non-const lvalue because a filter view cannot be iterated when const.
    auto odd = std::vector<int>{1, 2, 3, 5} | std::views::filter([](int n) { return n % 2 == 1; });
    EXPECT_EQ(html::range_length(odd), 3u);
}

using html::testing::CapturedLog;

struct Card {
    std::string title;
    base::Result<std::string, Broken> score;
};

// Follows the contract of write: once a call returns false, the template returns and adds nothing
// more.
void render_card(const Card& v, html::HtmlOut& out)
{
    out.write_raw("<h1>");
    if (!html::write(out, v.title))
        return;
    out.write_raw("</h1><p>");
    if (!html::write(out, v.score))
        return;
    out.write_raw("</p>");
}

TEST(Render, ReturnsTheWholePage)
{
    CapturedLog log;
    auto page = html::render(render_card, Card{"A&B", std::string("7")});
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(*page, "<h1>A&#38;B</h1><p>7</p>");
    EXPECT_TRUE(log.lines().empty());
}

TEST(Render, FailureDropsThePartialTextAndLogsOnce)
{
    CapturedLog log;
    auto page = html::render(render_card, Card{"A&B", base::unexpected(Broken{})});
    ASSERT_FALSE(page.has_value());
    EXPECT_EQ(page.error().to_string(), "broken value");
    // By the time the score fails, the heading and "<p>" are already written. Comparing the whole
    // vector also catches a second log line.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"error web.page: template failed to render error=broken value\n"});
}

} // namespace
