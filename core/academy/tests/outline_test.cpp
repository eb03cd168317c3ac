// The academy's course card, main button and programme rows, in English.
#include "core/academy/outline.h"

#include "core/tests/languages.h"

#include "i18n/texts.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

using contract::CourseCard;
using contract::CourseDetail;
using contract::LessonSummary;
using contract::ModuleView;

// GoogleTest builds a new fixture for each test, so every test has its own localizer. The shared
// pointer keeps it alive for as long as the reference from texts() is used.
class Outline : public testing::Test {
protected:
    std::shared_ptr<const i18n::Localizer> english = test::english_localizer();
    const i18n::Localizer& texts() const { return *english; }
};

// Pads the number to the twelve digits of the last group, so 99 gives
// 00000000-0000-4000-8000-000000000099. Equal numbers give equal ids, which lets a test name a
// lesson by its number alone.
base::Uuid lesson_id(int n)
{
    return base::Uuid::parse(fmt::format("00000000-0000-4000-8000-{:012}", n)).value();
}

// The id, slug and title all follow from the number, so expected addresses can be written from it.
// Without a length the lesson has no duration at all, which is not the same as zero seconds.
LessonSummary lesson(int n, bool completed = false, std::optional<std::uint32_t> seconds = std::nullopt)
{
    return {lesson_id(n), fmt::format("lesson-{}", n), fmt::format("Lesson {}", n), seconds, completed, false};
}

// Three modules: 1 and 2; 3; 4 and 5.
CourseDetail course(std::vector<bool> done = {false, false, false, false, false})
{
    CourseDetail detail;
    detail.card.slug = "aim";
    // The flags are read by index without a check, so a caller's vector must hold five values, one
    // for each lesson in programme order.
    detail.modules.rows = {{"One", {{lesson(1, done[0]), lesson(2, done[1])}}},
                           {"Two", {{lesson(3, done[2])}}},
                           {"Three", {{lesson(4, done[3]), lesson(5, done[4])}}}};
    return detail;
}

