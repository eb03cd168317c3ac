#pragma once
// How the academy prints a course: its card (links, level, length, progress as texts and numbers), the main button
// that starts or resumes it, and its programme as modules of lesson rows. The course list, the course page and the
// lesson page all build these here, so that they print a course alike; templates then do no arithmetic and look
// up no text that depends on data.
#include "contract/academy.h"

#include "i18n/localizer.h"

#include "base/uuid.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace routes::academy {

struct CourseCardView {
    std::string href;        // the course page
    std::string action_href; // the course page asked to resume ("?resume=1") once begun, else the course page
    std::string title;
    std::string level_label;
    std::string lessons_label;  // empty when the card's count did not read
    std::string duration_label; // empty when the card's length did not read
    std::optional<std::string> subtitle;
    std::optional<std::string> cover_url; // the local media route of the cover
    std::optional<std::string> instructor_label;
    std::optional<std::string> progress_label; // present exactly when the card shows progress
    std::uint32_t percent = 0;                 // 0 to 100; 0 without progress
};

// The course's main button: the message id of its label and its link.
struct CourseAction {
    std::string label; // "academy-start" or "academy-continue"
    std::string href;
};

struct LessonRow {
    std::string title;
    std::string href;
    std::optional<std::string> duration; // "m:ss", the minutes never turned into hours
    bool completed = false;
    bool current = false; // the lesson the page shows
    bool is_preview = false;
};

struct ModuleRow {
    std::string title;
    std::vector<LessonRow> lessons;
    bool open = false; // shown unfolded
    std::uint64_t lessons_left_out = 0; // the lessons the answer held past the rows
};

// The card of one course for a page in the localizer's language; links start with `link_prefix`.
CourseCardView course_card(const i18n::Localizer& texts, std::string_view link_prefix,
                           const contract::CourseCard& card);

// A lesson's length as whole minutes, ":" and two digits of seconds (65 s: "1:05", 3725 s: "62:05").
std::string lesson_duration(std::uint32_t seconds);

// The lesson the main button leads to: the progress's last lesson when it is not completed, else the first lesson
// not completed, else (all completed) the first lesson; none for a course without lessons. Lessons are taken in
// programme order, module by module.
const contract::LessonSummary* resume_lesson(const contract::CourseDetail& course);

// The main button for that lesson, or none without a lesson. "academy-start" when the lesson is completed (the
// player starts over) or the player has not begun the course; otherwise "academy-continue".
std::optional<CourseAction> primary_action(const contract::CourseCard& card, const contract::LessonSummary* lesson,
                                           std::string_view link_prefix);

// One row per lesson, in order, linking to link_prefix + "/dashboard/academy/<course>/<lesson>" (no encoding: the
// service's slugs hold only "-", digits and lower-case letters); `current` marks the lesson whose id matches.
std::vector<LessonRow> lesson_rows(std::span<const contract::LessonSummary> lessons,
                                   const std::optional<base::Uuid>& current, std::string_view link_prefix,
                                   std::string_view course_slug);

// One row per module, in order. The module holding the key lesson is open; when none holds it (or there is no key
// lesson) the first module is.
std::vector<ModuleRow> module_rows(std::span<const contract::ModuleView> modules,
                                   const std::optional<base::Uuid>& key_lesson,
                                   const std::optional<base::Uuid>& current, std::string_view link_prefix,
                                   std::string_view course_slug);

// The media type a lesson video's source element announces: "video/webm" for an address whose path ends in
// ".webm", else "video/mp4", the service's own encoding.
std::string_view video_type(std::string_view url);

} // namespace routes::academy
