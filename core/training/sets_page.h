#pragma once
// The sets catalogue: GET /dashboard/sets (the official sets) and GET /dashboard/community (the sets players
// published, the first tab of the community library), one page of 24 cards under the filter bar with a pager. The
// team library's sets tab shares the view.
#include "core/page/loading.h"
#include "core/state/app_state.h"
#include "core/training/arena_views.h"
#include "web/request.h"
#include "web/response.h"
#include "web/web_error.h"

#include "base/result.h"

#include <optional>
#include <string>
#include <string_view>

namespace routes::training::sets {

enum class SetsTab { official, community, team };

// The page of the tab for the raw query text; the sets list's failure is the page's error, the filters' is not.
// The team tab lists the library of the scope's team (a scope is required there; other tabs ignore it).
base::Result<std::string, web::WebError> list_page(const state::AppState& state, web::page::LoadedPage page,
                                                   std::optional<std::string_view> query, SetsTab tab,
                                                   std::optional<::training::views::TeamScope> team = std::nullopt);

web::Response sets_page(const state::AppState& state, web::Request& request);
web::Response community_page(const state::AppState& state, web::Request& request);

} // namespace routes::training::sets
