// The academy's pages of answers whose lists are longer than the launcher keeps: each list shows the rows read and
// after them how many more the answer held, in the page language.
#include "core/academy/lesson/lesson_page.h"
#include "core/academy/pages.h"
#include "core/academy/templates/academy.h"
#include "core/academy/templates/course.h"
#include "core/academy/templates/lesson.h"

#include "core/page/render.h"
#include "core/tests/languages.h"
#include "core/tests/sample_pages.h"

#include "contract/client/answer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

web::page::PageFrame frame(std::string_view code)
{
    auto language = web::page::language_context(test::registry_of(test::public_languages()), code);
    return web::page::page_frame(std::move(language), std::nullopt, "Ola", "/dashboard/academy", "1.4.0", std::nullopt);
}

// `count` elements made by `element` from their index, as a JSON array.
std::string array(std::size_t count, const std::function<std::string(std::size_t)>& element)
{
    std::string out = "[";
    for (std::size_t n = 0; n < count; ++n)
        out += (n == 0 ? "" : ",") + element(n);
    return out + "]";
}

std::string card(std::size_t n)
{
    return fmt::format(R"({{"slug": "course-{}", "title": "Course {}", "level": "beginner", "lesson_count": 3, )"
                       R"("duration_seconds": 600, "progress": {{"completed": 1, "total": 3}}}})",
                       n, n);
}

std::string lesson(std::size_t n)
{
    return fmt::format(R"({{"id": "3a4b5c6d-7e8f-4a0b-9c1d-{:012x}", "slug": "lesson-{}", "title": "Lesson {}", )"
                       R"("completed": false}})",
                       n, n, n);
}

// `modules` modules, the first of `lessons` lessons and the others of one.
std::string modules(std::size_t modules, std::size_t lessons)
{
    return array(modules, [&](std::size_t m) {
        return fmt::format(R"({{"title": "Module {}", "lessons": {}}})", m,
                           m == 0 ? array(lessons, lesson) : array(1, [&](std::size_t) { return lesson(100'000 + m); }));
    });
}

// The shape of the answer behind one page: how long each of its lists is.
struct Lengths {
    std::size_t continue_learning = 0;
    std::size_t modules = 1;
    std::size_t lessons = 1;
    std::size_t outcomes = 0;
};

std::string academy_page(const Lengths& l, std::string_view code)
{
    auto catalog = contract::client::decode_body<contract::CourseCatalog>(
        fmt::format(R"({{"continue_learning": {}, "courses": {}}})", array(l.continue_learning, card), array(1, card)));
    EXPECT_TRUE(catalog.has_value());
    web::page::LoadedPage loaded{{test::sample_me(), {}}, frame(code)};
    auto view = routes::academy::academy_view(std::move(loaded), std::move(*catalog),
                                              web::page::section_by_name("academy").value());
    return web::page::render_template(academy::templates::render_academy, view).value();
}

std::string course_page(const Lengths& l, std::string_view code)
{
    auto outcome = [](std::size_t n) { return fmt::format(R"("Outcome {}")", n); };
    auto course = contract::client::decode_body<contract::CourseDetail>(
        fmt::format(R"({{"card": {}, "description": [], "outcomes": {}, "modules": {}, "locale": "en"}})", card(0),
                    array(l.outcomes, outcome), modules(l.modules, l.lessons)));
    EXPECT_TRUE(course.has_value());
    routes::academy::CoursePage view;
    view.frame = frame(code);
    routes::academy::fill_course_lists(view, *course, nullptr);
    return web::page::render_template(academy::templates::render_course, view).value();
}

std::string lesson_page(const Lengths& l, std::string_view code)
{
    auto lesson = contract::client::decode_body<contract::LessonView>(fmt::format(
        R"({{"id": "3a4b5c6d-7e8f-4a0b-9c1d-000000000000", "course_slug": "course-0", "course_title": "Course 0", )"
        R"("slug": "lesson-0", "title": "Lesson 0", "blocks": [], "position_seconds": 0, "completed": false, )"
        R"("modules": {}, "locale": "en"}})",
        modules(l.modules, l.lessons)));
    EXPECT_TRUE(lesson.has_value());
    routes::academy::LessonPage view;
    view.frame = frame(code);
    routes::academy::lesson::fill_lesson_page(view, *lesson);
    return web::page::render_template(academy::templates::render_lesson, view).value();
}

using Page = std::string (*)(const Lengths&, std::string_view);

TEST(AcademyCutLists, EveryListPastItsLimitSaysHowManyMoreTheAnswerHeld)
{
    struct Case {
        const char* name;
        Page page;
        Lengths lengths;
        std::string last_row; // the last row shown, which the note follows
        std::string note;     // empty: the page has no note of more
    };
    const Case cases[] = {
        {"courses to go on with at their limit", academy_page, {.continue_learning = 50}, "Course 49<", ""},
        {"courses to go on with past it", academy_page, {.continue_learning = 53}, "Course 49<", "and 3 more courses"},
        {"a course's modules at their limit", course_page, {.modules = 200}, "Module 199<", ""},
        {"a course's modules past it", course_page, {.modules = 201}, "Module 199<", "and 1 more module"},
        {"a module's lessons past its limit", course_page, {.lessons = 10'500}, "Lesson 499<", "and 10,000 more lessons"},
        {"outcomes at their limit", course_page, {.outcomes = 100}, "Outcome 99<", ""},
        {"outcomes past it", course_page, {.outcomes = 102}, "Outcome 99<", "and 2 more goals"},
        {"a lesson's programme past its limit", lesson_page, {.modules = 205}, "Module 199<", "and 5 more modules"},
        {"a lesson's module past its limit", lesson_page, {.lessons = 501}, "Lesson 499<", "and 1 more lesson"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string page = c.page(c.lengths, "en");
        const auto last = page.find(c.last_row);
        ASSERT_NE(last, std::string::npos);
        if (c.note.empty()) {
            EXPECT_EQ(page.find(" more ", last), std::string::npos);
            continue;
        }
        EXPECT_NE(page.find(c.note, last), std::string::npos) << c.note;
    }
}

TEST(AcademyCutLists, TheNotesAreInThePageLanguageWithTheirPluralForms)
{
    struct Case {
        const char* code;
        Page page;
        Lengths lengths;
        std::string note;
    };
    const Case cases[] = {
        {"de", course_page, {.modules = 201}, "und 1 weiteres Modul"},
        {"pl", course_page, {.lessons = 503}, "i jeszcze 3 lekcje"},
        {"ru", course_page, {.outcomes = 105}, "и ещё 5 целей"},
        {"cs", lesson_page, {.modules = 202}, "a ještě 2 moduly"},
        {"fr", academy_page, {.continue_learning = 52}, "et 2 autres cours"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_NE(c.page(c.lengths, c.code).find(c.note), std::string::npos) << c.note;
    }
}

} // namespace
