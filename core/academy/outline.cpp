/*
 * Turns the service's course data into the cards, rows, labels and links that the academy's pages
 * show. course_card builds a card, resume_lesson picks the lesson to go on with, and
 * primary_action makes the button for the lesson it is given. module_rows builds the programme and
 * calls lesson_rows for each module. The functions keep no state and leave their input unchanged,
 * but resume_lesson returns a pointer into the course it was given, so that course must outlive
 * it.
 */
#include "core/academy/outline.h"

#include <algorithm>

#include <fmt/format.h>

namespace {

using contract::LessonSummary;

std::string_view level_id(contract::CourseLevel level)
{
    // There is no default case, so a compiler can warn when a level is added without a text. A
    // value outside the named ones falls through to the beginner text.
    switch (level) {
    case contract::CourseLevel::beginner:
        return "academy-level-beginner";
    case contract::CourseLevel::intermediate:
        return "academy-level-intermediate";
    case contract::CourseLevel::advanced:
        return "academy-level-advanced";
    }
    return "academy-level-beginner";
}

std::string duration_label(const i18n::Localizer& texts, std::uint32_t seconds)
{
    // Any second left over counts as a whole minute, and even an empty course lasts one.
    std::uint64_t minutes = (std::uint64_t(seconds) + 59) / 60;
    if (minutes == 0)
        minutes = 1;
    // The test runs on the rounded minutes: 3541 seconds become 60 minutes and show as 1 hour 0
    // minutes, and 5400 seconds show as 1 hour 30 minutes. The sum above is made in 64 bits so
    // that adding 59 cannot wrap.
    if (minutes >= 60)
        return i18n::localizer::text_with_numbers(
            texts, "academy-duration-hours",
            {{"hours", static_cast<double>(minutes / 60)}, {"minutes", static_cast<double>(minutes % 60)}});
    return i18n::localizer::text_with_numbers(texts, "academy-duration-minutes",
                                              {{"minutes", static_cast<double>(minutes)}});
}

std::string lesson_href(std::string_view link_prefix, std::string_view course, std::string_view lesson)
{
    return fmt::format("{}/dashboard/academy/{}/{}", link_prefix, course, lesson);
}

// Calls `visit` on every lesson in programme order until it answers true; returns that lesson.
template <typename Visit>
const LessonSummary* find_lesson(const contract::CourseDetail& course, Visit visit)
{
    // Stops at the first match, and the references make the result point into the course itself,
    // not at a copy.
    for (const auto& module : course.modules.rows)
        for (const auto& lesson : module.lessons.rows)
            if (visit(lesson))
                return &lesson;
    return nullptr;
}

} // namespace

routes::academy::CourseCardView routes::academy::course_card(const i18n::Localizer& texts,
                                                             std::string_view link_prefix,
                                                             const contract::CourseCard& card)
{
    CourseCardView view;
    view.href = fmt::format("{}/dashboard/academy/{}", link_prefix, card.slug);
    // A card knows only the last lesson opened, which may be done by now: the course page, which knows every
    // lesson, picks the one to resume, as its own button does.
    view.action_href = card.progress.last_lesson_slug ? view.href + "?resume=1" : view.href;
    view.title = card.title;
    view.level_label = i18n::localizer::text(texts, level_id(card.level));
    // A count the service's answer did not give in its range says nothing rather than something wrong.
    if (card.lesson_count)
        view.lessons_label = i18n::localizer::text_with_numbers(texts, "academy-lesson-count",
                                                                {{"count", static_cast<double>(*card.lesson_count)}});
    if (card.duration_seconds)
        view.duration_label = duration_label(texts, *card.duration_seconds);
    view.subtitle = card.subtitle;
    // The picture is named by its id on the local media route, not by an address of the service.
    if (card.cover)
        view.cover_url = "/media/" + card.cover->id.to_string();
    if (card.instructor)
        view.instructor_label = i18n::localizer::text_with_args(texts, "academy-instructor", {{"name", *card.instructor}});
    const auto& progress = card.progress;
    // A course never opened and with nothing completed shows no progress at all, rather than a
    // zero.
    if (progress.last_lesson_slug || progress.completed > 0) {
        view.progress_label = i18n::localizer::text_with_numbers(
            texts, "academy-progress",
            {{"done", static_cast<double>(progress.completed)}, {"total", static_cast<double>(progress.total)}});
        // The test avoids a division by zero. The smaller of the two counts is used, so 7 of 5
        // gives 100, though the label still says 7. The division rounds down: 2 of 3 gives 66, and
        // 100 appears only when every lesson is done. The 64-bit product cannot overflow.
        if (progress.total > 0)
            view.percent = static_cast<std::uint32_t>(std::uint64_t(std::min(progress.completed, progress.total)) * 100 /
                                                      progress.total);
    }
    return view;
}

