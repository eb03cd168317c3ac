/*
 * Builds paths under v1/content and turns the answers into the operations' records. Slugs from the
 * caller pass require_slug before they are joined into a path, while sections and UUIDs come from
 * typed values and skip that check. The JSON operations leave sending and decoding to call_json.
 * media_link works on the raw response instead, since its result is the target of a redirect and
 * not a body.
 */
#include "contract/client/content.h"

#include "contract/client/call.h"
#include "net/header_values.h"
#include "contract/client/paths.h"
#include "contract/client/service_address.h"
#include "contract/client/transport.h"

using contract::ApiError;
using contract::client::detail::call_json;
using contract::client::detail::uuid_path;
using contract::client::detail::with_body;

base::Result<contract::PageTree, ApiError> contract::client::get_page_tree(const ApiClient& client,
                                                                          const RequestContext& context,
                                                                          PageSection section)
{
    std::string path = "v1/content/pages?section=" + std::string(to_text(section));
    return call_json<PageTree>(client, Method::get, path, context);
}

base::Result<contract::ContentPage, ApiError> contract::client::get_page(const ApiClient& client,
                                                                        const RequestContext& context,
                                                                        PageSection section, std::string_view slug)
{
    // The check has to come before the path is built: a slug such as "a/b" would add a segment and
    // name another resource, and an empty one would leave the path ending in "/".
    TRY(require_slug(slug, "page.not_found"));
    std::string path = "v1/content/pages/" + std::string(to_text(section)) + "/" + std::string(slug);
    return call_json<ContentPage>(client, Method::get, path, context);
}

// Maps the status to a result: 302 with an admitted Location gives that text, 302 without one
// gives UnexpectedStatus{302}, 200 gives UnexpectedStatus{200}, and 404 goes to read_api_error.
// This relies on send handing back the redirect itself instead of following it.
base::Result<std::string, ApiError> contract::client::media_link(const ApiClient& client,
                                                                const RequestContext& context,
                                                                const base::Uuid& media)
{
    Request request = TRY(build_request(client, Method::get, uuid_path("v1/content/media/", media), context));
    Response response = TRY(send(request));
    if (response.status >= 300 && response.status <= 399) {
        // The address is fetched later without the player's token; anything but a safe address is no answer.
        auto location = net::header_text(response, "Location");
        // The order matters, as *location may be read only when the header is there. The parsed
        // URL serves just as a check and is dropped; the caller gets the header's own text.
        if (!location || !service_address(client, *location))
            return base::unexpected(ApiError::UnexpectedStatus{response.status});
        return *location;
    }
    if (response.status >= 200 && response.status <= 299)
        return base::unexpected(ApiError::UnexpectedStatus{response.status});
    return base::unexpected(read_api_error(response));
}

base::Result<contract::CourseCatalog, ApiError> contract::client::get_courses(const ApiClient& client,
                                                                             const RequestContext& context)
{
    return call_json<CourseCatalog>(client, Method::get, "v1/content/courses", context);
}

base::Result<contract::CourseDetail, ApiError> contract::client::get_course(const ApiClient& client,
                                                                           const RequestContext& context,
                                                                           std::string_view course)
{
    TRY(require_slug(course, "course.not_found"));
    return call_json<CourseDetail>(client, Method::get, "v1/content/courses/" + std::string(course), context);
}

base::Result<contract::LessonView, ApiError> contract::client::get_lesson(const ApiClient& client,
                                                                         const RequestContext& context,
                                                                         std::string_view course,
                                                                         std::string_view lesson)
{
    // The slugs are checked separately so that the error names the malformed part; when both are
    // malformed, the course's code wins.
    TRY(require_slug(course, "course.not_found"));
    TRY(require_slug(lesson, "lesson.not_found"));
    std::string path = "v1/content/courses/" + std::string(course) + "/lessons/" + std::string(lesson);
    return call_json<LessonView>(client, Method::get, path, context);
}

base::Result<contract::ProgressView, ApiError>
contract::client::save_lesson_progress(const ApiClient& client, const RequestContext& context,
                                       const base::Uuid& lesson, std::optional<std::uint32_t> position_seconds,
                                       std::optional<bool> completed)
{
    // Both values are optional and go into the request as given; a call with neither still sends
    // the PUT. The lesson is named by its UUID alone, without a course slug.
    auto body = to_json(LessonProgressRequest{position_seconds, completed});
    return call_json<ProgressView>(client, Method::put, uuid_path("v1/content/lessons/", lesson, "/progress"),
                                   context, with_body(body));
}
