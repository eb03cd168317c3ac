#pragma once
// The local route of the service's content images (course covers, pictures in course and lesson texts): asked of
// the service once, downloaded once and kept in the media cache, then answered from there.
#include "core/content/media_cache.h"
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

#include <string_view>

namespace routes::media {

// True for an image type the pages may show: the type before any ";", trimmed and in lower case, starts with
// "image/" and is not "image/svg+xml" (a picture that could carry script).
bool is_image_type(std::string_view content_type);

// 200 with the image, its content type (left out when it is no valid header value) and
// "Cache-Control: private, max-age=2700".
web::Response image_response(const content::CachedMedia& image);

// GET /media/{id}: the signed-in player is loaded first (its failure is the answer); an id that is not a UUID is
// refused with 400 before anything is asked; then the cached image, or the fetched one (404 when the service does
// not know the id, 502 for any other failure). A picture longer than the cache's item limit is read no further than
// that and answered 502, again without a fetch while the cache remembers it.
web::Response serve_media(const state::AppState& state, web::Request& request);

} // namespace routes::media
