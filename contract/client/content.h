#pragma once
// The content, media and academy operations of the web API client. Each makes at most one request, blocks until
// its answer is read, and gives its record or an ApiError. Slugs are checked before anything is sent: a malformed
// one fails at once like the service's 404 with the operation's not-found code.
#include "contract/academy.h"
#include "contract/content.h"
#include "contract/client/api_client.h"
#include "contract/client/request.h"
#include "contract/api_error.h"
#include "base/result.h"
#include "base/uuid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace contract::client {

// GET v1/content/pages?section={section}.
base::Result<PageTree, ApiError> get_page_tree(const ApiClient& client, const RequestContext& context,
                                               PageSection section);
// GET v1/content/pages/{section}/{slug}; "page.not_found" for a malformed slug.
base::Result<ContentPage, ApiError> get_page(const ApiClient& client, const RequestContext& context,
                                             PageSection section, std::string_view slug);
// GET v1/content/media/{media}, answered by a redirect to the file: the Location's text when it is an address
// service_address admits. A 2xx answer, or a redirect without such a Location, is UnexpectedStatus; any other
// status is read_api_error's.
base::Result<std::string, ApiError> media_link(const ApiClient& client, const RequestContext& context,
                                               const base::Uuid& media);

// GET v1/content/courses.
base::Result<CourseCatalog, ApiError> get_courses(const ApiClient& client, const RequestContext& context);
// GET v1/content/courses/{course}; "course.not_found" for a malformed slug.
base::Result<CourseDetail, ApiError> get_course(const ApiClient& client, const RequestContext& context,
                                                std::string_view course);
// GET v1/content/courses/{course}/lessons/{lesson}; the course slug is checked first.
base::Result<LessonView, ApiError> get_lesson(const ApiClient& client, const RequestContext& context,
                                              std::string_view course, std::string_view lesson);
// PUT v1/content/lessons/{lesson}/progress.
base::Result<ProgressView, ApiError> save_lesson_progress(const ApiClient& client, const RequestContext& context,
                                                          const base::Uuid& lesson,
                                                          std::optional<std::uint32_t> position_seconds,
                                                          std::optional<bool> completed);

} // namespace contract::client
