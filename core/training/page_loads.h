#pragma once
// The web API loads that several training pages run together in one join: one set by its id, the player's runs
// by arena, a set's arenas in the set's order, the add-to-set choices and the builder's copy of a set document.
// Each blocks on the web API (run them with web::page::load_all) and decides itself which failure it swallows.
#include "web/web_error.h"

#include "contract/api_error.h"
#include "contract/client/api_client.h"
#include "contract/client/request.h"
#include "contract/arena_list.h"
#include "contract/set_list.h"

#include "base/json/value.h"
#include "base/runtime.h"
#include "base/result.h"
#include "base/uuid.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace routes::training::sets {

// Arena id to whether the player cleared it at least once.
using RunsByArena = std::map<std::string, bool>;

// One entry of an add-to-set menu.
struct SetChoice {
    std::string id; // hyphenated lower case
    std::string name;
    std::optional<base::Uuid> team;
    friend bool operator==(const SetChoice&, const SetChoice&) = default;
};

// The set with that id from the set list, none when the list does not hold it; the service's failure as it came.
base::Result<std::optional<contract::SetSummary>, contract::ApiError> load_set_list(
    const contract::client::ApiClient& client, const contract::client::RequestContext& context, const base::Uuid& set);

// The player's last 500 runs folded by arena. Unauthorized when the service no longer takes the session; none,
// with the warning "the player's runs could not be read", for any other failure.
base::Result<std::optional<RunsByArena>, web::WebError> load_my_runs(const contract::client::ApiClient& client,
                                                                     const contract::client::RequestContext& context);

// The arenas of the first 200 ids, in the set's order and each once; no call for an empty list.
base::Result<std::vector<contract::ArenaSummary>, contract::ApiError> load_set_arenas(
    const contract::client::ApiClient& client, const contract::client::RequestContext& context,
    const std::vector<std::string>& ids);

// A menu row for every set of `first` in order, then for those of `second` the player may change
// (`may_change`), in order.
std::vector<SetChoice> team_set_rows(const std::vector<contract::SetSummary>& first,
                                     const std::vector<contract::SetSummary>& second);

// The player's own sets, then the sets of the player's teams that the player may change, both lists asked at once
// on `runtime`'s pool (one after the other without one). A failed team list is left out with the warning "the
// teams' sets could not be read", unless it is a 401, which wins over the own list's outcome.
base::Result<std::vector<SetChoice>, contract::ApiError> load_team_sets(
    const contract::client::ApiClient& client, const contract::client::RequestContext& context,
    base::Runtime* runtime);

} // namespace routes::training::sets

namespace routes::training::builder {

struct LoadedSetDocument {
    base::json::Value document;
    std::optional<std::string> etag;
};

// GET v1/sets/<id> without a tag: the document and its entity tag. A 304 is Unexpected; a failure is the page's
// error of web::error::from_api_error.
base::Result<LoadedSetDocument, web::WebError> load_set_document(const contract::client::ApiClient& client,
                                                                 const contract::client::RequestContext& context,
                                                                 const base::Uuid& set);

} // namespace routes::training::builder