TEST_F(Outline, CardLengthsAreWholeMinutesRoundedUpAndHoursFromSixty)
{
    struct Case {
        std::uint32_t seconds;
        std::string label;
    };
    // The cases sit on both sides of each border. Rounding comes before the split into hours: 3541
    // seconds are just over 59 minutes, become 60 and read 1 h 0 min, while 3540 stay 59 min. Zero
    // still reads 1 min.
    const Case cases[] = {{0, "1 min"},    {59, "1 min"},         {60, "1 min"},          {61, "2 min"},
                          {3540, "59 min"}, {3541, "1 h 0 min"}, {5400, "1 h 30 min"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        CourseCard card;
        card.duration_seconds = c.seconds;
        EXPECT_EQ(routes::academy::course_card(texts(), "", card).duration_label, c.label);
    }
}

TEST_F(Outline, CardProgressShowsOnlyOnceBegunAndRoundsDown)
{
    struct Case {
        std::string name;
        contract::CourseProgress progress;
        std::optional<std::string> label;
        std::uint32_t percent;
        std::string action;
    };
    // Each progress holds the completed lessons, all lessons and the last lesson's slug. A
    // completed or a last lesson is enough for the label, but only a last lesson adds resume=1.
    // The percentage drops its fraction, so 2 of 3 gives 66, stops at 100 for 5 of 3, and is 0
    // when there are no lessons, where a division would fail.
    const std::vector<Case> cases = {
        {"not begun", {0, 3, std::nullopt}, std::nullopt, 0, "/dashboard/academy/aim"},
        {"a last lesson, nothing done", {0, 3, "b"}, "0 of 3 lessons completed", 0, "/dashboard/academy/aim?resume=1"},
        {"one of three", {1, 3, std::nullopt}, "1 of 3 lessons completed", 33, "/dashboard/academy/aim"},
        {"two of three", {2, 3, "c"}, "2 of 3 lessons completed", 66, "/dashboard/academy/aim?resume=1"},
        {"more done than lessons", {5, 3, std::nullopt}, "5 of 3 lessons completed", 100, "/dashboard/academy/aim"},
        {"no lessons", {2, 0, std::nullopt}, "2 of 0 lessons completed", 0, "/dashboard/academy/aim"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CourseCard card;
        card.slug = "aim";
        card.progress = c.progress;
        auto view = routes::academy::course_card(texts(), "", card);
        // The card's own address stays plain in every case; only the action's address asks to
        // resume.
        EXPECT_EQ(view.href, "/dashboard/academy/aim");
        EXPECT_EQ(view.progress_label, c.label);
        EXPECT_EQ(view.percent, c.percent);
        EXPECT_EQ(view.action_href, c.action);
    }
}

TEST_F(Outline, CardTextsAndCover)
{
    CourseCard card;
    card.slug = "utility";
    card.title = "Utility";
    card.level = contract::CourseLevel::advanced;
    card.lesson_count = 1;
    card.instructor = "Rhea <Calder>";
    card.cover = contract::MediaRef{};
    // The id is given in upper case to show that the cover's address writes it in lower case.
    card.cover->id = base::Uuid::parse("1D2C3B4A-5F6E-4D7C-8B9A-0E1F2A3B4C5D").value();
    auto view = routes::academy::course_card(texts(), "/x", card);
    // The prefix goes before the page's address but not before the cover's, which starts at
    // /media/ below.
    EXPECT_EQ(view.href, "/x/dashboard/academy/utility");
    EXPECT_EQ(view.level_label, "Advanced");
    EXPECT_EQ(view.lessons_label, "1 lesson");
    // The view keeps the name unescaped, since escaping is the template's work and doing it here
    // as well would double it.
    EXPECT_EQ(view.instructor_label, "Instructor: Rhea <Calder>");
    EXPECT_EQ(view.cover_url, "/media/1d2c3b4a-5f6e-4d7c-8b9a-0e1f2a3b4c5d");
    EXPECT_FALSE(view.subtitle);

    card.cover.reset();
    card.instructor.reset();
    view = routes::academy::course_card(texts(), "", card);
    EXPECT_FALSE(view.cover_url);
    EXPECT_FALSE(view.instructor_label);
}

TEST_F(Outline, TheButtonResumesWhereThePlayerStopped)
{
    struct Case {
        std::string name;
        std::vector<bool> done;
        contract::CourseProgress progress;
        std::optional<int> lesson; // the button's lesson; none: no button
        std::string label;
        std::vector<bool> open;
    };
    // An unfinished last lesson is resumed itself, as lesson 5 is. A finished one gives way to an
    // open lesson, here 3 after 2. A slug that is not in the programme leads to lesson 1 but keeps
    // the continue label, and a finished course starts again at lesson 1 whatever the last lesson
    // was.
    const std::vector<Case> cases = {
        {"not begun", {false, false, false, false, false}, {}, 1, "academy-start", {true, false, false}},
        {"last lesson in the third module", {false, false, false, false, false}, {0, 5, "lesson-5"}, 5,
         "academy-continue", {false, false, true}},
        {"last lesson completed", {true, true, false, false, false}, {2, 5, "lesson-2"}, 3, "academy-continue",
         {false, true, false}},
        {"last lesson unknown", {false, false, false, false, false}, {0, 5, "gone"}, 1, "academy-continue",
         {true, false, false}},
        {"all completed", {true, true, true, true, true}, {5, 5, "lesson-4"}, 1, "academy-start",
         {true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CourseDetail detail = course(c.done);
        detail.card.progress = c.progress;
        const LessonSummary* chosen = routes::academy::resume_lesson(detail);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->id, lesson_id(*c.lesson));
        auto action = routes::academy::primary_action(detail.card, chosen, "");
        ASSERT_TRUE(action);
        EXPECT_EQ(action->label, c.label);
        EXPECT_EQ(action->href, fmt::format("/dashboard/academy/aim/lesson-{}", *c.lesson));
        // The chosen lesson only decides which module is open. No lesson is passed as the current
        // one, so none of the rows may be marked.
        auto rows = routes::academy::module_rows(detail.modules.rows, chosen->id, std::nullopt, "", "aim");
        std::vector<bool> open;
        for (const auto& row : rows) {
            open.push_back(row.open);
            for (const auto& lesson : row.lessons)
                EXPECT_FALSE(lesson.current);
        }
        EXPECT_EQ(open, c.open);
    }

    // A module without lessons leaves nothing to resume, so the result is null, and primary_action
    // takes that null and gives no button.
    CourseDetail empty;
    empty.modules.rows = {{"Nothing yet", {}}};
    EXPECT_EQ(routes::academy::resume_lesson(empty), nullptr);
    EXPECT_FALSE(routes::academy::primary_action(empty.card, nullptr, ""));
}

TEST_F(Outline, LessonRowsWriteMinutesAndSecondsAndMarkTheCurrentLesson)
{
    // The lengths cover a padded second, whole minutes, more than an hour, less than a minute and
    // no length. Minutes run on past sixty, so 3725 seconds read 62:05.
    std::vector<LessonSummary> lessons = {lesson(1, true, 65), lesson(2, false, 600), lesson(3, false, 3725),
                                          lesson(4, false, 59), lesson(5)};
    lessons[1].is_preview = true;
    auto rows = routes::academy::lesson_rows(lessons, lesson_id(2), "", "aim");
    ASSERT_EQ(rows.size(), 5u);
    std::vector<std::optional<std::string>> durations;
    for (const auto& row : rows)
        durations.push_back(row.duration);
    EXPECT_EQ(durations, (std::vector<std::optional<std::string>>{"1:05", "10:00", "62:05", "0:59", std::nullopt}));
    EXPECT_EQ(rows[0].href, "/dashboard/academy/aim/lesson-1");
    EXPECT_TRUE(rows[0].completed);
    EXPECT_TRUE(rows[1].current);
    EXPECT_TRUE(rows[1].is_preview);
    EXPECT_FALSE(rows[0].current || rows[2].current || rows[3].current || rows[4].current);
    // Zero seconds is a known length and is written out, unlike the missing length of lesson 5
    // above.
    EXPECT_EQ(routes::academy::lesson_duration(0), "0:00");
    EXPECT_EQ(routes::academy::lesson_duration(3600), "60:00");
}

// Lesson 99 is in none of the modules. The first one opens instead, so the programme never shows
// with everything closed, and an empty programme gives no rows.
TEST_F(Outline, AKeyLessonOutsideTheProgrammeOpensTheFirstModule)
{
    CourseDetail detail = course();
    auto rows = routes::academy::module_rows(detail.modules.rows, lesson_id(99), std::nullopt, "", "aim");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].open);
    EXPECT_FALSE(rows[1].open || rows[2].open);
    EXPECT_TRUE(routes::academy::module_rows({}, std::nullopt, std::nullopt, "", "aim").empty());
}

// The type comes from the path's extension: the .webm inside the first address's query must not
// count, the query after v.webm must not hide it, and a path without an extension is taken as MP4.
TEST_F(Outline, VideoTypeFollowsTheAddress)
{
    EXPECT_EQ(routes::academy::video_type("https://cdn.example/v/1080.mp4?sig=a.webm"), "video/mp4");
    EXPECT_EQ(routes::academy::video_type("http://127.0.0.1:8000/_media/v.webm?q=180"), "video/webm");
    EXPECT_EQ(routes::academy::video_type("https://cdn.example/v/stream"), "video/mp4");
}

} // namespace
