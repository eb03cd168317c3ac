#pragma once
// The dashboard's own pages: the overview with the official sets, and the page of each navigation section that is
// not open yet.
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

#include "contract/list_query.h"

#include <cstddef>

namespace routes::dashboard {

// How many official sets the overview shows.
inline constexpr std::size_t overview_sets = 3;

// The overview's question for the official sets: section official, recommended first, the first page of three.
contract::SetListQuery official_sets_query();

// GET /dashboard: the page loader's error, or the overview. The official sets are fetched for it; when that fails
// it is logged and the page is drawn without them.
web::Response overview_page(const state::AppState& state, web::Request& request);

// GET /dashboard/{section}: the page loader's error; else the "coming soon" page of a section that is not open yet,
// and not found (404) for any other word. The word is compared whole and byte for byte.
web::Response section_page(const state::AppState& state, web::Request& request);

} // namespace routes::dashboard
