/*
 * Checks the exact HTML that content::render_blocks writes for lists of content blocks, and how
 * escape_html treats single characters. Each row of cases() pairs a list of blocks with the whole
 * markup expected of it, and one parameterised test renders the list and compares the two strings.
 * Image and video blocks carry only an id, which is looked up in a PageMedia made from page_media,
 * so a block and the list must agree on both the id and the kind. The media list and cut_note are
 * shared constants, so the tests depend on no order among themselves.
 */
#include "content/render.h"

#include "content/escape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace block = contract::block;
using contract::Block;
using contract::MediaKind;
using contract::MediaRef;

// Takes the value of the parse at once, so only well-formed ids may be passed. It runs while the
// namespace's constants are initialised, which happens in the order they are written: the ids must
// stay above page_media, which is built from them.
base::Uuid uuid(std::string_view text)
{
    return base::Uuid::parse(text).value();
}

// Listed with neither width nor height, and with quotes, an ampersand and angle brackets in its
// alt text, so that an image of it shows the escaping inside an attribute.
const base::Uuid picture_id = uuid("6f9619ff-8b86-d011-b42d-00c04fc964ff");
// The picture with both dimensions, 640 by 360: its image carries the width and height attributes.
const base::Uuid sized_picture_id = uuid("00000000-0000-4000-8000-000000000002");
// Has a width of 640 and no height. One dimension alone is not written, so its image has neither
// attribute.
const base::Uuid half_sized_picture_id = uuid("00000000-0000-4000-8000-000000000003");
// The video with a poster and two sources. The sources are written in the order of the list, 720p
// before 1080p, and the ampersand in the poster's address is escaped. An image block naming this
// id writes nothing, since the kind differs.
const base::Uuid clip_id = uuid("00000000-0000-4000-8000-000000000004");
// A video with no poster and no sources still gets its figure and an empty video element; it is
// not left out as an unknown id is.
const base::Uuid bare_clip_id = uuid("00000000-0000-4000-8000-000000000005");
// Must stay out of page_media: it stands for a block whose media the page was not given.
const base::Uuid unknown_id = uuid("00000000-0000-4000-8000-0000000000ff");

// The media list of one page: two entries share an id with another kind, so that the lookup must check kinds.
const std::vector<MediaRef> page_media = {
    {picture_id, MediaKind::image, std::nullopt, std::nullopt, "A \"map\" & <plan>", std::nullopt, {}, std::nullopt},
    {sized_picture_id, MediaKind::image, 640, 360, "sized", std::nullopt, {}, std::nullopt},
    {half_sized_picture_id, MediaKind::image, 640, std::nullopt, "half", std::nullopt, {}, std::nullopt},
    {clip_id, MediaKind::video, std::nullopt, std::nullopt, "", "https://cdn.test/p.jpg?a=1&b=2",
     {{"720p", "https://cdn.test/720.mp4"}, {"1080p", "https://cdn.test/1080.mp4"}}, 30},
    {bare_clip_id, MediaKind::video, std::nullopt, std::nullopt, "", std::nullopt, {}, std::nullopt},
};

// One row of the table: the blocks to render and what they must become.
struct Case {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest asks.
    std::string name;
    // The first member of each block is its id. A heading writes it into its id attribute after
    // "b-", so block "h" gives "b-h".
    std::vector<Block> blocks;
    // Compared as a whole, so the order of attributes, each newline after a markdown paragraph and
    // the lack of one between blocks all count.
    std::string html;
};

