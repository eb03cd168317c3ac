#pragma once
// The set builder: GET /dashboard/my-sets/{id} and its form posts (settings, add, move, group by map, remove,
// publish, unpublish, delete). Every post that changes the set loads it with the check that the player may change
// it, changes it in memory and writes the whole document back with the revision the page showed as the write's
// precondition, so the service refuses a write over a change made in the meantime.
#include "core/page/loading.h"
#include "core/state/app_state.h"
#include "core/training/builder_views.h"
#include "web/request.h"
#include "web/response.h"
#include "web/web_error.h"

#include "contract/set_list.h"

#include "base/json/value.h"
#include "base/result.h"
#include "base/uuid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace routes::training::builder {

// What a refused post asks of the page besides the set: marked arenas, field messages, the settings as posted, the
// alert's message id and the answer's status (0: 200).
struct BuilderPageRequest {
    std::vector<std::string> marked_ids;
    ::training::views::FieldMessages field_errors;
    std::optional<::training::views::BuilderForm> posted_settings;
    std::optional<std::string> notice_id;
    std::optional<std::string> notice_text; // shown as it is, after the notice id's text
    unsigned status = 0;
};

// The page of the set for the raw query (the find panel's search, filters and page).
web::Response builder_page(const state::AppState& state, web::page::LoadedPage page, const base::Uuid& set,
                           std::optional<std::string_view> query, BuilderPageRequest request);

// The document when the player owns it ("Owner", trimmed, equals the player's Steam id) or the row says the
// service lets the player change it; else NotFound, so such a set looks like one that does not exist.
base::Result<base::json::Value, web::WebError> own_set_only(base::json::Value document, const contract::Me& me,
                                                            const std::optional<contract::SetSummary>& row);

// GET v1/sets/<id>, and the set's row only when the player is not the owner; then own_set_only.
base::Result<base::json::Value, web::WebError> load_own_set(const state::AppState& state,
                                                            const web::page::PageContext& context,
                                                            const base::Uuid& set);

// 303 to "/dashboard/my-sets/<id>", or to `next` when it is a safe path that is that path, alone or followed by "?".
web::Response redirect_to_set(const base::Uuid& set, const std::optional<std::string>& next);

// The message id of a refused write that the builder tells the player (429 and the codes the builder knows);
// none for any other failure.
std::optional<std::string> write_refusal(const contract::ApiError& error);

// PUT v1/sets/<id> with the document's body and the revision as If-Match; then the redirect to the set, with
// `flash` on success, or with the refusal's message, or the page's error.
web::Response save_set(const state::AppState& state, const web::page::PageContext& context,
                       const base::json::Value& document, const base::Uuid& set, std::int32_t revision,
                       const std::optional<std::string>& next, std::optional<std::string_view> flash);

web::Response builder_page_handler(const state::AppState& state, web::Request& request);
web::Response save_settings(const state::AppState& state, web::Request& request);
web::Response add_arena(const state::AppState& state, web::Request& request);
web::Response move_arena(const state::AppState& state, web::Request& request);
web::Response group_arenas_by_map(const state::AppState& state, web::Request& request);
web::Response remove_arena(const state::AppState& state, web::Request& request);
web::Response publish_set(const state::AppState& state, web::Request& request);
web::Response unpublish_set(const state::AppState& state, web::Request& request);
web::Response delete_set(const state::AppState& state, web::Request& request);

} // namespace routes::training::builder
