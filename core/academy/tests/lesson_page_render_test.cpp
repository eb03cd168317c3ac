// The lesson page as its template writes it from a lesson of the service: the player's attributes (the whole
// interface of the player script), the quality choice, the completion form, the neighbours and the programme.
#include "core/academy/lesson/lesson_page.h"
#include "core/academy/templates/lesson.h"
#include "core/academy/views.h"

#include "core/page/render.h"
#include "core/tests/languages.h"

#include "html/tests/escaped.h"

#include <gtest/gtest.h>

namespace {

// This id belongs to the lesson on show. The other one serves both the video and the Intro lesson,
// which does no harm because the tests never look up the video by its id.
const auto lesson_id = base::Uuid::parse("3a4b5c6d-7e8f-4a0b-9c1d-2e3f4a5b6c7d").value();
const auto other_id = base::Uuid::parse("4b5c6d7e-8f90-4b1c-8d2e-3f4a5b6c7d8e").value();

// The static registry is built by the first call and outlives every returned context, so t() and
// render() read the same English texts.
web::page::LanguageContext english()
{
    static auto registry = test::registry_of(test::public_languages());
    return web::page::language_context(registry, "en");
}

// Expected texts go through the same escaping as the page's values. Without it, a text holding an
// apostrophe or an ampersand would never match the rendered markup.
std::string t(std::string_view id)
{
    return html_test::escaped(i18n::localizer::text(*english().localizer, id));
}

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The full lesson that each test starts from and then changes in one or two places: two qualities,
// a saved position, a known length and two modules of one lesson each. It has no neighbours, is
// not completed and shares the page's language, so a test must set those states itself.
contract::LessonView lesson()
{
    contract::LessonView view;
    view.id = lesson_id;
    view.course_slug = "utility";
    view.course_title = "Utility";
    view.slug = "smokes";
    view.title = "Smokes";
    view.locale = "en";
    contract::MediaRef video;
    video.id = other_id;
    video.kind = contract::MediaKind::video;
    video.url = "https://media.example.test/poster.jpg";
    // The first address carries a query with an ampersand, so the sources also show that addresses
    // are escaped inside attributes. Their order matters, since the first is the default quality.
    video.sources = {{"1080p", "https://media.example.test/a.mp4?sig=1&x=2"}, {"720p", "https://media.example.test/b.mp4"}};
    video.duration_seconds = 725;
    view.video = video;
    view.position_seconds = 42;
    // Intro is 59 seconds long and completed, while the shown lesson lasts 3725 seconds and is
    // still open. The two rows therefore cover a length under a minute, one over an hour, and both
    // completion states.
    view.modules.rows = {{"First", {{{other_id, "intro", "Intro", 59, true, false}}}},
                         {"Second", {{{lesson_id, "smokes", "Smokes", 3725, false, false}}}}};
    return view;
}

// Builds the page in two steps: fill_lesson_page derives the values that come from the view, then
// the content and its cut mark are set by hand. This lets a test choose the content without making
// blocks for it.
std::string render(const contract::LessonView& view, std::string content_html = {}, bool content_too_large = false)
{
    routes::academy::LessonPage page;
    page.frame = web::page::page_frame(english(), std::nullopt, "Ola", "/dashboard/academy", "1.4.0", std::nullopt);
    routes::academy::lesson::fill_lesson_page(page, view);
    page.content_html = std::move(content_html);
    page.content_too_large = content_too_large;
    return web::page::render_template(academy::templates::render_lesson, page).value();
}

TEST(LessonPageRender, ThePlayerCarriesEveryAttributeTheScriptReads)
{
    std::string page = render(lesson());
    // The whole opening tag is compared as one string, so a missing, added or reordered attribute
    // fails here. The two texts at its end are the messages the script shows, written into the
    // page already translated.
    EXPECT_TRUE(has(page, "<video controls preload=\"metadata\" playsinline poster=\"https://media.example.test/"
                          "poster.jpg\" data-player data-lesson=\"3a4b5c6d-7e8f-4a0b-9c1d-2e3f4a5b6c7d\" "
                          "data-position=\"42\" data-duration=\"725\" data-completed=\"false\" "
                          "data-sources-url=\"/dashboard/academy/utility/smokes/sources\" "
                          "data-progress-url=\"/dashboard/academy-progress/3a4b5c6d-7e8f-4a0b-9c1d-2e3f4a5b6c7d\" "
                          "data-text-failed=\"" +
                              t("video-failed") + "\" data-text-codec=\"" + t("video-codec-missing") + "\">"))
        << page;
    // The ampersand of the first address must come out as &#38;, and the sources must keep the
    // order of the view.
    EXPECT_TRUE(has(page, "<source src=\"https://media.example.test/a.mp4?sig=1&#38;x=2\" type=\"video/mp4\" "
                          "data-quality=\"1080p\">\n<source src=\"https://media.example.test/b.mp4\" "
                          "type=\"video/mp4\" data-quality=\"720p\">"));
    // The choice is written hidden, with one option per source whose value equals that source's
    // data-quality.
    EXPECT_TRUE(has(page, "<select data-quality hidden class=\"lesson-quality\">\n<option value=\"1080p\">1080p"
                          "</option>\n<option value=\"720p\">720p</option>\n</select>"));
    EXPECT_TRUE(has(page, "<p class=\"text-sm text-danger\" role=\"alert\" data-player-message hidden></p>"));
    // The form posts to the same address as the player's data-progress-url and names this page as
    // the place to return to, so a lesson can be completed without the player.
    EXPECT_TRUE(has(page, "<form method=\"post\" action=\"/dashboard/academy-progress/"
                          "3a4b5c6d-7e8f-4a0b-9c1d-2e3f4a5b6c7d\" role=\"none\">\n<input type=\"hidden\" name=\"completed\" "
                          "value=\"true\">\n<input type=\"hidden\" name=\"return\" "
                          "value=\"/dashboard/academy/utility/smokes\">"));
    EXPECT_TRUE(has(page, "<button type=\"submit\" class=\"app-btn app-btn-primary\" data-complete data-done-text=\"" +
                              t("academy-completed") + "\">" + t("academy-mark-done") + "</button>"));
    EXPECT_TRUE(has(page, "src=\"/assets/js/player.js\""));
    EXPECT_TRUE(has(page, "<title>Smokes · Utility · Marrowfin</title>"));
}

// Takes the optional parts away one at a time and checks that their markup goes too, instead of
// staying behind as empty attributes or elements.
TEST(LessonPageRender, OneSourceNoChoiceNoSourceNoChildrenNoVideoNoPlayer)
{
    auto one = lesson();
    // Only the 1080p source is left. With a single quality there is nothing to choose, so the
    // select must not be written.
    one.video->sources.resize(1);
    one.video->url.reset();
    one.video->duration_seconds.reset();
    std::string single = render(one);
    EXPECT_FALSE(has(single, "data-quality hidden"));
    EXPECT_FALSE(has(single, "poster="));
    EXPECT_FALSE(has(single, "data-duration"));
    auto none = lesson();
    none.video->sources.clear();
    std::string empty = render(none);
    // The codec text ends the opening tag, and the closing tag follows on the next line, which
    // proves that no source element stands between them.
    EXPECT_TRUE(has(empty, t("video-codec-missing") + "\">\n</video>")) << empty;
    auto no_video = lesson();
    no_video.video.reset();
    std::string plain = render(no_video);
    EXPECT_FALSE(has(plain, "lesson-player"));
    // A lesson without a video can still be marked as done.
    EXPECT_TRUE(has(plain, "data-complete"));
}

TEST(LessonPageRender, CompletedLessonAndItsNeighbours)
{
    auto done = lesson();
    done.completed = true;
    done.prev = contract::LessonLink{"intro", "Intro"};
    std::string page = render(done);
    EXPECT_TRUE(has(page, "data-completed=\"true\""));
    // The completed button changes three things at once: its muted class, the disabled attribute,
    // and its label, which now equals the data-done-text.
    EXPECT_TRUE(has(page, "<button type=\"submit\" class=\"app-btn app-btn-muted\" data-complete data-done-text=\"" +
                              t("academy-completed") + "\" disabled>" + t("academy-completed") + "</button>"));
    // Only a previous lesson is set, so the navigation must close right after its link.
    EXPECT_TRUE(has(page, "<a href=\"/dashboard/academy/utility/intro\" class=\"app-btn app-btn-muted\" rel=\"prev\">"
                          "<bdi class=\"sr-only\">" +
                              t("academy-previous") + ": </bdi>Intro</a>\n</nav>"))
        << page;
    auto first = lesson();
    first.next = contract::LessonLink{"flashes", "Flashes"};
    std::string opening = render(first);
    // Without a previous lesson an empty span takes its place before the next link.
    EXPECT_TRUE(has(opening, "aria-label=\"" + t("academy-lessons") + "\">\n<span></span>\n<a href=\"/dashboard/"
                             "academy/utility/flashes\" class=\"app-btn app-btn-primary\" rel=\"next\"><bdi "
                             "class=\"sr-only\">" +
                                 t("academy-next") + ": </bdi>Flashes</a>"))
        << opening;
}

TEST(LessonPageRender, ProgrammeOpensTheShownLessonsModuleAndMarksIt)
{
    std::string page = render(lesson(), "<p>Block &amp; <b>text</b></p>");
    // The first module's tag has no open attribute because the shown lesson is in the second.
    EXPECT_TRUE(has(page, "<details class=\"group app-card\">\n<summary class=\"menu-summary flex items-center "
                          "justify-between gap-3 px-4 py-3 font-bold text-fg hover:bg-inset\">First"))
        << page;
    EXPECT_TRUE(has(page, "<details open class=\"group app-card\">\n<summary class=\"menu-summary flex items-center "
                          "justify-between gap-3 px-4 py-3 font-bold text-fg hover:bg-inset\">Second"));
    // Lengths are not split into hours: 3725 seconds are 62 times 60 plus 5, hence 62:05.
    EXPECT_TRUE(has(page, "<a href=\"/dashboard/academy/utility/smokes\" aria-current=\"page\"><span class=\"min-w-0 "
                          "break-words\">Smokes</span><span class=\"ml-auto text-xs text-fg-muted\">62:05</span></a>"));
    // The done mark follows the length directly, so this match also ties it to Intro, the
    // 59-second lesson.
    EXPECT_TRUE(has(page, "<span class=\"ml-auto text-xs text-fg-muted\">0:59</span><span class=\"lesson-done\">"));
    // The content is already HTML and is written as it is. Escaping it again would turn &amp; into
    // &#38;amp; and show the tags as text.
    EXPECT_TRUE(has(page, "<section class=\"cms-content\"><p>Block &amp; <b>text</b></p></section>"));
    EXPECT_FALSE(has(render(lesson()), "cms-content"));
}

TEST(LessonPageRender, ContentCutAtThePagesLimitsEndsWithTheNote)
{
    // The same content is rendered with and without the cut mark, so the note can depend on the
    // flag alone and not on the length of the text.
    const std::string content = "<p>Part one</p>";
    EXPECT_FALSE(has(render(lesson(), content), t("help-too-large")));
    EXPECT_TRUE(has(render(lesson(), content, true), "<section class=\"cms-content\">" + content +
                                                         "</section>\n<p role=\"status\">" + t("help-too-large") +
                                                         "</p>"));
}

// Puts markup and both kinds of quotes into values that land in element text and in attributes,
// where an unescaped quote would end the attribute early.
TEST(LessonPageRender, MarkupInTitlesQualitiesAndAddressesIsEscaped)
{
    auto hostile = lesson();
    hostile.title = "<b>\"x\" & 'y'</b>";
    hostile.course_title = "<i>";
    hostile.video->sources = {{"<hd>", "https://m.test/\"a\".mp4"}, {"'sd'", "https://m.test/b.mp4"}};
    // The lesson's language now differs from the English page, which must bring up the note about
    // the fallback language.
    hostile.locale = "pl";
    std::string page = render(hostile);
    EXPECT_TRUE(has(page, "<h1 class=\"page-title\">&#60;b&#62;&#34;x&#34; &#38; &#39;y&#39;&#60;/b&#62;</h1>"));
    EXPECT_TRUE(has(page, "class=\"page-back\">&#60;i&#62;</a>"));
    EXPECT_TRUE(has(page, "<source src=\"https://m.test/&#34;a&#34;.mp4\" type=\"video/mp4\" data-quality=\"&#60;hd&#62;\">"));
    EXPECT_TRUE(has(page, "<option value=\"&#39;sd&#39;\">&#39;sd&#39;</option>"));
    EXPECT_TRUE(has(page, "role=\"status\">" + t("help-fallback-language") + "</p>"));
    EXPECT_FALSE(has(page, "<b>\"x\""));
}

} // namespace
