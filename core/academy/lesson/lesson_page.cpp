/*
 * Serves a lesson's page, the current sources of its video and the saving of the player's
 * progress. Each handler first loads the player's context, answers at once if that fails, and then
 * calls the service through contract::client. fill_lesson_page copies the lesson into the page and
 * gives the video player the addresses of the other two handlers, sources_url and progress_url.
 * save_progress has two kinds of caller: a form, which gets redirects and flash messages, and a
 * script, which gets bare statuses.
 */
#include "core/academy/lesson/lesson_page.h"

#include "core/academy/lesson/progress_form.h"
#include "core/academy/lesson/sources_answer.h"
#include "core/academy/outline.h"
#include "core/academy/progress_flash.h"
#include "core/academy/templates/lesson.h"
#include "core/content/page_content.h"
#include "core/error/api_errors.h"
#include "core/page/loading.h"
#include "core/page/render.h"
#include "core/page/sections.h"
#include "core/state/flash.h"
#include "web/safe_back_path.h"

#include "content/media.h"
#include "contract/client/content.h"

#include "base/json/writer.h"
#include "base/white_space.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace {

// A lesson's text that opens with a heading of the lesson's own title would show it twice under the page's heading.
void drop_repeated_title(std::vector<contract::Block>& blocks, std::string_view title)
{
    // front() below needs at least one block.
    if (blocks.empty())
        return;
    const auto* heading = std::get_if<contract::block::Heading>(&blocks.front().kind);
    // Only the very first block is looked at, so the same title further down stays. Outer white
    // space is ignored but case is not: "Smokes " matches "Smokes", "smokes" does not.
    if (heading != nullptr && base::trim_white_space(heading->text) == base::trim_white_space(title))
        blocks.erase(blocks.begin());
}

constexpr std::string_view academy_path = "/dashboard/academy";

// With prefix "/xx", course "aim" and slug "peek" the address is "/xx/dashboard/academy/aim/peek".
// An absent neighbour gives no link.
std::optional<routes::academy::LessonNavLink> nav_link(const std::optional<contract::LessonLink>& link,
                                                       std::string_view prefix, std::string_view course)
{
    if (!link)
        return std::nullopt;
    return routes::academy::LessonNavLink{fmt::format("{}{}/{}/{}", prefix, academy_path, course, link->slug),
                                          link->title};
}

web::Response json_answer(unsigned status, std::string body)
{
    web::Response response;
    response.status = status;
    response.headers.set("content-type", "application/json");
    response.body = web::Body(std::move(body));
    return response;
}

// {"code":...} for a refusal of the service the player script can show.
web::Response refusal(unsigned status, const std::string& code)
{
    base::json::Writer writer;
    writer.begin_object();
    writer.key("code").string(code);
    writer.end_object();
    auto text = std::move(writer).finish();
    // A code that cannot be written as JSON still answers with its status, over an empty object.
    return json_answer(status, text ? std::move(*text) : std::string("{}"));
}

// Where the completion form goes back to: the lesson it came from, or the academy.
std::string return_target(const std::optional<std::string>& wanted)
{
    if (!wanted)
        return std::string(academy_path);
    auto safe = web::safe_back_path(*wanted);
    // The slash that ends the prefix matters: "/dashboard/academy-progress/1" does not pass and
    // leads to the academy instead.
    if (!safe || !safe->starts_with("/dashboard/academy/"))
        return std::string(academy_path);
    return *safe;
}

// Picks the failures save_progress answers as errors to forms and scripts alike. An error that
// holds no Api, so has no status from the service, gives false.
bool ends_page(const contract::ApiError& error)
{
    const auto* api = error.get_if<contract::ApiError::Api>();
    return api && (api->status == 401 || api->status == 426);
}

} // namespace

void routes::academy::lesson::fill_lesson_page(LessonPage& page, const contract::LessonView& lesson)
{
    // The frame must be in the page before this call: the links take their prefix from it and the
    // language check its code.
    const std::string& prefix = page.frame.language.link_prefix;
    const std::string id = lesson.id.to_string();
    page.section = "academy";
    page.title = lesson.title;
    page.course_title = lesson.course_title;
    page.back_href = fmt::format("{}{}/{}", prefix, academy_path, lesson.course_slug);
    // Extends back_href and is itself the base of sources_url: "/xx/dashboard/academy/aim" becomes
    // "/xx/dashboard/academy/aim/peek", then "/xx/dashboard/academy/aim/peek/sources".
    page.return_path = fmt::format("{}/{}", page.back_href, lesson.slug);
    page.progress_href = fmt::format("{}/dashboard/academy-progress/{}", prefix, id);
    page.fallback_language = lesson.locale != page.frame.language.code;
    page.completed = lesson.completed;
    page.prev = nav_link(lesson.prev, prefix, lesson.course_slug);
    page.next = nav_link(lesson.next, prefix, lesson.course_slug);
    // The lesson's id goes in twice: first to choose the module that opens, then to mark the
    // current row.
    page.modules = module_rows(lesson.modules.rows, lesson.id, lesson.id, prefix, lesson.course_slug);
    page.modules_left_out = lesson.modules.left_out;
    // A lesson without a video leaves page.player as it was.
    if (lesson.video) {
        LessonPlayer player;
        player.sources = lesson.video->sources;
        player.sources_url = page.return_path + "/sources";
        player.progress_url = page.progress_href;
        player.poster = lesson.video->url;
        player.duration_seconds = lesson.video->duration_seconds;
        player.lesson_id = id;
        player.position_seconds = lesson.position_seconds;
        player.completed = lesson.completed;
        page.player = std::move(player);
    }
}

