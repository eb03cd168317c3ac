#include "core/academy/pages.h"

#include "base/percent_encoding.h"

#include "core/academy/outline.h"
#include "core/academy/templates/academy.h"
#include "core/academy/templates/course.h"
#include "core/academy/views.h"
#include "core/content/page_content.h"
#include "core/error/api_errors.h"
#include "core/page/dashboard_page.h"
#include "core/page/loading.h"
#include "core/page/render.h"
#include "core/page/sections.h"

#include "content/media.h"
#include "contract/client/content.h"

#include <optional>

namespace {

constexpr std::string_view section_word = "academy";

web::Response page_answer(base::Result<std::string, web::WebError> page)
{
    if (!page)
        return web::into_response(std::move(page.error()));
    return web::page::html_answer(std::move(*page));
}

} // namespace

web::Response routes::academy::course_list(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto catalog = contract::client::get_courses(*state.api, loaded->context.api);
    if (!catalog)
        return web::into_response(web::error::from_api_error(catalog.error()));
    auto section = web::page::section_by_name(section_word);
    if (!section)
        return web::into_response(web::Unexpected{});
    if (catalog->courses.rows.empty())
        return page_answer(web::page::render_section_soon(std::move(*loaded), *section));

    return page_answer(web::page::render_template(::academy::templates::render_academy,
                                                  academy_view(std::move(*loaded), std::move(*catalog), *section)));
}

routes::academy::AcademyPage routes::academy::academy_view(web::page::LoadedPage loaded,
                                                           contract::CourseCatalog catalog,
                                                           web::page::DashboardSection section)
{
    AcademyPage view{std::move(loaded.frame), std::move(loaded.context.me), {}, {}, std::string(section_word), section};
    const auto& texts = *view.frame.language.localizer;
    const std::string& prefix = view.frame.language.link_prefix;
    for (const auto& card : catalog.continue_learning.rows)
        view.continue_learning.push_back(course_card(texts, prefix, card));
    view.continue_learning_left_out = catalog.continue_learning.left_out;
    for (const auto& card : catalog.courses.rows)
        view.courses.push_back(course_card(texts, prefix, card));
    view.courses_left_out = catalog.courses.left_out;
    return view;
}

void routes::academy::fill_course_lists(CoursePage& view, const contract::CourseDetail& course,
                                        const contract::LessonSummary* resume)
{
    std::optional<base::Uuid> key = resume ? std::optional<base::Uuid>(resume->id) : std::nullopt;
    // The card's slug, not the address's, names the course in its links.
    view.modules = module_rows(course.modules.rows, key, std::nullopt, view.frame.language.link_prefix, course.card.slug);
    view.modules_left_out = course.modules.left_out;
    view.outcomes = course.outcomes.rows;
    view.outcomes_left_out = course.outcomes.left_out;
}

web::Response routes::academy::course_page(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto course = contract::client::get_course(*state.api, loaded->context.api, request.param("course").value_or(""));
    if (!course)
        return web::into_response(web::error::from_api_error(course.error()));
    if (!web::page::section_by_name(section_word))
        return web::into_response(web::Unexpected{});

    CoursePage view;
    view.frame = std::move(loaded->frame);
    view.me = std::move(loaded->context.me);
    view.section = std::string(section_word);
    const auto& texts = *view.frame.language.localizer;
    const std::string& prefix = view.frame.language.link_prefix;
    const contract::LessonSummary* lesson = resume_lesson(*course);
    view.card = course_card(texts, prefix, course->card);
    view.action = primary_action(course->card, lesson, prefix);
    // A course card's resume button: straight on to the lesson this page would resume.
    for (const auto& [name, value] : base::form_urldecode(request.query()))
        if (name == "resume" && value == "1" && view.action)
            return web::Response::see_other(view.action->href);
    fill_course_lists(view, *course, lesson);
    content::PageMedia media(course->media);
    std::optional<content::PageContent> about =
        content::page_content(course->description, media, *view.frame.language.localizer, state.config->app_url, request.stop_token());
    if (!about)
        return web::Response::empty(408);
    view.about_html = std::move(about->html);
    view.content_too_large = about->too_large;
    view.fallback_language = course->locale != view.frame.language.code;
    return page_answer(web::page::render_template(::academy::templates::render_course, view));
}
