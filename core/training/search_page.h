#pragma once
// The catalogue search, GET /dashboard/search: the header's search box sends its words here, and the page shows the
// published sets, the published arenas and the zeduvas that match, in three groups. Without a chosen group the page
// is an overview of the first 6 of each; with one, that group 24 at a time with a pager.
#include "core/page/loading.h"
#include "core/state/app_state.h"
#include "core/training/list_query.h"
#include "web/request.h"
#include "web/response.h"
#include "web/web_error.h"

#include "base/result.h"

#include <string>

namespace routes::training::search {

// The page for the query. Only the chosen group's list is asked for (all three without a group); a failed list
// shows its group as failed, except that a 401 ends the page, and when every list asked for failed the first
// failure (sets, arenas, zeduvas) is the page's error.
base::Result<std::string, web::WebError> search_view(const state::AppState& state, web::page::LoadedPage page,
                                                     const SearchQuery& query);

web::Response search_page(const state::AppState& state, web::Request& request);

} // namespace routes::training::search
