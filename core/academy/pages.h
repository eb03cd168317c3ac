#pragma once
// The academy's course list and course pages in the dashboard.
#include "core/academy/views.h"
#include "core/page/loading.h"
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

namespace routes::academy {

// GET /dashboard/academy: the courses the player has begun and all courses, or the section's coming-soon page
// when the service offers no course. A failed catalogue answers its WebError.
web::Response course_list(const state::AppState& state, web::Request& request);
// The course list's view of the catalogue, in the loaded page's language.
AcademyPage academy_view(web::page::LoadedPage loaded, contract::CourseCatalog catalog,
                         web::page::DashboardSection section);

// The course page's programme and outcomes from its course, `resume` (the lesson the main button leads to) opening
// its module, and how many of each the answer held past those shown.
void fill_course_lists(CoursePage& view, const contract::CourseDetail& course, const contract::LessonSummary* resume);

// GET /dashboard/academy/{course}: one course with its button, programme, outcomes and description. A malformed
// slug is not found without asking the service; other failures answer their WebError.
web::Response course_page(const state::AppState& state, web::Request& request);

} // namespace routes::academy
