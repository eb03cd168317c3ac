#pragma once
// The views of the academy's pages: the course list, a course and a lesson. Each holds the loaded page's frame and
// account beside its own values, every text already in the page language.
#include "core/academy/outline.h"
#include "core/page/page_frame.h"
#include "core/page/sections.h"

#include "contract/account.h"
#include "contract/content.h"
#include "contract/json_reading.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace routes::academy {

struct AcademyPage {
    web::page::PageFrame frame;
    contract::Me me;
    std::vector<CourseCardView> continue_learning; // each with its resume button
    std::vector<CourseCardView> courses;
    std::string section; // "academy"
    web::page::DashboardSection section_entry;
    std::uint64_t courses_left_out = 0; // the courses the catalogue held past the cards
    std::uint64_t continue_learning_left_out = 0; // the courses to go on with it held past their cards
};

struct CoursePage {
    web::page::PageFrame frame;
    contract::Me me;
    CourseCardView card;
    std::vector<contract::ShownText> outcomes; // each with its characters left out, said after it
    std::uint64_t outcomes_left_out = 0; // the outcomes the answer held past those shown
    std::string about_html; // rendered content, written as it is
    bool content_too_large = false; // the description was cut short where the page would pass its limits
    std::vector<ModuleRow> modules;
    std::uint64_t modules_left_out = 0; // the modules the answer held past the rows
    std::optional<CourseAction> action;
    std::string section; // "academy"
    bool fallback_language = false; // the course's content is in another language than the page
};

// What the lesson player script reads from the video element.
struct LessonPlayer {
    std::vector<contract::VideoSource> sources; // the first is the default quality
    std::string sources_url;
    std::string progress_url;
    std::optional<std::string> poster;
    std::optional<std::uint32_t> duration_seconds;
    std::string lesson_id; // hyphenated lower case
    std::uint32_t position_seconds = 0;
    bool completed = false;
};

struct LessonNavLink {
    std::string href;
    std::string title;
};

struct LessonPage {
    web::page::PageFrame frame;
    contract::Me me;
    std::string section; // "academy"
    std::string title;
    std::string course_title;
    std::string back_href;
    bool fallback_language = false;
    std::optional<LessonPlayer> player;
    std::string content_html; // rendered content, written as it is
    bool content_too_large = false; // the blocks were cut short where the page would pass its limits
    std::string progress_href; // the completion form's action, also the player's progress address
    std::string return_path;   // this page, where the completion form comes back to
    bool completed = false;
    std::optional<LessonNavLink> prev;
    std::optional<LessonNavLink> next;
    std::vector<ModuleRow> modules;
    std::uint64_t modules_left_out = 0; // the modules the answer held past the rows
};

} // namespace routes::academy
