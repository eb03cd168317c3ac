#pragma once
// One training set's page (GET /dashboard/sets/{id}): its name, badges, counts and actions, the player's vote, how
// it plays, and its arenas as rows with the player's progress and their own actions.
#include "core/page/loading.h"
#include "core/state/app_state.h"
#include "core/training/arena_views.h"
#include "core/training/page_loads.h"
#include "web/request.h"
#include "web/response.h"
#include "web/web_error.h"

#include "contract/arena_list.h"
#include "contract/set_list.h"
#include "contract/training_filters.h"

#include "base/json/value.h"
#include "base/result.h"
#include "base/uuid.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace routes::training::sets {

// The page's view from what its loads gave: the set's document, its list row (none when the list did not return
// it), its arenas in the set's order, the filters and the player's runs (each none when not had). The player is
// the account's Steam id; the choices and teams are left empty for the caller.
::training::views::SetPage set_page_view(web::page::PageFrame frame, contract::Me me, const base::Uuid& id,
                                         const base::json::Value& document,
                                         const std::optional<contract::SetSummary>& summary,
                                         const std::vector<contract::ArenaSummary>& arenas,
                                         const contract::TrainingFilters* filters, const RunsByArena* runs);

// The page as HTML; NotFound for an id that is no UUID (no call made).
base::Result<std::string, web::WebError> build_set_page(const state::AppState& state, web::page::LoadedPage page,
                                                        std::string_view id, std::optional<std::string_view> query);

web::Response set_page(const state::AppState& state, web::Request& request);

} // namespace routes::training::sets
