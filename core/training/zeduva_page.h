#pragma once
// GET /dashboard/zeduvas/{arena_id}/{zeduva_id}: one zeduva of an arena, taken from the arena's document that the
// showcase keeps, with its facts, the showcase viewer of its pictures, the arena's other zeduvas and its throw on
// the map's radar.
#include "core/page/loading.h"
#include "core/showcase/entry_task.h"
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"
#include "web/web_error.h"

#include "base/result.h"

#include <optional>
#include <string>
#include <string_view>

namespace routes::training::zeduvas {

// The page's error for a document that could not be had: gone or unusable is NotFound, refused is Unauthorized,
// a failed fetch is ApiUnreachable.
web::WebError document_error(::showcase::FetchMiss miss);

// The page as HTML for the two path values as they came and the raw query (its "view" names the picture shown).
base::Result<std::string, web::WebError> zeduva_view(const state::AppState& state, web::page::LoadedPage page,
                                                     std::string_view arena_id, std::string_view zeduva_id,
                                                     std::optional<std::string_view> query);

web::Response zeduva_page(const state::AppState& state, web::Request& request);

} // namespace routes::training::zeduvas
