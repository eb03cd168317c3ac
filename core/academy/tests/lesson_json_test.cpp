// The lesson page's JSON and form: the video sources answer and the progress form a lesson page posts.
#include "core/academy/lesson/progress_form.h"
#include "core/academy/lesson/sources_answer.h"

#include <gtest/gtest.h>

namespace {

using routes::academy::lesson::LessonProgressForm;
using routes::academy::lesson::LessonSourcesAnswer;

TEST(LessonSourcesJson, SourcesInOrderAndThePoster)
{
    contract::LessonView lesson;
    EXPECT_EQ(routes::academy::lesson::to_json(routes::academy::lesson::lesson_sources(lesson)).value(),
              R"({"sources":[],"poster":null})");

    contract::MediaRef video;
    video.kind = contract::MediaKind::video;
    video.sources = {{.quality = "1080p", .url = "https://cdn.example/v/1080.mp4?sig=a&b=\"c\""},
                     {.quality = "720p", .url = "https://cdn.example/v/720.mp4"}};
    lesson.video = video;
    auto without_poster = routes::academy::lesson::lesson_sources(lesson);
    EXPECT_EQ(without_poster, (LessonSourcesAnswer{.sources = video.sources, .poster = std::nullopt}));
    EXPECT_EQ(routes::academy::lesson::to_json(without_poster).value(),
              R"({"sources":[{"quality":"1080p","url":"https://cdn.example/v/1080.mp4?sig=a&b=\"c\""},)"
              R"({"quality":"720p","url":"https://cdn.example/v/720.mp4"}],"poster":null})");

    lesson.video->url = "https://cdn.example/v/poster.jpg";
    lesson.video->sources.clear();
    EXPECT_EQ(routes::academy::lesson::to_json(routes::academy::lesson::lesson_sources(lesson)).value(),
              R"({"sources":[],"poster":"https://cdn.example/v/poster.jpg"})");
}

TEST(LessonProgressForm, ReadsTheFormOrRefusesItWhole)
{
    struct Case {
        std::string name;
        std::string body;
        std::optional<LessonProgressForm> form; // none: refused
        std::string error = {};
    };
    const std::vector<Case> cases = {
        {"position and completion", "position_seconds=95&completed=true",
         LessonProgressForm{.position_seconds = 95, .completed = true, .return_ = std::nullopt}},
        {"plus sign, return decoded, extra key skipped",
         "position_seconds=%2B4294967295&completed=false&return=%2Fdashboard%2Facademy%2Fa+b&x=1",
         LessonProgressForm{.position_seconds = 4294967295u, .completed = false, .return_ = "/dashboard/academy/a b"}},
        {"nothing given", "", LessonProgressForm{}},
        {"negative position", "position_seconds=-1", std::nullopt, "position_seconds: invalid digit found in string"},
        {"position beyond 32 bits", "position_seconds=4294967296", std::nullopt,
         "position_seconds: number too large to fit in target type"},
        {"empty position", "position_seconds=&completed=true", std::nullopt,
         "position_seconds: cannot parse integer from empty string"},
        {"completed neither true nor false", "completed=yes", std::nullopt,
         "completed: provided string was not `true` or `false`"},
        {"completed in capitals", "completed=True", std::nullopt,
         "completed: provided string was not `true` or `false`"},
        {"key given twice", "completed=true&completed=true", std::nullopt, "duplicate field `completed`"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + ": " + c.body);
        auto read = routes::academy::lesson::read_progress_form(c.body);
        if (c.form) {
            ASSERT_TRUE(read.has_value()) << read.error().to_string();
            EXPECT_EQ(*read, *c.form);
            continue;
        }
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error().to_string(), c.error);
    }
}

} // namespace
