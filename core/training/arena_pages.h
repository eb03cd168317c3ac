#pragma once
// The arena pages: the lists of published arenas (GET /dashboard/arenas, the player's section, and GET
// /dashboard/community/arenas, the community's tab), one view that the team library's arenas tab shares, and one
// arena's own page (GET /dashboard/arenas/{id}) with its zeduvas, the sets that list it and its actions.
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
#include <string_view>

namespace routes::training::arenas {

// One page of 24 arenas of the query under its filter bar, as HTML. `scope` is the team library's (none on the
// two lists of this module); `path` is the page's own path, the base of its filter and pager links. The arena list
// and the add-to-set choices failing fail the page; the filters and the runs do not.
base::Result<std::string, web::WebError> arenas_view(const state::AppState& state, web::page::LoadedPage page,
                                                     ArenaListQuery query,
                                                     std::optional<::training::views::TeamScope> scope,
                                                     std::string_view path);

web::Response arenas_page(const state::AppState& state, web::Request& request);
web::Response community_arenas_page(const state::AppState& state, web::Request& request);

// The arena's page as HTML: NotFound when the service does not list an arena of exactly that id.
base::Result<std::string, web::WebError> load_arena_page(const state::AppState& state, web::page::LoadedPage page,
                                                         std::string_view id, std::optional<std::string_view> query);

web::Response arena_page(const state::AppState& state, web::Request& request);

} // namespace routes::training::arenas
