/*
 * Picks the video's sources and poster out of a lesson and writes them as JSON; to_json works on
 * the answer alone and never sees the lesson.
 */
#include "core/academy/lesson/sources_answer.h"

routes::academy::lesson::LessonSourcesAnswer routes::academy::lesson::lesson_sources(
    const contract::LessonView& lesson)
{
    if (!lesson.video)
        return {};
    return {.sources = lesson.video->sources, .poster = lesson.video->url};
}

base::Result<std::string, base::json::WriteError> routes::academy::lesson::to_json(const LessonSourcesAnswer& answer)
{
    base::json::Writer writer;
    writer.begin_object();
    writer.key("sources").begin_array();
    for (const auto& source : answer.sources) {
        writer.begin_object();
        writer.key("quality").string(source.quality);
        writer.key("url").string(source.url);
        writer.end_object();
    }
    writer.end_array();
    writer.key("poster");
    // The key is already written, so one value must follow in either case: an absent poster
    // becomes null.
    if (answer.poster)
        writer.string(*answer.poster);
    else
        writer.null();
    writer.end_object();
    return std::move(writer).finish();
}