web::Response routes::academy::lesson::lesson_page(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto lesson = contract::client::get_lesson(*state.api, loaded->context.api, request.param("course").value_or(""),
                                               request.param("lesson").value_or(""));
    if (!lesson)
        return web::into_response(web::error::from_api_error(lesson.error()));
    // Checked before any rendering, because the page names "academy" as its section.
    if (!web::page::section_by_name("academy"))
        return web::into_response(web::Unexpected{});
    LessonPage page;
    // The frame moves in first, since fill_lesson_page reads it.
    page.frame = std::move(loaded->frame);
    page.me = std::move(loaded->context.me);
    fill_lesson_page(page, *lesson);
    // Has to run before page_content, which renders these same blocks.
    drop_repeated_title(lesson->blocks.rows, lesson->title);
    content::PageMedia media(lesson->media);
    std::optional<content::PageContent> shown =
        content::page_content(lesson->blocks, media, *page.frame.language.localizer, state.config->app_url, request.stop_token());
    // No content at all ends the request with 408, while content that is too large still gives a
    // page, with content_too_large set for the template.
    if (!shown)
        return web::Response::empty(408);
    page.content_html = std::move(shown->html);
    page.content_too_large = shown->too_large;
    return web::page::render_answer(::academy::templates::render_lesson, page);
}

web::Response routes::academy::lesson::sources(const state::AppState& state, web::Request& request)
{
    auto context = web::page::load_context(request, state);
    if (!context)
        return web::into_response(std::move(context.error()));
    // Asks for the whole lesson again, so the addresses come from a new answer of the service and
    // not from the page already open.
    auto lesson = contract::client::get_lesson(*state.api, context->api, request.param("course").value_or(""),
                                               request.param("lesson").value_or(""));
    if (!lesson) {
        const auto* api = lesson.error().get_if<contract::ApiError::Api>();
        // Only these two statuses reach the script with the service's code; any other failure
        // takes the general error path.
        if (api && (api->status == 403 || api->status == 404))
            return refusal(api->status, api->problem.code);
        return web::into_response(web::error::from_api_error(lesson.error()));
    }
    auto text = to_json(lesson_sources(*lesson));
    if (!text)
        return web::into_response(web::Unexpected{});
    return json_answer(200, std::move(*text));
}

web::Response routes::academy::lesson::save_progress(const state::AppState& state, web::Request& request)
{
    auto context = web::page::load_context(request, state);
    if (!context)
        return web::into_response(std::move(context.error()));
    // The id is parsed before the body is read, so a bad address answers 400 whatever was posted.
    auto lesson_id = base::Uuid::parse(request.param("lesson_id").value_or(""));
    if (!lesson_id)
        return web::Response::text(400, "Invalid URL: " + lesson_id.error().to_string());
    auto body = request.body();
    if (!body)
        return web::body_rejection(body.error());

    // Decides both how the body is read and how every later outcome is answered.
    const bool form = is_form_content_type(request.headers().get("content-type"));
    auto progress = form ? read_progress_form(*body) : read_progress_json(*body);
    if (!progress) {
        if (!form)
            return web::Response::empty(400);
        // The place to go back to was part of the form that did not read, so the redirect goes to
        // the academy.
        state::set_flash(state, {"flash-error-lesson-progress", false});
        return web::Response::see_other(std::string(academy_path));
    }
    std::string target = return_target(progress->return_);

    // A completion the post does not name goes as null: "false" could undo an earlier completion.
    auto saved = contract::client::save_lesson_progress(*state.api, context->api, *lesson_id,
                                                        progress->position_seconds, progress->completed);
    if (!saved) {
        // Comes before the split between form and script, so that neither hides these errors
        // behind a 204 or a flash.
        if (ends_page(saved.error()))
            return web::into_response(web::error::from_api_error(saved.error()));
        spdlog::debug("academy.progress: lesson progress was not saved error={}", saved.error().to_string());
        // The script gets 204 even though nothing was saved; of the two callers only the form is
        // told, through its flash.
        if (!form)
            return web::Response::empty(204);
        state::set_flash(state, {progress_flash(state, saved.error()), false});
        return web::Response::see_other(target);
    }
    if (!form)
        return web::Response::empty(204);
    // Only a post that completes the lesson says it was completed; a saved place is just saved.
    bool completes = progress->completed.value_or(false);
    state::set_flash(state, {completes ? "flash-lesson-completed" : "flash-lesson-progress-saved", false});
    return web::Response::see_other(target);
}