// Minutes are not split into hours, and seconds always take two digits: 3725 gives "62:05".
std::string routes::academy::lesson_duration(std::uint32_t seconds)
{
    return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
}

// Tries three choices in turn: the last lesson opened if it is not completed, then the first one
// not completed, then the very first. With lessons a (done), b (open) and c (done, opened last)
// the answer is b. The result is null only when the course has no lessons.
const contract::LessonSummary* routes::academy::resume_lesson(const contract::CourseDetail& course)
{
    // A slug that is no longer in the programme matches nothing and falls through to the next
    // choice.
    if (const auto& last = course.card.progress.last_lesson_slug) {
        if (auto* lesson = find_lesson(course, [&](const LessonSummary& l) { return l.slug == *last && !l.completed; }))
            return lesson;
    }
    if (auto* lesson = find_lesson(course, [](const LessonSummary& l) { return !l.completed; }))
        return lesson;
    return find_lesson(course, [](const LessonSummary&) { return true; });
}

std::optional<routes::academy::CourseAction> routes::academy::primary_action(const contract::CourseCard& card,
                                                                            const contract::LessonSummary* lesson,
                                                                            std::string_view link_prefix)
{
    // A null lesson, as resume_lesson gives for a course without lessons, means no button.
    if (!lesson)
        return std::nullopt;
    bool not_begun = card.progress.completed == 0 && !card.progress.last_lesson_slug;
    // The label is a text id. A completed lesson says start, since with resume_lesson's choice
    // that means the whole course is done and begins again. A lesson opened but not finished says
    // continue even while the completed count is 0.
    std::string label = lesson->completed || not_begun ? "academy-start" : "academy-continue";
    return CourseAction{std::move(label), lesson_href(link_prefix, card.slug, lesson->slug)};
}

std::vector<routes::academy::LessonRow> routes::academy::lesson_rows(std::span<const contract::LessonSummary> lessons,
                                                                     const std::optional<base::Uuid>& current,
                                                                     std::string_view link_prefix,
                                                                     std::string_view course_slug)
{
    std::vector<LessonRow> rows;
    rows.reserve(lessons.size());
    for (const auto& lesson : lessons) {
        LessonRow row;
        row.title = lesson.title;
        row.href = lesson_href(link_prefix, course_slug, lesson.slug);
        // An unknown length leaves the duration unset instead of showing "0:00".
        if (lesson.duration_seconds)
            row.duration = lesson_duration(*lesson.duration_seconds);
        row.completed = lesson.completed;
        // Without a current lesson no row is marked.
        row.current = current && *current == lesson.id;
        row.is_preview = lesson.is_preview;
        rows.push_back(std::move(row));
    }
    return rows;
}

// key_lesson decides which module is open and current which row is marked; they are separate so
// that a module can be opened without marking a lesson in it.
std::vector<routes::academy::ModuleRow> routes::academy::module_rows(std::span<const contract::ModuleView> modules,
                                                                     const std::optional<base::Uuid>& key_lesson,
                                                                     const std::optional<base::Uuid>& current,
                                                                     std::string_view link_prefix,
                                                                     std::string_view course_slug)
{
    auto holds_key = [&](const contract::ModuleView& module) {
        return key_lesson && std::any_of(module.lessons.rows.begin(), module.lessons.rows.end(),
                                         [&](const LessonSummary& lesson) { return lesson.id == *key_lesson; });
    };
    // Has to be known before the loop, because the first row already depends on whether a later
    // module holds the key.
    bool key_found = std::any_of(modules.begin(), modules.end(), holds_key);
    std::vector<ModuleRow> rows;
    rows.reserve(modules.size());
    for (std::size_t i = 0; i < modules.size(); ++i) {
        const auto& module = modules[i];
        // The third value opens the module that holds the key lesson. If there is no key, or no
        // module holds it, the first module opens instead.
        rows.push_back({module.title, lesson_rows(module.lessons.rows, current, link_prefix, course_slug),
                        key_found ? holds_key(module) : i == 0, module.lessons.left_out});
    }
    return rows;
}

std::string_view routes::academy::video_type(std::string_view url)
{
    // The query and fragment are cut off first, so "a.webm?x=1" is still webm; without either,
    // find_first_of gives npos and the whole address is kept. The ending is compared by exact
    // case, and any other ending counts as mp4.
    std::string_view path = url.substr(0, url.find_first_of("?#"));
    return path.ends_with(".webm") ? "video/webm" : "video/mp4";
}
