// The course list of a catalogue longer than the launcher keeps: the cards read, and after them how many more
// courses the answer held, in the page language.
#include "core/academy/pages.h"
#include "core/academy/templates/academy.h"

#include "core/page/render.h"
#include "core/tests/languages.h"
#include "core/tests/sample_pages.h"
#include "core/tests/text_count.h"

#include "contract/client/answer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using test::count;

// The course list of a catalogue of `courses` courses, none begun, in `code`.
std::string course_list(std::size_t courses, std::string_view code = "en")
{
    std::string answer = R"({"continue_learning": [], "courses": [)";
    for (std::size_t n = 0; n < courses; ++n)
        answer += fmt::format(R"({}{{"slug": "course-{}", "title": "Course {}", "level": "beginner", "lesson_count": 3, )"
                              R"("duration_seconds": 600, "progress": {{"completed": 0, "total": 3}}}})",
                              n == 0 ? "" : ",", n, n);
    auto catalog = contract::client::decode_body<contract::CourseCatalog>(answer + "]}");
    EXPECT_TRUE(catalog.has_value());
    auto language = web::page::language_context(test::registry_of(test::public_languages()), code);
    web::page::LoadedPage loaded{{test::sample_me(), {}},
                                 web::page::page_frame(std::move(language), std::nullopt, "Ola", "/dashboard/academy",
                                                       "1.4.0", std::nullopt)};
    auto view = routes::academy::academy_view(std::move(loaded), std::move(*catalog),
                                              web::page::section_by_name("academy").value());
    return web::page::render_template(academy::templates::render_academy, view).value();
}

TEST(CourseList, CoursesPastTheLimitAreCountedBelowTheCards)
{
    struct Case {
        const char* name;
        std::size_t courses;
        std::size_t cards;
        std::string note; // empty: none
    };
    const Case cases[] = {
        {"AtTheLimit", 500, 500, ""},
        {"OneMore", 501, 500, "and 1 more course"},
        {"ManyMore", 100'003, 500, "and 99,503 more courses"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string page = course_list(c.courses);
        EXPECT_EQ(count(page, "<article class=\"course-card\">"), c.cards);
        if (c.note.empty()) {
            EXPECT_EQ(count(page, " more course"), 0u);
            continue;
        }
        const auto last = page.find("Course 499<");
        ASSERT_NE(last, std::string::npos);
        EXPECT_NE(page.find(c.note, last), std::string::npos) << c.note;
    }
}

TEST(CourseList, TheNoteIsInThePageLanguageWithItsPluralForms)
{
    struct Case {
        const char* code;
        std::size_t more;
        std::string note;
    };
    const Case cases[] = {
        {"de", 1, "und 1 weiterer Kurs"},
        {"pl", 3, "i jeszcze 3 kursy"},
        {"ru", 5, "и ещё 5 курсов"},
        {"cs", 2, "a ještě 2 kurzy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_NE(course_list(500 + c.more, c.code).find(c.note), std::string::npos) << c.note;
    }
}

} // namespace
