#pragma once
// The player's own sets: GET /dashboard/my-sets (the sets the player built and those the player saved, under the
// filter bar, with the form that names a new set) and POST /dashboard/my-sets (creates the set and opens it in
// the builder).
#include "core/page/loading.h"
#include "core/state/app_state.h"
#include "core/training/builder_views.h"
#include "web/request.h"
#include "web/response.h"

#include <optional>
#include <string>
#include <string_view>

namespace routes::training::my_sets {

// The page for the raw query, with the new-set form holding `name` and its messages, answered with `status`.
web::Response my_sets_view(const state::AppState& state, web::page::LoadedPage page, std::string name,
                           ::training::views::FieldMessages errors, unsigned status,
                           std::optional<std::string_view> query);

web::Response my_sets_page(const state::AppState& state, web::Request& request);
web::Response create_set(const state::AppState& state, web::Request& request);

} // namespace routes::training::my_sets