// Builds the table afresh for its caller. A new kind of block, or a new choice inside one, is
// covered by adding a row; the test below needs no change. Rows that expect a block to be left out
// put dividers around it or expect an empty string, so that a stray wrapper would show.
std::vector<Case> cases()
{
    // Some rows work as pairs around a choice. Heading level 3 gives h3, while 0, 1, 4 and 255 all
    // fall to h2. A title of a no-break space and a space counts as blank and writes no title, yet
    // a caption with text in it keeps its outer spaces. Of the two button addresses with a quote
    // in them, the one with a space inside becomes "#", and the one without is kept with its
    // quotes escaped. An uncut caption stands directly in its figcaption; a cut one is put in a
    // paragraph, with the note in a second.
    return {
        {"EmptyList", {}, ""},
        {"EmptyParagraph", {{"p", block::Paragraph{""}}}, R"(<div class="cms-text"></div>)"},
        {"Paragraph", {{"p", block::Paragraph{"Hello *there*"}}},
         "<div class=\"cms-text\"><p>Hello <em>there</em></p>\n</div>"},
        {"HeadingLevelThree", {{"h", block::Heading{3, "Aim"}}}, R"(<h3 id="b-h" class="cms-heading">Aim</h3>)"},
        {"HeadingOtherLevels",
         {{"a", block::Heading{0, "x"}}, {"b", block::Heading{1, "x"}}, {"c", block::Heading{4, "x"}},
          {"d", block::Heading{255, "x"}}},
         R"(<h2 id="b-a" class="cms-heading">x</h2><h2 id="b-b" class="cms-heading">x</h2>)"
         R"(<h2 id="b-c" class="cms-heading">x</h2><h2 id="b-d" class="cms-heading">x</h2>)"},
        {"HeadingEscapesIdAndText", {{"x\"><script>", block::Heading{2, "Tom & Jerry's <b>"}}},
         R"(<h2 id="b-x&quot;&gt;&lt;script&gt;" class="cms-heading">Tom &amp; Jerry&#39;s &lt;b&gt;</h2>)"},
        {"ImageWithoutSizeOrCaption", {{"i", block::Image{picture_id, std::nullopt}}},
         R"(<figure class="cms-image"><img src="/media/6f9619ff-8b86-d011-b42d-00c04fc964ff" )"
         R"(alt="A &quot;map&quot; &amp; &lt;plan&gt;" loading="lazy"></figure>)"},
        {"ImageWithSizeAndCaption", {{"i", block::Image{sized_picture_id, contract::ShownText{" Smoke <lineup> "}}}},
         R"(<figure class="cms-image"><img src="/media/00000000-0000-4000-8000-000000000002" alt="sized" )"
         R"(width="640" height="360" loading="lazy"><figcaption> Smoke &lt;lineup&gt; </figcaption></figure>)"},
        {"ImageWithOneDimensionWritesNeither", {{"i", block::Image{half_sized_picture_id, contract::ShownText{""}}}},
         R"(<figure class="cms-image"><img src="/media/00000000-0000-4000-8000-000000000003" alt="half" )"
         R"(loading="lazy"></figure>)"},
        {"ImageOfAVideoOrNoEntryIsLeftOut",
         {{"a", block::Divider{}}, {"i", block::Image{clip_id, contract::ShownText{"c"}}}, {"j", block::Image{unknown_id, contract::ShownText{"c"}}},
          {"b", block::Divider{}}},
         R"(<hr class="cms-divider"><hr class="cms-divider">)"},
        {"VideoWithPosterAndCaption", {{"v", block::Video{clip_id, contract::ShownText{"Retake"}}}},
         R"(<figure class="cms-video"><video controls preload="metadata" poster="https://cdn.test/p.jpg?a=1&amp;b=2">)"
         R"(<source src="https://cdn.test/720.mp4" type="video/mp4" data-quality="720p">)"
         R"(<source src="https://cdn.test/1080.mp4" type="video/mp4" data-quality="1080p">)"
         R"(</video><figcaption>Retake</figcaption></figure>)"},
        {"VideoWithoutPosterOrSources", {{"v", block::Video{bare_clip_id, contract::ShownText{" \t"}}}},
         R"(<figure class="cms-video"><video controls preload="metadata"></video></figure>)"},
        {"VideoOfAnImageIsLeftOut", {{"v", block::Video{picture_id, std::nullopt}}}, ""},
        {"CalloutWithTitle", {{"c", block::Callout{contract::CalloutTone::warning, "Mind <this>", "Be **quick**"}}},
         R"(<aside class="cms-callout cms-callout--warning"><p class="cms-callout__title">Mind &lt;this&gt;</p>)"
         "<div class=\"cms-text\"><p>Be <strong>quick</strong></p>\n</div></aside>"},
        {"CalloutBlankOrNoTitle",
         {{"c", block::Callout{contract::CalloutTone::tip, "\xC2\xA0 ", ""}},
          {"d", block::Callout{contract::CalloutTone::info, std::nullopt, ""}}},
         R"(<aside class="cms-callout cms-callout--tip"><div class="cms-text"></div></aside>)"
         R"(<aside class="cms-callout cms-callout--info"><div class="cms-text"></div></aside>)"},
        {"Steps", {{"s", block::Steps{{{{"One & two", "Go"}, {"Three", ""}}}}}},
         R"(<ol class="cms-steps"><li><p class="cms-steps__title">One &amp; two</p>)"
         "<div class=\"cms-text\"><p>Go</p>\n</div></li>"
         R"(<li><p class="cms-steps__title">Three</p><div class="cms-text"></div></li></ol>)"},
        {"NoSteps", {{"s", block::Steps{}}}, R"(<ol class="cms-steps"></ol>)"},
        {"Faq", {{"f", block::Faq{{{{"Why \"this\"?", "Because."}}}}}},
         R"(<div class="cms-faq"><details><summary>Why &quot;this&quot;?</summary>)"
         "<div class=\"cms-text\"><p>Because.</p>\n</div></details></div>"},
        {"NoQuestions", {{"f", block::Faq{}}}, R"(<div class="cms-faq"></div>)"},
        {"ButtonSiteRelative", {{"b", block::Button{"Open", "/arenas?x=1&y=2", contract::ButtonStyle::primary}}},
         R"(<p class="cms-button-row"><a class="cms-button cms-button--primary" href="/arenas?x=1&amp;y=2">)"
         R"(Open</a></p>)"},
        {"ButtonKeepsSpacesAround",
         {{"b", block::Button{"<Go>", " https://a.test/ ", contract::ButtonStyle::secondary}}},
         R"(<p class="cms-button-row"><a class="cms-button cms-button--secondary" href=" https://a.test/ ">)"
         R"(&lt;Go&gt;</a></p>)"},
        {"ButtonRefusedAddress", {{"b", block::Button{"x", "javascript:alert(1)", contract::ButtonStyle::primary}}},
         R"(<p class="cms-button-row"><a class="cms-button cms-button--primary" href="#">x</a></p>)"},
        {"ButtonQuoteInAddress", {{"b", block::Button{"x", "/a\" onclick=\"evil()", contract::ButtonStyle::primary}}},
         R"(<p class="cms-button-row"><a class="cms-button cms-button--primary" href="#">x</a></p>)"},
        {"ButtonQuoteWithoutSpace", {{"b", block::Button{"x", "/a\"onclick='evil()'", contract::ButtonStyle::primary}}},
         R"(<p class="cms-button-row"><a class="cms-button cms-button--primary" )"
         R"(href="/a&quot;onclick=&#39;evil()&#39;">x</a></p>)"},
        {"Divider", {{"d", block::Divider{}}}, R"(<hr class="cms-divider">)"},
        // A caption its reader cut says after it, inside the caption, how much of it is left out.
        {"CutCaptionsAreFollowedByTheirNote",
         {{"i", block::Image{sized_picture_id, contract::ShownText{"Smoke <l\u2026", 1'234'567}}},
          {"v", block::Video{bare_clip_id, contract::ShownText{"Retake\u2026", 5}}}},
         R"(<figure class="cms-image"><img src="/media/00000000-0000-4000-8000-000000000002" alt="sized" )"
         R"(width="640" height="360" loading="lazy"><figcaption><p>Smoke &lt;l…</p>)"
         R"(<p class="text-sm leading-6 text-fg-muted">1234567 &lt;more&gt;</p></figcaption></figure>)"
         R"(<figure class="cms-video"><video controls preload="metadata"></video><figcaption><p>Retake…</p>)"
         R"(<p class="text-sm leading-6 text-fg-muted">5 &lt;more&gt;</p></figcaption></figure>)"},
        // A text of a right-to-left script takes its direction from its own letters: the element that holds it
        // alone says so, and each block of its markdown does, the left-to-right ones among them too.
        {"RightToLeftTexts",
         {{"h", block::Heading{2, "\u0645\u0631\u062D\u0628\u0627"}},
          {"f", block::Faq{{{{"\u0644\u0645\u0627\u0630\u0627?", "Why\n\n- \u0644\u0627\n\n> \u0646\u0639\u0645"}}}}},
          {"b", block::Button{"\u0627\u0644\u0639\u0628", "/a", contract::ButtonStyle::primary}},
          {"v", block::Video{bare_clip_id, contract::ShownText{"\u0627\u0644\u0645\u0648\u0642\u0639\u2026", 5}}}},
         "<h2 id=\"b-h\" class=\"cms-heading\" dir=\"auto\">\u0645\u0631\u062D\u0628\u0627</h2>"
         "<div class=\"cms-faq\"><details><summary dir=\"auto\">\u0644\u0645\u0627\u0630\u0627?</summary>"
         "<div class=\"cms-text\"><p dir=\"auto\">Why</p>\n<ul>\n<li dir=\"auto\">\u0644\u0627</li>\n</ul>\n"
         "<blockquote dir=\"auto\">\n<p dir=\"auto\">\u0646\u0639\u0645</p>\n</blockquote>\n</div></details></div>"
         "<p class=\"cms-button-row\"><a class=\"cms-button cms-button--primary\" href=\"/a\" dir=\"auto\">"
         "\u0627\u0644\u0639\u0628</a></p>"
         "<figure class=\"cms-video\"><video controls preload=\"metadata\"></video><figcaption><p dir=\"auto\">"
         "\u0627\u0644\u0645\u0648\u0642\u0639\u2026</p><p class=\"text-sm leading-6 text-fg-muted\">5 &lt;more&gt;</p>"
         "</figcaption></figure>"},
    };
}

// Adds nothing to the base but the parameter: each test gets one Case from GetParam().
class RenderBlocks : public ::testing::TestWithParam<Case> {};

// The note's words, with markup in them to show that they are escaped as every other text is.
const content::CutNote cut_note = [](std::uint64_t left_out) { return std::to_string(left_out) + " <more>"; };

// Passes no stop token and no limits, so the defaults of render_blocks apply, and each row must
// stay small enough for them. Only the html is compared here, not the ending.
TEST_P(RenderBlocks, WritesTheMarkupOfEachKind)
{
    content::PageMedia media(page_media);
    EXPECT_EQ(content::render_blocks(GetParam().blocks, media, cut_note).html, GetParam().html);
}

// The prefix puts these cases in the suite "Blocks/RenderBlocks", apart from the plain TEST of
// suite "RenderBlocks" below. GoogleTest fails tests that share a suite name but not a fixture
// class.
INSTANTIATE_TEST_SUITE_P(Blocks, RenderBlocks, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

// Markdown may normally carry raw HTML through to its output; here it has to come out as text,
// wherever in a block the markdown stands.
TEST(RenderBlocks, MarkdownInsideBlocksNeverCarriesMarkup)
{
    content::PageMedia media(page_media);
    // Three ways in are tried: HTML that forms a block of its own, HTML inside a line, and a
    // link's address. The step repeats the first inside a nested body, with markup in its plain
    // title as well.
    std::vector<Block> blocks = {
        {"p", block::Paragraph{"<script>alert(1)</script>\n\nHi <img src=x onerror=alert(1)> "
                               "[x](javascript:alert(1))"}},
        {"s", block::Steps{{{{"<b>", "<iframe src=\"https://evil.test\">"}}}}},
    };
    std::string html = content::render_blocks(blocks, media, cut_note).html;
    // The script line stands outside any paragraph, since the parser takes it for an HTML block,
    // while the img is inside one. The link keeps its text and loses only its address, which
    // becomes "#".
    EXPECT_EQ(html, "<div class=\"cms-text\">&lt;script&gt;alert(1)&lt;/script&gt;\n"
                    "<p>Hi &lt;img src=x onerror=alert(1)&gt; <a href=\"#\">x</a></p>\n</div>"
                    "<ol class=\"cms-steps\"><li><p class=\"cms-steps__title\">&lt;b&gt;</p>"
                    "<div class=\"cms-text\">&lt;iframe src=&quot;https://evil.test&quot;&gt;\n</div></li></ol>");
}

TEST(EscapeHtml, WritesTheFiveCharactersAsEntities)
{
    EXPECT_EQ(content::escape_html(R"(a"b&c'd<e>f)"), "a&quot;b&amp;c&#39;d&lt;e&gt;f");
    // An entity already in the text is escaped again: its ampersand is treated like any other.
    // Text must therefore pass through escape_html just once. The backtick, the equals sign and
    // the slash stay as they are, so an attribute holding escaped text needs its quotes.
    EXPECT_EQ(content::escape_html("&amp; é \xE2\x80\xA8 `=/"), "&amp;amp; é \xE2\x80\xA8 `=/");
    EXPECT_EQ(content::escape_html(""), "");
}

// A caption or a title of the service's is written without the controls and direction marks no page shows.
TEST(EscapeHtml, LeavesOutControlsAndDirectionMarks)
{
    // The length is given because the NUL after "a" would otherwise end the string; it counts
    // bytes, with three for each direction mark, and must change with the text. The literal is
    // split before "c" and "d", which would be read as further hex digits. Only the escape byte of
    // the colour sequence goes, so "[1m" stays. A carriage return with its newline becomes one
    // newline, as does a lone carriage return, and the tab is kept.
    EXPECT_EQ(content::escape_html(std::string("a\0b\x1b[1m\x07\x7f" "c\xc2\x85" "d\u202e<e>\u2066f\r\ng\rh\ti", 30)),
              "ab[1mcd&lt;e&gt;f\ng\nh\ti");
}

} // namespace
