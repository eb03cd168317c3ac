#pragma once
// The zeduva lists: GET /dashboard/zeduvas (official and community zeduvas, with a source choice) and GET
// /dashboard/community/zeduvas (the community's tab), 30 rows a page under the filter bar, with the chosen map's
// radar and every listed throw drawn on it. The team library's zeduvas tab shares the view.
#include "core/page/loading.h"
#include "core/state/app_state.h"
#include "core/training/arena_views.h"
#include "core/training/list_query.h"
#include "web/request.h"
#include "web/response.h"
#include "web/web_error.h"

#include "base/result.h"

#include <optional>
#include <string>

namespace routes::training::zeduvas {

// One page of the query's zeduvas as HTML. `team` is the team library's scope (none on the two lists of this
// module). A failed list shows the page with "search-group-failed", except that a 401 or 426 is the page's error.
base::Result<std::string, web::WebError> zeduvas_view(const state::AppState& state, web::page::LoadedPage page,
                                                      ZeduvasQuery query,
                                                      std::optional<::training::views::TeamScope> team);

web::Response zeduvas_page(const state::AppState& state, web::Request& request);
web::Response community_zeduvas_page(const state::AppState& state, web::Request& request);

} // namespace routes::training::zeduvas
